// A mob following its leader: 8 members (non-player characters in the mob, each brain running its
// mob-follow behaviour with the band it drew) round a leader of the fourth character's kind walking a
// loop of 8 m radius at 1.5 m/s over a 20 x 20 waypoint grid (2 m apart). A frame is one
// Quor_System::Update (the brains' per-frame updates with their walkers, the behaviour and knowledge
// schedulers, the mob centre every second); the leader and the members are then moved (untimed), each
// member towards its brain's destination at 2 m/s walking or 4 m/s running while its walker sets the
// gait. 600 frames (10 s); reported per member per frame, with the engine heap's allocations per frame,
// the share of member-frames spent moving and the metres a member walked.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Bench/Bench_AIWorld.h"
#include "Bench/Bench_HeapCount.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_MobFollowActor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr int kiSide = 20;
constexpr int kiMembers = 8;
constexpr int kiFrames = 600;
constexpr u32 kuLeader = 2003;
constexpr u16 kusLeaderClassification = 0x800D; // the fourth character's player
constexpr f32 kfLoopRadius = 8.0f;
constexpr f32 kfLeaderSpeed = 1.5f;
constexpr f32 kfWalk = 2.0f, kfRun = 4.0f;

class Leader : public Vand_ServerEntity_Player
{
public:
	explicit Leader(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
		  Vand_ServerEntity_Player(uGuid)
	{
		Classification = kusLeaderClassification;
	}
};

Kelvo_Vector_3 LoopPoint(f32 fAngle)
{
	const f32 fCentre = f32(kiSide - 1); // the grid's middle, 2 m a waypoint
	return Kelvo_Vector_3(fCentre + kfLoopRadius * std::cos(fAngle), 0.0f, fCentre + kfLoopRadius * std::sin(fAngle));
}

void BM_MobFollow(benchmark::State& rxState)
{
	Bench_StartAIWorld(kfFrame, kiSide);
	{
		auto* pxLeader = new Leader(kuLeader);
		pxLeader->m_fHealth = 100.0f;
		pxLeader->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		pxLeader->SetPosition(LoopPoint(0.0f));
		std::vector<Vand_ServerActor_NPC*> apxMembers;
		for (int i = 0; i < kiMembers; ++i)
		{
			auto* pxMember = new Vand_ServerActor_NPC(u32(6000 + i), -1);
			pxMember->m_fHealth = 100.0f;
			pxMember->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
			pxMember->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
			pxMember->SetPosition(LoopPoint(0.0f) + Kelvo_Vector_3(f32(i % 4) * 1.5f - 2.0f, 0.0f, f32(i / 4) * 1.5f - 4.0f));
			pxMember->SetIsInMob(true);
			Vand_ServerActor_NPC::s_xMob.Add(pxMember);
			Quor_Project_Brain& rxBrain = *pxMember->m_pxBrain;
			rxBrain.Initialise();
			auto* pxFollow = static_cast<Quor_Project_Behaviour_MobFollowActor*>(
				rxBrain.CreateBehaviour(Quor_Project_Behaviour_MobFollowActor::TYPE, nullptr));
			pxFollow->m_uActorToFollowGuid = kuLeader;
			rxBrain.PushBehaviour(pxFollow);
			apxMembers.push_back(pxMember);
		}

		const bool bCounted = Bench_HeapCounted();
		u64 uAllocations = 0;
		long lMoving = 0;
		double dWalked = 0.0;
		f32 fAngle = 0.0f;
		for (auto _ : rxState)
		{
			Kelvo_Timers::s_fLocalScaledTime += kfFrame;
			const u64 uBefore = g_uAllocations;
			Quor_System::Update();
			uAllocations += g_uAllocations - uBefore;

			rxState.PauseTiming();
			fAngle += kfLeaderSpeed / kfLoopRadius * kfFrame;
			pxLeader->SetPosition(LoopPoint(fAngle));
			for (Vand_ServerActor_NPC* pxMember : apxMembers)
			{
				const Quor_Project_Brain& rxBrain = *pxMember->m_pxBrain;
				const u32 uGait = rxBrain.m_uCodeAnimFlags &
								  (Quor_Project_Behaviour_Shared_GetToPosition::kuCodeAnimRun | Quor_Project_Behaviour_Shared_GetToPosition::kuCodeAnimWalk);
				Kelvo_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
				if (uGait)
				{
					xVelocity = rxBrain.m_xCurrentDestination - pxMember->GetPosition();
					xVelocity.y = 0.0f;
					xVelocity.Normalise();
					xVelocity *= (uGait & Quor_Project_Behaviour_Shared_GetToPosition::kuCodeAnimRun) ? kfRun : kfWalk;
					++lMoving;
					dWalked += double(xVelocity.Magnitude() * kfFrame);
				}
				pxMember->m_pxDynamicObject->SetVelocities(xVelocity, Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
				pxMember->SetPosition(pxMember->GetPosition() + xVelocity * kfFrame);
			}
			rxState.ResumeTiming();
		}
		const double dFrames = double(std::max<benchmark::IterationCount>(rxState.iterations(), 1));
		rxState.counters["per_member"] =
			benchmark::Counter(double(rxState.iterations()) * kiMembers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
		rxState.counters["moving_share"] = double(lMoving) / (dFrames * kiMembers);
		rxState.counters["metres_per_member"] = dWalked / kiMembers;
		if (bCounted)
			rxState.counters["allocs_per_frame"] = double(uAllocations) / dFrames;
		for (Vand_ServerActor_NPC* pxMember : apxMembers)
			delete pxMember; // and its brain
		delete pxLeader;
	}
	Bench_StopAIWorld();
}
BENCHMARK(BM_MobFollow)->Unit(benchmark::kMicrosecond)->Iterations(kiFrames);
} // namespace

BENCHMARK_MAIN();
