/*
 * Turns the server's messages about a projectile into what a player sees and hears. The registered
 * creator builds the twin from a client update; each later update moves it, plays the impact
 * sounds whose volume is above 0 and stores the kind. The destroy handling reads no kind from its
 * message, so the end effect is chosen from the stored one. Client updates are finished here,
 * while everything else, the destroy message included, goes on to the base class.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ClientEntity_Projectile.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_MsgData_Projectile_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_Sound_System.h"

namespace
{
Kelvo_Entity_Client* CreateProjectileTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Projectile::Create(pxMsg); }

constexpr u16 kusMsgDestroy = 2;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_Projectile::CLASSIFICATION,
							  CreateProjectileTwin);

Vand_ClientEntity_Projectile::Vand_ClientEntity_Projectile() { Classification = CLASSIFICATION; }

Kelvo_Entity_Client* Vand_ClientEntity_Projectile::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_Projectile, Vand_MsgData_Projectile_ClientUpdate>(pxMsg);
}

bool Vand_ClientEntity_Projectile::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE)
	{
		const auto* pxData = pxMsg->GetPayload<Vand_MsgData_Projectile_ClientUpdate>();
		if (!pxData)
			return true;
		// The update is applied before the position is read, so the impact sounds play at the
		// place this message brought, not at the one before it.
		ProcessPhysicsUpdate(*pxData, pxMsg->SentTime);
		const Kelvo_Vector_3 xPosition = GetCurrentPosition();
		const f32 fSurfaceVolume = pxData->m_fImpactMaterialSoundVolume;
		if (fSurfaceVolume > 0.0f)
			Vand_Material_Sound_System::PlayEvent(Vand_Material_System::GetMaterialTypeFromMaterialID(pxData->m_sImpactSurfaceSoundSurfaceType),
												  VAND_MATERIAL_SOUND_SLINGSHOT_BULLET_IMPACT, &xPosition, pxData->m_uFirer,
												  fSurfaceVolume);
		const f32 fPersonVolume = pxData->m_fImpactPersonSoundVolume;
		if (fPersonVolume > 0.0f)
			Kelvo_Sound_Requests::s_pxRequests->PlayEvent(kuPersonImpactSound, xPosition, fPersonVolume);
		m_eType = pxData->m_eType;
		return true;
	}
	// This branch does not return: the effect is made while the twin still has its place, then the
	// base class gets the same message.
	if (pxMsg && pxMsg->GetMsgID() == kusMsgDestroy)
	{
		const Kelvo_Vector_3 xPosition = GetCurrentPosition();
		switch (m_eType)
		{
		case VAND_PROJECTILE_M80:
		case VAND_PROJECTILE_GUMMI:
			Kelvo_PFX_Entity_Effect::Create(xPosition, Kelvo_Vector_3(0.0f, -1.0f, 0.0f), kuBurstEffect, nullptr, kusEndEffectFlags);
			break;
		case VAND_PROJECTILE_DORVENNA_FIRE:
			Vand_ClientEntity_Player::StartShakeForAllPlayers(0.075f, 15.0f, 0.5f, xPosition, 20.0f);
			Kelvo_PFX_Entity_Effect::Create(xPosition, Kelvo_Vector_3(0.0f, 0.0f, 1.0f), kuFireEndEffect, nullptr, kusEndEffectFlags);
			break;
		case VAND_PROJECTILE_GRUMBOL_LASER:
			Vand_ClientEntity_Player::StartShakeForAllPlayers(0.05f, 20.0f, 0.5f, xPosition, 10.0f);
			Kelvo_PFX_Entity_Effect::Create(xPosition, Kelvo_Vector_3(0.0f, 0.0f, 1.0f), kuLaserEndEffect, nullptr, kusEndEffectFlags);
			break;
		// Other kinds go without an effect, and so does a twin whose kind was never stored, since
		// m_eType starts at 0, the stone.
		default:
			break;
		}
	}
	return Vand_ClientEntity_PhysicsObject::HandleMessage(pxMsg);
}
