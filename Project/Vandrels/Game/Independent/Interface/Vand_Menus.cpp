// The game menus' start-up, the per-frame update, the boot and main menu, episode select, the level
// list and the menu cutscene, with the console commands and variables of those.
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Classified_List.h"
#include "Kelvo/Independent/Core/Kelvo_Combined_List.h"
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_Classified_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/FMV/Vand_FMV.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_ServerEntity_CutsceneController Controller;

Kelvo_List<Kelvo_String> Vand_Menus::g_xLevelNames;
char Vand_Menus::s_acStartLevelName[kuStartLevelNameSize] = {};
bool Vand_Menus::s_bHasActiveProfile = false;
f32 Vand_Menus::s_fVideoBrightness = 0.5f;
f32 Vand_Menus::s_fAudioSfxVolume = 0.5f;
f32 Vand_Menus::s_fAudioMusicVolume = 0.5f;
f32 Vand_Menus::s_fAudioVoiceVolume = 0.5f;
// Means something only while s_bHasPlayingCutscene is set; the two are set and cleared together.
u32 Vand_Menus::s_uPlayingCutsceneGuid = 0;
bool Vand_Menus::s_bHasPlayingCutscene = false;
unsigned int Vand_Menus::s_eTitleType = VAND_MENU_TITLE_NONE;
unsigned int Vand_Menus::s_eEpisodeType = 1;
bool Vand_Menus::s_bEpisodeSelected = false;
f32 Vand_Menus::s_fEpSelCountdown = 1.0f;
bool Vand_Menus::s_bEpisodeLocked = false;
// True until the first Start, which clears it whether or not it goes on to open a page.
bool Vand_Menus::s_bIsBootSequence = true;
bool Vand_Menus::s_bDevMode = true;
unsigned int Vand_Menus::s_ePlatform = VAND_MENU_PLATFORM_PC;

