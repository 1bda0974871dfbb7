// The development front end's life, input and choices; its drawing is in
// Vand_DevelopmentFrontEnd_Render.cpp and its platform half in the Wii folder.
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Input/Kelvo_UserInput.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

// Selects the branch Update runs and the lines IsSelectable allows; Initialise sets it afresh for
// each visit.
s32 Vand_DevelopmentFrontEnd::s_eMenuMode = MODE_DEVELOPER_MENU;
s32 Vand_DevelopmentFrontEnd::s_eCurrentlyHighlitOption = LINE_MAP;
// Indexes the mode tables. At 0 it also hides the server and movie lines and keeps
// s_bExternalNetwork false.
s32 Vand_DevelopmentFrontEnd::s_eCurrentGameMode = 0;
VAND_GAMETYPES Vand_DevelopmentFrontEnd::s_eCurrentGameType = VAND_GAMETYPE_NORMAL;
s32 Vand_DevelopmentFrontEnd::s_iNumberOfPlayers = 1;
s32 Vand_DevelopmentFrontEnd::s_iFMVIndex = 0;
s32 Vand_DevelopmentFrontEnd::s_iFMVAudioTrack = 0;
// Update returns this, so setting it ends the front end, whether a level was chosen or the user is
// leaving.
bool Vand_DevelopmentFrontEnd::s_bSetupComplete = false;
bool Vand_DevelopmentFrontEnd::s_bQuitRequested = false;
bool Vand_DevelopmentFrontEnd::s_bUsingDevFE = false;
f32 Vand_DevelopmentFrontEnd::s_fIgnoreInputTimer = 0.0f;
// The first Initialise clears it, so later visits open straight in the developer menu.
bool Vand_DevelopmentFrontEnd::g_bFirstTimeInDevFrontEnd = true;
// Owns its strings, kept in sorted order by AddLevelFile and deleted by ClearLevelList.
Kelvo_List<Kelvo_String> Vand_DevelopmentFrontEnd::g_xLevelNames;
// While false, the next Update outside the first-time menu builds the level list.
bool Vand_DevelopmentFrontEnd::g_bLevelNamesReady = false;
s32 Vand_DevelopmentFrontEnd::g_iCurrentLevel = 0;

const char* const Vand_DevelopmentFrontEnd::s_aszGameModeNames[NUM_GAME_MODES] = {"SP - LOAD LEVEL"};
const bool Vand_DevelopmentFrontEnd::s_abGameModesAvailable[NUM_GAME_MODES] = {true};
const s32 Vand_DevelopmentFrontEnd::s_aaiMinMaxPlayers[NUM_GAME_MODES][2] = {{1, 2}};
const char* const Vand_DevelopmentFrontEnd::s_aszGameTypeNames[NUM_GAME_TYPES] = {
	"Normal",
	"Challenge - Time",
	"Challenge - Collection",
	"Challenge - No Death",
	"Challenge - Special",
	"Wii Moment - Super Food",
	"Wii Moment - Catapult",
	"Wii Moment - Jorv Wings",
	"Wii Moment - Tovik Bowling",
	"Free for all",
};
// Indexed by game type. The last entry is false, so stepping forward from type 8 skips 9 and lands
// on 0.
const bool Vand_DevelopmentFrontEnd::s_abGameTypeAvailableSP[NUM_GAME_TYPES] = {true, true, true, true, true,
																				 true, true, true, true, false};
// Up, down, left, right, accept, (not read), fast (a raw input index), (not read).
const s32 Vand_DevelopmentFrontEnd::s_aiDFEControls[NUM_CONTROLS] = {4, 5, 6, 7, 0, 1, 3, 10};
// The fourth character of each matches the state machine's rule for the mini-game of a level name.
const char* const Vand_DevelopmentFrontEnd::s_aszMiniGameLevelPrefixes[4] = {"envs\\wm_s", "envs\\wm_c",
																			  "envs\\wm_j", "envs\\wm_t"};

