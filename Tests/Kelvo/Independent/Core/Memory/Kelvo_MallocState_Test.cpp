#include "Kelvo/Independent/Core/Memory/Kelvo_MallocState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "Tests/Kelvo/Independent/Core/Memory/Kelvo_MallocState_TestArena.h"

namespace
{
class Kelvo_MallocStateTest : public ::testing::Test
{
protected:
	void ExpectConsistent()
	{
		const Kelvo_Mallinfo xInfo = m_xHeap.Mallinfo();
		EXPECT_EQ(xInfo.arena, xInfo.uordblks + xInfo.fordblks);
		EXPECT_EQ(nullptr, m_xHeap.Check());
	}
	size_t InUse() { return m_xHeap.Mallinfo().uordblks; }

	Kelvo_MallocState_TestArena m_xArena{1 << 22};
	Kelvo_MallocState m_xHeap{Kelvo_MallocState_TestArena::MoreCore, Kelvo_MallocState_TestArena::OutOfMemory, &m_xArena};
};

TEST_F(Kelvo_MallocStateTest, MallinfoBeforeTheFirstAllocationAsksForNothing)
{
	const Kelvo_Mallinfo xInfo = m_xHeap.Mallinfo();
	EXPECT_EQ(0u, xInfo.arena);
	EXPECT_EQ(1u, xInfo.ordblks); // the empty top
	EXPECT_EQ(0u, xInfo.keepcost);
	EXPECT_EQ(0u, xInfo.uordblks);
	EXPECT_TRUE(m_xArena.m_aiRequests.empty());
}

// Each request takes its bytes plus one 8-byte size word, rounded up to 16, at least 32.
TEST_F(Kelvo_MallocStateTest, BlocksAreSixteenByteAlignedAndSizedByTheirRequests)
{
	const struct
	{
		size_t m_uRequest;
		size_t m_uBlock;
	} axCases[] = {{0, 32}, {1, 32}, {24, 32}, {25, 48}, {40, 48}, {56, 64}, {64, 80},
		{100, 112}, {1000, 1008}, {1016, 1024}, {4096, 4112}, {100000, 100016}};
	size_t uExpected = 0;
	std::vector<std::pair<u8*, size_t>> axBlocks;
	for (const auto& rxCase : axCases)
	{
		u8* puc = static_cast<u8*>(m_xHeap.Malloc(rxCase.m_uRequest));
		ASSERT_NE(nullptr, puc);
		EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(puc) % 16) << rxCase.m_uRequest;
		std::memset(puc, static_cast<int>(rxCase.m_uRequest & 0xFF), rxCase.m_uRequest);
		uExpected += rxCase.m_uBlock;
		EXPECT_EQ(uExpected, InUse()) << rxCase.m_uRequest;
		axBlocks.emplace_back(puc, rxCase.m_uRequest);
	}
	for (const auto& rxBlock : axBlocks)
		for (size_t u = 0; u < rxBlock.second; ++u)
			ASSERT_EQ(rxBlock.second & 0xFF, rxBlock.first[u]);
	const Kelvo_Mallinfo xInfo = m_xHeap.Mallinfo();
	EXPECT_EQ(1u, xInfo.ordblks);
	EXPECT_EQ(xInfo.keepcost, xInfo.fordblks);
	ExpectConsistent();
}

