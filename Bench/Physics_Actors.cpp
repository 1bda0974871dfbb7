// The character controller over the benchmark floor of 5,000 triangles: 32 actors (boxes of
// 0.6 x 1.8 x 0.6) walking at 4 m/s for 1,000 fixed steps of 0.02 s, each along a circle of its own
// (its heading turns at 0.5 rad/s, a circle of 8 m radius), so that they cross the floor's sectors,
// the gentle slopes and, now and then, one of three thick walls standing among them or the world's
// walls round it. Figures in microseconds per actor per step:
// - "WorldStep": the physics world's whole update, one step a frame, shared out among the actors
//   (their moves, the broadphase, the pairings, islands and contact passes that they bring);
// - "MoveActorOnly": the controller alone, called for each actor as the world step calls it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Bench/Bench_PhysicsWorld.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
const int kiActors = 32;
const u32 kuSteps = 1000;
const f32 kfWalkSpeed = 4.0f;
const f32 kfTurnRate = 0.5f; // radians per second
const f32 kfHalfWidth = 0.3f, kfHalfHeight = 0.9f;

// A wall 0.2 thick from (xA, zA) to (xB, zB), 3 m high: two faces back to back, each facing out.
void AddThickWall(Tool_PhysicsEnvironmentWriter& rxWorld, f32 xA, f32 zA, f32 xB, f32 zB)
{
	const f32 fLength = std::hypot(xB - xA, zB - zA);
	const f32 dx = -(zB - zA) / fLength * 0.1f, dz = (xB - xA) / fLength * 0.1f;
	rxWorld.AddWall(xA - dx, zA - dz, xB - dx, zB - dz, -3.0f, 1.0f);
	rxWorld.AddWall(xB + dx, zB + dz, xA + dx, zA + dz, -3.0f, 1.0f);
}

void LoadWorld()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	Bench_PhysicsWorld::Build(xWorld);
	xWorld.NewSector();
	AddThickWall(xWorld, 16, 8, 16, 30);
	AddThickWall(xWorld, 34, 20, 34, 42);
	AddThickWall(xWorld, 12, 38, 30, 38);
	xWorld.LoadIntoStaticWorld();
}

struct Walker
{
	Kelvo_Physics_Object* m_pxObject;
	f32 m_fHeading;
	f32 m_fTurn; // radians per step, left or right
};

// Eight by four over the floor, standing on it, with headings and turning senses spread out.
std::vector<Walker> MakeWalkers(const Kelvo_Collision_Box& xShape)
{
	std::vector<Walker> axWalkers;
	const f32 fTurnPerStep = kfTurnRate * Kelvo_Physics_System::GetTimeSlice();
	for (int i = 0; i < kiActors; ++i)
	{
		const f32 x = 5.0f + 5.5f * f32(i % 8), z = 8.0f + 11.0f * f32(i / 8);
		Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		px->SetCollisionObject(&xShape);
		px->TeleportTo(Kelvo_Vector_3(x, Bench_PhysicsWorld::GroundHeight(x, z) - kfHalfHeight - 0.01f, z));
		axWalkers.push_back({px, 0.7f * f32(i), i % 2 ? fTurnPerStep : -fTurnPerStep});
	}
	return axWalkers;
}

void Steer(std::vector<Walker>& raxWalkers)
{
	for (Walker& rx : raxWalkers)
	{
		rx.m_fHeading += rx.m_fTurn;
		rx.m_pxObject->SetLinVelocity(
			Kelvo_Vector_3(kfWalkSpeed * std::cos(rx.m_fHeading), 0.0f, kfWalkSpeed * std::sin(rx.m_fHeading)));
	}
}

// The world step's share for one actor: gravity into its jump velocity, then the move.
void MoveAsTheWorldDoes(Kelvo_Physics_RigidBodyInstance& rxBody)
{
	const f32 dt = Kelvo_Physics_System::GetTimeSlice();
	rxBody.m_xJumpVelocity += rxBody.GetGravityDirection() * (Kelvo_Physics_System::GetGravityScalar() * dt);
	rxBody.MoveActor();
}

// Runs the 1,000 steps, timing only the physics; the steering between steps is not counted.
double RunSteps(std::vector<Walker>& raxWalkers, bool bWholeWorld)
{
	std::chrono::duration<double, std::micro> xTotal(0.0);
	Kelvo_Timers::s_fGameTime = Kelvo_Physics_System::GetTimeSlice();
	for (u32 uStep = 0; uStep < kuSteps; ++uStep)
	{
		Steer(raxWalkers);
		const auto xStart = std::chrono::steady_clock::now();
		if (bWholeWorld)
			Kelvo_Physics_System::Update();
		else
		{
			Kelvo_Physics_System::s_bFirstUpdateThisFrame = true;
			for (Walker& rx : raxWalkers)
				MoveAsTheWorldDoes(*rx.m_pxObject->m_pxRigidBodyInstance);
		}
		xTotal += std::chrono::steady_clock::now() - xStart;
	}
	return xTotal.count();
}

// How far the walkers got from where they started, on average, and how many stand on the floor.
void Report(benchmark::State& rxState, const std::vector<Walker>& raxWalkers,
			const std::vector<Kelvo_Vector_3>& axStarts, double dMicroseconds, const char* szName)
{
	f32 fDistance = 0.0f;
	int iOnFloor = 0;
	for (size_t i = 0; i < raxWalkers.size(); ++i)
	{
		const Kelvo_Vector_3& x = raxWalkers[i].m_pxObject->GetPosition();
		fDistance += std::hypot(x.x - axStarts[i].x, x.z - axStarts[i].z);
		iOnFloor += raxWalkers[i].m_pxObject->IsInContactWithFloor() ? 1 : 0;
	}
	const double dPerActorStep = dMicroseconds / (double(kuSteps) * kiActors);
	std::printf("%s: %.3f us per actor per step (%d actors, %u steps); mean distance from start %.1f m, %d on "
				"the floor at the end\n",
				szName, dPerActorStep, kiActors, kuSteps, fDistance / f32(raxWalkers.size()), iOnFloor);
	rxState.counters["us_per_actor_step"] = dPerActorStep;
}

void RunWalkers(benchmark::State& rxState, bool bWholeWorld, const char* szName)
{
	const Kelvo_Collision_Box xShape(-kfHalfWidth, kfHalfWidth, -kfHalfHeight, kfHalfHeight, -kfHalfWidth, kfHalfWidth);
	for (auto _ : rxState)
	{
		Kelvo_Physics_System::Reset();
		LoadWorld();
		std::vector<Walker> axWalkers = MakeWalkers(xShape);
		std::vector<Kelvo_Vector_3> axStarts;
		for (const Walker& rx : axWalkers)
			axStarts.push_back(rx.m_pxObject->GetPosition());
		const double dMicroseconds = RunSteps(axWalkers, bWholeWorld);
		rxState.SetIterationTime(dMicroseconds * 1e-6);
		Report(rxState, axWalkers, axStarts, dMicroseconds, szName);
	}
	Kelvo_Physics_System::Reset();
}

void BM_WorldStep(benchmark::State& rxState) { RunWalkers(rxState, true, "world step"); }
void BM_MoveActorOnly(benchmark::State& rxState) { RunWalkers(rxState, false, "MoveActor alone"); }

BENCHMARK(BM_WorldStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveActorOnly)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
