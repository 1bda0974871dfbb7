/*
 * Walks a reviver up to its partner, plays the animation and then sends the partner the message
 * that brings it back. Start takes the partner's GUID from the start record and works out the
 * place and facing, Update keeps the target level with the reviver, and Finish picks the message
 * by the partner's character type. The GUID links these steps and is also sent on in the start
 * message, so a receiver can find the same partner.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_ReviveBuddy.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

namespace
{
// Partners closer than this (squared, on the level) count as one place: the reviver faces +Z.
constexpr f32 kfCoincidentSquared = 0.000001f;
} // namespace

Vand_Move_ReviveBuddy::Vand_Move_ReviveBuddy(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_ReviveBuddy"))
{
	SetMoveFlag(kuSetYOrientOnFinish, true);
	m_uAnimID = kuReviveAnim;
}

// Must match the record that SendStartMsg sends and Start casts to, which is longer than the plain
// start record by the partner's GUID.
u32 Vand_Move_ReviveBuddy::GetStartMsgSize() const { return sizeof(Vand_Msg_Move_Usable_Start); }

bool Vand_Move_ReviveBuddy::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!pxMsg || !Vand_Move::Start(pxMsg))
		return false;
	// The movement system hands over a start only when the payload holds this move's record.
	m_uBuddyGuid = static_cast<const Vand_Msg_Move_Usable_Start*>(pxMsg)->m_uUsableGuid;
	const Vand_ClientEntity_Actor* pxBuddy = Vand_ClientEntity_Actor::FindEntity(m_uBuddyGuid);
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxBuddy || !pxOwner)
		return false;
	// With the reviver at (0, 0, 0) and the partner at (3, 0, 4), the direction becomes (0.6, 0,
	// 0.8) and the target (2.55, 0, 3.4), 0.75 short of the partner.
	Kelvo_Vector_3 d = pxBuddy->GetCurrentPosition() - pxOwner->GetCurrentPosition();
	// Height is dropped so that a partner on a slope doesn't tilt the facing or shorten the flat
	// distance.
	d.y = 0.0f;
	// A direction of almost no length can't be normalised sensibly, so a fixed one stands in.
	if (d.MagnitudeSquared() < kfCoincidentSquared)
		d = Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
	else
		d.Normalise();
	Kelvo_Matrix_3x3 xFacing;
	Kelvo_Maths::OrientationFromDirection(xFacing, d);
	SetTargetPosAndOri(pxBuddy->GetCurrentPosition() - d * kfDistanceShort, xFacing);
	return true;
}

Vand_Move* Vand_Move_ReviveBuddy::Update()
{
	// The walk stays level with the reviver.
	if (const Vand_ClientEntity_Actor* pxOwner = GetOwner())
		m_xTargetPosition.y = pxOwner->GetCurrentPosition().y;
	return Vand_Move::Update();
}

bool Vand_Move_ReviveBuddy::HasFinished() const
{
	// With no owner, animation or controller the move counts as finished, since no animation could
	// ever end it.
	const Kelvo_AnimationController_Animation* pxController = GetOwner() && GetOwnerAnimation() ? GetController() : nullptr;
	return !pxController || pxController->IsFinished();
}

void Vand_Move_ReviveBuddy::SendStartMsg()
{
	Vand_Msg_Move_Usable_Start xStart{};
	FillStartRecord(xStart);
	xStart.m_uUsableGuid = m_uBuddyGuid;
	SendFromOwner(MSG_MOVE_START, GetOwnerGuid(), &xStart, sizeof(xStart), true);
}

void Vand_Move_ReviveBuddy::Finish()
{
	Vand_Move::Finish();
	const Vand_ClientEntity_Actor* pxBuddy = Vand_ClientEntity_Actor::FindEntity(m_uBuddyGuid);
	// A partner that can't be found also takes the get-up path below.
	if (pxBuddy && Vand_ClientEntity_Actor::IsPlayerCharacter(pxBuddy->m_eCharacterType))
	{
		SendFromOwner(Vand_ServerEntity_PhysicalObject::MSG_RESTORE_HEALTH, m_uBuddyGuid, nullptr, 0, false);
		return;
	}
	Vand_Msg_Move_Start xGetUp{};
	xGetUp.m_uMsgFlags = 0;
	xGetUp.m_uID = Kelvo_GetHashID("Vand_Move_KnockdownGetUp");
	// Forces the partner out of the move it is in, which would otherwise be able to hold back the
	// get-up.
	xGetUp.m_uStartFlags = Vand_Msg_Move_Start::kuForceAbort;
	SendFromOwner(MSG_MOVE_START, m_uBuddyGuid, &xGetUp, sizeof(xGetUp), true);
}
