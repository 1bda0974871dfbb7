#pragma once
// What the default follow camera and the glide camera share: their starting angles, the average of
// the player's last four velocities, the follow distance of the game type, the field-of-view table,
// and the two springs that place the camera behind its pivot. The near
// spring runs from the pivot towards an aim point 4 m behind the followed point, the far spring
// further back along the camera's backward axis; each grows at 8 m/s and is stopped by level geometry
// through a swept sphere probe, and the far spring takes over at once what the near spring lost.
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraVolumeData.h"

class Kelvo_Matrix_3x3;
class Kelvo_Physics_Object;
class Vand_ClientEntity_Player;

// The follow distance: 15 in the bowling mini-game, 5 in the wings mini-game, 9 otherwise.
f32 GetDesiredDistance();

class Vand_CameraFollow
{
public:
	static constexpr f32 kfNearBackDistance = 4.0f; // the aim point is this far behind the followed point
	static constexpr f32 kfExtensionSpeed = 8.0f;	// metres per second
	static constexpr f32 kfProbeHalfExtent = 0.1f;
	static constexpr u32 kuNumVelocitySamples = 4;

	// A new follow camera's settings (its type, its own field of view, the look-at offset 1.7) and
	// angles: level behind the player's facing, or those of the game camera's last view.
	static void Start(ChunkData_Shared& rxShared, CameraType eType, const Vand_ClientEntity_Player& rxPlayer,
					  const Kelvo_Matrix_3x3& xFinalOrientation, bool bBehindPlayer, f32& rfPitch, f32& rfHeading);
	// Stores the player's velocity in the ring and answers the ring's average as a unit direction
	// (zero when still) with its speed as the result.
	static f32 AverageVelocity(const Vand_ClientEntity_Player& rxPlayer, Kelvo_Vector_3 (&axSamples)[kuNumVelocitySamples],
							   u32& ruNextSample, Kelvo_Vector_3& rxDirection);
	// A heading difference beyond a quarter turn counts the more weakly the nearer it is to a half
	// turn, so that travel straight at the camera does not turn it.
	static f32 FoldQuarterTurn(f32 fDifference);

	// Moves the camera along the unit direction by the spring's offset (first grown towards
	// fMaxLength by this frame's game time), stopping at static and externally controlled objects and
	// at the world's polygons without the ignored flags; the offset becomes the distance moved, at
	// most fMaxLength.
	static void MoveCameraOnSpring(Kelvo_Vector_3& rxCameraPosition, const Kelvo_Vector_3& xDirection, const f32 fMaxLength,
								   f32* pfOffset, u16 usPolyFlagsToIgnore);

	// The springs' whole step: the camera starts at the pivot, the near spring runs towards the aim
	// point, the far spring along the backward axis; a camera inside the player's box is lifted to the
	// box's top (and the far spring emptied); the look-at point is ahead of the camera by the springs'
	// total length.
	static void PlaceBehind(const Kelvo_Vector_3& xPivot, const Kelvo_Vector_3& xAim, const Kelvo_Vector_3& xBackward,
							f32& rfNear, f32& rfFar, u16 usNearFlags, u16 usFarFlags, const Kelvo_Physics_Object* pxBody,
							Kelvo_Vector_3& rxCameraPosition, Kelvo_Vector_3& rxLookAt);

	// The horizontal field of view of the table, by widescreen and the number of engine cameras, in
	// radians.
	static f32 GetTableFOV();
	// Degrees: rows 4:3 and widescreen, columns one and two cameras.
	static const f32 dbg_aafFOVs[2][2];
};
