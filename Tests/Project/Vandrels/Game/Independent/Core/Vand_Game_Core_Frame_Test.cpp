// The in-game frame: the requests it acts on and in which order, drop-in and drop-out, pause through
// the game time scale, the objectives, and the level timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core_Steps.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/Triggers/Vand_RecordingInteractionTrigger.h"

namespace
{
typedef std::vector<std::string> Names;

// What one frame acted on and left.
struct FrameSeen
{
	Names m_axActions;
	f32 m_fTimeScale;
	bool m_bPaused;
	f32 m_fLevelTimer;
};

class Vand_Game_Core_Frame : public Vand_Game_CoreTest
{
protected:
	// Frames 0 to uFrames - 1 of the script.
	std::vector<FrameSeen> PlayFrames(const char* szScript, u32 uFrames)
	{
		UseInputScript(szScript);
		std::vector<FrameSeen> axSeen;
		for (u32 i = 0; i < uFrames; ++i)
		{
			ClearTrace();
			Frame();
			axSeen.push_back({FrameRequests(), Kelvo_Timers::s_fGameTimeScale, Vand_Game_Core::IsPaused(),
							  Vand_Game_Core::s_fLevelTimer});
		}
		return axSeen;
	}
};

// A character that may not switch now (attacking, say).
class BusyPlayer : public Vand_ClientEntity_Player
{
public:
	BusyPlayer(u32 uGuid, VAND_CHARACTER_TYPE eType)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, eType)
	{
	}
	bool CanSwitch() const override { return false; }
};

// The characters on stage for a drop-in or drop-out: GUID 2000 + i, with an owner or 999.
struct Stage
{
	std::vector<std::unique_ptr<Vand_ClientEntity_Player>> m_axPlayers;

	void Add(u32 uOwner, bool bCanSwitch, VAND_CHARACTER_TYPE eType = VAND_CHARACTER_TYPE_TOVIK)
	{
		const u32 uGuid = 2000 + u32(m_axPlayers.size());
		m_axPlayers.emplace_back(bCanSwitch ? new Vand_ClientEntity_Player(uGuid, eType) : new BusyPlayer(uGuid, eType));
		m_axPlayers.back()->m_uOwnerGUID = uOwner;
	}
};

struct RequestCase
{
	const char* m_szName;
	VAND_GAMETYPES m_eType;
	u32 m_uLocalPlayers;
	std::function<void(Stage&)> m_fnBefore; // the requests raised before the frame
	Names m_axActions;						 // what the frame reports it acts on, in order
	std::function<void()> m_fnAfter;		 // what the frame leaves
};

void ExpectNoRequest()
{
	EXPECT_FALSE(Vand_Game_Core::s_bRequestCheckpoint || Vand_Game_Core::s_bRequestRestart ||
				 Vand_Game_Core::s_bRequestWin || Vand_Game_Core::s_bRequestFail);
	EXPECT_EQ(Vand_Game_Core::g_ePendingPlayerChange, PENDINGPLAYERCHANGE_NONE);
	EXPECT_FALSE(Vand_Game_Core::IsLoadingCheckpointData());
}

bool HasPlayer(u32 uGuid) { return Vand_Player::FindPlayer(uGuid) != nullptr; }

// A load request's entry, then the level's restore from the level-start save (a checkpoint load: the
// level start's save asks for one), which makes the one local player again.
std::vector<std::string> LoadedFromLevelStart(const char* szLoad)
{
	return {szLoad, "Kelvo_Decal_System::Reset", "ResetCameras", "DestroyLocalPlayers",
			"Kelvo_LoadAndSave::LoadFromBuffer", "CreateLocalPlayers", "message 95 for 1000",
			"Kelvo_Entity_System::PostLoadInitialise", "Quor_System::PostLoadInitialise"};
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> axParts)
{
	std::vector<std::string> axAll;
	for (const std::vector<std::string>& rxPart : axParts)
		axAll.insert(axAll.end(), rxPart.begin(), rxPart.end());
	return axAll;
}

