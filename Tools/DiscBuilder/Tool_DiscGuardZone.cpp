#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GuardZoneWriter.h"

namespace
{
constexpr u16 kusGuardZoneClassification = 0x801E, kusGuardPointClassification = 0x801D;

// A list of GUIDs (each not 999).
std::vector<u32> Guids(Tool_DiscObject& rxEntry, const char* szField)
{
	std::vector<u32> auGuids;
	if (!rxEntry.Has(szField))
		return auGuids;
	for (const Tool_DiscValue& rxValue : rxEntry.Array(szField))
	{
		auGuids.push_back(rxValue.U32());
		if (auGuids.back() == 999)
			rxValue.Fail("is 999, which names no entity");
	}
	return auGuids;
}

void Position(Tool_DiscObject& rxEntry, f32 (&rafPosition)[3])
{
	const Kelvo_Vector_3 xAt = rxEntry.Vector3("position");
	rafPosition[0] = xAt.x;
	rafPosition[1] = xAt.y;
	rafPosition[2] = xAt.z;
}
} // namespace

// A guard zone (classification 0x801E, no client entity): its GUID (not 999), centre `position`,
// `radius` (8 m), guard `points` (GUIDs, in order), whether guards `walk` to them (true) and the
// `min wait` and `max wait` at each (3 and 6 s); the game record of version 1002 around the engine
// zone's version 2, without oriented volumes.
void Tool_WriteDiscGuardZone(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	Tool_GuardZoneWriter::GuardZone xZone;
	Position(rxEntry, xZone.m_xZone.m_xNode.m_afPosition);
	xZone.m_xZone.m_fRadius = rxEntry.F32("radius", 8.0f);
	xZone.m_xZone.m_auGuardPoints = Guids(rxEntry, "points");
	xZone.m_xZone.m_iGuardPoints = s32(xZone.m_xZone.m_auGuardPoints.size());
	xZone.m_uFlags = rxEntry.Bool("walk", true) ? 0x80000000u : 0u;
	xZone.m_fMinWaitTime = rxEntry.F32("min wait", 3.0f);
	xZone.m_fMaxWaitTime = rxEntry.F32("max wait", 6.0f);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusGuardZoneClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_GuardZoneWriter::GuardZoneRecord(xZone));
}

// A guard point (classification 0x801D, no client entity): its GUID (not 999), `position`, `angles`
// (Euler x, y, z in radians, none) and the guard points it `links` to (GUIDs, none); the game record of
// version 1000 around the engine oriented node's version 0.
void Tool_WriteDiscGuardPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	Tool_GuardZoneWriter::GuardPoint xPoint;
	Position(rxEntry, xPoint.m_xNode.m_afPosition);
	if (rxEntry.Has("angles"))
	{
		const Kelvo_Vector_3 xAngles = rxEntry.Vector3("angles");
		xPoint.m_afAngles[0] = xAngles.x;
		xPoint.m_afAngles[1] = xAngles.y;
		xPoint.m_afAngles[2] = xAngles.z;
	}
	xPoint.m_auLinks = Guids(rxEntry, "links");
	xPoint.m_iLinks = s32(xPoint.m_auLinks.size());
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusGuardPointClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_GuardZoneWriter::GuardPointRecord(xPoint));
}
