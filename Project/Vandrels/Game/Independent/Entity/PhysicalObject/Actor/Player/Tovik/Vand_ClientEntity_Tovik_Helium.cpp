// The helium balloon's frame: it floats, drifts with the stick, puffs upward on the jump button and
// dashes on the power button (each for 0.01 helium), rises in updrafts, turns toward where it travels,
// leans into slow flight and picks the form model's animation from how it moves.
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Updraft/Vand_ServerEntity_Updraft.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;
constexpr f32 kfHeliumCost = 0.01f;
constexpr f32 kfPuffSpeed = 5.0f;	   // upward, so taken off Y
constexpr f32 kfDriftSpeed = 5.0f;	   // what the stick alone reaches against the body's drag
constexpr f32 kfFastSpeedSquared = 25.0f; // faster than 5 m/s flat
constexpr f32 kfStickTurnRate = 5.0f;
constexpr f32 kfDashSpeed = 30.0f;
constexpr f32 kfBodyTurnRate = 3.5f; // rad/s
constexpr f32 kfUpdraftShare = 0.5f;
constexpr f32 kfMostLean = 0.262f;
constexpr f32 kfLeanRate = 5.0f;
constexpr f32 kfLeanFullSpeed = 5.0f;
constexpr f32 kfMovingForward = 0.2f, kfMovingSpeed = 1.0f;
constexpr f32 kfSideways = 0.2f, kfClimbing = 1.0f;
constexpr u32 kuDashAnim = 6;
constexpr u32 kuAnimFlags = KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY;
constexpr f32 kfTweenTime = 0.2f;
constexpr u32 kuFormGroupHash = 0xF9D200AF;

// The angle brought into [-pi, pi).
f32 Wrap(f32 fAngle)
{
	fAngle = std::fmod(fAngle + kfPi, 2.0f * kfPi);
	if (fAngle < 0.0f)
		fAngle += 2.0f * kfPi;
	return fAngle - kfPi;
}

// The animation row for the movement: forward rows when moving forward over 1 m/s, then sideways,
// then climbing or sinking (up is -Y), else level.
u32 MovementAnim(f32 f, f32 g, f32 s_h, f32 v_y)
{
	if (f > kfMovingForward && s_h > kfMovingSpeed)
	{
		if (g > kfSideways)
			return 9;
		if (g < -kfSideways)
			return 8;
		if (v_y > kfClimbing)
			return 7;
		if (v_y < -kfClimbing)
			return 10;
		return 5;
	}
	if (g > kfSideways)
		return 4;
	if (g < -kfSideways)
		return 3;
	if (v_y > kfClimbing)
		return 2;
	if (v_y < -kfClimbing)
		return 1;
	return 0;
}
} // namespace

