// The in-game menus the running level opens: pause with its quit box, episode complete and failed,
// and the mini-game pages, with their console commands and the requests they hand to the game core.
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

// Opens and closes the in-game menu pages and turns the player's choices into requests to the game
// core, the save code and the level loader. Page buttons reach it as console commands. Most
// commands act at once, but quitting goes through a box: OpenQuitBox stores the kind of question,
// QuitBox.SetResult stores the answer, and UpdateQuitBox carries it out later. UpdateQuitBox
// therefore has to be called regularly while a box is open. The static members shared by these
// steps also let a refused save lead to a second question.
typedef Kelvo_GUIMenu_System GUI;

// True when the paused level's name holds none of the episode codes. OpenPauseMenu sets it each
// time the page opens.
bool Vand_Menus::s_bIsHubPause = false;
bool Vand_Menus::s_bIsPlayer2Pause = false;
// Tells that a question is still to be settled, which is not the same as the page being open.
// UpdateQuitBox compares the two to notice a box that was closed without an answer.
bool Vand_Menus::s_bQuitBoxActive = false;
// 0 while waiting, 1 to go ahead, 2 to decline. It keeps its value after the box closes and is
// cleared by the next OpenQuitBox.
u32 Vand_Menus::s_uQuitBoxVal = 0;
u32 Vand_Menus::s_eQuitType = 0;
// Has a meaning just for the question about quitting without saving: true leads to the hub, false
// to the game core's exit.
bool Vand_Menus::s_bQuitEpisode = false;
// The page that had the focus before the quit box, or 0 when there is none to go back to.
u32 Vand_Menus::s_uLastFocusedMenu = 0;
bool Vand_Menus::s_bDisplayTovik = false;
bool Vand_Menus::s_bDisplayHalda = false;
bool Vand_Menus::s_bDisplayJorv = false;
bool Vand_Menus::s_bDisplayWenn = false;

// Upper case, as OpenPauseMenu compares them with an upper-case copy of the level name. The codes
// are the same as those in the rows of g_axTDDRanges.
const char* const Vand_Menus::g_apcEpFileNames[g_uNumEpFileNames] = {
	"01_BRD", "02_HWY", "03_LIB", "04_YRD", "05_GRD", "06_SHD", "07_PND", "08_ORC",
	"09_GRN", "10_ARC", "11_FRG", "12_RAC", "13_CST", "14_TOW", "15_SPC", "16_FIN",
};

namespace
{
constexpr auto kRemove = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
// The four kinds of quit box, passed to OpenQuitBox and told apart again in UpdateQuitBox.
constexpr u32 kuQuitGame = 0;
// Not asked first by a command: it is the second question, after a "no" to quitting the game or
// the episode.
constexpr u32 kuQuitNoSave = 1;
constexpr u32 kuQuitEpisode = 2;
constexpr u32 kuPlayerDropOut = 3;
constexpr const char* kszPauseLayout = "GUIMenu\\gamemenu.guiBE";
constexpr const char* kszEpisodeEndLayout = "GUIMenu\\epi_comp.guiBE";
constexpr const char* kszWiiMomentsLayout = "GUIMenu\\WiiMoments.guiBE";
// Room for "59:59.99", which is 8 characters, and its terminator.
constexpr u32 kuTimeChars = 16;

// Several pages share a layout file, as the episode complete and failed pages do, so the test is
// on the page that is wanted and not on the file.
void LoadLayoutFor(u32 uPageID, const char* szLayout)
{
	if (!GUI::DoesMenuPageExist(uPageID))
		Kelvo_ChunkLoading_System::LoadKelvoFile(szLayout, nullptr);
}

// OpenPauseMenu opens the backdrop along with the pause page, so the two have to be closed
// together.
void ClosePauseAndBackdrop()
{
	GUI::CloseMenuPage(Vand_Menus::kuPauseMenuPageID);
	GUI::CloseMenuPage(Vand_Menus::kuBackgroundPageID);
}

// A level the mini-game transition leaves by its pending level, else the game core's exit.
void LeaveMiniGame()
{
	if (Vand_Settings::s_szPendingLevelName[0])
		Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
	else
		Vand_Game_Core::s_bRequestExit = true;
}

bool ConsoleCmd_CloseMenu(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Pause.CloseMenu", "Closes the pause menu.");
	ClosePauseAndBackdrop();
	return true;
}

bool ConsoleCmd_SaveProfile(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Pause.SaveProfile", "Saves the current profile from the pause menu.");
	Vand_LoadAndSave::DoMemCardSave();
	return true;
}

bool ConsoleCmd_EpisodeCompleteExit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.EpisodeComplete.ExitEpisodeComplete", "exits this menu and continues the game");
	// Both save calls come before the continue request, so saving has been started before the game
	// core is told to go on.
	GUI::CloseMenuPage(Vand_Menus::kuEpisodeCompletePageID);
	Vand_LoadAndSave::DoSave(true, false);
	Vand_LoadAndSave::DoMemCardAutosave();
	Vand_Game_Core::s_bRequestContinue = true;
	return true;
}

