/*
 * Runs the looping climb until the owner reaches the top limit or the attractor move ends.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_ClimbUp.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_Move_Pole_ClimbUp::Vand_Move_Pole_ClimbUp(Vand_Movement_System* pxParent)
	: Vand_Move_Pole(pxParent, Kelvo_GetHashID("Vand_Move_PoleClimbUp"))
{
	m_uAnimID = 96;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
}

bool Vand_Move_Pole_ClimbUp::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	Kelvo_Vector_3 m;
	// The base test must come first, because it stores the limit compared last.
	return Vand_Move_Pole::ShouldStart(pxMsg) && GetStick() == STICK_UP && GetOwnerMarker(kuPoleClimbMarker, m, false) &&
		   GetOwnerY() > m_fUpperHeightLimit;
}

bool Vand_Move_Pole_ClimbUp::HasFinished() const
{
	if (Vand_Move_Attractor::HasFinished() || !GetOwner() || GetOwnerY() <= m_fUpperHeightLimit)
		return true;
	// Although const, this changes the controller: clearing the loop flag lets the current cycle
	// finish instead of cutting it off.
	if (GetStick() != STICK_UP)
		if (Kelvo_AnimationController_Animation* pxController = GetController())
			pxController->m_uFlags &= ~u32(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	return false;
}
