/*
 * Flies an actor along a ballistic arc that the physics body already carries as its jump velocity.
 * Start fits the flight animation to the expected air time, and Update reshapes the flat part of
 * that velocity each frame, first by the player's steering and then by a pull towards an optional
 * target. When the flight animation runs out, a looping fall takes over until landing. Orientation
 * and the end of the move are both read from the same jump velocity, so nothing else may treat it
 * as private.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flung.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

namespace
{
constexpr f32 kfDegreesToRadians = 3.14159265f / 180.0f;
// The share of the stick's push that steering against the flight takes off the speed per second.
constexpr f32 kfSlowdownRate = 0.5f;
} // namespace

Vand_Move_Flung::Vand_Move_Flung(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Vand_Move_Flung"))
{
	m_uAnimID = kuAnimFlight;
	SetMoveFlag(kuAlwaysCheckNextMoves, true);
	SetMoveFlag(kuLoopAnim | kuPreventTarget, false);
}

u32 Vand_Move_Flung::GetStartMsgSize() const { return sizeof(Vand_Msg_Move_Flung_Start); }

f32 Vand_Move_Flung::GetFallAcceleration(const Kelvo_Physics_Object& rxBody)
{
	// Positive means downwards, in line with Y pointing down.
	return rxBody.GetGravityScale() * Kelvo_Physics_System::GetGravityScalar();
}

bool Vand_Move_Flung::Start(const Vand_Msg_Move_Start* pxMsg)
{
	if (!pxMsg)
		return false;
	// The payload must be a flung record, as the size from GetStartMsgSize promises.
	const auto* pxFlung = static_cast<const Vand_Msg_Move_Flung_Start*>(pxMsg);
	m_bTarget = pxFlung->m_bTarget != 0;
	m_xTarget = pxFlung->m_xTarget.Get();
	m_uAnimID = kuAnimFlight;
	SetMoveFlag(kuLoopAnim, false);
	m_fAnimDuration = -1.0f;
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (const Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr)
	{
		const f32 g = GetFallAcceleration(*pxBody);
		if (g != 0.0f)
		{
			// Time to rise and drop back to the launch height: an upward speed of 5 (Y -5) and g =
			// 10 give 1 second. The body must have its launch velocity before Start, or this comes
			// out wrong. A downward launch gives a negative time and ends up at the lower limit.
			const f32 fFlight = 2.0f * -pxBody->GetActorJumpVelocity().y / g;
			m_fAnimDuration = fFlight < kfMinFlightAnim ? kfMinFlightAnim : (fFlight > kfMaxFlightAnim ? kfMaxFlightAnim : fFlight);
		}
	}
	return Vand_Move::Start(pxMsg);
}

Vand_Move* Vand_Move_Flung::Update()
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	if (pxBody)
	{
		const f32 dt = Kelvo_Timers::s_fGameTime;
		Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
		Kelvo_Vector_3 xJump = pxBody->GetActorJumpVelocity();
		f32 fSpeed = std::sqrt(xJump.x * xJump.x + xJump.z * xJump.z);
		// At a standstill atan2 would report heading 0 whatever the actor faces, so the present
		// heading is used.
		f32 fOrientY = fSpeed != 0.0f ? std::atan2(xJump.x, xJump.z) : (pxPlayer ? pxPlayer->m_fOrientY : GetOwnerHeading());
		f32 fControlSpeed = pxPlayer ? pxPlayer->m_fControlSpeed : 0.0f;
		// Steering is weaker while rising, and the faster the rise, the weaker: at Y -3 it is
		// divided by 4.
		if (xJump.y < 0.0f)
			fControlSpeed /= 1.0f - xJump.y;
		// Nonzero only with a player, which is why pxPlayer is used below without a check.
		if (fControlSpeed != 0.0f)
		{
			f32 fOrientDiff = 0.0f;
			pxPlayer->ClampRotationSpeed(fOrientY, pxPlayer->m_fRequestedAirOrientY,
										 fControlSpeed * GetOwnerMetrics().m_fFallTurnRate * kfDegreesToRadians, &fOrientDiff);
			f32 fAgainst = std::cos(fOrientDiff);
			// Held between -1 and 0, so steering can only brake: pushing along the flight adds no
			// speed.
			fAgainst = fAgainst < -1.0f ? -1.0f : (fAgainst > 0.0f ? 0.0f : fAgainst);
			fSpeed += fControlSpeed * kfSlowdownRate * fAgainst * dt;
			// Slowing down ends at a standstill rather than flying backwards.
			if (fSpeed < 0.0f)
				fSpeed = 0.0f;
		}
		xJump.x = std::sin(fOrientY) * fSpeed;
		xJump.z = std::cos(fOrientY) * fSpeed;
		const f32 g = GetFallAcceleration(*pxBody);
		if (m_bTarget && g != 0.0f)
		{
			const Kelvo_Vector_3& xAt = pxOwner->GetCurrentPosition();
			// Solves target.y = y + vy * t + g * t * t / 2 for the later crossing, on the way
			// down. With vy = -5, g = 10 and a target at the same height, the root is 5 and the
			// time 1 second. A negative value means the arc never gets up to the target's height,
			// and homing is skipped.
			const f32 fValueToSqrt = xJump.y * xJump.y + 2.0f * g * (m_xTarget.y - xAt.y);
			if (fValueToSqrt >= 0.0f)
			{
				// Level with the target or past it there is no time left to home in.
				const f32 fTimeToTarget = (std::sqrt(fValueToSqrt) - xJump.y) / g;
				if (fTimeToTarget > 0.0f)
				{
					const f32 fWantX = (m_xTarget.x - xAt.x) / fTimeToTarget;
					const f32 fWantZ = (m_xTarget.z - xAt.z) / fTimeToTarget;
					// Closes only the share dt of the gap to the wanted speed, so at 0.02 s a
					// frame corrects 2% and the path bends smoothly.
					xJump.x += (fWantX - xJump.x) * dt;
					xJump.z += (fWantZ - xJump.z) * dt;
				}
			}
		}
		pxBody->SetActorJumpVelocity(xJump);
		// The base version is named on purpose: it asks about the animation, while this class's
		// own HasFinished asks about landing. The ID check keeps the falling loop from being
		// restarted every frame.
		if (m_uAnimID != kuAnimFalling && Vand_Move::HasFinished())
		{
			m_uAnimID = kuAnimFalling;
			SetMoveFlag(kuLoopAnim, true);
			m_fAnimDuration = -1.0f;
			StartAnim();
		}
	}
	return Vand_Move::Update();
}

void Vand_Move_Flung::GetOrient(Kelvo_Matrix_3x3& m) const
{
	// The base orientation stands when there is no body or no flat motion to face along.
	Vand_Move::GetOrient(m);
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	if (!pxBody)
		return;
	const Kelvo_Vector_3 xJump = pxBody->GetActorJumpVelocity();
	if (xJump.x != 0.0f || xJump.z != 0.0f)
		Kelvo_Euler_3(0.0f, std::atan2(xJump.x, xJump.z), 0.0f).ToMatrix(m);
}

bool Vand_Move_Flung::HasFinished() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	const Kelvo_Physics_Object* pxBody = pxOwner ? pxOwner->m_pxDynamicObject : nullptr;
	if (!pxBody)
		return true;
	// Floor contact left over from the launch must not end the flight at once.
	if (m_fLifetimeTimer <= kfMinLifetime)
		return false;
	const Vand_ClientEntity_Player* pxPlayer = GetOwnerPlayer();
	const Kelvo_Vector_3 xJump = pxBody->GetActorJumpVelocity();
	// From the top of the arc onwards a player can break off by pushing against the flight; while
	// still rising, that only brakes.
	if (pxPlayer && pxPlayer->m_fControlSpeed != 0.0f && xJump.y >= 0.0f)
	{
		const Kelvo_Vector_3& d = pxPlayer->m_xWorldspaceControlDir;
		if (d.x * xJump.x + d.z * xJump.z < 0.0f)
			return true;
	}
	return pxBody->IsInContactWithFloor();
}

void Vand_Move_Flung::SendStartMsg()
{
	Vand_Msg_Move_Flung_Start xStart;
	FillStartRecord(xStart);
	xStart.m_bTarget = m_bTarget ? 1 : 0;
	// The padding is cleared so that every byte sent has a defined value.
	xStart.m_aucPadding[0] = xStart.m_aucPadding[1] = xStart.m_aucPadding[2] = 0;
	xStart.m_xTarget.Set(m_xTarget);
	SendFromOwner(MSG_MOVE_START, GetOwnerGuid(), &xStart, sizeof(xStart), true);
}
