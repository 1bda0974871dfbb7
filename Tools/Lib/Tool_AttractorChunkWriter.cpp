/*
 * Writes the attractor chunk in the order links, compiled attractors, relative attractors, tree.
 * The two kinds of attractor share WriteCommon and WriteNormalAndFlags, between which a relative
 * one puts its parent and local nodes. The tree is built last from the compiled list alone.
 */
#include "Tools/Lib/Tool_AttractorChunkWriter.h"

#include "Tools/Lib/Tool_LBAABBTreeWriter.h"

namespace
{
void WriteCommon(Tool_ChunkWriter& rxOut, const Tool_Attractor& rx)
{
	rxOut.U32(rx.m_uType).F32(rx.m_fRadius);
	Tool_WriteVector(rxOut, rx.m_axNodes[0]);
	Tool_WriteVector(rxOut, rx.m_axNodes[1]);
	rxOut.U32(rx.m_uID).U32(rx.m_uNumLinks);
	// Without links the index is left out, not written as 0, so the record is one word shorter.
	if (rx.m_uNumLinks != 0)
		rxOut.U32(rx.m_uFirstLink);
}

void WriteNormalAndFlags(Tool_ChunkWriter& rxOut, const Tool_Attractor& rx, s32 iVersion)
{
	if (iVersion >= 5)
		Tool_WriteVector(rxOut, rx.m_xNormal);
	if (iVersion >= 6)
		rxOut.U32(rx.m_uFlags);
}

void WriteTree(Tool_ChunkWriter& rxOut, const std::vector<Tool_Attractor>& axAttractors)
{
	if (axAttractors.empty())
	{
		rxOut.U32(0);
		Tool_WriteBox(rxOut, Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
		return;
	}
	std::vector<Kelvo_Bounding_Box> axLeaves;
	for (const Tool_Attractor& rx : axAttractors)
	{
		// Reset comes before both nodes and Grow after them. Nodes (0, 0, 2) and (0, -4, 2) with
		// radius 0.5 give x -0.5 to 0.5, y -4.5 to 0.5 and z 1.5 to 2.5.
		Kelvo_Bounding_Box xBox;
		xBox.Reset();
		xBox.Set(rx.m_axNodes[0]);
		xBox.Set(rx.m_axNodes[1]);
		xBox.Grow(rx.m_fRadius);
		// Leaves keep the list's order, so a leaf's index is its attractor's.
		axLeaves.push_back(xBox);
	}
	Tool_LBAABBTreeWriter::Write(rxOut, axLeaves);
}
} // namespace

void Tool_AttractorChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Tool_Attractor>& axAttractors, s32 iVersion,
									  const std::vector<u32>& auLinks, const std::vector<Tool_RelativeAttractor>& axRelative)
{
	rxOut.Begin("ATRT", iVersion, 0).U32(u32(auLinks.size()));
	for (u32 u : auLinks)
		rxOut.U32(u);
	rxOut.S32(s32(axAttractors.size()));
	for (const Tool_Attractor& rx : axAttractors)
	{
		WriteCommon(rxOut, rx);
		WriteNormalAndFlags(rxOut, rx, iVersion);
	}
	// Below version 4 not even the count is written, and any relative attractors passed in are
	// ignored.
	if (iVersion >= 4)
	{
		rxOut.S32(s32(axRelative.size()));
		for (const Tool_RelativeAttractor& rx : axRelative)
		{
			WriteCommon(rxOut, rx.m_xAttractor);
			rxOut.U32(rx.m_uParentGuid);
			Tool_WriteVector(rxOut, rx.m_axRelative[0]);
			Tool_WriteVector(rxOut, rx.m_axRelative[1]);
			WriteNormalAndFlags(rxOut, rx.m_xAttractor, iVersion);
		}
	}
	WriteTree(rxOut, axAttractors);
	rxOut.End();
}
