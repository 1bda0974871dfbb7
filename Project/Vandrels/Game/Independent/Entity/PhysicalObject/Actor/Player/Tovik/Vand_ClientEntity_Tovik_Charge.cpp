// The rolling ball's power button: on the floor a charge at 35 m/s toward the lock or along the
// camera, steered slowly by the stick; in the air a slam straight down that damages round where it
// lands and squashes the drawn ball. Each costs its server twin 100 calories.
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;
constexpr f32 kfPowerCost = 100.0f;
constexpr f32 kfChargeSpeed = 35.0f;
constexpr f32 kfChargeTime = 1.0f;
constexpr f32 kfChargeRest = -0.2f; // the timer stops here after a charge
constexpr f32 kfChargeMinSpeedSquared = 400.0f;
constexpr f32 kfCancelForward = -0.95f;
constexpr f32 kfNearGround = 0.5f;
constexpr f32 kfNoGround = 1e30f;
constexpr f32 kfChargeLift = 1.0f; // upward speed kept on the floor (up is -Y)
constexpr f32 kfAirSlowing = 20.0f;
constexpr f32 kfTurnShare = 0.06f;
constexpr f32 kfContactSpeedSquared = 196.0f;
constexpr f32 kfContactRadius = 3.0f;
constexpr f32 kfSquishTime = 0.35f, kfSquishHeld = 0.3f, kfSquishEase = 0.12f;
constexpr u32 kuChargeSound = 0xC54F1C51;
constexpr u32 kuSlamSound = 0x026FB846;
constexpr u32 kuSlamEffect = 0xA6AC43D8;
constexpr unsigned short kusSlamEffectFlags = 15;

// The charge's speed factor: faster in the bowling mini-game.
f32 SpeedFactor()
{
	return Vand_Settings::s_eGameType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING
			   ? Vand_ClientEntity_Tovik::s_fWiiMomentsSpeedMultiplier
			   : 1.0f;
}

// The difference brought into [-pi, pi).
f32 WrapAngle(f32 fAngle)
{
	fAngle = std::fmod(fAngle, 2.0f * kfPi);
	if (fAngle < -kfPi)
		fAngle += 2.0f * kfPi;
	else if (fAngle >= kfPi)
		fAngle -= 2.0f * kfPi;
	return fAngle;
}
} // namespace

void Vand_ClientEntity_Tovik::UpdateTovikballCharge()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	const bool bOnFloorAtStart = pxBody->IsInContactWithFloor();
	if (m_fChargeTimer > kfChargeRest)
		m_fChargeTimer -= Kelvo_Timers::s_fGameTime;
	SetTovikFlag(kuCharging, m_fChargeTimer > 0.0f);
	if (HasTovikFlag(kuCharging) && m_xControlDirection.y < kfCancelForward)
	{
		SetTovikFlag(kuCharging, false);
		m_fChargeTimer = 0.0f;
	}
	if (HasTovikFlag(kuCharging))
		HoldCharge();
	if (HasTovikFlag(kuChargeRequested) && !HasTovikFlag(kuCharging) && !HasTovikFlag(kuSlamming) && bOnFloorAtStart &&
		m_fTovikCalories > kfPowerCost)
		StartCharge();
	if (pxBody->GetLinImpulse().MagnitudeSquared() > kfContactSpeedSquared || m_eBallState == VAND_TOVIK_FIRE_BALL)
		DealTovikballDamage(kfContactRadius);
}

// A charge under way: over below 20 m/s; on or near the floor steered toward the stick's heading at
// the charge speed; higher up slowed along its whole velocity.
void Vand_ClientEntity_Tovik::HoldCharge()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	Kelvo_Vector_3 L, w;
	pxBody->GetVelocities(L, w);
	pxBody->SetAngularDrag(0.0f);
	f32 fHeight = kfNoGround;
	if (m_pxTovikBall && m_pxTovikBall->m_pxTovikballAnimation)
		m_pxTovikBall->m_pxTovikballAnimation->GetGroundYPosition(&fHeight, 0.0f);
	const bool bNearGround = fHeight < kfNearGround;
	const bool bOnFloor = pxBody->IsInContactWithFloor();
	const f32 dt = Kelvo_Timers::s_fGameTime;
	if (L.x * L.x + L.z * L.z < kfChargeMinSpeedSquared)
	{
		m_fChargeTimer = 0.0f;
		return;
	}
	if (bOnFloor || bNearGround)
	{
		if (m_fControlSpeed > 0.0f)
		{
			const f32 d = WrapAngle(m_fControlOrientY - m_fChargeEulerY);
			const f32 fMostTurn = m_xMetrics.m_fPlayerTurnSpeed * (kfPi / 180.0f) * kfTurnShare * dt;
			m_fChargeEulerY = std::fabs(d) > fMostTurn ? m_fChargeEulerY + (d > 0.0f ? fMostTurn : -fMostTurn)
													   : m_fControlOrientY;
		}
		const f32 v = kfChargeSpeed * SpeedFactor();
		Kelvo_Vector_3 V(v * std::sin(m_fChargeEulerY), L.y, v * std::cos(m_fChargeEulerY));
		if (bOnFloor)
			V.y = std::fmin(L.y, -kfChargeLift);
		pxBody->SetVelocities(V, w);
		return;
	}
	const f32 s = L.Magnitude();
	pxBody->SetVelocities(L * ((s - kfAirSlowing * dt) / s), w);
}

