/*
 * Builds entity records and trigger parts as bytes in a local writer, starting with the version
 * word. The version then decides which fields follow and, for waypoints, also their order, through
 * two helpers. Callers wrap the returned bytes in an entity chunk themselves.
 */
#include "Tools/Lib/Tool_DebugEntityWriter.h"

#include "Tools/Lib/Tool_MathsWriter.h"

namespace
{
typedef Tool_DebugEntityWriter::Bytes Bytes;

Tool_ChunkWriter& Matrix(Tool_ChunkWriter& rxOut, const Kelvo_Matrix_3x3& xMatrix)
{
	return rxOut.F32(xMatrix.e11).F32(xMatrix.e12).F32(xMatrix.e13).F32(xMatrix.e21).F32(xMatrix.e22).F32(xMatrix.e23)
		.F32(xMatrix.e31).F32(xMatrix.e32).F32(xMatrix.e33);
}

Tool_ChunkWriter& Colour(Tool_ChunkWriter& rxOut, const f32* pfColour)
{
	return rxOut.F32(pfColour[0]).F32(pfColour[1]).F32(pfColour[2]);
}

void WaypointVersion10(Tool_ChunkWriter& rxOut, const Tool_DebugEntityWriter::Waypoint& rxWaypoint)
{
	rxOut.F32(rxWaypoint.m_fTimeToDisplay);
	Colour(rxOut, rxWaypoint.m_afColour).S32(rxWaypoint.m_iAlwaysShowTitle).S32(rxWaypoint.m_iUseRadiusTriggering);
	Tool_WriteVector(rxOut, rxWaypoint.m_xPosition);
	Matrix(rxOut, rxWaypoint.m_xOrientation).String(rxWaypoint.m_xTitle.c_str());
	for (const std::string& rxLine : rxWaypoint.m_axLines)
		rxOut.String(rxLine.c_str());
	rxOut.U32(rxWaypoint.m_uShape).F32(rxWaypoint.m_fTriggerRadius);
	if (rxWaypoint.m_iVersion >= 11)
		rxOut.S32(rxWaypoint.m_iUseLoS);
}

void WaypointBeforeVersion10(Tool_ChunkWriter& rxOut, const Tool_DebugEntityWriter::Waypoint& rxWaypoint)
{
	const s32 iVersion = rxWaypoint.m_iVersion;
	if (iVersion >= 1)
		rxOut.F32(rxWaypoint.m_fTimeToDisplay).String(rxWaypoint.m_axLines[0].c_str());
	if (iVersion >= 2)
		rxOut.F32(rxWaypoint.m_fSkipped);
	if (iVersion >= 3)
		Colour(rxOut, rxWaypoint.m_afColour);
	if (iVersion >= 4)
		rxOut.S32(rxWaypoint.m_iSkipped);
	if (iVersion >= 5)
		Tool_WriteVector(rxOut, rxWaypoint.m_xPosition);
	if (iVersion >= 6)
	{
		rxOut.String(rxWaypoint.m_xTitle.c_str());
		for (u32 i = 1; i < 8; ++i)
			rxOut.String(rxWaypoint.m_axLines[i].c_str());
		// The argument is evaluated first, which puts the title flag ahead of the matrix.
		Matrix(rxOut.S32(rxWaypoint.m_iAlwaysShowTitle), rxWaypoint.m_xOrientation);
	}
	if (iVersion >= 7)
		rxOut.U32(rxWaypoint.m_uShape);
	if (iVersion >= 8)
		rxOut.F32(rxWaypoint.m_fTriggerRadius);
	// Equality suffices because WaypointPart sends versions from 10 to the other helper.
	if (iVersion == 9)
		rxOut.S32(rxWaypoint.m_iUseRadiusTriggering);
}
} // namespace

Bytes Tool_DebugEntityWriter::ConsoleVarRecord(const ConsoleVar& rxVar)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxVar.m_iVersion);
	Tool_EntityChunkWriter::WriteServerHead(xOut, rxVar.m_axEvents);
	if (rxVar.m_iVersion >= 0)
	{
		// Counts the closing zero: a two-letter name gives 3, while an empty name gives 0 and
		// writes no bytes.
		const u32 uCounted = rxVar.m_xName.empty() ? 0 : u32(rxVar.m_xName.size()) + 1;
		// A given length changes this word alone; the name is still written in full.
		xOut.S32(rxVar.m_iType).U32(rxVar.m_iLength < 0 ? uCounted : u32(rxVar.m_iLength));
		if (uCounted)
		{
			xOut.Bytes(rxVar.m_xName.c_str(), uCounted);
			// The 8 is a multiple of 4 and leaves the result unchanged. At position 23 the padding
			// is (4 - 15) & 3 = 1, and the mask turns a full 4 into 0.
			xOut.Fill((4 - (xOut.Position() - 8)) & 3);
		}
	}
	if (rxVar.m_iVersion >= 1)
		xOut.U32(rxVar.m_uTrackedGuid).U32(rxVar.m_uFlags);
	return xOut.Body();
}

Bytes Tool_DebugEntityWriter::DamageVolumeRecord(const DamageVolume& rxVolume)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxVolume.m_iVersion);
	if (rxVolume.m_iVersion >= 4)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxVolume.m_axEvents);
	// From here the layout is the same at each version; the flag word is written whole, with no
	// bits masked for older ones.
	Tool_WriteBox(xOut, rxVolume.m_xBox).F32(rxVolume.m_fDamagePerSec);
	xOut.U32(rxVolume.m_uFlags).U32(rxVolume.m_uObjectTypes).U32(rxVolume.m_uDamageTypes);
	return xOut.Body();
}

Bytes Tool_DebugEntityWriter::DebugMessagePart(const DebugMessage& rxMessage)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxMessage.m_iVersion);
	if (rxMessage.m_iVersion >= 1)
		xOut.F32(rxMessage.m_fTimeToDisplay).String(rxMessage.m_szText);
	if (rxMessage.m_iVersion >= 2)
		xOut.F32(rxMessage.m_fPreDisplayTime);
	if (rxMessage.m_iVersion >= 3)
		Colour(xOut, rxMessage.m_afColour);
	if (rxMessage.m_iVersion >= 4)
		xOut.S32(rxMessage.m_iDrawInWorld);
	return xOut.Body();
}

Bytes Tool_DebugEntityWriter::WaypointPart(const Waypoint& rxWaypoint)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxWaypoint.m_iVersion);
	if (rxWaypoint.m_iVersion >= 10)
		WaypointVersion10(xOut, rxWaypoint);
	else
		WaypointBeforeVersion10(xOut, rxWaypoint);
	return xOut.Body();
}
