/*
 * Checks a heap that comes into being on the first allocation and then lasts for the rest of the
 * process. Tests of its creation and of fatal failures run in child processes and are judged by
 * exit code and stderr. The others share the parent's heap, so they compare the counters with
 * values read at their own start and free what they take.
 */
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Host/OS/Host_Exit.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/OS.h"

namespace
{
// The heap is created once per process: the tests that watch its creation run in a fresh one.
class Kelvo_Wii_MEM2DeathTest : public ::testing::Test
{
protected:
	// The threadsafe style re-executes the test binary for the child, so the child does not
	// inherit a heap that an earlier test created.
	void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

size_t Count(const std::string& s, const std::string& sPart)
{
	size_t uCount = 0;
	// Moving on by one character also counts overlapping matches: "aa" occurs twice in "aaa".
	for (size_t u = s.find(sPart); u != std::string::npos; u = s.find(sPart, u + 1))
		++uCount;
	return uCount;
}

TEST_F(Kelvo_Wii_MEM2DeathTest, TheHeapIsCreatedByTheFirstAllocateAndSaysSoOnce)
{
	// The option is in megabytes and the shift turns it into bytes: 1 gives 1048576.
	const std::string sLine = "Creating MEM2 heap: " + std::to_string(Host_GetOptions().m_uMem2MB << 20) + " bytes\n";
	// "before" directly followed by the line shows that nothing created the heap ahead of the
	// first Allocate; the count rules out a second creation.
	EXPECT_EXIT(
		{
			std::fputs("before\n", stderr);
			Kelvo_Wii_MEM2::Allocate(64, true);
			Kelvo_Wii_MEM2::Allocate(64, true);
			Host_Exit(0);
		},
		::testing::ExitedWithCode(0),
		::testing::AllOf(::testing::HasSubstr("before\n" + sLine),
			::testing::Truly([](const std::string& s) { return Count(s, "Creating MEM2 heap") == 1; })));
}

TEST_F(Kelvo_Wii_MEM2DeathTest, AHeapThatCannotBeCreatedPanics)
{
	// Raising the arena's low end to its high end leaves no room for a heap. Exit code 2 tells
	// this panic from the fatal screen's 3.
	EXPECT_EXIT(
		{
			OSSetMEM2ArenaLo(OSGetMEM2ArenaHi());
			Kelvo_Wii_MEM2::Allocate(64, false);
		},
		::testing::ExitedWithCode(2), "Kelvo_Wii_MEM2:43: .*MEM2 heap allocation error\\.");
}

TEST_F(Kelvo_Wii_MEM2DeathTest, AFatalRequestThatDoesNotFitEndsOnTheFatalScreen)
{
	EXPECT_EXIT(Kelvo_Wii_MEM2::Allocate(0xFFFFFFFFu, true), ::testing::ExitedWithCode(3), "Out of MEM2 memory\n$");
}

TEST(Kelvo_Wii_MEM2, BlocksAreAlignedAndCounted)
{
	const u32 uCount = Kelvo_Wii_MEM2::GetNumAllocations();
	void* p = Kelvo_Wii_MEM2::Allocate(100, true);
	// Read while the block is still held, so that the drop after Free can be measured; it may
	// exceed the 100 bytes asked for.
	const u32 uBytes = Kelvo_Wii_MEM2::GetAllocatedBytes();
	ASSERT_NE(nullptr, p);
	EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 32);
	EXPECT_EQ(uCount + 1, Kelvo_Wii_MEM2::GetNumAllocations());
	Kelvo_Wii_MEM2::Free(p);
	EXPECT_EQ(uCount, Kelvo_Wii_MEM2::GetNumAllocations());
	EXPECT_GE(uBytes, Kelvo_Wii_MEM2::GetAllocatedBytes() + 100);
}

// Blocks an earlier test of the process left allocated may split the free space, so the heap is
// exhausted block by block, largest first, until not even 4096 bytes fit.
TEST(Kelvo_Wii_MEM2, AnExhaustedHeapGivesNullWhenNotFatalAndChangesNothing)
{
	Kelvo_Wii_MEM2::Free(Kelvo_Wii_MEM2::Allocate(32, true)); // the heap exists from here on
	const u32 uCountBefore = Kelvo_Wii_MEM2::GetNumAllocations();
	const u32 uFree = Kelvo_Wii_MEM2::GetTotalSize() - Kelvo_Wii_MEM2::GetAllocatedBytes();
	std::vector<void*> apTaken;
	// With 21504 bytes free the sizes tried are 20480, 10240, 5120 and 4096.
	for (u32 uSize = uFree - 1024;; uSize = std::max(uSize / 2, 4096u))
	{
		while (void* p = Kelvo_Wii_MEM2::Allocate(uSize, false))
			apTaken.push_back(p);
		// Tested after the inner loop, so 4096 itself is also tried until it fails.
		if (uSize == 4096u)
			break;
	}
	ASSERT_FALSE(apTaken.empty());
	const u32 uCount = Kelvo_Wii_MEM2::GetNumAllocations();
	const u32 uBytes = Kelvo_Wii_MEM2::GetAllocatedBytes();
	EXPECT_EQ(uCountBefore + apTaken.size(), uCount);
	for (u32 uSize : {4096u, 0xFFFFFFFFu})
		EXPECT_EQ(nullptr, Kelvo_Wii_MEM2::Allocate(uSize, false)) << uSize;
	EXPECT_EQ(uCount, Kelvo_Wii_MEM2::GetNumAllocations());
	EXPECT_EQ(uBytes, Kelvo_Wii_MEM2::GetAllocatedBytes());
	// The heap outlives this test, so later ones need these blocks back.
	for (void* p : apTaken)
		Kelvo_Wii_MEM2::Free(p);
	EXPECT_EQ(uCountBefore, Kelvo_Wii_MEM2::GetNumAllocations());
}
} // namespace
