/*
 * Steers an actor through the air while the physics body handles the vertical motion. The work is
 * split: the body's jump velocity keeps only its Y part, while the flat velocity and the heading
 * live in this move and are handed out by GetVelocity and GetOrient. Start seeds both from the
 * owner's present motion, and Update then adjusts them from the player's air requests. An owner
 * that is not a player keeps the values from Start.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Falling.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
constexpr f32 kfDegreesToRadians = 3.14159265f / 180.0f;
}

Vand_Move_Falling::Vand_Move_Falling(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Vand_Jorv_Move_Falling"))
{
	m_uAnimID = kuAnimEntry;
	SetMoveFlag(kuAlwaysCheckNextMoves | kuLoopAnim, true);
	SetMoveFlag(kuPreventTarget | kuPreventWeapon | kuPreventFire, false);
}

bool Vand_Move_Falling::ShouldStart(const Vand_Msg_Move_Start* pxMsg)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner || pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuInAirJumpRequested))
		return false;
	const Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject;
	if (!pxBody || pxBody->IsInContactWithFloor())
		return false;
	// A fall does not cut into a move that is still running; it waits until that one reports its
	// end.
	const Vand_Move* pxCurrent = m_pxParentSystem->GetCurrentMove();
	if (pxCurrent && !pxCurrent->HasFinished())
		return false;
	return Vand_Move::ShouldStart(pxMsg);
}

bool Vand_Move_Falling::Start(const Vand_Msg_Move_Start* pxMsg)
{
	m_uAnimID = kuAnimEntry;
	if (!Vand_Move::Start(pxMsg))
		return false;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	m_fEulerY = pxPlayer ? pxPlayer->m_fOrientY : GetOwnerHeading();
	pxOwner->GetCurrentVelocity(m_xCurrentVelocity);
	m_xCurrentVelocity.y = 0.0f;
	const f32 fAdjustment = GetOwnerMetrics().m_fFallAdjustment;
	const f32 fLength = m_xCurrentVelocity.Magnitude();
	// Shortens the carried velocity without turning it: length 8 with a limit of 5 is scaled by
	// 5/8. A standstill does not reach the division as long as the limit is not negative.
	if (fLength > fAdjustment)
		m_xCurrentVelocity *= fAdjustment / fLength;
	// The flat part now belongs to m_xCurrentVelocity, so the body keeps only its vertical speed.
	if (Kelvo_Physics_Object* pxBody = pxOwner->m_pxDynamicObject)
		pxBody->SetActorJumpVelocity(Kelvo_Vector_3(0.0f, pxBody->GetActorJumpVelocity().y, 0.0f));
	return true;
}

Vand_Move* Vand_Move_Falling::Update()
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	if (pxBody)
	{
		const Vand_Player_Metrics& rxMetrics = GetOwnerMetrics();
		Kelvo_Vector_3 xJump = pxBody->GetActorJumpVelocity();
		// Y points down, so only downward speed is capped; an upward speed is negative and passes
		// untouched.
		if (xJump.y > rxMetrics.m_fMaximumFallSpeed)
		{
			xJump.y = rxMetrics.m_fMaximumFallSpeed;
			pxBody->SetActorJumpVelocity(xJump);
		}
		if (Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer())
		{
			// While jumping up an attractor the actor goes straight up or down, and its heading is
			// held too, since the turn is in the other branch.
			if (pxPlayer->HasPlayerFlag(Vand_ClientEntity_Player::kuJumpingUpAttractor))
				m_xCurrentVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
			else
			{
				// The metric is in degrees and the headings are in radians, hence the conversion.
				pxPlayer->ClampRotationSpeed(m_fEulerY, pxPlayer->m_fRequestedAirOrientY,
											 rxMetrics.m_fFallTurnRate * kfDegreesToRadians, nullptr);
				const Kelvo_Vector_2& rxAir = pxPlayer->m_xRequestedAirVel;
				// Below the threshold, a length of about 0.03, the last velocity is kept and not
				// zeroed, so letting go of the stick does not stop the drift. A request of (0.6,
				// 0.8) with an adjustment of 5 gives (3, 0, 4).
				if (rxAir.MagnitudeSquared() > kfMinRequestedAirVelSquared)
					m_xCurrentVelocity = Kelvo_Vector_3(rxAir.x, 0.0f, rxAir.y) * rxMetrics.m_fFallAdjustment;
			}
		}
	}
	return Vand_Move::Update();
}

// The base is not asked, so the animation's root motion has no say in the flat velocity.
void Vand_Move_Falling::GetVelocity(Kelvo_Vector_3& v) const { v = m_xCurrentVelocity; }

void Vand_Move_Falling::GetOrient(Kelvo_Matrix_3x3& m) const { Kelvo_Euler_3(0.0f, m_fEulerY, 0.0f).ToMatrix(m); }