bool ConsoleCmd_EpisodeFailedExit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.EpisodeComplete.ExitEpisodeFailed", "exits this menu and continues the game");
	GUI::CloseMenuPage(Vand_Menus::kuEpisodeFailedPageID);
	// Goes back to the checkpoint and saves nothing, unlike the exit from a completed episode.
	Vand_Game_Core::s_bRequestCheckpoint = true;
	return true;
}

bool ConsoleCmd_GameOverReplay(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.WiiMoment.GameOver.Replay", "replay Wii moment game");
	GUI::CloseMenuPage(Vand_Menus::kuWiiMomentGameOverPageID);
	// A replay asks for a restart, while the next player's turn further down asks for the
	// checkpoint.
	Vand_Game_Core::s_bRequestRestart = true;
	return true;
}

bool ConsoleCmd_GameOverQuit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.WiiMoment.GameOver.Quit", "quit Wii moment game");
	GUI::CloseMenuPage(Vand_Menus::kuWiiMomentGameOverPageID);
	LeaveMiniGame();
	return true;
}

bool ConsoleCmd_NextPlayerPlay(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.WiiMoment.NextPlayer.Play", "next player");
	GUI::CloseMenuPage(Vand_Menus::kuWiiMomentNextPlayerPageID);
	Vand_Game_Core::s_bRequestCheckpoint = true;
	return true;
}

// Only 1 and 2 are results; anything else (0, 3, text that is no number) leaves the box waiting.
bool ConsoleCmd_QuitBoxSetResult(const char* szValue, bool bNoParameter, bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("QuitBox.SetResult",
									 "    Sets the result of which modal dialog button is clicked and exits the menu.");
	int iValue = 0;
	// The missing parameter is tested first, so the text is parsed just when there is one. The
	// result is merely stored here, and the quitting itself happens in UpdateQuitBox.
	if (!bNoParameter && Kelvo_StringUtil::GetIntValue(szValue, &iValue) && (iValue == 1 || iValue == 2))
		Vand_Menus::s_uQuitBoxVal = u32(iValue);
	return true;
}
// The help line is the save command's, as the pause layouts have always shown it.
bool ConsoleCmd_ExitGameOrDropOut(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Pause.ExitGameOrDropOut", "Saves the current profile from the pause menu.");
	// A mini-game is left at once, with no question asked and no save made here.
	if (Vand_Settings::IsMiniGame())
	{
		ClosePauseAndBackdrop();
		LeaveMiniGame();
		return true;
	}
	// With two or more local players the same button offers to drop out, and the game goes on for
	// the rest. A single player is asked about quitting the game.
	if (Vand_Settings::s_uNumberOfLocalPlayers >= 2)
		Vand_Menus::OpenQuitBox(kuPlayerDropOut, "MENU_QUITBOX_PLAYER_DROPOUT");
	else
		Vand_Menus::OpenQuitBox(kuQuitGame, "MENU_QUITBOX_QUITGAME");
	return true;
}

// Just asks the question. The save and the way to the hub follow in UpdateQuitBox once the answer
// is 1.
bool ConsoleCmd_ExitEpisode(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Pause.ExitEpisode", "exits the episode and forces a level load for hubs.");
	Vand_Menus::OpenQuitBox(kuQuitEpisode, "MENU_QUITBOX_QUITEPISODE");
	return true;
}

} // namespace


