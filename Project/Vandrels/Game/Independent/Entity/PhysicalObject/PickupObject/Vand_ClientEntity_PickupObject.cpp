/*
 * Turns a pickup's client updates into what the player sees and hears. HandleMessage hands the
 * payload to ProcessPickupObjectUpdate, which lets the usable object's update run first, compares
 * the visibility before and after it to choose the sounds, and then creates, stops or re-arms the
 * glow. The glow is held by its id and looked up again at each use, so an effect that has ended in
 * the meantime is simply not found. The kind from the latest update steers the rest; until one
 * arrives it is 0, plain food.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ClientEntity_PickupObject.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_MsgData_PickupObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

Kelvo_Hashed_List<Vand_ClientEntity_PickupObject> Vand_ClientEntity_PickupObject::s_xList(Vand_ClientEntity_PickupObject::kuHashSize);

namespace
{
constexpr f32 kfPi = 3.14159265358979f;
const Kelvo_Matrix_3x3 g_xIdentity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

Kelvo_Entity_Client* CreateGamePickupTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_PickupObject::Create(pxMsg); }

// Whether the hash names a sound that plays once; one that plays until stopped needs a handle.
bool IsOneShot(u32 uHash)
{
	// A hash of 0, one that FindEvent does not know and an endless sound all give false; bEndless
	// is read only after the lookup has succeeded.
	bool bEndless = false;
	return uHash != 0 && Kelvo_Sound_Requests::s_pxRequests->FindEvent(uHash, bEndless) && !bEndless;
}

Kelvo_PFX_Entity_Effect* FindEffect(u32 uID) { return uID ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(uID) : nullptr; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_PickupObject::CLASSIFICATION,
							  CreateGamePickupTwin);

Vand_ClientEntity_PickupObject::Vand_ClientEntity_PickupObject()
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

// The physical object is a virtual base, so the most derived class must hand it the GUID itself;
// what the usable object would pass up to it is ignored here.
Vand_ClientEntity_PickupObject::Vand_ClientEntity_PickupObject(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_UsableObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_PickupObject::~Vand_ClientEntity_PickupObject()
{
	s_xList.Remove(this);
	if (IsPowerRefill())
		if (Kelvo_PFX_Entity_Effect* pxEffect = FindEffect(m_uPFXID))
			pxEffect->m_eState = KELVO_PFX_EFFECT_DESTROYED;
}

Kelvo_Entity_Client* Vand_ClientEntity_PickupObject::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_PickupObject, Vand_MsgData_PickupObject_ClientUpdate, false>(pxMsg);
}

Vand_ClientEntity_PickupObject* Vand_ClientEntity_PickupObject::FindEntity(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_PickupObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientEntity_PickupObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE)
		return Vand_ClientEntity_UsableObject::HandleMessage(pxMsg);
	if (const auto* pxData = pxMsg->GetPayload<Vand_MsgData_PickupObject_ClientUpdate>())
		ProcessPickupObjectUpdate(*pxData, pxMsg->SentTime);
	return true;
}

// Runs while m_uPFXID is 0, so a shape that has no animation yet leaves the id alone and the next
// update tries again. A refill's effect is created at the twin's position; the other glow is
// created at the origin, because its attachment places it relative to the bone.
void Vand_ClientEntity_PickupObject::StartGlow()
{
	if (IsPowerRefill())
	{
		m_uPFXID = Kelvo_PFX_Entity_Effect::Create(GetCurrentPosition(), g_xIdentity,
												  m_eType == 24 ? kuSmallPowerEffect : kuLargePowerEffect, nullptr,
												  kusPowerEffectFlags);
		return;
	}
	Kelvo_Animation* pxAnimation = m_xShapeInstance.m_pxAnimation;
	if (!pxAnimation)
		return;
	m_uPFXID = Kelvo_PFX_Entity_Effect::Create(Kelvo_Vector_3(0.0f, 0.0f, 0.0f), g_xIdentity, kuGlowEffect, nullptr,
											  kusGlowEffectFlags);
	// No effect (its template is not loaded): nothing to attach, and the next update tries again.
	if (m_uPFXID == 0)
		return;
	m_pxPFXAttach = new Kelvo_AnimationAttachment_BoneRelativePFX(m_uPFXID, true);
	m_pxPFXAttach->LinkAttachment_BoneRelative(pxAnimation, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f),
											   0, true);
}

void Vand_ClientEntity_PickupObject::ProcessPickupObjectUpdate(const Vand_MsgData_PickupObject_ClientUpdate& rxData,
															   f32 fServerTime)
{
	// A twin starts shown and its first update may hide it (a pickup placed inactive): that hides
	// nothing the player saw.
	const bool bExisted = m_bHadUpdate;
	m_bHadUpdate = true;
	const bool bWasVisible = !IsInvisible();
	ProcessUsableUpdate(rxData, fServerTime);
	// Stored before the sounds and the glow, as IsEdible and IsPowerRefill both answer from it.
	m_eType = rxData.m_eType;
	const bool bVisible = !IsInvisible();

	Kelvo_Sound_Requests& rxSounds = *Kelvo_Sound_Requests::s_pxRequests;
	const u32 uUseHash = rxData.m_uSoundUseHash;
	if (IsOneShot(uUseHash))
		rxSounds.PlayEvent(uUseHash, rxData.m_xSoundUsePosition.Get(), 1.0f);
	else if (!IsEdible() && bExisted && bWasVisible && !bVisible && IsOneShot(kuDefaultCollectSound))
	{
		// Every update carries a zero hash when the pickup has no collect sound of its own; only a
		// collection carries the collector's position, so a level script hiding a shown pickup (a zero
		// position) plays nothing.
		const Kelvo_Vector_3 xCollector = rxData.m_xSoundUsePosition.Get();
		if (xCollector.MagnitudeSquared() > 0.0f)
			rxSounds.PlayEvent(kuDefaultCollectSound, xCollector, 1.0f);
	}
	const u32 uBounceHash = rxData.m_uSoundBounceHash;
	if (IsOneShot(uBounceHash))
		rxSounds.PlayEvent(uBounceHash, GetCurrentPosition(), 1.0f);

	// Comes before the visibility step, so that an update which hides the twin also stops a glow
	// created just now.
	if (m_uPFXID == 0)
		StartGlow();

	if (bWasVisible != bVisible)
	{
		Kelvo_PFX_Entity_Effect* pxEffect = FindEffect(m_uPFXID);
		if (!bVisible && pxEffect)
			pxEffect->Stop(true);
		// The attachment lives while its effect does.
		if (m_pxPFXAttach && FindEffect(m_uPFXID))
			m_pxPFXAttach->m_uStartOnFirstUpdate = bVisible;
	}
	// A refill's effect is attached to nothing, so each update has to move it to the twin.
	if (IsPowerRefill())
		if (Kelvo_PFX_Entity_Effect* pxEffect = FindEffect(m_uPFXID))
			pxEffect->SetPosition(GetCurrentPosition(), true);
}

// Picks the animation from the height difference and the side of the actor's heading. For example,
// with d = (1, -1, 1) and an actor facing along +z, the heading is about 0.785 and d.y is at most
// -0.5, which gives 72, or 142 for Tovik. Kind 2 is edible too, but gets 0.
u32 Vand_ClientEntity_PickupObject::GetUseAnimID(const Vand_ClientEntity_Actor* pxActor) const
{
	if (m_eType > 1 || !pxActor)
		return 0;
	const Kelvo_Vector_3 d = GetCurrentPosition() - pxActor->GetCurrentPosition();
	f32 fHeading = 0.0f;
	// With the pickup straight above or below there is no direction to compare, so the heading
	// stays 0 and the result is 71 or 69 (141 or 139 for Tovik).
	if (d.x != 0.0f || d.z != 0.0f)
	{
		const Kelvo_Matrix_3x3& rxOri = pxActor->GetCurrentOrientation();
		// The difference of two angles can leave the range from -pi to pi and would then name the
		// wrong side: 3.0 minus -3.0 is 6.0, which the loops bring to about -0.28.
		fHeading = std::atan2(d.x, d.z) - std::atan2(rxOri.e13, rxOri.e33);
		while (fHeading >= kfPi)
			fHeading -= 2.0f * kfPi;
		while (fHeading < -kfPi)
			fHeading += 2.0f * kfPi;
	}
	const bool bAbove = d.y <= -0.5f;
	u32 uID = bAbove ? (fHeading > 0.0f ? 72 : 71) : (fHeading > 0.0f ? 70 : 69);
	if (pxActor->m_eCharacterType == VAND_CHARACTER_TYPE_TOVIK)
		uID += 70;
	return uID;
}