namespace
{
constexpr auto kRemove = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
constexpr f32 kfEpisodeSelectLock = 1.0f;
constexpr u32 kuSelectInput = 0x10;

// The text after the last slash or backslash.
const char* FileNameOf(const char* szPath)
{
	// The result points into the given text, so it lives only as long as that text, which must not
	// be null. "envs\hub/A.wii" gives "A.wii", a text without a slash comes back whole, and one
	// that ends in a slash gives an empty name.
	const char* szName = szPath;
	for (const char* sz = szPath; *sz; ++sz)
		if (*sz == '\\' || *sz == '/')
			szName = sz + 1;
	return szName;
}

// A whole decimal number, nothing else (no sign, no spaces): text that is not one names no entry.
bool ReadDecimal(const char* szText, u32& ruValue)
{
	if (!szText || !*szText)
		return false;
	// Wider than the result, so the digit that goes past 32 bits is noticed before anything wraps:
	// "4294967295" is accepted, while "4294967296" fails at its last digit. On failure ruValue is
	// left as it was. Leading zeros are allowed, so "007" reads as 7.
	u64 uValue = 0;
	for (const char* sz = szText; *sz; ++sz)
	{
		if (*sz < '0' || *sz > '9')
			return false;
		uValue = uValue * 10 + u64(*sz - '0');
		if (uValue > 0xFFFFFFFFu)
			return false;
	}
	ruValue = u32(uValue);
	return true;
}

// "envs\NAME.wii".
void SetStartLevelFromShortName(const char* szShortName)
{
	// The same size as the stored start level name, so the copy made by SetStartLevelName cuts off
	// nothing more.
	char acPath[Vand_Menus::kuStartLevelNameSize];
	Kelvo_PrintfToBfr(acPath, "envs\\%s.%s", sizeof(acPath), true, szShortName, Vand_Menus::Platform_GetLevelExtension());
	Vand_Menus::SetStartLevelName(acPath);
}

bool NamesEqual(const Kelvo_String& rxA, const char* szB)
{
	// A null text counts as empty. Two empty names are equal and an empty one never matches a
	// filled one; this is settled here, so Compare only sees names with text. Case is ignored, as
	// in the level list's order.
	const bool bEmptyA = rxA.IsEmpty();
	const bool bEmptyB = !szB || !*szB;
	if (bEmptyA || bEmptyB)
		return bEmptyA == bEmptyB;
	return rxA.Compare(Kelvo_String(szB), true) == 0;
}

bool ConsoleCmd_PopulateLevelList(unsigned int uIndex, bool bNoParameter, bool bHelp)
{
	if (bHelp || bNoParameter)
		return Vand_Menus::PrintHelp("Menu.PopulateLevelList", "Outputs text to the test listbox");
	// An index past the list prints nothing, and the command still returns true. A path without a
	// buffer is printed as an empty name, because FileNameOf cannot take null.
	if (const Kelvo_String* pxPath = Vand_Menus::GetLevelFile(uIndex))
		Kelvo_CommandConsole::Printf(u"%s", FileNameOf(pxPath->Buffer ? pxPath->Buffer : ""));
	return true;
}

bool ConsoleCmd_SelectEpisode(const char* szIndex, bool bNoParameter, bool bHelp)
{
	if (bHelp || bNoParameter)
		return Vand_Menus::PrintHelp("Menu.SelectEpisode", "Outputs text to the test listbox");
	// The pages change whatever the argument holds. If it is not a number, or is past the list,
	// the start level chosen earlier stays. Nothing is loaded here: Menu.LoadSelectedEpisode does
	// that from the stored name.
	GUI::OpenMenuPage(Vand_Menus::kuEpisodeChosenPageID, true, true);
	GUI::CloseMenuPage(Vand_Menus::kuLevelListPageID);
	u32 uIndex = 0;
	if (ReadDecimal(szIndex, uIndex))
		if (const Kelvo_String* pxPath = Vand_Menus::GetLevelFile(uIndex))
			Vand_Menus::SetStartLevelName(pxPath->Buffer);
	return true;
}

bool ConsoleCmd_PlayCutScene(const char* szName, bool bNoParameter, bool bHelp);
// Declared ahead because the load commands below stop the menu cutscene before they ask for a
// level.
bool ConsoleCmd_StopCutScene(bool bHelp);

bool ConsoleCmd_ContinueGame(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.ContinueGame", "    Continues the game for the currently active profile.");
	ConsoleCmd_StopCutScene(false);
	// Set before the load is requested, so the level start can tell a return to a checkpoint from
	// a plain start. The level itself is whatever s_acStartLevelName holds; this command does not
	// choose it.
	Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = Vand_LoadAndSave::s_bSaveReturnsToCheckpoint;
	Vand_Menus::LoadLevel();
	return true;
}

bool ConsoleCmd_LoadSelectedEpisode(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.LoadSelectedEpisode", "    will load the episode selected from the episode list.",
									 "    it will try to load it using the name stored from that selection.");
	// Unlike Menu.ContinueGame, this leaves the saved-checkpoint flag as it stands.
	ConsoleCmd_StopCutScene(false);
	Vand_Menus::LoadLevel();
	return true;
}

// The short name becomes "envs\NAME.wii". The path goes to the disc, which keeps every path inside
// the disc's folder.
bool ConsoleCmd_LoadNamedEpisode(const char* szName, bool bNoParameter, bool bHelp)
{
	if (bHelp || bNoParameter)
		return Vand_Menus::PrintHelp("Menu.LoadNamedEpisode", "    will load the episode named passed as a parameter.");
	// The name is stored for good, so a later Menu.LoadSelectedEpisode loads the same level again
	// until another is chosen.
	SetStartLevelFromShortName(szName);
	ConsoleCmd_StopCutScene(false);
	Vand_Menus::LoadLevel();
	return true;
}

bool ConsoleCmd_StartMainMenu(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.StartMainMenu", "    Should be used on a menu deinit to force the main menu open.");
	GUI::OpenMenuPage(Vand_Menus::kuStartMainMenuPageID, true, true);
	return true;
}

bool ConsoleCmd_OpenMainMenu(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.OpenMainMenu",
									 "    used to specifically open the menu menu page and it's backdrop.");
	Vand_Menus::OpenMainMenu();
	return true;
}

