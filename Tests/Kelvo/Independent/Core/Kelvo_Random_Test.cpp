// The engine's random-number generators: the sequences for given seeds (worked out by hand from the
// step's definition), the draws derived from them, and the shared and seeded generators' start state.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Random.h"

namespace
{
TEST(Kelvo_Random, FirstStepFromTheStartState)
{
	Kelvo_RandomGenerator xGenerator(-1, 0);
	EXPECT_EQ(xGenerator.Next(), (1u << 31) - (1u << 15) - 1);
	EXPECT_EQ(static_cast<u32>(xGenerator.m_xGenerator.m_iHigh), 0xFFFFFFFFu - 0xFFFFu - 1); // 2^32 - 2^16 - 1
	EXPECT_EQ(xGenerator.m_xGenerator.m_iLow, xGenerator.m_xGenerator.m_iHigh);
}

TEST(Kelvo_Random, SequencesForGivenSeeds)
{
	struct Case
	{
		s32 iHigh, iLow;
		u32 auValues[6];
		s32 iFinalHigh, iFinalLow;
	} axCases[] = {
		{-1, 0, {0xfffeffff, 0xfffdfffd, 0xfff9fff9, 0xffefffee, 0xffd4ffd2, 0xff8dff89}, -7471223, -11927746},
		{0, 1, {0x1, 0x10002, 0x30005, 0x9000c, 0x19001e, 0x44004c}, 4456524, 6946943},
		{12345, -678, {0x3038fd5a, 0x2d932aec, 0x88b85333, 0x39b7018b, 0x21c6b415, 0xf6175039}, -166244295, 941194924},
		// Sums that overflow 32 bits wrap.
		{0x7fffffff, 0x7fffffff, {0x7fff7ffe, 0x7ffdfffc, 0x7ff9fff6, 0xffedffe8, 0xffcd7fc4, 0x7f76ff68}, 2138505064,
		 2133458691},
	};
	for (const Case& x : axCases)
	{
		Kelvo_RandomGenerator xRaw(x.iHigh, x.iLow), xDrawn(x.iHigh, x.iLow);
		for (u32 uValue : x.auValues)
		{
			EXPECT_EQ(xRaw.NextRaw(), uValue) << "seed " << x.iHigh << ", " << x.iLow;
			EXPECT_EQ(xDrawn.Next(), uValue >> 1);
		}
		EXPECT_EQ(xRaw.m_xGenerator.m_iHigh, x.iFinalHigh);
		EXPECT_EQ(xRaw.m_xGenerator.m_iLow, x.iFinalLow);
	}
}

TEST(Kelvo_Random, DerivedDrawsFromTheStartState)
{
	// The first five drawn values from the start state, and what each derived draw makes of them.
	struct Case
	{
		u32 uValue, uMod7;
		u32 uLowestPassingPercent; // (value mod 100) + 1
	} axCases[] = {
		{2147450879, 0, 80}, {2147418110, 5, 11}, {2147287036, 6, 37}, {2146959351, 5, 52}, {2146074601, 6, 2},
	};
	Kelvo_RandomGenerator xValue, xIndex, xPass, xFail, xUnit, xRange;
	for (const Case& x : axCases)
	{
		EXPECT_EQ(xValue.Next(), x.uValue);
		EXPECT_EQ(xIndex.NextBelow(7), x.uMod7);
		EXPECT_TRUE(xPass.PercentChance(x.uLowestPassingPercent));
		EXPECT_FALSE(xFail.PercentChance(x.uLowestPassingPercent - 1));
		EXPECT_FLOAT_EQ(xUnit.NextUnit(), static_cast<float>(x.uValue / 2147483648.0));
		EXPECT_FLOAT_EQ(xRange.NextInRange(-2.0f, 6.0f), static_cast<float>(-2.0 + 8.0 * (x.uValue / 2147483648.0)));
	}
	// An index below 0 has no answer; the draw is still taken.
	Kelvo_RandomGenerator xNone, xReference;
	EXPECT_EQ(xNone.NextBelow(0), 0u);
	xReference.Next();
	EXPECT_EQ(xNone.Next(), xReference.Next());
}

TEST(Kelvo_Random, UnitDrawStaysBelowOne)
{
	// High 0 and low -1 make the next step's value 0xFFFFFFFF: the largest drawn value, 2^31 - 1,
	// which rounds to exactly 1.0 in single precision.
	Kelvo_RandomGenerator xGenerator(0, -1);
	float fUnit = xGenerator.NextUnit();
	EXPECT_LT(fUnit, 1.0f);
	EXPECT_GT(fUnit, 0.9999999f);
}

TEST(Kelvo_Random, InitialiseRestartsBothGeneratorsAndEachKeepsItsOwnState)
{
	Kelvo_Random::s_xSharedGenerator.Seed(5, 6);
	Kelvo_Random::s_xSeededGenerator.Seed(7, 8);
	Kelvo_Random::Initialise();
	for (const Kelvo_RandomGenerator* pxGenerator :
		 {&Kelvo_Random::s_xSharedGenerator, &Kelvo_Random::s_xSeededGenerator})
	{
		EXPECT_EQ(pxGenerator->m_xGenerator.m_iHigh, -1);
		EXPECT_EQ(pxGenerator->m_xGenerator.m_iLow, 0);
	}
	// Drawing from the shared generator leaves the seeded one at its start.
	EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.Next(), 2147450879u);
	EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.Next(), 2147418110u);
	EXPECT_EQ(Kelvo_Random::s_xSeededGenerator.Next(), 2147450879u);
	Kelvo_Random::Initialise();
}
} // namespace
