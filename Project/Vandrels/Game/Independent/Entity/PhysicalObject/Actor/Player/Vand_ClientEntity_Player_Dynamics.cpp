// The client player's body and drawn pose: the frame's heading and velocity handed to the body, the
// body's kind while moves take it over, the developer's free flight, the pose drawn from a client
// update, and teleports.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorBody.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"

namespace
{
// The heading closes this many times the game step of its gap each frame: all of it from 0.05 s on.
constexpr f32 kfTurnRatePerSecond = 20.0f;
constexpr f32 kfGravityScale = 3.0f;

Kelvo_Matrix_3x3 YawMatrix(f32 fHeading)
{
	Kelvo_Matrix_3x3 xYaw;
	Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(xYaw);
	return xYaw;
}

Kelvo_Physics_Object::COLLISION_PROXY WantedProxy()
{
	return Vand_ClientEntity_Player::s_bUseSphereStack ? Kelvo_Physics_Object::COLLISION_PROXY_SPHERESTACK
													   : Kelvo_Physics_Object::COLLISION_PROXY_OBB;
}
} // namespace

void Vand_ClientEntity_Player::UpdateDynamics()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (pxBody && pxBody->GetCollisionProxy() != WantedProxy())
		pxBody->SetCollisionProxy(WantedProxy());
	if (s_bFlyPlayer || s_bFlyPlayerWithoutCollisions)
	{
		UpdateFlying();
		return;
	}
	if (HasPlayerFlag(kuWasFlying))
		LandAfterFlying();
	const Vand_Move* pxMove = GetCurrentMove();
	const bool bAbsolute = pxMove && !pxMove->IsVelocityBased();
	// A position-driven move needs an externally controlled body; the player's own set-up gives an
	// actor body back. Either call may change the body, so it is read again after.
	if (pxBody && bAbsolute != (pxBody->m_eType == KELVO_PHYSICS_OBJECT_EXTERNALCONTROL))
	{
		UseExternalControlObject(bAbsolute);
		pxBody = m_pxDynamicObject;
	}
	if (pxBody && bAbsolute && HasPlayerFlag(kuAirbourneControlOverride) && pxBody->IsInContactWithFloor())
		SetPlayerFlag(kuAirbourneControlOverride, false);

	const f32 fTurnRate = std::min(1.0f, kfTurnRatePerSecond * Kelvo_Timers::s_fGameTime);
	if (!IsStrafing())
		TurnTowards(m_fControlOrientY, fTurnRate);
	// Taken before a melee turn moves the input heading.
	const Kelvo_Matrix_3x3 xInputYaw = YawMatrix(m_fControlOrientY);
	TurnWhileStrafing(fTurnRate);

	Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
	if (!Kelvo_Render::GetCutsceneHasCameraControl())
	{
		if (pxMove)
		{
			xVelocity = m_pxMovementSystem->GetMoveVelocity();
			if (!pxMove->GetUseOwnerOri())
			{
				Kelvo_Euler_3 xEuler;
				xEuler.FromMatrix(m_pxMovementSystem->GetMoveOrientation());
				m_fOrientY = xEuler.y;
			}
		}
		else
			xVelocity = GetAnimationRootVelocity(xInputYaw);
	}

	if (!pxBody)
		return;
	if (bAbsolute)
	{
		pxBody->SetPosition(m_pxMovementSystem->GetMovePosition());
		pxBody->SetLinVelocity(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		return;
	}
	pxBody->SetLinVelocity(xVelocity);
	m_xLastActorLinVelocity = xVelocity;
}

void Vand_ClientEntity_Player::TurnTowards(f32 fHeading, f32 fRate)
{
	const f32 fGap = Kelvo_Maths::RadiansToZeroCentredRange(fHeading - m_fOrientY);
	m_fOrientY = Kelvo_Maths::RadiansToZeroMinimumRange(m_fOrientY + fRate * fGap);
}

// While strafing the character turns to its melee target while meleeing (the input heading follows),
// else to its target when no move or a velocity-driven one runs; a position-driven move keeps it.
void Vand_ClientEntity_Player::TurnWhileStrafing(f32 fTurnRate)
{
	if (!IsStrafing())
		return;
	if (IsMeleeing())
	{
		TurnTowards(m_fMeleeAngle, fTurnRate);
		m_fControlOrientY = m_fOrientY;
		return;
	}
	const Vand_Move* pxMove = GetCurrentMove();
	if (!pxMove || pxMove->IsVelocityBased())
		TurnTowards(m_fTargetAngle, fTurnRate);
}