// The names have to match those used by the page layouts. Variables are bound by address, so they
// show what the menu code last stored.
void Vand_Menus::InGame_RegisterConsoleVars()
{
	typedef Kelvo_CommandConsole C;
	C::AddCmd(u"Menu.Pause.CloseMenu", ConsoleCmd_CloseMenu, kRemove, 0);
	C::AddCmd(u"Menu.Pause.SaveProfile", ConsoleCmd_SaveProfile, kRemove, 0);
	C::AddCmd(u"Menu.Pause.ExitGameOrDropOut", ConsoleCmd_ExitGameOrDropOut, kRemove, 0);
	C::AddCmd(u"Menu.Pause.ExitEpisode", ConsoleCmd_ExitEpisode, kRemove, 0);
	C::AddCmd(u"QuitBox.SetResult", ConsoleCmd_QuitBoxSetResult, kRemove, 0);
	C::AddCmd(u"Menu.EpisodeComplete.ExitEpisodeComplete", ConsoleCmd_EpisodeCompleteExit, kRemove, 0);
	C::AddCmd(u"Menu.EpisodeComplete.ExitEpisodeFailed", ConsoleCmd_EpisodeFailedExit, kRemove, 0);
	C::AddCmd(u"Menu.WiiMoment.GameOver.Replay", ConsoleCmd_GameOverReplay, kRemove, 0);
	C::AddCmd(u"Menu.WiiMoment.GameOver.Quit", ConsoleCmd_GameOverQuit, kRemove, 0);
	C::AddCmd(u"Menu.WiiMoment.NextPlayer.Play", ConsoleCmd_NextPlayerPlay, kRemove, 0);
	C::AddVar(u"Menu.Pause.IsHub", &s_bIsHubPause, kRemove, 0);
	C::AddVar(u"Menu.Pause.IsPlayer2", &s_bIsPlayer2Pause, kRemove, 0);
	C::AddVar(u"Menu.EpisodeComplete.DisplayTovik", &s_bDisplayTovik, kRemove, 0);
	C::AddVar(u"Menu.EpisodeComplete.DisplayHalda", &s_bDisplayHalda, kRemove, 0);
	C::AddVar(u"Menu.EpisodeComplete.DisplayJorv", &s_bDisplayJorv, kRemove, 0);
	C::AddVar(u"Menu.EpisodeComplete.DisplayWenn", &s_bDisplayWenn, kRemove, 0);
}

// OpenPauseMenu loads no layout itself, unlike the openers of the episode end and mini-game pages,
// so this has to come before it.
void Vand_Menus::LoadPauseMenu() { LoadLayoutFor(kuPauseMenuPageID, kszPauseLayout); }

// Returns true when the pause page was opened. The index is that of the local player who asked,
// and a player other than the first must really be in the game to be let through.
bool Vand_Menus::OpenPauseMenu(u32 uLocalPlayerIndex)
{
	const Vand_Player* pxPlayer = nullptr;
	for (Kelvo_Hashed_List_It<Vand_Player> xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		if (xIt.GetCurrent()->GetLocalPlayerIndex() == int(uLocalPlayerIndex))
		{
			pxPlayer = xIt.GetCurrent();
			break;
		}
	}
	// Falls back on the index asked for when no player object has it. The value is stored even
	// when the request is refused below.
	s_bIsPlayer2Pause = pxPlayer ? pxPlayer->GetLocalPlayerIndex() != 0 : uLocalPlayerIndex != 0;
	// Refused when fewer than two play locally, when the player has no object, or while the
	// drop-in control reads other than 0. The last case keeps a press meant for dropping in from
	// pausing the game too.
	if (s_bIsPlayer2Pause &&
		(Vand_Settings::s_uNumberOfLocalPlayers < 2 || !pxPlayer ||
		 pxPlayer->m_xControlMap.GetValue(Vand_Player::CONTROL_DROP_IN) != 0.0f))
		return false;
	const bool bOpened = GUI::OpenMenuPage(kuPauseMenuPageID, true, true);
	if (!bOpened)
		return bOpened;
	GUI::OpenMenuPage(kuBackgroundPageID, false, false);
	// Taken as a hub until a code is found: a level name holding "02_hwy" in any case makes it
	// false.
	s_bIsHubPause = true;
	char acLevel[Vand_Settings::kuLevelNameSize];
	Kelvo_PrintfToBfr(acLevel, "%s", sizeof(acLevel), true, Vand_Settings::s_acLevelName);
	Kelvo_StringUtil::MakeUppercase(acLevel);
	for (const char* szCode : g_apcEpFileNames)
		if (std::strstr(acLevel, szCode))
			s_bIsHubPause = false;
	return true;
}

bool Vand_Menus::IsPauseMenuOpen() { return GUI::IsMenuPageHashActive(kuPauseMenuPageID); }

bool Vand_Menus::IsWiiMomentMenuOpen()
{
	return GUI::IsMenuPageHashActive(kuWiiMomentGameOverPageID) || GUI::IsMenuPageHashActive(kuWiiMomentNextPlayerPageID);
}

