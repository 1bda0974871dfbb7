#pragma once
// The game brought up as the program brings it up, with its data folder (the load log, and the flash
// memory in its nand/) in a temporary folder of the run's own, and the demo disc's playable level
// started as the state machine starts it: what the game's benchmarks run in.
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
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"

namespace Bench_GameLevel
{
struct DataFolder
{
	DataFolder()
		: m_xRoot((std::filesystem::temp_directory_path() / ("vandrels-bench-" + std::to_string(getpid()))).string())
	{
		std::filesystem::create_directories(m_xRoot);
		Host_GetOptions().m_szData = m_xRoot.c_str();
	}
	~DataFolder() { std::filesystem::remove_all(m_xRoot); }
	std::string m_xRoot;
};

// Once per run: the engine's and the game's start-up, two remotes there.
inline void StartUp()
{
	static bool s_bStarted = false;
	if (s_bStarted)
		return;
	s_bStarted = true;
	static const DataFolder s_xData;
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

// The running level's end, as the state machine ends one (nothing when none runs).
inline void EndLevel()
{
	if (Kelvo_Network::IsInitialised())
	{
		Vand_Game_Core::Shutdown();
		Kelvo_Network::Shutdown();
	}
}

// A fresh level of the demo disc (its playable level unless named) with the players, as the state
// machine starts one.
inline void StartLevel(u32 uPlayers, const char* szLevel = "envs\\Demo.wii")
{
	EndLevel();
	Vand_Settings::SetLevelName(szLevel);
	Vand_Settings::SetNumberOfLocalPlayers(uPlayers);
	Kelvo_Core::Reset();
	Kelvo_Network::Initialise(false, true, Vand_Server::MessageHandler, Vand_Client::MessageHandler, 2, 2, 1, nullptr);
	Vand_Game_Core::Initialise();
}

inline void EndOfPass()
{
	Kelvo_Timers::HandlePrimaryTimer();
	Host_TimeEndOfFrame();
}
// A live targetable object standing still, for the targeting scans.
class Candidate : public Vand_ClientEntity_PhysicalObject
{
public:
	Candidate(u32 uGuid, const Kelvo_Vector_3& xPosition)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
	{
		Classification = 0x803F;
		m_fHealth = 100.0f;
		m_xCurrentPosition = xPosition;
		SetTargetable(true);
	}
};

} // namespace Bench_GameLevel
