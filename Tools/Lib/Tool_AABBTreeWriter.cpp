/*
 * Stores a tree's nodes field by field in array order; the overload taking a whole tree hands its
 * parts to the other.
 */
#include "Tools/Lib/Tool_AABBTreeWriter.h"

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Tools/Lib/Tool_MathsWriter.h"

void Tool_AABBTreeWriter::Write(Tool_ChunkWriter& rxOut, const Kelvo_Bounding_Box& xRoot,
								const Kelvo_AABB_Tree_Node* pxNodes, u32 uNodes)
{
	Tool_WriteBox(rxOut, xRoot);
	for (u32 i = 0; i < uNodes; i++)
	{
		const Kelvo_AABB_Tree_Node& rxNode = pxNodes[i];
		const u8 aucBounds[6] = {rxNode.uChildMinX, rxNode.uChildMinY, rxNode.uChildMinZ,
								 rxNode.uChildMaxX, rxNode.uChildMaxY, rxNode.uChildMaxZ};
		rxOut.Bytes(aucBounds, 6).U16(rxNode.LeftIndex).U16(rxNode.RightIndex).U8(rxNode.m_ucFlags);
		// Eleven bytes flip the position's parity: a record from 24 ends at 35 and is padded to
		// 36, one from 25 ends at 36 unpadded.
		if ((rxOut.Position() & 1) != 0)
			rxOut.U8(0);
	}
}

void Tool_AABBTreeWriter::Write(Tool_ChunkWriter& rxOut, const Kelvo_AABB_Tree& xTree)
{
	Write(rxOut, xTree.RootBoundingBox, xTree.Nodes, xTree.GetNumberOfNodes());
}
