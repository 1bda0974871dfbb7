// The profile menus: the commands of the profile selection page, the watch over the flash operations
// started from it (back to the main menu when one ends), the slot labels and details, the check at
// game start-up, and a new profile's name entry with its first save, after which episode 1 loads.
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"

typedef Kelvo_GUIMenu_System GUI;
typedef Vand_PlayerProfileLoadAndSave Storage;

unsigned int Vand_Menus::s_eProfileMenuType = VAND_PROFILE_GUI_TYPE_LOAD;
bool Vand_Menus::s_bProfileMenuActive = false;
bool Vand_Menus::s_bHilightedProfileEmpty = true;
// Holds the widget whose details were filled in last. Zero stands for none, so writing 0 here
// makes Profile_UpdateInfo fill the details again even when the highlight has not moved.
u32 Vand_Menus::s_uLastKnownProfileHash = 0;
s32 Vand_Menus::s_iActiveProfileIndex = -1;
u32 Vand_Menus::s_eEditProfileState = VAND_PROFILE_EDIT_NONE;
char16_t Vand_Menus::s_wszProfileEditName[kuProfileEditNameChars] = {};
bool Vand_Menus::s_bLoadSaveProcessing = false;
// The busy flag as the previous Profile_UpdateMemCardOps call saw it; an operation's end is
// recognised by comparing the two.
bool Vand_Menus::s_bLastLoadSaveBusyFlag = false;
bool Vand_Menus::s_bMemCardStartup = false;
bool Vand_Menus::s_bStartupProfileFinishSave = false;
Vand_Menu_Profile_Details Vand_Menus::s_axProfileInfo[kuNumProfileSlots];
u32 Vand_Menus::s_uNumAvailableProfiles = 0;

const u32 Vand_Menus::g_auProfileLabelID[kuNumProfileSlots] = {0x5F933E4B, 0x4E1644CC, 0x3C994B4D, 0x2B1C51CE,
																0x199F584F};

namespace
{
constexpr auto kRemove = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
constexpr const char* kszEmptySlotKey = "MENU_PROFILE_LABEL_EMPTY";
constexpr const char16_t* kwszDefaultName = u"Hello";
// A load that succeeded; a save that succeeded, failed, or was not needed.
constexpr u32 kuOperationLoaded = 2;
constexpr u32 kuOperationLastEnding = 5;

Kelvo_GUIMenu_Element_Text* FindProfileText(u32 uElementID)
{
	return Vand_Menus::FindTextElement(Vand_Menus::kuProfilePageID, uElementID);
}

// The text, or an empty text when there is none.
void FillProfileText(u32 uElementID, const char16_t* wszText)
{
	if (Kelvo_GUIMenu_Element_Text* pxText = FindProfileText(uElementID))
	{
		if (wszText)
			pxText->SetText(wszText);
		else
			pxText->ClearText();
	}
}

void CloseProfilePageForMainMenu()
{
	GUI::CloseMenuPage(Vand_Menus::kuProfilePageID);
	GUI::OpenMenuPage(Vand_Menus::kuMainMenuPageID, true, true);
}

bool PrintSlotHelp(const char* szName)
{
	return Vand_Menus::PrintHelp(szName, "    Takes the profile slot (0 to 4) as its parameter.");
}

bool ConsoleCmd_SetNameTextData(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Profile.SetNameTextData", "sets the text element that needs the current profile name.");
	return true;
}

bool ConsoleCmd_SetupProfileSelection(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Profile.SetupProfileSelection",
									 "Used to setup the dynamic data in the profile selection screen.");
	Vand_Menus::s_eTitleType = VAND_MENU_TITLE_NONE;
	// s_bLoadSaveProcessing is left alone, so the end of this directory read does not send the
	// player back to the main menu.
	Vand_LoadAndSave::DoMemCardGetDirectory();
	Vand_Menus::s_bProfileMenuActive = true;
	return true;
}

