#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(Kelvo_ResourceAllocator, AZeroCountOrElementSizeGivesNullAndStillSucceeds)
{
	const size_t aauCases[][2] = {{0, 4}, {4, 0}, {0, 0}};
	for (const auto& rauCase : aauCases)
	{
		void* pv = &pv; // anything but null
		EXPECT_TRUE(Kelvo_ResourceAllocator::AllocateMemoryBlock(pv, rauCase[0], rauCase[1], 32));
		EXPECT_EQ(nullptr, pv) << rauCase[0] << " x " << rauCase[1];
	}
}

TEST(Kelvo_ResourceAllocator, BlocksHaveTheirAlignmentAndAreFreedOnce)
{
	for (KELVO_ALIGN_ID uAlignment : {4u, 32u, 256u})
	{
		u32* puData = nullptr;
		EXPECT_TRUE(Kelvo_ResourceAllocator::AllocateMemoryBlock(puData, 1000, sizeof(u32), uAlignment));
		ASSERT_NE(nullptr, puData);
		EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(puData) % uAlignment);
		std::memset(puData, 0x5A, 1000 * sizeof(u32));
		EXPECT_TRUE(Kelvo_ResourceAllocator::DeallocateMemoryBlock(puData));
		EXPECT_EQ(nullptr, puData);
		EXPECT_FALSE(Kelvo_ResourceAllocator::DeallocateMemoryBlock(puData));
	}
}

// A count read from a file times its element size must never wrap into a small block that the
// reader then overruns: a product beyond 32 bits ends on the fatal screen, even one whose 64-bit
// value wraps to 0.
TEST(Kelvo_ResourceAllocatorDeathTest, AnImpossibleProductEndsOnTheFatalScreen)
{
	const size_t aauCases[][2] = {{size_t(1) << 32, 1}, {0x10000, 0x10001}, {~size_t(0), 2}, {(size_t(1) << 63) + 1, 2},
		{size_t(1) << 63, 2}};
	for (const auto& rauCase : aauCases)
		EXPECT_EXIT(
			{
				void* pv = nullptr;
				Kelvo_ResourceAllocator::AllocateMemoryBlock(pv, rauCase[0], rauCase[1], 4);
			},
			::testing::ExitedWithCode(3), "Out of MEM1 memory")
			<< rauCase[0] << " x " << rauCase[1];
}

TEST(Kelvo_ResourceAllocator, TheTagStackHoldsSixteenAndPopsUnspecifiedWhenEmpty)
{
	for (int i = 0; i < Kelvo_ResourceAllocator::kResourceStackSize; ++i)
		Kelvo_ResourceAllocator::PopResource(); // whatever earlier code left
	for (int i = 1; i <= 17; ++i)
		Kelvo_ResourceAllocator::PushResource(static_cast<KELVO_RESOURCE_TYPE>(i));
	for (int i = 16; i >= 1; --i)
		EXPECT_EQ(static_cast<KELVO_RESOURCE_TYPE>(i), Kelvo_ResourceAllocator::PopResource());
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(KELVO_RESOURCE_UNSPECIFIED, Kelvo_ResourceAllocator::PopResource());
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_TEXTURE);
	EXPECT_EQ(KELVO_RESOURCE_TEXTURE, Kelvo_ResourceAllocator::PopResource());
}
} // namespace