bool ConsoleCmd_SetMenuTitle(unsigned int uIndex, bool bNoParameter, bool bHelp)
{
	if (bHelp || bNoParameter)
		return Vand_Menus::PrintHelp("Menu.SetMenuTitle", "Sets the menu title index based on Vand_Menu_Title_Type enums.");
	// Pages see the new title through the console variable Menu.Title.Index, which is bound to
	// this member.
	Vand_Menus::s_eTitleType = uIndex;
	return true;
}

bool ConsoleCmd_EpisodeSetup(unsigned int uIndex, bool bNoParameter, bool bHelp)
{
	if (bHelp || bNoParameter)
		return Vand_Menus::PrintHelp("Menu.Episode.Setup", "Initialised the episode select menu data and title.");
	Vand_Menus::s_eTitleType = uIndex;
	// Back to the first episode with no choice made, so that a selection left from an earlier
	// visit to the page does not count as one for this visit.
	Vand_Menus::s_eEpisodeType = 1;
	Vand_Menus::s_bEpisodeSelected = false;
	return true;
}

bool ConsoleCmd_EpisodeChoose(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Episode.Choose",
									 "sets the level filename to be loaded based on whats currently selected");
	GUI::OpenMenuPage(Vand_Menus::kuEpisodeChosenPageID, true, true);
	for (const Vand_Menus_Episode& rxEpisode : Vand_Menus::g_axEpisodes)
	{
		// Matched by the episode's number, not by its row in the table, so rows may be reordered
		// freely; the first match wins. If no row has the number, the start level is left
		// unchanged.
		if (rxEpisode.m_uNumber == Vand_Menus::s_eEpisodeType)
		{
			SetStartLevelFromShortName(rxEpisode.m_szShortName);
			break;
		}
	}
	return true;
}

bool ConsoleCmd_PlayCutScene(const char* szName, bool bNoParameter, bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.PlayCutScene", "    Describes how to play a cutscene via the menu.");
	if (bNoParameter)
	{
		Kelvo_CommandConsole::Printf("How to play the cutscene:");
		Kelvo_CommandConsole::Printf(" ");
		Kelvo_CommandConsole::Printf("    Type 'Menu.PlayCutScene' for a list of all available commands.");
		Kelvo_CommandConsole::Printf("    Type 'Menu.PlayCutScene <name>' will play a cutscene with the <name> id.");
		return true;
	}
	// Every controller of the name is told to play; the last one told is the menu cutscene.
	for (Kelvo_Classified_List_It<Kelvo_Entity_Server> xIt(Kelvo_Entity_Server::s_xList.GetClassifiedList()); !xIt.Done();
		 xIt.Next())
	{
		Kelvo_Entity_Server* pxEntity = xIt.GetCurrent();
		// The list holds server entities of other kinds too, so the classification has to be
		// checked before the cast below. Controllers already waiting to be destroyed are passed
		// over.
		if (pxEntity->GetClassification() != Controller::CLASSIFICATION || pxEntity->IsReadyToBeDestroyed())
			continue;
		const Controller* pxController = static_cast<const Controller*>(pxEntity);
		if (!NamesEqual(pxController->CutsceneName, szName))
			continue;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Controller::MSG_START, 0, 0, nullptr);
		// Without a message this controller is not told to play, so it must not be recorded as
		// playing either.
		if (!pxMsg)
			continue;
		pxMsg->From = Kelvo_Network::GetClientID();
		pxMsg->To = pxEntity->GetGuid();
		Kelvo_Network::Send(pxMsg, true, true);
		// The GUID is kept instead of the pointer, since the entity can be deleted while the menus
		// still remember it. If no controller has the name, the record of an earlier cutscene
		// stays.
		Vand_Menus::s_uPlayingCutsceneGuid = pxEntity->GetGuid();
		Vand_Menus::s_bHasPlayingCutscene = true;
	}
	return true;
}

