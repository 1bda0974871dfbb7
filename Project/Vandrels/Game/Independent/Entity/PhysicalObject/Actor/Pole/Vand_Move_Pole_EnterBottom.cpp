/*
 * Decides whether an actor beside a pole may grab it, and then carries the actor there.
 * ShouldStart tests vertical motion, steering, distance and marker height in turn and, if all
 * pass, works out a target place and heading and stores them with SetTargetPosAndOri. While the
 * move runs, GetPosition and GetOrient blend from the initial placement to that target with the
 * same progress factor, so the body slides and turns together.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole_EnterBottom.h"

#include <cmath>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;
}

Vand_Move_Pole_EnterBottom::Vand_Move_Pole_EnterBottom(Vand_Movement_System* pxParent, u32 uMoveID)
	: Vand_Move_Pole(pxParent, uMoveID)
{
	m_uAnimID = 91;
	SetMoveFlag(kuIgnoreGravity | kuUseAnimDuration, true);
	SetMoveFlag(kuUseVelocity, false);
	SetAttractorMoveFlag(kuCorrectToAttractorLine, false);
	m_uAnimFlags |= kuPlayMovementOffset | kuPlayVelocity;
	m_fMovementSpeed = 30.0f;
}

f32 Vand_Move_Pole_EnterBottom::GetGrabHeading(f32 h, f32 x, f32 z)
{
	f32 fStep = kfPi;
	// The limits are the cosines of 22.5, 67.5, 112.5 and 157.5 degrees, so each step covers the
	// sector centred on it. For x = 0.6, z = 0.8 the second test holds and the step is 45 degrees.
	if (z > 0.92388f)
		fStep = 0.0f;
	else if (z > 0.38268f)
		fStep = kfPi / 4.0f;
	else if (z > -0.38268f)
		fStep = kfPi / 2.0f;
	else if (z > -0.92388f)
		fStep = 3.0f * kfPi / 4.0f;
	fStep *= x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
	// fmod leaves a value between -2 pi and 2 pi, so one correction by a full turn is enough. For
	// h = 135 degrees and a step of 90, 225 becomes -135.
	f32 fHeading = std::fmod(h + fStep, 2.0f * kfPi);
	if (fHeading < -kfPi)
		fHeading += 2.0f * kfPi;
	else if (fHeading >= kfPi)
		fHeading -= 2.0f * kfPi;
	return fHeading;
}

bool Vand_Move_Pole_EnterBottom::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Pole::ShouldStart(pxMsg))
		return false;
	const Kelvo_Attractor_Compiled* pxPole = GetPendingAttractor();
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// Y grows downwards, so a negative jump velocity means the owner is still rising.
	if (!pxPole || !pxOwner || !pxOwner->m_pxDynamicObject || pxOwner->m_pxDynamicObject->GetActorJumpVelocity().y < 0.0f)
		return false;
	// Where the player steers: the air-control override, else the stick.
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	Kelvo_Vector_3 D(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_2 q(0.0f, 0.0f);
	if (pxPlayer && pxPlayer->GetAirbourneControlOverride(&q))
	{
		D = Kelvo_Vector_3(q.x, 0.0f, q.y);
		// Compared squared: 0.25 stands for a length of 0.5.
		if (D.MagnitudeSquared() < 0.25f)
			return false;
	}
	else
	{
		f32 c = 0.0f;
		if (pxPlayer)
			pxPlayer->GetInputMovement(&D, nullptr, &c);
		D.y = 0.0f;
		// Without a player c is still 0, so the move is refused here.
		if (c < 0.5f)
			return false;
	}
	if (D.MagnitudeSquared() > 0.0f)
		D.Normalise();
	const Kelvo_Vector_3& xNode = pxPole->m_axNodes[0].m_xPosition;
	Kelvo_Vector_3 O = xNode - pxOwner->GetCurrentPosition();
	O.y = 0.0f;
	// An owner standing on the axis gives no direction to normalise.
	if (O.MagnitudeSquared() < 0.000001f)
		return false;
	O.Normalise();
	// The dot product accepts steering up to 90 degrees away from the pole.
	if (O * D < 0.0f)
		return false;
	Kelvo_Vector_3 w, m;
	if (!GetOwnerMarker(kuPoleClimbMarker, w, true) || w.y < m_fUpperHeightLimit || w.y > m_fLowerHeightLimit ||
		!GetOwnerMarker(kuPoleClimbMarker, m, false))
		return false;
	Kelvo_Vector_3 N;
	pxPole->GetNormal(N);
	N.y = 0.0f;
	if (N.MagnitudeSquared() > 0.0f)
		N.Normalise();
	Kelvo_Matrix_3x3 P;
	Kelvo_Maths::OrientationFromDirection(P, -N);
	// The heading of the level facing P (a pole without a normal gives heading 0 and no step).
	const f32 h = std::atan2(P.e13, P.e33);
	Kelvo_Matrix_3x3 xGrab;
	Kelvo_Euler_3(0.0f, GetGrabHeading(h, P.GetColumn1() * O, P.GetColumn3() * O), 0.0f).ToMatrix(xGrab);
	// Subtracting the marker's offset, turned into the grab heading, puts the marker on the axis.
	// With heading 0, an offset of 0.5 along z and the node at z = 5, the owner goes to z = 4.5.
	Kelvo_Vector_3 T = xNode - m * xGrab;
	T.y = pxOwner->GetCurrentPosition().y;
	SetTargetPosAndOri(T, xGrab);
	return true;
}

bool Vand_Move_Pole_EnterBottom::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move_Pole::Start(pxMsg))
		return false;
	// Triggered only after the base has accepted the start, so a refused grab reports nothing.
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_PLAYER_POLE);
	return true;
}

void Vand_Move_Pole_EnterBottom::GetPosition(Kelvo_Vector_3& p) const
{
	p = m_xInitialPosition;
	f32 k = 0.0f;
	// With the factor 5, a parametric time of 0.1 is already half the way. Without progress the
	// initial position stands.
	if (GetAnimProgress(kfMountShare, k))
		p = m_xInitialPosition + (m_xTargetPosition - m_xInitialPosition) * k;
}

void Vand_Move_Pole_EnterBottom::GetOrient(Kelvo_Matrix_3x3& m) const
{
	if (!GetOwner())
	{
		m_xInitialOrient.ToMatrix(m);
		return;
	}
	f32 k = 0.0f;
	if (!GetAnimProgress(kfMountShare, k))
		return;
	Kelvo_Quat q;
	q.Slerp(m_xInitialOrient, m_xTargetOrient, k);
	q.ToMatrix(m);
}
