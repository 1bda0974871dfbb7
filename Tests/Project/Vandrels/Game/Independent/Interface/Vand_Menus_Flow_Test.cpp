// The menus' flow in a running level: the level list and its commands, episode select with its lock,
// the boot and main menu, the menu cutscene, and the in-game menus: pause for either player, the quit
// box's questions and answers, and the episode-complete times.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/Vand_MenusTest.h"
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"

namespace
{
typedef Vand_Menus M;
typedef Vand_PlayerProfileLoadAndSave Storage;

std::string StartPath() { return M::s_acStartLevelName; }

// Adds nothing to its base; it gives these tests a suite name and keeps the base's default level,
// "Menus", where the pause tests below start in an episode's level.
class Vand_MenusFlow : public Vand_MenusTest
{
};

TEST_F(Vand_MenusFlow, TheLevelListIsTheDiscsLevelFilesSortedWithoutCase)
{
	m_xDisc.Write("Envs/b_two.wii", {});
	m_xDisc.Write("Envs/A_one.WII", {});
	m_xDisc.Write("Envs/sub/c_three.wii", {});
	m_xDisc.Write("Envs/notes.txt", {});
	// The menus are shut down before the list is read, so that the files just written are what it
	// is built from.
	M::Shutdown();
	M::Platform_GetLevelFiles();
	std::vector<std::string> axList;
	for (u32 i = 0; i < M::GetNumLevels(); ++i)
		axList.push_back(M::GetLevelFile(i)->Buffer);
	// Four files were written and three are listed: the extension counts in capitals too, the text
	// file is left out, and the subfolder is searched. Paths written with forward slashes come
	// back with backslashes.
	EXPECT_EQ(axList, (std::vector<std::string>{"Envs\\A_one.WII", "Envs\\b_two.wii", "Envs\\sub\\c_three.wii"}));
	// The index counts from 0, so 2 is the last of the three entries and 3 the first one past
	// them. The entry is printed without its folders.
	EXPECT_EQ(Run("Menu.PopulateLevelList 2"), (std::vector<std::string>{"c_three.wii"}));
	EXPECT_EQ(Run("Menu.PopulateLevelList 3"), std::vector<std::string>{}) << "past the list";
	EXPECT_EQ(Run("Menu.PopulateLevelList"), (std::vector<std::string>{"Outputs text to the test listbox"}));
}

// An index that is not a whole decimal number, or past the list, names no entry: the pages still
// open and close, and the start level stays.
TEST_F(Vand_MenusFlow, SelectEpisodeTakesTheListEntryItsIndexNames)
{
	ASSERT_TRUE(Load("GUIMenu/list.guiBE", {Page(M::kuEpisodeChosenPageID), Page(M::kuLevelListPageID)}));
	m_xDisc.Write("Envs/one.wii", {});
	M::Shutdown();
	M::Platform_GetLevelFiles();
	// With exactly one entry, index 0 is the only valid one and 1 is already past the end. The
	// entry is read next, so the test cannot go on without it.
	ASSERT_EQ(M::GetNumLevels(), 1u);
	const std::string xFirst = M::GetLevelFile(0)->Buffer;
	const struct
	{
		const char* m_szIndex;
		bool m_bTaken;
	} axCases[] = {{"0", true}, {"1", false}, {"99", false}, {"x0", false}, {"0x", false}, {"-0", false}, {"4294967296", false}};
	for (const auto& c : axCases)
	{
		// The name is set again in each round; otherwise the path taken by "0" would still be
		// there and hide what the later indices do.
		M::SetStartLevelName("before");
		// The command opens one page and closes the other, so each round first puts both into the
		// opposite state.
		ASSERT_TRUE(GUI::OpenMenuPage(M::kuLevelListPageID, true, true));
		GUI::CloseMenuPage(M::kuEpisodeChosenPageID);
		Run(std::string("Menu.SelectEpisode ") + c.m_szIndex);
		EXPECT_EQ(StartPath(), c.m_bTaken ? xFirst : "before") << c.m_szIndex;
		EXPECT_TRUE(Active(M::kuEpisodeChosenPageID)) << c.m_szIndex;
		EXPECT_FALSE(Active(M::kuLevelListPageID)) << c.m_szIndex;
	}
}

TEST_F(Vand_MenusFlow, EpisodeChoiceSetsTheEpisodesLevelAndTheNamedLoadGoesThroughTheStateMachine)
{
	// Choosing a title also sets an episode: title 2 starts at episode 1. The episode variable is
	// then changed on its own, and the start level follows only when Choose runs.
	Run("Menu.Episode.Setup 2");
	EXPECT_EQ(M::s_eTitleType, 2u);
	EXPECT_EQ(M::s_eEpisodeType, 1u);
	Run("Menu.Episode.Type 16");
	Run("Menu.Episode.Choose");
	EXPECT_EQ(StartPath(), "envs\\16_Fina.wii");
	Run("Menu.Episode.Type 17");
	EXPECT_EQ(M::s_eEpisodeType, 16u) << "the variable's range";

	// The start level keeps 63 characters: a hub path printed into 128 is cut when copied.
	M::SetStartLevelName(std::string(100, 'h').c_str());
	EXPECT_EQ(StartPath(), std::string(63, 'h'));

	// Set beforehand so that the command can be seen to clear it. The load is only requested: the
	// level name is stored and the state change is left pending for the game's state machine.
	Vand_Core::s_bStartedFromDevMenu = true;
	Run("Menu.LoadNamedEpisode 05_Grda");
	EXPECT_EQ(std::string(Vand_Settings::s_acLevelName), "envs\\05_Grda.wii");
	EXPECT_FALSE(Vand_Core::s_bStartedFromDevMenu);
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
	EXPECT_EQ(Run("Menu.LoadNamedEpisode"), (std::vector<std::string>{"Menu.LoadNamedEpisode",
																	   "    will load the episode named passed as a parameter."}));
}

// The select input counts only once a second has passed since the page opened, and only for an
// episode whose level bit profile 0 holds.
TEST_F(Vand_MenusFlow, EpisodeSelectAcceptsNothingInItsFirstSecondNorALockedEpisode)
{
	ASSERT_TRUE(Load("GUIMenu/episodes.guiBE", {Page(M::kuEpisodeSelectPageID)}));
	// The profile is emptied first, so that level 0 is the only level completed in it. That is
	// enough for the episode selected at the start, but not for episode 2 further down.
	Vand_Settings::GetPlayerProfile(0)->SetToDefault(0);
	Vand_Settings::GetPlayerProfile(0)->CompleteLevel(0);
	ASSERT_TRUE(GUI::OpenMenuPage(M::kuEpisodeSelectPageID, true, true));
	std::vector<bool> abSelected;
	for (u32 i = 0; i < 6; ++i)
	{
		// The press is written again before each update, so every frame has one and only the
		// countdown can hold it back.
		GUI::s_uButtonInput = 0x10;
		M::Update();
		abSelected.push_back(M::s_bEpisodeSelected);
	}
	// 1.0 counts down by 0.25: 0.75, 0.5, 0.25, 0, -0.25; the sixth frame accepts.
	EXPECT_EQ(abSelected, (std::vector<bool>{false, false, false, false, false, true}));
	EXPECT_FALSE(M::s_bEpisodeLocked);

	// The countdown has already run out here, so the lock alone can refuse this press. The flag is
	// cleared because the loop left it true.
	M::s_bEpisodeSelected = false;
	M::s_eEpisodeType = 2;
	GUI::s_uButtonInput = 0x10;
	M::Update();
	EXPECT_TRUE(M::s_bEpisodeLocked);
	EXPECT_FALSE(M::s_bEpisodeSelected);

	// Closing the page fills the countdown up again, so the next opening waits a full second of
	// its own.
	GUI::CloseMenuPage(M::kuEpisodeSelectPageID);
	M::Update();
	EXPECT_EQ(M::s_fEpSelCountdown, 1.0f) << "held while the page is closed";
	// The input is shared state and would otherwise count as a press in a later test.
	GUI::s_uButtonInput = 0;
}

TEST_F(Vand_MenusFlow, TheFirstStartPlaysTheLogosAndOpensTheBootPageLaterStartsTheMainMenu)
{
	ASSERT_TRUE(Load("GUIMenu/boot.guiBE",
					 {Page(M::kuBootPageID), Page(M::kuMainMenuPageID), Page(M::kuBackgroundPageID)}));
	// The record of movies is kept for the whole program, so it is emptied before counting and
	// again at the end.
	Kelvo_Wii_Bink::ForgetMoviesAsked();
	M::s_bIsBootSequence = true;
	M::s_bDevMode = false;
	M::Start();
	ASSERT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 4u);
	// The order matters as well as the number: each request must match the logo at the same place
	// in the table.
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(std::string(Kelvo_Wii_Bink::GetMovieAsked(i)), std::string("FMV/") + M::g_apszLogoMovies[i] + ".bik");
	EXPECT_TRUE(Active(M::kuBootPageID));
	EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuBootPageID);
	EXPECT_FALSE(Active(M::kuMainMenuPageID));

	// The first start has used up the boot sequence, so this one takes the main menu's path. The
	// record was not emptied in between, so a count still at 4 means no new movie.
	M::Start();
	EXPECT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 4u) << "the logos play once";
	EXPECT_TRUE(Active(M::kuMainMenuPageID));
	EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuMainMenuPageID) << "the backdrop opens without the focus";
	EXPECT_TRUE(Active(M::kuBackgroundPageID));
	Kelvo_Wii_Bink::ForgetMoviesAsked();
}

