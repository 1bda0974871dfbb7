/*
 * Writes a bounding tree followed by its leaves' module indices.
 */
#include "Tools/Lib/Tool_ModuleTreeChunkWriter.h"

void Tool_ModuleTreeChunkWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Leaf>& axLeaves, s32 iVersion)
{
	std::vector<Kelvo_Bounding_Box> axBoxes;
	for (const Leaf& rxLeaf : axLeaves)
		axBoxes.push_back(rxLeaf.m_xBox);
	rxOut.Begin("LBAB", iVersion);
	Tool_LBAABBTreeWriter::Write(rxOut, axBoxes);
	// Same order as axBoxes, so entry i belongs to box i.
	for (const Leaf& rxLeaf : axLeaves)
		rxOut.U32(rxLeaf.m_uModule);
	rxOut.End();
}
