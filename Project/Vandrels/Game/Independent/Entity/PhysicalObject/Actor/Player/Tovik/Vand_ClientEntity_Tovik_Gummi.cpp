// The gummi ball's frame: it drives like a small tank (the stick's forward part sets a target speed
// it ramps toward, its sideways part and the look turn it), shoots a gum projectile forward, at the
// lock when it lies in a narrow cone, and blasts round itself; each spends gummi. The form model plays
// the landing, shot and blast once and the driving rows otherwise.
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;
constexpr f32 kfDeadZone = 0.2f;
constexpr f32 kfStill = 0.1f;
constexpr f32 kfRolling = 0.5f, kfFast = 3.0f;
constexpr u32 kuStillRow = 0, kuTurnLeftRow = 1, kuTurnRightRow = 2, kuRollRow = 3, kuFastRow = 4;
constexpr u32 kuLandRow = 6, kuAirRow = 7;
constexpr u32 kuBlastStillRow = 10, kuBlastMovingRow = 11, kuShotStillRow = 12, kuShotMovingRow = 13;
constexpr u32 kuNoRow = ~0u;
constexpr u32 kuBlastFlag = 0x01000000;
constexpr f32 kfTweenTime = 0.2f;
constexpr u32 kuFormGroupHash = 0xF9D200AF;
constexpr u32 kuGumEffect = 0xFC1F9361;
constexpr unsigned short kusGumEffectFlags = 15;
constexpr f32 kfShotSpeed = 1.0f, kfShotPower = 1.0f;

// The angle difference brought into (-pi, pi].
f32 WrapDifference(f32 fAngle)
{
	fAngle = std::fmod(fAngle, 2.0f * kfPi);
	if (fAngle > kfPi)
		fAngle -= 2.0f * kfPi;
	else if (fAngle <= -kfPi)
		fAngle += 2.0f * kfPi;
	return fAngle;
}

f32 DeadZone(f32 f) { return std::fabs(f) < kfDeadZone ? 0.0f : f; }

Kelvo_Matrix_3x3 Facing(const Kelvo_Vector_3& xDirection)
{
	Kelvo_Matrix_3x3 xFacing;
	Kelvo_Maths::OrientationFromDirection(xFacing, xDirection);
	return xFacing;
}
} // namespace

