// The game's state machine driven pass by pass, as main drives it, over a disc made with the chunk
// writer: after each pass, the state, whether the message layer runs, the level names, the game type
// and the carried state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_CoreTest.h"
#include "Tests/Support/Test_Console.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
// The levels the state machine's tests go into.
const std::vector<const char*> kaszLevelFiles = {
	"Envs/Frontend.wii", "Envs/01_House.wii",	  "Envs/02_Hwy.wii",	   "Envs/03_Liba.wii",	   "Envs/05_Grda.wii",
	"Envs/06_Shd.wii",	 "Envs/07_Pnda.wii",	  "Envs/14_Tow.wii",	   "Envs/15_Spca.wii",	   "Envs/16_Fina.wii",
	"Envs/garden.wii",	 "Envs/gameHub.wii",	  "Envs/wm.wii",		   "Envs/wm_catapult.wii", "Envs/wm_superfood.wii",
	"Envs/wm_x.wii",	 "Envs/WM_tovikbowl.wii", "Envs/wm_jorvwings.wii", "02_Hwy.wii",
};

class Vand_Core_Flow : public Vand_CoreTest
{
protected:
	Vand_Core_Flow() { WriteEmptyLevels(kaszLevelFiles); }
};

// One pass of a sequence: what the frame before it did (requests made there take effect in this
// pass), then what the pass leaves.
struct Step
{
	std::function<void()> m_fnBefore;
	VAND_GAMESTATE_ID m_eState;
	VAND_GAMESTATE_ID m_ePending;
	bool m_bMessageLayer;
	bool m_bGoesOn = true;
};

void Nothing() {}
// A manual flash save begins and waits for its menu pages; the pages' last command ends it, and the
// next in-game frame sees it finished.
void Busy(bool bBusy)
{
	if (bBusy)
		Vand_LoadAndSave::DoMemCardSave();
	else
		Test_ConsoleRun("Menu.Wii.Finish");
}

// A program that never gets input: VOID for one pass, then the front end for good.
TEST_F(Vand_Core_Flow, TheFirstPassAsksForTheFrontEndAndTheSecondEntersIt)
{
	const std::vector<Step> axSteps = {
		{Nothing, VAND_GAMESTATE_VOID, VAND_GAMESTATE_FRONT_END_DEVELOPMENT, false},
		{Nothing, VAND_GAMESTATE_FRONT_END_DEVELOPMENT, VAND_GAMESTATE_FRONT_END_DEVELOPMENT, false},
		{Nothing, VAND_GAMESTATE_FRONT_END_DEVELOPMENT, VAND_GAMESTATE_FRONT_END_DEVELOPMENT, false},
	};
	for (size_t i = 0; i < axSteps.size(); ++i)
	{
		const Step& rx = axSteps[i];
		rx.m_fnBefore();
		EXPECT_EQ(Pass(), rx.m_bGoesOn) << "pass " << i;
		EXPECT_EQ(Vand_Core::s_eGameState, rx.m_eState) << "pass " << i;
		EXPECT_EQ(Vand_Core::s_ePendingGameState, rx.m_ePending) << "pass " << i;
		EXPECT_EQ(MessageLayerRuns(), rx.m_bMessageLayer) << "pass " << i;
	}
}

