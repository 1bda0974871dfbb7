// The tracking handle pool: records in blocks addressed by handles, the handle released last in a
// block handed out first, new blocks at the head, and look-ups that accept only handles in use.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool.h"

namespace
{
// Checks the order in which handles are taken and released, first on a single list and then on a
// pool that grows by blocks. The pool's records count themselves in g_iLive, which shows when a
// block is built and destroyed. The tests compare that count with absolute figures, so each pool
// has to be gone before the next test starts.
int g_iLive = 0;

// The count covers default construction and destruction only. A copied record would lower it at
// its end without having raised it.
struct Thing_TrackingHandlePool
{
	int m_iValue = 0;
	Thing_TrackingHandlePool() { ++g_iLive; }
	~Thing_TrackingHandlePool() { --g_iLive; }
};

TEST(Kelvo_Tracking_Handle_List, AReleasedHandleIsTheNextOneTakenAndUnusedHandlesAreIgnored)
{
	Kelvo_Tracking_Handle_List xList(4);
	EXPECT_EQ(xList.GetHandle(), 0);
	EXPECT_EQ(xList.GetHandle(), 1);
	EXPECT_EQ(xList.GetHandle(), 2);
	xList.ReleaseHandle(0);
	EXPECT_EQ(xList.GetNumberInUse(), 2);
	EXPECT_FALSE(xList.IsInUse(0));
	EXPECT_TRUE(xList.IsInUse(2));
	// Three releases that must do nothing: a handle already free, one not yet handed out and one
	// out of range. If the second release of 0 counted, 0 could be handed out twice.
	xList.ReleaseHandle(0);
	xList.ReleaseHandle(3);
	xList.ReleaseHandle(-1);
	EXPECT_EQ(xList.GetNumberInUse(), 2);
	EXPECT_EQ(xList.GetHandle(), 0);
	EXPECT_EQ(xList.GetHandle(), 3);
	EXPECT_EQ(xList.GetHandle(), -1);
}

TEST(Kelvo_TrackingHandlePool, ANinthRecordOpensASecondBlockAtTheHeadWhoseHandlesStartAtEight)
{
	{
		Kelvo_TrackingHandlePool<Thing_TrackingHandlePool> xPool(8);
		for (int i = 0; i < 9; ++i)
			EXPECT_EQ(xPool.AllocateHandle(), i);
		// Nine handles need two blocks of 8, hence 16 records.
		EXPECT_EQ(g_iLive, 16) << "a block constructs all its records";
		ASSERT_NE(xPool.m_pxHeadOfPoolList, nullptr);
		EXPECT_EQ(xPool.m_pxHeadOfPoolList->m_iLowestHandle, 8);

		// The handle released last in a block comes back first.
		xPool.ReleaseHandle(8);
		EXPECT_EQ(xPool.AllocateHandle(), 8);
		// The newer block, at the head, is searched first.
		xPool.ReleaseHandle(3);
		// Handle 3 is free in the older block, yet 9 comes first because the head block still has
		// room.
		EXPECT_EQ(xPool.AllocateHandle(), 9);
		EXPECT_EQ(xPool.AllocateHandle(), 10);
	}
	EXPECT_EQ(g_iLive, 0) << "the pool's end destroys every record";
}

TEST(Kelvo_TrackingHandlePool, AHandleReleasedInTheMiddleOfABlockIsHandedOutAgain)
{
	Kelvo_TrackingHandlePool<Thing_TrackingHandlePool> xPool(16);
	for (int i = 0; i < 8; ++i)
		xPool.AllocateHandle();
	xPool.ReleaseHandle(5);
	EXPECT_EQ(xPool.AllocateHandle(), 5);
	// With 5 taken again, 0 to 7 are all in use, so the next is 8.
	EXPECT_EQ(xPool.AllocateHandle(), 8);
}

TEST(Kelvo_TrackingHandlePool, LookUpsAcceptOnlyHandlesInUseAndRememberTheLastOne)
{
	// The first block covers handles 100 to 103, of which only 100 and 101 are handed out below.
	Kelvo_TrackingHandlePool<Thing_TrackingHandlePool> xPool(4, 100);
	const int iFirst = xPool.AllocateHandle();
	const int iSecond = xPool.AllocateHandle();
	EXPECT_EQ(iFirst, 100);
	Thing_TrackingHandlePool* pxSecond = xPool.GetElement(iSecond);
	ASSERT_NE(pxSecond, nullptr);
	EXPECT_EQ(xPool.m_iHandleOfLastUsedElement, iSecond);
	EXPECT_EQ(xPool.m_pxLastUsedElement, pxSecond);
	// Records of a block lie next to each other in handle order.
	EXPECT_EQ(xPool.GetElement(iFirst) + 1, pxSecond);
	EXPECT_EQ(xPool.GetElement(-1), nullptr);
	EXPECT_EQ(xPool.GetElement(102), nullptr) << "in a block's range but not handed out";
	EXPECT_EQ(xPool.GetElement(0), nullptr) << "below the start handle";
	EXPECT_EQ(xPool.GetElement(104), nullptr) << "in no block";
	// Looks the record up again so that it is the remembered one when it is released. The release
	// has to forget it, or the next look-up could return a freed record.
	xPool.GetElement(iSecond);
	xPool.ReleaseHandle(iSecond);
	EXPECT_EQ(xPool.m_iHandleOfLastUsedElement, -1);
	EXPECT_EQ(xPool.GetElement(iSecond), nullptr);
	xPool.Reset();
	EXPECT_EQ(xPool.m_pxHeadOfPoolList, nullptr);
	EXPECT_EQ(xPool.GetElement(iFirst), nullptr);
	EXPECT_EQ(g_iLive, 0);
}

TEST(Kelvo_TrackingHandlePool, AWalkVisitsEachBlockFromTheHeadAndItsHandlesFromTheLastInUse)
{
	Kelvo_TrackingHandlePool<Thing_TrackingHandlePool> xPool(2);
	for (int i = 0; i < 5; ++i)
		xPool.AllocateHandle();
	// The blocks hold 0-1, 2-3 and 4-5. With 2 released and 5 not handed out, the walk gives 4,
	// then 3, then 1 and 0.
	xPool.ReleaseHandle(2);
	std::vector<int> aiSeen;
	xPool.ForEachInUse([&](int iHandle, Thing_TrackingHandlePool& rxThing) {
		rxThing.m_iValue = iHandle;
		aiSeen.push_back(iHandle);
	});
	EXPECT_EQ(aiSeen, (std::vector<int>{4, 3, 1, 0}));
	EXPECT_EQ(xPool.GetElement(3)->m_iValue, 3);
}
} // namespace
