// The global-illumination lookups on one core: 10,000 static lookups (the six nearest of 50,000
// samples in the search's tree, blended) at points spread over the samples' box, and the dynamic sum
// of 64 live photons; reported in microseconds per 10,000 lookups.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"

namespace
{
constexpr u32 kuSamples = 50001; // an odd cloud: every sample is in the tree
constexpr u32 kuLookups = 10000;
// Offset in the written chunk body at which the sample reader's cursor starts. The minima and
// scales are handed to the reader separately, so it must begin past everything that precedes the
// samples.
constexpr u32 kuGISNHeader = 116;

// The generator is seeded by the caller, so a given seed repeats the same cloud on each call.
// Height gets a quarter of the spread: with fHalf 200, x and z lie within 200 of zero and y within
// 50.
std::vector<Kelvo_Vector_3> Points(u32 uCount, u32 uSeed, f32 fHalf)
{
	std::mt19937 xRandom(uSeed);
	std::uniform_real_distribution<f32> xCoordinate(-fHalf, fHalf);
	std::vector<Kelvo_Vector_3> axPoints(uCount);
	for (Kelvo_Vector_3& rx : axPoints)
		rx = Kelvo_Vector_3(xCoordinate(xRandom), xCoordinate(xRandom) * 0.25f, xCoordinate(xRandom));
	return axPoints;
}

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, so the static flag keeps the costly build to the first call.
void LoadSamples()
{
	static bool s_bLoaded = false;
	if (s_bLoaded)
		return;
	s_bLoaded = true;
	std::vector<Tool_LightingChunkWriter::Sample> axCloud;
	u32 i = 0;
	for (const Kelvo_Vector_3& rx : Points(kuSamples, 7, 200.0f))
	{
		Tool_LightingChunkWriter::Sample xSample;
		xSample.m_xPosition = rx;
		// Varied but repeatable coefficients, whole numbers from 0 to 254: sample 1, coefficient 2
		// gets (7 + 26) % 255 = 33.
		for (u32 k = 0; k < 12; ++k)
			xSample.m_afCoefficients[k] = f32((i * 7 + k * 13) % 255);
		axCloud.push_back(xSample);
		++i;
	}
	const Tool_LightingChunkWriter::Solution xSolution = Tool_LightingChunkWriter::BuildSolution(axCloud);
	Tool_ChunkWriter xOut;
	Tool_LightingChunkWriter::WriteSolution(xOut, xSolution);
	const std::vector<u8> aucChunk = xOut.Body();
	// The cursor reads straight from aucChunk's storage, so the vector has to stay alive and
	// unresized until ReadSamples returns.
	Kelvo_BE_Cursor xCursor(aucChunk.data() + kuGISNHeader, aucChunk.size() - kuGISNHeader);
	f32 afMinimum[12], afScale[12];
	for (u32 k = 0; k < 12; ++k)
		afMinimum[k] = xSolution.m_afMinimum[k], afScale[k] = xSolution.m_afScale[k];
	const char* szWhy = "";
	u32 uBad = 0;
	Kelvo_GI_Solution::s_xHandler.ReadSamples(xCursor, u32(xSolution.m_axSamples.size()), afMinimum, afScale, szWhy, uBad);
}

// The lookups at 10,000 points spread a little beyond the samples' box.
template <typename Lookup> void Lookups(benchmark::State& rxState, Lookup&& fnLookup)
{
	// Drawn before the timed loop, so the cost of the random numbers stays out of the figure.
	const std::vector<Kelvo_Vector_3> axQueries = Points(kuLookups, 11, 210.0f);
	Kelvo_SphericalHarmonics_Order2_RGB xSH;
	for (auto _ : rxState)
		for (const Kelvo_Vector_3& rx : axQueries)
		{
			fnLookup(xSH, rx);
			benchmark::DoNotOptimize(xSH.m_afCoefficient[0]);
		}
	// One iteration is the whole set of queries, so the item rate counts single lookups while the
	// reported time covers 10,000.
	rxState.SetItemsProcessed(rxState.iterations() * kuLookups);
}

void BM_GI_StaticLookups(benchmark::State& rxState)
{
	LoadSamples();
	Lookups(rxState, [](auto& rxSH, const Kelvo_Vector_3& rx) { Kelvo_GI_Solution::s_xHandler.GetStaticIrradiance(rxSH, rx); });
}
BENCHMARK(BM_GI_StaticLookups)->Unit(benchmark::kMicrosecond);

void BM_GI_DynamicLookups(benchmark::State& rxState)
{
	// Set up and shut down within each call, so a repeated call makes its own 64 photons; both
	// steps fall outside the timed loop.
	Kelvo_Photon_System::Initialise();
	for (const Kelvo_Vector_3& rx : Points(64, 5, 200.0f))
	{
		Kelvo_Photon* pxPhoton = Kelvo_Photon_System::CreatePhoton();
		pxPhoton->m_xPosition = rx;
		pxPhoton->m_fRange = 60.0f;
		pxPhoton->m_fR = pxPhoton->m_fG = pxPhoton->m_fB = 1.0f;
	}
	Lookups(rxState, [](auto& rxSH, const Kelvo_Vector_3& rx) { Kelvo_GI_Solution::s_xHandler.GetDynamicIrradiance(rxSH, rx); });
	Kelvo_Photon_System::Shutdown();
}
BENCHMARK(BM_GI_DynamicLookups)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
