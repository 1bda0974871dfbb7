// The hashed list files objects by GUID & (size - 1) at their bucket's head, walks buckets in index
// order, and while any walk runs only marks removed nodes; the marked nodes go when the last walk
// ends, however the walks nest.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo_ContainerTestThing.h"

namespace
{
typedef Kelvo_ContainerTestThing Thing;

std::vector<u32> Walk_HashedList(Kelvo_Hashed_List<Thing>& rxList)
{
	std::vector<u32> xGuids;
	for (Kelvo_Hashed_List_It<Thing> xIt(rxList); !xIt.Done(); xIt.Next())
		xGuids.push_back(xIt.GetCurrent()->m_uGuid);
	return xGuids;
}

// Nodes in the bucket, marked ones included.
u32 NodesInBucket(const Kelvo_Hashed_List<Thing>& rxList, u32 uGuid)
{
	u32 uCount = 0;
	for (auto* px = rxList.GetBucketHead(uGuid & (rxList.GetHashSize() - 1)); px; px = px->m_pxNext)
		++uCount;
	return uCount;
}

TEST(Kelvo_Hashed_List, WalksBucketsInIndexOrderEachFromItsNewestNode)
{
	Thing axThing[4] = {{5}, {1}, {2}, {9}};
	Kelvo_Hashed_List<Thing> xList(4);
	for (Thing& rx : axThing)
		xList.Add(&rx);
	EXPECT_EQ(Walk_HashedList(xList), (std::vector<u32>{9, 1, 5, 2}));
}

TEST(Kelvo_Hashed_List, FindsByGuidNewestFirstAndPassesOverRefusedObjects)
{
	Thing xOld{17}, xNew{17}, xOther{33};
	Kelvo_Hashed_List<Thing> xList(16);
	xList.Add(&xOld);
	xList.Add(&xOther);
	xList.Add(&xNew);
	EXPECT_EQ(xList.Find(17), &xNew);
	EXPECT_EQ(xList.Find(33), &xOther);
	EXPECT_EQ(xList.Find(1), nullptr);
	xNew.m_bReadyToBeDestroyed = true;
	EXPECT_EQ(xList.Find(17, [](const Thing& rx) { return !rx.IsReadyToBeDestroyed(); }), &xOld);
	EXPECT_TRUE(xList.Remove(&xNew));
	EXPECT_FALSE(xList.Remove(&xNew));
	EXPECT_EQ(xList.Find(17), &xOld);
	EXPECT_EQ(NodesInBucket(xList, 17), 2u);
}

// Where in a pair of nested walks the removal happens, the node stays (marked, unseen by lookups and
// walks) until the outer walk ends.
struct NestedRemoval
{
	const char* m_szWhen;
	int m_iWhen;
};
class Kelvo_Hashed_List_Nested : public testing::TestWithParam<NestedRemoval>
{
};

TEST_P(Kelvo_Hashed_List_Nested, FreesTheNodeOnlyWhenTheLastWalkEnds)
{
	enum { BEFORE_INNER, IN_INNER, AFTER_INNER };
	Thing xKeep{1}, xGone{6};
	Kelvo_Hashed_List<Thing> xList(4);
	xList.Add(&xKeep);
	xList.Add(&xGone);
	{
		Kelvo_Hashed_List_It<Thing> xOuter(xList);
		if (GetParam().m_iWhen == BEFORE_INNER)
			xList.Remove(&xGone);
		{
			Kelvo_Hashed_List_ConstIt<Thing> xInner(xList);
			EXPECT_EQ(xList.GetNumIterationsInProgress(), 2u);
			if (GetParam().m_iWhen == IN_INNER)
				xList.Remove(&xGone);
		}
		if (GetParam().m_iWhen == AFTER_INNER)
			xList.Remove(&xGone);
		EXPECT_EQ(NodesInBucket(xList, 6), 1u);
		EXPECT_EQ(xList.Find(6), nullptr);
		std::vector<u32> xSeen;
		for (; !xOuter.Done(); xOuter.Next())
			xSeen.push_back(xOuter.GetCurrent()->m_uGuid);
		EXPECT_EQ(xSeen, std::vector<u32>{1});
	}
	EXPECT_EQ(xList.GetNumIterationsInProgress(), 0u);
	EXPECT_EQ(NodesInBucket(xList, 6), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kelvo_Hashed_List, Kelvo_Hashed_List_Nested,
						 testing::Values(NestedRemoval{"BeforeInner", 0}, NestedRemoval{"InInner", 1},
										 NestedRemoval{"AfterInner", 2}),
						 [](const testing::TestParamInfo<NestedRemoval>& rxInfo) { return rxInfo.param.m_szWhen; });

// The walk may delete the object it stands on (the sanitizer build catches a walk that reads a
// freed node); every other object is still visited once.
TEST(Kelvo_Hashed_List, AWalkMayRemoveAndDeleteTheCurrentObject)
{
	Kelvo_Hashed_List<Thing> xList(2);
	for (u32 u = 1; u <= 6; ++u)
		xList.Add(new Thing{u});
	std::vector<u32> xSeen;
	for (Kelvo_Hashed_List_It<Thing> xIt(xList); !xIt.Done(); xIt.Next())
	{
		Thing* pxThing = xIt.GetCurrent();
		xSeen.push_back(pxThing->m_uGuid);
		xList.Remove(pxThing);
		delete pxThing;
	}
	EXPECT_EQ(xSeen, (std::vector<u32>{6, 4, 2, 5, 3, 1}));
	EXPECT_EQ(xList.GetBucketHead(0), nullptr);
	EXPECT_EQ(xList.GetBucketHead(1), nullptr);
}

// An object added during a walk is met only in a bucket the walk has not reached.
TEST(Kelvo_Hashed_List, AnObjectAddedDuringAWalkIsMetOnlyAhead)
{
	Thing xOne{1}, xTwo{2}, xBehind{4}, xAhead{7};
	Kelvo_Hashed_List<Thing> xList(4);
	xList.Add(&xOne);
	xList.Add(&xTwo);
	std::vector<u32> xSeen;
	for (Kelvo_Hashed_List_It<Thing> xIt(xList); !xIt.Done(); xIt.Next())
	{
		xSeen.push_back(xIt.GetCurrent()->m_uGuid);
		if (xIt.GetCurrent() == &xOne)
		{
			xList.Add(&xBehind);
			xList.Add(&xAhead);
		}
	}
	EXPECT_EQ(xSeen, (std::vector<u32>{1, 2, 7}));
	EXPECT_EQ(Walk_HashedList(xList), (std::vector<u32>{4, 1, 2, 7}));
}
}
