/*
 * Finds a pole within reach, derives the owner heights between which it can be climbed, and
 * supplies the facing and place for turns around it. The start test stores the limits and the
 * pending attractor before a derived move adds its own conditions. During a turn, animation
 * progress drives the heading, and the position is then computed from the resulting orientation to
 * keep the marker on the axis.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

Vand_Move_Pole::Vand_Move_Pole(Vand_Movement_System* pxParent, u32 uID) : Vand_Move_Attractor(pxParent, uID)
{
	m_uOffsetMarkerID = kuPoleClimbMarker;
	SetAttractorMoveFlag(kuCorrectToAttractorLine, true);
}

bool Vand_Move_Pole::AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor)
{
	const Vand_ClientEntity_Actor* pxActor = Vand_Movement_System::GetCallbackActor();
	Kelvo_Vector_3 w;
	if (!pxActor || !pxAttractor || !GetActorMarker(pxActor, kuPoleClimbMarker, w, true))
		return false;
	// With y dropped, one node is enough for a vertical pole. An offset of 0.3 by 0.4 gives 0.25,
	// within the 0.36 limit.
	Kelvo_Vector_3 o = w - pxAttractor->m_axNodes[0].m_xPosition;
	o.y = 0.0f;
	return o.MagnitudeSquared() <= kfReachSquared;
}

bool Vand_Move_Pole::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::ShouldStart(pxMsg) || !m_pxParentSystem)
		return false;
	const Kelvo_Attractor_Compiled* pxPole = m_pxParentSystem->GetBestCachedAttractor(kuPoleType, AttractorCanBeUsed_Front, nullptr);
	if (!pxPole)
		return false;
	const u32 uBottom = GetBottomNode(*pxPole);
	m_fLowerHeightLimit = pxPole->m_axNodes[uBottom].m_xPosition.y - kfBottomZone;
	Kelvo_Vector_3 m(0.0f, 0.0f, 0.0f);
	GetOwnerMarker(kuPoleClimbMarker, m, false);
	// This is the owner's y when its marker reaches the top node: a top at 4 and a marker at -1.5
	// give 5.5.
	m_fUpperHeightLimit = pxPole->m_axNodes[1 - uBottom].m_xPosition.y - m.y;
	SetPendingAttractor(pxPole->m_uID);
	return true;
}

bool Vand_Move_Pole::Start(const Vand_Msg_Move_Start* pxMsg)
{
	return StartIgnoringPolys(pxMsg, kusPolePolyFlag);
}

f32 Vand_Move_Pole::GetOwnerY() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	return pxOwner ? pxOwner->GetCurrentPosition().y : 0.0f;
}

bool Vand_Move_Pole::GetAnimProgress(f32 fScale, f32& rfProgress) const
{
	const Kelvo_AnimationController_Animation* pxController = GetOwner() ? GetController() : nullptr;
	if (!pxController)
		return false;
	// Scaling comes before clamping, so a scale of 2 reaches full progress at timer 0.5 and stays
	// there.
	const f32 k = fScale * pxController->m_fParametricTimer;
	rfProgress = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
	return true;
}

void Vand_Move_Pole::GetTurnOrient(f32 fTurn, Kelvo_Matrix_3x3& m) const
{
	if (!GetOwner())
	{
		m_xInitialOrient.ToMatrix(m);
		return;
	}
	f32 t = 0.0f;
	if (!GetAnimProgress(1.0f, t))
	{
		Vand_Move_Attractor::GetOrient(m);
		return;
	}
	const Kelvo_Quat& q = m_xInitialOrient;
	const f32 fSinPitch = 2.0f * (q.w * q.x - q.y * q.z);
	const f32 kfHalfPi = 1.57079633f;
	// Rounding can push the sine just past 1, where asin would return NaN.
	const f32 fPitch = fSinPitch <= -1.0f ? -kfHalfPi : (fSinPitch >= 1.0f ? kfHalfPi : std::asin(fSinPitch));
	// Only the heading advances: a turn of 3.14 at progress 0.5 adds 1.57 radians.
	const f32 fHeading = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) + fTurn * t;
	const f32 fRoll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
	Kelvo_Euler_3(fPitch, fHeading, fRoll).ToMatrix(m);
}

void Vand_Move_Pole::GetTurnPosition(Kelvo_Vector_3& p, const Kelvo_Matrix_3x3& xOrient) const
{
	Vand_Move_Attractor::GetPosition(p);
	const Kelvo_Attractor_Compiled* pxPole = GetAttractor();
	Kelvo_Vector_3 m;
	if (!m_uOffsetMarkerID || !pxPole || !GetOwnerMarker(kuPoleClimbMarker, m, false))
		return;
	Kelvo_Vector_3 e;
	pxPole->GetAxisDirection(e);
	const Kelvo_Vector_3 o = pxPole->m_axNodes[0].m_xPosition - m * xOrient;
	// Projects p onto the axis-parallel line through o, keeping its height along the pole; this
	// needs e to have unit length.
	p = o + e * ((p - o) * e);
}