// Without a boot page the first start plays nothing; in development mode no start opens a page.
TEST_F(Vand_MenusFlow, NoBootPageOrDevelopmentModeStartsNoMenu)
{
	Kelvo_Wii_Bink::ForgetMoviesAsked();
	M::s_bIsBootSequence = true;
	M::s_bDevMode = false;
	M::Start();
	EXPECT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 0u);
	// The boot sequence is used up even when there is no page to show for it; loading the page
	// later does not bring the logos back.
	EXPECT_FALSE(M::s_bIsBootSequence);

	// The pages exist this time, so development mode is the only thing that can keep them closed.
	// Both values of the boot flag are tried, since each leads to a different page.
	ASSERT_TRUE(Load("GUIMenu/boot.guiBE", {Page(M::kuBootPageID), Page(M::kuMainMenuPageID)}));
	M::s_bDevMode = true;
	for (bool bBoot : {true, false})
	{
		M::s_bIsBootSequence = bBoot;
		M::Start();
		EXPECT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 0u);
		EXPECT_FALSE(Active(M::kuBootPageID));
		EXPECT_FALSE(Active(M::kuMainMenuPageID));
	}
}

// Controllers of the name are told to play (message 3) and remembered; a name no controller has
// sends nothing and keeps the one remembered; stopping sends message 4 and forgets it.
TEST_F(Vand_MenusFlow, MenuCutscenesStartAndStopByTheControllersName)
{
	Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, "Intro");
	pxCutscene->CutsceneEndTime = 10.0f;
	ASSERT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
	Tool_CutsceneEntityWriter::Controller xRecord;
	xRecord.m_szName = "Intro";
	const std::vector<u8> aucBytes = Tool_CutsceneEntityWriter::ControllerRecord(xRecord);
	// The cursor reads from the vector's bytes, so the vector has to stay alive while the
	// controller is built from them.
	Kelvo_BE_Cursor xCursor(aucBytes.data(), aucBytes.size());
	auto* pxController = new Kelvo_ServerEntity_CutsceneController(4321, xCursor);
	typedef Kelvo_ServerEntity_CutsceneController C;

	Run("Menu.PlayCutScene Outro");
	EXPECT_FALSE(pxController->HasState(C::m_uPlaying));
	EXPECT_FALSE(M::s_bHasPlayingCutscene);
	// The controller is called "Intro"; the lower-case name finds it, so names are matched without
	// regard to case.
	Run("Menu.PlayCutScene intro");
	EXPECT_TRUE(pxController->HasState(C::m_uPlaying)) << "told to play";
	EXPECT_TRUE(M::s_bHasPlayingCutscene);
	EXPECT_EQ(M::s_uPlayingCutsceneGuid, 4321u);

	Run("Menu.PlayCutScene Outro");
	EXPECT_EQ(M::s_uPlayingCutsceneGuid, 4321u) << "no controller of the name: the one remembered stays";
	EXPECT_TRUE(M::s_bHasPlayingCutscene);

	Run("Menu.StopCutScene");
	EXPECT_FALSE(pxController->HasState(C::m_uPlaying)) << "told to stop";
	EXPECT_FALSE(M::s_bHasPlayingCutscene);
	EXPECT_EQ(Run("Menu.PlayCutScene").size(), 4u) << "how to play one";
}

