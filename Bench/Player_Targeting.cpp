// The client player's aim, once per frame, in microseconds per call: the demo disc's playable level
// started as the state machine starts it, Tovik at his start point, and 10, 100 or 500 targetable
// objects scattered within 12 m of him (most within his 10 m reach). Three cases: the free scan (the
// button up: every candidate weighed, a line of sight cast for each in range and in front), a held
// lock (the button down, no flick: no scan), and a cycle (pressed again just after a release: the
// scan with the ten-entry list). The sight test runs against the demo level's static world, or
// against an emptied one, where every line of sight is clear at once (the fixed answer). Each case
// also reports the lines of sight cast per call (none for the held lock) and whether a target was
// chosen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

namespace
{
using namespace Bench_GameLevel;
constexpr u32 kuFirstCandidate = 40000;


// The level, Tovik and the candidates; with bEmptyWorld the static world is emptied after the start.
struct Scene
{
	Scene(int iCandidates, bool bEmptyWorld)
	{
		StartUp();
		StartLevel(1);
		m_pxPlayer = Vand_ClientEntity_Player::FindPlayer(2000);
		if (!m_pxPlayer)
			return;
		const Kelvo_Vector_3 xCentre = m_pxPlayer->GetCurrentPosition();
		for (int i = 0; i < iCandidates; ++i)
		{
			const f32 fAngle = 2.39996f * f32(i);				  // the golden angle: an even spread
			const f32 fDistance = 1.0f + 11.0f * f32((i * 37) % 101) / 100.0f; // 1 to 12 m
			const Kelvo_Vector_3 xAt = xCentre + Kelvo_Vector_3(std::sin(fAngle) * fDistance, -0.9f, std::cos(fAngle) * fDistance);
			m_apxCandidates.push_back(std::make_unique<Candidate>(kuFirstCandidate + u32(i), xAt));
		}
		if (bEmptyWorld)
			Kelvo_Physics_Environment::Reset();
	}
	~Scene()
	{
		m_apxCandidates.clear();
		EndLevel();
	}
	Vand_ClientEntity_Player* m_pxPlayer = nullptr;
	std::vector<std::unique_ptr<Candidate>> m_apxCandidates;
};

// The sight tests a call cast, from the count at the loop's start, and the target chosen last.
void Report(benchmark::State& rxState, u32 uTestsBefore, const Vand_ClientEntity_Player& rxPlayer)
{
	rxState.counters["sight_tests_per_call"] = double(Kelvo_LOS::s_uLOSTestCount - uTestsBefore) / double(rxState.iterations());
	rxState.counters["has_target"] = rxPlayer.m_uTargetGuid != Kelvo_Entity::NO_GUID;
}

// Arguments: the number of candidates; 1 for the demo level's static world, 0 for the emptied one.
void BM_Targeting_FreeScan(benchmark::State& rxState)
{
	Scene xScene(int(rxState.range(0)), rxState.range(1) == 0);
	if (!xScene.m_pxPlayer)
		return rxState.SkipWithError("no Tovik");
	const u32 uTestsBefore = Kelvo_LOS::s_uLOSTestCount;
	for (auto _ : rxState)
	{
		xScene.m_pxPlayer->UpdateTargetGuid(false);
		benchmark::DoNotOptimize(xScene.m_pxPlayer->m_uTargetGuid);
	}
	Report(rxState, uTestsBefore, *xScene.m_pxPlayer);
}
BENCHMARK(BM_Targeting_FreeScan)->ArgsProduct({{10, 100, 500}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_Targeting_HeldLock(benchmark::State& rxState)
{
	Scene xScene(int(rxState.range(0)), rxState.range(1) == 0);
	if (!xScene.m_pxPlayer)
		return rxState.SkipWithError("no Tovik");
	Vand_ClientEntity_Player& rxPlayer = *xScene.m_pxPlayer;
	rxPlayer.m_uTargetGuid = kuFirstCandidate;
	rxPlayer.m_fControlLookHorizontal = 0.0f;
	const u32 uTestsBefore = Kelvo_LOS::s_uLOSTestCount;
	for (auto _ : rxState)
	{
		rxPlayer.UpdateTargetGuid(true);
		benchmark::DoNotOptimize(rxPlayer.m_uLockedGuid);
	}
	Report(rxState, uTestsBefore, rxPlayer);
}
BENCHMARK(BM_Targeting_HeldLock)->ArgsProduct({{10, 100, 500}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_Targeting_Cycle(benchmark::State& rxState)
{
	Scene xScene(int(rxState.range(0)), rxState.range(1) == 0);
	if (!xScene.m_pxPlayer)
		return rxState.SkipWithError("no Tovik");
	Vand_ClientEntity_Player& rxPlayer = *xScene.m_pxPlayer;
	rxPlayer.m_fControlLookHorizontal = 0.0f;
	rxPlayer.UpdateTargetGuid(false);
	const u32 uTestsBefore = Kelvo_LOS::s_uLOSTestCount;
	for (auto _ : rxState)
	{
		// Released just now with a target: the press cycles (the set-up is a few stores).
		rxPlayer.m_uLockedGuid = Kelvo_Entity::NO_GUID;
		rxPlayer.m_uLastLockedGuid = rxPlayer.m_uTargetGuid == Kelvo_Entity::NO_GUID ? kuFirstCandidate : rxPlayer.m_uTargetGuid;
		if (rxPlayer.m_uTargetGuid == Kelvo_Entity::NO_GUID)
			rxPlayer.m_uTargetGuid = kuFirstCandidate;
		rxPlayer.m_fLastTargetFlickTime = Kelvo_Timers::s_fServerAbsoluteTime;
		rxPlayer.UpdateTargetGuid(true);
		benchmark::DoNotOptimize(rxPlayer.m_uLockedGuid);
	}
	Report(rxState, uTestsBefore, rxPlayer);
}
BENCHMARK(BM_Targeting_Cycle)->ArgsProduct({{10, 100, 500}, {0, 1}})->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
