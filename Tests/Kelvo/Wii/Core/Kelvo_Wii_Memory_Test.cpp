#include "Kelvo/Wii/Core/Kelvo_Wii_Memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"

namespace
{
TEST(Kelvo_Wii_Memory, TheSizeReportNamesTheMachineAndTheHeapIsAMultipleOf32)
{
	const struct
	{
		u32 m_uCreated;
		const char* m_szFirstLine;
		u32 m_uHeapSize;
	} axCases[] = {
		{24000000, "Detected 24Mb. Executable takes 1165824 bytes.\n", 23994976},
		{24000001, "Detected 48Mb. Executable takes 26331647 bytes.\n", 23994976},
		{16000032, "Detected 24Mb. Executable takes 9165792 bytes.\n", 15995008},
		// Larger than the console's memory: the figure stops at 0.
		{100000000, "Detected 48Mb. Executable takes 0 bytes.\n", 99994976},
	};
	for (const auto& rxCase : axCases)
	{
		::testing::internal::CaptureStderr();
		const u32 uHeapSize = Kelvo_Wii_SizeMainHeap(rxCase.m_uCreated);
		const std::string sOutput = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(std::string(rxCase.m_szFirstLine) + "Reserving 5000 bytes for OS.\nInitial heap size: " +
				std::to_string(rxCase.m_uHeapSize) + "\n",
			sOutput);
		EXPECT_EQ(rxCase.m_uHeapSize, uHeapSize);
		EXPECT_EQ(0u, uHeapSize % 32);
		EXPECT_LE(uHeapSize + 5000, rxCase.m_uCreated);
	}
}

// A stand-in for the operating-system heap: the hook asks it once, for the whole heap.
struct BlockSource
{
	static void* Allocate(u32 uBytes)
	{
		s_auRequests.push_back(uBytes);
		return s_pBlock;
	}
	static inline void* s_pBlock = nullptr;
	static inline std::vector<u32> s_auRequests;
};

TEST(Kelvo_Wii_Memory, TheArenaHookGivesItsWholeHeapOnceThenOnlyItsEnd)
{
	const uintptr_t kFail = ~uintptr_t(0);
	BlockSource::s_pBlock = reinterpret_cast<void*>(uintptr_t(0x10000020));
	BlockSource::s_auRequests.clear();
	bool bFirstRequest = true;
	uintptr_t uEnd = 0;
	const struct
	{
		s32 m_iSize;
		uintptr_t m_uAnswer;
	} axSteps[] = {
		{0, 0},			   // before the first positive request the end is not known yet
		{-4096, kFail},	   // nor does a negative one count as the first
		{64, 0x10001000},  // the block's start rounded up to 4096, whatever the size asked
		{4096, kFail},	   // every later non-zero request fails
		{-16, kFail},
		{0, 0x10000020 + 1000000},
		{1, kFail},
	};
	for (const auto& rxStep : axSteps)
		EXPECT_EQ(rxStep.m_uAnswer, Kelvo_Wii_AnswerHeapMemRequest(rxStep.m_iSize, bFirstRequest, 1000000, uEnd, BlockSource::Allocate))
			<< rxStep.m_iSize;
	EXPECT_EQ((std::vector<u32>{1000000}), BlockSource::s_auRequests);
	EXPECT_FALSE(bFirstRequest);

	// No block: the first request fails, and so does every later one.
	BlockSource::s_pBlock = nullptr;
	bFirstRequest = true;
	uEnd = 0;
	EXPECT_EQ(kFail, Kelvo_Wii_AnswerHeapMemRequest(64, bFirstRequest, 1000000, uEnd, BlockSource::Allocate));
	EXPECT_EQ(kFail, Kelvo_Wii_AnswerHeapMemRequest(64, bFirstRequest, 1000000, uEnd, BlockSource::Allocate));
}

// A private heap over the hook's logic: the allocator's top takes the whole block at its first
// request and can never grow.
struct HookedHeap
{
	static uintptr_t MoreCore(void* pContext, s32 iSize)
	{
		HookedHeap& rxHeap = *static_cast<HookedHeap*>(pContext);
		rxHeap.m_aiRequests.push_back(iSize);
		return Kelvo_Wii_AnswerHeapMemRequest(iSize, rxHeap.m_bFirstRequest, kHeapSize, rxHeap.m_uEnd, BlockSource::Allocate);
	}
	static void OutOfMemory(void* pContext) { ++static_cast<HookedHeap*>(pContext)->m_iOutOfMemory; }

