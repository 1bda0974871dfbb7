// The game's AI sound registry under a crowd's noises: 10,000 registrations from 50 sources, two kinds
// of noise (footsteps and impacts), 50 registrations a frame and the registry's ageing after each frame,
// at 0.1 s of game time a frame. Each source makes noise for 3 s and is then quiet for 3 s (the sources'
// phases staggered), so that entries are refreshed while their source sounds and age out of the list
// after it stops, and the entries' pages are made and freed as the list grows and shrinks. Reported per
// registration (the frames' ageing included), with the engine heap's allocations per registration (the
// pages and the list's nodes), the entries alive after a frame and the entries aged out per frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Bench/Bench_HeapCount.h"
#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Sound_Registry.h"

namespace
{
constexpr int kiRegistrations = 10000;
constexpr int kiSources = 50;
constexpr int kiPerFrame = 50;
constexpr int kiKinds = 2;
constexpr f32 kfFrame = 0.1f;
constexpr int kiPhaseFrames = 30; // 3 s sounding, then 3 s quiet

// A source that sounds in frame iFrame, drawn from those whose phase is on (half of them at any time).
u32 SoundingSource(int iFrame, Bench_SplitMix64& rxRandom)
{
	for (;;)
	{
		const int iSource = int(rxRandom.Below(kiSources));
		const int iPhase = iFrame + iSource * (2 * kiPhaseFrames) / kiSources;
		if ((iPhase / kiPhaseFrames) % 2 == 0)
			return u32(7000 + iSource);
	}
}

void BM_SoundRegistry(benchmark::State& rxState)
{
	if (!Bench_HeapCounted())
		rxState.SetLabel("allocations not counted");
	Kelvo_Timers::s_fGameTime = kfFrame;
	Quor_Project_Sound_Registry xRegistry;
	xRegistry.Initialise();
	Bench_SplitMix64 xRandom{8080};
	u64 uAllocations = 0;
	long lLive = 0, lAgedOut = 0, lFrames = 0;
	int iFrame = 0;
	for (auto _ : rxState)
	{
		const u64 uBefore = g_uAllocations;
		for (int iDone = 0; iDone < kiRegistrations; iDone += kiPerFrame, ++iFrame)
		{
			for (int i = 0; i < kiPerFrame; ++i)
			{
				const u32 uSource = SoundingSource(iFrame, xRandom);
				const u32 uKind = u32(xRandom.Below(kiKinds));
				const Kelvo_Vector_3 xWhere(f32(uSource % 10) * 3.0f, 0.0f, f32(uSource / 10) * 3.0f);
				xRegistry.RegisterSound(uSource, 1, xWhere, 10.0f + f32(uKind) * 10.0f, uKind);
			}
			const int iBefore = xRegistry.m_xEntryList.GetNumEntries();
			xRegistry.Update();
			lAgedOut += iBefore - xRegistry.m_xEntryList.GetNumEntries();
			lLive += xRegistry.m_xEntryList.GetNumEntries();
			++lFrames;
		}
		uAllocations += g_uAllocations - uBefore;
	}
	const double dRegistrations = double(std::max<benchmark::IterationCount>(rxState.iterations(), 1)) * kiRegistrations;
	const double dFrames = double(std::max(lFrames, 1L));
	rxState.counters["per_registration"] =
		benchmark::Counter(dRegistrations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["allocs_per_registration"] = double(uAllocations) / dRegistrations;
	rxState.counters["live_entries"] = double(lLive) / dFrames;
	rxState.counters["aged_out_per_frame"] = double(lAgedOut) / dFrames;
	xRegistry.Shutdown();
}
BENCHMARK(BM_SoundRegistry)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
