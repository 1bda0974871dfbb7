/*
 * Moves the owner sideways along its ledge and decides each frame whether it may go on. ReadSide
 * turns the stick into a side and an animation, and CanMove uses that side to measure the room
 * left. Update notes a released or reversed stick in m_bShouldFinish, which HasFinished reports
 * together with the base's own end and the lack of room.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeMove.h"

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_Move_LedgeMove::Vand_Move_LedgeMove(Vand_Movement_System* pxParent)
	: Vand_Move_Ledge(pxParent, Kelvo_GetHashID("Vand_Move_LedgeMove"))
{
	m_uAnimID = kuAnimRight;
	SetMoveFlag(kuIgnoreGravity | kuAlwaysCheckNextMoves | kuLoopAnim, true);
	SetAttractorMoveFlag(kuCorrectToAttractorLine | kuOrientationOppositeAttractor | kuLockCameraBehindPlayer, true);
}

bool Vand_Move_LedgeMove::ReadSide()
{
	const int iSide = GetOwner() ? GetLateralInput() : 0;
	if (iSide == 0)
		return false;
	m_bLeft = iSide < 0;
	m_uAnimID = m_bLeft ? kuAnimLeft : kuAnimRight;
	return true;
}

bool Vand_Move_LedgeMove::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	// The order matters: ReadSide sets m_bLeft, which CanMove reads to know which end lies ahead.
	return Vand_Move_Ledge::ShouldStart(pxMsg) && GetOwner() && ReadSide() && CanMove(GetPendingAttractor());
}

bool Vand_Move_LedgeMove::Start(const Vand_Msg_Move_Start* pxMsg)
{
	// Left set by the previous shimmy; without this reset a new one would end at once.
	m_bShouldFinish = false;
	return Vand_Move_Ledge::Start(pxMsg);
}

Vand_Move* Vand_Move_LedgeMove::Update()
{
	// ReadSide overwrites m_bLeft, so the old side has to be saved first to notice a reversal.
	const bool bWasLeft = m_bLeft;
	if (!ReadSide() || m_bLeft != bWasLeft)
		m_bShouldFinish = true;
	return Vand_Move::Update();
}

bool Vand_Move_LedgeMove::HasFinished() const
{
	if (Vand_Move_Attractor::HasFinished())
		return true;
	const Kelvo_Attractor_Compiled* pxLedge = GetAttractor();
	if (!pxLedge || !CanMove(pxLedge))
		return true;
	return m_bShouldFinish;
}

bool Vand_Move_LedgeMove::CanMove(const Kelvo_Attractor_Compiled* pxLedge) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Vector_3 g, s;
	if (!pxOwner || !pxLedge || !GetOwnerMarker(kuLedgeGrabMarker, g, true) || !GetOwnerMarker(kuReachMarker, s, false))
		return false;
	// The reach marker has a negative x, so the sign is turned to give a positive margin: x = -0.5
	// gives k = 0.5.
	const f32 k = -s.x;
	f32 t = 0.0f;
	pxLedge->GetRelativePosition(g, 0.0f, &t, nullptr, nullptr, nullptr, false);
	Kelvo_Vector_3 u = GetSideAxis(pxOwner);
	if (m_bLeft)
		u = -u;
	// A negative dot means the owner travels towards node 0, where t is 0. With a length of 3 and
	// k = 0.5, it may go on while t is at least 0.5 that way, or at most 2.5 towards node 1.
	if (u * (pxLedge->m_axNodes[1].m_xPosition - pxLedge->m_axNodes[0].m_xPosition) < 0.0f)
		return t >= k;
	return t <= pxLedge->GetAxisLength() - k;
}
