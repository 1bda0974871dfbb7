// The physics world on the reference scene of ../shared/anchors (Bench_ReferenceScene.h): 200 or
// 1,000 boxes dropped in columns onto the undulating 5,000-triangle floor and the tilted box ramp,
// stepped at the reference's fixed step (0.02 s, one step a frame) until every box sleeps or 8,000
// steps have run. Each step is timed on its own; the program prints the mean and median step in
// milliseconds, the median of the first 200 steps (the landing), the longest, the step at which the
// last box fell asleep (or how many are awake at the limit) and how many fell off the floor. Run it
// alternating with bullet_boxes N 8000 (built from ../shared/anchors) to read a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Bench/Bench_ReferenceScene.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
const u32 kuMostSteps = 8000;

std::vector<Kelvo_Physics_Object*> DropBoxes(int iCount, const Kelvo_Collision_Box& xBox)
{
	std::vector<Kelvo_Physics_Object*> apxBoxes;
	for (const Bench_ReferenceScene::Drop& rxDrop : Bench_ReferenceScene::Drops(iCount))
	{
		Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
		px->SetCollisionObject(&xBox);
		px->SetOrientation(rxDrop.m_xOrientation);
		px->TeleportTo(rxDrop.m_xPosition);
		px->WakeUp();
		apxBoxes.push_back(px);
	}
	return apxBoxes;
}

u32 CountAwake(const std::vector<Kelvo_Physics_Object*>& rapxBoxes)
{
	return u32(std::count_if(rapxBoxes.begin(), rapxBoxes.end(), [](const Kelvo_Physics_Object* px) { return !px->IsAsleep(); }));
}

double Median(std::vector<double> ad)
{
	std::sort(ad.begin(), ad.end());
	return ad.empty() ? 0.0 : ad[ad.size() / 2];
}

void BM_ReferenceSceneUntilAllSleep(benchmark::State& rxState)
{
	const int iCount = int(rxState.range(0));
	const Kelvo_Collision_Box xBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	std::vector<double> adStepMs;
	u32 uAllAsleepAt = 0, uAwake = 0, uFallen = 0;
	for (auto _ : rxState)
	{
		Kelvo_Physics_System::Reset();
		Tool_PhysicsEnvironmentWriter xWorld;
		Bench_ReferenceScene::Build(xWorld);
		xWorld.LoadIntoStaticWorld();
		const std::vector<Kelvo_Physics_Object*> apxBoxes = DropBoxes(iCount, xBox);
		adStepMs.clear();
		uAllAsleepAt = 0;
		Kelvo_Timers::s_fGameTime = Kelvo_Physics_System::GetTimeSlice();
		for (u32 uStep = 1; uStep <= kuMostSteps && !uAllAsleepAt; ++uStep)
		{
			const auto xStart = std::chrono::steady_clock::now();
			Kelvo_Physics_System::Update();
			const auto xEnd = std::chrono::steady_clock::now();
			adStepMs.push_back(std::chrono::duration<double, std::milli>(xEnd - xStart).count());
			uAwake = CountAwake(apxBoxes);
			if (uAwake == 0)
				uAllAsleepAt = uStep;
		}
		uFallen = u32(std::count_if(apxBoxes.begin(), apxBoxes.end(),
									[](Kelvo_Physics_Object* px) { return px->GetPosition().y > 5.0f; }));
	}
	double dSum = 0.0;
	for (const double d : adStepMs)
		dSum += d;
	const double dMean = dSum / double(adStepMs.size()), dMedian = Median(adStepMs);
	const double dLanding = Median(std::vector<double>(adStepMs.begin(), adStepMs.begin() + std::min<size_t>(200, adStepMs.size())));
	const double dMax = *std::max_element(adStepMs.begin(), adStepMs.end());
	std::printf("%d boxes: %zu steps, mean %.3f ms, median %.3f ms, first 200 median %.3f ms, max %.3f ms per step; ",
				iCount, adStepMs.size(), dMean, dMedian, dLanding, dMax);
	if (uAllAsleepAt)
		std::printf("all asleep at step %u; %u fell off\n", uAllAsleepAt, uFallen);
	else
		std::printf("%u still awake at step %u; %u fell off\n", uAwake, kuMostSteps, uFallen);
	rxState.counters["mean_ms"] = dMean;
	rxState.counters["median_ms"] = dMedian;
	rxState.counters["first200_median_ms"] = dLanding;
	rxState.counters["asleep_at_step"] = double(uAllAsleepAt);
	rxState.counters["awake_at_end"] = double(uAwake);
	Kelvo_Physics_System::Reset();
	Kelvo_Physics_Environment::Reset();
}
BENCHMARK(BM_ReferenceSceneUntilAllSleep)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