void Vand_Menus::OpenWiiMomentGameOverMenu()
{
	LoadLayoutFor(kuWiiMomentGameOverPageID, kszWiiMomentsLayout);
	GUI::OpenMenuPage(kuWiiMomentGameOverPageID, true, true);
}

void Vand_Menus::OpenWiiMomentNextPlayerMenu()
{
	LoadLayoutFor(kuWiiMomentNextPlayerPageID, kszWiiMomentsLayout);
	GUI::OpenMenuPage(kuWiiMomentNextPlayerPageID, true, true);
}

// Writes minutes, seconds and hundredths, cutting off instead of rounding. 75.5 seconds gives 1
// minute, 15 seconds and 7550 % 100 = 50, so "01:15.50".
void Vand_Menus::FormatTime(char16_t* wszOut, u32 uChars, f32 fSeconds)
{
	const s32 iSeconds = s32(fSeconds);
	const s32 iMinutes = iSeconds / 60;
	// From 3600 seconds on the text stays at "59:59.99", which keeps the minutes at two digits and
	// the width of the text fixed.
	if (iMinutes >= 60)
	{
		Kelvo_PrintfToBfr(wszOut, u"59:59.99", uChars, true);
		return;
	}
	const s32 iHundredths = s32(fSeconds * 100.0f) % 100;
	Kelvo_PrintfToBfr(wszOut, u"%.2d:%.2d.%.2d", uChars, true, iMinutes, iSeconds - 60 * iMinutes, iHundredths);
}

// Returns null when the page is missing, when it has no such element, or when the element is not a
// text. The type check is what makes the cast valid, so callers need to test just the pointer.
Kelvo_GUIMenu_Element_Text* Vand_Menus::FindTextElement(u32 uPageID, u32 uElementID)
{
	Kelvo_GUIMenu_Menu_Page* pxPage = GUI::FindMenuPageByID(uPageID);
	Kelvo_GUIMenu_Root* pxObject = pxPage ? pxPage->FindContainerObject(uElementID) : nullptr;
	return pxObject && pxObject->GetType() == KELVO_GUIMENU_TYPE_ELEMENT_TEXT
			   ? static_cast<Kelvo_GUIMenu_Element_Text*>(pxObject)
			   : nullptr;
}

void Vand_Menus::SetText(u32 uPageID, u32 uElementID, const char16_t* wszText)
{
	// A text the layout does not have is passed over silently, so a page may leave out some of the
	// times.
	if (Kelvo_GUIMenu_Element_Text* pxText = FindTextElement(uPageID, uElementID))
		pxText->SetText(wszText);
}

void Vand_Menus::OpenEpisodeCompleteMenu()
{
	LoadLayoutFor(kuEpisodeCompletePageID, kszEpisodeEndLayout);
	// Asked again after loading, because the texts can be filled just when the page has really
	// come in.
	if (GUI::DoesMenuPageExist(kuEpisodeCompletePageID))
	{
		const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
		const f32 afTimes[3] = {pxProfile->m_fLevelActualTime, pxProfile->GetLevelTargetTime(),
								pxProfile->GetLevelBestTime()};
		// Runs parallel to afTimes: run, target and best time. The two arrays must keep the same
		// order.
		const u32 auIDs[3] = {kuRunTimeTextID, kuTargetTimeTextID, kuBestTimeTextID};
		for (u32 i = 0; i < 3; ++i)
		{
			char16_t wszTime[kuTimeChars];
			FormatTime(wszTime, kuTimeChars, afTimes[i]);
			SetText(kuEpisodeCompletePageID, auIDs[i], wszTime);
		}
	}
	// Set before the page opens, so that the variables bound to them already hold the right values
	// by then.
	s_bDisplayTovik = s_bDisplayHalda = true;
	s_bDisplayJorv = s_bDisplayWenn = false;
	GUI::OpenMenuPage(kuEpisodeCompletePageID, true, true);
}

void Vand_Menus::OpenEpisodeFailedMenu()
{
	LoadLayoutFor(kuEpisodeFailedPageID, kszEpisodeEndLayout);
	s_bDisplayTovik = s_bDisplayHalda = true;
	s_bDisplayJorv = s_bDisplayWenn = false;
	GUI::OpenMenuPage(kuEpisodeFailedPageID, true, true);
}