bool ConsoleCmd_ShutdownProfileSelection(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Profile.ShutdownProfileSelection", "Shuts down the profile selection screen.");
	Vand_Menus::s_bProfileMenuActive = false;
	// Forgetting the highlight makes the next visit to the page fill its details afresh, even on
	// the same slot.
	Vand_Menus::s_uLastKnownProfileHash = 0;
	return true;
}

bool ConsoleCmd_GameStartupCheck(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.Profile.GameStartupCheck", "This triggers the memcard read at game startup.");
	// As with the directory read, the processing flag is not set, so Profile_UpdateMemCardOps does
	// not treat the end of this check as a menu operation.
	Vand_LoadAndSave::DoMemCardStartup();
	Vand_Menus::s_bMemCardStartup = true;
	return true;
}
} // namespace

// Commands with a slot: the operation begins for the slot, which becomes the active profile.
struct Vand_Menus_ProfileCommands
{
	// One command serves the page in each of its types. On a delete page it does nothing, on an
	// empty slot it starts the name entry, and otherwise it saves or loads by the page's type.
	// Emptiness is that of the highlighted slot, as Profile_UpdateInfo left it, so uSlot is
	// expected to be that same slot.
	static bool CreateOrLoadProfile(unsigned int uSlot, bool bNoParameter, bool bHelp)
	{
		if (bHelp || bNoParameter)
			return PrintSlotHelp("Menu.Profile.CreateOrLoadProfile");
		if (Vand_Menus::s_eProfileMenuType == VAND_PROFILE_GUI_TYPE_DELETE)
			return true;
		if (Vand_Menus::s_bHilightedProfileEmpty)
		{
			GUI::CloseMenuPage(Vand_Menus::kuProfilePageID);
			// Begin is not used here because nothing is stored yet: the slot is only remembered,
			// and Profile_UpdateEditing hands it to the storage once the name has been entered.
			Vand_Menus::s_iActiveProfileIndex = s32(uSlot);
			Vand_Menus::StartProfileEditing();
			return true;
		}
		Begin(uSlot);
		if (Vand_Menus::s_eProfileMenuType == VAND_PROFILE_GUI_TYPE_SAVE)
			Vand_LoadAndSave::DoMemCardSave();
		else
			Vand_LoadAndSave::DoMemCardLoad();
		return true;
	}

	static bool DeleteProfile(unsigned int uSlot, bool bNoParameter, bool bHelp)
	{
		if (bHelp || bNoParameter)
			return PrintSlotHelp("Menu.Profile.DeleteProfile");
		if (Vand_Menus::s_bHilightedProfileEmpty)
			return true;
		Begin(uSlot);
		Vand_LoadAndSave::DoMemCardDelete();
		return true;
	}

	// Loads the slot whatever the page's type is, and without asking whether the highlighted slot
	// is empty.
	static bool ChangeProfile(unsigned int uSlot, bool bNoParameter, bool bHelp)
	{
		if (bHelp || bNoParameter)
			return PrintSlotHelp("Menu.Profile.ChangeProfile");
		Begin(uSlot);
		Vand_LoadAndSave::DoMemCardLoad();
		return true;
	}

	// Called before the operation is requested. The processing flag marks the operation as one
	// started from the menu, which is what lets Profile_UpdateMemCardOps act on its end.
	static void Begin(unsigned int uSlot)
	{
		Vand_Menus::s_iActiveProfileIndex = s32(uSlot);
		Vand_Menus::s_bLoadSaveProcessing = true;
		Storage::s_iProfileSlotIndex = s32(uSlot);
	}
};