class Vand_MenusPause : public Vand_MenusTest
{
protected:
	// The default level's name holds an episode code, so a pause in it is not a hub pause and
	// leaving the episode has a hub to go to.
	explicit Vand_MenusPause(const char* szLevel = "07_Pnda") : Vand_MenusTest(szLevel)
	{
		W::Object xQuestion = Text(M::kuQuitBoxTextID);
		// A constructor cannot use the ASSERT macros, which return from the function, so a failed
		// load is reported here and the test still runs.
		EXPECT_TRUE(Load("GUIMenu/gamemenu.guiBE",
						 {Page(M::kuPauseMenuPageID), Page(M::kuBackgroundPageID), Page(M::kuQuitBoxPageID, {xQuestion})}));
		Storage::s_bAutosaveOn = true;
	}
	// Answers the open question; the next update acts on it.
	static void Answer(u32 uResult)
	{
		Run("QuitBox.SetResult " + std::to_string(uResult));
		M::Update();
	}
	// The question is recognised by its text ID, which is the hash of the text's name, so the
	// tests do not depend on the wording. It is 0 when the box has no such text element.
	static u32 Question() { return TextIDOf(M::kuQuitBoxPageID, M::kuQuitBoxTextID); }
	// Whether an autosave began since the last call.
	static bool Autosaved()
	{
		const bool bBegan = Storage::s_bLoadSaveOperationState == 1;
		// Asking also resets the save state, so a second call in a row gives false. The tests use
		// this to clear the state before a case, and ask just once after it.
		Storage::s_bLoadSaveOperationState = 0;
		Storage::s_eResult = VAND_LOADSAVE_INACTIVE;
		return bBegan;
	}
};

