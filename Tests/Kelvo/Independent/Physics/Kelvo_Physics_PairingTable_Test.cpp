// The pairing index against a plain map: inserts, finds and erases in a long shuffled sequence, across
// growth and with probe runs that wrap round the table's end.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "Kelvo/Independent/Physics/Kelvo_Physics_PairingTable.h"

namespace
{
typedef const Kelvo_Physics_RigidBodyInstance* BodyPtr;

BodyPtr FakeBody(u32 i) { return reinterpret_cast<BodyPtr>(static_cast<uintptr_t>(0x1000 + 16 * i)); }

TEST(Kelvo_Physics_PairingTable, MirrorsAMapThroughInsertsErasesAndGrowth)
{
	Kelvo_Physics_PairingTable xTable;
	std::map<std::pair<BodyPtr, BodyPtr>, void*> xReference;
	std::mt19937 xRandom(7);
	for (u32 uRound = 0; uRound < 20000; ++uRound)
	{
		const BodyPtr pxA = FakeBody(xRandom() % 64), pxB = FakeBody(xRandom() % 64);
		void* pNode = reinterpret_cast<void*>(static_cast<uintptr_t>(uRound + 1));
		if (xRandom() % 3 != 0)
		{
			ASSERT_TRUE(xTable.Insert(pxA, pxB, pNode));
			xReference[{pxA, pxB}] = pNode;
		}
		else
		{
			xTable.Erase(pxA, pxB);
			xReference.erase({pxA, pxB});
		}
		ASSERT_EQ(xTable.GetCount(), xReference.size());
	}
	for (u32 i = 0; i < 64; ++i)
		for (u32 j = 0; j < 64; ++j)
		{
			const auto it = xReference.find({FakeBody(i), FakeBody(j)});
			ASSERT_EQ(xTable.Find(FakeBody(i), FakeBody(j)), it == xReference.end() ? nullptr : it->second) << i << ' ' << j;
		}
	xTable.Clear();
	EXPECT_EQ(xTable.GetCount(), 0u);
	EXPECT_EQ(xTable.Find(FakeBody(1), FakeBody(2)), nullptr);
}
} // namespace