void Vand_ClientEntity_Tovik::UpdateGummiDynamics()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	const f32 dt = Kelvo_Timers::s_fGameTime;
	Kelvo_Euler_3 E;
	E.FromMatrix(m_xShapeInstance.m_xOri);

	const f32 t = DeadZone(0.5f * (m_xControlDirection.x * m_fControlSpeed + m_fControlLookHorizontal));
	const f32 w = DeadZone(m_xControlDirection.y * m_fControlSpeed);
	const f32 fDiff = s_fGummiSpeed * w - m_fGummiSpeed;
	f32 fStep = fDiff > 0.0f ? s_fGummiAcceleration : fDiff < 0.0f ? -s_fGummiAcceleration : 0.0f;
	if (std::fabs(fStep) > std::fabs(fDiff))
		fStep = fDiff;

	u32 uRow = kuNoRow;
	bool bOneShot = false;
	const bool bOnFloor = pxBody->IsInContactWithFloor();
	if (!bOnFloor)
	{
		uRow = kuAirRow;
		m_fGummiSpeed = 0.0f;
	}
	if (bOnFloor && !HasTovikFlag(kuGummiWasOnFloor) && m_uHeliumOneShotAnim == 0)
	{
		uRow = kuLandRow;
		bOneShot = true;
	}
	SetTovikFlag(kuGummiWasOnFloor, bOnFloor);
	m_fGummiSpeed = std::fmin(std::fmax(m_fGummiSpeed + fStep * dt, -s_fGummiSpeed), s_fGummiSpeed);

	const f32 fTurn = s_fGummiRoT * t * dt;
	E.y += fTurn;
	m_fOrientY = E.y;

	const f32 p = 0.5f * E.x, y = 0.5f * E.y, r = 0.5f * E.z;
	const f32 sp = std::sin(p), cp = std::cos(p), sy = std::sin(y), cy = std::cos(y), sr = std::sin(r), cr = std::cos(r);
	const Kelvo_Quat q(cr * sp * cy + sr * cp * sy, cr * cp * sy - sr * sp * cy, sr * cp * cy - cr * sp * sy,
					   cr * cp * cy + sr * sp * sy);
	ProcessNewPositionAndOrientationData(pxBody->GetPosition(), q, Kelvo_Timers::s_fServerAbsoluteTime);
	m_xShapeInstance.SetNewPosAndOri(Kelvo_Entity_Renderable::GetCurrentPosition(),
									 Kelvo_Entity_Renderable::GetCurrentOrientation());
	const Kelvo_Matrix_3x3& R = m_xShapeInstance.m_xOri;

	// The gummi body is an actor: its velocity is the displacement the actor step asks for, which
	// SetLinVelocity sets (the body's own linear velocity is the step's to overwrite).
	pxBody->SetLinVelocity(R.GetColumn3() * m_fGummiSpeed);

	bool bBlast = false;
	if (m_uHeliumOneShotAnim == 0 || HasTovikFlag(kuGummiFlinching))
	{
		if (HasTovikFlag(kuGummiBlast) && m_fGummi >= s_fGummiBlastCost)
		{
			uRow = m_fGummiSpeed > kfStill ? kuBlastMovingRow : kuBlastStillRow;
			bOneShot = bBlast = true;
			const Kelvo_Vector_3 xUp(0.0f, -1.0f, 0.0f);
			Vand_PFX_Effect::Create(GetCurrentPosition() + xUp, Facing(xUp), kuGumEffect, nullptr, kusGumEffectFlags);
			SetTovikFlag(kuRequestGummiBlast, true);
		}
		else if (HasTovikFlag(kuGummiShoot) && m_fGummi >= s_fGummiShotCost)
		{
			uRow = m_fGummiSpeed > kfStill ? kuShotMovingRow : kuShotStillRow;
			bOneShot = true;
			Shoot(R);
		}
	}
	if (uRow == kuNoRow)
	{
		const f32 fSpeed = std::fabs(m_fGummiSpeed);
		uRow = fSpeed > kfFast		 ? kuFastRow
			   : fSpeed > kfRolling ? kuRollRow
			   : fTurn > 0.0f		 ? kuTurnRightRow
			   : fTurn < 0.0f		 ? kuTurnLeftRow
									 : kuStillRow;
	}

	if (!bOneShot)
	{
		UpdateOneShotAnim();
		if (m_uHeliumOneShotAnim != 0)
			return;
	}
	else
	{
		m_uHeliumOneShotAnim = 0;
		SetTovikFlag(kuGummiFlinching, false);
	}
	u32 uFlags = bOneShot ? 0u : u32(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	uFlags |= bBlast ? kuBlastFlag : 0u;
	Kelvo_AnimationController_Animation* pxController =
		PlayHeliumAnim(uRow, uFlags, kfTweenTime, bOneShot, nullptr, kuFormGroupHash);
	if (!pxController)
		return;
	if (uRow == kuRollRow || uRow == kuFastRow)
	{
		if (m_fGummiSpeed < 0.0f)
			pxController->m_uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED;
		else
			pxController->m_uFlags &= ~u32(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED);
	}
	if (bOneShot)
		m_uHeliumOneShotAnim = pxController->m_uControllerHash;
}

void Vand_ClientEntity_Tovik::Shoot(const Kelvo_Matrix_3x3& R)
{
	const Kelvo_Vector_3 xDirection = Kelvo_Vector_3(0.0f, 0.0f, 1.0f) * R;
	// 1.5 up and 0.5 ahead in the ball's frame (up is -Y).
	const Kelvo_Vector_3 xStart = GetCurrentPosition() + Kelvo_Vector_3(0.0f, -1.5f, 0.5f) * R;
	// A lock above the cone, or off the heading by more than its half width, is not aimed at. The
	// headings are compared the short way: near the seam at +-pi a target ahead is not 2 pi off.
	u32 uTarget = m_uLockedGuid;
	if (uTarget != NO_GUID &&
		(m_fTargetPitch > s_fGummiMaxShotElevation || std::fabs(WrapDifference(m_fTargetAngle - m_fOrientY)) > s_fGummiMaxShotAngle))
		uTarget = NO_GUID;
	Vand_PFX_Effect::Create(xStart, Facing(xDirection), kuGumEffect, nullptr, kusGumEffectFlags);
	Vand_Msg_CreateProjectile xShot;
	xShot.m_eType = u32(VAND_PROJECTILE_GUMMI);
	xShot.m_uTargetGuid = uTarget;
	xShot.m_xPosition.Set(xStart);
	xShot.m_xDirection.Set(xDirection);
	xShot.m_fSpeed = kfShotSpeed;
	xShot.m_fPower = kfShotPower;
	SendToServerTwin(Vand_Msg_CreateProjectile::MSG_ID, sizeof(xShot), &xShot);
	Vand_Msg_TovikResource xCost;
	xCost.m_fAmount = s_fGummiShotCost;
	xCost.m_eBallState = u32(VAND_TOVIK_GUMMI);
	SendToServerTwin(Vand_Msg_TovikResource::MSG_ID, sizeof(xCost), &xCost);
}
