/*
 * Keeps an actor idle on a pole between other moves. It starts only when no move is running or the
 * current one has finished, and its looping animation goes on until HasFinished lets go.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_Rest.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_Pole_Rest::Vand_Move_Pole_Rest(Vand_Movement_System* pxParent) : Vand_Move_Pole(pxParent, Kelvo_GetHashID("Vand_Move_PoleRest"))
{
	m_uAnimID = 86;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
}

bool Vand_Move_Pole_Rest::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Pole::ShouldStart(pxMsg))
		return false;
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	return !pxCurrent || pxCurrent->HasFinished();
}

bool Vand_Move_Pole_Rest::HasFinished() const
{
	if (!GetOwner())
		return true;
	// Y grows downwards, so this is the zone below the limit, where the stick alone decides and
	// the attractor's own test is not asked.
	if (GetOwnerY() > m_fLowerHeightLimit)
		return GetStick() == STICK_DOWN;
	return Vand_Move_Attractor::HasFinished();
}

// The mask leaves 0 to 3, which selects animations 87 to 90.
u32 Vand_Move_Pole_Rest::GetFidgetAnim() const { return 87 + (Kelvo_Random::s_xSharedGenerator.Next() & 3); }
