/*
 * Writes a tree as its root box followed by its nodes in array order, so the stored indices keep
 * their meaning. The second overload only unpacks a tree for the first.
 */
#include "Tools/Lib/Tools_AABBTreeWriter.h"

#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"

void Tools_AABBTreeWriter::Write(Tools_BEWriter& rxOut, const Kelvo_Bounding_Box& xRoot,
								 const Kelvo_AABB_Tree_Node* pxNodes, u32 uNodes, size_t uStreamCount)
{
	// The running count at any point is uStreamCount plus what this writer has put so far.
	const size_t uBase = uStreamCount - rxOut.Size();
	rxOut.PutBox(xRoot);
	for (u32 i = 0; i < uNodes; i++)
	{
		const Kelvo_AABB_Tree_Node& rxNode = pxNodes[i];
		const u8 aucBounds[6] = {rxNode.uChildMinX, rxNode.uChildMinY, rxNode.uChildMinZ,
								 rxNode.uChildMaxX, rxNode.uChildMaxY, rxNode.uChildMaxZ};
		for (u8 uc : aucBounds)
			rxOut.PutU8(uc);
		rxOut.PutU16(rxNode.LeftIndex);
		rxOut.PutU16(rxNode.RightIndex);
		rxOut.PutU8(rxNode.m_ucFlags);
		// Parity is that of the chunk, not of rxOut. A tree starting at count 1 has its box end at
		// 25 and its first record at 36, unpadded; the second ends at 47 and is padded to 48.
		// Should uBase wrap below zero, the unsigned sum still comes out right.
		if (((uBase + rxOut.Size()) & 1) != 0)
			rxOut.PutU8(0);
	}
}

void Tools_AABBTreeWriter::Write(Tools_BEWriter& rxOut, const Kelvo_AABB_Tree& xTree, size_t uStreamCount)
{
	Write(rxOut, xTree.RootBoundingBox, xTree.Nodes, xTree.GetNumberOfNodes(), uStreamCount);
}
