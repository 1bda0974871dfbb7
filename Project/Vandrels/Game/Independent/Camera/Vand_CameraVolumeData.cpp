/*
 * Converts a volume's camera settings to and from their chunk record and decides whether a change
 * of volume blends. Reading starts from the constructor's defaults and returns to them when the
 * record cannot be used, so a half-read state is not left behind. Writing uses the newest layout,
 * and the size function has to agree with it byte for byte.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraVolumeData.h"

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

// These values also stand in for fields that an older record lacks. The angles are radians: the
// field of view is 60 degrees and the elevation 30.
Vand_CameraVolumeData::Vand_CameraVolumeData()
{
	m_xShared.m_iType = TYPE_FIXED_ANGLE;
	m_xShared.m_uFlags = 0;
	m_xShared.m_fTimeToReset = 1.0f;
	m_xShared.m_fFOV = 1.0471976f;
	m_xShared.m_uTarget = 999;
	m_xShared.m_fLookAtOffset = 0.0f;
	m_xShared.m_iNumInterpolateFrom = 0;
	m_xFixedAngle.m_fRotation = 0.0f;
	m_xFixedAngle.m_fElevation = 0.5235988f;
	m_xFixedAngle.m_fDistance = 6.0f;
	m_xRailCam.m_fSpiralTargetOffset = 2.0f;
	m_xRailCam.m_fRadius = 0.0f;
	for (u32& ruGuid : m_auInterpolateFromGuid)
		ruGuid = 999;
}

bool Vand_CameraVolumeData::ShouldInterpolateFrom(u32 uFromVolumeGuid) const
{
	// Tested before the list, so a camera without a mode cuts even if the list holds this value.
	if (uFromVolumeGuid == kuNoCameraYet)
		return false;
	if (uFromVolumeGuid == kuDefaultCameraGuid)
		return true;
	const s32 iCount = m_xShared.m_iNumInterpolateFrom;
	// The sign is tested before the cast, since -1 as u32 would be huge and clamp to 4 instead of
	// 0. A count of 7 gives 4.
	const u32 uCount = iCount < 0 ? 0 : (u32(iCount) < kuMaxInterpolateFrom ? u32(iCount) : kuMaxInterpolateFrom);
	for (u32 i = 0; i < uCount; ++i)
	{
		if (m_auInterpolateFromGuid[i] == uFromVolumeGuid)
			return true;
	}
	return false;
}

// Indexed by type. A block of 12 is three words; 56 is four vectors of 12 bytes plus two floats.
const u32 Vand_CameraVolumeData::s_auChunkSize[NUM_CAMERA_TYPES] = {12, 12, 56, 56, 12, 12, 12, 12};

namespace
{
// Seven words, from the type to the GUID count; the version word is not included.
constexpr u32 kuSharedSize = 28;

bool IsRail(s32 iType) { return iType == TYPE_RAIL_CAM || iType == TYPE_SPIRAL_CAM; }

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// x and y are read in statements of their own because C++ does not fix the order in which
	// arguments are evaluated.
	const f32 x = rxCursor.ReadF32();
	const f32 y = rxCursor.ReadF32();
	return Kelvo_Vector_3(x, y, rxCursor.ReadF32());
}

// The cursor is taken by reference and moves on four bytes, so consecutive calls lay the words end
// to end.
void StoreWord(char*& rpcCursor, u32 uWord)
{
	Kelvo_Endian::Store<u32>(rpcCursor, uWord);
	rpcCursor += 4;
}

void StoreFloat(char*& rpcCursor, f32 fValue)
{
	Kelvo_Endian::Store<f32>(rpcCursor, fValue);
	rpcCursor += 4;
}

void StoreVector(char*& rpcCursor, const Kelvo_Vector_3& rxVector)
{
	StoreFloat(rpcCursor, rxVector.x);
	StoreFloat(rpcCursor, rxVector.y);
	StoreFloat(rpcCursor, rxVector.z);
}
} // namespace

u32 Vand_CameraVolumeData::BlockVersion(s32 iType) { return IsRail(iType) ? 2 : 0; }

void Vand_CameraVolumeData::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	*this = Vand_CameraVolumeData();
	const u32 uVersion = rxCursor.ReadU32();
	ChunkData_Shared& s = m_xShared;
	if (uVersion == 3 || uVersion == 2)
	{
		s.m_iType = rxCursor.ReadS32();
		s.m_uFlags = rxCursor.ReadU32();
		s.m_fTimeToReset = rxCursor.ReadF32();
		s.m_fFOV = rxCursor.ReadF32();
		s.m_uTarget = rxCursor.ReadU32();
		if (uVersion == 3)
			s.m_fLookAtOffset = rxCursor.ReadF32();
		s.m_iNumInterpolateFrom = rxCursor.ReadS32();
	}
	else if (uVersion == 1)
	{
		s.m_iType = rxCursor.ReadS32();
		s.m_uFlags = rxCursor.ReadU32();
		rxCursor.Skip(4);
		s.m_fFOV = rxCursor.ReadF32();
		s.m_uTarget = rxCursor.ReadU32();
		s.m_fTimeToReset = 2.0f;
	}
	else
	{
		// The empty record with version 0 ends here too, with the cursor just past its single
		// word.
		if (rxCursor.Failed())
			*this = Vand_CameraVolumeData();
		return;
	}

	// The GUIDs: all the count names are read past, four kept.
	if (s.m_iNumInterpolateFrom < 0)
		s.m_iNumInterpolateFrom = 0;
	const u32 uCount = u32(s.m_iNumInterpolateFrom);
	// Dividing the remaining bytes avoids the overflow that uCount * 4 could have: 100 bytes left
	// allow 25 GUIDs. The test has to come before the loop, which trusts the count.
	if (rxCursor.Failed() || uCount > rxCursor.Remaining() / 4)
	{
		*this = Vand_CameraVolumeData();
		rxCursor.Fail();
		return;
	}
	// GUIDs beyond the fourth are still read, otherwise the block version would be taken from the
	// middle of the list.
	for (u32 i = 0; i < uCount; ++i)
	{
		const u32 uGuid = rxCursor.ReadU32();
		if (i < kuMaxInterpolateFrom)
			m_auInterpolateFromGuid[i] = uGuid;
	}
	if (uCount > kuMaxInterpolateFrom)
		s.m_iNumInterpolateFrom = s32(kuMaxInterpolateFrom);

	const u32 uBlockVersion = rxCursor.ReadU32();
	bool bMatches = false;
	if (IsRail(s.m_iType))
	{
		if (uBlockVersion <= 2)
		{
			ChunkData_RailCam& r = m_xRailCam;
			r.m_xCameraRailStart = ReadVector(rxCursor);
			r.m_xCameraRailEnd = ReadVector(rxCursor);
			r.m_xPlayerRailStart = ReadVector(rxCursor);
			r.m_xPlayerRailEnd = ReadVector(rxCursor);
			// A block too old to hold the offset or the radius keeps the default, 2 and 0.
			if (uBlockVersion >= 1)
				r.m_fSpiralTargetOffset = rxCursor.ReadF32();
			if (uBlockVersion >= 2)
				r.m_fRadius = rxCursor.ReadF32();
			bMatches = true;
		}
	}
	else if (s.m_iType == TYPE_STATIC_CAM)
	{
		if (uBlockVersion == 0)
		{
			m_xStaticCam.m_xPosition = ReadVector(rxCursor);
			bMatches = true;
		}
	}
	else if (s.m_iType >= 0 && s.m_iType < NUM_CAMERA_TYPES && uBlockVersion == 0)
	{
		m_xFixedAngle.m_fRotation = rxCursor.ReadF32();
		m_xFixedAngle.m_fElevation = rxCursor.ReadF32();
		m_xFixedAngle.m_fDistance = rxCursor.ReadF32();
		bMatches = true;
	}
	// Done after the block is read, which is harmless because rail and spiral share one layout.
	// Writing the data later stores the spiral type without the flag, and that reads back the
	// same.
	if (s.m_uFlags & ChunkData_Shared::kuRailIsSpiral)
	{
		if (s.m_iType == TYPE_RAIL_CAM)
			s.m_iType = TYPE_SPIRAL_CAM;
		s.m_uFlags &= ~ChunkData_Shared::kuRailIsSpiral;
	}
	if (!bMatches || rxCursor.Failed())
		*this = Vand_CameraVolumeData();
}

// Has to match what FillInChunkBuffer writes. A spiral volume with two GUIDs takes 8 for the two
// version words, 28 shared, 56 for its block and 8 for the GUIDs: 100 bytes.
u32 Vand_CameraVolumeData::GetChunkBufferSize() const
{
	const s32 iType = m_xShared.m_iType;
	const u32 uBlock = iType >= 0 && iType < NUM_CAMERA_TYPES ? s_auChunkSize[iType] : 0;
	const s32 iCount = m_xShared.m_iNumInterpolateFrom;
	const u32 uCount = iCount < 0 ? 0 : (u32(iCount) < kuMaxInterpolateFrom ? u32(iCount) : kuMaxInterpolateFrom);
	return 8 + kuSharedSize + uBlock + 4 * uCount;
}

// The caller provides at least GetChunkBufferSize bytes; no bound is checked here. The clamped
// count is written, not the stored one, so the count word agrees with the GUIDs that follow.
void Vand_CameraVolumeData::FillInChunkBuffer(char*& rpcCursor) const
{
	const ChunkData_Shared& s = m_xShared;
	const s32 iCount = s.m_iNumInterpolateFrom;
	const u32 uCount = iCount < 0 ? 0 : (u32(iCount) < kuMaxInterpolateFrom ? u32(iCount) : kuMaxInterpolateFrom);
	StoreWord(rpcCursor, kuVersion);
	StoreWord(rpcCursor, u32(s.m_iType));
	StoreWord(rpcCursor, s.m_uFlags);
	StoreFloat(rpcCursor, s.m_fTimeToReset);
	StoreFloat(rpcCursor, s.m_fFOV);
	StoreWord(rpcCursor, s.m_uTarget);
	StoreFloat(rpcCursor, s.m_fLookAtOffset);
	StoreWord(rpcCursor, uCount);
	for (u32 i = 0; i < uCount; ++i)
		StoreWord(rpcCursor, m_auInterpolateFromGuid[i]);
	StoreWord(rpcCursor, BlockVersion(s.m_iType));
	if (IsRail(s.m_iType))
	{
		StoreVector(rpcCursor, m_xRailCam.m_xCameraRailStart);
		StoreVector(rpcCursor, m_xRailCam.m_xCameraRailEnd);
		StoreVector(rpcCursor, m_xRailCam.m_xPlayerRailStart);
		StoreVector(rpcCursor, m_xRailCam.m_xPlayerRailEnd);
		StoreFloat(rpcCursor, m_xRailCam.m_fSpiralTargetOffset);
		StoreFloat(rpcCursor, m_xRailCam.m_fRadius);
	}
	else if (s.m_iType == TYPE_STATIC_CAM)
		StoreVector(rpcCursor, m_xStaticCam.m_xPosition);
	else if (s.m_iType >= 0 && s.m_iType < NUM_CAMERA_TYPES)
	{
		StoreFloat(rpcCursor, m_xFixedAngle.m_fRotation);
		StoreFloat(rpcCursor, m_xFixedAngle.m_fElevation);
		StoreFloat(rpcCursor, m_xFixedAngle.m_fDistance);
	}
}

void Vand_CameraVolumeData::FillInChunkBuffer_V0(char*& rpcCursor) { StoreWord(rpcCursor, 0); }

void Vand_CameraVolumeData::SkipChunk(Kelvo_BE_Cursor& rxCursor)
{
	// A record does not store its length, which depends on its versions, type and GUID count, so
	// skipping means parsing it in full.
	Vand_CameraVolumeData xScratch;
	xScratch.InitialiseFromChunkBuffer(rxCursor);
}
