/*
 * Plays the end of a slide, waiting until the current move reports that it has finished before it
 * may start.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_SlideStop.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_Pole_SlideStop::Vand_Move_Pole_SlideStop(Vand_Movement_System* pxParent)
	: Vand_Move_Pole(pxParent, Kelvo_GetHashID("Vand_Move_PoleSlideStop"))
{
	m_uAnimID = 100;
	// Unlike the slide, this move does not set kuLoopAnim.
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
}

bool Vand_Move_Pole_SlideStop::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Pole::ShouldStart(pxMsg))
		return false;
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	// Having no current move counts as finished.
	return !pxCurrent || pxCurrent->HasFinished();
}
