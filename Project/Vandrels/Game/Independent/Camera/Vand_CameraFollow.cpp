/*
 * Supplies the steps a following camera is built from: starting angles, a smoothed player
 * velocity, a softened heading difference, the field of view and the placement behind the player.
 * Placement runs two springs in order, the near one first, because the far one starts where the
 * near one stopped and its maximum depends on the near one's length. The caller keeps both spring
 * lengths, the velocity ring and its index between frames; nothing is stored here.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraFollow.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery_Results.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

const f32 Vand_CameraFollow::dbg_aafFOVs[2][2] = {{46.826f, 24.433f}, {60.0f, 32.204f}};

namespace
{
const f32 kfDegreesToRadians = 0.017453292f;
const u32 kuAllCollisionGroups = 0xFFFFFFFFu;
} // namespace

f32 GetDesiredDistance()
{
	// A full near spring takes 4 of this distance, so a value below 4 would give the far spring a
	// negative maximum.
	switch (Vand_Settings::s_eGameType)
	{
	case VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING:
		return 15.0f;
	case VAND_GAMETYPE_WIIMOMENT_JORVWINGS:
		return 5.0f;
	default:
		return 9.0f;
	}
}

void Vand_CameraFollow::Start(ChunkData_Shared& rxShared, CameraType eType, const Vand_ClientEntity_Player& rxPlayer,
							  const Kelvo_Matrix_3x3& xFinalOrientation, bool bBehindPlayer, f32& rfPitch, f32& rfHeading)
{
	rxShared.m_iType = eType;
	rxShared.m_uFlags = ChunkData_Shared::kuOwnFOV;
	rxShared.m_fLookAtOffset = 1.7f;
	if (bBehindPlayer)
	{
		rfPitch = 0.0f;
		rfHeading = rxPlayer.GetYOrientation();
		return;
	}
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(xFinalOrientation);
	rfPitch = xAngles.x;
	rfHeading = xAngles.y;
}

f32 Vand_CameraFollow::AverageVelocity(const Vand_ClientEntity_Player& rxPlayer,
									   Kelvo_Vector_3 (&axSamples)[kuNumVelocitySamples], u32& ruNextSample,
									   Kelvo_Vector_3& rxDirection)
{
	// The oldest sample is overwritten. All four slots count from the first call, so one sample of
	// speed 8 among three zeros averages to 2, and opposite velocities cancel out.
	rxPlayer.GetCurrentVelocity(axSamples[ruNextSample]);
	ruNextSample = (ruNextSample + 1) % kuNumVelocitySamples;
	rxDirection = (axSamples[0] + axSamples[1] + axSamples[2] + axSamples[3]) * 0.25f;
	return rxDirection.Normalise();
}

f32 Vand_CameraFollow::FoldQuarterTurn(f32 d)
{
	const f32 kfPi = Vand_CameraMode::kfPi;
	// Three quarters of pi folds to a quarter of pi, and a half turn to 0. The difference must
	// already lie within -pi to pi, since beyond that the result changes sign.
	if (Kelvo_Maths::Abs(d) > kfPi / 2.0f)
		return Kelvo_Maths::Sign(d) * (kfPi - Kelvo_Maths::Abs(d));
	return d;
}

void Vand_CameraFollow::MoveCameraOnSpring(Kelvo_Vector_3& rxCameraPosition, const Kelvo_Vector_3& xDirection,
										   const f32 fMaxLength, f32* pfOffset, u16 usPolyFlagsToIgnore)
{
	// A spring at or beyond a maximum that shrank keeps its length for this frame's sweep.
	if (*pfOffset < fMaxLength)
		*pfOffset = Kelvo_Maths::ClampToRange(*pfOffset + kfExtensionSpeed * Kelvo_Timers::s_fGameTime, 0.0f, fMaxLength);
	const Kelvo_Vector_3 xStart = rxCameraPosition;
	const Kelvo_AVector3 xHalf(kfProbeHalfExtent, kfProbeHalfExtent, kfProbeHalfExtent);
	const Kelvo_OBB xProbe(xHalf, Kelvo_Maths::ZeroAVector3, Kelvo_Maths::IdentityAMatrix3x3);
	const Kelvo_Physics_MovementQuery xQuery(Kelvo_AVector3(xStart), Kelvo_AVector3(xDirection * *pfOffset), xProbe,
											 Kelvo_Physics_MovementQuery::KELVO_PMQCP_SPHERE, usPolyFlagsToIgnore, true,
											 true, true, false, true, false, kuAllCollisionGroups, kuAllCollisionGroups);
	const Kelvo_Physics_MovementQuery_Results xResults(xQuery);
	// A blocked sweep ends short and the offset becomes the distance really covered, so a spring
	// shortens at once but grows back only at the extension speed.
	rxCameraPosition = xResults.GetEndPosition().ToVector3();
	*pfOffset = Kelvo_Maths::ClampToRange((rxCameraPosition - xStart).Magnitude(), 0.0f, fMaxLength);
}

void Vand_CameraFollow::PlaceBehind(const Kelvo_Vector_3& xPivot, const Kelvo_Vector_3& xAim,
									const Kelvo_Vector_3& xBackward, f32& rfNear, f32& rfFar, u16 usNearFlags,
									u16 usFarFlags, const Kelvo_Physics_Object* pxBody, Kelvo_Vector_3& rxCameraPosition,
									Kelvo_Vector_3& rxLookAt)
{
	rxCameraPosition = xPivot;
	Kelvo_Vector_3 N = xAim - xPivot;
	const f32 n = N.Normalise();
	// Kept because the sweep overwrites the near length, and the loss is needed below.
	const f32 fOldNear = rfNear;
	MoveCameraOnSpring(rxCameraPosition, N, n, &rfNear, usNearFlags);
	// The far spring is as long as the near spring leaves of the follow distance, scaled back from the
	// near spring's length to the 4 m it stands for. With the aim point on the pivot (n = 0) the near
	// spring counts as full.
	const f32 fDistance = GetDesiredDistance();
	// With n = 5, a full near spring leaves 9 - 4 = 5 for the far one, and a near spring cut to
	// 2.5 stands for 2 m and leaves 7. As the near length never exceeds n, the default maximum
	// stays between 5 and 9.
	const f32 fFarMax = n != 0.0f ? fDistance - kfNearBackDistance * rfNear / n : fDistance - kfNearBackDistance;
	if (fOldNear > rfNear && rfFar < fFarMax)
	{
		// In that example a far spring of 5 gains 4 * 2.5 / 5 = 2 and reaches 7 in the same frame.
		// Without this the camera would lurch towards the player and creep back.
		const f32 fTakenOver = n != 0.0f ? rfFar + kfNearBackDistance * (fOldNear - rfNear) / n : fFarMax;
		rfFar = Kelvo_Maths::Min(fTakenOver, fFarMax);
	}
	MoveCameraOnSpring(rxCameraPosition, xBackward, fFarMax, &rfFar, usFarFlags);
	if (pxBody)
	{
		const Kelvo_Bounding_Box& xBox = pxBody->GetBoundingBox();
		if (xBox.Contains(rxCameraPosition))
		{
			// Y points down, so the smallest Y is the top of the box.
			rxCameraPosition.y = xBox.MinY;
			rfFar = 0.0f;
		}
	}
	// Uses the far length after any reset to 0 above, so a camera lifted out of the box looks at a
	// point only the near spring's length ahead.
	rxLookAt = rxCameraPosition - xBackward * (rfFar + rfNear);
}

f32 Vand_CameraFollow::GetTableFOV()
{
	const u32 uScreen = Kelvo_Camera::IsWidescreen() ? 1 : 0;
	const u32 uCameras = Kelvo_Camera::GetNumberOfCameras() > 1 ? 1 : 0;
	// Three or more cameras share the two-camera column.
	return dbg_aafFOVs[uScreen][uCameras] * kfDegreesToRadians;
}