namespace
{
// Positions in s_aiDFEControls, not key numbers. CONTROL_FAST is set to 6 by hand to pass over the
// unread slot 5.
enum : u32
{
	CONTROL_UP,
	CONTROL_DOWN,
	CONTROL_LEFT,
	CONTROL_RIGHT,
	CONTROL_ACCEPT,
	CONTROL_FAST = 6,
};
// Raw inputs of a development keyboard: held and pressed together they quit.
constexpr u32 kuQuitHeldInput = 274, kuQuitPressedInput = 371;
constexpr s32 kiFastLevelStep = 10;
constexpr const char* kszMiniGamePrefix = "envs\\wm_";

// Not for CONTROL_FAST: its table entry is a raw index, which AlterLine looks up in CurrentInput
// itself.
bool Pressed(u32 uControl)
{
	return Kelvo_Input::IsDebouncedKeyPressed(0, u32(Vand_DevelopmentFrontEnd::s_aiDFEControls[uControl]));
}
} // namespace

// Prepares one visit. The game mode and game type carry over from the visit before, while the
// menu, the highlight and the player count start again.
void Vand_DevelopmentFrontEnd::Initialise()
{
	s_bSetupComplete = false;
	s_fIgnoreInputTimer = IGNORE_INPUT_TIME;
	if (g_bFirstTimeInDevFrontEnd)
	{
		s_eMenuMode = MODE_FIRST_TIME;
		s_eCurrentlyHighlitOption = LINE_ACCEPT;
		g_bFirstTimeInDevFrontEnd = false;
	}
	else
	{
		s_eMenuMode = MODE_DEVELOPER_MENU;
		s_eCurrentlyHighlitOption = LINE_MAP;
	}
	s_iNumberOfPlayers = s_aaiMinMaxPlayers[s_eCurrentGameMode][0];
	// On a visit with no level list yet, the level search inside AlterGameType has nothing to go
	// through and leaves the index alone; Update selects a level once the list is built.
	if (!s_abGameTypeAvailableSP[s_eCurrentGameType])
		AlterGameType(true);
	Vand_Menus::s_bDevMode = true;
}

// Runs one frame of the current mode and returns true once the front end is finished.
bool Vand_DevelopmentFrontEnd::Update()
{
	Vand_Core::s_bStartedFromDevMenu = false;
	Kelvo_Music_System::Update();
	// The first-time menu starts a level by a fixed name, so the list is not built until that menu
	// is left.
	if (!g_bLevelNamesReady && s_eMenuMode != MODE_FIRST_TIME)
	{
		Platform_GetLevelFiles();
		g_iCurrentLevel = 0;
		g_bLevelNamesReady = true;
		// Starting from index 0, this moves to the first level that suits the game type.
		AlterLevelSelection(true);
	}
	Kelvo_Music_System::Update();
	switch (s_eMenuMode)
	{
	case MODE_DEVELOPER_MENU:
		Kelvo_Input::Update();
		Kelvo_CommandConsole::Update();
		// While the console is down the menu ignores the keys, but it is still drawn.
		if (!Kelvo_CommandConsole::IsConsoleDown())
			Update_KeyControls();
		Render();
		break;
	case MODE_STARTING_NETWORK:
		// A false answer ends the mode, yet its screen is drawn once more below before the menu
		// returns on the next frame.
		if (!Platform_UpdateStartingNetworkMode())
			s_eMenuMode = MODE_DEVELOPER_MENU;
		Platform_RenderStartingNetworkMode();
		break;
	case MODE_BUILDING_FMV_LIST:
		if (!Platform_UpdateBuildFMVList())
			s_eMenuMode = MODE_DEVELOPER_MENU;
		Platform_RenderBuildFMVList();
		break;
	case MODE_FIRST_TIME:
		Kelvo_Input::Update();
		Update_KeyControls();
		Render();
		break;
	default:
		break;
	}
	Kelvo_Sound_System::Update();
	return s_bSetupComplete;
}