void Vand_ClientEntity_Tovik::UpdateHeliumballDynamics()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	const f32 dt = Kelvo_Timers::s_fGameTime;
	Kelvo_Euler_3 xBody;
	xBody.FromMatrix(pxBody->GetOrientation());
	Kelvo_Vector_3 L, xSpin;
	pxBody->GetVelocities(L, xSpin);
	const Kelvo_Vector_3 xNoSpin(0.0f, 0.0f, 0.0f);

	if (HasActorFlag(kuJumpRequested) && m_fHelium > kfHeliumCost)
	{
		SendHeliumCost();
		L.y -= kfPuffSpeed;
	}

	const f32 fStep = Kelvo_Physics_System::GetTimeSlice();
	const f32 a = fStep > 0.0f ? kfDriftSpeed * pxBody->GetDrag() / fStep : 0.0f;
	const Kelvo_Vector_3& d = m_xWorldspaceControlDir;
	f32 fTravel = L.x != 0.0f || L.z != 0.0f ? std::atan2(L.x, L.z) : xBody.y;

	const bool bFast = L.x * L.x + L.z * L.z > kfFastSpeedSquared;
	if (bFast)
	{
		// Fast flight turns toward the stick keeping its speed, and never sinks.
		const f32 u = std::fmin(L.y, 0.0f);
		L.y = 0.0f;
		const f32 fStick = d.x != 0.0f || d.z != 0.0f ? std::atan2(d.x, d.z) : fTravel;
		fTravel += kfStickTurnRate * Wrap(fStick - fTravel) * dt;
		const f32 fSpeed = L.Magnitude();
		L = Kelvo_Vector_3(fSpeed * std::sin(fTravel), u, fSpeed * std::cos(fTravel));
	}
	else
	{
		L.x += a * d.x * m_fControlSpeed * dt;
		L.z += a * d.z * m_fControlSpeed * dt;
	}

	const bool bDash = HasTovikFlag(kuChargeRequested) && !bFast;
	if (bDash)
	{
		// The dash spends helium without asking whether any is left.
		if (m_fControlSpeed != 0.0f)
			L += Kelvo_Vector_3(d.x, 0.0f, d.z) * kfDashSpeed;
		else
			L += Kelvo_Vector_3(std::sin(fTravel), 0.0f, std::cos(fTravel)) * kfDashSpeed;
		SendHeliumCost();
	}

	const f32 fMostTurn = kfBodyTurnRate * dt;
	xBody.y += std::fmin(std::fmax(Wrap(fTravel - xBody.y), -fMostTurn), fMostTurn);
	Kelvo_Matrix_3x3 xBodyOrientation;
	xBody.ToMatrix(xBodyOrientation);
	pxBody->SetOrientation(xBodyOrientation);

	L.y -= kfUpdraftShare * Vand_ServerEntity_Updraft::GetTotalInfluence(pxBody->GetPosition()) * dt;
	pxBody->SetVelocities(L, xNoSpin);

	// The drawn balloon leans forward with slow forward flight and rights itself otherwise.
	const f32 fFlatSpeed = std::sqrt(L.x * L.x + L.z * L.z);
	const f32 s_h = std::fmin(fFlatSpeed, kfLeanFullSpeed);
	f32 f = 0.0f, g = 0.0f;
	if (fFlatSpeed > 0.0f)
	{
		const f32 hx = L.x / fFlatSpeed, hz = L.z / fFlatSpeed;
		f = hx * std::sin(xBody.y) + hz * std::cos(xBody.y);
		g = hx * std::sin(xBody.y + 0.5f * kfPi) + hz * std::cos(xBody.y + 0.5f * kfPi);
	}
	Kelvo_Euler_3 E;
	E.FromMatrix(m_xShapeInstance.m_xOri);
	E.y = xBody.y;
	const f32 fLean = !bFast && !bDash ? -kfMostLean * f * s_h / kfLeanFullSpeed : 0.0f;
	E.x += kfLeanRate * (fLean - E.x) * dt;
	E.z += kfLeanRate * (0.0f - E.z) * dt;

	const u32 uAnim = bDash ? kuDashAnim : MovementAnim(f, g, s_h, L.y);

	const f32 p = 0.5f * E.x, y = 0.5f * E.y, r = 0.5f * E.z;
	const f32 sp = std::sin(p), cp = std::cos(p), sy = std::sin(y), cy = std::cos(y), sr = std::sin(r), cr = std::cos(r);
	const Kelvo_Quat q(cr * sp * cy + sr * cp * sy, cr * cp * sy - sr * sp * cy, sr * cp * cy - cr * sp * sy,
					   cr * cp * cy + sr * sp * sy);
	ProcessNewPositionAndOrientationData(pxBody->GetPosition(), q, Kelvo_Timers::s_fServerAbsoluteTime);
	m_xShapeInstance.SetNewPosAndOri(Kelvo_Entity_Renderable::GetCurrentPosition(),
									 Kelvo_Entity_Renderable::GetCurrentOrientation());

	// A one-shot (a dash, the form's entry or leaving clip) holds the movement clips back until it ends;
	// a new dash takes over from it.
	if (!bDash)
	{
		UpdateOneShotAnim();
		if (m_uHeliumOneShotAnim != 0)
			return;
	}
	else
		m_uHeliumOneShotAnim = 0;
	Kelvo_AnimationController_Animation* pxController =
		PlayHeliumAnim(uAnim, bDash ? kuAnimFlags : kuAnimFlags | KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, kfTweenTime, bDash, nullptr, kuFormGroupHash);
	if (bDash && pxController)
		m_uHeliumOneShotAnim = pxController->m_uControllerHash;
}

void Vand_ClientEntity_Tovik::SendHeliumCost() const
{
	Vand_Msg_TovikResource xCost;
	xCost.m_fAmount = kfHeliumCost;
	xCost.m_eBallState = u32(VAND_TOVIK_HELIUM_BALL);
	SendToServerTwin(Vand_Msg_TovikResource::MSG_ID, sizeof(xCost), &xCost);
}
