// The hash tree finds equal keys and sends lower keys down its lower side and higher ones down its
// higher side; it refuses duplicates, searches parent trees only when asked, keeps every other key
// reachable after any removal, visits in post-order and defers removals asked for during a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

namespace
{
typedef Kelvo_TemplateHashTree<u32> Tree_TemplateHashTree;

void Fill(Tree_TemplateHashTree& rxTree, const std::vector<u32>& rxKeys)
{
	for (u32 uKey : rxKeys)
		ASSERT_TRUE(rxTree.Add(uKey, uKey * 10u));
}

std::vector<u32> PostOrder(Tree_TemplateHashTree& rxTree)
{
	std::vector<u32> xKeys;
	rxTree.Traverse([&xKeys](u32 uHash, u32*) { xKeys.push_back(uHash); });
	return xKeys;
}

// Insertion orders that give a chain to the higher side, a chain to the lower side, a bushy tree and
// keys at both ends of the 32-bit range.
const std::vector<std::vector<u32>> kShapes = {
	{1, 2, 3, 4, 5, 6},
	{60, 50, 40, 30, 20, 10},
	{50, 20, 80, 10, 30, 70, 90, 25, 35, 75},
	{0x80000000u, 0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000001u, 1},
};

// Every key is found with its data; keys between, below and above them are not.
TEST(Kelvo_TemplateHashTree, LookupsFindEqualKeysOnly)
{
	for (const std::vector<u32>& rxKeys : kShapes)
	{
		Tree_TemplateHashTree xTree;
		Fill(xTree, rxKeys);
		for (u32 uKey : rxKeys)
		{
			u32* piData = xTree.GetDataByHash(uKey, false);
			ASSERT_NE(piData, nullptr) << uKey;
			EXPECT_EQ(*piData, uKey * 10u);
			for (u32 uNear : {uKey - 1, uKey + 1})
			{
				if (std::find(rxKeys.begin(), rxKeys.end(), uNear) == rxKeys.end())
				{
					EXPECT_EQ(xTree.GetDataByHash(uNear, false), nullptr) << uNear;
				}
			}
		}
		EXPECT_EQ(xTree.GetNumberOfNodes(), static_cast<int>(rxKeys.size()));
	}
}

TEST(Kelvo_TemplateHashTree, AddingAPresentHashLeavesTheTreeUnchanged)
{
	Tree_TemplateHashTree xTree;
	Fill(xTree, {50, 20, 80});
	EXPECT_FALSE(xTree.Add(20, 7));
	EXPECT_EQ(*xTree.GetDataByHash(20, false), 200u);
	EXPECT_EQ(xTree.GetNumberOfNodes(), 3);
	EXPECT_EQ(PostOrder(xTree), (std::vector<u32>{20, 80, 50}));
}

TEST(Kelvo_TemplateHashTree, ParentTreesAreSearchedOnlyWhenAsked)
{
	Tree_TemplateHashTree xGrandparent, xParent, xChild;
	xParent.SetParentTree(&xGrandparent);
	xChild.SetParentTree(&xParent);
	xGrandparent.Add(7, 1);
	xParent.Add(7, 2);
	xGrandparent.Add(9, 3);
	xChild.Add(5, 4);
	EXPECT_EQ(*xChild.GetDataByHash(7, true), 2u);
	EXPECT_EQ(*xChild.GetDataByHash(9, true), 3u);
	EXPECT_EQ(*xChild.GetDataByHash(5, true), 4u);
	EXPECT_EQ(xChild.GetDataByHash(9, false), nullptr);
	EXPECT_EQ(xChild.GetDataByHash(7, false), nullptr);
	EXPECT_EQ(xChild.GetDataByHash(6, true), nullptr);
}

// Removing any one key of any shape leaves every other key found and the count right.
TEST(Kelvo_TemplateHashTree, EveryOtherKeyStaysReachableAfterAnyRemoval)
{
	for (const std::vector<u32>& rxKeys : kShapes)
	{
		for (u32 uGone : rxKeys)
		{
			Tree_TemplateHashTree xTree;
			Fill(xTree, rxKeys);
			ASSERT_TRUE(xTree.Remove(uGone));
			EXPECT_FALSE(xTree.Remove(uGone));
			EXPECT_EQ(xTree.GetDataByHash(uGone, false), nullptr);
			for (u32 uKey : rxKeys)
			{
				if (uKey != uGone)
				{
					EXPECT_NE(xTree.GetDataByHash(uKey, false), nullptr) << uKey << " after removing " << uGone;
				}
			}
			EXPECT_EQ(xTree.GetNumberOfNodes(), static_cast<int>(rxKeys.size()) - 1);
			EXPECT_EQ(PostOrder(xTree).size(), rxKeys.size() - 1);
		}
	}
}

// A node with two children gives way to its lower child when the count is odd, its higher child when
// it is even; the other subtree hangs under the one that took its place.
TEST(Kelvo_TemplateHashTree, ANodeWithTwoChildrenGivesWayByTheParityOfTheCount)
{
	Tree_TemplateHashTree xOdd;
	Fill(xOdd, {50, 20, 80});
	xOdd.Remove(50);
	EXPECT_EQ(PostOrder(xOdd), (std::vector<u32>{80, 20}));

	Tree_TemplateHashTree xEven;
	Fill(xEven, {50, 20, 80, 90});
	xEven.Remove(50);
	EXPECT_EQ(PostOrder(xEven), (std::vector<u32>{20, 90, 80}));
}

TEST(Kelvo_TemplateHashTree, TraversalIsPostOrder)
{
	Tree_TemplateHashTree xTree;
	Fill(xTree, {50, 20, 80, 10, 30, 70});
	EXPECT_EQ(PostOrder(xTree), (std::vector<u32>{10, 30, 20, 70, 80, 50}));
}

// A walk may ask to remove any node, its own included: the data is still seen by the walk, and the
// removals happen when it ends. Additions are refused meanwhile.
TEST(Kelvo_TemplateHashTree, RemovalsDuringATraversalWaitForItsEnd)
{
	Tree_TemplateHashTree xTree;
	Fill(xTree, {50, 20, 80, 10, 30});
	std::vector<u32> xSeen;
	xTree.Traverse([&](u32 uHash, u32* piData) {
		xSeen.push_back(*piData);
		if (uHash == 10)
		{
			EXPECT_TRUE(xTree.Remove(50));
			EXPECT_TRUE(xTree.Remove(30));
		}
		xTree.Remove(uHash == 20 ? 20 : 12345);
		EXPECT_FALSE(xTree.Add(99, 0));
		EXPECT_NE(xTree.GetDataByHash(50, false), nullptr);
	});
	EXPECT_EQ(xSeen, (std::vector<u32>{100, 300, 200, 800, 500}));
	EXPECT_EQ(PostOrder(xTree), (std::vector<u32>{80, 10}));
	EXPECT_EQ(xTree.GetNumberOfNodes(), 2);
	EXPECT_TRUE(xTree.Add(99, 0));
}

TEST(Kelvo_TemplateHashTree, TheUserWalkStopsAtTheFirstFalse)
{
	Tree_TemplateHashTree xTree;
	Fill(xTree, {50, 20, 80, 10, 30});
	int iCalls = 0;
	const bool bCompleted = xTree.Traverse(
		[](u32 uHash, u32*, void* pUser) {
			++*static_cast<int*>(pUser);
			return uHash != 20;
		},
		&iCalls);
	EXPECT_FALSE(bCompleted);
	EXPECT_EQ(iCalls, 3);
	EXPECT_FALSE(xTree.IsTraversalInProgress());
	EXPECT_TRUE(xTree.Traverse([](u32, u32*, void*) { return true; }, nullptr));
}

// A walk started from inside another leaves the queued removals to the outer one, so the outer walk
// never meets a freed node.
TEST(Kelvo_TemplateHashTree, AnInnerTraversalLeavesRemovalsToTheOuterOne)
{
	Tree_TemplateHashTree xTree;
	Fill(xTree, {50, 20, 80});
	std::vector<u32> xOuter;
	xTree.Traverse([&](u32 uHash, u32*) {
		xOuter.push_back(uHash);
		if (uHash == 20)
		{
			xTree.Traverse([&](u32 uInner, u32*) { xTree.Remove(uInner); });
			EXPECT_EQ(xTree.GetNumberOfNodes(), 3);
			EXPECT_TRUE(xTree.IsTraversalInProgress());
		}
	});
	EXPECT_EQ(xOuter, (std::vector<u32>{20, 80, 50}));
	EXPECT_EQ(xTree.GetNumberOfNodes(), 0);
}

// Items are held by value: freeing a node destroys its item.
TEST(Kelvo_TemplateHashTree, ResetAndDestructionDestroyTheItems)
{
	std::shared_ptr<int> pxShared = std::make_shared<int>(1);
	{
		Kelvo_TemplateHashTree<std::shared_ptr<int>> xTree;
		for (u32 u = 1; u <= 4; ++u)
			xTree.Add(u, pxShared);
		EXPECT_EQ(pxShared.use_count(), 5);
		xTree.Remove(2);
		EXPECT_EQ(pxShared.use_count(), 4);
		xTree.Reset();
		EXPECT_EQ(pxShared.use_count(), 1);
		EXPECT_EQ(xTree.GetNumberOfNodes(), 0);
		xTree.Add(9, pxShared);
	}
	EXPECT_EQ(pxShared.use_count(), 1);
}
}
