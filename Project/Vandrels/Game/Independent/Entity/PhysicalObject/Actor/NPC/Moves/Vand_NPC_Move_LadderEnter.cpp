/*
 * Gets the companion onto a ladder from either end. Start looks up the ladder named in the message
 * and compares the owner's height with its two ends; that choice sets the animation, the facing,
 * the target position and the direction the climb moves check. The static height helpers also
 * serve the climb and exit moves, so foot and top mean the same in each.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"

#include <cmath>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

Vand_NPC_Move_LadderEnter::Vand_NPC_Move_LadderEnter(Vand_Movement_System* pxParent)
	: Vand_Move_Attractor(pxParent, Vand_Msg_Move_Start::kuNPCLadderEnterID)
{
	SetMoveFlag(kuHoldAnimAtEnd | kuUseVelocity, false);
	m_fMovementSpeed = 4.0f;
}

f32 Vand_NPC_Move_LadderEnter::FootY(const Kelvo_Attractor_Compiled& rxLadder)
{
	return rxLadder.m_axNodes[GetBottomNode(rxLadder)].m_xPosition.y;
}

f32 Vand_NPC_Move_LadderEnter::TopY(const Kelvo_Attractor_Compiled& rxLadder)
{
	// The ends are nodes 0 and 1, so 1 minus the bottom index is the top one.
	return rxLadder.m_axNodes[1 - GetBottomNode(rxLadder)].m_xPosition.y;
}

bool Vand_NPC_Move_LadderEnter::IsNearerFoot(const Kelvo_Attractor_Compiled& rxLadder, f32 fY)
{
	// With the foot at Y 10 and the top at 4, an owner at 9 is 1 from the foot and 5 from the top,
	// so true; at 7 both are 3 away, so false.
	return std::fabs(fY - FootY(rxLadder)) < std::fabs(fY - TopY(rxLadder));
}

bool Vand_NPC_Move_LadderEnter::Start(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxMsg || !pxOwner)
		return false;
	// The movement system hands over a start only when the payload holds this move's record.
	SetPendingAttractor(static_cast<const Vand_Msg_Move_Attractor_Start*>(pxMsg)->m_uAttractorID);
	const Kelvo_Attractor_Compiled* pxLadder = GetPendingAttractor();
	if (!pxLadder)
		return false;
	// The end is settled before the base start, so that the move begins with the right animation
	// ID.
	m_bClimbingUp = IsNearerFoot(*pxLadder, pxOwner->GetCurrentPosition().y);
	m_uAnimID = m_bClimbingUp ? kuAnimAtFoot : kuAnimAtTop;
	if (!Vand_Move_Attractor::Start(pxMsg))
		return false;
	Kelvo_Matrix_3x3 xFacing = pxOwner->GetCurrentOrientation();
	Kelvo_Vector_3 xPosition = pxOwner->GetCurrentPosition();
	if (m_bClimbingUp)
	{
		GetOrientOppositeAttractor(xFacing);
		// Takes the new facing as input, so the line that turns the owner towards the ladder has
		// to come first.
		AlignMarkerWithAttractor(kuClimbMarker, xFacing, pxOwner->GetCurrentPosition(), xPosition);
	}
	else
	{
		Kelvo_Vector_3 xMarker;
		if (!GetOwnerMarker(kuTopMarker, xMarker, false))
			return false;
		Kelvo_Vector_3 xNormal;
		pxLadder->GetNormal(xNormal);
		Kelvo_Maths::OrientationFromDirection(xFacing, xNormal);
		// The marker's offset is turned by the new facing and taken off the top node. With the top
		// at (3, 4, 0) and a turned offset of (0, -1, 0.5), the companion stands at (3, 5, -0.5),
		// which puts the marker on the top.
		xPosition = pxLadder->m_axNodes[1 - GetBottomNode(*pxLadder)].m_xPosition - xMarker * xFacing;
	}
	SetTargetPosAndOri(xPosition, xFacing);
	return true;
}