// The first request takes a page-rounded region; a start that is not aligned is corrected by a
// follow-up request that also page-aligns the end.
TEST(Kelvo_MallocStateRegion, FirstRegionIsAlignedAndLaterOnesExtendTheTop)
{
	Kelvo_MallocState_TestArena xArena(1 << 20, 8);
	Kelvo_MallocState xHeap(Kelvo_MallocState_TestArena::MoreCore, Kelvo_MallocState_TestArena::OutOfMemory, &xArena);
	void* p = xHeap.Malloc(100);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(xArena.m_pucStart) + 8, reinterpret_cast<uintptr_t>(p) - 16);
	EXPECT_EQ((std::vector<s32>{4096, 4088}), xArena.m_aiRequests);
	EXPECT_EQ(8184u, xHeap.Mallinfo().arena);
	EXPECT_EQ(8176u - 112u, xHeap.Mallinfo().keepcost);

	void* pLarge = xHeap.Malloc(20000);
	ASSERT_NE(nullptr, pLarge);
	EXPECT_EQ(3u, xArena.m_aiRequests.size());
	EXPECT_EQ(8184u + static_cast<size_t>(xArena.m_aiRequests[2]), xHeap.Mallinfo().arena);
	EXPECT_EQ(xHeap.Mallinfo().arena, xHeap.Mallinfo().usmblks);
	EXPECT_EQ(nullptr, xHeap.Check());

	// A source that answers elsewhere than the region's end breaks the contract: a failure.
	xArena.m_uGap = 4096;
	EXPECT_EQ(nullptr, xHeap.Malloc(100000));
	EXPECT_EQ(1, xArena.m_iOutOfMemory);
	EXPECT_NE(nullptr, xHeap.Malloc(100));
	EXPECT_EQ(nullptr, xHeap.Check());
}

TEST_F(Kelvo_MallocStateTest, FastBinsReuseLastFreedFirstAndMergeOnlyWhenConsolidated)
{
	void* pA = m_xHeap.Malloc(24);
	void* pB = m_xHeap.Malloc(24);
	void* pGuard = m_xHeap.Malloc(24);
	m_xHeap.Free(pA);
	m_xHeap.Free(pB);
	Kelvo_Mallinfo xInfo = m_xHeap.Mallinfo();
	EXPECT_EQ(2u, xInfo.smblks);
	EXPECT_EQ(64u, xInfo.fsmblks);
	EXPECT_EQ(1u, xInfo.ordblks); // neighbours in the fast bins do not merge
	EXPECT_EQ(pB, m_xHeap.Malloc(24));
	EXPECT_EQ(pA, m_xHeap.Malloc(24));
	EXPECT_EQ(0u, m_xHeap.Mallinfo().smblks);

	m_xHeap.Free(pA);
	m_xHeap.Free(pB);
	void* pLarge = m_xHeap.Malloc(2000); // a large request merges the fast bins first
	xInfo = m_xHeap.Mallinfo();
	EXPECT_EQ(0u, xInfo.smblks);
	EXPECT_EQ(2u, xInfo.ordblks);
	EXPECT_EQ(64u, xInfo.fordblks - xInfo.keepcost);
	EXPECT_EQ(pA, m_xHeap.Malloc(48)); // the merged pair serves a 48-byte request exactly
	m_xHeap.Free(pLarge);
	m_xHeap.Free(pGuard);
	ExpectConsistent();
}

TEST_F(Kelvo_MallocStateTest, FreedNeighboursMergeAndTheirSpaceIsReused)
{
	u8* apuc[4];
	for (u8*& rpuc : apuc)
		rpuc = static_cast<u8*>(m_xHeap.Malloc(200)); // 208-byte blocks; the last guards the top
	m_xHeap.Free(apuc[0]);
	m_xHeap.Free(apuc[2]);
	EXPECT_EQ(3u, m_xHeap.Mallinfo().ordblks);
	m_xHeap.Free(apuc[1]);
	EXPECT_EQ(2u, m_xHeap.Mallinfo().ordblks);
	EXPECT_EQ(3u * 208u, m_xHeap.Mallinfo().fordblks - m_xHeap.Mallinfo().keepcost);
	EXPECT_EQ(apuc[0], m_xHeap.Malloc(600));
	ExpectConsistent();

	const size_t uTop = m_xHeap.Mallinfo().keepcost;
	m_xHeap.Free(apuc[3]); // next to the top: the top takes it back
	EXPECT_EQ(uTop + 208u, m_xHeap.Mallinfo().keepcost);
	EXPECT_EQ(1u, m_xHeap.Mallinfo().ordblks);
}