// Opens the box with the given question, one at a time. If it is already open, or its text element
// cannot be found, nothing changes and no answer is awaited.
void Vand_Menus::OpenQuitBox(u32 uType, const char* szQuestionKey)
{
	if (GUI::IsMenuPageHashActive(kuQuitBoxPageID))
		return;
	Kelvo_GUIMenu_Element_Text* pxQuestion = FindTextElement(kuQuitBoxPageID, kuQuitBoxTextID);
	if (!pxQuestion)
		return;
	pxQuestion->SetTextID(Kelvo_GetHashID(szQuestionKey));
	// An answer left from an earlier box would otherwise be carried out by the next UpdateQuitBox,
	// before the player has chosen.
	s_uQuitBoxVal = 0;
	s_eQuitType = uType;
	// Read before the box opens, since afterwards the focus may be on the box itself.
	s_uLastFocusedMenu = GUI::GetFocusedMenuByID();
	GUI::OpenMenuPage(kuQuitBoxPageID, true, false);
	s_bQuitBoxActive = true;
}

// The hub's path is printed into a buffer of 128 and the start level keeps at most 63 characters.
void Vand_Menus::GoToHub()
{
	char acPath[128];
	Kelvo_PrintfToBfr(acPath, "%s.%s", sizeof(acPath), true, GetHubToReturnTo(Vand_Settings::s_acLevelName),
					  Platform_GetLevelExtension());
	// LoadLevel takes no argument, so the start level name has to be set before it is called.
	SetStartLevelName(acPath);
	LoadLevel();
}

// The box closes and the page it was opened from, when still open, has the focus again.
void Vand_Menus::CloseQuitBox()
{
	GUI::CloseMenuPage(kuQuitBoxPageID);
	// The page may have been closed while the box was up, and then the focus is left alone.
	if (s_uLastFocusedMenu != 0 && GUI::IsMenuPageHashActive(s_uLastFocusedMenu))
		GUI::SetFocusedMenuByID(s_uLastFocusedMenu);
	// Forgotten once used, so a later close cannot move the focus to an old page.
	s_uLastFocusedMenu = 0;
	s_bQuitBoxActive = false;
}

// Waits for an answer, closes the box and then acts on the answer. Closing clears
// s_bQuitBoxActive, so later calls return at the top until another box is opened.
void Vand_Menus::UpdateQuitBox()
{
	if (!s_bQuitBoxActive)
		return;
	if (s_uQuitBoxVal == 0)
	{
		// Backed out of (B): the menu system closes the box, which it was told nothing to go back to,
		// and the focus with it. The box ends as a "no" leaves the focus, on the page it came from, and
		// asks nothing more; without this the menus would wait for a result that never comes.
		if (!GUI::IsMenuPageHashActive(kuQuitBoxPageID))
			CloseQuitBox();
		return;
	}
	// A result is acted on once, also when the box was closed by other means meanwhile.
	CloseQuitBox();
	// Still the player's answer, since CloseQuitBox does not touch it. The box is closed before
	// this point because OpenQuitBox below refuses to work while the page is active.
	if (s_uQuitBoxVal == 1)
	{
		switch (s_eQuitType)
		{
		case kuQuitGame:
			Vand_LoadAndSave::DoMemCardAutosave();
			Vand_Game_Core::s_bRequestExit = true;
			break;
		// Reached after the save was declined, so no autosave is made on either way out.
		case kuQuitNoSave:
			if (s_bQuitEpisode)
			{
				ClosePauseAndBackdrop();
				GoToHub();
			}
			else
				Vand_Game_Core::s_bRequestExit = true;
			break;
		case kuQuitEpisode:
			ClosePauseAndBackdrop();
			// The save is called before GoToHub, which starts the loading of another level.
			Vand_LoadAndSave::DoMemCardAutosave();
			GoToHub();
			break;
		case kuPlayerDropOut:
			ClosePauseAndBackdrop();
			// Checked again because the number of players can have changed while the box was open.
			if (Vand_Settings::s_uNumberOfLocalPlayers >= 2)
				Vand_Game_Core::RequestDropOut();
			ClosePauseAndBackdrop();
			break;
		default:
			break;
		}
	}
	else if (s_uQuitBoxVal == 2)
	{
		// Declining to quit the game or the episode brings up the second question. A "no" to that
		// one, or to dropping out, ends here and leaves the player in the menu.
		if (s_eQuitType == kuQuitGame || s_eQuitType == kuQuitEpisode)
		{
			// Taken before OpenQuitBox overwrites s_eQuitType. Type 2 answered with 2 gives true
			// here and a box of type 1, and answering that with 1 goes to the hub without a save.
			const bool bFromEpisode = s_eQuitType == kuQuitEpisode;
			OpenQuitBox(kuQuitNoSave, "MENU_QUITBOX_QUITNOSAVE");
			s_bQuitEpisode = bFromEpisode;
		}
	}
}
