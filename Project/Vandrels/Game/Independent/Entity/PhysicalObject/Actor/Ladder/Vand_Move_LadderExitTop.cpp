/*
 * Takes over from the climb at the top limit. Its height test is the exact opposite of the one
 * that starts the climb, so with up held an owner qualifies by height for one or the other.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderExitTop.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_Move_LadderExitTop::Vand_Move_LadderExitTop(Vand_Movement_System* pxParent)
	: Vand_Move_Ladder(pxParent, Kelvo_GetHashID("Vand_Move_LadderExitTop"))
{
	m_uAnimID = 79;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuUseVelocity, false);
	// The ladder base switches this correction on; it is cleared here because the exit has to
	// leave the axis.
	SetAttractorMoveFlag(kuCorrectToAttractorLine, false);
}

bool Vand_Move_LadderExitTop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::ShouldStart(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// With an upper limit of -3.5 this passes from -3.49 upwards.
	return pxOwner && GetStick() == STICK_UP && pxOwner->GetCurrentPosition().y <= m_fUpperHeightLimit + kfTopMargin;
}

bool Vand_Move_LadderExitTop::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::Start(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	Kelvo_Vector_3 T = pxOwner->GetCurrentPosition();
	// Removes what is left of the margin, so the exit begins from the same height each time.
	T.y = m_fUpperHeightLimit;
	SetTargetPosAndOri(T, pxOwner->GetCurrentOrientation());
	return true;
}