TEST_F(Vand_MenusPause, TheSecondPlayerPausesOnlyWithTwoPlayersAndItsDropInControlAtZero)
{
	// The second player exists from the start, so the first refusal comes from the player count of
	// 1 and not from a missing player.
	Vand_Player* pxSecond = new Vand_Player(1001);
	pxSecond->SetLocalPlayerIndex(1);
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
	EXPECT_FALSE(M::OpenPauseMenu(1));
	// The flag records who asked, even when the pause is refused; it stays set until player 0
	// pauses below.
	EXPECT_TRUE(M::s_bIsPlayer2Pause);
	EXPECT_FALSE(M::IsPauseMenuOpen());

	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	EXPECT_TRUE(M::OpenPauseMenu(1));
	EXPECT_TRUE(M::IsPauseMenuOpen());
	EXPECT_TRUE(Active(M::kuBackgroundPageID));
	EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuPauseMenuPageID);
	EXPECT_FALSE(M::s_bIsHubPause) << "07_Pnda holds an episode code";

	Run("Menu.Pause.CloseMenu");
	EXPECT_FALSE(M::IsPauseMenuOpen());
	EXPECT_FALSE(Active(M::kuBackgroundPageID));
	EXPECT_TRUE(M::OpenPauseMenu(0));
	EXPECT_FALSE(M::s_bIsPlayer2Pause);
	delete pxSecond;
}