bool ConsoleCmd_StopCutScene(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.StopCutScene", "    Stops the current menu cutscene playing.");
	if (!Vand_Menus::s_bHasPlayingCutscene)
		return true;
	// The controller may have gone with its level; then there is nobody to send the stop to, but
	// the record below is still cleared.
	if (Kelvo_Entity_Server::s_xList.Find(Vand_Menus::s_uPlayingCutsceneGuid))
	{
		if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Controller::MSG_STOP, 0, 0, nullptr))
		{
			pxMsg->From = Kelvo_Network::GetClientID();
			pxMsg->To = Vand_Menus::s_uPlayingCutsceneGuid;
			Kelvo_Network::Send(pxMsg, true, true);
		}
	}
	// Cleared without waiting for the controller to react, so a second stop does nothing and
	// UpdateMenuCutscene no longer looks for it.
	Vand_Menus::s_bHasPlayingCutscene = false;
	Vand_Menus::s_uPlayingCutsceneGuid = 0;
	return true;
}
} // namespace

bool Vand_Menus::PrintHelp(const char* szName, const char* szLine, const char* szSecondLine)
{
	// The indent in the text itself chooses the form. "    Stops the current menu cutscene
	// playing." is printed under its command's name, while "Outputs text to the test listbox" is
	// printed alone. The result is true so that a command can return this call directly.
	const bool bWide = std::strncmp(szLine, "    ", 4) == 0;
	if (bWide)
		Kelvo_CommandConsole::Printf("%s", szName);
	Kelvo_CommandConsole::Printf("%s", szLine);
	if (szSecondLine)
		Kelvo_CommandConsole::Printf("%s", szSecondLine);
	return true;
}

void Vand_Menus::Initialise()
{
	GUI::RegisterExternalMessageCallback(Menu_Callback);
	// The start values go in before the platform's own start-up, which could otherwise have its
	// settings wiped. The level list is emptied before it is filled, so a second start-up does not
	// list each level twice.
	ClearLocalVariables();
	RegisterConsoleVars();
	Platform_Initialise();
	ClearLevelList();
	Platform_GetLevelFiles();
}

void Vand_Menus::Shutdown()
{
	GUI::DestroyMenuPage(kuBackgroundPageID, true);
	ClearLevelList();
}

void Vand_Menus::ClearLevelList()
{
	// The list holds pointers to strings it owns. Each string is deleted through its node while
	// the node is still linked, and the head is then read afresh, so no removed node is followed.
	while (Kelvo_List<Kelvo_String>::Node* pxNode = g_xLevelNames.GetHead())
	{
		delete pxNode->m_pxObject;
		g_xLevelNames.RemoveNode(pxNode);
	}
}

void Vand_Menus::Update()
{
	UpdateBackgrounds();
	Profile_UpdateMemCardOps();
	UpdateMenuCutscene();
	Profile_UpdateEditing();
	Profile_UpdateInfo();
	Platform_Profile_ProcessStartupCheck();
	Profile_WaitForStartupProfileFinishSave();
	UpdateEpisodeSelect();
	UpdateQuitBox();
	LevelMap_Update();
	Trophy_Update();
}

// The controller is looked up by its GUID each frame: a level's end deletes it without telling the
// menus, and a controller no longer there is forgotten.
void Vand_Menus::UpdateMenuCutscene()
{
	if (!s_bHasPlayingCutscene)
		return;
	Kelvo_Entity_Server* pxEntity = Kelvo_Entity_Server::s_xList.Find(s_uPlayingCutsceneGuid);
	// The GUID alone does not prove the kind of entity, so the classification is checked before
	// the cast; anything else is treated as no controller.
	Controller* pxController = pxEntity && pxEntity->GetClassification() == Controller::CLASSIFICATION
								   ? static_cast<Controller*>(pxEntity)
								   : nullptr;
	// The flag is refreshed before it is tested, or a cutscene that has ended would still look as
	// if it were playing.
	if (pxController)
		pxController->UpdatePlayingFlag();
	if (!pxController || !pxController->HasState(Controller::m_uPlaying))
	{
		s_bHasPlayingCutscene = false;
		s_uPlayingCutsceneGuid = 0;
	}
}