// A large bin keeps its blocks largest first with one ring over the distinct sizes: a request takes the
// smallest size that fits and, of blocks of one size, the one that came first.
TEST_F(Kelvo_MallocStateTest, LargeBinsGiveTheBestFitAndTheOldestOfEqualSizes)
{
	// Blocks of 2512, 2208, 2208, 2048 and 2320 bytes (one bin), kept apart by blocks in use.
	void* ap[5];
	const size_t auRequest[5] = {2500, 2200, 2200, 2040, 2300};
	for (size_t i = 0; i < 5; ++i)
	{
		ap[i] = m_xHeap.Malloc(auRequest[i]);
		ASSERT_NE(nullptr, m_xHeap.Malloc(200));
	}
	for (void* p : ap)
		m_xHeap.Free(p);
	ASSERT_NE(nullptr, m_xHeap.Malloc(3000)); // sorts the five into their bin and comes from the top
	ExpectConsistent();

	const struct
	{
		size_t m_uRequest;
		int m_iExpected;
	} axCases[] = {{2100, 1}, {2100, 2}, {2300, 4}, {2400, 0}, {2000, 3}};
	for (const auto& rxCase : axCases)
	{
		EXPECT_EQ(ap[rxCase.m_iExpected], m_xHeap.Malloc(rxCase.m_uRequest)) << rxCase.m_uRequest;
		ExpectConsistent();
	}
}

// Freeing a block that is 128 KB or more after merging first merges the fast bins.
TEST_F(Kelvo_MallocStateTest, FreeingALargeRegionConsolidatesTheFastBins)
{
	const struct
	{
		size_t m_uBytes;
		size_t m_uFastLeft;
	} axCases[] = {{2000, 1}, {200000, 0}};
	for (const auto& rxCase : axCases)
	{
		void* pSmall = m_xHeap.Malloc(16);
		void* pBlock = m_xHeap.Malloc(rxCase.m_uBytes);
		void* pGuard = m_xHeap.Malloc(16);
		m_xHeap.Free(pSmall);
		m_xHeap.Free(pBlock);
		EXPECT_EQ(rxCase.m_uFastLeft, m_xHeap.Mallinfo().smblks) << rxCase.m_uBytes;
		m_xHeap.Free(pGuard);
		m_xHeap.Free(m_xHeap.Malloc(5000)); // empties the fast bins for the next case
		ExpectConsistent();
	}
}

// Up to 16 is plain malloc; larger alignments are raised to at least 32 and to a power of two.
TEST_F(Kelvo_MallocStateTest, MemalignRaisesItsAlignmentToAPowerOfTwo)
{
	const struct
	{
		size_t m_uAlignment;
		size_t m_uGiven;
	} axCases[] = {{0, 16}, {1, 16}, {8, 16}, {16, 16}, {17, 32}, {24, 32}, {32, 32}, {33, 64}, {48, 64},
		{64, 64}, {100, 128}, {256, 256}, {4096, 4096}};
	const size_t uBase = InUse();
	std::vector<void*> ap;
	for (const auto& rxCase : axCases)
		for (size_t uBytes : {1, 40, 100, 3000})
		{
			ap.push_back(m_xHeap.Malloc(8)); // moves the next block off any alignment by chance
			u8* puc = static_cast<u8*>(m_xHeap.Memalign(rxCase.m_uAlignment, uBytes));
			ASSERT_NE(nullptr, puc);
			EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(puc) % rxCase.m_uGiven)
				<< rxCase.m_uAlignment << " " << uBytes;
			std::memset(puc, 0xA5, uBytes);
			ap.push_back(puc);
		}
	ExpectConsistent();
	for (void* p : ap)
		m_xHeap.Free(p);
	EXPECT_EQ(uBase, InUse());
	ExpectConsistent();
}

