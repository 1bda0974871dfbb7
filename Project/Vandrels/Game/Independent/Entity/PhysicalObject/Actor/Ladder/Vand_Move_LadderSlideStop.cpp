/*
 * Ends a slide by settling the owner on a rung, facing the ladder, once the stick is no longer
 * held down. The test looks at the stick only and adds no height limit to the shared one.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderSlideStop.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_Move_LadderSlideStop::Vand_Move_LadderSlideStop(Vand_Movement_System* pxParent)
	: Vand_Move_Ladder(pxParent, Kelvo_GetHashID("Vand_Move_LadderSlideStop"))
{
	m_uAnimID = 85;
	SetMoveFlag(kuIgnoreGravity | kuUseAnimDuration, true);
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_Move_LadderSlideStop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	return Vand_Move_Ladder::ShouldStart(pxMsg) && GetStick() != STICK_DOWN;
}

bool Vand_Move_LadderSlideStop::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ladder::Start(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	Kelvo_Vector_3 T = pxOwner->GetCurrentPosition();
	// X and Z stay where the slide left them. With the bottom node at 0, a marker at -1.6 settles
	// at -1.5, onwards in the direction of the slide.
	T.y = GetRungSnappedY();
	Kelvo_Matrix_3x3 R;
	GetFacingIntoLadder(R);
	SetTargetPosAndOri(T, R);
	return true;
}
