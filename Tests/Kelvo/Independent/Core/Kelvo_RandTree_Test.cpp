// The randomised tree keeps its keys searchable, its sizes right and its depth logarithmic through
// insertions in increasing order and deletions in any order; its choices are draws of the shared
// generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_RandTree.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"

namespace
{
// Drives the tree through insertions, deletions and lookups and, between them, has CheckedSize
// walk the nodes to compare their stored sizes and key order with what is really linked. The
// fixture saves the shared generator, seeds it with fixed values and puts it back, so the tree
// shapes repeat from run to run and other tests see no change. The index handed back by Insert and
// Delete is the node count at the key's insertion, not its rank among the keys.
typedef Kelvo_RandTree<unsigned int> Tree;

// The subtree's size, checking every stored size and the key order on the way.
u32 CheckedSize(const Tree::Node* pxNode, u64 uLow, u64 uHigh, u32& ruDepth)
{
	if (!pxNode)
	{
		ruDepth = 0;
		return 0;
	}
	// The allowed range is half-open, uLow included and uHigh excluded, and 64 bits wide so that a
	// bound one above the largest 32-bit key still fits.
	EXPECT_GE(u64(pxNode->m_xKey), uLow);
	EXPECT_LT(u64(pxNode->m_xKey), uHigh);
	u32 uLowerDepth, uHigherDepth;
	// A key of 10 leaves [uLow, 10) to the lower side and [11, uHigh) to the higher, so a
	// duplicate fails on either side. Widening comes before the + 1, which would otherwise wrap to
	// 0 at the largest key.
	const u32 uSize = CheckedSize(pxNode->m_pxLower, uLow, pxNode->m_xKey, uLowerDepth) +
					  CheckedSize(pxNode->m_pxHigher, u64(pxNode->m_xKey) + 1, uHigh, uHigherDepth) + 1;
	EXPECT_EQ(pxNode->m_uNumberOfNodes, uSize) << pxNode->m_xKey;
	ruDepth = std::max(uLowerDepth, uHigherDepth) + 1;
	return uSize;
}

class Kelvo_RandTreeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xSaved = Kelvo_Random::s_xSharedGenerator;
		Kelvo_Random::s_xSharedGenerator.Seed(0x2222, 0x3333);
	}
	void TearDown() override { Kelvo_Random::s_xSharedGenerator = m_xSaved; }
	Kelvo_RandomGenerator m_xSaved;
};
} // namespace

TEST_F(Kelvo_RandTreeTest, AThousandIdsInOrderThenDeletedShuffled)
{
	Tree xTree;
	s32 iIndex = -5;
	for (unsigned int u = 1; u <= 1000; ++u)
	{
		EXPECT_FALSE(xTree.Insert(u, iIndex));
		EXPECT_EQ(iIndex, s32(u - 1)) << "the node count before the insertion";
	}
	u32 uDepth = 0;
	EXPECT_EQ(CheckedSize(xTree.m_pxFirstRoot, 0, ~0ull, uDepth), 1000u);
	EXPECT_EQ(xTree.m_iNumberOfNodes, 1000);
	// Ten levels are the least that can hold 1000 keys (2^10 - 1 = 1023).
	EXPECT_LT(uDepth, 40u) << "a random tree's depth, not the 1000 of a list";

	std::vector<unsigned int> auOrder(1000);
	for (unsigned int u = 0; u < 1000; ++u)
		auOrder[u] = u + 1;
	std::reverse(auOrder.begin() + 100, auOrder.begin() + 700);
	// Deletion now runs 467 down to 101, 701 to 1000, 1 to 100, then 700 down to 468.
	std::rotate(auOrder.begin(), auOrder.begin() + 333, auOrder.end());
	for (size_t i = 0; i < auOrder.size(); ++i)
	{
		ASSERT_TRUE(xTree.Delete(auOrder[i], iIndex));
		// Indices are not renumbered: 468 goes last, when it is the only node, and still reports
		// 467.
		EXPECT_EQ(iIndex, s32(auOrder[i] - 1));
		EXPECT_FALSE(xTree.Delete(auOrder[i], iIndex)) << "gone";
		EXPECT_EQ(xTree.m_iNumberOfNodes, s32(999 - i));
		if (i % 50 == 0 || i > 990)
		{
			EXPECT_EQ(CheckedSize(xTree.m_pxFirstRoot, 0, ~0ull, uDepth), u32(999 - i));
			for (size_t j = i + 1; j < auOrder.size(); ++j)
				ASSERT_EQ(xTree.Find(auOrder[j]), s32(auOrder[j] - 1));
		}
	}
	EXPECT_EQ(xTree.m_pxFirstRoot, nullptr);
}

