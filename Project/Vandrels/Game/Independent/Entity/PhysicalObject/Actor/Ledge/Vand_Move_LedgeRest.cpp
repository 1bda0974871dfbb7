/*
 * Keeps the owner hanging in a looping animation between the other ledge moves. It adds one
 * condition to the shared ledge test, so that it fills in after a move instead of cutting it
 * short.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeRest.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_LedgeRest::Vand_Move_LedgeRest(Vand_Movement_System* pxParent)
	: Vand_Move_Ledge(pxParent, Kelvo_GetHashID("Vand_Move_LedgeRest"))
{
	m_uAnimID = 101;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
	SetAttractorMoveFlag(kuOrientationOppositeAttractor | kuLockCameraBehindPlayer, true);
}

bool Vand_Move_LedgeRest::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Ledge::ShouldStart(pxMsg))
		return false;
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	// With no current move there is nothing to wait for, so the rest may start at once.
	return !pxCurrent || pxCurrent->HasFinished();
}

// The mask keeps the low two bits, giving 102 to 105: a random 7 becomes 3 and picks 105.
u32 Vand_Move_LedgeRest::GetFidgetAnim() const { return 102 + (Kelvo_Random::s_xSharedGenerator.Next() & 3); }
