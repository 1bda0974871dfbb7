// The in-game frame's fixed cost on one core, in microseconds: the demo disc's playable level started
// as the state machine starts it, then one in-game frame after another with a remote held still (the
// requests looked at, the time scale, input and control maps, every system, the local players'
// control data, the frame bracket of the least render pass, sound), with one and two local players;
// and the control data of two players alone. The level's world and entities are the demo disc's
// (its static world only): what grows with a level's content is measured by the systems' own
// benchmarks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
// The data folder (the load log, the flash memory) in a temporary folder of the run's own.
struct BenchDataFolder
{
	BenchDataFolder()
		: m_xRoot((std::filesystem::temp_directory_path() / ("vandrels-bench-" + std::to_string(getpid()))).string())
	{
		std::filesystem::create_directories(m_xRoot);
		Host_GetOptions().m_szData = m_xRoot.c_str();
	}
	~BenchDataFolder() { std::filesystem::remove_all(m_xRoot); }
	std::string m_xRoot;
};

void StartUp()
{
	static bool s_bStarted = false;
	if (s_bStarted)
		return;
	s_bStarted = true;
	static const BenchDataFolder s_xData;
	Host_TimeSetVirtual(true);
	Host_WPADUseScriptText("0 0 on stick=0,0.5\n0 1 on\n", 0);
	Kelvo_Wii_ROMFont::Initialise();
	Kelvo_Viewport::Width = 640;
	Kelvo_Viewport::Height = 480;
	Kelvo_Core::EarlyInitialise();
	Vand_Core::EarlyInitialise();
	Kelvo_Core::LateInitialise();
	Vand_Core::LateInitialise();
}

// A fresh level with the players, as the state machine starts one.
void StartLevel(u32 uPlayers)
{
	if (Kelvo_Network::IsInitialised())
	{
		Vand_Game_Core::Shutdown();
		Kelvo_Network::Shutdown();
	}
	Vand_Settings::SetLevelName("envs\\Demo.wii");
	Vand_Settings::SetNumberOfLocalPlayers(uPlayers);
	Kelvo_Core::Reset();
	Kelvo_Network::Initialise(false, true, Vand_Server::MessageHandler, Vand_Client::MessageHandler, 2, 2, 1, nullptr);
	Vand_Game_Core::Initialise();
}

void EndOfPass()
{
	Kelvo_Timers::HandlePrimaryTimer();
	Host_TimeEndOfFrame();
}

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
