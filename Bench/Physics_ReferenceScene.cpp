// The physics world on the reference scene of ../shared/anchors (Bench_ReferenceScene.h): 200 or
// 1,000 boxes dropped in columns onto the undulating 5,000-triangle floor and the tilted box ramp,
// stepped at the reference's fixed step (0.02 s, one step a frame) until every box sleeps or 8,000
// steps have run. Each step is timed on its own; the program prints the mean and median step in
// milliseconds, the median of the first 200 steps (the landing), the longest, the step at which the
// last box fell asleep (or how many are awake at the limit) and how many fell off the floor (the
// run does not wait for those: they fall for ever). Run it alternating with bullet_boxes N 8000
// (built from ../shared/anchors) to read a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Bench/Bench_ReferenceScene.h"
#include "Bench/Bench_SleepRun.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
const u32 kuMostSteps = 8000;
// 5 m below the floor, as the reference counts a box fallen off it.
const f32 kfFallenBelowY = 5.0f;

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

void BM_ReferenceSceneUntilAllSleep(benchmark::State& rxState)
{
	const int iCount = int(rxState.range(0));
	const Kelvo_Collision_Box xBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	Bench_SleepRun xRun;
	for (auto _ : rxState)
	{
		Kelvo_Physics_System::Reset();
		Tool_PhysicsEnvironmentWriter xWorld;
		Bench_ReferenceScene::Build(xWorld);
		xWorld.LoadIntoStaticWorld();
		const std::vector<Kelvo_Physics_Object*> apxBoxes = DropBoxes(iCount, xBox);
		xRun.Run(apxBoxes, kuMostSteps, kfFallenBelowY);
	}
	xRun.Report(rxState, iCount);
	std::printf("\n");
	Kelvo_Physics_System::Reset();
	Kelvo_Physics_Environment::Reset();
}
BENCHMARK(BM_ReferenceSceneUntilAllSleep)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
