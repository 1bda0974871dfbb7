// The rolling ball's frame: the stick's push with a fifth of it in the air, the jump, the speed limit
// of the speed-control mode, the drawn ball turned by the body's spin, and the rolling sounds.
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"

namespace
{
// Outside bowling the body falls at twice normal gravity; in bowling the s_fWiiMoments values
// replace this and the acceleration.
constexpr f32 kfGravityScale = 2.0f;
constexpr f32 kfFriction = 0.5f;
constexpr f32 kfAcceleration = 20.0f;	// per unit of stick
constexpr f32 kfAirControl = 0.2f;
constexpr f32 kfAngularDrag = 0.1f;
constexpr f32 kfJumpSpeed = 10.5f;
constexpr f32 kfChargeSpeed = 35.0f;
// The charge's limit blends into the mode's over this long after the charge.
constexpr f32 kfChargeBlendTime = 0.2f;
// The drawn ball turns at this fraction of the body's spin, at the full spin while charging.
constexpr f32 kfRenderSpinRate = 0.5f;
constexpr u32 kuJumpSound = 0xC55220ED;
constexpr u32 kuLandingSound = 0xC552BEAA;
constexpr u32 kuStartOfRollSound = 0x563CF79F;
constexpr f32 kfLandingAirTime = 0.3f;
// Paired with the still threshold of 1 below: the wide gap between the two keeps a ball that
// jitters near rest from replaying the start sound.
constexpr f32 kfStartOfRollSpeedSquared = 10.0f;
constexpr f32 kfStillSpeedSquared = 1.0f;
constexpr f32 kfLoopStepTime = 0.2f;
constexpr f32 kfLoopStep = 0.1f;
// The loop reaches full volume at a squared speed of 50 (0.02 * 50 = 1), about 7 units of speed.
constexpr f32 kfLoopVolumePerSpeedSquared = 0.02f;

bool IsBowling() { return Vand_Settings::s_eGameType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING; }

// Scales the column to unit length; a zero column stays as it is.
Kelvo_Vector_3 Unit(Kelvo_Vector_3 xColumn)
{
	xColumn.Normalise();
	return xColumn;
}
} // namespace

// The order matters: charge and slam settle the flags the push reads, the clamp follows every
// impulse given here, and rotation and sounds then work from the clamped body.
void Vand_ClientEntity_Tovik::UpdateTovikballDynamics()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	pxBody->SetFriction(kfFriction);
	pxBody->SetGravityScale(IsBowling() ? s_fWiiMomentsGravity : kfGravityScale);
	UpdateTovikballCharge();
	UpdateTovikballSlam();
	// Copied from the timer after the charge step, so the push below and the spin rate in
	// UpdateTovikballRotation both see this frame's charge.
	SetTovikFlag(kuCharging, m_fChargeTimer > 0.0f);
	const bool bOnFloor = pxBody->IsInContactWithFloor();
	// While charging or slamming the stick, the drag setting and the jump are all skipped, so a
	// jump request has no effect then.
	if (!HasTovikFlag(kuCharging) && !HasTovikFlag(kuSlamming))
	{
		const f32 fAcceleration = IsBowling() ? s_fWiiMomentsMaxAcceleration : kfAcceleration;
		// Scaled by frame time: a control speed of 1 over 0.05 s gives 20 * 1 * 0.05 = 1 on the
		// floor and 0.2 in the air.
		f32 fChange = fAcceleration * m_fControlSpeed * Kelvo_Timers::s_fGameTime;
		if (!bOnFloor)
			fChange *= kfAirControl;
		if (fChange != 0.0f)
			pxBody->ApplyImpulse(Kelvo_Vector_3(std::sin(m_fControlOrientY), 0.0f, std::cos(m_fControlOrientY)) * fChange, true);
		pxBody->SetAngularDrag(kfAngularDrag);
		// A jump is one whole impulse, not scaled by frame time, and it needs the floor contact
		// sampled before the push.
		if (HasActorFlag(kuJumpRequested) && bOnFloor)
		{
			// Up is -Y.
			pxBody->ApplyImpulse(Kelvo_Vector_3(0.0f, -kfJumpSpeed, 0.0f), true);
			PlaySoundAtCharacter(kuJumpSound);
		}
	}
	ClampTovikballVelocity();
	UpdateTovikballRotation();
	UpdateTovikballSounds();
}

