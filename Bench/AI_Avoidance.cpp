// Non-player characters steering round each other: 64 characters with actor bodies in a crowd on a
// 20 x 20 waypoint grid (2 m apart, radius 1.5 m), 32 of them with a brain whose tactical layer runs
// each frame as the brain's movement does: its per-frame update (the close-actor cache rebuilt every
// 2 s, the rebuilds spread over the frames) and steering of a 2 m/s velocity towards a seeded
// destination, with the probe's waypoint test and the entity ray. The characters are then moved
// (untimed) along their steered velocities, and sent to a new destination on arriving. Reported per
// brain, with the velocities turned and the probes run per frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Bench/Bench_AICrowd.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"

namespace
{
constexpr f32 kfFrame = 1.0f / 60.0f;

void BM_AvoidanceSteering(benchmark::State& rxState)
{
	Bench_StartAIWorld(kfFrame, Bench_AICrowd::kiSide);
	{
		Bench_AICrowd xCrowd(1717);
		long lTurned = 0;
		const u32 uRaysBefore = Kelvo_LOS::s_uLOSTestCount;
		for (auto _ : rxState)
		{
			for (size_t i = 0; i < xCrowd.m_apxBrains.size(); ++i)
			{
				xCrowd.m_apxBrains[i]->m_pxTacticalSystem->PerFrameUpdate(kfFrame);
				lTurned += xCrowd.Steer(i);
			}
			rxState.PauseTiming();
			xCrowd.Move(kfFrame);
			rxState.ResumeTiming();
		}
		const double dFrames = Bench_AICrowd::ReportPerBrain(rxState, lTurned);
		rxState.counters["rays_per_frame"] = double(Kelvo_LOS::s_uLOSTestCount - uRaysBefore) / dFrames;
	}
	Bench_StopAIWorld();
}
BENCHMARK(BM_AvoidanceSteering)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