void Vand_DevelopmentFrontEnd::Shutdown()
{
	Kelvo_Music_System::Pause(true);
	ClearLevelList();
	// Must go with the clearing of the list: left true, it would keep Update from ever filling the
	// empty list again.
	g_bLevelNamesReady = false;
	Platform_ShutdownNetworkMode();
	Platform_ClearFMVList();
}

void Vand_DevelopmentFrontEnd::ClearLevelList()
{
	// Takes the head afresh each time, so no link is followed out of a removed node. The string is
	// deleted first, while the node still holds its pointer.
	while (Kelvo_List<Kelvo_String>::Node* pxNode = g_xLevelNames.GetHead())
	{
		delete pxNode->m_pxObject;
		g_xLevelNames.RemoveNode(pxNode);
	}
}

// Walks the list from its head. A negative index or one past the end gives null: with three names,
// index 3 runs off the last node.
const Kelvo_String* Vand_DevelopmentFrontEnd::GetLevelName(s32 iIndex)
{
	Kelvo_List<Kelvo_String>::Node* pxNode = g_xLevelNames.GetHead();
	for (s32 i = 0; pxNode && i < iIndex; ++i)
		pxNode = pxNode->m_pxNext;
	return iIndex >= 0 && pxNode ? pxNode->m_pxObject : nullptr;
}

// Takes ownership of pxPath. The walk passes names that compare equal, so a duplicate is kept and
// placed after the earlier one; pxNode is null when no name sorts after the new one. A failed
// insertion deletes the string, as no list node would own it.
void Vand_DevelopmentFrontEnd::AddLevelFile(Kelvo_String* pxPath)
{
	Kelvo_List<Kelvo_String>::Node* pxNode = g_xLevelNames.GetHead();
	while (pxNode && pxNode->m_pxObject->Compare(*pxPath, true) <= 0)
		pxNode = pxNode->m_pxNext;
	if (!g_xLevelNames.InsertBefore(pxNode, pxPath))
		delete pxPath;
}

void Vand_DevelopmentFrontEnd::Update_KeyControls()
{
	// Input is dropped until the timer is below 0. With 0.1 left and frames of 0.04 it goes to
	// 0.06, 0.02 and -0.02, so three calls are ignored and the fourth reads the keys.
	if (s_fIgnoreInputTimer >= 0.0f)
	{
		s_fIgnoreInputTimer -= Kelvo_Timers::s_fFrameTime;
		return;
	}
	if (Kelvo_UserInput::CurrentInput[kuQuitHeldInput] && Kelvo_UserInput::CurrentInput[kuQuitPressedInput] &&
		!Kelvo_UserInput::PreviousInput[kuQuitPressedInput])
	{
		Vand_Core::RequestState(VAND_GAMESTATE_SHUTTING_DOWN);
		s_bSetupComplete = true;
	}
	const bool bAccept = Pressed(CONTROL_ACCEPT);
	if (bAccept && s_eCurrentlyHighlitOption == LINE_QUIT)
	{
		// In the first-time menu the quit line opens the developer menu instead of quitting. The
		// highlight moves to LINE_MAP, so the same press cannot also meet the LINE_ACCEPT test
		// below.
		if (s_eMenuMode == MODE_FIRST_TIME)
		{
			s_eMenuMode = MODE_DEVELOPER_MENU;
			s_eCurrentlyHighlitOption = LINE_MAP;
		}
		else
			s_bSetupComplete = s_bQuitRequested = true;
	}
	if (bAccept && s_eCurrentlyHighlitOption == LINE_ACCEPT)
	{
		if (s_eMenuMode == MODE_FIRST_TIME)
		{
			Vand_Menus::s_bDevMode = false;
			char acLevel[Vand_Settings::kuLevelNameSize];
			// The platform's short name becomes the extension: "abc" would give envs\frontend.abc.
			Kelvo_PrintfToBfr(acLevel, "envs\\frontend.%s", sizeof(acLevel), true, Platform_GetShortPlatformName());
			ApplyLevelSettings(acLevel);
		}
		else
			OnAccept();
	}
	if (Pressed(CONTROL_UP))
		MoveHighlight(false);
	if (Pressed(CONTROL_DOWN))
		MoveHighlight(true);
	// When left and right are pressed together, left wins.
	if (Pressed(CONTROL_LEFT) || Pressed(CONTROL_RIGHT))
		AlterLine(!Pressed(CONTROL_LEFT));
}