TEST_F(Vand_MenusPause, APauseInALevelWithoutAnEpisodeCodeIsAHubPause)
{
	const struct
	{
		const char* m_szLevel;
		// A number in front is not enough: "01_House" counts as a hub while "01_brda" does not.
		// The code is found in either case, and an empty name counts as a hub.
		bool m_bHub;
	} axCases[] = {{"envs\\01_House.wii", true}, {"envs\\01_brda.wii", false}, {"envs\\16_FINA.wii", false},
				   {"envs\\garden.wii", true},	 {"", true}};
	for (const auto& c : axCases)
	{
		Vand_Settings::SetLevelName(c.m_szLevel);
		// Whether it is a hub pause is worked out on opening, so the menu is closed before each
		// new level name is tried. In the first round no pause menu is open yet.
		Run("Menu.Pause.CloseMenu");
		ASSERT_TRUE(M::OpenPauseMenu(0));
		EXPECT_EQ(M::s_bIsHubPause, c.m_bHub) << c.m_szLevel;
		EXPECT_EQ(Run("Menu.Pause.IsHub"), (std::vector<std::string>{c.m_bHub ? "Menu.Pause.IsHub: true" : "Menu.Pause.IsHub: false"}));
	}
}

// Leaving the game: yes autosaves and exits; no asks about leaving without saving, whose yes exits
// without an autosave. Leaving an episode: yes autosaves and goes to the hub; no, then yes goes to
// the hub without one. 0 and 3 leave the box waiting.
TEST_F(Vand_MenusPause, TheQuitBoxAsksAgainWithoutSavingAndActsOnItsAnswers)
{
	const u32 uQuitGame = Kelvo_GetHashID("MENU_QUITBOX_QUITGAME");
	const u32 uNoSave = Kelvo_GetHashID("MENU_QUITBOX_QUITNOSAVE");
	const u32 uEpisode = Kelvo_GetHashID("MENU_QUITBOX_QUITEPISODE");
	const struct
	{
		const char* m_szCommand;
		u32 m_uQuestion;
		// 1 is yes and 2 is no. With {2, 1} the no brings up the question about not saving, and
		// the yes then exits without an autosave; with {2, 2} the second no calls the whole thing
		// off.
		std::vector<u32> m_auAnswers;
		bool m_bAutosave, m_bExit, m_bHub;
	} axCases[] = {
		{"Menu.Pause.ExitGameOrDropOut", uQuitGame, {1}, true, true, false},
		{"Menu.Pause.ExitGameOrDropOut", uQuitGame, {2, 1}, false, true, false},
		{"Menu.Pause.ExitGameOrDropOut", uQuitGame, {2, 2}, false, false, false},
		{"Menu.Pause.ExitEpisode", uEpisode, {1}, true, false, true},
		{"Menu.Pause.ExitEpisode", uEpisode, {2, 1}, false, false, true},
		{"Menu.Pause.ExitEpisode", uEpisode, {0, 3, 2, 1}, false, false, true},
	};
	for (const auto& c : axCases)
	{
		const std::string xCase = std::string(c.m_szCommand) + " answered " + std::to_string(c.m_auAnswers.size());
		// The requests are only ever raised by the menus, so they are lowered before each case;
		// the level name is set again because going to the hub replaces it.
		Vand_Game_Core::s_bRequestExit = false;
		Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
		Vand_Settings::SetLevelName("envs\\07_Pnda.wii");
		ASSERT_TRUE(M::OpenPauseMenu(0));
		// Called for its side effect: it clears any save state left from before, so the check
		// after the answers sees only this case's autosave.
		Autosaved();
		Run(c.m_szCommand);
		EXPECT_TRUE(Active(M::kuQuitBoxPageID)) << xCase;
		EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuQuitBoxPageID) << xCase;
		EXPECT_EQ(Question(), c.m_uQuestion) << xCase;
		for (size_t i = 0; i < c.m_auAnswers.size(); ++i)
		{
			const u32 uAnswer = c.m_auAnswers[i];
			Answer(uAnswer);
			if (uAnswer == 0 || uAnswer == 3)
			{
				EXPECT_TRUE(Active(M::kuQuitBoxPageID)) << xCase << ": still waiting";
			}
			else if (uAnswer == 2 && i == 0)
			{
				EXPECT_EQ(Question(), uNoSave) << xCase;
			}
		}
		EXPECT_FALSE(Active(M::kuQuitBoxPageID)) << xCase;
		EXPECT_EQ(Autosaved(), c.m_bAutosave) << xCase;
		EXPECT_EQ(Vand_Game_Core::s_bRequestExit, c.m_bExit) << xCase;
		EXPECT_EQ(Vand_Core::s_ePendingGameState == VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST, c.m_bHub) << xCase;
		if (c.m_bHub)
		{
			EXPECT_EQ(std::string(Vand_Settings::s_acLevelName), "envs\\garden.wii") << xCase;
			EXPECT_FALSE(M::IsPauseMenuOpen()) << xCase;
		}
		else if (!c.m_bExit)
		{
			EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuPauseMenuPageID) << xCase << ": the focus goes back";
		}
		// After two noes the pause menu is still open, and the next case needs to open it afresh.
		Run("Menu.Pause.CloseMenu");
	}
	Vand_Game_Core::s_bRequestExit = false;
	Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
}

