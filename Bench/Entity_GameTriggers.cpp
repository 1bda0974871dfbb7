// The game's trigger tests of a frame. Volume triggers: 100 triggers of 4 turned boxes each, with the
// list bits drawn from the ones a level uses (any player, NPCs, both players, each character by
// name, and mixes), over the 4 playable characters walking across the 50 m square and 30 NPCs (10 of
// them partners) standing about it; one iteration tests all 100. Flight rings: 200 active rings
// strung along X, 5 m apart, turned about Y, and the second character flying along them 20 cm a
// frame; one iteration is one frame's TestActor of all 200. Placements are drawn once from a fixed
// seed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_SplitMix64.h"
#include "Bench/Bench_TurnedBoxes.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_AdvancedVolumeTrigger.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_JorvRing.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Tool_VolumeWriter V;
typedef Tool_TriggerWriter T;

const Kelvo_Collision_Box g_xActorBox(-0.4f, 0.4f, -1.8f, 0.0f, -0.4f, 0.4f);

class GameEntities
{
public:
	GameEntities()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
	}
	~GameEntities()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Physics_System::Reset();
		Kelvo_ClassifiedList_System::Shutdown();
	}
	GameEntities(const GameEntities&) = delete;
	GameEntities& operator=(const GameEntities&) = delete;
};

// An actor's body, so that it has a place (the physics is not stepped).
void GiveBody(Vand_ServerEntity_Actor& rxActor)
{
	rxActor.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	rxActor.SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	rxActor.m_pxDynamicObject->SetCollisionObject(&g_xActorBox);
}

// A walk back and forth across the square along a diagonal, 10 cm a call.
V3 WalkAcross(int i, f32 fOffset)
{
	const f32 t = std::fmod(0.1f * f32(i), 100.0f);
	const f32 s = t < 50.0f ? t : 100.0f - t;
	return V3(s, 0.0f, std::fmod(s + fOffset, 50.0f));
}

void BM_VolumeTriggers(benchmark::State& rxState)
{
	GameEntities xEntities;
	Bench_SplitMix64 xDraw{0x5EED0080u};
	std::vector<std::unique_ptr<Vand_ServerEntity_Player>> apxPlayers;
	apxPlayers.push_back(std::make_unique<Vand_ServerEntity_Tovik>(2000));
	apxPlayers.push_back(std::make_unique<Vand_ServerEntity_Jorv>(2001));
	apxPlayers.push_back(std::make_unique<Vand_ServerEntity_Halda>(2002));
	apxPlayers.push_back(std::make_unique<Vand_ServerEntity_Wenn>(2003));
	for (auto& rpxPlayer : apxPlayers)
		GiveBody(*rpxPlayer);
	std::vector<std::unique_ptr<Vand_ServerActor_NPC>> apxNPCs;
	for (u32 i = 0; i < 30; ++i)
	{
		auto pxNPC = std::make_unique<Vand_ServerActor_NPC>(3000 + i, -1);
		GiveBody(*pxNPC);
		pxNPC->SetPosition(V3(f32(xDraw.Range(0.0, 50.0)), 0.0f, f32(xDraw.Range(0.0, 50.0))));
		if (i < 10)
		{
			// A companion: from the others (where every character starts) to the companions.
			pxNPC->m_eCharacterType = VAND_CHARACTER_TYPE(VAND_CHARACTER_TYPE_TOVIK + i % 4);
			Vand_ServerActor_NPC::s_xNotBuddies.Remove(pxNPC.get());
			Vand_ServerActor_NPC::s_xBuddies.Add(pxNPC.get());
		}
		apxNPCs.push_back(std::move(pxNPC));
	}
	const s32 aiBits[] = {1, 2, 8, 1 << 4, 1 << 5, 1 << 6, 1 << 7, 1 | 2, 0xF0, 0xFB};
	std::vector<std::unique_ptr<Vand_ServerEntity_AdvancedVolumeTrigger>> apxTriggers;
	for (u32 i = 0; i < 100; ++i)
	{
		V::VolumeTrigger xPart;
		xPart.m_axVolumes = Bench_FourTurnedBoxes(xDraw);
		xPart.m_iListFlags = aiBits[xDraw.Below(sizeof(aiBits) / sizeof(aiBits[0]))];
		T::Bytes aucData = T::Join({T::ActivatableHead(3, true), T::TriggerPart(4, {}), V::VolumeTriggerPart(xPart)});
		const T::Bytes aucGame = V::GameVolumeTriggerPart(1, V::kuGameHumanControlled | V::kuGameComputerControlled);
		aucData.insert(aucData.end(), aucGame.begin(), aucGame.end());
		Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
		apxTriggers.push_back(std::make_unique<Vand_ServerEntity_AdvancedVolumeTrigger>(6000 + i, xCursor));
	}
	int i = 0, iOccupied = 0;
	for (auto _ : rxState)
	{
		for (u32 p = 0; p < 4; ++p)
			apxPlayers[p]->SetPosition(WalkAcross(i, 11.0f * f32(p)));
		for (auto& rpxTrigger : apxTriggers)
			iOccupied += rpxTrigger->IsVolumeOccupied();
		++i;
	}
	rxState.SetItemsProcessed(100 * rxState.iterations());
	rxState.counters["occupied"] = benchmark::Counter(f64(iOccupied) / f64(100 * rxState.iterations()));
	apxTriggers.clear();
	apxNPCs.clear();
	apxPlayers.clear();
}
BENCHMARK(BM_VolumeTriggers)->Unit(benchmark::kMicrosecond);

void BM_JorvRings(benchmark::State& rxState)
{
	GameEntities xEntities;
	Bench_SplitMix64 xDraw{0x5EED0081u};
	Kelvo_Message xActivate = {};
	xActivate.m_usMsgID = 3;
	std::vector<std::unique_ptr<Vand_ServerEntity_JorvRing>> apxRings;
	for (u32 i = 0; i < 200; ++i)
	{
		auto pxRing = std::make_unique<Vand_ServerEntity_JorvRing>(8000 + i);
		pxRing->m_xPosition = V3(-5.0f * f32(i), f32(xDraw.Range(-4.0, 0.0)), f32(xDraw.Range(-2.0, 2.0)));
		Kelvo_Euler_3(0.0f, 1.5707964f + f32(xDraw.Range(-0.3, 0.3)), 0.0f).ToMatrix(pxRing->m_xOrientation);
		pxRing->HandleMessage(&xActivate);
		apxRings.push_back(std::move(pxRing));
	}
	Vand_ServerEntity_Jorv xJorv(2001);
	GiveBody(xJorv);
	int i = 0;
	for (auto _ : rxState)
	{
		// Along the course and round again, crossing a ring every 25 frames.
		const f32 x = -std::fmod(0.2f * f32(i), 1000.0f);
		xJorv.m_xPrevPositionForJorvRing = V3(x + 0.2f, -1.5f, 0.5f);
		xJorv.SetPosition(V3(x, -1.5f, 0.5f));
		for (auto& rpxRing : apxRings)
			rpxRing->TestActor(&xJorv);
		if (x > -0.2f)
			for (auto& rpxRing : apxRings)
				rpxRing->Reset();
		++i;
	}
	u32 uScored = 0;
	for (auto& rpxRing : apxRings)
		uScored += rpxRing->IsTriggered();
	rxState.SetItemsProcessed(200 * rxState.iterations());
	rxState.counters["passed"] = benchmark::Counter(f64(uScored));
	apxRings.clear();
}
BENCHMARK(BM_JorvRings)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