TEST_F(Kelvo_MallocStateTest, ImpossibleRequestsReportOutOfMemory)
{
	const size_t uMax = ~size_t(0);
	EXPECT_EQ(nullptr, m_xHeap.Malloc(uMax));
	EXPECT_EQ(nullptr, m_xHeap.Malloc(uMax - 63)); // cannot be padded without wrapping
	EXPECT_EQ(nullptr, m_xHeap.Memalign(64, uMax - 100));
	EXPECT_EQ(nullptr, m_xHeap.Memalign(uMax, 16));
	EXPECT_EQ(nullptr, m_xHeap.Malloc(size_t(1) << 31)); // more than the source can ever give
	EXPECT_EQ(5, m_xArena.m_iOutOfMemory);
	EXPECT_NE(nullptr, m_xHeap.Malloc(10));
	ExpectConsistent();
}

TEST(Kelvo_MallocStateExhaustion, AnExhaustedHeapReportsEachFailureAndKeepsServingWhatFits)
{
	Kelvo_MallocState_TestArena xArena(64 * 1024);
	Kelvo_MallocState xHeap(Kelvo_MallocState_TestArena::MoreCore, Kelvo_MallocState_TestArena::OutOfMemory, &xArena);
	std::vector<void*> ap;
	while (void* p = xHeap.Malloc(1000))
		ap.push_back(p);
	EXPECT_EQ(1, xArena.m_iOutOfMemory);
	EXPECT_GE(ap.size(), 60u);
	EXPECT_LT(xHeap.Mallinfo().fordblks, 1008u + Kelvo_MallocState::kMinChunkSize);
	void* pSmall = xHeap.Malloc(100);
	EXPECT_NE(nullptr, pSmall);
	xHeap.Free(pSmall);
	for (void* p : ap)
		xHeap.Free(p);
	EXPECT_EQ(nullptr, xHeap.Check());
	for (size_t u = 0; u < ap.size(); ++u)
		EXPECT_NE(nullptr, xHeap.Malloc(1000)) << u;
	EXPECT_EQ(1, xArena.m_iOutOfMemory);
}

#ifndef NDEBUG
TEST(Kelvo_MallocStateDeathTest, TheCheckingBuildStopsOnADoubleFree)
{
	Kelvo_MallocState_TestArena xArena(1 << 20);
	Kelvo_MallocState xHeap(Kelvo_MallocState_TestArena::MoreCore, Kelvo_MallocState_TestArena::OutOfMemory, &xArena);
	for (size_t uBytes : {24, 500})
	{
		void* p = xHeap.Malloc(uBytes);
		xHeap.Malloc(16); // keeps the block off the top
		xHeap.Free(p);
		EXPECT_DEATH(xHeap.Free(p), "Assertion") << uBytes;
	}
}
#endif