void Vand_Menus::UpdateEpisodeSelect()
{
	if (!GUI::IsMenuPageHashActive(kuEpisodeSelectPageID))
	{
		// Off the page the countdown is held at its full value, so each visit starts with the
		// whole lock.
		s_fEpSelCountdown = kfEpisodeSelectLock;
		return;
	}
	const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	// Worked out anew each frame, before the input is read, so a change of episode takes effect at
	// once. The number is one-based and the profile's index is one less: episode 5 is locked until
	// LevelComplete(4) is true. The console variable's range starts at 1, so the subtraction does
	// not go below 0.
	s_bEpisodeLocked = !pxProfile->LevelComplete(s_eEpisodeType - 1);
	// Input is ignored until the countdown drops below zero, so a button still held from opening
	// the page cannot choose an episode straight away. With frame times of 0.4 the value goes 1.0,
	// 0.6, 0.2, -0.2, and the fourth frame is the first that accepts input.
	if (s_fEpSelCountdown >= 0.0f)
		s_fEpSelCountdown -= Kelvo_Timers::s_fFrameTime;
	else if ((GUI::s_uButtonInput & kuSelectInput) && !s_bEpisodeLocked)
		s_bEpisodeSelected = true;
}

// A level started in development mode (from the developer menu or the console) opens no menu: the
// development front end's "OK THEN" leaves that mode for the game's own flow.
void Vand_Menus::Start()
{
	// The flag is used up before the development-mode test. A first level started in that mode
	// therefore spends the boot sequence, and a later start outside it goes to the main menu
	// without the logo movies.
	const bool bBoot = s_bIsBootSequence;
	s_bIsBootSequence = false;
	if (s_bDevMode)
		return;
	if (!bBoot)
	{
		OpenMainMenu();
		return;
	}
	// Tested before the movies, so without the boot page neither they nor any menu appear.
	if (!GUI::DoesMenuPageExist(kuBootPageID))
		return;
	for (const char* szMovie : g_apszLogoMovies)
		Vand_FMV::Platform_PlayFMV(szMovie, nullptr, false, false);
	GUI::OpenMenuPage(kuBootPageID, true, true);
}

bool Vand_Menus::OpenMainMenu()
{
	// The backdrop is asked for only once the menu has opened, so a failed open does not leave a
	// backdrop alone on screen. It is opened without focus, which stays with the menu.
	if (GUI::OpenMenuPage(kuMainMenuPageID, true, true))
		GUI::OpenMenuPage(kuBackgroundPageID, false, false);
	return true;
}

void Vand_Menus::Menu_Callback(const Kelvo_Message_GUIMenu_Notify*) {}

void Vand_Menus::SetStartLevelName(const char* szPath)
{
	// The path is passed as an argument, not as the format, so a percent sign in a file name is
	// copied as it is.
	if (szPath)
		Kelvo_PrintfToBfr(s_acStartLevelName, "%s", kuStartLevelNameSize, true, szPath);
}

