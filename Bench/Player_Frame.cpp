// One frame of the two owned playable characters, in microseconds per character: the demo disc's
// playable level started with two local players (Tovik owned by 1000, Jorv by 1001, both on the
// level's floor), both remotes' sticks held forward so that both walk, and each frame:
// - input: the remotes read, the control map and both local players' control data;
// - each client half's frame: its input, moves, dynamics and motion animations, then its command
//   message, which the server half handles at once (the local server);
// - each server half's frame: the use-target walk over 10, 100 or 500 usable objects (one in eight
//   refusing the character for another one, so the revive walk over the 8 buddies runs too), then
//   its client update message, which the client half handles at once.
// The physics world is not stepped: the bodies take their velocities and stay where they stand, so
// that every frame does the same work. After 120 warm-up frames the engine heap's allocations are
// counted over the measured frames (the message layer takes its records from its pool and their
// payloads from its shared buffer, so none are expected): heap_allocs_per_frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Bench/Bench_HeapCount.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
using namespace Bench_GameLevel;
constexpr u32 kuFirstUsable = 41000, kuFirstBuddy = 42000, kuBuddies = 8;
constexpr u32 kuWarmUpFrames = 120;

// A usable object with a reach: it accepts a character within 2 m of it; one in eight wants another
// character (Halda) and names her to every other one.
class BenchUsable : public Vand_ServerEntity_UsableObject
{
public:
	BenchUsable(u32 uGuid, const Kelvo_Vector_3& xAt, u32 uPriority, bool bWantsHalda)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerEntity_UsableObject(-1), m_xAt(xAt),
		  m_bWantsHalda(bWantsHalda)
	{
		m_uPriority = uPriority;
	}
	bool CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded) override
	{
		const Kelvo_Vector_3 xOffset = pxActor->GetPosition() - m_xAt;
		if (xOffset.x * xOffset.x + xOffset.z * xOffset.z > 4.0f)
			return false;
		if (m_bWantsHalda && pxActor->m_eCharacterType != VAND_CHARACTER_TYPE_HALDA)
		{
			if (puVandrelNeeded)
				*puVandrelNeeded = 5;
			return false;
		}
		return true;
	}
	Kelvo_Vector_3 m_xAt;
	bool m_bWantsHalda;
};

// A companion standing in the level, healthy (so not revivable: the walk looks at each one).
class BenchBuddy : public Vand_ServerActor_NPC
{
public:
	BenchBuddy(u32 uGuid, VAND_CHARACTER_TYPE eType, const Kelvo_Vector_3& xAt)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(-1)
	{
		m_eCharacterType = eType;
		m_fHealth = m_fInitialHealth = 100.0f;
		SetChunkedFlag(kuIsActive, true);
		SetPosition(xAt);
		s_xNotBuddies.Remove(this);
		s_xBuddies.Add(this);
	}
};

struct Scene
{
	explicit Scene(u32 uUsables)
	{
		StartUp();
		// Both remotes with their sticks forward (the second a little to the right): both characters walk.
		Host_WPADUseScriptText("0 0 on stick=0,0.5\n0 1 on stick=0.3,0.6\n", u32(Host_TimeFramesCompleted()));
		StartLevel(2);
		for (u32 i = 0; i < 2; ++i)
		{
			m_apxClients[i] = Vand_ClientEntity_Player::FindPlayer(2000 + i);
			m_apxServers[i] = Vand_ServerEntity_Player::FindPlayer(2000 + i);
			m_apxLocal[i] = Vand_Player::FindPlayer(1000 + i);
		}
		if (!Ready())
			return;
		// The objects spread over 24 m around the two characters' start points; the buddies among them.
		for (u32 i = 0; i < uUsables; ++i)
		{
			const f32 fAngle = 2.39996f * f32(i);
			const f32 fDistance = 12.0f * std::sqrt(f32(i) / f32(uUsables));
			const Kelvo_Vector_3 xAt(std::sin(fAngle) * fDistance, 0.0f, std::cos(fAngle) * fDistance);
			m_apxUsables.push_back(std::make_unique<BenchUsable>(kuFirstUsable + i, xAt, 1 + i % 3, i % 8 == 7));
		}
		for (u32 i = 0; i < kuBuddies; ++i)
			m_apxBuddies.push_back(std::make_unique<BenchBuddy>(kuFirstBuddy + i, VAND_CHARACTER_TYPE(1 + i % 4),
																Kelvo_Vector_3(-8.0f + 2.0f * f32(i), 0.0f, 6.0f)));
		for (u32 f = 0; f < kuWarmUpFrames; ++f)
			Frame();
	}
	~Scene()
	{
		// The companions and objects leave their lists with their destructors, before the level ends.
		m_apxBuddies.clear();
		m_apxUsables.clear();
		EndLevel();
	}
	bool Ready() const
	{
		for (u32 i = 0; i < 2; ++i)
			if (!m_apxClients[i] || !m_apxServers[i] || !m_apxLocal[i] || m_apxServers[i]->m_uOwnerGUID != 1000 + i)
				return false;
		return true;
	}
	void Frame()
	{
		Kelvo_Input::Update();
		Kelvo_ControlManager::Update();
		for (Vand_Player* px : m_apxLocal)
			px->UpdateControlData();
		for (Vand_ClientEntity_Player* px : m_apxClients)
			px->Update();
		for (Vand_ServerEntity_Player* px : m_apxServers)
		{
			px->Update();
			px->MakeClientUpdateMessage();
		}
		EndOfPass();
	}

	Vand_ClientEntity_Player* m_apxClients[2] = {};
	Vand_ServerEntity_Player* m_apxServers[2] = {};
	Vand_Player* m_apxLocal[2] = {};
	std::vector<std::unique_ptr<BenchUsable>> m_apxUsables;
	std::vector<std::unique_ptr<BenchBuddy>> m_apxBuddies;
};

// Argument: the number of usable objects.
void BM_Player_Frame(benchmark::State& rxState)
{
	Scene xScene(u32(rxState.range(0)));
	if (!xScene.Ready())
		return rxState.SkipWithError("the level start gave no two owned characters");
	const u64 uAllocationsBefore = g_uAllocations;
	for (auto _ : rxState)
		xScene.Frame();
	const u64 uAllocations = g_uAllocations - uAllocationsBefore;
	// Two characters a frame: the time per character.
	rxState.counters["per_character"] =
		benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	rxState.counters["heap_allocs_per_frame"] = Bench_HeapCounted() ? double(uAllocations) / double(rxState.iterations()) : -1.0;
	rxState.counters["use_target_found"] = xScene.m_apxServers[0]->m_uUseGuid != Kelvo_Entity::NO_GUID;
	rxState.counters["stick_tovik"] = xScene.m_apxClients[0]->m_fControlSpeed;
	rxState.counters["stick_jorv"] = xScene.m_apxClients[1]->m_fControlSpeed;
}
BENCHMARK(BM_Player_Frame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
