/*
 * Steers a pitch and a heading, then places the camera from them. Each update eases both angles
 * towards the player's facing and level, pulls them towards the averaged flight direction and a
 * pitch bias, and builds the orientation. Vand_CameraFollow then gets the pivot, the aim point and
 * the two spring offsets. Angles, offsets and velocity samples last between updates, so each frame
 * continues from the one before.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_JorvWings.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraFollow.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Physics/Vand_Physics.h"

namespace
{
typedef Kelvo_Maths M;

f32 W(f32 fRadians) { return M::RadiansToZeroCentredRange(fRadians); }
} // namespace

// The far offset starts as the desired distance less the near one, so the two add up to the follow
// distance.
Vand_CameraMode_JorvWings::Vand_CameraMode_JorvWings(const Vand_GameCamera& rxCamera, bool bBehindPlayer)
	: Vand_CameraMode_Shared(rxCamera), m_fCurrentOffsetNear(Vand_CameraFollow::kfNearBackDistance),
	  m_fCurrentOffsetFar(GetDesiredDistance() - Vand_CameraFollow::kfNearBackDistance)
{
	Vand_CameraFollow::Start(m_xShared, TYPE_JORVWINGS_CAM, *GetPlayer(), rxCamera.m_xFinalOrientation, bBehindPlayer,
							 m_fLookOrientX, m_fLookOrientY);
}

void Vand_CameraMode_JorvWings::Update()
{
	const f32 dt = Kelvo_Timers::s_fGameTime;
	const Vand_ClientEntity_Player& P = *GetPlayer();
	// Closes a share of 2 * dt of the gap: at 0.05 s, a heading 1 radian off turns by 0.1.
	// Wrapping the difference, not the heading, makes the camera take the shorter way round.
	m_fLookOrientY += dt * 2.0f * W(P.GetYOrientation() - m_fLookOrientY);
	m_fLookOrientX += dt * 2.0f * W(-m_fLookOrientX);
	m_fLookOrientX = M::ClampToRange(m_fLookOrientX, Vand_CameraMode_Default::kfLowestPitch,
									 Vand_CameraMode_Default::dbg_fCameraXConstraintLower);
	TurnTowardsFlight(P, dt);
	const f32 b = P.GetCameraPitchBias();
	if (b != 0.0f)
		m_fLookOrientX += dt * 2.0f * W(b - m_fLookOrientX);

	Kelvo_Euler_3(m_fLookOrientX, m_fLookOrientY, 0.0f).ToMatrix(m_xCameraOrientation);
	const Kelvo_Vector_3 B = -m_xCameraOrientation.GetColumn3();
	const u16 f = Vand_Physics::GetDefaultFlagsOfPolysToIgnore();
	const f32 c = P.GetHeightForCamera();
	Kelvo_Vector_3 Q = P.GetCurrentPosition();
	Q.y -= c - 0.1f;
	// The aim point is 0.9 m above the player: the pivot raised by the rest.
	Kelvo_Vector_3 G = Q;
	// Up is negative y. With c at 0.8 the pivot rises 0.7 and this adds 0.2, so the total is 0.9
	// whatever c is.
	G.y -= 1.0f - c;
	G += B * Vand_CameraFollow::kfNearBackDistance;
	Vand_CameraFollow::PlaceBehind(Q, G, B, m_fCurrentOffsetNear, m_fCurrentOffsetFar, u16(f | kusNearSpringExtraFlags),
								   f, P.GetPhysicsObject(), m_xCameraPosition, m_xTargetPosition);
	m_xShared.m_fFOV = Vand_CameraFollow::GetTableFOV();
}

// While the player moves it turns and pitches towards the flight's direction, the faster the faster
// the flight; the pitch is not clamped again after this.
void Vand_CameraMode_JorvWings::TurnTowardsFlight(const Vand_ClientEntity_Player& rxPlayer, f32 dt)
{
	Kelvo_Vector_3 A;
	const f32 s = Vand_CameraFollow::AverageVelocity(rxPlayer, m_xVelocitySamples, m_uCurrentVelocitySample, A);
	// At or below this speed the flight direction is left out, and only the easing in Update turns
	// the camera.
	if (!(s > Vand_CameraMode_Default::kfTravelSpeed))
		return;
	Kelvo_Matrix_3x3 xFlight;
	M::OrientationFromDirection(xFlight, A);
	Kelvo_Euler_3 E;
	E.FromMatrix(xFlight);
	// At speed 10 and a step of 0.02 s, k is 0.04, so the pitch closes 4% of its gap.
	const f32 k = dt * 0.2f * s;
	m_fLookOrientY += Vand_CameraFollow::FoldQuarterTurn(W(E.y - m_fLookOrientY)) * k;
	m_fLookOrientX += W(E.x - m_fLookOrientX) * k;
}