// The developer's free flight: without collisions the body is ignored and carried on the real frame
// time, so a paused or slowed game still flies. A character without control data (AI-driven, or its
// local player gone) flies with a still stick: it holds its place. Without a body the drawn place stays.
void Vand_ClientEntity_Player::UpdateFlying()
{
	const Vand_Player_ControlData* pxControl = GetControlData();
	const Kelvo_Vector_2 xStick = pxControl ? pxControl->m_xDirection : Kelvo_Vector_2(0.0f, 0.0f);
	const Kelvo_Matrix_3x3& xCamera = m_pxGameCamera->GetFinalCameraOri();
	const Kelvo_Vector_3 xVelocity = Kelvo_Vector_3(xStick.x, 0.0f, xStick.y) * xCamera * s_fFlySpeed;
	Kelvo_Vector_3 xPosition = Kelvo_Entity_Renderable::GetCurrentPosition();
	if (Kelvo_Physics_Object* pxBody = m_pxDynamicObject)
	{
		pxBody->SetFeelsGravity(false);
		xPosition = pxBody->GetPosition();
		pxBody->SetIgnore(s_bFlyPlayerWithoutCollisions);
		if (s_bFlyPlayerWithoutCollisions)
		{
			xPosition += xVelocity * Kelvo_Timers::s_fFrameTime;
			pxBody->TeleportTo(xPosition);
		}
		else
			pxBody->SetLinVelocity(xVelocity);
	}
	ProcessNewPositionAndOrientationData(xPosition, Kelvo_Quat(xCamera), Kelvo_Timers::s_fServerAbsoluteTime);
	m_xShapeInstance.SetNewPosAndOri(xPosition, xCamera);
	SetPlayerFlag(kuWasFlying, true);
}

void Vand_ClientEntity_Player::LandAfterFlying()
{
	SetPlayerFlag(kuWasFlying, false);
	if (!m_pxDynamicObject)
		return;
	m_pxDynamicObject->SetFeelsGravity(true);
	m_pxDynamicObject->SetIgnore(false);
}

// The root velocity is taken in the frame that faces along it, so only its speed is kept, and that
// speed is turned onto the input heading: the animation walks wherever the stick points.
Kelvo_Vector_3 Vand_ClientEntity_Player::GetAnimationRootVelocity(const Kelvo_Matrix_3x3& xInputYaw) const
{
	const Kelvo_Vector_3 xNone(0.0f, 0.0f, 0.0f);
	Kelvo_Animation* pxModel = GetCurrentAnim();
	if (!pxModel)
		return xNone;
	// The root pass that measures the velocity runs with the frame's bounding box.
	pxModel->UpdateBoundingBox(GetCurrentPosition(), GetCurrentOrientation());
	Kelvo_Vector_3 xRoot;
	if (!pxModel->m_xRootControllerGroup.GetVelocity(xRoot))
		return xNone;
	Kelvo_Matrix_3x3 xAlong;
	Kelvo_Maths::OrientationFromDirection(xAlong, xRoot);
	return xAlong.ApplyTranspose(xRoot) * xInputYaw;
}

void Vand_ClientEntity_Player::UpdateRenderingPosition()
{
	const Vand_Move* pxMove = GetCurrentMove();
	Kelvo_Vector_3 xPosition = Kelvo_Entity_Renderable::GetCurrentPosition();
	if (pxMove && !pxMove->IsVelocityBased())
		xPosition = m_pxMovementSystem->GetMovePosition();
	else if (m_pxDynamicObject)
		xPosition = m_pxDynamicObject->GetPosition();
	const Kelvo_Matrix_3x3 xOrientation = pxMove && !pxMove->GetUseOwnerOri() ? m_pxMovementSystem->GetMoveOrientation()
																			   : YawMatrix(m_fOrientY);
	ProcessNewPositionAndOrientationData(xPosition, Kelvo_Quat(xOrientation), Kelvo_Timers::s_fServerAbsoluteTime);
	m_xShapeInstance.SetNewPosAndOri(xPosition, xOrientation);
}

void Vand_ClientEntity_Player::SetPhysicsObjectType(int iType, bool bPreserveVelocity)
{
	Vand_ActorBody::ChangeType(m_pxDynamicObject, iType, bPreserveVelocity, GetGuid());
}

void Vand_ClientEntity_Player::SetPhysicsObjectAxisConstraint(int iConstraint)
{
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetAxisConstraint(Kelvo_Physics_Object::AXIS_CONSTRAINT_ID(iConstraint));
}

void Vand_ClientEntity_Player::UseExternalControlObject(bool)
{
	SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	pxBody->SetAxisConstraint(Kelvo_Physics_Object::AXIS_CONSTRAINT_AXIALLY_ALIGNED);
	pxBody->SetCollisionProxy(WantedProxy());
	pxBody->SetFriction(0.0f);
	pxBody->SetGravityScale(kfGravityScale);
	pxBody->SetActorIsSuperSlidy(false);
	pxBody->SetActorDontPushActors(true);
}

// Looking straight up or down the orientation's whole turn about the vertical counts as the heading
// (Kelvo_Euler_3::FromMatrix's pole case), so the character still faces the way the orientation does.
void Vand_ClientEntity_Player::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	Vand_ClientEntity_Actor::TeleportTo(xPosition, xOrientation);
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(xOrientation);
	m_fOrientY = xEuler.y;
	m_fControlOrientY = xEuler.y;
}
