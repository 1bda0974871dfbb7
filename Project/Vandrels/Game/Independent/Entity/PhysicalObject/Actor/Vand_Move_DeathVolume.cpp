/*
 * Plays out a death whose kind and respawn point arrive in the start message, then settles what
 * becomes of the actor. Start picks the animation from the type and dazes the owner, HasFinished
 * waits for the animation or, for a fall, the timer, and Finish either kills the actor or
 * teleports it. The respawn data is stored at Start because Finish needs it later and SendStartMsg
 * sends it on.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_DeathVolume.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Damage_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

namespace
{
// The local players' GUIDs, whose cameras a respawn lets go.
constexpr u32 kuFirstPlayerGuid = 2000, kuLastPlayerGuid = 2003;
} // namespace

Vand_Move_DeathVolume::Vand_Move_DeathVolume(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_DeathVolume"))
{
	m_uAnimID = kuAnimDefault;
	SetMoveFlag(kuLoopAnim, false);
}

u32 Vand_Move_DeathVolume::GetStartMsgSize() const { return sizeof(Vand_Msg_Move_DeathVolume_Start); }

bool Vand_Move_DeathVolume::Start(const Vand_Msg_Move_Start* pxMsg)
{
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// A message is required, as the type and the respawn point have no other source here.
	if (!pxOwner || !pxMsg)
		return false;
	// The movement system hands over a start only when the payload holds this move's record.
	const auto* pxStart = static_cast<const Vand_Msg_Move_DeathVolume_Start*>(pxMsg);
	m_eType = pxStart->m_eType;
	// Animation and loop flag are set before the base start so that it runs with them. The flag is
	// written both ways because a fall leaves it on for the next start of this object.
	switch (m_eType)
	{
	case VAND_DEATHVOLUMETYPE_DROWN:
		m_uAnimID = kuAnimDrown;
		SetMoveFlag(kuLoopAnim, false);
		break;
	case VAND_DEATHVOLUMETYPE_FALL:
		m_uAnimID = kuAnimFall;
		SetMoveFlag(kuLoopAnim, true);
		break;
	case VAND_DEATHVOLUMETYPE_HEAT:
		m_uAnimID = kuAnimHeat;
		SetMoveFlag(kuLoopAnim, false);
		break;
	case VAND_DEATHVOLUMETYPE_CRUSH:
		m_uAnimID = kuAnimCrush;
		SetMoveFlag(kuLoopAnim, false);
		break;
	default: // any other type keeps the animation there is
		break;
	}
	m_xRespawn = pxStart->m_xRespawn.Get();
	m_fRespawnOri = pxStart->m_fRespawnOri;
	if (!Vand_Move::Start(pxMsg))
		return false;
	// Sent only once the base start has succeeded, so a refused start does not leave the owner
	// dazed; Finish sends the matching false.
	pxOwner->SendDazedMessage(true);
	return true;
}

bool Vand_Move_DeathVolume::HasFinished() const
{
	// The fall's animation loops and so has no end of its own to wait for; time ends it instead.
	if (m_eType == VAND_DEATHVOLUMETYPE_FALL)
		return m_fLifetimeTimer >= kfFallTime;
	return Vand_Move::HasFinished();
}

void Vand_Move_DeathVolume::Finish()
{
	Vand_Move::Finish();
	Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	const u32 uGuid = pxOwner->GetGuid();
	// Both conditions are needed for the kill: a playable character, or an actor that cannot die,
	// goes on to the respawn below.
	if (!Vand_ClientEntity_Actor::IsPlayerCharacter(pxOwner->m_eCharacterType) &&
		pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuCanDie))
	{
		pxOwner->PlayHaloPFX();
		const Kelvo_Vector_3 xZero(0.0f, 0.0f, 0.0f);
		Vand_Damage_System::DealDamage(999, uGuid, xZero, 1.0f, VAND_DT_NORMAL, 0, 0, xZero, kuSilentKillFlags);
		// Leaves before the dazed state is lifted and the teleport is sent, as neither is meant
		// for a killed actor.
		return;
	}
	pxOwner->SendDazedMessage(false);
	Kelvo_MsgData_PhysicalObject_Teleport xTeleport;
	xTeleport.m_xPosition.Set(m_xRespawn);
	// A turn about Y as a quaternion, which takes half the angle: a heading of 1.571 gives (0,
	// 0.707, 0, 0.707).
	xTeleport.m_xOrientation.Set(Kelvo_Quat(0.0f, std::sin(0.5f * m_fRespawnOri), 0.0f, std::cos(0.5f * m_fRespawnOri)));
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_ServerEntity_PhysicalObject::MSG_TELEPORT, sizeof(xTeleport), 0, &xTeleport))
	{
		pxMsg->SetToGuid(uGuid);
		pxMsg->SetFromGuid(0);
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// The GUID range keeps the camera call to the local players; other actors are only teleported.
	if (uGuid >= kuFirstPlayerGuid && uGuid <= kuLastPlayerGuid)
		if (Vand_ClientEntity_Player* pxPlayer = Vand_ClientEntity_Player::FindPlayer(uGuid))
			pxPlayer->DetachCamera(false);
}

// Fills the same three fields that Start reads, so the receiver plays the same death and holds the
// same respawn point.
void Vand_Move_DeathVolume::SendStartMsg()
{
	Vand_Msg_Move_DeathVolume_Start xStart;
	FillStartRecord(xStart);
	xStart.m_eType = m_eType;
	xStart.m_xRespawn.Set(m_xRespawn);
	xStart.m_fRespawnOri = m_fRespawnOri;
	SendFromOwner(MSG_MOVE_START, GetOwnerGuid(), &xStart, sizeof(xStart), true);
}