	static constexpr u32 kHeapSize = 1 << 20;
	bool m_bFirstRequest = true;
	uintptr_t m_uEnd = 0;
	std::vector<s32> m_aiRequests;
	int m_iOutOfMemory = 0;
};

TEST(Kelvo_Wii_Memory, TheAllocatorTakesTheWholeHeapAtItsFirstRequest)
{
	std::unique_ptr<u8[]> pucStorage(new u8[HookedHeap::kHeapSize + 64]);
	BlockSource::s_pBlock = pucStorage.get() + 32;
	HookedHeap xHook;
	Kelvo_MallocState xHeap(HookedHeap::MoreCore, HookedHeap::OutOfMemory, &xHook);
	ASSERT_NE(nullptr, xHeap.Malloc(100));
	const uintptr_t uStart = (reinterpret_cast<uintptr_t>(BlockSource::s_pBlock) + 4095) & ~uintptr_t(4095);
	EXPECT_EQ(xHook.m_uEnd - uStart, xHeap.Mallinfo().arena);
	EXPECT_EQ(xHook.m_uEnd - uStart - 112, xHeap.Mallinfo().keepcost);
	EXPECT_EQ(2u, xHook.m_aiRequests.size()); // the region, then its end

	EXPECT_EQ(nullptr, xHeap.Malloc(HookedHeap::kHeapSize)); // more than is left: the hook refuses
	EXPECT_EQ(1, xHook.m_iOutOfMemory);
	EXPECT_NE(nullptr, xHeap.Malloc(HookedHeap::kHeapSize / 2));
	EXPECT_EQ(nullptr, xHeap.Check());
}

// The program's own main heap, built before main by the first static initialiser.
TEST(Kelvo_Wii_Memory, TheMainHeapSpansTheSizedHeap)
{
	EXPECT_EQ(0u, g_uHeapSize % 32);
	void* p = Kelvo_Malloc::malloc(16);
	const Kelvo_Mallinfo xInfo = Kelvo_Malloc::mallinfo();
	EXPECT_LE(xInfo.arena, g_uHeapSize);
	EXPECT_GT(xInfo.arena + 4096, g_uHeapSize);
	EXPECT_EQ(nullptr, Kelvo_Malloc::Check());
	Kelvo_Malloc::free(p);
}

TEST(Kelvo_Wii_MemoryDeathTest, RunningOutOfTheMainHeapEndsOnTheFatalScreen)
{
	EXPECT_EXIT(Kelvo_Malloc::malloc(~size_t(0) - 8), ::testing::ExitedWithCode(3), "^Out of MEM1 memory\n$");
	EXPECT_EXIT(Kelvo_Malloc::malloc(g_uHeapSize), ::testing::ExitedWithCode(3), "^Out of MEM1 memory\n$");
	EXPECT_EXIT(Kelvo_Malloc::memalign(1 << 20, g_uHeapSize - 4096), ::testing::ExitedWithCode(3), "Out of MEM1 memory");
}

// The release build's allocation operators come from the main heap.
TEST(Kelvo_Wii_Memory, OperatorNewUsesTheMainHeapInTheReleaseBuild)
{
#ifndef KELVO_ENGINE_OPERATOR_NEW
	GTEST_SKIP() << "the sanitizer build keeps the runtime's operator new";
#else
	struct alignas(256) Aligned
	{
		u8 m_auc[256];
	};
	const size_t uBefore = Kelvo_Malloc::mallinfo().uordblks;
	u8* pucBlock = new u8[100000];
	Aligned* pxAligned = new Aligned;
	// Keeps the optimiser from eliding the pairs of new and delete.
	asm volatile("" : : "r"(pucBlock), "r"(pxAligned) : "memory");
	EXPECT_GE(Kelvo_Malloc::mallinfo().uordblks, uBefore + 100000 + sizeof(Aligned));
	EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pxAligned) % 256);
	delete[] pucBlock;
	delete pxAligned;
	EXPECT_EQ(nullptr, Kelvo_Malloc::Check());
#endif
}
} // namespace
