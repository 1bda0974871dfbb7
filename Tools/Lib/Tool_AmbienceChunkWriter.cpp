/*
 * Writes an ambience chunk: the default sound's settings, the zones, then a box tree over the
 * zones' outer boxes. The version decides which fields are present, so their order and conditions
 * are the format itself.
 */
#include "Tools/Lib/Tool_AmbienceChunkWriter.h"

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"
#include "Tools/Lib/Tool_AABBTreeWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MathsWriter.h"

namespace
{
// Hands the zones to FillOuterBoxes, whose parameters have no room for them; it is set only around
// the tree's creation, so two writes must not overlap.
const std::vector<Tool_AmbienceChunkWriter::Zone>* s_paxZones = nullptr;

// Box i is that of zone i, which ties the tree's entries to the order the zones are written in.
bool FillOuterBoxes(u32 uCount, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3* pxCentres)
{
	for (u32 i = 0; i < uCount; ++i)
	{
		const Kelvo_Bounding_Box& b = (*s_paxZones)[i].m_xOuter;
		pxBoxes[i] = b;
		pxCentres[i] = Kelvo_Vector_3((b.MinX + b.MaxX) * 0.5f, (b.MinY + b.MaxY) * 0.5f, (b.MinZ + b.MaxZ) * 0.5f);
	}
	return true;
}
} // namespace

void Tool_AmbienceChunkWriter::Write(Tool_ChunkWriter& rxOut, const Ambience& x, s32 iVersion)
{
	// A given zone count replaces only the stored number; the records and the tree still follow
	// the real list.
	rxOut.Begin("SBSN", iVersion).S32(x.m_oZoneCount.value_or(s32(x.m_axZones.size()))).U32(x.m_uFlags);
	if (iVersion >= 5)
		rxOut.U32(x.m_oDefaultCount.value_or(1));
	rxOut.F32(x.m_fDefaultVolume).String(x.m_xDefaultFile.c_str());
	if (iVersion >= 4)
		rxOut.U32(x.m_uDefaultMixer);
	for (const Zone& z : x.m_axZones)
	{
		if (iVersion == 0)
			rxOut.U32(0);
		rxOut.F32(z.m_fVolume);
		Tool_WriteBox(rxOut, z.m_xInner);
		Tool_WriteBox(rxOut, z.m_xOuter);
		if (iVersion >= 2)
			rxOut.F32(z.m_afOrient[0]).F32(z.m_afOrient[1]).F32(z.m_afOrient[2]).F32(z.m_afOrient[3]);
		if (iVersion >= 4)
			rxOut.U32(z.m_uMixer);
		if (iVersion >= 5)
			rxOut.U32(0);
		rxOut.String(z.m_xFile.c_str());
	}
	// With no zones there is no tree, and the chunk ends after its header fields.
	if (!x.m_axZones.empty())
	{
		s_paxZones = &x.m_axZones;
		Kelvo_AABB_Tree* pxTree = Kelvo_AABB_Tree_Creator::Create(u32(x.m_axZones.size()), FillOuterBoxes);
		Tool_AABBTreeWriter::Write(rxOut, *pxTree);
		delete pxTree;
		s_paxZones = nullptr;
	}
	rxOut.End();
}