bool Vand_DevelopmentFrontEnd::IsSelectable(s32 iLine)
{
	if (s_eMenuMode == MODE_FIRST_TIME)
		return iLine == LINE_ACCEPT || iLine == LINE_QUIT;
	return s_eCurrentGameMode != 0 || (iLine != LINE_SERVER && iLine != LINE_MOVIE && iLine != LINE_MOVIE_AUDIO);
}

void Vand_DevelopmentFrontEnd::MoveHighlight(bool bDown)
{
	// Adding NUM_LINES - 1 steps back by one without a negative remainder: with 8 lines, 0 becomes
	// 7. At least one step is taken, and lines that cannot be selected are passed over; the loop
	// relies on IsSelectable accepting some line in every mode.
	do
		s_eCurrentlyHighlitOption = (s_eCurrentlyHighlitOption + (bDown ? 1 : NUM_LINES - 1)) % NUM_LINES;
	while (!IsSelectable(s_eCurrentlyHighlitOption));
}

void Vand_DevelopmentFrontEnd::AlterLine(bool bForward)
{
	const s32 iStep = bForward ? 1 : -1;
	switch (s_eCurrentlyHighlitOption)
	{
	case LINE_GAME_MODE:
		// Only one game mode exists, so stepping among the available ones always comes back to it.
		for (s32 i = 0; i < s32(NUM_GAME_MODES); ++i)
		{
			s_eCurrentGameMode = (s_eCurrentGameMode + iStep + s32(NUM_GAME_MODES)) % s32(NUM_GAME_MODES);
			if (s_abGameModesAvailable[s_eCurrentGameMode])
				break;
		}
		break;
	case LINE_GAME_TYPE:
		AlterGameType(bForward);
		// AlterGameType has already settled on a suitable level if there is one, so this search
		// stays where it is.
		AlterLevelSelection(true);
		break;
	case LINE_MAP:
	{
		const s32 iNumLevels = GetNumLevels();
		// An empty list must leave here, as the count is the divisor below.
		if (iNumLevels == 0)
		{
			g_iCurrentLevel = 0;
			break;
		}
		const s32 iMove = Kelvo_UserInput::CurrentInput[s_aiDFEControls[CONTROL_FAST]] ? kiFastLevelStep : 1;
		// The remainder of a negative number is negative, hence the second addition. With 7
		// levels, a fast step back from 2 gives -8, then -1, then 6.
		g_iCurrentLevel = ((g_iCurrentLevel + iStep * iMove) % iNumLevels + iNumLevels) % iNumLevels;
		// The step may land on a level of another game type; the search goes on in the same
		// direction to one that suits.
		AlterLevelSelection(bForward);
		break;
	}
	case LINE_PLAYERS:
	{
		const s32 iMin = s_aaiMinMaxPlayers[s_eCurrentGameMode][0], iMax = s_aaiMinMaxPlayers[s_eCurrentGameMode][1];
		s_iNumberOfPlayers += iStep;
		// Wraps at both ends: with limits 1 and 2, a step up from 2 gives 1 and a step down from 1
		// gives 2.
		if (s_iNumberOfPlayers > iMax)
			s_iNumberOfPlayers = iMin;
		else if (s_iNumberOfPlayers < iMin)
			s_iNumberOfPlayers = iMax;
		break;
	}
	case LINE_MOVIE:
		// Stops at 0 instead of wrapping.
		s_iFMVIndex = s_iFMVIndex + iStep < 0 ? 0 : s_iFMVIndex + iStep;
		break;
	case LINE_MOVIE_AUDIO:
		s_iFMVAudioTrack = s_iFMVAudioTrack + iStep < 0 ? 0 : s_iFMVAudioTrack + iStep;
		break;
	default:
		break;
	}
}

