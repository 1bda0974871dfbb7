/*
 * Carries walking speed over an edge for a short time. The start test checks for air under the
 * model, Start records the velocity and clears the vertical jump velocity, and a timer then drives
 * both the slowing and the end. Y points down in this code, so a negative vertical velocity means
 * rising.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_SmallFall.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

Vand_Move_SmallFall::Vand_Move_SmallFall(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_SmallFall"))
{
	SetMoveFlag(kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon | kuPreventFire, false);
}

bool Vand_Move_SmallFall::ShouldStart(const Vand_Msg_Move_Start*)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return false;
	pxOwner->GetCurrentVelocity(m_xInitialVelocity);
	const Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject;
	const Kelvo_Animation* pxModel = pxOwner->GetModelAnimation();
	if (m_xInitialVelocity.y < 0.0f || !pxBody || pxBody->IsInContactWithFloor() || !pxModel)
		return false;
	// Starting from zero means that a probe which writes no height refuses the fall.
	f32 fHeight = 0.0f;
	pxModel->GetGroundYPosition(&fHeight, 0.0f);
	return fHeight >= kfMinFallHeight;
}

bool Vand_Move_SmallFall::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!Vand_Move::Start(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	m_fFallingTimer = 0.0f;
	// Read again because the start test's reading may be old, or that test may not have run before
	// this start.
	pxOwner->GetCurrentVelocity(m_xInitialVelocity);
	if (Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject)
		pxBody->SetActorJumpVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	return true;
}

Vand_Move* Vand_Move_SmallFall::Update()
{
	m_fFallingTimer += Kelvo_Timers::s_fGameTime;
	return Vand_Move::Update();
}

void Vand_Move_SmallFall::GetVelocity(Kelvo_Vector_3& v) const
{
	const Vand_Player_Metrics& rxMetrics = GetOwnerMetrics();
	const f32 m = rxMetrics.m_fSmallFallHorzVelMultiplier;
	const f32 fReduceTime = rxMetrics.m_fSmallFallHorzVelReduceTime;
	// A reduce time of zero or less goes straight to the final share and avoids the division.
	f32 p = fReduceTime > 0.0f ? m_fFallingTimer / fReduceTime : 1.0f;
	if (p > 1.0f)
		p = 1.0f;
	// With a multiplier of 0.4 and a reduce time of 0.5 s the factor is 1.0 at the start, 0.7 at
	// 0.25 s, and 0.4 from 0.5 s on.
	v = m_xInitialVelocity * (m + (1.0f - m) * (1.0f - p));
}

bool Vand_Move_SmallFall::HasFinished() const { return m_fFallingTimer > GetOwnerMetrics().m_fIgnoreFallTimeThreshold; }
