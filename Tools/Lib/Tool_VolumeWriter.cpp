/*
 * Each function lays out one entity's data in a fresh Tool_ChunkWriter and returns its body as
 * bytes for the caller to join. The version word goes first and decides which fields follow, so
 * field order and version tests together are the format. Oriented boxes all pass through
 * WriteVolumes, with their number written beforehand from Count.
 */
#include "Tools/Lib/Tool_VolumeWriter.h"

#include "Tools/Lib/Tool_MathsWriter.h"

namespace
{
typedef Tool_VolumeWriter::Bytes Bytes;
typedef Tool_VolumeWriter::Volumes Volumes;

void WriteVolumes(Tool_ChunkWriter& rxOut, const Volumes& axVolumes)
{
	for (const Kelvo_OrientedVolume& rxVolume : axVolumes)
	{
		Tool_WriteBox(rxOut, rxVolume.m_xBox);
		rxOut.F32(rxVolume.m_xOrient.x).F32(rxVolume.m_xOrient.y).F32(rxVolume.m_xOrient.z).F32(rxVolume.m_xOrient.w);
	}
}

// Only -1 means the real number. A given count of 5 with two boxes writes 5 and then just the two
// boxes.
s32 Count(s32 iCount, const Volumes& axVolumes) { return iCount == -1 ? s32(axVolumes.size()) : iCount; }
} // namespace

Kelvo_OrientedVolume Tool_VolumeWriter::Box(const Kelvo_Bounding_Box& xBox)
{
	Kelvo_OrientedVolume xVolume;
	xVolume.m_xBox = xBox;
	xVolume.m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	return xVolume;
}

Kelvo_OrientedVolume Tool_VolumeWriter::TurnedBox(const Kelvo_Bounding_Box& xBox, f32 fRadians, const Kelvo_Vector_3& xAxis)
{
	// The extents stay those of the unturned box; the turn lives in the quaternion alone.
	Kelvo_OrientedVolume xVolume = Box(xBox);
	xVolume.m_xOrient.FromRotation(fRadians, xAxis);
	return xVolume;
}

Bytes Tool_VolumeWriter::VolumeTriggerPart(const VolumeTrigger& rxTrigger)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxTrigger.m_iVersion);
	if (rxTrigger.m_iVersion >= 2 && rxTrigger.m_iVersion <= 4)
	{
		xOut.S32(rxTrigger.m_iListFlags).U32(rxTrigger.m_uFlags).U32(rxTrigger.m_uSpecificGuid);
		xOut.S32(Count(rxTrigger.m_iCount, rxTrigger.m_axVolumes));
		WriteVolumes(xOut, rxTrigger.m_axVolumes);
	}
	else
	{
		// This layout has no count, so an empty list still writes a zero box to keep the later
		// fields in place. Boxes after the first, and the first one's quaternion, are dropped.
		Tool_WriteBox(xOut, rxTrigger.m_axVolumes.empty() ? Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0) : rxTrigger.m_axVolumes[0].m_xBox);
		xOut.S32(rxTrigger.m_iListFlags).U32(rxTrigger.m_uFlags);
		// Version 1 alone carries the guid here; version 0, or one above 4, ends with the flags.
		if (rxTrigger.m_iVersion == 1)
			xOut.U32(rxTrigger.m_uSpecificGuid);
	}
	// Applies to either layout, as it comes after everything else.
	if (rxTrigger.m_bClientWord)
		xOut.U32(0);
	return xOut.Body();
}

Bytes Tool_VolumeWriter::GameVolumeTriggerPart(s32 iVersion, u32 uFlags)
{
	Tool_ChunkWriter xOut;
	xOut.S32(iVersion);
	if (iVersion >= 1)
		xOut.U32(uFlags);
	return xOut.Body();
}

Bytes Tool_VolumeWriter::MultiVolumeBlock(s32 iVersion, const Volumes& axVolumes, s32 iPriority, s32 iCount)
{
	Tool_ChunkWriter xOut;
	xOut.S32(iVersion);
	if (iVersion == 1 || iVersion == 2)
	{
		xOut.S32(Count(iCount, axVolumes));
		WriteVolumes(xOut, axVolumes);
		// The priority trails the boxes, so version 1 is the same block without its last word.
		// Version 2 with one box is 4 + 4 + 40 + 4 = 52 bytes.
		if (iVersion == 2)
			xOut.S32(iPriority);
	}
	return xOut.Body();
}

Bytes Tool_VolumeWriter::LookAtPart(const LookAt& rxLookAt)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxLookAt.m_iVersion);
	// The fields below belong to version 0 only, so any other version returns with its word alone.
	if (rxLookAt.m_iVersion != 0)
		return xOut.Body();
	xOut.F32(rxLookAt.m_fMaxDistance).F32(rxLookAt.m_fMinDistance).F32(rxLookAt.m_fCosMaxAngle).F32(rxLookAt.m_fCosMinAngle);
	xOut.F32(rxLookAt.m_fScreenEdgeDeadzone).F32(rxLookAt.m_fScreenCentreDeadzone).F32(rxLookAt.m_fTime);
	xOut.F32(rxLookAt.m_fInwardConeCosMaxAngle).U32(rxLookAt.m_uTriggeringTypes).S32(rxLookAt.m_iSpecifiedPlayer);
	xOut.S32(rxLookAt.m_iNumberRequired);
	Tool_WriteVector(xOut, rxLookAt.m_xPosition);
	Tool_WriteVector(xOut, rxLookAt.m_xDirection);
	xOut.U32(rxLookAt.m_uFlags);
	return xOut.Body();
}

Bytes Tool_VolumeWriter::ConveyorRecord(const Conveyor& rxConveyor)
{
	Tool_ChunkWriter xOut;
	xOut.U32(rxConveyor.m_uVersion);
	// The version is unsigned, so only 0 and 1 pass this test, and both write the same record.
	if (rxConveyor.m_uVersion > 1)
		return xOut.Body();
	xOut.S32(3);
	Tool_EntityChunkWriter::WriteServerHead(xOut, rxConveyor.m_axEvents);
	xOut.U32(rxConveyor.m_bActive ? 1 : 0).S32(0);
	Tool_WriteVector(xOut, rxConveyor.m_xPosition);
	for (f32 f : rxConveyor.m_afOrientation)
		xOut.F32(f);
	Tool_WriteVector(xOut, rxConveyor.m_xForce);
	for (f32 f : rxConveyor.m_afAngles)
		xOut.F32(f);
	// Same rule as the other counts: -1 is replaced by the number of boxes before the cast, so it
	// is never written as a huge unsigned value.
	xOut.U32(u32(Count(rxConveyor.m_iCount, rxConveyor.m_axVolumes)));
	WriteVolumes(xOut, rxConveyor.m_axVolumes);
	return xOut.Body();
}