void Vand_Menus::Profile_RegisterConsoleVars()
{
	typedef Kelvo_CommandConsole C;
	C::AddVar(u"Menu.HasActiveProfile", &s_bHasActiveProfile, kRemove, 0);
	C::AddCmd(u"Menu.Profile.SetNameTextData", ConsoleCmd_SetNameTextData, kRemove, 0);
	C::AddCmd(u"Menu.Profile.CreateOrLoadProfile", Vand_Menus_ProfileCommands::CreateOrLoadProfile, kRemove, 0);
	C::AddCmd(u"Menu.Profile.DeleteProfile", Vand_Menus_ProfileCommands::DeleteProfile, kRemove, 0);
	C::AddCmd(u"Menu.Profile.ChangeProfile", Vand_Menus_ProfileCommands::ChangeProfile, kRemove, 0);
	C::AddCmd(u"Menu.Profile.SetupProfileSelection", ConsoleCmd_SetupProfileSelection, kRemove, 0);
	C::AddCmd(u"Menu.Profile.ShutdownProfileSelection", ConsoleCmd_ShutdownProfileSelection, kRemove, 0);
	C::AddVar(u"Menu.Profile.HilightedProfileEmpty", &s_bHilightedProfileEmpty, kRemove, 0);
	C::AddVar(u"Menu.Profile.MenuType", &s_eProfileMenuType, 0u, 2u, kRemove, 0);
	C::AddCmd(u"Menu.Profile.GameStartupCheck", ConsoleCmd_GameStartupCheck, kRemove, 0);
}

// Only sets the state; the text input itself opens on the next Profile_UpdateEditing call.
void Vand_Menus::StartProfileEditing() { s_eEditProfileState = VAND_PROFILE_EDIT_START; }

// A save made at a respawn point goes back to its own level; any other to the level's hub.
void Vand_Menus::SetStartLevelFromLoadedSave()
{
	if (Vand_LoadAndSave::s_bSaveReturnsToCheckpoint)
	{
		SetStartLevelName(Vand_LoadAndSave::s_szLevelFileName);
		return;
	}
	char acPath[128];
	// The hub path comes without an extension, so it is added here. A save made in "07_Pnda" has
	// the leading number 7, which lies in 5 to 9, and so starts in "envs\garden" with the
	// platform's extension.
	Kelvo_PrintfToBfr(acPath, "%s.%s", sizeof(acPath), true, GetHubToReturnTo(Vand_LoadAndSave::s_szLevelFileName),
					  Platform_GetLevelExtension());
	SetStartLevelName(acPath);
}

// Has to be called regularly, since the end of an operation shows only as a change of the busy
// flag between two calls.
void Vand_Menus::Profile_UpdateMemCardOps()
{
	const bool bInProgress = Storage::s_eResult == VAND_LOADSAVE_IN_PROGRESS;
	// Slot contents may change while the storage works, so the details are marked stale for
	// Profile_UpdateInfo.
	if (bInProgress)
		s_uLastKnownProfileHash = 0;
	const bool bBusy = Vand_LoadAndSave::IsBusy();
	if (s_bLastLoadSaveBusyFlag && !bBusy && s_bLoadSaveProcessing)
	{
		// Cleared at once, so that each operation's end is handled a single time.
		s_bLoadSaveProcessing = false;
		const u32 uState = Vand_LoadAndSave::GetLoadSaveOperationState();
		// Only a finished load changes the start level. The endings 2 to 5 all lead to the main
		// menu; with any other state the page stays as it is.
		if (uState == kuOperationLoaded)
			SetStartLevelFromLoadedSave();
		if (uState >= kuOperationLoaded && uState <= kuOperationLastEnding)
			CloseProfilePageForMainMenu();
	}
	// The labels are rewritten on each call while the storage works, so names appear as they
	// become known. A slot without a name gets the localised empty label instead, found by the
	// hash of its key.
	if (bInProgress)
	{
		for (u32 uSlot = 0; uSlot < kuNumProfileSlots; ++uSlot)
		{
			Kelvo_GUIMenu_Element_Text* pxLabel = FindProfileText(g_auProfileLabelID[uSlot]);
			if (!pxLabel)
				continue;
			if (const char16_t* wszName = Storage::GetProfileName(uSlot))
				pxLabel->SetText(wszName);
			else
			{
				pxLabel->m_uTextPageHash = kuProfileTextPage;
				pxLabel->SetTextID(Kelvo_GetHashID(kszEmptySlotKey));
			}
		}
	}
	s_bLastLoadSaveBusyFlag = bBusy;
}

