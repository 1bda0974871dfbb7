#pragma once
// Writes the stored form of a Kelvo_LBAABB_Tree over given leaf boxes (N + 1 leaves make N internal
// nodes): the node count, the root box and the double nodes. Each internal node's exact box is the
// union of its leaves; going down from the root, each child moves the one bound per axis that tightens
// it most, and every quantised bound is rounded outwards (checked against the decoding itself), so a
// decoded box always encloses its leaves.
#include <vector>

#include "Tools/Lib/Tool_MathsWriter.h"

class Tool_LBAABBTreeWriter
{
public:
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Kelvo_Bounding_Box>& axLeaves);
	// The offsets of one child box against its parent's decoded box, rounded outwards.
	static void QuantiseChild(const Kelvo_Bounding_Box& P, const Kelvo_Bounding_Box& xChild, s8* pcOffsets);
};