TEST_F(Vand_Game_Core_Frame, EachRequestIsActedOnAtItsPlaceInTheFrame)
{
	typedef VAND_GAMETYPES T;
	const T NORMAL = VAND_GAMETYPE_NORMAL, FOOD = VAND_GAMETYPE_WIIMOMENT_SUPERFOOD,
			CATAPULT = VAND_GAMETYPE_WIIMOMENT_CATAPULT, BOWLING = VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING;
	const RequestCase axCases[] = {
		{"checkpoint with restart: checkpoint first", NORMAL, 1,
		 [](Stage&) { Vand_Game_Core::s_bRequestCheckpoint = Vand_Game_Core::s_bRequestRestart = true; },
		 Joined({LoadedFromLevelStart("Vand_LoadAndSave::DoLoad(mid-level)"), {"Vand_Score_System::RequestRestart"},
				 LoadedFromLevelStart("Vand_LoadAndSave::DoLoad(level start)")}),
		 [] {}},
		{"a checkpoint in a mini-game goes back to the level start", CATAPULT, 1,
		 [](Stage&) { Vand_Game_Core::s_bRequestCheckpoint = true; },
		 LoadedFromLevelStart("Vand_LoadAndSave::DoLoad(level start)"), [] {}},
		{"win with fail in a story level: both menus, won first", NORMAL, 1,
		 [](Stage&) {
			 Vand_Game_Core::s_bRequestWin = Vand_Game_Core::s_bRequestFail = true;
			 Vand_Game_Core::s_fLevelTimer = 83.5f;
		 },
		 {"Vand_Menus::OpenEpisodeCompleteMenu", "Vand_Menus::OpenEpisodeFailedMenu"},
		 [] { EXPECT_NEAR(Vand_Settings::GetPlayerProfile(0)->m_fLevelActualTime, 83.5f, 0.1f); }},
		{"win with fail in a mini-game: one question, no episode menus", FOOD, 1,
		 [](Stage&) { Vand_Game_Core::s_bRequestWin = Vand_Game_Core::s_bRequestFail = true; },
		 {"Vand_Score_System::RequestWinFail", "Vand_Menus::OpenWiiMomentGameOverMenu"}, [] {}},
		{"a hot-seat mini-game passes to the next player", BOWLING, 2,
		 [](Stage&) { Vand_Game_Core::s_bRequestFail = true; },
		 {"Vand_Score_System::RequestWinFail", "Vand_Menus::OpenWiiMomentNextPlayerMenu"},
		 [] { EXPECT_EQ(Vand_Score_System::s_iCurrentHotSeatPlayer, 1); }},
		{"a drop-in while the character cannot switch is dropped", NORMAL, 1,
		 [](Stage& rxStage) {
			 rxStage.Add(1000, false);
			 Vand_Game_Core::RequestDropIn();
		 },
		 {},
		 [] {
			 EXPECT_FALSE(HasPlayer(1001));
			 EXPECT_EQ(Vand_Settings::s_uNumberOfLocalPlayers, 1u);
		 }},
		{"a drop-in makes the second player, who connects", NORMAL, 1,
		 [](Stage& rxStage) {
			 rxStage.Add(1000, true);
			 rxStage.Add(999, true);
			 Vand_Game_Core::RequestDropOut();
			 Vand_Game_Core::RequestDropIn();
		 },
		 {"message 95 for 1001"},
		 [] {
			 EXPECT_EQ(Vand_Player::FindPlayer(1001)->GetLocalPlayerIndex(), 1);
			 EXPECT_EQ(Vand_Settings::s_uNumberOfLocalPlayers, 2u);
		 }},
		{"a drop-out with two switchable characters", NORMAL, 2,
		 [](Stage& rxStage) {
			 rxStage.Add(1000, true);
			 rxStage.Add(1001, true);
			 rxStage.Add(999, true, VAND_CHARACTER_TYPE_TILLOW);
			 Vand_Game_Core::RequestDropOut();
		 },
		 {"message 96 for 1001"},
		 [] {
			 EXPECT_FALSE(HasPlayer(1001));
			 EXPECT_EQ(Vand_Settings::s_uNumberOfLocalPlayers, 1u);
		 }},
		{"a drop-out with one switchable character besides Tillow is dropped", NORMAL, 2,
		 [](Stage& rxStage) {
			 rxStage.Add(1000, true);
			 rxStage.Add(1001, false);
			 rxStage.Add(999, true, VAND_CHARACTER_TYPE_TILLOW);
			 Vand_Game_Core::RequestDropOut();
		 },
		 {},
		 [] {
			 EXPECT_TRUE(HasPlayer(1001));
			 EXPECT_EQ(Vand_Settings::s_uNumberOfLocalPlayers, 2u);
		 }},
	};
	for (const RequestCase& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		Vand_Settings::s_eGameType = c.m_eType;
		Vand_Settings::s_uNumberOfLocalPlayers = c.m_uLocalPlayers;
		StartLevel();
		// Owned by the entity system, which frees them at the next reset (a reload among them).
		new Vand_RecordingInteractionTrigger(300000, VAND_INTERACTION_GAME_SWITCHTOCOOP);
		new Vand_RecordingInteractionTrigger(300001, VAND_INTERACTION_GAME_SWITCHTOSINGLE);
		std::vector<u32>& rauFired = Vand_RecordingInteractionTrigger::s_auFired;
		rauFired.clear();
		Stage xStage;
		c.m_fnBefore(xStage);
		ClearTrace();
		Frame();
		EXPECT_EQ(FrameRequests(), c.m_axActions);
		ExpectNoRequest();
		c.m_fnAfter();
		const bool bToCoop = Find("message 95 for 1001") >= 0;
		const bool bToSingle = Vand_Settings::s_uNumberOfLocalPlayers == 1 && c.m_uLocalPlayers == 2;
		ClearTrace();
		Frame();
		EXPECT_EQ(FrameRequests(), Names{}) << "nothing is retried";
		// Armed in the first frame, each fires once at a poll of the entity update.
		EXPECT_EQ(std::count(rauFired.begin(), rauFired.end(), u32(VAND_INTERACTION_GAME_SWITCHTOCOOP)), bToCoop ? 1 : 0);
		EXPECT_EQ(std::count(rauFired.begin(), rauFired.end(), u32(VAND_INTERACTION_GAME_SWITCHTOSINGLE)), bToSingle ? 1 : 0);
		xStage.m_axPlayers.clear();
		EndLevel();
	}
}