TEST_F(Kelvo_RandTreeTest, PresentAndAbsentKeysChangeNothing)
{
	Tree xTree;
	s32 iIndex = 0;
	for (unsigned int u : {50u, 20u, 80u})
		xTree.Insert(u, iIndex);
	EXPECT_EQ(iIndex, 2);
	const u32 uRootSize = xTree.m_pxFirstRoot->m_uNumberOfNodes;
	// The sizes on the search path must not stay raised when the key turns out to be present.
	EXPECT_TRUE(xTree.Insert(20, iIndex));
	EXPECT_EQ(iIndex, 1) << "the present key's index";
	EXPECT_FALSE(xTree.Delete(33, iIndex));
	EXPECT_EQ(xTree.m_pxFirstRoot->m_uNumberOfNodes, uRootSize);
	EXPECT_EQ(xTree.m_iNumberOfNodes, 3);

	EXPECT_EQ(xTree.FindByIndex(2)->m_xKey, 80u);
	EXPECT_EQ(xTree.FindByIndex(7), nullptr);
	EXPECT_EQ(xTree.Find(21), -1);
}

// A second key becomes the root when its one draw u = (v >> 1) / 2^31 is below 1 / 2; deleting the
// root of two nodes leaves the other as the root of size 1.
TEST_F(Kelvo_RandTreeTest, RootInsertionByItsDrawAndRootDeletion)
{
	int aiRoots[2] = {};
	for (int iTry = 0; iTry < 40; ++iTry)
	{
		Tree xTree;
		s32 iIndex = 0;
		xTree.Insert(10, iIndex);
		// The copy is taken after the first insertion, so it replays just the draw the second one
		// is about to take.
		Kelvo_RandomGenerator xReplay = Kelvo_Random::s_xSharedGenerator;
		const bool bAtRoot = double(xReplay.Next()) / 2147483648.0 < 0.5;
		xTree.Insert(iTry % 2 ? 5u : 15u, iIndex);
		// The next raw values agree only if the insertion advanced the shared generator exactly as
		// far as the single replayed draw.
		EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.NextRaw(), xReplay.NextRaw()) << "one draw";
		EXPECT_EQ(xTree.m_pxFirstRoot->m_xKey, bAtRoot ? (iTry % 2 ? 5u : 15u) : 10u);
		EXPECT_EQ(xTree.m_pxFirstRoot->m_uNumberOfNodes, 2u);
		++aiRoots[bAtRoot];

		const unsigned int uRoot = xTree.m_pxFirstRoot->m_xKey;
		ASSERT_TRUE(xTree.Delete(uRoot, iIndex));
		ASSERT_NE(xTree.m_pxFirstRoot, nullptr);
		EXPECT_NE(xTree.m_pxFirstRoot->m_xKey, uRoot);
		EXPECT_EQ(xTree.m_pxFirstRoot->m_uNumberOfNodes, 1u);
		EXPECT_EQ(xTree.m_pxFirstRoot->m_pxLower, nullptr);
		EXPECT_EQ(xTree.m_pxFirstRoot->m_pxHigher, nullptr);
	}
	// Both outcomes must occur often enough for the root and leaf paths to have been tested.
	EXPECT_GT(aiRoots[0], 5);
	EXPECT_GT(aiRoots[1], 5);
}
