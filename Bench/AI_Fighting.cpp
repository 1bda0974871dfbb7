// Standard enemies fighting the two players on the demo disc's playable level, started as the state
// machine starts it: 16 non-player characters hostile to the players, each with the standard enemy's
// manager (behaviour 1011) and melee weapon data (reach 1.5 m, a blow a second), eight round each
// player: four within reach, four 3 m off. They see the players (20 m), investigate, take them as
// targets and go at them: those in reach turn, take turns through the being-attacked registry and
// punch; the others walk up over the level's waypoints (nothing moves the characters here, so the
// walkers follow their routes and test for being stuck without arriving). One iteration is one
// Quor_System::Update at 60 frames a second: every brain's per-frame update and the schedulers' share
// of behaviour updates (every 0.1 s) and knowledge updates (every 0.2 s). Reported per enemy, with the
// punches asked for per second and how many enemies are in melee at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"

namespace
{
using namespace Bench_GameLevel;
typedef Quor_Project_BehaviourManager_Grunt Grunt;
constexpr u32 kuEnemies = 16;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kauPlayers[] = {2000, 2001};

// The i-th enemy round its player: the even ones within reach, the odd ones 3 m off, each facing the
// player.
Vand_ServerActor_NPC* MakeEnemy(u32 i, const Kelvo_Vector_3& xPlayer)
{
	auto* pxNPC = new Vand_ServerActor_NPC(5100 + i, -1);
	const f32 fAngle = 0.785398f * f32(i / 2) + 0.3f * f32(i % 2);
	const f32 fDistance = i % 2 ? 3.0f : 1.2f;
	const Kelvo_Vector_3 xOffset(std::sin(fAngle) * fDistance, 0.0f, std::cos(fAngle) * fDistance);
	pxNPC->m_fHealth = pxNPC->m_fInitialHealth = 100.0f;
	pxNPC->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	pxNPC->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	pxNPC->SetBBType(VAND_BB_TYPE_FAT_ADULT);
	pxNPC->SetPosition(xPlayer + xOffset);
	const f32 fYaw = fAngle + 3.14159265f; // towards the player
	pxNPC->SetOrientation(Kelvo_Matrix_3x3(std::cos(fYaw), 0, std::sin(fYaw), 0, 1, 0, -std::sin(fYaw), 0, std::cos(fYaw)));
	pxNPC->m_eAllegiance = VAND_ALLEGIANCE_ENEMY_TYPE_1;
	pxNPC->m_aeAllegianceReaction[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;
	pxNPC->m_axWeaponData[Vand_ServerActor_NPC::WEAPON_MELEE] = Vand_Weapon_Data{10.0f, 1.0f, 1.5f, 0.0f};
	pxNPC->m_uBehaviourManager = Grunt::TYPE;
	Quor_Project_Brain& rxBrain = *pxNPC->m_pxBrain;
	rxBrain.SetBrainFlag(Quor_Project_Brain::kuHasMeleeAttack, true);
	rxBrain.m_pxKnowledgeSystem->m_pxProjectVision->m_fRange = 20.0f;
	rxBrain.PostLoadInitialise();
	return pxNPC;
}

// The characters leave with the level: the entity reset deletes them.
void BM_AIFighting_Frame(benchmark::State& rxState)
{
	StartUp();
	StartLevel(2);
	std::vector<Vand_ServerActor_NPC*> apxEnemies;
	for (u32 i = 0; i < kuEnemies; ++i)
	{
		const Vand_ServerEntity_Actor* pxPlayer = Vand_ServerEntity_Actor::FindEntity(kauPlayers[i % 2]);
		if (!pxPlayer)
		{
			rxState.SkipWithError("the demo level has no players 2000 and 2001");
			EndLevel();
			return;
		}
		apxEnemies.push_back(MakeEnemy(i / 2 + (i % 2) * 8, pxPlayer->GetPosition()));
	}
	Kelvo_Timers::s_fGameTime = kfFrame;
	// Ten seconds first, so that every enemy has seen, investigated and taken its target.
	for (int i = 0; i < 600; ++i)
	{
		Kelvo_Timers::s_fLocalScaledTime += kfFrame;
		Quor_System::Update();
	}
	long lPunches = 0;
	for (auto _ : rxState)
	{
		Kelvo_Timers::s_fLocalScaledTime += kfFrame;
		Quor_System::Update();
		rxState.PauseTiming();
		for (Vand_ServerActor_NPC* pxEnemy : apxEnemies)
		{
			lPunches += (pxEnemy->m_uActorFlags & Vand_ServerEntity_Actor::kuPunchRequested) != 0;
			pxEnemy->RequestPunch(false);
		}
		rxState.ResumeTiming();
	}
	int iMeleeing = 0;
	for (Vand_ServerActor_NPC* pxEnemy : apxEnemies)
		if (const auto* pxGrunt = dynamic_cast<const Grunt*>(pxEnemy->m_pxBrain->m_pxFirstBehaviour))
			iMeleeing += pxGrunt->m_eState == Grunt::MELEEING;
	rxState.counters["per_enemy"] =
		benchmark::Counter(double(rxState.iterations()) * kuEnemies, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["punches_per_s"] = double(lPunches) / (double(std::max<benchmark::IterationCount>(rxState.iterations(), 1)) * kfFrame);
	rxState.counters["meleeing"] = iMeleeing;
	EndLevel();
}
BENCHMARK(BM_AIFighting_Frame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
