#pragma once
// Writes the stored form of a Kelvo_AABB_Tree: the root box, then the node records, each six bound
// bytes, the two 16-bit indices and the flag byte, with the padding byte wherever the reader skips
// one: after a record's eleven bytes when the stream's running count (the writer's position) is odd
// there.
#include "Tools/Lib/Tool_ChunkWriter.h"

class Kelvo_Bounding_Box;

class Kelvo_AABB_Tree;
class Kelvo_AABB_Tree_Node;

class Tool_AABBTreeWriter
{
public:
	static void Write(Tool_ChunkWriter& rxOut, const Kelvo_Bounding_Box& xRoot, const Kelvo_AABB_Tree_Node* pxNodes,
					  u32 uNodes);
	static void Write(Tool_ChunkWriter& rxOut, const Kelvo_AABB_Tree& xTree);
};