// Sequences from a level started in the front end; each row's passes follow that start.
TEST_F(Vand_Core_Flow, RequestsTakeEffectAtTheStartOfTheNextPass)
{
	typedef VAND_GAMESTATE_ID S;
	const S IN = VAND_GAMESTATE_IN_GAME, FE = VAND_GAMESTATE_FRONT_END_DEVELOPMENT,
			LOAD = VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST, QUIT = VAND_GAMESTATE_SHUTTING_DOWN,
			TRANS = VAND_GAMESTATE_TRANSITION;
	const struct
	{
		const char* m_szName;
		std::vector<Step> m_axSteps;
	} axSequences[] = {
		{"two requests in one frame: the last wins",
		 {{[] {
			   Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
			   Vand_Core::RequestState(VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
		   },
		   LOAD, IN, false},
		  {Nothing, IN, IN, true}}},
		{"exit while saving waits for the save",
		 {{[] {
			   Busy(true);
			   Vand_Game_Core::s_bRequestExit = true;
		   },
		   IN, IN, true},
		  {Nothing, IN, IN, true},
		  {[] { Busy(false); }, IN, FE, true},
		  {Nothing, FE, FE, false}}},
		{"continue while saving waits for the save",
		 {{[] {
			   Busy(true);
			   Vand_Game_Core::s_bRequestContinue = true;
		   },
		   IN, IN, true},
		  {[] { Busy(false); }, IN, LOAD, true},
		  {Nothing, LOAD, IN, false},
		  {Nothing, IN, IN, true}}},
		{"exit and continue together: continue wins",
		 {{[] {
			   Vand_Game_Core::s_bRequestExit = true;
			   Vand_Game_Core::s_bRequestContinue = true;
		   },
		   IN, LOAD, true}}},
		{"a transition spends one pass between the levels",
		 {{[] {
			   Vand_Settings::SetPendingLevelName("03_Liba");
			   Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
		   },
		   TRANS, IN, false},
		  {Nothing, IN, IN, true}}},
		{"quit from a level ends in the pass that enters the quit state",
		 {{[] { Vand_Core::RequestState(VAND_GAMESTATE_SHUTTING_DOWN); }, QUIT, QUIT, false, false}}},
		{"the console's quit command",
		 {{[] { Kelvo_CommandConsole::Project_RequestQuit(); }, QUIT, QUIT, false, false}}},
	};
	for (const auto& rxSequence : axSequences)
	{
		SCOPED_TRACE(rxSequence.m_szName);
		EnterLevelFromFrontEnd("envs\\02_Hwy.wii");
		for (size_t i = 0; i < rxSequence.m_axSteps.size(); ++i)
		{
			const Step& rx = rxSequence.m_axSteps[i];
			rx.m_fnBefore();
			EXPECT_EQ(Pass(), rx.m_bGoesOn) << "pass " << i;
			EXPECT_EQ(Vand_Core::s_eGameState, rx.m_eState) << "pass " << i;
			EXPECT_EQ(Vand_Core::s_ePendingGameState, rx.m_ePending) << "pass " << i;
			EXPECT_EQ(MessageLayerRuns(), rx.m_bMessageLayer) << "pass " << i;
		}
		// Back to the front end for the next sequence.
		Vand_Core::s_bReadyToQuit = false;
		Vand_Game_Core::s_bRequestExit = false;
		Vand_Game_Core::s_bRequestContinue = false;
		Vand_Core::RequestState(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
		PassUntil(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	}
}

TEST_F(Vand_Core_Flow, ALevelRunsOnAFreshMessageLayerWithTheGamesHandlers)
{
	Vand_Game_Core::s_bRequestWin = true;
	Vand_Game_Core::s_fLevelTimer = 30.0f;
	Vand_Game_Core::s_bRequestCheckpoint = true;
	EnterLevelFromFrontEnd("envs\\02_Hwy.wii");
	EXPECT_TRUE(MessageLayerRuns());
	EXPECT_EQ(Kelvo_Network::s_pfnProject_ServerMessageHandler, &Vand_Server::MessageHandler);
	EXPECT_EQ(Kelvo_Network::s_pfnProject_ClientMessageHandler, &Vand_Client::MessageHandler);
	EXPECT_TRUE(Vand_Core::s_bStartedFromDevMenu);
	EXPECT_FALSE(Vand_Game_Core::s_bRequestWin) << "requests of the last level never survive";
	EXPECT_LT(Vand_Game_Core::s_fLevelTimer, 1.0f) << "one frame's game time at most";
	EXPECT_FALSE(Vand_Game_Core::s_bRequestCheckpoint) << "left for the level's first frame, which acts on it";
}

TEST_F(Vand_Core_Flow, LeavingTheFrontEndEmptiesThePendingLevelAndAQuitThereEndsTheGame)
{
	PassUntil(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	Vand_Settings::SetPendingLevelName("05_Grda");
	Vand_DevelopmentFrontEnd::s_bSetupComplete = true;
	Vand_DevelopmentFrontEnd::s_bQuitRequested = true;
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_SHUTTING_DOWN) << "a quit wins over a finished setup";
	EXPECT_FALSE(Vand_Core::s_bStartedFromDevMenu);
	EXPECT_FALSE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_SHUTTING_DOWN);
	EXPECT_EQ(PendingLevelName(), "");
	EXPECT_TRUE(Vand_Core::s_bReadyToQuit);
}

// Exit returns to the front-end level, or to the development front end for a level started there;
// continue goes on to the level after the running one. Both empty the carried state.
TEST_F(Vand_Core_Flow, ExitAndContinueChooseTheNextLevelAndEmptyTheCarriedState)
{
	const struct
	{
		const char* m_szName;
		const char* m_szLevel;
		bool m_bFromFrontEnd, m_bExit, m_bContinue;
		VAND_GAMESTATE_ID m_ePending;
		const char* m_szNextLevel;
	} axCases[] = {
		{"exit from a menu level", "envs\\02_Hwy.wii", false, true, false, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST,
		 "envs\\Frontend.wii"},
		{"exit from a front-end level", "envs\\02_Hwy.wii", true, true, false, VAND_GAMESTATE_FRONT_END_DEVELOPMENT,
		 "envs\\02_Hwy.wii"},
		{"continue to the hub", "envs\\07_Pnda.wii", true, false, true, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST,
		 "envs\\garden.wii"},
		{"continue to the next episode", "envs\\14_Tow.wii", false, false, true, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST,
		 "envs\\15_Spca.wii"},
		{"exit and continue", "envs\\15_Spca.wii", true, true, true, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST,
		 "envs\\16_Fina.wii"},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		EnterLevelFromFrontEnd(c.m_szLevel);
		Vand_Core::s_bStartedFromDevMenu = c.m_bFromFrontEnd;
		FillTransitionData();
		Vand_Game_Core::s_bRequestExit = c.m_bExit;
		Vand_Game_Core::s_bRequestContinue = c.m_bContinue;
		EXPECT_TRUE(Pass());
		EXPECT_EQ(Vand_Core::s_ePendingGameState, c.m_ePending);
		EXPECT_EQ(LevelName(), c.m_szNextLevel);
		EXPECT_TRUE(TransitionDataIsEmpty());
		Vand_Game_Core::s_bRequestExit = false;
		Vand_Game_Core::s_bRequestContinue = false;
		Vand_Core::RequestState(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
		PassUntil(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	}
}

// A level whose file is not on the disc is left in its first pass, before any frame, as an exit
// leaves it: for the development front end it was started from, or else for the front-end level, with
// development mode left (a level started from the console returns to the game's menus). A level
// whose file was read runs on.
TEST_F(Vand_Core_Flow, ALevelWhoseFileCannotBeReadIsLeftAsAnExitLeavesIt)
{
	const struct
	{
		const char* m_szLevel;
		bool m_bFromFrontEnd;
		VAND_GAMESTATE_ID m_ePending;
		const char* m_szNextLevel;
	} axCases[] = {
		{"envs\\nowhere.wii", true, VAND_GAMESTATE_FRONT_END_DEVELOPMENT, "envs\\nowhere.wii"},
		{"envs\\nowhere.wii", false, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST, "envs\\Frontend.wii"},
		{"envs\\02_Hwy.wii", false, VAND_GAMESTATE_IN_GAME, "envs\\02_Hwy.wii"},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(std::string(c.m_szLevel) + (c.m_bFromFrontEnd ? " from the front end" : " from the menus"));
		EnterLevelFromFrontEnd("envs\\03_Liba.wii");
		Vand_Core::s_bStartedFromDevMenu = c.m_bFromFrontEnd;
		Vand_Menus::s_bDevMode = true;
		Vand_Settings::SetLevelName(c.m_szLevel);
		Vand_Core::RequestState(VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
		EXPECT_TRUE(Pass());
		FillTransitionData();
		EXPECT_TRUE(Pass());
		EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_IN_GAME);
		EXPECT_EQ(Vand_Game_Core::HasLevelFileFailed(), c.m_ePending != VAND_GAMESTATE_IN_GAME);
		EXPECT_EQ(Vand_Core::s_ePendingGameState, c.m_ePending);
		EXPECT_EQ(LevelName(), c.m_szNextLevel);
		EXPECT_EQ(TransitionDataIsEmpty(), c.m_ePending != VAND_GAMESTATE_IN_GAME);
		EXPECT_EQ(Vand_Menus::s_bDevMode, c.m_ePending != VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
		Vand_Core::RequestState(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
		PassUntil(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	}
}

// The transition pass: the level path of the pending short name, and the pending name and game type
// after it, entering and leaving mini-games ("wm..." names, the fourth character choosing the game).
TEST_F(Vand_Core_Flow, ATransitionLoadsThePendingLevelAndTracksTheMiniGames)
{
	const std::string x63 = "a" + std::string(62, 'b');
	const struct
	{
		const char* m_szName;
		const char* m_szCurrent;
		std::string m_xPending;
		VAND_GAMETYPES m_eTypeBefore;
		std::string m_xLevelAfter, m_xPendingAfter;
		VAND_GAMETYPES m_eTypeAfter;
		bool m_bLoadsCheckpoint;
	} axCases[] = {
		{"an ordinary transition", "envs\\02_Hwy.wii", "03_Liba", VAND_GAMETYPE_NORMAL, "envs\\03_Liba.wii", "",
		 VAND_GAMETYPE_NORMAL, false},
		{"into superfood", "envs\\02_Hwy.wii", "wm_superfood", VAND_GAMETYPE_NORMAL, "envs\\wm_superfood.wii",
		 "02_Hwy", VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, false},
		{"into the catapult", "envs\\02_Hwy.wii", "wm_catapult", VAND_GAMETYPE_NORMAL, "envs\\wm_catapult.wii",
		 "02_Hwy", VAND_GAMETYPE_WIIMOMENT_CATAPULT, false},
		{"into the wings", "envs\\02_Hwy.wii", "wm_jorvwings", VAND_GAMETYPE_NORMAL, "envs\\wm_jorvwings.wii",
		 "02_Hwy", VAND_GAMETYPE_WIIMOMENT_JORVWINGS, false},
		{"into bowling, WM in capitals", "envs\\02_Hwy.wii", "WM_tovikbowl", VAND_GAMETYPE_NORMAL,
		 "envs\\WM_tovikbowl.wii", "02_Hwy", VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, false},
		{"exactly wm keeps the game type", "envs\\02_Hwy.wii", "wm", VAND_GAMETYPE_CHALLENGE_TIME, "envs\\wm.wii",
		 "02_Hwy", VAND_GAMETYPE_CHALLENGE_TIME, false},
		{"another fourth character keeps the game type", "envs\\02_Hwy.wii", "wm_x", VAND_GAMETYPE_NORMAL,
		 "envs\\wm_x.wii", "02_Hwy", VAND_GAMETYPE_NORMAL, false},
		{"out of a mini-game", "envs\\wm_catapult.wii", "02_Hwy", VAND_GAMETYPE_WIIMOMENT_CATAPULT,
		 "envs\\02_Hwy.wii", "02_Hwy", VAND_GAMETYPE_NORMAL, true},
		{"from a path without a backslash", "02_Hwy.wii", "wm_catapult", VAND_GAMETYPE_NORMAL,
		 "envs\\wm_catapult.wii", "", VAND_GAMETYPE_WIIMOMENT_CATAPULT, false},
		{"the short name ends at the first dot", "envs\\wm_c.old.wii", "06_Shd", VAND_GAMETYPE_WIIMOMENT_CATAPULT,
		 "envs\\06_Shd.wii", "06_Shd", VAND_GAMETYPE_NORMAL, true},
		{"a long pending name: the path is cut at 63 characters", "envs\\02_Hwy.wii", x63, VAND_GAMETYPE_NORMAL,
		 ("envs\\" + x63).substr(0, 63), "", VAND_GAMETYPE_NORMAL, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		EnterLevelFromFrontEnd(c.m_szCurrent);
		Vand_Settings::SetPendingLevelName(c.m_xPending.c_str());
		Vand_Settings::s_eGameType = c.m_eTypeBefore;
		Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = false;
		FillTransitionData();
		Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
		const u32 uFramesBefore = Kelvo_GX::s_uFramesQueued;
		EXPECT_TRUE(Pass());
		EXPECT_EQ(Kelvo_GX::s_uFramesQueued - uFramesBefore, 2u) << "the transition screen, on both buffers";
		EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_TRANSITION);
		EXPECT_FALSE(MessageLayerRuns());
		EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_IN_GAME);
		EXPECT_EQ(LevelName(), c.m_xLevelAfter);
		EXPECT_EQ(PendingLevelName(), c.m_xPendingAfter);
		EXPECT_EQ(Vand_Settings::s_eGameType, c.m_eTypeAfter);
		EXPECT_EQ(Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint, c.m_bLoadsCheckpoint);
		EXPECT_FALSE(TransitionDataIsEmpty()) << "a transition carries the state";
		Vand_Core::RequestState(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
		PassUntil(VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
		Vand_Settings::s_xTransitionData.Clear();
	}
}
} // namespace

namespace
{
// A run as a person would make it: the development front end starts a level, a transition trigger
// leads into a mini-game and the mini-game's exit back, the level is left for the front end, and the
// front end quits.
TEST_F(Vand_Core_Flow, AJourneyFromTheFrontEndThroughAMiniGameAndBack)
{
	for (const char* szLevel : {"envs/02_Hwy.wii", "envs/wm_catapult.wii", "GUIMenu/loadpage_catapult.guiBE"})
		m_xDisc.Write(szLevel, Tool_ChunkWriter().Terminator().Data());
	m_xDisc.WriteWhitePixel(); // what the untextured overlay quads draw with
	EXPECT_TRUE(Pass());
	EXPECT_TRUE(Pass());
	ASSERT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	Vand_Settings::SetLevelName("envs\\02_Hwy.wii");
	Vand_Settings::SetPendingLevelName("left over");
	Vand_DevelopmentFrontEnd::s_bSetupComplete = true;
	EXPECT_TRUE(Pass());
	Vand_DevelopmentFrontEnd::s_bSetupComplete = false;
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_IN_GAME);
	EXPECT_TRUE(MessageLayerRuns());
	EXPECT_EQ(PendingLevelName(), "");

	// The trigger: the pending level, the carried state, the request.
	{
		Vand_ServerEntity_Jorv xJorv;
		xJorv.m_auAmmoCounts[4] = 12;
		Vand_Settings::SetPendingLevelName("wm_catapult");
		Vand_Settings::s_xTransitionData.SaveData();
	}
	Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_TRANSITION);
	EXPECT_FALSE(MessageLayerRuns());
	EXPECT_EQ(LevelName(), "envs\\wm_catapult.wii");
	EXPECT_EQ(PendingLevelName(), "02_Hwy");
	EXPECT_EQ(Vand_Settings::s_eGameType, VAND_GAMETYPE_WIIMOMENT_CATAPULT);
	EXPECT_EQ(Vand_Settings::s_xTransitionData.m_uFlags, Vand_TransitionData::kuValid | Vand_TransitionData::kuJorv);
	EXPECT_EQ(Vand_Settings::s_xTransitionData.m_auJorvAmmo[4], 12u);
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_IN_GAME);
	EXPECT_TRUE(MessageLayerRuns());

	// The mini-game's exit.
	Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
	EXPECT_TRUE(Pass());
	EXPECT_EQ(LevelName(), "envs\\02_Hwy.wii");
	EXPECT_EQ(PendingLevelName(), "02_Hwy");
	EXPECT_EQ(Vand_Settings::s_eGameType, VAND_GAMETYPE_NORMAL);
	EXPECT_TRUE(Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint);
	EXPECT_TRUE(Vand_Settings::s_xTransitionData.IsValid()) << "a transition keeps what it carries";
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_IN_GAME);

	// Exit: back to the front end the level was started from, with nothing carried.
	Vand_Game_Core::s_bRequestExit = true;
	EXPECT_TRUE(Pass());
	EXPECT_TRUE(TransitionDataIsEmpty());
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_FRONT_END_DEVELOPMENT);
	EXPECT_FALSE(MessageLayerRuns());
	EXPECT_TRUE(Vand_Game_Core::s_bRequestExit) << "cleared only when the next level starts";

	Vand_DevelopmentFrontEnd::s_bQuitRequested = true;
	EXPECT_TRUE(Pass());
	EXPECT_FALSE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_SHUTTING_DOWN);
	EXPECT_EQ(PendingLevelName(), "");
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}
} // namespace

namespace
{
// A menu's own level load goes through the load-request state: one pass that draws nothing, and the
// carried state stays for the next level start to apply again.
TEST_F(Vand_Core_Flow, AMenusLevelLoadSpendsAPassThatDrawsNothingAndKeepsTheCarriedState)
{
	EnterLevelFromFrontEnd("envs\\02_Hwy.wii");
	Vand_Settings::s_xTransitionData.Clear();
	Vand_Settings::s_xTransitionData.m_uFlags = Vand_TransitionData::kuValid;
	Vand_Settings::SetLevelName("envs\\03_Liba.wii");
	Vand_Core::RequestState(VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
	const u32 uFramesBefore = Kelvo_GX::s_uFramesQueued;
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
	EXPECT_EQ(Kelvo_GX::s_uFramesQueued, uFramesBefore);
	EXPECT_TRUE(Pass());
	EXPECT_EQ(Vand_Core::s_eGameState, VAND_GAMESTATE_IN_GAME);
	EXPECT_EQ(LevelName(), "envs\\03_Liba.wii");
	EXPECT_TRUE(Vand_Settings::s_xTransitionData.IsValid());
}
} // namespace
