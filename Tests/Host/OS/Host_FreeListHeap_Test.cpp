/*
 * Runs the free-list heap and the expanded heap's allocator over one static arena. The first test
 * mixes random allocations and frees, checking each new block against a map of the live ones; the
 * second goes through the allocator interface. Both compare the free size at the end with the one
 * read before the first allocation, so a block that is not fully given back shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "Host/MEM/MEMExpHeap.h"
#include "Host/OS/Host_FreeListHeap.h"

namespace
{
alignas(64) u8 g_aucArena[1 << 20];
}

TEST(Host_FreeListHeap, AlignedBlocksDoNotOverlapAndFreeingRestoresEverything)
{
	Host_FreeListHeap xHeap;
	ASSERT_TRUE(xHeap.Create(g_aucArena, g_aucArena + sizeof(g_aucArena)));
	const size_t uInitialFree = xHeap.GetTotalFreeSize();
	// The fixed seed repeats the same sequence on every run.
	std::mt19937 xRandom(7);
	std::map<u8*, size_t> xLive;
	for (int i = 0; i < 4000; ++i)
	{
		if (xLive.empty() || xRandom() % 3 != 0)
		{
			const size_t uSize = 1 + xRandom() % 3000;
			// Gives 32, 64, 128 or 256, the last two stricter than the arena's own alignment.
			const size_t uAlign = size_t(32) << (xRandom() % 4);
			u8* p = static_cast<u8*>(xHeap.Allocate(uSize, uAlign));
			// Allocations outnumber frees two to one, so the arena can fill up; a null is no
			// failure here.
			if (!p)
				continue;
			ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % uAlign, 0u);
			// The map is ordered by address and p is not in it yet, so only the blocks on either
			// side can overlap it. Touching ends are allowed.
			auto xNext = xLive.lower_bound(p);
			if (xNext != xLive.end())
			{
				ASSERT_LE(p + uSize, xNext->first);
			}
			if (xNext != xLive.begin())
			{
				auto xPrev = std::prev(xNext);
				ASSERT_LE(xPrev->first + xPrev->second, p);
			}
			std::memset(p, 0xA5, uSize);
			xLive[p] = uSize;
		}
		else
		{
			auto xIt = xLive.begin();
			std::advance(xIt, xRandom() % xLive.size());
			xHeap.Free(xIt->first);
			xLive.erase(xIt);
		}
	}
	for (auto& [p, uSize] : xLive)
		xHeap.Free(p);
	EXPECT_EQ(xHeap.GetTotalFreeSize(), uInitialFree);
	EXPECT_NE(xHeap.Allocate(uInitialFree, 32), nullptr); // merged back into one block
}

TEST(MEMExpHeap, AllocatorGivesAlignedBlocksAndReportsFreeSize)
{
	MEMHeapHandle hHeap = MEMCreateExpHeapEx(g_aucArena, sizeof(g_aucArena), 0);
	ASSERT_NE(hHeap, MEM_HEAP_INVALID_HANDLE);
	MEMAllocator xAllocator;
	MEMInitAllocatorForExpHeap(&xAllocator, hHeap, 32);
	const u32 uFree = MEMGetTotalFreeSizeForExpHeap(hHeap);
	void* p = MEMAllocFromAllocator(&xAllocator, 1000);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
	// The heap may take more than the 1000 bytes asked for, hence a bound and not an exact size.
	EXPECT_LE(MEMGetTotalFreeSizeForExpHeap(hHeap), uFree - 1000);
	EXPECT_EQ(MEMAllocFromAllocator(&xAllocator, sizeof(g_aucArena)), nullptr);
	MEMFreeToAllocator(&xAllocator, p);
	EXPECT_EQ(MEMGetTotalFreeSizeForExpHeap(hHeap), uFree);
	MEMDestroyExpHeap(hHeap);
}