// B in the box: the menu system's back path closes it (it was opened remembering nothing to go back
// to) and drops the focus. The next update ends the box as its "no" leaves the focus, on the pause
// menu, asking nothing more, acting on nothing, and a later question opens the box again.
TEST_F(Vand_MenusPause, BackingOutOfTheQuitBoxGivesThePauseMenuTheFocusAgain)
{
	for (const char* szCommand : {"Menu.Pause.ExitGameOrDropOut", "Menu.Pause.ExitEpisode"})
	{
		Vand_Game_Core::s_bRequestExit = false;
		Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
		ASSERT_TRUE(M::OpenPauseMenu(0));
		Run(szCommand);
		ASSERT_EQ(GUI::GetFocusedMenuByID(), M::kuQuitBoxPageID) << szCommand;
		GUI::CloseMenuPage(M::kuQuitBoxPageID);
		// 0 means that no page has the focus; without the update that follows, the pause menu
		// would be open but deaf to input.
		EXPECT_EQ(GUI::GetFocusedMenuByID(), 0u) << szCommand;
		M::Update();
		EXPECT_FALSE(M::s_bQuitBoxActive) << szCommand;
		EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuPauseMenuPageID) << szCommand;
		EXPECT_FALSE(Active(M::kuQuitBoxPageID)) << szCommand << ": no second question";
		EXPECT_FALSE(Vand_Game_Core::s_bRequestExit) << szCommand;
		EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_VOID) << szCommand;
		Run(szCommand);
		EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuQuitBoxPageID) << szCommand << ": the box opens again";
		// The first no moves on to the question about not saving and the second closes the box, so
		// nothing is requested when the next command is tried.
		Answer(2);
		Answer(2);
		Run("Menu.Pause.CloseMenu");
	}
}

