// The noise tables are built once from the shared generator; the noise is 0 at lattice points, has
// period 16 and reports the derivatives of its own value; before the tables exist it is 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"

namespace
{
typedef Kelvo_PerlinNoise_System N;

// The tables and the shared generator are static, so each test begins without tables and with a
// known seed, and hands the generator back in the state it was found in.
class Kelvo_PerlinNoise : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xSaved = Kelvo_Random::s_xSharedGenerator;
		Forget();
		Kelvo_Random::s_xSharedGenerator.Seed(0x1357, 0x2468);
	}
	void TearDown() override
	{
		Forget();
		Kelvo_Random::s_xSharedGenerator = m_xSaved;
	}
	// The flag has to be cleared as well as the tables, since Initialise does nothing while it is
	// set.
	static void Forget()
	{
		N::s_bNoiseInitialised = false;
		std::fill(N::s_aiPermutation, N::s_aiPermutation + N::kiTableSize, 0);
		std::fill(N::s_axGradients, N::s_axGradients + N::kiTableSize, Kelvo_Vector_3(0, 0, 0));
	}
	Kelvo_RandomGenerator m_xSaved;
};
} // namespace

TEST_F(Kelvo_PerlinNoise, BuildsItsTablesOnceFromTheSharedGenerator)
{
	// The derivatives start at 1, so the zeros expected below must have been written by the calls.
	Kelvo_Vector_2 xDerivative(1, 1);
	float fDerivative = 1.0f;
	EXPECT_EQ(N::GetNoise(0.37f, &fDerivative), 0.0f) << "no tables yet";
	EXPECT_EQ(fDerivative, 0.0f);
	EXPECT_EQ(N::GetNoise(Kelvo_Vector_3(0.3f, 1.7f, 2.2f), &xDerivative), 0.0f);
	EXPECT_EQ(xDerivative.x, 0.0f);
	EXPECT_EQ(xDerivative.y, 0.0f);

	// The first gradient is the first triple of draws inside the shell 0.01 to 1, made unit length.
	Kelvo_RandomGenerator xReplay = Kelvo_Random::s_xSharedGenerator;
	Kelvo_Vector_3 xFirst;
	float fLengthSq;
	do
	{
		// A draw of 1073741824, half the range, maps to 0. Each try takes three draws in the order
		// x, y, z, and a rejected triple still uses them up.
		xFirst.x = -1.0f + 2.0f * float(xReplay.Next()) / 2147483648.0f;
		xFirst.y = -1.0f + 2.0f * float(xReplay.Next()) / 2147483648.0f;
		xFirst.z = -1.0f + 2.0f * float(xReplay.Next()) / 2147483648.0f;
		fLengthSq = xFirst * xFirst;
	} while (fLengthSq > 1.0f || fLengthSq < 0.01f);

	N::Initialise();
	EXPECT_TRUE(N::s_bNoiseInitialised);
	// Matches only if nothing else, such as the permutation, draws from the generator before the
	// first gradient.
	EXPECT_EQ(N::s_axGradients[0], xFirst / std::sqrt(fLengthSq));
	int aiSorted[16];
	std::copy(N::s_aiPermutation, N::s_aiPermutation + 16, aiSorted);
	// Sorted, a permutation of 16 entries must read 0 to 15, with no value missing or repeated.
	std::sort(aiSorted, aiSorted + 16);
	for (int i = 0; i < 16; ++i)
	{
		EXPECT_EQ(aiSorted[i], i);
		EXPECT_NEAR(std::sqrt(N::s_axGradients[i] * N::s_axGradients[i]), 1.0f, 1e-5f);
	}
	// Entries 16 to 33 repeat the table from its start. At i = 16 entry 32 is compared with entry
	// 16, which was already matched with entry 0.
	for (int i = 0; i < 18; ++i)
	{
		EXPECT_EQ(N::s_aiPermutation[16 + i], N::s_aiPermutation[i]);
		EXPECT_EQ(N::s_axGradients[16 + i], N::s_axGradients[i]);
	}

	int aiBefore[N::kiTableSize];
	std::copy(N::s_aiPermutation, N::s_aiPermutation + N::kiTableSize, aiBefore);
	Kelvo_RandomGenerator xAfter = Kelvo_Random::s_xSharedGenerator;
	N::Initialise();
	EXPECT_TRUE(std::equal(aiBefore, aiBefore + N::kiTableSize, N::s_aiPermutation));
	EXPECT_EQ(Kelvo_Random::s_xSharedGenerator.NextRaw(), xAfter.NextRaw()) << "a second call draws nothing";
}

TEST_F(Kelvo_PerlinNoise, ZeroAtLatticePointsPeriodicAndDifferentiable)
{
	N::Initialise();
	EXPECT_EQ(N::GetNoise(3.0f), 0.0f);
	EXPECT_EQ(N::GetNoise(-5.0f), 0.0f);
	EXPECT_EQ(N::GetNoise(Kelvo_Vector_3(1, 2, 3)), 0.0f);
	// Noise that was 0 everywhere would pass the period and derivative checks, so some sample has
	// to differ from it.
	bool bSomewhereNonZero = false;
	// Coordinates and steps in 256ths, so that the lattice offset adds no rounding.
	const float kfH = 1.0f / 256.0f;
	for (int k = 0; k < 50; ++k)
	{
		// The samples run from about -19.7 to 18.0, covering negative coordinates and more than
		// two periods.
		const float x = -20.0f + float(77 + 197 * k) / 256.0f;
		const float fNoise = N::GetNoise(x);
		bSomewhereNonZero |= std::fabs(fNoise) > 1e-3f;
		EXPECT_FLOAT_EQ(N::GetNoise(x + 16.0f), fNoise) << x;
		float fDerivative = 0.0f;
		N::GetNoise(x, &fDerivative);
		// The central difference over 1/256 to each side is itself an approximation, hence the
		// wide tolerance.
		EXPECT_NEAR(fDerivative, (N::GetNoise(x + kfH) - N::GetNoise(x - kfH)) / (2.0f * kfH), 1e-2f) << x;

		const Kelvo_Vector_3 p(x, 1.0f + float(31 + 101 * k) / 256.0f, 3.0f - float(53 + 149 * k) / 256.0f);
		const float fNoise3 = N::GetNoise(p);
		bSomewhereNonZero |= std::fabs(fNoise3) > 1e-3f;
		// Whole periods on each axis, one of them backwards and one doubled.
		EXPECT_FLOAT_EQ(N::GetNoise(p + Kelvo_Vector_3(16, -16, 32)), fNoise3) << x;
		Kelvo_Vector_2 xDerivative;
		N::GetNoise(p, &xDerivative);
		const Kelvo_Vector_3 dx(kfH, 0, 0), dy(0, kfH, 0);
		// The 3D noise reports its slope along x and y only, so z is not stepped.
		EXPECT_NEAR(xDerivative.x, (N::GetNoise(p + dx) - N::GetNoise(p - dx)) / (2.0f * kfH), 1e-2f) << x;
		EXPECT_NEAR(xDerivative.y, (N::GetNoise(p + dy) - N::GetNoise(p - dy)) / (2.0f * kfH), 1e-2f) << x;
	}
	EXPECT_TRUE(bSomewhereNonZero);
}