// With no message to be had the second player leaves all the same, without telling the server.
TEST_F(Vand_Game_Core_Frame, ADropOutWithTheMessagePoolUsedUpSendsNothing)
{
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	StartLevel();
	Stage xStage;
	xStage.Add(1000, true);
	xStage.Add(1001, true);
	Vand_Game_Core::RequestDropOut();
	ClearTrace();
	{
		const Vand_ExhaustedMessagePool xPool;
		ASSERT_FALSE(xPool.m_apxHeld.empty());
		Vand_Game_Core_Steps::ProcessPlayerChange();
	}
	EXPECT_EQ(Find("message 96 for 1001"), -1);
	EXPECT_FALSE(HasPlayer(1001));
	EXPECT_EQ(Vand_Settings::s_uNumberOfLocalPlayers, 1u);
	xStage.m_axPlayers.clear();
}

// Both players press pause in one frame: the pause menu is opened for each, in list order, and each
// press is reported to the server. The game time scale is 0 in the next frame, then 1.0 again, even
// though the console had set 0.5; the level timer stands still while paused.
TEST_F(Vand_Game_Core_Frame, TwoPausesOpenThePauseMenuTwiceAndTheScaleReturnsToOne)
{
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	StartLevel();
	Kelvo_Timers::s_fGameTimeScale = 0.5f; // "Game.TimeScale 0.5"
	const std::vector<FrameSeen> axSeen = PlayFrames("0 0 on\n0 1 on\n2 0 buttons=2\n2 1 buttons=2\n"
															"3 0 buttons=none\n3 1 buttons=none\n",
													 6);
	EXPECT_EQ(axSeen[2].m_axActions, (Names{"Vand_Menus::OpenPauseMenu(0)", "message 32840 for 2",
											 "Vand_Menus::OpenPauseMenu(1)", "message 32840 for 2"}));
	const f32 afScales[] = {0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f};
	const bool abPaused[] = {false, false, true, false, false, false};
	for (u32 i = 0; i < axSeen.size(); ++i)
	{
		EXPECT_EQ(axSeen[i].m_fTimeScale, afScales[i]) << "frame " << i;
		EXPECT_EQ(axSeen[i].m_bPaused, abPaused[i]) << "frame " << i;
		if (i != 2)
		{
			EXPECT_EQ(axSeen[i].m_axActions, Names{}) << "frame " << i;
		}
	}
	EXPECT_NEAR(axSeen[2].m_fLevelTimer - axSeen[1].m_fLevelTimer, 0.5f / 60.0f, 1e-4f);
	EXPECT_EQ(axSeen[4].m_fLevelTimer, axSeen[3].m_fLevelTimer) << "the paused frame's game time is 0";
}

// The front-end level is all menus: a pause press there opens no pause menu and pauses nothing.
TEST_F(Vand_Game_Core_Frame, APauseInTheFrontEndLevelOpensNothing)
{
	StartLevel();
	Vand_Settings::SetLevelName("envs\\Frontend.wii");
	const std::vector<FrameSeen> axSeen = PlayFrames("0 0 on\n2 0 buttons=2\n3 0 buttons=none\n", 4);
	for (u32 i = 0; i < axSeen.size(); ++i)
	{
		EXPECT_EQ(axSeen[i].m_axActions, Names{}) << "frame " << i;
		EXPECT_FALSE(axSeen[i].m_bPaused) << "frame " << i;
	}
	EXPECT_FALSE(Vand_Menus::IsPauseMenuOpen());
}

// A tap of button 1 opens the objectives and pauses the next frame only; with a cutscene holding the
// camera, menu-OK asks for a skip.
TEST_F(Vand_Game_Core_Frame, ObjectivesPauseWhileTheyAreShownAndMenuOKAsksToSkipACutscene)
{
	StartLevel();
	const std::vector<FrameSeen> axObjectives =
		PlayFrames("0 0 on\n1 0 buttons=1\n2 0 buttons=none\n", 5);
	EXPECT_EQ(axObjectives[2].m_axActions, Names{"OpenObjectivesPage"});
	EXPECT_TRUE(axObjectives[2].m_bPaused);
	EXPECT_EQ(axObjectives[3].m_fTimeScale, 0.0f);
	EXPECT_FALSE(axObjectives[3].m_bPaused);
	EXPECT_EQ(axObjectives[4].m_fTimeScale, 1.0f);

	Kelvo_Render::s_bCutsceneHasCameraControl = true;
	const std::vector<FrameSeen> axSkip = PlayFrames("0 0 on\n1 0 buttons=A\n2 0 buttons=none\n", 3);
	Kelvo_Render::s_bCutsceneHasCameraControl = false;
	EXPECT_EQ(axSkip[1].m_axActions, Names{"Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes"});
	EXPECT_EQ(axSkip[2].m_axActions, Names{});
}
} // namespace
