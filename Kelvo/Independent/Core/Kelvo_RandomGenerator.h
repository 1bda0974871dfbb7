#pragma once
// A random-number generator: a Kelvo_Ranrot state and the draws made from it. Each draw takes one
// step; the drawn value is the step's value shifted right one bit, 0 to 2^31 - 1, from which the
// other forms derive (an index below n, a percentage test, a fraction in [0, 1)).
#include "Kelvo/Independent/Core/Kelvo_Ranrot.h"

class Kelvo_RandomGenerator
{
public:
	// The start state of every generator.
	static constexpr s32 StartHigh = -1;
	static constexpr s32 StartLow = 0;

	Kelvo_Ranrot m_xGenerator;

	constexpr Kelvo_RandomGenerator() : m_xGenerator{StartHigh, StartLow} {}
	constexpr Kelvo_RandomGenerator(s32 iHigh, s32 iLow) : m_xGenerator{iHigh, iLow} {}

	void Seed(s32 iHigh, s32 iLow) { m_xGenerator = Kelvo_Ranrot{iHigh, iLow}; }

	// The step's full 32-bit value, for callers that shift it themselves.
	u32 NextRaw() { return m_xGenerator.Step(); }
	// The drawn value, 0 to 2^31 - 1.
	u32 Next() { return m_xGenerator.Step() >> 1; }
	// An integer in [0, n): the drawn value mod n. n = 0 has no such integer and gives 0.
	u32 NextBelow(u32 n)
	{
		u32 uValue = Next();
		return n != 0 ? uValue % n : 0;
	}
	// Passes with a chance of uPercent in 100: uPercent >= (value mod 100) + 1.
	bool PercentChance(u32 uPercent) { return uPercent >= Next() % 100 + 1; }
	// A fraction in [0, 1): the drawn value / 2^31. In single precision the top 64 values would round
	// to 1.0; they give the largest float below 1 instead, so that the range stays half-open.
	f32 NextUnit()
	{
		f32 fValue = static_cast<f32>(Next()) * (1.0f / 2147483648.0f);
		return fValue < 1.0f ? fValue : 0.99999994f;
	}
	// A float from a to b: a + (b - a) times a fraction. The product's rounding can reach b itself.
	f32 NextInRange(f32 a, f32 b) { return a + (b - a) * NextUnit(); }
};
