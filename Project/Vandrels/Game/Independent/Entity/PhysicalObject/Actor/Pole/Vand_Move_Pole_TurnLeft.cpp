/*
 * Turns an actor an eighth of a circle to the left round its pole, with orientation and position
 * both computed from the turn instead of from velocity.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_TurnLeft.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Vand_Move_Pole_TurnLeft::Vand_Move_Pole_TurnLeft(Vand_Movement_System* pxParent)
	: Vand_Move_Pole(pxParent, Kelvo_GetHashID("Vand_Move_PoleTurnLeft"))
{
	m_uAnimID = 97;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuUseVelocity, false);
}

bool Vand_Move_Pole_TurnLeft::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	return Vand_Move_Pole::ShouldStart(pxMsg) && GetOwner() && GetStick() == STICK_LEFT;
}

void Vand_Move_Pole_TurnLeft::GetOrient(Kelvo_Matrix_3x3& m) const { GetTurnOrient(0.785398163f, m); }

void Vand_Move_Pole_TurnLeft::GetPosition(Kelvo_Vector_3& p) const
{
	Kelvo_Matrix_3x3 m;
	// The position is derived from the orientation of the same moment; taking them from different
	// moments would move the marker off the axis.
	GetOrient(m);
	GetTurnPosition(p, m);
}
