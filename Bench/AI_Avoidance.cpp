// Non-player characters steering round each other: 64 characters with actor bodies in a crowd on a
// 20 x 20 waypoint grid (2 m apart, radius 1.5 m), 32 of them with a brain whose tactical layer runs
// each frame as the brain's movement does: its per-frame update (the close-actor cache rebuilt every
// 2 s, the rebuilds spread over the frames) and steering of a 2 m/s velocity towards a seeded
// destination, with the probe's waypoint test and the entity ray. The characters are then moved
// (untimed) along their steered velocities, and sent to a new destination on arriving. Reported per
// brain, with the velocities turned and the probes run per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Bench/Bench_AIWorld.h"
#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

namespace
{
constexpr int kiSide = 20;
constexpr int kiActors = 64;
constexpr int kiBrains = 32;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr f32 kfSpeed = 2.0f;

Kelvo_Vector_3 SeededPlace(Bench_SplitMix64& rxRandom)
{
	return Bench_NavGridCentre(int(rxRandom.Below(u64(kiSide * kiSide))), kiSide);
}

void BM_AvoidanceSteering(benchmark::State& rxState)
{
	Bench_StartAIWorld(kfFrame, kiSide);
	Bench_SplitMix64 xRandom{1717};
	std::vector<Vand_ServerEntity_Actor*> apxActors;
	std::vector<Quor_Project_Brain*> apxBrains;
	for (int i = 0; i < kiActors; ++i)
	{
		auto* pxActor = new Vand_ServerEntity_Actor(u32(5000 + i));
		pxActor->m_fHealth = 100.0f;
		pxActor->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		pxActor->SetPosition(SeededPlace(xRandom));
		apxActors.push_back(pxActor);
		if (i >= kiBrains)
			continue;
		auto* pxBrain = new Quor_Project_Brain(pxActor);
		pxActor->m_pxBrain = pxBrain;
		pxBrain->Initialise();
		pxBrain->m_pxTacticalSystem->SetUseCharAvoid(true);
		// Spread the cache rebuilds over two seconds of frames.
		pxBrain->m_pxTacticalSystem->m_fCacheUpdateTimer = 2.0f * f32(i) / f32(kiBrains);
		pxBrain->m_xCurrentDestination = SeededPlace(xRandom);
		apxBrains.push_back(pxBrain);
	}
	long lTurned = 0;
	const u32 uRaysBefore = Kelvo_LOS::s_uLOSTestCount;
	std::vector<Kelvo_Vector_3> axVelocities(apxBrains.size());
	for (auto _ : rxState)
	{
		for (size_t i = 0; i < apxBrains.size(); ++i)
		{
			Quor_Project_Brain& rxBrain = *apxBrains[i];
			Quor_Project_Tactical_System& rxTactics = *rxBrain.m_pxTacticalSystem;
			rxTactics.PerFrameUpdate(kfFrame);
			Kelvo_Vector_3 xVelocity = rxBrain.m_xCurrentDestination - rxBrain.m_pxMyServerActor->GetPosition();
			xVelocity.y = 0.0f;
			xVelocity.Normalise();
			xVelocity *= kfSpeed;
			lTurned += rxTactics.AddAvoidanceSteering(xVelocity, false);
			axVelocities[i] = xVelocity;
		}
		rxState.PauseTiming();
		for (size_t i = 0; i < apxBrains.size(); ++i)
		{
			Quor_Project_Brain& rxBrain = *apxBrains[i];
			Vand_ServerEntity_Actor& rxActor = *rxBrain.m_pxMyServerActor;
			rxActor.m_pxDynamicObject->SetVelocities(axVelocities[i], Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
			rxActor.SetPosition(rxActor.GetPosition() + axVelocities[i] * kfFrame);
			if ((rxBrain.m_xCurrentDestination - rxActor.GetPosition()).MagnitudeSquared() < 1.0f)
				rxBrain.m_xCurrentDestination = SeededPlace(xRandom);
		}
		rxState.ResumeTiming();
	}
	const double dFrames = double(std::max<benchmark::IterationCount>(rxState.iterations(), 1));
	rxState.counters["per_brain"] =
		benchmark::Counter(double(rxState.iterations()) * kiBrains, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["turned_per_frame"] = double(lTurned) / dFrames;
	rxState.counters["rays_per_frame"] = double(Kelvo_LOS::s_uLOSTestCount - uRaysBefore) / dFrames;
	for (Vand_ServerEntity_Actor* pxActor : apxActors)
		delete pxActor; // and its brain
	Bench_StopAIWorld();
}
BENCHMARK(BM_AvoidanceSteering)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
