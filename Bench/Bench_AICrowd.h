#pragma once
// A crowd of non-player characters for the AI benchmarks that steer: 64 characters with actor bodies
// placed on seeded waypoints of a 20 x 20 grid (2 m apart, radius 1.5 m), the first 32 with a brain
// whose tactical layer avoids other characters, each brain with a seeded destination. The close-actor
// cache rebuilds (every 2 s) are spread over the frames. Start the AI world (Bench_AIWorld.h) with
// kiSide first; deleting the crowd deletes the characters and their brains.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "Bench/Bench_AIWorld.h"
#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

class Bench_AICrowd
{
public:
	static constexpr int kiSide = 20;
	static constexpr int kiActors = 64;
	static constexpr int kiBrains = 32;
	static constexpr f32 kfSpeed = 2.0f;

	explicit Bench_AICrowd(u64 uSeed) : m_xRandom{uSeed}
	{
		for (int i = 0; i < kiActors; ++i)
		{
			auto* pxActor = new Vand_ServerEntity_Actor(u32(5000 + i));
			pxActor->m_fHealth = 100.0f;
			pxActor->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
			pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
			pxActor->SetPosition(SeededPlace());
			m_apxActors.push_back(pxActor);
			if (i >= kiBrains)
				continue;
			auto* pxBrain = new Quor_Project_Brain(pxActor);
			pxActor->m_pxBrain = pxBrain;
			pxBrain->Initialise();
			pxBrain->m_pxTacticalSystem->SetUseCharAvoid(true);
			pxBrain->m_pxTacticalSystem->m_fCacheUpdateTimer = 2.0f * f32(i) / f32(kiBrains);
			pxBrain->m_xCurrentDestination = SeededPlace();
			m_apxBrains.push_back(pxBrain);
		}
		m_axVelocities.resize(m_apxBrains.size());
	}
	~Bench_AICrowd()
	{
		for (Vand_ServerEntity_Actor* pxActor : m_apxActors)
			delete pxActor; // and its brain
	}
	Bench_AICrowd(const Bench_AICrowd&) = delete;
	Bench_AICrowd& operator=(const Bench_AICrowd&) = delete;

	// Brain i's steering of a kfSpeed velocity towards its destination, kept for Move; whether
	// avoidance turned it.
	bool Steer(size_t i)
	{
		Quor_Project_Brain& rxBrain = *m_apxBrains[i];
		Kelvo_Vector_3 xVelocity = rxBrain.m_xCurrentDestination - rxBrain.m_pxMyServerActor->GetPosition();
		xVelocity.y = 0.0f;
		xVelocity.Normalise();
		xVelocity *= kfSpeed;
		const bool bTurned = rxBrain.m_pxTacticalSystem->AddAvoidanceSteering(xVelocity, false);
		m_axVelocities[i] = xVelocity;
		return bTurned;
	}

	// Every brain's character moved fFrame along its steered velocity, and sent to a new destination
	// on arriving.
	void Move(f32 fFrame)
	{
		for (size_t i = 0; i < m_apxBrains.size(); ++i)
		{
			Quor_Project_Brain& rxBrain = *m_apxBrains[i];
			Vand_ServerEntity_Actor& rxActor = *rxBrain.m_pxMyServerActor;
			rxActor.m_pxDynamicObject->SetVelocities(m_axVelocities[i], Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
			rxActor.SetPosition(rxActor.GetPosition() + m_axVelocities[i] * fFrame);
			if ((rxBrain.m_xCurrentDestination - rxActor.GetPosition()).MagnitudeSquared() < 1.0f)
				rxBrain.m_xCurrentDestination = SeededPlace();
		}
	}

	// The counters of a crowd benchmark whose iterations are frames: time per brain and velocities
	// turned per frame (lTurned in all). Returns the frames run.
	static double ReportPerBrain(benchmark::State& rxState, long lTurned)
	{
		const double dFrames = double(std::max<benchmark::IterationCount>(rxState.iterations(), 1));
		rxState.counters["per_brain"] =
			benchmark::Counter(double(rxState.iterations()) * kiBrains, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
		rxState.counters["turned_per_frame"] = double(lTurned) / dFrames;
		return dFrames;
	}

	std::vector<Vand_ServerEntity_Actor*> m_apxActors;
	std::vector<Quor_Project_Brain*> m_apxBrains;

private:
	Kelvo_Vector_3 SeededPlace() { return Bench_NavGridCentre(int(m_xRandom.Below(u64(kiSide * kiSide))), kiSide); }

	Bench_SplitMix64 m_xRandom;
	std::vector<Kelvo_Vector_3> m_axVelocities;
};
