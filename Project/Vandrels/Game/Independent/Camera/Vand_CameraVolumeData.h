#pragma once
// The camera settings of one camera volume: which kind of camera films the player inside it, with
// that kind's distances, angles or rails, and from which other volumes the game camera blends into it
// rather than cutting. The camera-volume entity owns one; the game camera hands it to
// Vand_CameraMode::Create, and the mode made copies the parts it needs, so the record may change or
// go away afterwards without touching a running mode. Host-native memory.
//
// Its chunk record follows the engine camera volume's data (big-endian words): a version (3 written);
// the shared part (version 3: type, flags, time to reset, field of view, target, look-at offset and
// the count of interpolate-from GUIDs; version 2 the same without the look-at offset; version 1 type,
// flags, a word passed over, field of view and target, with a time to reset of 2 and no GUIDs; any
// other version ends the record there, at the defaults); the GUIDs, of which four are kept; then the
// block version and the type's own block (fixed angle and static 0; rail and spiral 0 to 2, the
// spiral offset from 1 and the radius from 2). Flag 16 makes a rail volume a spiral one and is
// cleared. A block version that is not its type's, or a type outside 0 to 7, puts the whole data back
// at its defaults. The GUID count is outside input: a negative count reads as none, and a count
// whose GUIDs would pass the record's bytes puts the data at its defaults and fails the cursor.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_BE_Cursor;

// The kinds of camera a volume can ask for (the value of ChunkData_Shared::m_iType).
enum CameraType : s32
{
	TYPE_FIXED_ANGLE = 0,
	TYPE_STATIC_CAM = 1,
	TYPE_RAIL_CAM = 2,
	TYPE_SPIRAL_CAM = 3,
	TYPE_CHAT_CAM = 4,
	TYPE_DEFAULT_CAM = 5,
	TYPE_HOZ_CAM = 6,
	TYPE_JORVWINGS_CAM = 7,
	NUM_CAMERA_TYPES = 8
};

// What every kind has.
struct ChunkData_Shared
{
	// m_uFlags: the bits the cameras act on.
	static constexpr u32 kuBlendByTimeToReset = 0x01;	// blend by m_fTimeToReset instead of 1 second
	static constexpr u32 kuOwnFOV = 0x02;				// the mode's field of view is m_fFOV
	static constexpr u32 kuOwnTarget = 0x04;			// frame the entity m_uTarget
	static constexpr u32 kuProjectOnPlayerRail = 0x08; // rail and spiral: measure progress on the player rail
	static constexpr u32 kuRailIsSpiral = 0x10;		// in a record: the rail volume is a spiral one
	static constexpr u32 kuSpiralOtherSide = 0x20;		// the spiral camera stands on the other side
	static constexpr u32 kuSpiralMayForceCut = 0x40;	// the spiral camera may end a blend with a cut
	static constexpr u32 kuRaiseLookAt = 0x80;			// raise the framed point by m_fLookAtOffset

	s32 m_iType = TYPE_FIXED_ANGLE;
	u32 m_uFlags = 0;
	f32 m_fTimeToReset = 0.0f; // seconds
	f32 m_fFOV = 0.0f;		   // horizontal, radians
	u32 m_uTarget = 0;		   // GUID
	f32 m_fLookAtOffset = 0.0f; // metres
	s32 m_iNumInterpolateFrom = 0;
};

// The fixed-angle, chat, hand-power (and default and glide) kinds.
struct ChunkData_FixedAngle
{
	f32 m_fRotation = 0.0f;	 // heading of the camera about the target, radians
	f32 m_fElevation = 0.0f; // pitch of the offset, radians; positive places the camera above
	f32 m_fDistance = 0.0f;	 // metres
};

struct ChunkData_StaticCam
{
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
};

// The rail and spiral kinds; for the spiral camera the camera rail is the axis.
struct ChunkData_RailCam
{
	Kelvo_Vector_3 m_xCameraRailStart{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xCameraRailEnd{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xPlayerRailStart{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xPlayerRailEnd{0.0f, 0.0f, 0.0f};
	f32 m_fSpiralTargetOffset = 0.0f; // sideways distance of the spiral camera from the target
	f32 m_fRadius = 0.0f;			  // the rail camera's sideways freedom, the spiral camera's cylinder
};

class Vand_CameraVolumeData
{
public:
	static constexpr u32 kuMaxInterpolateFrom = 4;
	// The volume GUID of a camera that had no mode yet, and that of a default camera.
	static constexpr u32 kuNoCameraYet = 0xFFFFFFFFu;
	static constexpr u32 kuDefaultCameraGuid = 999;

	static constexpr u32 kuVersion = 3;
	// Each type's own block in bytes.
	static const u32 s_auChunkSize[NUM_CAMERA_TYPES];

	// A volume's settings when its record gives none.
	Vand_CameraVolumeData();

	// The record read from the cursor (see above); the cursor fails on a record cut short.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor);
	// The record of version 3 with the type's latest block.
	u32 GetChunkBufferSize() const;
	void FillInChunkBuffer(char*& rpcCursor) const;
	// The empty record: the version word 0, which reads as the defaults.
	static u32 GetChunkBufferSize_V0() { return 4; }
	static void FillInChunkBuffer_V0(char*& rpcCursor);
	// Reads a record and drops it.
	static void SkipChunk(Kelvo_BE_Cursor& rxCursor);
	// The block version a type's block is written in.
	static u32 BlockVersion(s32 iType);

	// Whether a camera coming from the volume of that GUID blends into this one: never when it had no
	// mode yet, always from a default camera, otherwise when the GUID is among the valid entries of
	// m_auInterpolateFromGuid (at most four are read, whatever m_iNumInterpolateFrom says).
	bool ShouldInterpolateFrom(u32 uFromVolumeGuid) const;

	ChunkData_Shared m_xShared;
	ChunkData_FixedAngle m_xFixedAngle;
	ChunkData_StaticCam m_xStaticCam;
	ChunkData_RailCam m_xRailCam;
	u32 m_auInterpolateFromGuid[kuMaxInterpolateFrom];
};
