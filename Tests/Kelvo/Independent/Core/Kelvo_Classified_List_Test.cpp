// The classified list walks its objects by ascending classification, sorts newly classified objects
// in lazily, takes its nodes from the system's pools, and while walks run only marks removed nodes:
// they, and the buckets they empty, go when the last walk ends.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Classified_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Combined_List.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"
#include "Kelvo_ContainerTestThing.h"

namespace
{
typedef Kelvo_ContainerTestThing Thing;

u32 InUse(const Kelvo_ResizingMempool* pxPool)
{
	u32 uCount = 0;
	for (const Kelvo_ResizingMempool_Node* px = pxPool->GetHeadOfPoolList(); px; px = px->m_pxNextNode)
		uCount += px->m_uNumberOfAllocatedBlocks;
	return uCount;
}
u32 EntryNodes() { return InUse(Kelvo_ClassifiedList_System::s_pxClassifiedNodePool); }
u32 Buckets() { return InUse(Kelvo_ClassifiedList_System::s_pxClassificationNodePool); }

std::vector<u32> Walk(Kelvo_Classified_List<Thing>& rxList)
{
	std::vector<u32> xGuids;
	for (Kelvo_Classified_List_It<Thing> xIt(rxList); !xIt.Done(); xIt.Next())
		xGuids.push_back(xIt.GetCurrent()->m_uGuid);
	return xGuids;
}

class Kelvo_Classified_List_Test : public testing::Test
{
protected:
	void SetUp() override { Kelvo_ClassifiedList_System::Initialise(); }
	void TearDown() override { Kelvo_ClassifiedList_System::Shutdown(); }
};

// Every insertion first sorts in those before it, each pushed at its bucket's head, so within a
// bucket the newest comes first; the unclassified object is not walked.
TEST_F(Kelvo_Classified_List_Test, WalksBucketsInAscendingClassification)
{
	Thing axThing[5] = {{1, 30}, {2, 10}, {3, 0}, {4, 20}, {5, 10}};
	Kelvo_Classified_List<Thing> xList;
	for (Thing& rx : axThing)
		xList.Add(&rx);
	EXPECT_EQ(Walk(xList), (std::vector<u32>{5, 2, 4, 1}));
	EXPECT_EQ(Buckets(), 3u);
	EXPECT_EQ(EntryNodes(), 5u);
}

TEST_F(Kelvo_Classified_List_Test, AnUnclassifiedObjectIsWalkedOnlyOnceItHasAClassification)
{
	Thing xEarly{1, 5}, xLate{2, 0};
	Kelvo_Classified_List<Thing> xList;
	xList.Add(&xLate);
	xList.Add(&xEarly);
	EXPECT_EQ(Walk(xList), std::vector<u32>{1});
	xLate.m_usClassification = 3;
	EXPECT_EQ(Walk(xList), (std::vector<u32>{2, 1}));
	EXPECT_EQ(xList.GetUnclassifiedList(), nullptr);
}

TEST_F(Kelvo_Classified_List_Test, RemovingTheCurrentObjectLeavesTheWalkAndFreesAtItsEnd)
{
	Thing xA{1, 4}, xB{2, 4}, xLone{3, 9}, xC{4, 12};
	Kelvo_Classified_List<Thing> xList;
	for (Thing* px : {&xA, &xB, &xLone, &xC})
		xList.Add(px);
	std::vector<u32> xSeen;
	{
		Kelvo_Classified_List_It<Thing> xIt(xList);
		for (; !xIt.Done(); xIt.Next())
		{
			xSeen.push_back(xIt.GetCurrent()->m_uGuid);
			if (xIt.GetCurrent() == &xLone || xIt.GetCurrent() == &xA)
			{
				EXPECT_TRUE(xList.Remove(xIt.GetCurrent()));
			}
		}
		EXPECT_EQ(EntryNodes(), 4u);
		EXPECT_EQ(Buckets(), 3u);
	}
	EXPECT_EQ(xSeen, (std::vector<u32>{2, 1, 3, 4}));
	EXPECT_EQ(EntryNodes(), 2u);
	EXPECT_EQ(Buckets(), 2u);
	EXPECT_EQ(Walk(xList), (std::vector<u32>{2, 4}));
}

// A removal in an inner walk, and one in the outer walk after it, both wait for the outer one.
TEST_F(Kelvo_Classified_List_Test, NestedWalksFreeNothingUntilTheLastEnds)
{
	Thing xA{1, 2}, xB{2, 2}, xC{3, 7};
	Kelvo_Classified_List<Thing> xList;
	for (Thing* px : {&xA, &xB, &xC})
		xList.Add(px);
	{
		Kelvo_Classified_List_It<Thing> xOuter(xList);
		{
			Kelvo_Classified_List_It<Thing> xInner(xList);
			xList.Remove(&xC);
		}
		EXPECT_EQ(EntryNodes(), 3u);
		xList.Remove(&xA);
		EXPECT_EQ(EntryNodes(), 3u);
		EXPECT_EQ(Buckets(), 2u);
		std::vector<u32> xSeen;
		for (; !xOuter.Done(); xOuter.Next())
			xSeen.push_back(xOuter.GetCurrent()->m_uGuid);
		EXPECT_EQ(xSeen, std::vector<u32>{2});
	}
	EXPECT_EQ(EntryNodes(), 1u);
	EXPECT_EQ(Buckets(), 1u);
}

// Taking an object out of the list during a walk and putting it back before the walk ends keeps one
// node, unmarked; a destroyed object is filed anew instead.
TEST_F(Kelvo_Classified_List_Test, AddingBackDuringAWalkRevivesTheMarkedNode)
{
	Thing xA{1, 2}, xB{2, 2};
	Kelvo_Classified_List<Thing> xList;
	xList.Add(&xA);
	xList.Add(&xB);
	{
		Kelvo_Classified_List_It<Thing> xIt(xList);
		xList.Remove(&xB);
		xList.Add(&xB);
		xList.Add(&xA);
		EXPECT_EQ(EntryNodes(), 2u);
		xA.m_bReadyToBeDestroyed = true;
		xList.Add(&xA);
		EXPECT_EQ(EntryNodes(), 3u);
	}
	EXPECT_EQ(Walk(xList), (std::vector<u32>{1, 2, 1}));
}

TEST_F(Kelvo_Classified_List_Test, OutsideAWalkRemovalIsAtOnceAndAnObjectAddedTwiceIsFiledTwice)
{
	Thing xA{1, 6}, xWaiting{2, 0};
	Kelvo_Classified_List<Thing> xList;
	xList.Add(&xA);
	xList.Add(&xA);
	xList.Add(&xWaiting);
	EXPECT_EQ(Walk(xList), (std::vector<u32>{1, 1}));
	EXPECT_TRUE(xList.Remove(&xA));
	EXPECT_EQ(EntryNodes(), 2u);
	EXPECT_TRUE(xList.Remove(&xA));
	EXPECT_FALSE(xList.Remove(&xA));
	EXPECT_EQ(Buckets(), 0u);
	{
		// An unclassified object goes at once even during a walk.
		Kelvo_Classified_List_It<Thing> xIt(xList);
		EXPECT_TRUE(xList.Remove(&xWaiting));
		EXPECT_EQ(EntryNodes(), 0u);
	}
}

TEST_F(Kelvo_Classified_List_Test, FindIfSearchesLiveNodesOfBucketsThenTheUnclassifiedPart)
{
	Thing xA{10, 2}, xB{20, 0}, xC{30, 3};
	Kelvo_Classified_List<Thing> xList;
	for (Thing* px : {&xA, &xB, &xC})
		xList.Add(px);
	xList.FileUnclassified();
	auto fnGuid = [](u32 uGuid) { return [uGuid](const Thing& rx) { return rx.m_uGuid == uGuid; }; };
	EXPECT_EQ(xList.FindIf(fnGuid(20)), &xB);
	EXPECT_EQ(xList.FindIf(fnGuid(30)), &xC);
	Kelvo_Classified_List_It<Thing> xIt(xList);
	xList.Remove(&xC);
	EXPECT_EQ(xList.FindIf(fnGuid(30)), nullptr);
}

// Nodes come from pool blocks of 256 entries and 64 buckets, returned as each block empties.
TEST_F(Kelvo_Classified_List_Test, NodesComeFromThePoolsAndGoBackWithTheirBlocks)
{
	std::vector<Thing> xThings(300);
	Kelvo_Classified_List<Thing> xList;
	for (u32 u = 0; u < xThings.size(); ++u)
	{
		xThings[u] = Thing{u, static_cast<u16>(u % 70 + 1)};
		ASSERT_TRUE(xList.Add(&xThings[u]));
	}
	EXPECT_EQ(Walk(xList).size(), 300u);
	EXPECT_EQ(EntryNodes(), 300u);
	EXPECT_EQ(Buckets(), 70u);
	EXPECT_NE(Kelvo_ClassifiedList_System::s_pxClassificationNodePool->GetHeadOfPoolList()->m_pxNextNode, nullptr);
	for (Thing& rx : xThings)
		xList.Remove(&rx);
	EXPECT_EQ(Kelvo_ClassifiedList_System::s_pxClassifiedNodePool->GetHeadOfPoolList(), nullptr);
	EXPECT_EQ(Kelvo_ClassifiedList_System::s_pxClassificationNodePool->GetHeadOfPoolList(), nullptr);
}

TEST(Kelvo_ClassifiedList_System, NoNodeCanBeHadOutsideItsLifetime)
{
	EXPECT_EQ(Kelvo_ClassifiedList_System::AllocateClassifiedNode(), nullptr);
	Thing xA{1, 1};
	Kelvo_Classified_List<Thing> xList;
	EXPECT_FALSE(xList.Add(&xA));
	Kelvo_ClassifiedList_System::Initialise();
	EXPECT_TRUE(xList.Add(&xA));
	// Shutting down frees the blocks whatever is in use; the list's destructor then leaves them be.
	Kelvo_ClassifiedList_System::Shutdown();
	EXPECT_FALSE(Kelvo_ClassifiedList_System::IsInitialised());
}

// The combined list files into both halves: GUID lookups by the hashed half, ordered walks by the
// classified half; a failed classified filing leaves the object in neither.
TEST_F(Kelvo_Classified_List_Test, CombinedListKeepsBothHalvesTogether)
{
	Thing xA{100, 5}, xB{101, 1};
	Kelvo_Combined_List<Thing> xList(32);
	EXPECT_TRUE(xList.Add(&xA));
	EXPECT_TRUE(xList.Add(&xB));
	EXPECT_EQ(xList.Find(100), &xA);
	EXPECT_EQ(Walk(xList.GetClassifiedList()), (std::vector<u32>{101, 100}));
	EXPECT_TRUE(xList.Remove(&xA));
	EXPECT_EQ(xList.Find(100), nullptr);
	EXPECT_EQ(Walk(xList.GetClassifiedList()), std::vector<u32>{101});
	Kelvo_ClassifiedList_System::Shutdown();
	Thing xC{102, 1};
	EXPECT_FALSE(xList.Add(&xC));
	EXPECT_EQ(xList.Find(102), nullptr);
}
}