void Vand_Menus::LoadLevel()
{
	// The level name and the flag are in place before the state change is requested, so whatever
	// handles the request finds both ready.
	Vand_Settings::SetLevelName(s_acStartLevelName);
	Vand_Core::s_bStartedFromDevMenu = false;
	Vand_Core::RequestState(VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
}

// Before the first entry that is not smaller, compared without case.
void Vand_Menus::AddLevelFile(Kelvo_String* pxPath)
{
	// With "a.wii" and "C.wii" in the list, "B.wii" passes the first, stops at the second and goes
	// in before it. A path equal to one already there goes in front of it, so duplicates are kept.
	// When every entry is smaller, or the list is empty, the node is null.
	Kelvo_List<Kelvo_String>::Node* pxNode = g_xLevelNames.GetHead();
	while (pxNode && pxNode->m_pxObject->Compare(*pxPath, true) < 0)
		pxNode = pxNode->m_pxNext;
	// The caller has given up the string by now, so a failed insert has to delete it here or it
	// would leak.
	if (!g_xLevelNames.InsertBefore(pxNode, pxPath))
		delete pxPath;
}

u32 Vand_Menus::GetNumLevels() { return u32(g_xLevelNames.GetNumEntries()); }

const Kelvo_String* Vand_Menus::GetLevelFile(u32 uIndex)
{
	// Index 0 is the head, and the walk takes one step per index. The index is a place in the
	// sorted list, so adding a level can shift the ones after it. The list keeps ownership of the
	// string.
	Kelvo_List<Kelvo_String>::Node* pxNode = g_xLevelNames.GetHead();
	for (u32 i = 0; pxNode && i < uIndex; ++i)
		pxNode = pxNode->m_pxNext;
	return pxNode ? pxNode->m_pxObject : nullptr;
}

void Vand_Menus::ClearLocalVariables()
{
	// Puts back the start values of all the menu parts, not just those used here, so a new static
	// member that must survive a restart of the menus should stay out of this list. The level list
	// is handled apart, by ClearLevelList.
	s_acStartLevelName[0] = '\0';
	s_bHasActiveProfile = false;
	s_fVideoBrightness = s_fAudioSfxVolume = s_fAudioMusicVolume = s_fAudioVoiceVolume = 0.5f;
	s_uPlayingCutsceneGuid = 0;
	s_bHasPlayingCutscene = false;
	s_eTitleType = VAND_MENU_TITLE_NONE;
	s_eEpisodeType = 1;
	s_bEpisodeSelected = false;
	s_fEpSelCountdown = kfEpisodeSelectLock;
	s_bEpisodeLocked = false;
	s_bIsBootSequence = true;
	s_bDevMode = true;
	s_ePlatform = VAND_MENU_PLATFORM_PC;

	s_bIsHubPause = s_bIsPlayer2Pause = s_bQuitBoxActive = s_bQuitEpisode = false;
	s_uQuitBoxVal = s_eQuitType = s_uLastFocusedMenu = 0;
	s_bDisplayTovik = s_bDisplayHalda = s_bDisplayJorv = s_bDisplayWenn = false;

	s_eCharState = VAND_BGCHAR_OFF;
	s_fCharCountdown = s_fCharMoveVal = s_fCharEyeBlinkDelay = 0.0f;
	s_xCharOrgPos = s_xCharFinalPos = Kelvo_Vector_2(0.0f, 0.0f);
	s_bCharEyeBlink = false;
	// Taken by reference, so the array's own pointers are cleared. The elements they pointed to
	// are not deleted here.
	for (Kelvo_GUIMenu_Root*& rpxLine : s_apxScanLines)
		rpxLine = nullptr;
	s_uScanLineCount = s_uScanLineWrapY = 0;
	s_uCollectibleTotalLeftPlayer = s_uCollectibleTotalRightPlayer = 0;
	s_bLevelMapActive = false;
	// The flag type has a constructor of its own, and the cast to void* tells the compiler that
	// filling it bytewise is intended. Afterwards no flag is visible.
	std::memset(static_cast<void*>(s_axLevelMapFlagData), 0, sizeof(s_axLevelMapFlagData));
	s_iCollectedFlagCount = 0;
	s_fWorldTop = s_fWorldLeft = s_fWorldBottom = s_fWorldRight = s_fWorldWidth = s_fWorldHeight = 0.0f;
	s_fMapTop = s_fMapLeft = s_fMapBottom = s_fMapRight = s_fMapWidth = s_fMapHeight = 0.0f;

	s_eProfileMenuType = VAND_PROFILE_GUI_TYPE_LOAD;
	s_bProfileMenuActive = false;
	s_bHilightedProfileEmpty = true;
	s_uLastKnownProfileHash = 0;
	// -1 stands for no profile, because 0 is already the first slot.
	s_iActiveProfileIndex = -1;
	s_eEditProfileState = VAND_PROFILE_EDIT_NONE;
	std::memset(s_wszProfileEditName, 0, sizeof(s_wszProfileEditName));
	s_bLoadSaveProcessing = s_bLastLoadSaveBusyFlag = s_bMemCardStartup = s_bStartupProfileFinishSave = false;
	std::memset(static_cast<void*>(s_axProfileInfo), 0, sizeof(s_axProfileInfo));
	s_uNumAvailableProfiles = 0;

	s_bTrophyRoomActive = false;
	for (bool& rbUnlocked : s_bTropyUnlockable)
		rbUnlocked = false;
	s_iTrophyForwardTo = s_iTrophyCurrent = s_iTrophyLastSelected = 0;
	// One more than the selected trophy's index, which is reset to 0 just above.
	s_iTrophyDisplayCurrent = 1;
	s_fTrophyOffsetX = s_fTrophyTargetX = s_fTrophyIncommingScaleAdd = s_fTrophyOutgoingScaleAdd = 0.0f;
}

void Vand_Menus::RegisterConsoleVars()
{
	typedef Kelvo_CommandConsole C;
	// The page layouts call these commands by name, so a renamed one stops working for any page
	// that still uses the old name. The variables further down are bound by address: a page reads
	// the member's present value, and a write from the console changes the member directly.
	C::AddCmd(u"Menu.PopulateLevelList", ConsoleCmd_PopulateLevelList, kRemove, 0);
	C::AddCmd(u"Menu.SelectEpisode", ConsoleCmd_SelectEpisode, kRemove, 0);
	C::AddCmd(u"Menu.PlayCutScene", ConsoleCmd_PlayCutScene, kRemove, 0);
	C::AddCmd(u"Menu.StopCutScene", ConsoleCmd_StopCutScene, kRemove, 0);
	C::AddCmd(u"Menu.ContinueGame", ConsoleCmd_ContinueGame, kRemove, 0);
	C::AddCmd(u"Menu.LoadSelectedEpisode", ConsoleCmd_LoadSelectedEpisode, kRemove, 0);
	C::AddCmd(u"Menu.LoadNamedEpisode", ConsoleCmd_LoadNamedEpisode, kRemove, 0);
	C::AddCmd(u"Menu.StartMainMenu", ConsoleCmd_StartMainMenu, kRemove, 0);
	C::AddCmd(u"Menu.OpenMainMenu", ConsoleCmd_OpenMainMenu, kRemove, 0);
	C::AddCmd(u"Menu.SetMenuTitle", ConsoleCmd_SetMenuTitle, kRemove, 0);
	C::AddCmd(u"Menu.Episode.Setup", ConsoleCmd_EpisodeSetup, kRemove, 0);
	C::AddCmd(u"Menu.Episode.Choose", ConsoleCmd_EpisodeChoose, kRemove, 0);

	C::AddVar(u"Menu.DevMode", &s_bDevMode, kRemove, 0);
	// The upper limit is the last real platform, VAND_MENU_PLATFORM_WII; the end marker that
	// follows it is left out.
	C::AddVar(u"Menu.Platform", &s_ePlatform, 0u, 3u, kRemove, 0);
	C::AddVar(u"Menu.Video.Brightness", &s_fVideoBrightness, 0.0f, 1.0f, kRemove, 0);
	C::AddVar(u"Menu.Audio.SfxVolume", &s_fAudioSfxVolume, 0.0f, 1.0f, kRemove, 0);
	C::AddVar(u"Menu.Audio.MusicVolume", &s_fAudioMusicVolume, 0.0f, 1.0f, kRemove, 0);
	C::AddVar(u"Menu.Audio.VoiceVolume", &s_fAudioVoiceVolume, 0.0f, 1.0f, kRemove, 0);
	// Starts at 1 because episodes are numbered from 1; UpdateEpisodeSelect relies on this when it
	// subtracts one.
	C::AddVar(u"Menu.Episode.Type", &s_eEpisodeType, 1u, 16u, kRemove, 0);
	C::AddVar(u"Menu.Episode.IsSel", &s_bEpisodeSelected, kRemove, 0);
	C::AddVar(u"Menu.Episode.IsLocked", &s_bEpisodeLocked, kRemove, 0);
	// From VAND_MENU_TITLE_NONE to VAND_MENU_TITLE_INTERIORS; a title added to the enum needs this
	// limit raised too.
	C::AddVar(u"Menu.Title.Index", &s_eTitleType, 0u, 8u, kRemove, 0);

	InGame_RegisterConsoleVars();
	Background_RegisterConsoleVars();
	Profile_RegisterConsoleVars();
	Trophy_RegisterConsoleVars();
	s_bEpisodeSelected = false;
}
