#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraFollow.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Glide.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

bool Vand_CameraMode_Default::s_bConsoleVariablesRegistered = false;

namespace
{
typedef Kelvo_Maths M;

// Read by no game code; registered for the developers' console only.
bool dbg_bTiltWorld = false;
f32 dbg_fTiltWorldScale = 0.25f;

f32 W(f32 fRadians) { return M::RadiansToZeroCentredRange(fRadians); }
} // namespace

Vand_CameraMode_Default::Vand_CameraMode_Default(const Vand_GameCamera& rxCamera, bool bBehindPlayer)
	: Vand_CameraMode_Shared(rxCamera), m_fCurrentOffsetNear(Vand_CameraFollow::kfNearBackDistance),
	  m_fCurrentOffsetFar(GetDesiredDistance() - Vand_CameraFollow::kfNearBackDistance)
{
	Vand_CameraFollow::Start(m_xShared, TYPE_DEFAULT_CAM, *GetPlayer(), rxCamera.m_xFinalOrientation, bBehindPlayer,
							 m_fLookOrientX, m_fLookOrientY);
	RegisterConsoleVariables();
}

// Once per run: the flag is never cleared, so after the first reset that removes them they stay gone.
void Vand_CameraMode_Default::RegisterConsoleVariables()
{
	if (s_bConsoleVariablesRegistered)
		return;
	s_bConsoleVariablesRegistered = true;
	Kelvo_CommandConsole::AddVar(u"Tovikball.TiltWorld", &dbg_bTiltWorld, Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	Kelvo_CommandConsole::AddVar(u"Tovikball.TiltWorldScale", &dbg_fTiltWorldScale, 1.1754944e-38f, 3.4028235e+38f,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
}

void Vand_CameraMode_Default::Update()
{
	const f32 dt = Kelvo_Timers::s_fGameTime;
	const Vand_ClientEntity_Player& P = *GetPlayer();
	const Kelvo_Vector_3 F = P.GetFeetPos();
	if (Vand_ClientEntity_PhysicalObject::FindEntity(P.GetLockedGuid()))
		TurnTowardsLockedTarget(P, F, dt);
	else
		TurnByLookInput(P, dt);
	LockBehind(P, dt);
	m_fLookOrientX = M::ClampToRange(m_fLookOrientX, kfLowestPitch, dbg_fCameraXConstraintLower);
	Kelvo_Vector_3 A;
	const f32 s = Vand_CameraFollow::AverageVelocity(P, m_xVelocitySamples, m_uCurrentVelocitySample, A);
	FollowTravel(A, s, dt);
	UpdateLanding(P, dt);
	TiltTowardsSlope(P, A, s, dt);
	const f32 b = P.GetCameraPitchBias();
	if (b != 0.0f)
		m_fLookOrientX += dt * 2.0f * W(b - m_fLookOrientX);

	Kelvo_Euler_3(m_fLookOrientX, m_fLookOrientY, 0.0f).ToMatrix(m_xCameraOrientation);
	const Kelvo_Vector_3 B = -m_xCameraOrientation.GetColumn3();
	TrackHeight(P, F, dt);
	const f32 c = P.GetHeightForCamera();
	Kelvo_Vector_3 Q = F;
	Q.y -= c - 0.1f;
	// The aim point is the tracked point raised as the pivot is and then by the rest of 2.2 m.
	Kelvo_Vector_3 G = m_xTrackingPlayerPos;
	G.y -= c - 0.1f;
	G.y -= 2.2f - c;
	G += B * Vand_CameraFollow::kfNearBackDistance;
	Vand_CameraFollow::PlaceBehind(Q, G, B, m_fCurrentOffsetNear, m_fCurrentOffsetFar, kusNearSpringFlags,
								   kusFarSpringFlags, P.GetPhysicsObject(), m_xCameraPosition, m_xTargetPosition);
	m_xShared.m_fFOV = Vand_CameraFollow::GetTableFOV();
}

// Turns faster the further it is off (at most 2 pi a second), and aims slightly below the target.
void Vand_CameraMode_Default::TurnTowardsLockedTarget(const Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& F,
													  f32 dt)
{
	const Vand_ClientEntity_PhysicalObject* pxTarget = Vand_ClientEntity_PhysicalObject::FindEntity(rxPlayer.GetLockedGuid());
	Kelvo_Matrix_3x3 xTowards;
	M::OrientationFromDirection(xTowards, pxTarget->GetCurrentPosition() - F);
	Kelvo_Euler_3 xAim;
	xAim.FromMatrix(xTowards);
	xAim.x += kfLockedTargetPitchBias;
	const f32 dY = W(xAim.y - m_fLookOrientY);
	m_fLookOrientY += dt * kfPi * M::Sign(dY) * M::Min(2.0f, 2.0f * M::Abs(dY) / 1.5f);
	const f32 dX = W(xAim.x - m_fLookOrientX);
	m_fLookOrientX += dt * kfPi * M::Sign(dX) * M::Min(2.0f, 2.0f * M::Abs(dX));
	if (M::Abs(dX) > 1.0f)
		m_fLookOrientX += dt * 2.0f * kfPi * M::Sign(dX);
}

void Vand_CameraMode_Default::TurnByLookInput(const Vand_ClientEntity_Player& rxPlayer, f32 dt)
{
	m_fLookOrientY += W(dt * kfPi * rxPlayer.GetControlLookHorizontal());
	m_fLookOrientX += M::ClampToRange(dt * (kfPi / 2.0f) * rxPlayer.GetControlLookVertical(), -dbg_fCameraTiltLimit,
									  dbg_fCameraTiltLimit);
}

void Vand_CameraMode_Default::LockBehind(const Vand_ClientEntity_Player& rxPlayer, f32 dt)
{
	if (rxPlayer.GetHardLockCameraBehind())
		m_fLookOrientY = rxPlayer.GetYOrientation();
	else if (rxPlayer.GetLockCameraBehind())
	{
		m_fLookOrientY += dt * 2.0f * W(rxPlayer.GetYOrientation() - m_fLookOrientY);
		m_fLookOrientX += dt * 2.0f * W(-m_fLookOrientX);
	}
}

void Vand_CameraMode_Default::FollowTravel(const Kelvo_Vector_3& A, f32 s, f32 dt)
{
	if (!(s > kfTravelSpeed))
		return;
	f32 h = m_fLookOrientY;
	if (A.x != 0.0f || A.z != 0.0f)
		h = M::ArcTangent(A.x, A.z);
	m_fLookOrientY += Vand_CameraFollow::FoldQuarterTurn(W(h - m_fLookOrientY)) * dt * 0.2f * s;
}

// The correction arms once, 0.35 s after touching the floor, and again only after leaving it.
void Vand_CameraMode_Default::UpdateLanding(const Vand_ClientEntity_Player& rxPlayer, f32 dt)
{
	const Kelvo_Physics_Object* pxBody = rxPlayer.GetPhysicsObject();
	if (!pxBody || !pxBody->IsInContactWithFloor())
	{
		m_bLanding = false;
		m_fOnGroundTimer = 0.0f;
		return;
	}
	if (m_fOnGroundTimer <= kfLandingDelay)
	{
		m_fOnGroundTimer += dt;
		if (m_fOnGroundTimer > kfLandingDelay)
			m_bLanding = true;
	}
}

// The camera looks down by the slope of the motion (at most 1 radian), the faster the faster the
// player moves, or quickly just after a landing until the look input moves.
void Vand_CameraMode_Default::TiltTowardsSlope(const Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& A, f32 s,
											   f32 dt)
{
	const f32 q = -M::Min(M::Abs(M::ArcSine(M::ClampToRange(-A.y, -1.0f, 1.0f))), 1.0f);
	f32 r = s;
	if (m_bLanding)
	{
		if (rxPlayer.GetControlLookVertical() == 0.0f && q - m_fLookOrientX > 0.1f)
			r = 8.0f;
		else
			m_bLanding = false;
	}
	if (r > 0.1f)
	{
		const f32 d = W(q - m_fLookOrientX);
		const f32 k = d > 0.0f ? 0.15f : 0.2f;
		m_fLookOrientX += d * r * dt * k;
	}
}

// Falls are followed twice as fast as rises; a jump may leave the tracked point up to 3 m below the
// feet, and it is never more than 0.5 m above them. A gliding player is tracked 2 m lower.
void Vand_CameraMode_Default::TrackHeight(const Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& F, f32 dt)
{
	Kelvo_Vector_3& T = m_xTrackingPlayerPos;
	T.x = F.x;
	T.z = F.z;
	if (T.y >= kfNotTracking)
		T.y = F.y;
	f32 g = F.y;
	const Vand_Movement_System* pxMoves = rxPlayer.GetMovementSystem();
	const Vand_Move* pxMove = pxMoves ? pxMoves->GetCurrentMove() : nullptr;
	if (pxMove && pxMove->GetHash() == Vand_Jorv_Move_Glide::GetClassHash())
		g += kfGlideHeightOffset;
	if (T.y <= g)
		T.y += (g - T.y) * M::Min(1.0f, 2.0f * dt);
	else
		T.y += (g - T.y) * M::Min(1.0f, dt);
	T.y = M::ClampToRange(T.y, F.y - 0.5f, F.y + 3.0f);
}
