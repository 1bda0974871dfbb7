/*
 * Runs the server side of a use from request to end. CanUse judges an actor, while Use sends it
 * the move and keeps its GUID in m_uUser; OnTrigger and OnFinished later read that GUID to pick
 * the character's events and animation, and OnFinished clears it last. Sounds wait as bits of
 * m_uInteractiveFlags, set by those two handlers and cleared by MakeClientUpdateMessage once a
 * payload holds them. The chunk reader and writer share one field order, and the origin helpers
 * serve both the use test and the client update.
 */
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ServerEntity_Interactive.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_MsgData_Interactive_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

Kelvo_Hashed_List<Vand_ServerEntity_Interactive> Vand_ServerEntity_Interactive::s_xList(Vand_ServerEntity_Interactive::kuHashSize);

namespace
{
typedef Vand_ServerEntity_Interactive SI;
constexpr f32 kfPi = 3.14159265358979f;
constexpr s32 kiAnimationFlags = 2;
constexpr f32 kfAnimationTween = 0.2f;

Kelvo_Entity_Server* CreateGameInteractive(Kelvo_Entity_ChunkData& rxData) { return SI::CreateFromChunkBuffer(rxData); }

// The character index of a classification, or -1 for anything but a playable character.
s32 VandrelIndex(u16 usClassification)
{
	// Signed, so a lower classification gives a negative index: 0x800B gives 2, 0x8008 gives -1
	// and 0x800E gives 5, which is out of range.
	const s32 i = s32(usClassification) - SI::kusFirstVandrelClassification;
	return i >= 0 && i < s32(SI::kuNumVandrels) ? i : -1;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_Interactive::CLASSIFICATION,
							  CreateGameInteractive);

Vand_ServerEntity_Interactive::Vand_ServerEntity_Interactive(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_UsableObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

// Leaving the list here keeps FindEntity from meeting a pointer to a destroyed object.
Vand_ServerEntity_Interactive::~Vand_ServerEntity_Interactive() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerEntity_Interactive::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	// The object is returned even when its record fails; the failure stays on the cursor for the
	// caller to check.
	auto* pxObject = new Vand_ServerEntity_Interactive(rxData.GetGuid());
	pxObject->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxObject;
}

Vand_ServerEntity_Interactive* Vand_ServerEntity_Interactive::Create()
{
	auto* pxObject = new Vand_ServerEntity_Interactive(NO_GUID);
	pxObject->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	if (pxObject->m_pxDynamicObject)
		pxObject->m_pxDynamicObject->SetAssociatedEntityGuid(pxObject->GetGuid());
	// Sent before the caller can change a field, so it carries the constructor's defaults: no
	// sounds and no player animations.
	pxObject->MakeClientUpdateMessage();
	return pxObject;
}

Vand_ServerEntity_Interactive* Vand_ServerEntity_Interactive::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An object waiting to be destroyed is still in the list but counts as not found.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Interactive& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// Read into locals and applied whole once the record proved complete.
void Vand_ServerEntity_Interactive::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const u32 uVersion = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	Vand_ServerEntity_UsableObject::InitialiseFromChunkBuffer(rxCursor);
	const u32 uSoundUse = rxCursor.ReadU32();
	const u32 uSoundDone = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	// The sounds are common to all versions and are applied here, so a version 0 record ends with
	// the default mask, radius and tolerance in place.
	m_uSoundUseHash = uSoundUse;
	m_uSoundDoneHash = uSoundDone;
	if (uVersion == 0)
		return;
	const u32 uVandrels = rxCursor.ReadU32();
	u32 auPlayer[kuNumVandrels], auObject[kuNumVandrels];
	for (u32 i = 0; i < kuNumVandrels; ++i)
	{
		// Read in version 1 too, although dropped below, because the object's hash lies behind it
		// in each pair.
		auPlayer[i] = rxCursor.ReadU32();
		auObject[i] = rxCursor.ReadU32();
	}
	// Each initialiser finishes before the next begins, so these reads take the words in record
	// order.
	const u32 uReset = rxCursor.ReadU32(), uUser = rxCursor.ReadU32(), uFlags = rxCursor.ReadU32();
	const f32 fX = rxCursor.ReadF32(), fY = rxCursor.ReadF32(), fZ = rxCursor.ReadF32();
	const f32 fAngle = rxCursor.ReadF32(), fRadius = rxCursor.ReadF32(), fTolerance = rxCursor.ReadF32();
	if (rxCursor.Failed())
		return;
	m_uVandrels = uVandrels;
	for (u32 i = 0; i < kuNumVandrels; ++i)
	{
		// Version 1 stored player animations that no longer apply.
		m_auPlayerAnimHashes[i] = uVersion >= 2 ? auPlayer[i] : 0u;
		m_auObjectAnimHashes[i] = auObject[i];
	}
	m_uResetAnimHash = uReset;
	m_uUser = uUser;
	// The word is taken whole, so a sound still waiting when the record was written is waiting
	// again after loading.
	m_uInteractiveFlags = uFlags;
	m_xOriginOffset.Set(fX, fY, fZ);
	m_fOriginAngle = fAngle;
	m_fUseRadius = fRadius;
	m_fUseAngleTolerance = fTolerance;
}

