#pragma once
// The development front end: the game's first screen, a text screen drawn straight with the font
// system, on which a developer picks a game mode, a game type, a level file found on the disc and the
// number of players, and starts it, or quits. The very first time it is shown it only asks whether to
// enter the proper menu flow ("OK THEN" starts the front-end level with development mode off).
//
// The state machine calls Initialise when it enters the front-end state, Update every pass while in
// it and Shutdown when it leaves it; after Update answers true it reads s_bQuitRequested.
//
// Lines of the developer menu: 0 game mode, 1 game type, 2 map, 3 players, 4 server, 5 movie, 6 movie
// audio track, 7 accept, 8 quit. Only game mode 0 ("SP - LOAD LEVEL") exists, which skips lines 4 to
// 6. Modes 1 (starting a network mode) and 2 (building the movie list) exist, but nothing enters them.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"

class Kelvo_String;

class Vand_DevelopmentFrontEnd
{
public:
	enum : s32
	{
		MODE_DEVELOPER_MENU = 0,
		MODE_STARTING_NETWORK = 1,
		MODE_BUILDING_FMV_LIST = 2,
		MODE_FIRST_TIME = 3,
	};
	enum : s32
	{
		LINE_GAME_MODE,
		LINE_GAME_TYPE,
		LINE_MAP,
		LINE_PLAYERS,
		LINE_SERVER,
		LINE_MOVIE,
		LINE_MOVIE_AUDIO,
		LINE_ACCEPT,
		LINE_QUIT,
		NUM_LINES,
	};
	static constexpr u32 NUM_GAME_MODES = 1;
	static constexpr u32 NUM_GAME_TYPES = 10;
	static constexpr u32 NUM_CONTROLS = 8;
	// Input is ignored for this long after each Initialise.
	static constexpr f32 IGNORE_INPUT_TIME = 0.75f;

	static void Initialise();
	// One frame; answers s_bSetupComplete.
	static bool Update();
	static void Shutdown();

	static void Update_KeyControls();
	static void Render();
	// Starts the chosen level (nothing but the mark of this screen's use without levels).
	static void OnAccept();
	// Steps the game type over unavailable ones, then moves to a level that suits it.
	static void AlterGameType(bool bForward);
	// From the current level onwards in the direction: the first level that suits the game type (its
	// mini-game's levels, or for other types the levels that are not mini-game levels).
	static void AlterLevelSelection(bool bForward);
	// Takes the path into the level list, kept sorted without regard to case.
	static void AddLevelFile(Kelvo_String* pxPath);
	static void PrintInRectangle(const Kelvo_Bounding_Rectangle& rxRect, unsigned int uColour, float fScale,
								 unsigned int uFlags, const char* szText);

	// The level file paths on the disc: "Envs" walked for files ending ".wii", each path added.
	static void Platform_GetLevelFiles();
	static const char* Platform_GetShortPlatformName();
	static const char* Platform_GetShortBuildName();
	static bool Platform_NeedToStartNetworkMode();
	static bool Platform_UpdateStartingNetworkMode();
	static void Platform_RenderStartingNetworkMode();
	static void Platform_ShutdownNetworkMode();
	static bool Platform_NeedToBuildFMVList();
	static bool Platform_UpdateBuildFMVList();
	static void Platform_RenderBuildFMVList();
	static void Platform_ClearFMVList();

	// The level list's entry at an index, or null.
	static const Kelvo_String* GetLevelName(s32 iIndex);
	static s32 GetNumLevels() { return g_xLevelNames.GetNumEntries(); }

	static s32 s_eMenuMode;
	static s32 s_eCurrentlyHighlitOption;
	static s32 s_eCurrentGameMode;
	static VAND_GAMETYPES s_eCurrentGameType;
	static s32 s_iNumberOfPlayers;
	static s32 s_iFMVIndex;
	static s32 s_iFMVAudioTrack;
	static bool s_bSetupComplete;
	static bool s_bQuitRequested;
	static bool s_bUsingDevFE;
	static f32 s_fIgnoreInputTimer;
	static bool g_bFirstTimeInDevFrontEnd;
	static Kelvo_List<Kelvo_String> g_xLevelNames;
	static bool g_bLevelNamesReady;
	static s32 g_iCurrentLevel;

	static const char* const s_aszGameModeNames[NUM_GAME_MODES];
	static const bool s_abGameModesAvailable[NUM_GAME_MODES];
	static const s32 s_aaiMinMaxPlayers[NUM_GAME_MODES][2];
	static const char* const s_aszGameTypeNames[NUM_GAME_TYPES];
	static const bool s_abGameTypeAvailableSP[NUM_GAME_TYPES];
	static const s32 s_aiDFEControls[NUM_CONTROLS];
	// The level file prefix of each mini-game type (5 to 8); other types use no "envs\wm_" level.
	static const char* const s_aszMiniGameLevelPrefixes[4];

private:
	static bool IsSelectable(s32 iLine);
	static void MoveHighlight(bool bDown);
	static void AlterLine(bool bForward);
	static bool LevelSuits(const Kelvo_String& rxPath);
	static void ApplyLevelSettings(const char* szLevel);
	static void ClearLevelList();
	static u32 LineColour(s32 iLine);
	static void RenderHeader(f32 fScale);
	static void RenderDeveloperMenu(f32 fScale);
};
