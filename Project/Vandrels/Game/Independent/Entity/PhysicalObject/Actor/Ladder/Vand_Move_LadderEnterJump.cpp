/*
 * Lets a falling actor catch a ladder and moves it to a rung. The test reads the body's jump
 * velocity; the start takes the place on the axis from the marker alignment and the height from
 * the rung grid. The move lasts until both position and facing are reached.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnterJump.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

Vand_Move_LadderEnterJump::Vand_Move_LadderEnterJump(Vand_Movement_System* pxParent)
	: Vand_Move_Ladder(pxParent, Kelvo_GetHashID("Vand_Move_LadderEnterJump"))
{
	m_uAnimID = 73;
	SetMoveFlag(kuIgnoreGravity | kuLoopAnim, true);
	SetMoveFlag(kuUseVelocity, false);
	m_fMovementSpeed = 4.0f;
}

bool Vand_Move_LadderEnterJump::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// An owner above the top limit (smaller Y) can't catch the ladder.
	if (!GetPendingAttractor() || !pxOwner || pxOwner->GetCurrentPosition().y < m_fUpperHeightLimit)
		return false;
	// Rising jumps (negative Y) pass the ladder by; without a body there is no jump to read.
	const Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject;
	return pxBody && pxBody->GetActorJumpVelocity().y >= 0.0f;
}

bool Vand_Move_LadderEnterJump::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::Start(pxMsg))
		return false;
	Kelvo_Matrix_3x3 R;
	GetFacingIntoLadder(R);
	Kelvo_Vector_3 T = m_xInitialPosition;
	AlignMarkerWithAttractor(kuLadderMarker, R, m_xInitialPosition, T);
	// Replaces only the height found by the alignment; X and Z stay on the axis. With the bottom
	// node at 0, a marker at -2.3 is brought to -2.25, so the catch never pulls the owner up
	// unless its marker is below the bottom node.
	T.y = GetRungSnappedY();
	SetTargetPosAndOri(T, R);
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_LADDER);
	return true;
}

// Replaces the inherited test outright: the animation loops, so its end can't mark the finish.
// Without an owner there is nothing left to move, and the catch counts as done.
bool Vand_Move_LadderEnterJump::HasFinished() const
{
	if (!GetOwner())
		return true;
	return IsAtTargetPosition(true) && IsAtTargetOrientation(true);
}