void Vand_ServerEntity_Interactive::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The current version is written whatever version was read, so every field below must follow,
	// in the order InitialiseFromChunkBuffer reads them.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_UsableObject::WriteToChunkStream(rxStream);
	rxStream << m_uSoundUseHash << m_uSoundDoneHash << m_uVandrels;
	for (u32 i = 0; i < kuNumVandrels; ++i)
		rxStream << m_auPlayerAnimHashes[i] << m_auObjectAnimHashes[i];
	rxStream << m_uResetAnimHash << m_uUser << m_uInteractiveFlags << m_xOriginOffset.x << m_xOriginOffset.y
			 << m_xOriginOffset.z << m_fOriginAngle << m_fUseRadius << m_fUseAngleTolerance;
}

void Vand_ServerEntity_Interactive::MakeClientUpdateMessage()
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Vand_MsgData_Interactive_ClientUpdate),
														GetClassification(), nullptr);
	if (!pxMsg)
		return;
	// The payload must be filled before the flags are cleared, since FillInteractive sends a hash
	// only while its flag is set. With no message the early return keeps the flags, and the sounds
	// wait for the next update.
	pxMsg->GetPayloadToFill<Vand_MsgData_Interactive_ClientUpdate>()->FillInteractive(this);
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
	SetInteractiveFlag(kuUseSoundShouldPlay | kuDoneSoundShouldPlay, false);
}

bool Vand_ServerEntity_Interactive::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_USE_FINISHED)
		return Vand_ServerEntity_UsableObject::HandleMessage(pxMsg);
	OnFinished();
	return true;
}

// The move start's direction and target are written 0 with the rest of the payload: the use move
// walks to the origin its twin shows.
void Vand_ServerEntity_Interactive::Use(Vand_ServerEntity_Actor* pxActor)
{
	if (!pxActor)
		return;
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_Actor::MSG_MOVE_START,
															 sizeof(Vand_Msg_Move_Usable_Start), 0, nullptr))
	{
		auto* pxStart = pxMsg->GetPayloadToFill<Vand_Msg_Move_Usable_Start>();
		*pxStart = Vand_Msg_Move_Usable_Start{};
		pxStart->m_uMsgFlags = 0u;
		pxStart->m_uID = Kelvo_GetHashID("Vand_Move_Use");
		pxStart->m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
		pxStart->m_xDirection.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		pxStart->m_xTargetPosition.Set(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		// The move is told which object it serves by GUID, and the don't-move choice is reduced to
		// 1 or 0 from the flag's top bit.
		pxStart->m_uUsableGuid = GetGuid();
		pxStart->m_bDontMove = (m_uInteractiveFlags & kuDontMoveUser) ? 1 : 0;
		pxMsg->SetToGuid(pxActor->GetGuid());
		pxMsg->SetFromGuid(GetGuid());
		pxMsg->UseGuaranteedDelivery();
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// Kept for OnTrigger and OnFinished, which come later by message. Another Use before the end
	// replaces the user, and the later actor then decides the character events. CanUse is not
	// called here, so a caller that wants its rules applied must ask first.
	m_uUser = pxActor->GetGuid();
}

bool Vand_ServerEntity_Interactive::CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded)
{
	if (!IsActive() || !pxActor || !IsInUseArea(pxActor))
		return false;
	if (GetUsableObjectType() == 1 &&
		!(Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuHeliumTovikPermitted))
		return false;
	const s32 iVandrel = VandrelIndex(pxActor->GetClassification());
	if (iVandrel < 0)
		return false;
	// The hint is written only on this path, as index plus one. With mask 0x0A, Jorv (index 0) is
	// refused and the lowest set bit, 1, gives 2 for Tovik. An empty mask leaves the caller's
	// value untouched, and a null pointer ends the loop at once.
	if (!(m_uVandrels & (1u << iVandrel)))
	{
		for (u32 i = 0; i < kuNumVandrels && puVandrelNeeded; ++i)
			if (m_uVandrels & (1u << i))
			{
				*puVandrelNeeded = i + 1;
				break;
			}
		return false;
	}
	// The move and floor tests need the player's client entity; without one, the checks above are
	// enough to allow the use.
	const Vand_ClientEntity_Player* pxTwin = Vand_ClientEntity_Player::FindPlayer(pxActor->GetGuid());
	if (!pxTwin)
		return true;
	if (u32(iVandrel) != kuTillowIndex && !pxTwin->CanCurrentlyUseMoves())
		return false;
	if (!(m_uInteractiveFlags & kuOnlyIfUserOnGround))
		return true;
	// An object that asks for a grounded user refuses a twin with no physics object.
	return pxTwin->GetPhysicsObject() && pxTwin->GetPhysicsObject()->IsInContactWithFloor();
}

