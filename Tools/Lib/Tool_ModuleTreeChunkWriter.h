#pragma once
// Writes the module tree "LBAB" as the engine reads it: the 16-byte header (version 0), the
// loose-bound tree over the leaves' boxes (node count, root box, double nodes) and the conversion
// array, the module index of each leaf.
#include <vector>

#include "Tools/Lib/Tool_LBAABBTreeWriter.h"

class Tool_ModuleTreeChunkWriter
{
public:
	struct Leaf
	{
		Kelvo_Bounding_Box m_xBox;
		u32 m_uModule;
	};

	// At least one leaf: N + 1 leaves make a tree of N nodes.
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Leaf>& axLeaves, s32 iVersion = 0);
};
