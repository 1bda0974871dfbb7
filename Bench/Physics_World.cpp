// The whole physics world stepped through its frame update, on an easier case than the reference
// scene (Physics_ReferenceScene.cpp): boxes of half extent 0.5 dropped one by one, apart, from 2 to
// 12 m in a loose grid (no columns, so few boxes land on boxes and no piles form) onto a floor of
// 5,000 triangles (50 x 50 quads of 1 m with gently undulating heights) and a ramp, one fixed step of
// 0.02 s a frame, until every box sleeps. Each step is timed on its own; the program prints the
// mean, median and longest step in milliseconds and the step at which the last box fell asleep, for
// 200 and for 1,000 boxes. A run that has not put every box to sleep after 5,000 steps (100 s) stops
// there and says how many are still awake.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Bench/Bench_PhysicsWorld.h"
#include "Bench/Bench_SleepRun.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
const u32 kuMostSteps = 5000;

// A loose square grid over the floor and the ramp's lower half, 3 m in from the walls, each box at its
// own height of 2 to 12 m above the ground and turned a little, so that landings spread over time and
// some boxes meet.
std::vector<Kelvo_Physics_Object*> DropBoxes(int iCount, const Kelvo_Collision_Box& xBox)
{
	const int iPerRow = int(std::ceil(std::sqrt(f32(iCount))));
	const f32 fSpacingX = 44.0f / f32(iPerRow), fSpacingZ = 52.0f / f32(iPerRow);
	std::vector<Kelvo_Physics_Object*> apxBoxes;
	for (int i = 0; i < iCount; ++i)
	{
		Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_DYNAMIC);
		px->SetCollisionObject(&xBox);
		const f32 x = 3.0f + fSpacingX * (f32(i % iPerRow) + 0.5f), z = 3.0f + fSpacingZ * (f32(i / iPerRow) + 0.5f);
		const f32 fDrop = 2.0f + f32((i * 7919) % 101) * 0.1f;
		const f32 c = std::cos(0.1f * f32(i % 7)), s = std::sin(0.1f * f32(i % 7));
		px->SetOrientation(Kelvo_Matrix_3x3(c, -s, 0, s, c, 0, 0, 0, 1));
		px->TeleportTo(Kelvo_Vector_3(x, Bench_PhysicsWorld::GroundHeight(x, z) - 0.75f - fDrop, z));
		px->WakeUp();
		apxBoxes.push_back(px);
	}
	return apxBoxes;
}

void BM_LooseGridOfApartBoxesUntilAllSleep(benchmark::State& rxState)
{
	const int iCount = int(rxState.range(0));
	const Kelvo_Collision_Box xBox(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	Bench_SleepRun xRun;
	for (auto _ : rxState)
	{
		Kelvo_Physics_System::Reset();
		Bench_PhysicsWorld::Load();
		xRun.Run(DropBoxes(iCount, xBox), kuMostSteps);
	}
	xRun.Report(rxState, iCount);
	std::printf("\n");
	Kelvo_Physics_System::Reset();
	Kelvo_Physics_Environment::Reset();
}
BENCHMARK(BM_LooseGridOfApartBoxesUntilAllSleep)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
