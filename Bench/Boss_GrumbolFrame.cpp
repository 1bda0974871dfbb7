// The arena's boss frame on one core, in microseconds: the demo disc's arena started as the state
// machine starts it, Jorv put in the Grumbol's sight so that its behaviour attacks him, then one in-game
// frame after another: the boss's update (its body sphere and flap bodies following its twin, its
// three flaps' states), its behaviour (type 1014) on its brain, its three flaps and, with argument 10,
// ten of its lasers kept in flight (the missing ones fired each frame up into the open sky, where a
// laser flies its 4 s out), with the level's other entities and systems as they run. Argument 0 leaves
// the lasers to the boss's own volleys. The demo level's frame, for comparison, is
// BM_Game_InGameFrame/1 (Game_Frame.cpp). BM_Grumbol_BossWork times the boss's own share alone: after
// each whole frame, the boss's update, its behaviour's frame step, its three flaps' updates and the
// ten lasers' updates once more (so its state runs at twice the pace; what one step costs stays).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ServerEntity_GrumbolFlap.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Grumbol.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
using namespace Bench_GameLevel;

constexpr u32 kuGrumbolGuid = 4300; // the arena's boss
constexpr u32 kuJorvMeta = 2011;
// Jorv's place in the boss's zone and sight, 12 m ahead of it, as the arena's script stops him.
const Kelvo_Vector_3 kxInSight(-1.5f, 0.0f, -2.5f);

u32 LasersInFlight()
{
	u32 uCount = 0;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Projectile> xIt(Vand_ServerEntity_Projectile::s_xList); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->m_eType == VAND_PROJECTILE_GRUMBOL_LASER && !xIt.GetCurrent()->IsReadyToBeDestroyed())
			++uCount;
	return uCount;
}

u32 Flaps()
{
	u32 uCount = 0;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_GrumbolFlap> xIt(Vand_ServerEntity_GrumbolFlap::s_xList); !xIt.Done(); xIt.Next())
		++uCount;
	return uCount;
}

void Frame()
{
	Vand_Game_Core::Update();
	EndOfPass();
}

// Starts the arena and puts Jorv in the boss's sight until the boss has seen him and its behaviour
// attacks (at most 10 s); the boss, or null (the benchmark skipped) when the arena lacks it, its
// behaviour, its three flaps or Jorv, or when it never attacks.
Vand_ServerActor_Grumbol* StartArena(benchmark::State& rxState)
{
	StartUp();
	StartLevel(1, "envs\\DemoArena.wii");
	for (int i = 0; i < 10; ++i)
		Frame();
	auto* pxBoss = dynamic_cast<Vand_ServerActor_Grumbol*>(Vand_ServerActor_NPC::s_xList.Find(kuGrumbolGuid));
	Vand_ServerEntity_Player* pxJorv = Vand_ServerEntity_Player::FindPlayerForMetaGUID(kuJorvMeta);
	if (!pxBoss || !pxBoss->m_pxBrain || !dynamic_cast<Quor_Project_Behaviour_Grumbol*>(pxBoss->m_pxBrain->m_pxFirstBehaviour) || !pxJorv ||
		Flaps() != Vand_ServerActor_Grumbol::kuNumFlaps)
	{
		rxState.SkipWithError("the arena has no Grumbol with its behaviour and three flaps, or no Jorv");
		return nullptr;
	}
	pxJorv->TeleportTo(kxInSight, pxJorv->GetOrientation(), true);
	const auto* pxBehaviour = static_cast<const Quor_Project_Behaviour_Grumbol*>(pxBoss->m_pxBrain->m_pxFirstBehaviour);
	for (int i = 0; i < 600 && pxBehaviour->m_eState != Quor_Project_Behaviour_Grumbol::GRUMS_ATTACKING; ++i)
		Frame();
	if (pxBehaviour->m_eState != Quor_Project_Behaviour_Grumbol::GRUMS_ATTACKING)
	{
		rxState.SkipWithError("the Grumbol never attacked Jorv in its sight");
		return nullptr;
	}
	return pxBoss;
}

// Argument: the lasers kept in flight.
void BM_Grumbol_ArenaFrame(benchmark::State& rxState)
{
	Vand_ServerActor_Grumbol* pxBoss = StartArena(rxState);
	if (!pxBoss)
		return;
	const u32 uLasers = u32(rxState.range(0));
	const Kelvo_Vector_3 xSky(0.0f, -100.0f, 0.0f);
	double dInFlight = 0.0;
	for (auto _ : rxState)
	{
		for (u32 u = LasersInFlight(); u < uLasers; ++u)
			pxBoss->FireLaser(pxBoss->GetPosition() + xSky);
		Frame();
		dInFlight += LasersInFlight();
	}
	const auto* pxBehaviour = pxBoss->m_pxBrain ? dynamic_cast<const Quor_Project_Behaviour_Grumbol*>(pxBoss->m_pxBrain->m_pxFirstBehaviour) : nullptr;
	// The lasers in flight after a frame, on average, and the behaviour's state at the end (2: attacking).
	rxState.counters["lasers"] = dInFlight / double(rxState.iterations());
	rxState.counters["state"] = pxBehaviour ? double(pxBehaviour->m_eState) : -1.0;
	EndLevel();
}
BENCHMARK(BM_Grumbol_ArenaFrame)->Arg(10)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Grumbol_BossWork(benchmark::State& rxState)
{
	Vand_ServerActor_Grumbol* pxBoss = StartArena(rxState);
	if (!pxBoss)
		return;
	auto* pxBehaviour = static_cast<Quor_Project_Behaviour_Grumbol*>(pxBoss->m_pxBrain->m_pxFirstBehaviour);
	const Kelvo_Vector_3 xSky(0.0f, -100.0f, 0.0f);
	for (auto _ : rxState)
	{
		for (u32 u = LasersInFlight(); u < 10; ++u)
			pxBoss->FireLaser(pxBoss->GetPosition() + xSky);
		Frame();
		const auto xStart = std::chrono::steady_clock::now();
		pxBoss->Update();
		pxBehaviour->PerFrameUpdate(1.0f / 60.0f);
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_GrumbolFlap> xIt(Vand_ServerEntity_GrumbolFlap::s_xList); !xIt.Done(); xIt.Next())
			xIt.GetCurrent()->Update();
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_Projectile> xIt(Vand_ServerEntity_Projectile::s_xList); !xIt.Done(); xIt.Next())
			if (xIt.GetCurrent()->m_eType == VAND_PROJECTILE_GRUMBOL_LASER && !xIt.GetCurrent()->IsReadyToBeDestroyed())
				xIt.GetCurrent()->Update();
		rxState.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - xStart).count());
	}
	EndLevel();
}
BENCHMARK(BM_Grumbol_BossWork)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
