#pragma once
// Writes the stored form of a Kelvo_AABB_Tree: the root box, then the node records, each six bound
// bytes, the two 16-bit indices and the flag byte, with the padding byte wherever the reader skips
// one: after a record's eleven bytes when the chunk's running count is odd there.
#include "Tools/Lib/Tools_BEWriter.h"

class Kelvo_AABB_Tree;
class Kelvo_AABB_Tree_Node;

class Tools_AABBTreeWriter
{
public:
	// uStreamCount: the chunk's running byte count where the tree starts, which places the padding.
	static void Write(Tools_BEWriter& rxOut, const Kelvo_Bounding_Box& xRoot, const Kelvo_AABB_Tree_Node* pxNodes,
					  u32 uNodes, size_t uStreamCount);
	static void Write(Tools_BEWriter& rxOut, const Kelvo_AABB_Tree& xTree, size_t uStreamCount);
};
