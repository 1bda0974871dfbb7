/*
 * Turns an owner that faces out over an edge into one that hangs below it facing the wall.
 * ShouldStart makes its own search with the top test and stores the ledge as pending; Start has
 * the base take that ledge, then sets the hang target. The move can finish before its animation,
 * as soon as the target position is reached.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterTop.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

Vand_Move_LedgeEnterTop::Vand_Move_LedgeEnterTop(Vand_Movement_System* pxParent)
	: Vand_Move_Ledge(pxParent, Kelvo_GetHashID("Vand_Move_LedgeEnterTop"))
{
	m_uAnimID = 12;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuUseVelocity, false);
	SetAttractorMoveFlag(kuLockCameraBehindPlayer, true);
}

bool Vand_Move_LedgeEnterTop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// Calls the root move's test, not the ledge one: that one looks for a ledge the owner faces
	// from the front and would refuse an owner looking outwards.
	if (!Vand_Move::ShouldStart(pxMsg) || !m_pxParentSystem)
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	// A small fall is exempt from the speed limit. Otherwise the whole velocity counts, Y
	// included: (2, 0, 2) gives 8 and passes, (3, 0, 1) gives 10 and is refused.
	if (!pxCurrent || pxCurrent->GetHash() != Kelvo_GetHashID("Vand_Move_SmallFall"))
	{
		Kelvo_Vector_3 v;
		pxOwner->GetCurrentVelocity(v);
		if (v.MagnitudeSquared() > kfMaxSpeedSquared)
			return false;
	}
	const Kelvo_Attractor_Compiled* pxLedge = m_pxParentSystem->GetBestCachedAttractor(kuLedgeType, AttractorCanBeUsed_Top, nullptr);
	// Without a `ledgegrab` marker there is no hang target to drop to.
	Kelvo_Vector_3 m;
	if (!pxLedge || !GetOwnerMarker(kuLedgeGrabMarker, m, false))
		return false;
	// The ledge base's ShouldStart was not run, so the pending attractor that Start depends on has
	// to be set here.
	SetPendingAttractor(pxLedge->m_uID);
	return true;
}

bool Vand_Move_LedgeEnterTop::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::Start(pxMsg) || !SetHangTarget())
		return false;
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_LEDGE);
	return true;
}

// Being at the target is enough to end the drop, so the next move need not wait for the rest of
// the animation.
bool Vand_Move_LedgeEnterTop::HasFinished() const { return Vand_Move_Attractor::HasFinished() || IsAtTargetPosition(true); }
