// The level start, its loading thread, the level end and the restore from a save block: their steps
// in order, the local players they make, and what each leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Host/OS/Host_Time.h"
#include "Host/OS/OSTime.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Core/Kelvo_SyncEvent.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_ScopedParser.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

namespace
{
typedef Vand_Game_CoreTest Vand_Game_Core_Start;

// The local players by GUID with their local indices, in list order.
std::vector<std::pair<u32, int>> LocalPlayers()
{
	std::vector<std::pair<u32, int>> axPlayers;
	for (Kelvo_Hashed_List_It<Vand_Player> xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
		axPlayers.emplace_back(xIt.GetCurrent()->GetGuid(), xIt.GetCurrent()->GetLocalPlayerIndex());
	return axPlayers;
}

// A chunk only the probe reads: three items, with the loader's yield between them, each noted in the
// trace with the thread it ran on.
const char* const kszProbe = "PRBE";
struct ProbeRecord
{
	bool m_bRead = false;
	bool m_bOnWorker = false;
	bool m_bOnMain = false;
};
ProbeRecord s_xProbe;

bool ProbeParser(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream)
{
	if (pxHeader->ID.Get() != Tool_ChunkWriter::IDFromName(kszProbe))
		return Vand_ChunkLoading_System::ParseChunk(pxHeader, rxStream);
	rxStream.ReadChunk_GetNextHeader(*pxHeader);
	s_xProbe = {true, Kelvo_Thread_System::Platform_IsWorkerThread(), Kelvo_Core::Platform_IsMainThread()};
	for (int i = 0; i < 3; ++i)
	{
		Vand_Game_Core::Report(("probe item " + std::to_string(i)).c_str());
		Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
	return true;
}

// A static world of uSectors sectors, one floor tile each, then the probe chunk.
std::vector<u8> ManySectorLevel(u32 uSectors)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	for (u32 i = 0; i < uSectors; ++i)
	{
		if (i != 0)
			xWorld.NewSector();
		xWorld.AddFloor(f32(i), f32(i) + 1.0f, 0.0f, 1.0f, 0.0f);
	}
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	xFile.Begin(kszProbe).End();
	xFile.Terminator();
	return xFile.Data();
}

int Count(const std::vector<std::string>& axTrace, const std::string& xEntry)
{
	return int(std::count(axTrace.begin(), axTrace.end(), xEntry));
}

// The level start's steps, each player's message 95 coming in the step that makes the player.
std::vector<std::string> ExpectedStart(const std::vector<std::string>& axPlayerMessages)
{
	std::vector<std::string> axSteps = {
		"g_bIsInitialising := true", "ResetCameras", "Vand_Dialogue_Manager::ResetForNewLevel",
		"LoadLevelBehindLoadPage", "Vand_Game_Core::Platform_InitialiseAfterLoad", "Vand_HUD::StopHUD",
		"CreateCharacters", "CreateLocalPlayers"};
	axSteps.insert(axSteps.end(), axPlayerMessages.begin(), axPlayerMessages.end());
	const std::vector<std::string> axRest = {
		"Kelvo_Entity_System::PostLoadInitialise", "Quor_System::PostLoadInitialise", "Vand_TransitionData::LoadData",
		"Kelvo_Module_System::Initialise", "Kelvo_Network::StartGame", "ClearRequests", "RegisterConsoleVars",
		"AddEntityConsoleCommands", "Vand_ClientEntity_Actor::AddConsoleCommands",
		"Vand_ClientEntity_Player::AddConsoleCommands", "Vand_ClientEntity_HandOfZantor::AddConsoleCommands",
		"Vand_ServerEntity_PhysicalObject::AddConsoleCommands", "Vand_ServerEntity_Tovik::AddConsoleCommands",
		"Vand_ClientEntity_Tovik::AddConsoleCommands", "Vand_ClientEntity_Jorv::AddConsoleCommands",
		"Vand_Tovik_Tovikball::AddConsoleCommands", "Vand_ServerEntity_Halda::AddConsoleCommands",
		"Vand_ClientEntity_Halda::AddConsoleCommands", "Vand_ServerEntity_Player::AddConsoleCommands",
		"Vand_ServerEntity_Actor::AddConsoleCommands", "Vand_ServerEntity_PickupObject::AddConsoleCommands",
		"Quor_Project_Sense_Vision::AddConsoleCommands", "Vand_ServerActor_NPC::AddConsoleCommands",
		"Vand_ServerEntity_PhysicsObject::AddConsoleCommands", "Vand_ServerEntity_Projectile::AddConsoleCommands",
		"Vand_Material_Sound_System::PostLoad_Initialise", "Vand_DebugInfo_System::Initialise",
		"Vand_LoadAndSave::DoSave", "Vand_Menus::LoadBackgroundLayouts", "Vand_Menus::LoadPauseMenu",
		"Vand_HUD::StartHUD", "Vand_Menus::Start", "Vand_Score_System::Initialise",
		"Vand_LoadAndSave::DoRestoreCheckpoint", "g_bIsInitialising := false"};
	axSteps.insert(axSteps.end(), axRest.begin(), axRest.end());
	return axSteps;
}

// Both players are made and tell the server they have connected before the entities' post-load.
TEST_F(Vand_Game_Core_Start, TheStepsRunInOrderAndEachPlayerConnectsBeforeThePostLoad)
{
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	StartLevel();
	EXPECT_EQ(Trace(), ExpectedStart({"message 95 for 1000", "message 95 for 1001"}));
	EXPECT_EQ(LocalPlayers(), (std::vector<std::pair<u32, int>>{{1000, 0}, {1001, 1}}));
	EXPECT_FALSE(Vand_Game_Core::IsInitialising());
	EXPECT_EQ(m_xDisc.LoadLog(), "");

	ClearTrace();
	EndLevel();
	EXPECT_EQ(Trace(), (std::vector<std::string>{"DestroyLocalPlayers", "Vand_Dialogue_Manager::Shutdown",
												 "Vand_DebugInfo_System::Shutdown", "Vand_HUD::StopHUD",
												 "Kelvo_GUIMenu_System::DestroyAllMenuPages"}));
	EXPECT_TRUE(LocalPlayers().empty());
}

// One remote is passed between the players of the wings and bowling mini-games.
TEST_F(Vand_Game_Core_Start, TheWingsAndBowlingMiniGamesMakeOnePlayerWhateverTheSettingsSay)
{
	const struct
	{
		VAND_GAMETYPES m_eType;
		u32 m_uPlayersInSettings;
		std::vector<std::pair<u32, int>> m_axPlayers;
	} axCases[] = {
		{VAND_GAMETYPE_NORMAL, 1, {{1000, 0}}},
		{VAND_GAMETYPE_NORMAL, 2, {{1000, 0}, {1001, 1}}},
		{VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, 2, {{1000, 0}, {1001, 1}}},
		{VAND_GAMETYPE_WIIMOMENT_JORVWINGS, 2, {{1000, 0}}},
		{VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, 2, {{1000, 0}}},
	};
	for (const auto& c : axCases)
	{
		Vand_Settings::s_eGameType = c.m_eType;
		Vand_Settings::s_uNumberOfLocalPlayers = c.m_uPlayersInSettings;
		StartLevel();
		EXPECT_EQ(LocalPlayers(), c.m_axPlayers) << "game type " << c.m_eType;
		EndLevel();
	}
}

// Requests never outlive their level, except a checkpoint or restart, which waits for the next level's
// first frame; the level's own console variables exist until the next reset.
TEST_F(Vand_Game_Core_Start, OnlyCheckpointAndRestartRequestsSurviveAndTheLevelsVariablesExist)
{
	for (bool* pbRequest : {&Vand_Game_Core::s_bRequestExit, &Vand_Game_Core::s_bRequestContinue,
							&Vand_Game_Core::s_bRequestWin, &Vand_Game_Core::s_bRequestFail,
							&Vand_Game_Core::s_bRequestPause, &Vand_Game_Core::s_bRequestInterrupt,
							&Vand_Game_Core::s_bRequestObjectives, &Vand_Game_Core::g_bForceEnableControls,
							&Vand_Game_Core::s_bRequestCheckpoint, &Vand_Game_Core::s_bRequestRestart})
		*pbRequest = true;
	Vand_Game_Core::s_fLevelTimer = 12.5f;
	Vand_Game_Core::s_uNumDeaths = 3;
	StartLevel();
	EXPECT_FALSE(Vand_Game_Core::s_bRequestExit || Vand_Game_Core::s_bRequestContinue ||
				 Vand_Game_Core::s_bRequestWin || Vand_Game_Core::s_bRequestFail || Vand_Game_Core::s_bRequestPause ||
				 Vand_Game_Core::s_bRequestInterrupt || Vand_Game_Core::s_bRequestObjectives ||
				 Vand_Game_Core::IsForcingEnableControls());
	EXPECT_TRUE(Vand_Game_Core::s_bRequestCheckpoint);
	EXPECT_TRUE(Vand_Game_Core::s_bRequestRestart);
	EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, 0.0f);
	EXPECT_EQ(Vand_Game_Core::s_uNumDeaths, 0u);
	EXPECT_EQ(Test_ConsoleRun("Checkpoint.BackToCheckpoint"), std::vector<std::string>{"Checkpoint.BackToCheckpoint: true"});
	EXPECT_EQ(Test_ConsoleRun("Debug.ShowEntityStats"), std::vector<std::string>{"Debug.ShowEntityStats: false"});
	Test_ConsoleRun("WiiMoments.ForceEnableControls true");
	EXPECT_TRUE(Vand_Game_Core::IsForcingEnableControls());

	EndLevel();
	Kelvo_Core::Reset();
	for (const char* szName : {"Checkpoint.BackToCheckpoint", "Debug.ShowEntityStats", "WiiMoments.ForceEnableControls"})
	{
		bool bExecuted = true;
		Test_ConsoleRun(szName, &bExecuted);
		EXPECT_FALSE(bExecuted) << szName << " is removed at the reset";
	}
}

// Every chunk reader runs on the loading thread; each yield of a reader gives the main thread one
// loading frame, so a static world of many sectors draws a loading frame per sector. The loading
// frames are drawn inside one main-loop pass: the host counts no frame for them.
TEST_F(Vand_Game_Core_Start, TheLevelIsReadOnTheLoadingThreadWithALoadingFrameAtEachYield)
{
	constexpr u32 kuSectors = 40;
	s_xProbe = {};
	const Test_ScopedParser xParser(ProbeParser);
	WriteLevel("sectors", ManySectorLevel(kuSectors));
	const u32 uFramesBefore = Host_TimeFramesCompleted();
	StartLevel();
	EXPECT_EQ(Host_TimeFramesCompleted(), uFramesBefore);
	EXPECT_EQ(Kelvo_Physics_Environment::s_xZone.m_uNumberOfSectors, kuSectors);
	EXPECT_TRUE(s_xProbe.m_bRead);
	EXPECT_TRUE(s_xProbe.m_bOnWorker);
	EXPECT_FALSE(s_xProbe.m_bOnMain);
	EXPECT_GE(Count(Trace(), "LoadingFrame"), int(kuSectors));
	const int iFirst = Find("probe item 0");
	ASSERT_GE(iFirst, 0);
	const std::vector<std::string> axAroundProbe(Trace().begin() + iFirst, Trace().begin() + iFirst + 6);
	EXPECT_EQ(axAroundProbe, (std::vector<std::string>{"probe item 0", "LoadingFrame", "probe item 1", "LoadingFrame",
														"probe item 2", "LoadingFrame"}));
	EXPECT_LT(Find("LoadingFrame"), Find("Vand_Game_Core::Platform_InitialiseAfterLoad"));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// The textures a level names are registered in the level's group as its names are read, between
// the loading frames; every one of them is loaded by the level's first frame, the last name read
// as well as the first.
TEST_F(Vand_Game_Core_Start, EveryTextureTheLevelNamesIsLoadedBeforeItsFirstFrame)
{
	const std::vector<std::string> axNames = {"lvl_first.tga", "lvl_second.tga", "lvl_last.tga"};
	for (const std::string& rxName : axNames)
		m_xDisc.Write("graphics/" + rxName.substr(0, rxName.size() - 3) + "tpl", Tool_WriteOnePixelTPL());
	Tool_ChunkWriter xFile;
	Tool_TextureNamesChunkWriter::Write(xFile, axNames);
	xFile.Terminator();
	WriteLevel("textured", xFile.Data());
	StartLevel();
	EXPECT_GE(Count(Trace(), "LoadingFrame"), int(axNames.size())) << "a loading frame after each name";
	for (const std::string& rxName : axNames)
	{
		const int iIndex = Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension(rxName.c_str()));
		ASSERT_GE(iIndex, 0) << rxName;
		EXPECT_GT(Kelvo_Texture_Management::Loaded[iIndex], 0) << rxName;
		EXPECT_NE(Kelvo_GX_Texture_Management::s_apxTextureStorage[iIndex], nullptr) << rxName;
	}
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// A yield outside a level start (the main thread reading a file) hands nothing over and lets no
// time pass.
TEST_F(Vand_Game_Core_Start, AYieldOnTheMainThreadDoesNothing)
{
	s_xProbe = {};
	const Test_ScopedParser xParser(ProbeParser);
	WriteLevel("probe", ManySectorLevel(8));
	const s64 iBefore = OSGetTime();
	LoadKelvoFile("envs\\probe.wii");
	EXPECT_TRUE(s_xProbe.m_bOnMain);
	EXPECT_EQ(Kelvo_Physics_Environment::s_xZone.m_uNumberOfSectors, 8u);
	EXPECT_EQ(OSGetTime(), iBefore);
}

// Without a thread to be had the level is read on the main thread, with a line on the debugger
// output, and starts all the same.
TEST_F(Vand_Game_Core_Start, WithoutALoadingThreadTheLevelIsReadOnTheMainThread)
{
	static Kelvo_SyncEvent s_xRelease;
	s_xRelease.Clear();
	s_xProbe = {};
	ASSERT_TRUE(Kelvo_Thread_System::Platform_CreateThread("busy", [](const void*) { s_xRelease.Wait(); }, nullptr));
	const Test_ScopedParser xParser(ProbeParser);
	WriteLevel("probe", ManySectorLevel(3));
	::testing::internal::CaptureStderr();
	StartLevel();
	const std::string xReport = ::testing::internal::GetCapturedStderr();
	s_xRelease.Signal();
	Kelvo_Thread_System::Platform_YieldCurrentThread();

	EXPECT_NE(xReport.find("Level start: the loading thread could not be started; envs\\probe.wii is read on the "
						   "main thread"),
			  std::string::npos);
	EXPECT_TRUE(s_xProbe.m_bOnMain);
	EXPECT_EQ(Count(Trace(), "LoadingFrame"), 0);
	EXPECT_EQ(Kelvo_Physics_Environment::s_xZone.m_uNumberOfSectors, 3u);
	EXPECT_EQ(LocalPlayers().size(), 1u);
	ASSERT_TRUE(Kelvo_Thread_System::Platform_CreateThread("after", [](const void*) {}, nullptr)) << "the worker ended";
	Kelvo_Thread_System::Platform_YieldCurrentThread();
}

// A missing or cut level file or load page is logged; the level starts with what was read. Only a level
// file that could not be read at all (missing) marks the level's file as failed, for the state machine
// to leave it.
TEST_F(Vand_Game_Core_Start, AMissingOrCutFileIsLoggedAndTheLevelStarts)
{
	std::vector<u8> aucCut = ManySectorLevel(4);
	aucCut.resize(aucCut.size() / 2);
	const struct
	{
		const char* m_szName;
		VAND_GAMETYPES m_eType;
		const char* m_szLevel;
		std::vector<u8> m_aucLevel; // none: the level file is missing
		const char* m_szLogged;
		bool m_bFileFailed;
	} axCases[] = {
		{"a missing level", VAND_GAMETYPE_NORMAL, "missing", {}, "failed to load envs\\missing.wii", true},
		{"a cut level", VAND_GAMETYPE_NORMAL, "cut", aucCut, "envs\\cut.wii", false},
		{"a missing load page", VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, "level", Tool_ChunkWriter().Terminator().Data(),
		 "failed to load GUIMenu\\loadpage_superfood.guiBE", false},
	};
	for (const auto& c : axCases)
	{
		Vand_Settings::s_eGameType = c.m_eType;
		if (c.m_aucLevel.empty())
			Vand_Settings::SetLevelName((std::string("envs\\") + c.m_szLevel + ".wii").c_str());
		else
			WriteLevel(c.m_szLevel, c.m_aucLevel);
		const std::string xLogBefore = m_xDisc.LoadLog();
		ClearTrace();
		StartLevel();
		const std::string xLogged = m_xDisc.LoadLog().substr(xLogBefore.size());
		EXPECT_NE(xLogged.find(c.m_szLogged), std::string::npos) << c.m_szName << ": " << xLogged;
		EXPECT_EQ(Trace().back(), "g_bIsInitialising := false") << c.m_szName;
		EXPECT_EQ(LocalPlayers().size(), 1u) << c.m_szName;
		EXPECT_EQ(Vand_Game_Core::HasLevelFileFailed(), c.m_bFileFailed) << c.m_szName;
		EndLevel();
	}
}

// An empty block is refused and changes nothing; a real one makes the players anew, with their GUIDs
// and indices, after the cameras are reset.
TEST_F(Vand_Game_Core_Start, LoadFromBlockRefusesAnEmptyBlockAndOtherwiseMakesThePlayersAgain)
{
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	StartLevel();
	Kelvo_StaticSaveBlock xBlock(0x40000);
	xBlock.Clear(true);
	xBlock.AddKelvoTerminator();
	Vand_Player::FindPlayer(1001)->m_xControlData.m_uControlFlags = 0xFFFFFFFF;
	ClearTrace();
	EXPECT_FALSE(Vand_Game_Core::LoadFromBlock(&xBlock));
	EXPECT_TRUE(Trace().empty());
	EXPECT_EQ(Vand_Player::FindPlayer(1001)->m_xControlData.m_uControlFlags, 0xFFFFFFFFu) << "the same player";

	Vand_Game_Core::SaveToBlock(&xBlock);
	ASSERT_GT(xBlock.GetSpaceUsed(), Vand_Game_Core::kuEmptySaveBlockSize);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(Vand_Game_Core::LoadFromBlock(&xBlock));
	EXPECT_EQ(Trace(), (std::vector<std::string>{"Kelvo_Decal_System::Reset", "ResetCameras", "DestroyLocalPlayers",
												 "Kelvo_LoadAndSave::LoadFromBuffer", "CreateLocalPlayers",
												 "message 95 for 1000", "message 95 for 1001",
												 "Kelvo_Entity_System::PostLoadInitialise",
												 "Quor_System::PostLoadInitialise"}));
	EXPECT_EQ(LocalPlayers(), (std::vector<std::pair<u32, int>>{{1000, 0}, {1001, 1}}));
	EXPECT_EQ(Vand_Player::FindPlayer(1001)->m_xControlData.m_uControlFlags, 0u) << "a new player";
	EXPECT_EQ(Kelvo_Camera::GetPosition().x, 0.0f);
	EXPECT_EQ(Kelvo_Camera::GetPosition().z, 0.0f);
}
} // namespace

// The demo disc's playable level started and ended again and again takes no more memory each time:
// what a level's load allocates, its end or the next level's reset gives back. The heap's figure is
// the sanitizer's live bytes in this build (every allocation passes through it), the main heap's
// bytes in use where the allocation operators use that heap.
TEST_F(Vand_Game_Core_Start, ThePlayableLevelLoadedAgainAndAgainHoldsTheHeapFlat)
{
	Test_UseDemoLevel(m_xDisc);
	const auto LoadAndEnd = [this] {
		StartLevel();
		EndLevel();
		ClearTrace();
	};
	// The first loads fill what is made once (caches, names of files seen) and grow the trace's room.
	LoadAndEnd();
	LoadAndEnd();
	const size_t uBefore = Test_HeapBytesInUse();
	for (int i = 0; i < 3; ++i)
		LoadAndEnd();
	const size_t uAfter = Test_HeapBytesInUse();
	EXPECT_LE(uAfter, uBefore + 1024) << "three loads took " << (uAfter - uBefore) << " bytes more";
}
