// The in-game frame's fixed cost on one core, in microseconds: the demo disc's playable level started
// as the state machine starts it, then one in-game frame after another with a remote held still (the
// requests looked at, the time scale, input and control maps, every system, the local players'
// control data, the frame bracket of the least render pass, sound), with one and two local players;
// and the control data of two players alone. The level's world and entities are the demo disc's
// (its static world only): what grows with a level's content is measured by the systems' own
// benchmarks.
#include <benchmark/benchmark.h>

#include "Bench/Bench_GameLevel.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
using namespace Bench_GameLevel;

// Argument: the number of local players.
void BM_Game_InGameFrame(benchmark::State& rxState)
{
	StartUp();
	StartLevel(u32(rxState.range(0)));
	for (auto _ : rxState)
	{
		Vand_Game_Core::Update();
		EndOfPass();
	}
}
BENCHMARK(BM_Game_InGameFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Game_ControlDataOfTwoPlayers(benchmark::State& rxState)
{
	StartUp();
	StartLevel(2);
	Vand_Player* pxFirst = Vand_Player::FindPlayer(1000);
	Vand_Player* pxSecond = Vand_Player::FindPlayer(1001);
	for (auto _ : rxState)
	{
		pxFirst->UpdateControlData();
		pxSecond->UpdateControlData();
		benchmark::DoNotOptimize(pxFirst->GetControlData());
	}
}
BENCHMARK(BM_Game_ControlDataOfTwoPlayers)->Unit(benchmark::kNanosecond);
} // namespace

BENCHMARK_MAIN();