bool Vand_ServerEntity_Interactive::IsInUseArea(const Vand_ServerEntity_Actor* pxActor) const
{
	if (!pxActor)
		return false;
	const Kelvo_Vector_3 d = pxActor->GetPosition() - GetOriginPosition();
	// Squares are compared to spare a root; the default radius of 5 allows up to 25. Height counts
	// as well as ground distance.
	if (d.MagnitudeSquared() > m_fUseRadius * m_fUseRadius)
		return false;
	// The difference is wrapped so that headings on either side of pi compare as close: 3.0
	// against -3.0 gives 6.0, which wraps to about -0.283 and passes the default tolerance of
	// 0.785.
	const f32 fOff = WrapAngle(GetOriginHeading() - HeadingOf(pxActor->GetOrientation()));
	return std::fabs(fOff) <= m_fUseAngleTolerance;
}

void Vand_ServerEntity_Interactive::OnActivation()
{
	Vand_ServerEntity_UsableObject::OnActivation();
	if (m_uResetAnimHash != 0)
		PlayAnimation(m_uResetAnimHash);
}

void Vand_ServerEntity_Interactive::OnTrigger()
{
	// Set before the base class runs, so any client update made from there on can carry the sound.
	SetInteractiveFlag(kuUseSoundShouldPlay, true);
	Vand_ServerEntity_UsableObject::OnTrigger();
	const s32 iVandrel = UserVandrelIndex();
	if (iVandrel < 0)
		return;
	// Steps of two keep the trigger events even and the finish events odd, so they never collide:
	// Wenn (index 2) sends 10006 here and 10007 at the end.
	SendMessagesForEvent(kusEventVandrelTriggered + 2 * iVandrel);
	if (m_auObjectAnimHashes[iVandrel] != 0)
		PlayAnimation(m_auObjectAnimHashes[iVandrel]);
}

void Vand_ServerEntity_Interactive::OnFinished()
{
	SetInteractiveFlag(kuDoneSoundShouldPlay, true);
	SendMessagesForEvent(kusEventFinished);
	const s32 iVandrel = UserVandrelIndex();
	if (iVandrel >= 0)
		SendMessagesForEvent(kusEventVandrelFinished + 2 * iVandrel);
	// Cleared last, because UserVandrelIndex above still needs it to choose the character's event.
	m_uUser = NO_GUID;
}

s32 Vand_ServerEntity_Interactive::UserVandrelIndex() const
{
	// Looked up by GUID at each call, so a user who has gone, or an actor that is no player, gives
	// -1 and only the general events are sent.
	const Vand_ServerEntity_Player* pxUser = Vand_ServerEntity_Player::FindPlayer(m_uUser);
	return pxUser ? VandrelIndex(pxUser->GetClassification()) : -1;
}

void Vand_ServerEntity_Interactive::PlayAnimation(u32 uAnimHash) const
{
	Kelvo_Message_PhysicalObject_ChangeAnimation xData;
	xData.m_uAnimID = uAnimHash;
	xData.m_uAnimFileID = 0u;
	xData.m_iFlags = kiAnimationFlags;
	xData.m_fTweenDuration = kfAnimationTween;
	xData.m_fStartTime = 0.0f;
	xData.m_fEndTime = 1.0f;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CHANGE_ANIMATION, sizeof(xData), GetClassification(), nullptr);
	if (!pxMsg)
		return;
	*pxMsg->GetPayloadToFill<Kelvo_Message_PhysicalObject_ChangeAnimation>() = xData;
	// The change goes through the object's own message handling, not straight to its state, which
	// is why this method can be const. If no message can be had, the animation is skipped.
	Send(pxMsg, GetGuid());
}

Kelvo_Vector_3 Vand_ServerEntity_Interactive::GetOriginPosition() const
{
	// The offset is rotated first and then moved, so the use origin turns with the object.
	// Unrotated at (10, 0, 0), an offset of (0, 0, 2) gives (10, 0, 2).
	return m_xOriginOffset * GetOrientation() + GetPosition();
}

f32 Vand_ServerEntity_Interactive::GetOriginHeading() const { return WrapAngle(HeadingOf(GetOrientation()) + m_fOriginAngle); }

f32 Vand_ServerEntity_Interactive::HeadingOf(const Kelvo_Matrix_3x3& xOrientation)
{
	// With both terms zero, atan2 could return 0 or pi depending on the signs of the zeros; this
	// fixes the answer at 0.
	if (xOrientation.e13 == 0.0f && xOrientation.e33 == 0.0f)
		return 0.0f;
	return std::atan2(xOrientation.e13, xOrientation.e33);
}

f32 Vand_ServerEntity_Interactive::WrapAngle(f32 fAngle)
{
	// fmod leaves a value strictly between -2 pi and 2 pi, so one correction is enough: -4.0
	// becomes about 2.283, and exactly pi becomes -pi.
	fAngle = std::fmod(fAngle, 2.0f * kfPi);
	if (fAngle < -kfPi)
		fAngle += 2.0f * kfPi;
	else if (fAngle >= kfPi)
		fAngle -= 2.0f * kfPi;
	return fAngle;
}