void Vand_Menus::Profile_UpdateInfo()
{
	if (!s_bProfileMenuActive)
		return;
	const Kelvo_GUIMenu_Menu_Page* pxPage = GUI::FindMenuPageByID(kuProfilePageID);
	if (!pxPage || pxPage->m_uHashActiveWidget == s_uLastKnownProfileHash)
		return;
	const u32 uHighlighted = pxPage->m_uHashActiveWidget;
	// The subtraction is unsigned, so one comparison checks both ends of the range: the button
	// three after the first gives 3, while an id just below the first wraps to 4294967295 and is
	// rejected.
	if (uHighlighted - kuProfileSlotButtonID < kuNumProfileSlots)
	{
		const u32 uSlot = uHighlighted - kuProfileSlotButtonID;
		// A slot counts as empty until a date text is found for it; the name and the description
		// do not decide this.
		s_bHilightedProfileEmpty = true;
		FillProfileText(kuProfileNameTextID, Storage::GetProfileName(uSlot));
		const char16_t* wszDate = Storage::GetProfileDateTimeText(uSlot);
		FillProfileText(kuProfileDateTextID, wszDate);
		if (wszDate)
			s_bHilightedProfileEmpty = false;
		FillProfileText(kuProfileDescriptionTextID, Storage::GetProfileDescription(uSlot));
	}
	// Recorded for widgets that are not slots too. Moving to one of those leaves the texts and the
	// empty flag of the last highlighted slot in place.
	s_uLastKnownProfileHash = uHighlighted;
}

// The text input is asked for one character less than the name holds: the name keeps its terminator.
void Vand_Menus::Profile_UpdateEditing()
{
	// At most one state is handled in a call, so the input is opened, polled and closed in
	// separate calls.
	switch (s_eEditProfileState)
	{
	case VAND_PROFILE_EDIT_START:
		// The buffer has to outlive this call, because the input runs on over later calls and the
		// finish state reads the name from it.
		GUI::Platform_BeginTextInput(kwszDefaultName, s_wszProfileEditName, kuProfileEditNameChars - 1);
		s_eEditProfileState = VAND_PROFILE_EDIT_UPDATE;
		break;
	case VAND_PROFILE_EDIT_UPDATE:
		GUI::Platform_UpdateTextInput();
		if (GUI::Platform_IsTextInputFinished())
			s_eEditProfileState = VAND_PROFILE_EDIT_FINISH;
		break;
	case VAND_PROFILE_EDIT_FINISH:
	{
		GUI::Platform_EndTextInput();
		// Left before the work below, so the finish is carried out once.
		s_eEditProfileState = VAND_PROFILE_EDIT_NONE;
		Vand_Settings::GetPlayerProfile(0)->SetProfileName(s_wszProfileEditName);
		GUI::OpenMenuPage(kuMainMenuPageID, true, true);
		// Set by hand, as Begin was not used for a new profile; the end of the autosave is then
		// noticed like that of any other menu operation.
		s_bLoadSaveProcessing = true;
		char acPath[kuStartLevelNameSize];
		// Entry 0 of the table has number 0, so index 1 is the first episode and the path begins
		// "envs\01_Brda". The start level, the settings and the save all receive it before DoSave
		// is called.
		Kelvo_PrintfToBfr(acPath, "envs\\%s.%s", sizeof(acPath), true, g_axEpisodes[1].m_szShortName,
						  Platform_GetLevelExtension());
		SetStartLevelName(acPath);
		Vand_Settings::SetLevelName(acPath);
		Vand_LoadAndSave::SetLevelFileName(acPath);
		Storage::s_iProfileSlotIndex = s_iActiveProfileIndex;
		Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = false;
		Vand_LoadAndSave::DoSave(false, false);
		Vand_LoadAndSave::DoMemCardAutosave();
		s_bStartupProfileFinishSave = true;
		break;
	}
	default:
		break;
	}
}

// Loads the level once the storage is idle after a new profile's first save. The save's outcome is
// not consulted, and clearing the flag keeps the level from being loaded again on later calls.
void Vand_Menus::Profile_WaitForStartupProfileFinishSave()
{
	if (!s_bStartupProfileFinishSave || Vand_LoadAndSave::IsBusy())
		return;
	LoadLevel();
	s_bStartupProfileFinishSave = false;
}