void Vand_ClientEntity_Tovik::StartCharge()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	const f32 v = kfChargeSpeed * SpeedFactor();
	Kelvo_Vector_3 V, xOldLinear, xSpin;
	pxBody->GetVelocities(xOldLinear, xSpin);
	f32 fHeading;
	const Vand_ClientEntity_PhysicalObject* pxTarget =
		m_uLockedGuid != NO_GUID ? Vand_ClientEntity_PhysicalObject::FindEntity(m_uLockedGuid) : nullptr;
	if (pxTarget)
	{
		Kelvo_Vector_3 D = pxTarget->GetCurrentPosition() - GetCurrentPosition();
		D.Normalise();
		V = Kelvo_Vector_3(v * D.x, 0.0f, v * D.z);
		fHeading = std::atan2(D.x, D.z);
	}
	else
	{
		// A character without a camera of its own charges along its heading.
		fHeading = m_pxGameCamera ? m_pxGameCamera->GetCameraLookOrient().y : m_fOrientY;
		V = Kelvo_Vector_3(v * std::sin(fHeading), -kfChargeLift, v * std::cos(fHeading));
	}
	m_fChargeEulerY = fHeading;
	// The spin rolls the ball along the charge; a body without a shape to give its radius keeps its own.
	const Kelvo_Collision_Object* pxShape = pxBody->m_pxCollisionObject;
	if (pxShape && pxShape->m_fBoundingRadius > 0.0f)
		xSpin = Kelvo_Vector_3(std::cos(fHeading), 0.0f, -std::sin(fHeading)) * (-v / (2.0f * pxShape->m_fBoundingRadius));
	pxBody->SetVelocities(V, xSpin);
	PlaySoundAt(kuChargeSound, pxBody->GetPosition());
	SendPowerCost();
	Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_TOVIK_FATBALLCHARGE);
	m_fChargeTimer = kfChargeTime;
}

void Vand_ClientEntity_Tovik::UpdateTovikballSlam()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	const bool bOnFloor = pxBody->IsInContactWithFloor();
	if (HasTovikFlag(kuChargeRequested) && !HasTovikFlag(kuSlamming) && !HasTovikFlag(kuCharging) && !bOnFloor &&
		m_fTovikCalories > kfPowerCost)
	{
		// Up is -Y: the slam's speed is downward.
		pxBody->SetVelocities(Kelvo_Vector_3(0.0f, s_fSlamVelocity, 0.0f), Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		SetTovikFlag(kuSlamming, true);
		SendPowerCost();
		Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION_TOVIK_FATBALLSLAM);
	}
	if (bOnFloor && HasTovikFlag(kuSlamming))
		LandSlam();
	UpdateSlamSquish();
}

void Vand_ClientEntity_Tovik::LandSlam()
{
	DealTovikballDamage(s_fSlamDamageRadius);
	SetTovikFlag(kuSlamming, false);
	m_fSlamSquishTimer = kfSquishTime;
	PlaySoundAtCharacter(kuSlamSound);
	m_pxDynamicObject->SetVelocities(Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	// Without a soft ball there is no floor point: the effect goes off at the character.
	const Kelvo_Vector_3 xAt = m_pxTovikBall && m_pxTovikBall->IsValid() ? m_pxTovikBall->GetFloorPosition() : GetCurrentPosition();
	Kelvo_Matrix_3x3 xDirection;
	Kelvo_Maths::OrientationFromDirection(xDirection, Kelvo_Vector_3(1.0f, 0.0f, 0.0f));
	Vand_PFX_Effect::Create(xAt, xDirection, kuSlamEffect, nullptr, kusSlamEffectFlags);
}

// The squash waits 0.05 s after the landing, holds for 0.3 s and eases out over 0.12 s.
void Vand_ClientEntity_Tovik::UpdateSlamSquish()
{
	if (!(m_fSlamSquishTimer > -kfSquishEase))
		return;
	m_fSlamSquishTimer -= Kelvo_Timers::s_fGameTime;
	const f32 t = m_fSlamSquishTimer;
	if (t > kfSquishHeld)
		m_fSlamSquishCoefficient = 0.0f;
	else if (t > 0.0f)
		m_fSlamSquishCoefficient = 1.0f;
	else
		m_fSlamSquishCoefficient = 1.0f - std::fmin(std::fmax(-t / kfSquishEase, 0.0f), 1.0f);
}

// At rest, not at 0: a charge timer of 0 lifts the ball's speed limit towards the charge's, and a
// squash timer of 0 squashes the next ball formed as a slam's landing would.
void Vand_ClientEntity_Tovik::RestChargeAndSquash()
{
	SetTovikFlag(kuCharging | kuSlamming, false);
	m_fChargeTimer = kfChargeRest;
	m_fSlamSquishTimer = -kfSquishEase;
	m_fSlamSquishCoefficient = 0.0f;
}

void Vand_ClientEntity_Tovik::SendPowerCost() const
{
	Vand_Msg_TovikResource xCost;
	xCost.m_fAmount = kfPowerCost;
	xCost.m_eBallState = u32(m_eBallState);
	SendToServerTwin(Vand_Msg_TovikResource::MSG_ID, sizeof(xCost), &xCost);
}
