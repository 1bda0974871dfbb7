// The fixed pool hands its elements out in address order, answers null when used up, and takes
// back freed elements first (last freed, first taken).
#include <gtest/gtest.h>

#include <set>

#include "Kelvo/Independent/Core/Kelvo_Mempool.h"

namespace
{
TEST(Kelvo_Mempool, HandsOutEveryElementOnceInAddressOrderThenNull)
{
	Kelvo_Mempool xPool(20, 4);
	u8* apucTaken[4];
	for (u8*& rpuc : apucTaken)
		rpuc = static_cast<u8*>(xPool.Allocate());
	for (int i = 1; i < 4; ++i)
		EXPECT_EQ(apucTaken[i] - apucTaken[i - 1], apucTaken[1] - apucTaken[0]) << i;
	EXPECT_GE(apucTaken[1] - apucTaken[0], 20);
	EXPECT_EQ(xPool.Allocate(), nullptr);
	EXPECT_EQ(xPool.GetNumAllocated(), 4);
}

TEST(Kelvo_Mempool, FreedElementsAreTakenAgainLastFreedFirst)
{
	Kelvo_Mempool xPool(16, 3);
	void* pA = xPool.Allocate();
	void* pB = xPool.Allocate();
	void* pC = xPool.Allocate();
	xPool.Free(pA);
	xPool.Free(pC);
	EXPECT_EQ(xPool.GetNumAllocated(), 1);
	EXPECT_EQ(xPool.Allocate(), pC);
	EXPECT_EQ(xPool.Allocate(), pA);
	EXPECT_EQ(xPool.Allocate(), nullptr);
	xPool.Free(pB);
	xPool.Free(nullptr);
	EXPECT_EQ(xPool.GetNumAllocated(), 2);
}

// An element smaller than a pointer still carries the free-list link, and every element can hold
// a pointer-aligned record.
TEST(Kelvo_Mempool, TinyElementsStillChainAndAreAligned)
{
	Kelvo_Mempool xPool(1, 8);
	std::set<void*> xSeen;
	while (void* p = xPool.Allocate())
	{
		EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
		*static_cast<u8*>(p) = 0xAB;
		xSeen.insert(p);
	}
	EXPECT_EQ(xSeen.size(), 8u);
	for (void* p : xSeen)
		EXPECT_TRUE(xPool.Contains(p));
	EXPECT_FALSE(xPool.Contains(static_cast<u8*>(*xSeen.begin()) + 1));
}
}