TEST_F(Vand_MenusPause, WithTwoPlayersExitingAsksTheSecondPlayerToDropOut)
{
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	ASSERT_TRUE(M::OpenPauseMenu(0));
	Run("Menu.Pause.ExitGameOrDropOut");
	EXPECT_EQ(Question(), Kelvo_GetHashID("MENU_QUITBOX_PLAYER_DROPOUT"));
	// The yes only leaves the drop-out pending for the game to carry out, but the pause menu
	// closes at once.
	Answer(1);
	EXPECT_EQ(Vand_Game_Core::g_ePendingPlayerChange, PENDINGPLAYERCHANGE_DROPOUT);
	EXPECT_FALSE(M::IsPauseMenuOpen());
	EXPECT_EQ(Run("Help Menu.Pause.ExitGameOrDropOut"),
			  (std::vector<std::string>{"Saves the current profile from the pause menu."}))
		<< "the save command's help, as the layouts have it";
}

TEST(Vand_Menus, TimesShowMinutesSecondsAndHundredthsUpToAnHour)
{
	const struct
	{
		f32 m_fSeconds;
		std::string m_xText;
	} axCases[] = {{75.25f, "01:15.25"}, {3725.5f, "59:59.99"}, {0.0f, "00:00.00"}, {3599.99f, "59:59.99"}, {3600.0f, "59:59.99"}, {9.5f, "00:09.50"}};
	for (const auto& c : axCases)
	{
		// The text takes eight characters and its terminator, so 16 leaves room to spare.
		char16_t wszText[16];
		Vand_Menus::FormatTime(wszText, 16, c.m_fSeconds);
		EXPECT_EQ(Test_Narrow(wszText), c.m_xText) << c.m_fSeconds;
	}
}

TEST_F(Vand_MenusPause, TheEpisodeCompletePageShowsTheRunsTimesAndItsExitContinues)
{
	ASSERT_TRUE(Load("GUIMenu/epi_comp.guiBE",
					 {Page(M::kuEpisodeCompletePageID, {Text(M::kuRunTimeTextID), Text(M::kuTargetTimeTextID),
														Text(M::kuBestTimeTextID)}),
					  Page(M::kuEpisodeFailedPageID)}));
	Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	// An emptied profile has no earlier best time, so the run of 75.25 seconds is also the best
	// one and both texts show 01:15.25. For the target time the test asks only that some text is
	// there.
	pxProfile->SetToDefault(0);
	pxProfile->SetLevelActualTime(75.25f);
	M::OpenEpisodeCompleteMenu();
	EXPECT_TRUE(Active(M::kuEpisodeCompletePageID));
	EXPECT_EQ(TextOf(M::kuEpisodeCompletePageID, M::kuRunTimeTextID), "01:15.25");
	EXPECT_EQ(TextOf(M::kuEpisodeCompletePageID, M::kuBestTimeTextID), "01:15.25");
	EXPECT_NE(TextOf(M::kuEpisodeCompletePageID, M::kuTargetTimeTextID), "");
	EXPECT_TRUE(M::s_bDisplayTovik && M::s_bDisplayHalda && !M::s_bDisplayJorv && !M::s_bDisplayWenn);
	// Lowered before the command, so that the command must be what raises it, and again
	// afterwards, so that the request does not carry over into the failed page's part.
	Vand_Game_Core::s_bRequestContinue = false;
	Run("Menu.EpisodeComplete.ExitEpisodeComplete");
	EXPECT_FALSE(Active(M::kuEpisodeCompletePageID));
	EXPECT_TRUE(Vand_Game_Core::s_bRequestContinue);
	Vand_Game_Core::s_bRequestContinue = false;

	M::OpenEpisodeFailedMenu();
	EXPECT_TRUE(Active(M::kuEpisodeFailedPageID));
	Run("Menu.EpisodeComplete.ExitEpisodeFailed");
	EXPECT_FALSE(Active(M::kuEpisodeFailedPageID));
	// Leaving the failed page asks for the checkpoint, where leaving the complete page asks to
	// continue.
	EXPECT_TRUE(Vand_Game_Core::s_bRequestCheckpoint);
}
} // namespace
