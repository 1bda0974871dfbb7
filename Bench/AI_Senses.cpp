// The AI's senses on the demo disc's playable level, started as the state machine starts it: 32
// non-player characters and 64 actors hostile to them standing in the hall and the yard, each
// character facing its own way; one iteration is every character's knowledge update (vision, hearing,
// touch). Vision's rays go against the level's static world and its static objects; their number per
// update is counted. The level has no waypoint network yet, so every actor a ray reaches is then
// passed over as too far outside it, after its ray. Reported per brain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_LOS.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

namespace
{
using namespace Bench_GameLevel;
constexpr u32 kuBrains = 32;
constexpr u32 kuActors = 64;

u64 g_uRays = 0;
Kelvo_LOS_OutputData* CountedLineOfSight(const Kelvo_LOS_InputData* pxInput)
{
	++g_uRays;
	return Vand_LOS::TestAgainstEnvironmentAndStatics(pxInput);
}

void Place(Vand_ServerEntity_Actor& rxActor, u32 i, f32 fRadius)
{
	const f32 fAngle = 2.39996f * f32(i);
	const f32 fDistance = fRadius * std::sqrt(f32(i + 1) / f32(kuActors));
	rxActor.m_fHealth = rxActor.m_fInitialHealth = 100.0f;
	rxActor.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	rxActor.SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	rxActor.SetBBType(VAND_BB_TYPE_FAT_ADULT);
	rxActor.SetPosition(Kelvo_Vector_3(std::sin(fAngle) * fDistance, 0.0f, 4.0f + std::cos(fAngle) * fDistance));
	const f32 fYaw = 0.7f * f32(i);
	rxActor.SetOrientation(Kelvo_Matrix_3x3(std::cos(fYaw), 0, std::sin(fYaw), 0, 1, 0, -std::sin(fYaw), 0, std::cos(fYaw)));
}

// The characters and actors leave with the level: the entity reset deletes them.
void BM_AISenses_KnowledgeUpdate(benchmark::State& rxState)
{
	StartUp();
	StartLevel(1);
	std::vector<Quor_Project_Brain*> apxBrains;
	for (u32 i = 0; i < kuActors; ++i)
	{
		auto* pxActor = new Vand_ServerEntity_Actor(5000 + i);
		Place(*pxActor, i, 12.0f);
		pxActor->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	}
	for (u32 i = 0; i < kuBrains; ++i)
	{
		auto* pxNPC = new Vand_ServerActor_NPC(5100 + i, -1);
		Place(*pxNPC, i * 2 + 1, 10.0f);
		pxNPC->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
		apxBrains.push_back(pxNPC->m_pxBrain);
	}
	const Quor_Project_Sense_Vision::LineOfSightFn pfnSaved = Quor_Project_Sense_Vision::s_pfnTestLineOfSight;
	Quor_Project_Sense_Vision::s_pfnTestLineOfSight = CountedLineOfSight;
	g_uRays = 0;
	for (auto _ : rxState)
		for (Quor_Project_Brain* pxBrain : apxBrains)
			pxBrain->UpdateKnowledge(0.2f);
	Quor_Project_Sense_Vision::s_pfnTestLineOfSight = pfnSaved;
	// Seconds per brain (shown with its unit prefix, "u" for microseconds), and rays per brain update.
	const double dUpdates = double(rxState.iterations()) * kuBrains;
	rxState.counters["per_brain"] = benchmark::Counter(dUpdates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["rays_per_brain"] = dUpdates > 0 ? double(g_uRays) / dUpdates : 0.0;
	EndLevel();
}
BENCHMARK(BM_AISenses_KnowledgeUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
