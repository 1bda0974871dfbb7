// The AI system's frame over a crowd: the 32 brains and 64 characters of Bench_AICrowd.h, each frame one
// Quor_System::Update (every brain's per-frame update with its tactical layer's close-actor cache,
// rebuilt every 2 s and spread over the frames; the behaviour and knowledge schedulers; the sound
// registry's ageing; the mob centre every second and the attacked-targets timers), then every brain's
// avoidance steering of its 2 m/s velocity towards its destination, as its movement steers it. The
// characters are then moved (untimed) along their steered velocities. Reported per brain, with the
// velocities turned per frame and the mean number of characters in a brain's cache.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Bench/Bench_AICrowd.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

namespace
{
constexpr f32 kfFrame = 1.0f / 60.0f;

void BM_SystemUpdate(benchmark::State& rxState)
{
	Bench_StartAIWorld(kfFrame, Bench_AICrowd::kiSide);
	{
		Bench_AICrowd xCrowd(2929);
		long lTurned = 0;
		double dCached = 0.0;
		for (auto _ : rxState)
		{
			Kelvo_Timers::s_fLocalScaledTime += kfFrame;
			Quor_System::Update();
			for (size_t i = 0; i < xCrowd.m_apxBrains.size(); ++i)
				lTurned += xCrowd.Steer(i);
			rxState.PauseTiming();
			for (const Quor_Project_Brain* pxBrain : xCrowd.m_apxBrains)
				dCached += pxBrain->m_pxTacticalSystem->m_iNumCloseGuids;
			xCrowd.Move(kfFrame);
			rxState.ResumeTiming();
		}
		const double dFrames = Bench_AICrowd::ReportPerBrain(rxState, lTurned);
		rxState.counters["cached_per_brain"] = dCached / (dFrames * Bench_AICrowd::kiBrains);
	}
	Bench_StopAIWorld();
}
BENCHMARK(BM_SystemUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
