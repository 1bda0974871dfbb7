// Non-player characters walking routes: 32 characters on the 10,000-waypoint grid (100 x 100, 2 m
// apart, radius 1.5 m, 8 neighbours), each brain running a getting-to-a-position behaviour towards a
// seeded waypoint. A frame is one Quor_System::Update (every brain's per-frame walk along its route
// and the scheduler's share of behaviour updates with their re-plan tests), after sending each
// character that arrived or gave up to the next seeded waypoint, which plans its route as a parent
// behaviour's new child would; the characters are then moved 5 m/s (untimed) towards their brains'
// destinations as the twins' root motion would. Reported per character, with the routes planned per
// frame (new routes and the behaviours' own re-plans) and the mean time of frames with and without a
// plan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Bench/Bench_AIWorld.h"
#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
constexpr int kiSide = 100;
constexpr int kiWalkers = 32;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr f32 kfRunSpeed = 5.0f;

struct Walker
{
	Vand_ServerEntity_Actor* m_pxActor = nullptr;
	Quor_Project_Brain* m_pxBrain = nullptr;
};

// A fresh walking behaviour towards a seeded waypoint's centre in place of the brain's top (a target
// no route leads to is drawn again).
void SendOff(Walker& rxWalker, Bench_SplitMix64& rxRandom)
{
	Quor_Project_Brain& rxBrain = *rxWalker.m_pxBrain;
	rxBrain.DestroyAllBehaviours();
	for (int iTry = 0; iTry < 8 && !rxBrain.m_pxFirstBehaviour; ++iTry)
	{
		const int iTarget = int(rxRandom.Below(u64(kiSide * kiSide)));
		const Kelvo_Vector_3 xTarget = Bench_NavGridCentre(iTarget, kiSide);
		Quor_Behaviour* pxWalk = GetTo::CreateMovementBehaviour(
			&rxBrain, GetTo::TYPE, Quor_Msg_Create_Movement_Behaviour::Make(xTarget, 1.0f, 999, false, false));
		if (pxWalk && !rxBrain.PushBehaviour(pxWalk))
			rxBrain.DestroyBehaviour(pxWalk);
	}
}

const GetTo* Walk(const Walker& rxWalker) { return static_cast<const GetTo*>(rxWalker.m_pxBrain->m_pxFirstBehaviour); }

// The character moves towards its brain's destination while its flags say run or walk.
void Move(Walker& rxWalker)
{
	Vand_ServerEntity_Actor& rxActor = *rxWalker.m_pxActor;
	const u32 uFlags = rxWalker.m_pxBrain->m_uCodeAnimFlags;
	rxWalker.m_pxBrain->ResetCodeAnimFlags();
	Kelvo_Vector_3 xStep = rxWalker.m_pxBrain->m_xCurrentDestination - rxActor.GetPosition();
	xStep.y = 0.0f;
	const f32 fLength = xStep.Normalise();
	const f32 fSpeed = (uFlags & (GetTo::kuCodeAnimRun | GetTo::kuCodeAnimWalk)) ? kfRunSpeed : 0.0f;
	rxActor.m_pxDynamicObject->SetVelocities(xStep * fSpeed, Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	rxActor.SetPosition(rxActor.GetPosition() + xStep * std::min(fSpeed * kfFrame, fLength));
}

void BM_WalkingRoutes(benchmark::State& rxState)
{
	Bench_StartAIWorld(kfFrame, kiSide);
	Bench_SplitMix64 xRandom{4242};
	std::vector<Walker> axWalkers(kiWalkers);
	for (int i = 0; i < kiWalkers; ++i)
	{
		auto* pxActor = new Vand_ServerEntity_Actor;
		pxActor->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		pxActor->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		const int iStart = int(xRandom.Below(u64(kiSide * kiSide)));
		pxActor->SetPosition(Bench_NavGridCentre(iStart, kiSide));
		auto* pxBrain = new Quor_Project_Brain(pxActor);
		pxActor->m_pxBrain = pxBrain;
		pxBrain->Initialise();
		axWalkers[size_t(i)] = {pxActor, pxBrain};
		SendOff(axWalkers[size_t(i)], xRandom);
	}
	std::vector<f32> afTimers(axWalkers.size());
	long lRoutes = 0, lFrames = 0, lPlanningFrames = 0;
	double dPlanningSeconds = 0.0, dWalkingSeconds = 0.0;
	for (auto _ : rxState)
	{
		const auto xStart = std::chrono::steady_clock::now();
		long lPlans = 0;
		Kelvo_Timers::s_fLocalScaledTime += kfFrame;
		for (size_t i = 0; i < axWalkers.size(); ++i)
		{
			// An arrival or a failure (the brain pops either) sends the character off on a new route.
			const GetTo* pxWalk = Walk(axWalkers[i]);
			if (!pxWalk || pxWalk->IsFinished() || pxWalk->IsInError())
			{
				SendOff(axWalkers[i], xRandom);
				++lPlans;
			}
			afTimers[i] = Walk(axWalkers[i]) ? Walk(axWalkers[i])->m_fRouteRefreshalTimer : 0.0f;
		}
		Quor_System::Update();
		for (size_t i = 0; i < axWalkers.size(); ++i)
			if (const GetTo* pxWalk = Walk(axWalkers[i]))
				lPlans += pxWalk->m_fRouteRefreshalTimer < afTimers[i]; // a re-plan restarts the timer
		const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - xStart).count();
		(lPlans ? dPlanningSeconds : dWalkingSeconds) += dSeconds;
		lPlanningFrames += lPlans != 0;
		lRoutes += lPlans;
		++lFrames;
		rxState.PauseTiming();
		for (Walker& rxWalker : axWalkers)
			Move(rxWalker);
		rxState.ResumeTiming();
	}
	rxState.counters["per_npc"] =
		benchmark::Counter(double(rxState.iterations()) * kiWalkers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["routes_per_frame"] = double(lRoutes) / double(std::max(lFrames, 1L));
	rxState.counters["us_frame_planning"] = 1e6 * dPlanningSeconds / double(std::max(lPlanningFrames, 1L));
	rxState.counters["us_frame_walking"] = 1e6 * dWalkingSeconds / double(std::max(lFrames - lPlanningFrames, 1L));
	for (Walker& rxWalker : axWalkers)
		delete rxWalker.m_pxActor; // and its brain, with its behaviours
	Bench_StopAIWorld();
}
BENCHMARK(BM_WalkingRoutes)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