// A few thousand mixed requests against a model of the live blocks: every block is aligned, lies
// inside the region, overlaps no other, and keeps its contents until it is freed.
TEST(Kelvo_MallocStateRandom, RandomAllocationsAndFreesKeepEveryBlockIntact)
{
	Kelvo_MallocState_TestArena xArena(16 << 20);
	Kelvo_MallocState xHeap(Kelvo_MallocState_TestArena::MoreCore, Kelvo_MallocState_TestArena::OutOfMemory, &xArena);
	struct Block
	{
		size_t m_uBytes;
		u8 m_ucFill;
	};
	std::map<uintptr_t, Block> xLive;
	std::mt19937 xRandom(20240611);
	auto Size = [&] {
		const u32 uKind = xRandom() % 100;
		return uKind < 60 ? xRandom() % 80 : uKind < 90 ? xRandom() % 2000 : uKind < 98 ? xRandom() % 40000 : xRandom() % 300000;
	};
	auto Verify = [&](uintptr_t u, const Block& rxBlock) {
		const u8* puc = reinterpret_cast<const u8*>(u);
		for (size_t i = 0; i < rxBlock.m_uBytes; ++i)
			if (puc[i] != rxBlock.m_ucFill)
				return false;
		return true;
	};
	for (int iStep = 0; iStep < 6000; ++iStep)
	{
		if (!xLive.empty() && xRandom() % 100 < 45)
		{
			auto it = xLive.begin();
			std::advance(it, xRandom() % xLive.size());
			ASSERT_TRUE(Verify(it->first, it->second)) << "step " << iStep;
			xHeap.Free(reinterpret_cast<void*>(it->first));
			xLive.erase(it);
			continue;
		}
		const size_t uBytes = Size();
		const size_t uAlign = xRandom() % 8 == 0 ? size_t(32) << (xRandom() % 5) : 0;
		u8* puc = static_cast<u8*>(uAlign ? xHeap.Memalign(uAlign, uBytes) : xHeap.Malloc(uBytes));
		ASSERT_NE(nullptr, puc) << "step " << iStep;
		const uintptr_t u = reinterpret_cast<uintptr_t>(puc);
		ASSERT_EQ(0u, u % (uAlign ? uAlign : 16));
		auto itNext = xLive.lower_bound(u);
		ASSERT_TRUE(itNext == xLive.end() || u + uBytes <= itNext->first) << "step " << iStep;
		ASSERT_TRUE(itNext == xLive.begin() || std::prev(itNext)->first + std::prev(itNext)->second.m_uBytes <= u);
		const Block xBlock = {uBytes, static_cast<u8>(xRandom())};
		std::memset(puc, xBlock.m_ucFill, uBytes);
		xLive.emplace(u, xBlock);
		if (iStep % 500 == 0)
		{
			ASSERT_EQ(nullptr, xHeap.Check()) << "step " << iStep;
		}
	}
	ASSERT_EQ(nullptr, xHeap.Check());
	for (const auto& rxEntry : xLive)
	{
		ASSERT_TRUE(Verify(rxEntry.first, rxEntry.second));
		xHeap.Free(reinterpret_cast<void*>(rxEntry.first));
	}
	const Kelvo_Mallinfo xInfo = xHeap.Mallinfo();
	EXPECT_EQ(0u, xInfo.uordblks);
	EXPECT_EQ(xInfo.arena, xInfo.fordblks);
	EXPECT_EQ(nullptr, xHeap.Check());
	EXPECT_EQ(0, xArena.m_iOutOfMemory);
}

// Host threads can be pre-empted anywhere: the heap's lock keeps it whole.
TEST(Kelvo_MallocStateThreads, ThreadsAllocatingAtOnceLeaveAConsistentHeap)
{
	Kelvo_MallocState_TestArena xArena(8 << 20);
	Kelvo_MallocState xHeap(Kelvo_MallocState_TestArena::MoreCore, Kelvo_MallocState_TestArena::OutOfMemory, &xArena);
	std::vector<std::thread> axThreads;
	for (u32 uThread = 0; uThread < 4; ++uThread)
		axThreads.emplace_back([&xHeap, uThread] {
			std::vector<u8*> apuc;
			for (u32 u = 0; u < 3000; ++u)
			{
				apuc.push_back(static_cast<u8*>(xHeap.Malloc((u * 37 + uThread) % 600 + 1)));
				*apuc.back() = static_cast<u8>(uThread);
				if (u % 3 == 2)
				{
					xHeap.Free(apuc.front());
					apuc.erase(apuc.begin());
				}
			}
			for (u8* puc : apuc)
				xHeap.Free(puc);
		});
	for (std::thread& rxThread : axThreads)
		rxThread.join();
	EXPECT_EQ(nullptr, xHeap.Check());
	EXPECT_EQ(0u, xHeap.Mallinfo().uordblks);
}
} // namespace
