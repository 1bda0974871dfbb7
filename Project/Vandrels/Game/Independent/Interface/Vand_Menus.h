#pragma once
// The game's side of the menu screens: the console commands and variables that the menu pages use,
// the pages the game opens by their hashes, the level the next load starts, and the level tables the
// menus and the game flow share: the episode table (each episode's level short name and number) and
// the hub and next-level rules read from the first two characters of a level's file name.
//
// Static members only. Initialise (from the HUD's start-up) registers the command that starts a
// named level, "Menu.LoadNamedEpisode NAME": the console's way into a level while no menu page
// exists, the pause menu's "Menu.Pause.SaveProfile", which begins a flash save, and the variable
// "Menu.DevMode" (development mode, which the development front end turns on and its "OK THEN"
// choice off). The menu pages, their commands and their layouts come with the game menus; until then the
// in-game menus open the pages they name (none exist yet, so none opens) and load no layout.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Message_GUIMenu_Notify;

struct Vand_Menus_Episode
{
	const char* m_szShortName; // the level file's name without folder or extension
	u32 m_uNumber;
};

class Vand_Menus
{
public:
	static constexpr u32 g_uNumEpisodes = 17;
	static constexpr u32 kuStartLevelNameSize = 64;
	static constexpr u32 kuPauseMenuPageID = 0xFD2CF208;
	static constexpr u32 kuBackgroundPageID = 0xA3501935;
	static constexpr u32 kuEpisodeCompletePageID = 0xD95F2EFD;
	static constexpr u32 kuEpisodeFailedPageID = 0xA7DD3301;
	static constexpr u32 kuWiiMomentGameOverPageID = 0xB7BD1EB6;
	static constexpr u32 kuWiiMomentNextPlayerPageID = 0x229E38E6;

	// Once at start-up: the notification receiver, the start values, the console commands.
	static void Initialise();
	static void Shutdown();
	// Once per in-game frame, from the HUD's update.
	static void Update();
	// When a level has started.
	static void Start();
	// Receives every GUI notification; the game reacts to menu actions through console commands.
	static void Menu_Callback(const Kelvo_Message_GUIMenu_Notify* pxNotify);

	// The level the next load starts (at most 63 characters kept); a null path changes nothing.
	static void SetStartLevelName(const char* szPath);
	// Loads the start level: the settings' level name, not from the development front end, through
	// the state machine's level-load request.
	static void LoadLevel();
	// "wii": the level files' extension, without its dot.
	static const char* Platform_GetLevelExtension();

	// The level start's layouts of the menu backdrop and the pause menu.
	static void LoadBackgroundLayouts();
	static void LoadPauseMenu();
	// The pause menu for a local player, with its backdrop; true when it opened.
	static bool OpenPauseMenu(u32 uLocalPlayerIndex);
	static bool IsPauseMenuOpen();
	// One of the two mini-game pages is active.
	static bool IsWiiMomentMenuOpen();
	static void OpenWiiMomentGameOverMenu();
	static void OpenWiiMomentNextPlayerMenu();
	static void OpenEpisodeCompleteMenu();
	static void OpenEpisodeFailedMenu();

	// The episode number of a level path, its file name without extension compared exactly with the
	// table's short names; 0 for a level the table does not hold.
	static u32 GetLevelNumberFromFileName(const char* szPath);
	// "envs\" and a hub's name, without extension: the hub the level's episode belongs to.
	static const char* GetHubToReturnTo(const char* szPath);
	// Where "continue" leads from the level: its hub, or for the fourteenth and fifteenth episodes the
	// next episode's level. No extension.
	static const char* GetLevelToGotoNext(const char* szPath);

	static const Vand_Menus_Episode g_axEpisodes[g_uNumEpisodes];
	static char s_acStartLevelName[kuStartLevelNameSize];
	static bool s_bDevMode;

private:
	static void ClearLocalVariables();
	static void RegisterConsoleVars();
	static bool ConsoleCmd_LoadNamedEpisode(const char* szName, bool bNoParameter, bool bHelp);
	static bool ConsoleCmd_SaveProfile(bool bHelp);
};
