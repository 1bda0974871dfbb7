/*
 * Turns a landing point into a thrown arc. Start works out the horizontal velocity from the flight
 * time, stores the target and sends the upward kick; the velocity and orientation getters then
 * read what Start stored, and HasFinished measures the distance covered against the target. Y
 * grows downward throughout, so a rise is a negative change in Y.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Jump.h"

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

namespace
{
f32 HorizontalDistanceSquared(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b)
{
	const f32 dx = b.x - a.x, dz = b.z - a.z;
	return dx * dx + dz * dz;
}
} // namespace

Vand_NPC_Move_Jump::Vand_NPC_Move_Jump(Vand_Movement_System* pxParent)
	: Vand_Move(pxParent, Vand_Msg_Move_Start::kuNPCJumpID)
{
	SetMoveFlag(kuAlwaysCheckNextMoves, false);
}

f32 Vand_NPC_Move_Jump::FlightTime(f32 h)
{
	return std::sqrt(kfLaunchSpeedSquared) / kfGravity + std::sqrt(2.0f * h / kfGravity);
}

bool Vand_NPC_Move_Jump::Start(const Vand_Msg_Move_Start* pxMsg)
{
	m_uAnimID = kuAnimTakeOff;
	// Cleared first, so a start that fails further down leaves no speed from an earlier jump.
	m_xHorizontalVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!Vand_Move::Start(pxMsg) || !pxOwner || !pxMsg)
		return false;
	const Kelvo_Vector_3 xLanding = pxMsg->m_xTargetPosition.Get();
	const Kelvo_Vector_3 d = xLanding - pxOwner->GetCurrentPosition();
	if (d.MagnitudeSquared() < kfShortestJumpSquared)
		return false;
	// Faces across to the landing point; straight above or below keeps the facing it has.
	Kelvo_Matrix_3x3 xFacing = pxOwner->GetCurrentOrientation();
	const Kelvo_Vector_3 xAcross(d.x, 0.0f, d.z);
	if (xAcross.MagnitudeSquared() != 0.0f)
		Kelvo_Maths::OrientationFromDirection(xFacing, xAcross);
	SetTargetPosAndOri(xLanding, xFacing);
	// A landing point 2 below gives h = 4.8; one 3 above gives -0.2 and is refused before
	// FlightTime can take its root.
	const f32 h = d.y + kfReachHeight;
	if (h < 0.0f)
		return false;
	// A level jump 5 across gets about 5 / 0.905, or 5.5 per second.
	m_xHorizontalVelocity = xAcross / FlightTime(h);

	Vand_Msg_Impulse xKick;
	// Up is negative Y. The flight time counts on exactly this launch speed, hence the flag
	// against momentum carried in from before.
	xKick.m_xVector.Set(Kelvo_Vector_3(0.0f, -std::sqrt(kfLaunchSpeedSquared), 0.0f));
	xKick.m_uImpulseFlags = Vand_Msg_Impulse::kuKillMomentum;
	SendFromOwner(Vand_ServerEntity_PhysicalObject::MSG_IMPULSE, GetOwnerGuid(), &xKick, sizeof(xKick), false);
	if (m_pxSoundEvent)
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(m_pxSoundEvent->m_uHashID, pxOwner->GetCurrentPosition(), 1.0f);
	return true;
}

Vand_Move* Vand_NPC_Move_Jump::Update()
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (pxOwner && m_uAnimID == kuAnimTakeOff && pxOwner->GetCurrentPosition().y - m_xInitialPosition.y < kfTakeOffRise)
	{
		// The new ID also closes the test above, so the in-air animation is started once a jump.
		m_uAnimID = kuAnimInAir;
		StartAnim();
	}
	return Vand_Move::Update();
}

void Vand_NPC_Move_Jump::GetVelocity(Kelvo_Vector_3& v) const { v = m_xHorizontalVelocity; }

void Vand_NPC_Move_Jump::GetOrient(Kelvo_Matrix_3x3& m) const
{
	// A jump straight up or down has no direction to face along, so it uses the stored target
	// orientation.
	if (m_xHorizontalVelocity.MagnitudeSquared() == 0.0f)
	{
		m_xTargetOrient.ToMatrix(m);
		return;
	}
	Kelvo_Maths::OrientationFromDirection(m, m_xHorizontalVelocity);
}

bool Vand_NPC_Move_Jump::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || Vand_Move::HasFinished())
		return true;
	// Height plays no part, and the test is strict: with the target 4 across, 16 against 16 still
	// carries on.
	return HorizontalDistanceSquared(m_xInitialPosition, pxOwner->GetCurrentPosition()) >
		   HorizontalDistanceSquared(m_xInitialPosition, m_xTargetPosition);
}
