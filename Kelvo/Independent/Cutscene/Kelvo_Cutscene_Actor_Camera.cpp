/*
 * Builds a camera's pose in layers each update. The base class first places it on its track, then
 * it is aimed at a target actor or along the track, then a keyframed animation and finally
 * hand-held noise are applied on top. Each layer changes the Orientation left by the one before,
 * so their order matters. The track part runs on the camera's own timer, while the animation
 * follows the cutscene's clock.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"

#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"

namespace
{
// Offsets along the noise so that pitch, yaw and roll shake independently.
const float kfYawNoiseOffset = 4.0f;
const float kfRollNoiseOffset = 12.0f;

Kelvo_Matrix_3x3 MatrixOfAngles(float x, float y, float z)
{
	Kelvo_Matrix_3x3 m;
	Kelvo_Euler_3(x, y, z).ToMatrix(m);
	return m;
}
} // namespace

// The current field of view is copied from the initial one, which relies on m_fInitialFOV being
// declared first in the class.
Kelvo_Cutscene_Actor_Camera::Kelvo_Cutscene_Actor_Camera(Kelvo_Cutscene* pxCutscene)
	: Kelvo_Cutscene_Actor(pxCutscene, TYPE_CAMERA), m_fInitialFOV(Kelvo_Cutscene::Project_GetDefaultInitialFOV()),
	  m_fCurrentFOV(m_fInitialFOV)
{
}

u32 Kelvo_Cutscene_Actor_Camera::GetDefaultTrackFlags() const { return KELVO_TRACK_FLAG_FOLLOW_PITCH; }

void Kelvo_Cutscene_Actor_Camera::Initialise()
{
	Kelvo_Cutscene_Actor::Initialise();
	m_fCurrentFOV = m_fInitialFOV;
	// Looked up by name at every start, so a target chosen through SetCameraTarget during an
	// earlier run is replaced by the named one.
	Target = m_xTargetName.IsEmpty() ? nullptr : Cutscene->GetActorByName(m_xTargetName.Buffer);
	// The first camera to be initialised becomes the active one, unless the cutscene already has
	// one.
	if (!Cutscene->m_pxActiveCamera)
		Cutscene->SetActiveCamera(this);
	m_pxAnim = nullptr;
}

void Kelvo_Cutscene_Actor_Camera::SetCameraTarget(const char* szName)
{
	Target = szName ? Cutscene->GetActorByName(szName) : nullptr;
}

void Kelvo_Cutscene_Actor_Camera::ChangeAnimation(int iAnimationIndex, float fTime, int iFlags)
{
	// Cleared first, so index -1 or an empty name leaves no animation playing.
	m_pxAnim = nullptr;
	// With the clock at 10 and a start time of 8, the animation begins 2 seconds in.
	m_fAnimTimer = Cutscene->Timer - fTime;
	m_fLastAnimUpdateTime = Cutscene->Timer;
	m_iAnimationFlags = iFlags;
	if (iAnimationIndex == -1)
		return;
	const Kelvo_String& rxName = Cutscene->AnimationNames.Entry(iAnimationIndex);
	if (rxName.IsEmpty())
		return;
	m_pxAnim = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID(rxName.Buffer));
}

void Kelvo_Cutscene_Actor_Camera::Update(float fFrameTime)
{
	if (NumberOfTracks <= 0)
		return;
	Kelvo_Cutscene_Actor::Update(fFrameTime);
	const Kelvo_Cutscene_Track& rxTrack = *GetCurrentTrack();
	// The base Update does not place an actor without tracks, so such a target gives no useful
	// direction.
	bool bUseTarget = Target && Target->NumberOfTracks > 0;
	// A playing animation takes over from the target unless its flags ask to keep the look-at; the
	// track's orientation is then its base.
	if (m_pxAnim && !(m_iAnimationFlags & kiAnimationFlagKeepLookAt))
		bUseTarget = false;
	if (bUseTarget)
		AimAtTarget(rxTrack);
	else if (!m_bAttached)
		rxTrack.GetOrientationFromTime(m_fTrackTimer, &Orientation, GetFollowingTrack());
	if (m_pxAnim)
		ApplyAnimation();
	if (m_bHandheldCamera)
		ApplyHandheldNoise(rxTrack);
}

// A target standing on the camera keeps the previous orientation. Point roll is taken at the
// cutscene's clock, not the camera's own.
void Kelvo_Cutscene_Actor_Camera::AimAtTarget(const Kelvo_Cutscene_Track& rxTrack)
{
	Kelvo_Vector_3 d = Target->Position - Position;
	// A zero vector has no direction to normalise.
	if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f)
	{
		d.Normalise();
		Kelvo_Maths::OrientationFromDirection(Orientation, d);
	}
	if (!(rxTrack.m_uTrackFlags & KELVO_TRACK_FLAG_POINT_ROLL))
		return;
	Kelvo_Matrix_3x3 xTrackOrientation;
	rxTrack.GetOrientationFromTime(Cutscene->Timer, &xTrackOrientation, GetFollowingTrack());
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(xTrackOrientation);
	Orientation = Orientation * MatrixOfAngles(0.0f, 0.0f, xAngles.z);
}

// The animation's bone 0 moves and turns the camera in its own frame.
void Kelvo_Cutscene_Actor_Camera::ApplyAnimation()
{
	m_fAnimTimer += Cutscene->Timer - m_fLastAnimUpdateTime;
	m_fLastAnimUpdateTime = Cutscene->Timer;
	const float fDuration = m_pxAnim->Duration;
	// The zero check also keeps the loop below from running forever. For a duration of 2, a timer
	// of 5 drops to 3 and then 1, which gives p = 0.5. Without the loop flag, p stops at 1 and the
	// last pose is held.
	if (fDuration != 0.0f && (m_iAnimationFlags & kiAnimationFlagLoop))
	{
		while (m_fAnimTimer > fDuration)
			m_fAnimTimer -= fDuration;
	}
	const float p = std::clamp(m_fAnimTimer / (fDuration != 0.0f ? fDuration : 1.0f), 0.0f, 1.0f);
	// A bone without keys leaves the camera as it is.
	Kelvo_Vector_3 xOffset(0.0f, 0.0f, 0.0f);
	Kelvo_Quat xRotation(0.0f, 0.0f, 0.0f, 1.0f);
	m_pxAnim->GetRelativeBonePosition(0, p, &xOffset, &xRotation);
	// The offset is in the camera's frame before the animation turns it, so Position must change
	// before Orientation does.
	Position += xOffset * Orientation;
	Kelvo_Matrix_3x3 xTurn;
	xRotation.ToMatrix(xTurn);
	Orientation = Orientation * xTurn;
}

// The shake grows with the track's speed, between the minimum scale and 1.
void Kelvo_Cutscene_Actor_Camera::ApplyHandheldNoise(const Kelvo_Cutscene_Track& rxTrack)
{
	float fScale = rxTrack.GetSpeedFromTime(m_fTrackTimer) * m_fHandheldSpeedScale;
	if (fScale > 1.0f)
		fScale = 1.0f;
	// Applied after the upper limit, so the minimum wins if it is set above 1. With the default
	// settings a speed of 0 gives 0.2, 0.5 gives 0.5 and 3 gives 1.
	if (fScale < m_fHandheldMinScale)
		fScale = m_fHandheldMinScale;
	const float u = fScale * m_fTrackTimer * m_fHandheldFrequency;
	const float fPitch = fScale * m_fHandheldPitch * Kelvo_PerlinNoise_System::GetNoise(u, nullptr);
	const float fYaw = fScale * m_fHandheldYaw * Kelvo_PerlinNoise_System::GetNoise(u + kfYawNoiseOffset, nullptr);
	const float fRoll = fScale * m_fHandheldRoll * Kelvo_PerlinNoise_System::GetNoise(u + kfRollNoiseOffset, nullptr);
	Orientation = Orientation * MatrixOfAngles(fPitch, fYaw, fRoll);
}