f32 Vand_ClientEntity_Tovik::GetTovikballSpeedLimit() const
{
	// A mode outside the four rows would index past the table; it falls back to row 2, the server
	// half's starting mode.
	const s32 iMode = m_iTovikballSpeedControl >= 0 && m_iTovikballSpeedControl <= 3 ? m_iTovikballSpeedControl : 2;
	const f32 fModeLimit = s_axSpeedSettings[iMode].m_fTovikballMaxSpeed;
	f32 fLimit;
	// The timer runs on below zero after a charge, and the last branch blends on it. With a mode
	// limit of 15, a timer of -0.1 gives 35 + 20 * -0.1 / 0.2 = 25. At 0 the blend gives 35 and at
	// -0.2 it gives 15, so the limit has no jump at either end.
	if (m_fChargeTimer > 0.0f)
		fLimit = kfChargeSpeed;
	else if (m_fChargeTimer <= -kfChargeBlendTime)
		fLimit = fModeLimit;
	else
		fLimit = kfChargeSpeed + (kfChargeSpeed - fModeLimit) * m_fChargeTimer / kfChargeBlendTime;
	// Applied last, so in bowling the charge limit and the blend are scaled as well.
	if (IsBowling())
		fLimit *= s_fWiiMomentsSpeedMultiplier;
	return fLimit;
}

void Vand_ClientEntity_Tovik::ClampTovikballVelocity()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	Kelvo_Vector_3 xLinear, xAngular;
	pxBody->GetVelocities(xLinear, xAngular);
	const f32 fLimit = GetTovikballSpeedLimit();
	const f32 fHorizontalSquared = xLinear.x * xLinear.x + xLinear.z * xLinear.z;
	// Only x and z count, so jumps and falls keep their vertical speed. Returning on equality also
	// keeps a resting ball with a zero limit away from the division below.
	if (fHorizontalSquared <= fLimit * fLimit)
		return;
	// Both parts shrink by one factor, which keeps the direction: (30, 40) has length 50, and
	// under a limit of 25 it becomes (15, 20).
	const f32 fScale = fLimit / std::sqrt(fHorizontalSquared);
	xLinear.x *= fScale;
	xLinear.z *= fScale;
	pxBody->SetVelocities(xLinear, xAngular);
}

void Vand_ClientEntity_Tovik::UpdateTovikballRotation()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	const Kelvo_Vector_3 xPosition = pxBody->GetPosition();
	Kelvo_Vector_3 xLinear, xAngular;
	pxBody->GetVelocities(xLinear, xAngular);
	const f32 fRate = HasTovikFlag(kuCharging) ? 1.0f : kfRenderSpinRate;
	// The angle turned this frame, as a vector along the spin axis: 10 radians per second at half
	// rate over 0.02 s is 0.1 radian.
	const Kelvo_Vector_3 w = xAngular * (fRate * Kelvo_Timers::s_fGameTime);
	const Kelvo_Matrix_3x3& R = Kelvo_Entity_Renderable::GetCurrentOrientation();
	// One first-order step of the spin on each column, then the columns made orthonormal again.
	const auto Step = [&w](const Kelvo_Vector_3& c) { return c + (w ^ c); };
	// The second column leads and is only rescaled. The third then loses its part along the
	// second, and the first is rebuilt as their cross product, so the old first column is not read
	// and rounding errors cannot build up into skew.
	const Kelvo_Vector_3 xSecond = Unit(Step(R.GetColumn2()));
	Kelvo_Vector_3 xThird = Step(R.GetColumn3());
	xThird = Unit(xThird - xSecond * (xThird * xSecond));
	const Kelvo_Vector_3 xFirst = xSecond ^ xThird;
	Kelvo_Matrix_3x3 xTurned;
	xTurned.SetColumn1(xFirst);
	xTurned.SetColumn2(xSecond);
	xTurned.SetColumn3(xThird);
	// The drawn entity and the shape instance get the same position and turn, which keeps them
	// together.
	ProcessNewPositionAndOrientationData(xPosition, Kelvo_Quat(xTurned), Kelvo_Timers::s_fServerAbsoluteTime);
	m_xShapeInstance.SetNewPosAndOri(xPosition, xTurned);
}

