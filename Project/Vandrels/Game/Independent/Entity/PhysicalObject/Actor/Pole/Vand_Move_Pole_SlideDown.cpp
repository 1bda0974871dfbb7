/*
 * Runs the slide down a pole as a looping move that lasts only while down is held, the pole stays
 * enabled and the owner is above the lower limit.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_SlideDown.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_Move_Pole_SlideDown::Vand_Move_Pole_SlideDown(Vand_Movement_System* pxParent)
	: Vand_Move_Pole(pxParent, Kelvo_GetHashID("Vand_Move_PoleSlideDown"))
{
	m_uAnimID = 99;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
}

bool Vand_Move_Pole_SlideDown::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	return Vand_Move_Pole::ShouldStart(pxMsg) && GetStick() == STICK_DOWN && GetOwner() && GetOwnerY() <= m_fLowerHeightLimit;
}

bool Vand_Move_Pole_SlideDown::HasFinished() const
{
	// Y grows downwards, so the slide ends on reaching the limit, the same height from which
	// Vand_Move_Pole_ExitBottom accepts its start.
	if (!GetOwner() || GetOwnerY() >= m_fLowerHeightLimit)
		return true;
	// A pole removed or switched off ends the slide as it ends every attractor move.
	const Kelvo_Attractor_Compiled* pxPole = GetAttractor();
	return !pxPole || !pxPole->IsEnabled() || GetStick() != STICK_DOWN;
}
