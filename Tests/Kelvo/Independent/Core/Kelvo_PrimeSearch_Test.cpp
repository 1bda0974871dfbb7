// The prime-stride sequence gives every index below N exactly once, the starting position last,
// then -1 until a new order is built; N is bounded (0 gives an empty order, above the table's last
// prime gives that prime's order) and no draw can overflow the stride arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_PrimeSearch.h"

namespace
{
// Draws every residue class the stride formula looks at (mod 13, 7 and 5), their extremes, and the
// largest draws, whose stride product needs more than 31 bits for N = 13001.
const u32 kDraws[][4] = {
	{0, 0, 0, 0},
	{12, 6, 4, 7},
	{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
	{0, 0, 1, 0},
	{5, 3, 2, 1234567},
	{2147483640, 2147483641, 2147483642, 2147483643},
};

// The order from the current state: every index once, the last one the starting position.
std::vector<int> Drain(Kelvo_PrimeSearch& rxSearch)
{
	std::vector<int> xOrder;
	for (int iIndex = rxSearch.GetNext(); iIndex != -1; iIndex = rxSearch.GetNext())
		xOrder.push_back(iIndex);
	return xOrder;
}

void ExpectPermutation(const std::vector<int>& rxOrder, int iCount)
{
	ASSERT_EQ(static_cast<int>(rxOrder.size()), iCount);
	std::vector<bool> xSeen(iCount, false);
	for (int iIndex : rxOrder)
	{
		ASSERT_TRUE(iIndex >= 0 && iIndex < iCount) << iIndex;
		ASSERT_FALSE(xSeen[iIndex]) << iIndex << " twice";
		xSeen[iIndex] = true;
	}
}

struct SizeCase
{
	int m_iN;
	int m_iElements;
	int m_iPrime;
};

// The edges of the table: the smallest N, the last small prime and just past it, the largest prime
// and just past it (bounded to it), and far beyond.
TEST(Kelvo_PrimeSearch, EveryIndexOnceThenMinusOneAcrossTheTable)
{
	const SizeCase axCases[] = {
		{1, 1, 2},	   {2, 2, 2},		  {3, 3, 3},		 {4, 4, 5},			{5, 5, 5},
		{250, 250, 251}, {251, 251, 251},	  {252, 252, 509},	 {509, 509, 509},	{510, 510, 1009},
		{9902, 9902, 13001}, {13001, 13001, 13001}, {13002, 13001, 13001}, {1 << 30, 13001, 13001},
	};
	for (const SizeCase& rxCase : axCases)
	{
		Kelvo_PrimeSearch xSearch(rxCase.m_iN);
		EXPECT_EQ(xSearch.GetMaxElements(), rxCase.m_iElements);
		EXPECT_EQ(xSearch.GetCurrentPrime(), rxCase.m_iPrime) << rxCase.m_iN;
		for (const u32(&rauDraws)[4] : kDraws)
		{
			xSearch.Regenerate(rauDraws[0], rauDraws[1], rauDraws[2], rauDraws[3]);
			const std::vector<int> xOrder = Drain(xSearch);
			ExpectPermutation(xOrder, rxCase.m_iElements);
			EXPECT_EQ(xOrder.back(), static_cast<int>(rauDraws[3] % rxCase.m_iElements));
			EXPECT_EQ(xSearch.GetSearches(), rxCase.m_iPrime);
			EXPECT_EQ(xSearch.GetNext(), -1);
		}
	}
}

// Every small N with every residue of the draws: the stride is always prime to P.
TEST(Kelvo_PrimeSearch, EverySmallSizeWithEveryStrideResidue)
{
	for (int iN = 1; iN <= 60; ++iN)
	{
		Kelvo_PrimeSearch xSearch(iN);
		for (u32 uR1 = 0; uR1 < 13; ++uR1)
		{
			for (u32 uR3 = 0; uR3 < 5; ++uR3)
			{
				xSearch.Regenerate(uR1, uR1 * 3 + uR3, uR3, uR1 + 7 * uR3);
				ExpectPermutation(Drain(xSearch), iN);
			}
		}
	}
}

TEST(Kelvo_PrimeSearch, AnEmptyOrderForNoElements)
{
	for (int iN : {0, -5})
	{
		Kelvo_PrimeSearch xSearch(iN);
		EXPECT_EQ(xSearch.GetMaxElements(), 0);
		EXPECT_EQ(xSearch.GetNext(), -1);
		EXPECT_EQ(xSearch.GetNext(), -1);
		xSearch.Regenerate();
		EXPECT_EQ(xSearch.GetNext(), -1);
	}
}

// Orders from the shared generator: each is a permutation, the sequence stays at -1 once used up,
// and building again draws a new order for the same N.
TEST(Kelvo_PrimeSearch, RegenerateDrawsANewOrderForTheSameSize)
{
	Kelvo_PrimeSearch xSearch(5);
	const std::vector<int> xFirst = Drain(xSearch);
	ExpectPermutation(xFirst, 5);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(xSearch.GetNext(), -1);

	Kelvo_PrimeSearch xLarger(40);
	const std::vector<int> xOne = Drain(xLarger);
	xLarger.Regenerate();
	const std::vector<int> xTwo = Drain(xLarger);
	ExpectPermutation(xOne, 40);
	ExpectPermutation(xTwo, 40);
	EXPECT_NE(xOne, xTwo);
}
}
