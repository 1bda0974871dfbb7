/*
 * Checks that a hash tree numbers new hashes in order of arrival, gives back the existing node for
 * a repeated hash and keeps its nodes in search order. The tests insert through Add, read back
 * with GetIndex and let Ordered walk the nodes from the first root.
 */
#include "Kelvo/Independent/Core/Kelvo_HashTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
bool Add(Kelvo_HashTree& rxTree, u32 uHash, s32& riIndex)
{
	bool bAdded = false;
	const Kelvo_HashTree_Node* pxNode = rxTree.FindOrAdd(uHash, bAdded);
	// -2 stands for no node at all, since -1 is a real result: the index of a node added once the
	// handles have run out.
	riIndex = pxNode ? pxNode->m_iIndex : -2;
	return bAdded;
}

// Every node's hash lies within the bounds its place in the tree sets.
bool Ordered(const Kelvo_HashTree_Node* pxNode, u64 uLow, u64 uHigh)
{
	if (!pxNode)
		return true;
	// The upper bound is exclusive and 64 bits wide, so 0xFFFFFFFF fits below 2^32 and adding 1 to
	// it does not wrap to 0.
	return pxNode->m_uHash >= uLow && pxNode->m_uHash < uHigh && Ordered(pxNode->m_pxLower, uLow, pxNode->m_uHash) &&
		   Ordered(pxNode->m_pxHigher, u64(pxNode->m_uHash) + 1, uHigh);
}
} // namespace

TEST(Kelvo_HashTreeTest, IndicesCountUpWithoutAListAndTheFirstNodeOfAHashStays)
{
	Kelvo_HashTree xTree;
	const u32 auHashes[] = {500, 100, 900, 100, 700, 0xFFFFFFFF, 0};
	std::vector<s32> aiIndices;
	std::vector<bool> abAdded;
	for (u32 uHash : auHashes)
	{
		s32 iIndex;
		abAdded.push_back(Add(xTree, uHash, iIndex));
		aiIndices.push_back(iIndex);
	}
	EXPECT_EQ(abAdded, (std::vector<bool>{true, true, true, false, true, true, true}));
	// The repeated 100 returns index 1 and uses up no number, so 700 gets 3.
	EXPECT_EQ(aiIndices, (std::vector<s32>{0, 1, 2, 1, 3, 4, 5}));
	EXPECT_EQ(xTree.GetNumberOfNodes(), 6);
	EXPECT_TRUE(Ordered(xTree.m_pxFirstRoot, 0, u64(1) << 32));
	EXPECT_EQ(xTree.GetIndex(700), 3);
	EXPECT_EQ(xTree.GetIndex(701), -1);
	EXPECT_EQ(xTree.m_pxFirstRoot->m_pxLower->m_uHash, 100u);
	EXPECT_EQ(xTree.m_pxFirstRoot->m_pxHigher->m_pxLower->m_uHash, 700u);
}

TEST(Kelvo_HashTreeTest, AHandleListHandsOutItsIndicesUntilItIsUsedUpAndResetRefillsIt)
{
	Kelvo_HashTree xTree(Kelvo_HashTree::kiUnlimited, 3);
	s32 iIndex;
	for (u32 uHash : {30u, 10u, 20u})
		Add(xTree, uHash, iIndex);
	EXPECT_EQ(xTree.GetIndex(30), 0);
	EXPECT_EQ(xTree.GetIndex(20), 2);
	// The three handles are used up: the node is still added, but without an index of its own.
	EXPECT_TRUE(Add(xTree, 40, iIndex));
	EXPECT_EQ(iIndex, -1);

	xTree.Reset();
	EXPECT_EQ(xTree.m_pxFirstRoot, nullptr);
	EXPECT_EQ(xTree.GetNumberOfNodes(), 0);
	EXPECT_EQ(xTree.GetIndex(30), -1);
	EXPECT_TRUE(Add(xTree, 99, iIndex));
	EXPECT_EQ(iIndex, 0);
}

TEST(Kelvo_HashTreeTest, ATreeAtItsMaximumAddsNothingButStillFindsWhatItHolds)
{
	Kelvo_HashTree xTree(2);
	s32 iIndex;
	Add(xTree, 1, iIndex);
	Add(xTree, 2, iIndex);
	// Starts as true to show that a refused add writes false.
	bool bAdded = true;
	EXPECT_EQ(xTree.FindOrAdd(3, bAdded), nullptr);
	EXPECT_FALSE(bAdded);
	ASSERT_NE(xTree.FindOrAdd(2, bAdded), nullptr);
	EXPECT_FALSE(bAdded);
	EXPECT_EQ(xTree.GetNumberOfNodes(), 2);
}

TEST(Kelvo_HashTreeTest, ManyRandomHashesAreFoundAtTheirIndices)
{
	Kelvo_HashTree xTree;
	std::vector<u32> auHashes;
	u32 uState = 12345;
	for (int i = 0; i < 2000; ++i)
	{
		uState = uState * 1664525u + 1013904223u;
		// Skipping duplicates keeps each position equal to the expected index.
		if (std::find(auHashes.begin(), auHashes.end(), uState) == auHashes.end())
			auHashes.push_back(uState);
	}
	s32 iIndex;
	for (u32 uHash : auHashes)
		Add(xTree, uHash, iIndex);
	for (size_t i = 0; i < auHashes.size(); ++i)
		ASSERT_EQ(xTree.GetIndex(auHashes[i]), s32(i));
	EXPECT_TRUE(Ordered(xTree.m_pxFirstRoot, 0, u64(1) << 32));
}
