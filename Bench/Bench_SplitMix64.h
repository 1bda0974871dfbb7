#pragma once
// The splitmix64 generator that ../shared/anchors' programs draw their scenes, files and traces from,
// with their draws: a double in [0, 1) from the top 53 bits, a range, and a remainder below n.
#include <cstdint>

struct Bench_SplitMix64
{
	uint64_t m_uState;
	uint64_t Next()
	{
		uint64_t z = (m_uState += 0x9E3779B97F4A7C15ull);
		z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
		z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
		return z ^ (z >> 31);
	}
	double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
	double Range(double a, double b) { return a + (b - a) * Uniform(); }
	uint64_t Below(uint64_t n) { return Next() % n; }
};