// Copies the menu's choices into the game's settings and ends the front end. Both the first-time
// menu and OnAccept start a level through it.
void Vand_DevelopmentFrontEnd::ApplyLevelSettings(const char* szLevel)
{
	Vand_Settings::SetLevelName(szLevel);
	Vand_Settings::s_bIsServer = true;
	Vand_Settings::s_bExternalNetwork = s_eCurrentGameMode != 0;
	Vand_Settings::s_bOnline = false;
	Vand_Settings::SetNumberOfLocalPlayers(u32(s_iNumberOfPlayers < 2 ? s_iNumberOfPlayers : 2));
	Vand_Settings::s_eGameType = s_eCurrentGameType;
	s_bSetupComplete = true;
	s_bQuitRequested = false;
}

void Vand_DevelopmentFrontEnd::OnAccept()
{
	s_bUsingDevFE = true;
	// With no level at the index, as when the list is empty, nothing is applied and the menu stays
	// open.
	if (const Kelvo_String* pxLevel = GetLevelName(g_iCurrentLevel))
		ApplyLevelSettings(pxLevel->Buffer);
}

void Vand_DevelopmentFrontEnd::AlterGameType(bool bForward)
{
	// A step back is written as adding 9 of the ten types: from 0 it reaches 9, which is
	// unavailable, and then 8. The loop makes at most one full round, so it ends even if no type
	// is available.
	const s32 iStep = bForward ? 1 : s32(NUM_GAME_TYPES) - 1;
	s32 iType = s32(s_eCurrentGameType);
	for (u32 i = 0; i < NUM_GAME_TYPES; ++i)
	{
		iType = (iType + iStep) % s32(NUM_GAME_TYPES);
		if (s_abGameTypeAvailableSP[iType])
			break;
	}
	s_eCurrentGameType = VAND_GAMETYPES(iType);
	AlterLevelSelection(true);
}

// A mini-game type takes the levels of its own prefix; every other type those without the mini-game
// prefix.
bool Vand_DevelopmentFrontEnd::LevelSuits(const Kelvo_String& rxPath)
{
	// The prefix index is the type's distance from the Super Food type, so the four mini-game
	// types must stay consecutive and in the order of the prefix table.
	if (Vand_Settings::IsMiniGame(s_eCurrentGameType))
		return Kelvo_StringUtil::StartsWith(
			rxPath.Buffer, s_aszMiniGameLevelPrefixes[s_eCurrentGameType - VAND_GAMETYPE_WIIMOMENT_SUPERFOOD], true);
	return !Kelvo_StringUtil::StartsWith(rxPath.Buffer, kszMiniGamePrefix, true);
}

// Tests the current level first, so one that already suits is kept, then searches the given way
// round the whole list. If none suits, the index stays unchanged.
void Vand_DevelopmentFrontEnd::AlterLevelSelection(bool bForward)
{
	const s32 iNumLevels = GetNumLevels();
	for (s32 k = 0; k < iNumLevels; ++k)
	{
		// Going back 3 from index 1 among 5 levels gives -2, which wraps to 3. The result is
		// within the list, so GetLevelName cannot return null here.
		const s32 iIndex = ((g_iCurrentLevel + (bForward ? k : -k)) % iNumLevels + iNumLevels) % iNumLevels;
		if (LevelSuits(*GetLevelName(iIndex)))
		{
			g_iCurrentLevel = iIndex;
			return;
		}
	}
}

// Fixes three of the font call's numbers, leaving callers to choose the rectangle, colour, scale,
// flags and text.
void Vand_DevelopmentFrontEnd::PrintInRectangle(const Kelvo_Bounding_Rectangle& rxRect, unsigned int uColour,
												float fScale, unsigned int uFlags, const char* szText)
{
	Kelvo_Font_System::Print(rxRect, 0.0f, 0.0f, 1.0f, fScale, uColour, uFlags, szText);
}