void Vand_ClientEntity_Tovik::UpdateTovikballSounds()
{
	Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
	if (!pxBody)
		return;
	const f32 fStep = Kelvo_Timers::s_fGameTime;
	const f32 fSpeedSquared = pxBody->GetLinImpulse().MagnitudeSquared();
	const bool bOnFloor = pxBody->IsInContactWithFloor();
	if (!bOnFloor)
		m_fAirborneTimer += fStep;
	else
	{
		// The timer is cleared on each floor frame, so the landing sounds once, on the first
		// contact after more than 0.3 s in the air; small hops stay silent.
		if (m_fAirborneTimer > kfLandingAirTime)
			PlaySoundAtCharacter(kuLandingSound);
		m_fAirborneTimer = 0.0f;
	}
	// The flag arms the start sound. Rising from 0.2 to 0.5 on the floor sets it; a later frame
	// that rises from 9 to 12 on the floor plays the sound and clears it.
	if (HasTovikFlag(kuTovikballStationary))
	{
		if (fSpeedSquared >= kfStartOfRollSpeedSquared && fSpeedSquared > m_fTovikballPreviousSpeedSquared && bOnFloor)
		{
			PlaySoundAtCharacter(kuStartOfRollSound);
			SetTovikFlag(kuTovikballStationary, false);
		}
	}
	else if (m_fTovikballPreviousSpeedSquared < kfStillSpeedSquared && fSpeedSquared < kfStillSpeedSquared &&
			 fSpeedSquared > m_fTovikballPreviousSpeedSquared && bOnFloor)
		SetTovikFlag(kuTovikballStationary, true);
	// Stored only after the tests above, which compare this frame with the last.
	m_fTovikballPreviousSpeedSquared = fSpeedSquared;

	if (!m_pxTovikballRollSoundLoop || !Kelvo_Sound_Event_System::IsPlaying(m_uTovikballRollSoundLoopHandle))
		return;
	m_fTovikballRollSoundLoopUpdateTimer += fStep;
	if (m_fTovikballRollSoundLoopUpdateTimer <= kfLoopStepTime)
		return;
	// In the air only the played volume goes to zero. The stored one is kept, so after landing the
	// loop resumes from it instead of climbing from silence.
	if (bOnFloor)
	{
		const f32 fTarget = kfLoopVolumePerSpeedSquared * fSpeedSquared;
		// Both tests run, so a step down past the target is undone at once: volume 0.5 with target
		// 0.45 goes to 0.4 and back to 0.5. The volume thus settles at or just above the target.
		if (fTarget < m_fTovikballRollSoundLoopVolume)
			m_fTovikballRollSoundLoopVolume -= kfLoopStep;
		if (fTarget > m_fTovikballRollSoundLoopVolume)
			m_fTovikballRollSoundLoopVolume += kfLoopStep;
		// The target has no ceiling (a squared speed of 100 gives 2), so the volume has to be held
		// to 1 here.
		m_fTovikballRollSoundLoopVolume = std::fmin(std::fmax(m_fTovikballRollSoundLoopVolume, 0.0f), 1.0f);
		Kelvo_Sound_Event_System::UpdatePosition(m_uTovikballRollSoundLoopHandle, GetCurrentPosition());
		Kelvo_Sound_Event_System::SetVolumeScale(m_uTovikballRollSoundLoopHandle, m_fTovikballRollSoundLoopVolume);
	}
	else
		Kelvo_Sound_Event_System::SetVolumeScale(m_uTovikballRollSoundLoopHandle, 0.0f);
	m_fTovikballRollSoundLoopUpdateTimer = 0.0f;
}
