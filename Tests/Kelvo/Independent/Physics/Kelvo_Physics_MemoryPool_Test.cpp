// The step's bump pool: records carved front to back, a full block chained rather than run past, and
// the chain replaced by one block of its size at the next rewind.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Physics/Kelvo_Physics_MemoryPool.h"

TEST(Kelvo_Physics_MemoryPool, AFullPoolGrowsKeepsItsRecordsAndSettlesOnOneBlock)
{
	Kelvo_Physics_MemoryPool xPool(64);
	EXPECT_EQ(xPool.GetCapacity(), 0u) << "nothing is taken before the first record";
	std::vector<u64*> apuRecords;
	for (u64 i = 0; i < 20; ++i)
	{
		u64* pu = static_cast<u64*>(xPool.Allocate(sizeof(u64)));
		ASSERT_NE(pu, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(pu) % 8, 0u);
		*pu = i;
		apuRecords.push_back(pu);
	}
	for (u64 i = 0; i < 20; ++i)
		EXPECT_EQ(*apuRecords[i], i) << "no record moved or was overwritten";
	EXPECT_EQ(xPool.GetBytesUsed(), 160u);
	const size_t uCapacity = xPool.GetCapacity();
	EXPECT_GE(uCapacity, 160u);

	xPool.Reset();
	EXPECT_EQ(xPool.GetBytesUsed(), 0u);
	EXPECT_EQ(xPool.Allocate(4), xPool.m_pucBuffer);
	EXPECT_EQ(xPool.GetCapacity(), uCapacity);
	EXPECT_EQ(xPool.m_pucBuffer + uCapacity, xPool.m_pucEndOfBuffer) << "one block";
	// A record larger than a whole block still fits.
	EXPECT_NE(xPool.Allocate(10 * uCapacity), nullptr);
	xPool.Release();
	EXPECT_EQ(xPool.GetCapacity(), 0u);
}
