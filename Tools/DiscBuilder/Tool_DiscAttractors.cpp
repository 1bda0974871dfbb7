#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_AttractorChunkWriter.h"

namespace
{
// The most attractors a source gives the level.
constexpr size_t MAX_ATTRACTORS = 4096;
} // namespace

// The level's attractors (ATRT, version 6): each with its type (the hash of "type", or "type hash"
// itself), its ID, its two nodes, its radius (1), its normal (none) and whether it starts enabled
// (yes). The link table stays empty.
void Tool_WriteDiscAttractors(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_Attractor> axAttractors;
	for (const Tool_DiscValue& rxValue : rxEntry.Array("attractors", 1, MAX_ATTRACTORS))
	{
		Tool_DiscObject xAttractor = rxValue.Object();
		Tool_Attractor x;
		if (xAttractor.Has("type") == xAttractor.Has("type hash"))
			rxValue.Fail("expected one of \"type\" and \"type hash\"");
		x.m_uType = xAttractor.Has("type") ? Kelvo_GetHashID(Tool_DiscPlainName(xAttractor.Field("type"), false).c_str())
										   : xAttractor.U32("type hash");
		x.m_uID = xAttractor.U32("id");
		x.m_axNodes[0] = xAttractor.Vector3("from");
		x.m_axNodes[1] = xAttractor.Vector3("to");
		x.m_fRadius = xAttractor.F32("radius", 1.0f);
		if (xAttractor.Has("normal"))
			x.m_xNormal = xAttractor.Vector3("normal");
		x.m_uFlags = xAttractor.Bool("enabled", true) ? 1u : 0u;
		xAttractor.Finish();
		axAttractors.push_back(x);
	}
	rxEntry.Finish();
	Tool_AttractorChunkWriter::Write(rxOut, axAttractors);
}
