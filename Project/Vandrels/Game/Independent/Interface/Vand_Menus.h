#pragma once
// The game's side of the menu screens. The screens are GUI menu pages read from layout files; they
// call this class's console commands and read its console variables by name. Vand_Menus opens and
// closes pages by their hashes, keeps the state the pages show (episode selection, titles, pause
// flags, volumes, the profile pages' slot), chooses the level the next load starts and asks the state
// machine for it, and runs the menu-side logic once per frame:
//   Vand_Menus.cpp            start-up, the per-frame update, boot and main menu, episode select,
//                             the level list, the menu cutscene and the commands of those;
//   Vand_Menus_Levels.cpp     the episode table and the hub and next-level rules;
//   Vand_Menus_InGame.cpp     pause menu, quit box, episode complete and failed, mini-game pages;
//   Vand_Menus_Backgrounds.cpp the menu backdrop, the collectible totals, things to do and the map;
//   Vand_Menus_Profile.cpp    the profile pages, the start-up check and a new profile's name entry;
//   Wii/.../Vand_Menus_Platform.cpp the platform half (level files, extension, start-up check).
// Static members only; main thread.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Kelvo_Message_GUIMenu_Notify;
class Kelvo_GUIMenu_Root;
class Kelvo_GUIMenu_Element_Text;
class Kelvo_String;
template <class T> class Kelvo_List;

struct Vand_Menus_Episode
{
	const char* m_szShortName; // the level file's name without folder or extension
	u32 m_uNumber;
};

// A row of the things-to-do table: the episode's code, the objective key format, the count.
struct Vand_Menus_TDDRange
{
	const char* m_szLevelCode;
	const char* m_szFormat;
	u32 m_uCount;
};

enum Vand_Menu_Title : u32
{
	VAND_MENU_TITLE_NONE = 0,
	VAND_MENU_TITLE_MAIN = 1,
	VAND_MENU_TITLE_EPISODESELECT = 2,
	VAND_MENU_TITLE_OPTIONS = 3,
	VAND_MENU_TITLE_CONTROLS = 4,
	VAND_MENU_TITLE_AUDIO = 5,
	VAND_MENU_TITLE_DISPLAY = 6,
	VAND_MENU_TITLE_EXTRAS = 7,
	VAND_MENU_TITLE_INTERIORS = 8,
	VAND_MENU_TITLE_MAX = 9,
};

enum Vand_Menu_Platform : u32
{
	VAND_MENU_PLATFORM_PC = 0,
	VAND_MENU_PLATFORM_PS2 = 1,
	VAND_MENU_PLATFORM_PSP = 2,
	VAND_MENU_PLATFORM_WII = 3,
	VAND_MENU_PLATFORM_ENDOFLIST = 4,
};

enum Vand_Menu_BGChar_State : u32
{
	VAND_BGCHAR_OFF = 0,
	VAND_BGCHAR_MOVING_ON = 1,
	VAND_BGCHAR_ON = 2,
	VAND_BGCHAR_MOVING_OFF = 3,
};

enum Vand_Menu_Profile_GUI_Type : u32
{
	VAND_PROFILE_GUI_TYPE_LOAD = 0,
	VAND_PROFILE_GUI_TYPE_SAVE = 1,
	VAND_PROFILE_GUI_TYPE_DELETE = 2,
};

enum Vand_Menu_Profile_Edit_State : u32
{
	VAND_PROFILE_EDIT_NONE = 0,
	VAND_PROFILE_EDIT_START = 1,
	VAND_PROFILE_EDIT_UPDATE = 2,
	VAND_PROFILE_EDIT_FINISH = 3,
};

// A flag placed on the map screen (24 bytes).
struct Vand_Menu_LevelMap_FlagInfo
{
	Kelvo_Vector_3 xWorldPos;
	Kelvo_Vector_2 xMapPos;
	bool bVisible;
	Vand_Menu_LevelMap_FlagInfo() {}
};

// A trophy of the trophy room: the element moved along the row, the picture scaled when selected (its
// size is the trophy's base size) and a second element scaled with it, by hash; the trophy's place in
// the row and base size, taken when the room is set up; the level whose collectibles unlock it (-1 none).
// The elements are looked up on the page each time they are used.
struct Vand_Menu_Trophy
{
	u32 m_uFrameID;
	u32 m_uImageID;
	u32 m_uSecondID;
	f32 m_fX;
	f32 m_fBaseWidth;
	f32 m_fBaseHeight;
	s32 m_iCollectibleLevel;
};

struct Vand_Menu_Profile_Details
{
	char16_t m_wszName[32];
	char m_szFileName[32];
};

class Vand_Menus
{
public:
	static constexpr u32 g_uNumEpisodes = 17;
	static constexpr u32 g_uNumEpFileNames = 16;
	static constexpr u32 g_uNumGoalRanges = 16;
	static constexpr u32 kuStartLevelNameSize = 64;
	static constexpr u32 kuNumLogoMovies = 4;
	static constexpr u32 kuNumScanLines = 12;
	static constexpr u32 kuNumMapFlags = 20;
	static constexpr u32 kuNumProfileSlots = 5;
	static constexpr u32 kuProfileEditNameChars = 16;

	// Pages, by the hashes of their names.
	static constexpr u32 kuBackgroundPageID = 0xA3501935;
	static constexpr u32 kuMainMenuPageID = 0xDC705E00;
	static constexpr u32 kuBootPageID = 0xB2FB88B2;
	static constexpr u32 kuStartMainMenuPageID = 0xDE1052E6;
	static constexpr u32 kuEpisodeSelectPageID = 0xB74325C7;
	static constexpr u32 kuEpisodeChosenPageID = 0xC652B792;
	static constexpr u32 kuLevelListPageID = 0x605A9523;
	static constexpr u32 kuPauseMenuPageID = 0xFD2CF208;
	static constexpr u32 kuQuitBoxPageID = 0x69ECC54F;
	static constexpr u32 kuQuitBoxTextID = 0x8ADAF89A;
	static constexpr u32 kuEpisodeCompletePageID = 0xD95F2EFD;
	static constexpr u32 kuEpisodeFailedPageID = 0xA7DD3301;
	static constexpr u32 kuWiiMomentGameOverPageID = 0xB7BD1EB6;
	static constexpr u32 kuWiiMomentNextPlayerPageID = 0x229E38E6;
	static constexpr u32 kuRunTimeTextID = 0x8B55DC84;
	static constexpr u32 kuTargetTimeTextID = 0xB55815C0;
	static constexpr u32 kuBestTimeTextID = 0xD1E7C18D;
	static constexpr u32 kuBackgroundCharacterID = 0xC4C120E8;
	static constexpr u32 kuThingsToDoPageID = 0xFB365875;
	static constexpr u32 kuThingsToDoTextPage = 0x05DF63C0;
	static constexpr u32 kuLevelMapPageID = 0x6683B7EA;
	static constexpr u32 kuMapSecondCharacterID = 0x45615F1D;
	static constexpr u32 kuMapFirstCharacterID = 0x614EA265;
	static constexpr u32 kuProfilePageID = 0x48EFE635;
	static constexpr u32 kuProfileSlotButtonID = 0x13AFFBC0; // slots 0 to 4: this and the next four
	static constexpr u32 kuProfileNameTextID = 0xBBC432C6;
	static constexpr u32 kuProfileDateTextID = 0x60F84285;
	static constexpr u32 kuProfileDescriptionTextID = 0xBBBFB6CC;
	static constexpr u32 kuProfileTextPage = 0x0033155F;
	static constexpr u32 kuTrophyPageID = 0x4CD9400C;
	static constexpr s32 kiNumTrophies = 12;
	// The collectible screen's numeric widgets.
	static constexpr u32 kuLeftFoundID = 0x0808817C;
	static constexpr u32 kuRightFoundID = 0xC6DDF21A;
	static constexpr u32 kuLeftTotalID = 0xBA44FC99;
	static constexpr u32 kuClichesFoundID = 0x3ED99097;
	static constexpr u32 kuClicheCountID = 0x810EB0F4;
	static const char* const kszRightTotalName; // the right column's total: a widget of its own name
	// A physics object that holds this hash is a map flag.
	static constexpr u32 kuMapFlagHash = 0x3E18A052;

	// Once at start-up, from the HUD's start-up: the notification receiver, the start values, the
	// console commands and variables, the platform and the level list.
	static void Initialise();
	// Destroys the backdrop page and empties the level list.
	static void Shutdown();
	// Once per in-game frame, from the HUD's update.
	static void Update();
	// When a level has started: the logo movies and the boot page the first time, then the main menu;
	// nothing in development mode.
	static void Start();
	// The main menu (focused, remembered for going back) and, when it opened, its backdrop; true.
	static bool OpenMainMenu();
	// Receives every GUI notification; the game reacts to menu actions through console commands.
	static void Menu_Callback(const Kelvo_Message_GUIMenu_Notify* pxNotify);

	// The level the next load starts (at most 63 characters kept); a null path changes nothing.
	static void SetStartLevelName(const char* szPath);
	// Loads the start level: the settings' level name, not from the development front end, through
	// the state machine's level-load request.
	static void LoadLevel();
	// Inserts a path (owned from now) into the level list in its place, sorted without case.
	static void AddLevelFile(Kelvo_String* pxPath);
	static u32 GetNumLevels();
	// The path of the level list's entry; null past the list.
	static const Kelvo_String* GetLevelFile(u32 uIndex);

	static void Platform_Initialise();
	// "wii": the level files' extension, without its dot.
	static const char* Platform_GetLevelExtension();
	// Every ".wii" file below the disc folder "Envs" into the level list.
	static void Platform_GetLevelFiles();
	// The byte as one wide character, then a terminator.
	static void Platform_ConvertCharToUnicode(char16_t* pwcOut, char c);

	// The level start's layouts of the menu backdrop and the pause menu.
	static void LoadBackgroundLayouts();
	static void InitBackgroundInfo();
	static void UpdateBackgrounds();
	// out = from + (to - from) * t, t clamped to [0, 1], z 0; nothing unless all three are set.
	static void PositionLinearInterpolate(Kelvo_Vector_3* pxOut, const Kelvo_Vector_2* pxFrom, const Kelvo_Vector_2* pxTo,
										  f32 fT);
	// The map place of a world position (x and z), clamped to the map picture.
	static Kelvo_Vector_2 LevelMap_WorldToMap(const Kelvo_Vector_3& rxWorld);
	static void LevelMap_Update();
	static void LevelMap_UpdateFlagInfo();

	// "Trophy.Init": the row laid out from its first place, each trophy's base size taken and whether
	// profile 0 unlocks it. "Trophy.DeInit": the pictures given back their base sizes.
	static void Trophy_Init();
	static void Trophy_DeInit();
	// Each frame while the room is set up: the cross pad's next and previous at rest, the row slid
	// towards the selected trophy, which grows to twice its size while the one left shrinks back.
	static void Trophy_Update();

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
	static void UpdateQuitBox();
	// Asks the quit box's question (a localised text key) when the box is not open and its page and
	// question element exist; the result comes back through "QuitBox.SetResult".
	static void OpenQuitBox(u32 uType, const char* szQuestionKey);
	// "MM:SS.hh" of a time in seconds; 59:59.99 from an hour on. At most 16 characters.
	static void FormatTime(char16_t* wszOut, u32 uChars, f32 fSeconds);

	static void StartProfileEditing();
	// The start level from the save read from flash memory: its own level when the save returns to a
	// checkpoint, else that level's hub.
	static void SetStartLevelFromLoadedSave();
	// The page's text element of the id; null when the page or such a text element is missing.
	static Kelvo_GUIMenu_Element_Text* FindTextElement(u32 uPageID, u32 uElementID);
	// A command's help: lines indented by four spaces follow the command's name, others stand alone.
	static bool PrintHelp(const char* szName, const char* szLine, const char* szSecondLine = nullptr);

	// The episode number of a level path, its file name without extension compared exactly with the
	// table's short names; 0 for a level the table does not hold.
	static u32 GetLevelNumberFromFileName(const char* szPath);
	// "envs\" and a hub's name, without extension: the hub the level's episode belongs to.
	static const char* GetHubToReturnTo(const char* szPath);
	// Where "continue" leads from the level: its hub, or for the fourteenth and fifteenth episodes the
	// next episode's level. No extension.
	static const char* GetLevelToGotoNext(const char* szPath);

	static const Vand_Menus_Episode g_axEpisodes[g_uNumEpisodes];
	// The episodes' level codes, upper case, without the variant letter: tells episodes from hubs.
	static const char* const g_apcEpFileNames[g_uNumEpFileNames];
	static const Vand_Menus_TDDRange g_axTDDRanges[g_uNumGoalRanges];
	static const u32 g_auTDDLineID[8];
	static const u32 g_auProfileLabelID[kuNumProfileSlots];
	static const u32 g_axLevelMapFlagID[kuNumMapFlags];
	static const char* const g_apszLogoMovies[kuNumLogoMovies];
	static Vand_Menu_Trophy g_auTrophyID[kiNumTrophies];
	static Kelvo_List<Kelvo_String> g_xLevelNames;

	// Main menu, episode select, options.
	static char s_acStartLevelName[kuStartLevelNameSize];
	static bool s_bHasActiveProfile;
	static f32 s_fVideoBrightness;
	static f32 s_fAudioSfxVolume;
	static f32 s_fAudioMusicVolume;
	static f32 s_fAudioVoiceVolume;
	static u32 s_uPlayingCutsceneGuid; // the menu cutscene's controller, 0 for none
	static bool s_bHasPlayingCutscene;
	static unsigned int s_eTitleType;
	static unsigned int s_eEpisodeType;
	static bool s_bEpisodeSelected;
	static f32 s_fEpSelCountdown;
	static bool s_bEpisodeLocked;
	static bool s_bIsBootSequence;
	static bool s_bDevMode;
	static unsigned int s_ePlatform;

	// In-game menus.
	static bool s_bIsHubPause;
	static bool s_bIsPlayer2Pause;
	static bool s_bQuitBoxActive;
	static u32 s_uQuitBoxVal;
	static u32 s_eQuitType;
	static bool s_bQuitEpisode;
	static u32 s_uLastFocusedMenu;
	static bool s_bDisplayTovik, s_bDisplayHalda, s_bDisplayJorv, s_bDisplayWenn;

	// Backdrop and information screens.
	static u32 s_eCharState;
	static f32 s_fCharCountdown;
	static f32 s_fCharMoveVal;
	static Kelvo_Vector_2 s_xCharOrgPos;
	static Kelvo_Vector_2 s_xCharFinalPos;
	static bool s_bCharEyeBlink;
	static f32 s_fCharEyeBlinkDelay;
	static Kelvo_GUIMenu_Root* s_apxScanLines[kuNumScanLines];
	static u32 s_uScanLineCount;
	static u32 s_uScanLineWrapY;
	static unsigned int s_uCollectibleTotalLeftPlayer;
	static unsigned int s_uCollectibleTotalRightPlayer;
	static bool s_bLevelMapActive;
	static Vand_Menu_LevelMap_FlagInfo s_axLevelMapFlagData[kuNumMapFlags];
	static int s_iCollectedFlagCount;
	static f32 s_fWorldTop, s_fWorldLeft, s_fWorldBottom, s_fWorldRight, s_fWorldWidth, s_fWorldHeight;
	static f32 s_fMapTop, s_fMapLeft, s_fMapBottom, s_fMapRight, s_fMapWidth, s_fMapHeight;

	// Trophy room.
	static bool s_bTrophyRoomActive;
	static bool s_bTropyUnlockable[kiNumTrophies];
	static s32 s_iTrophyForwardTo;		// the selected trophy, 0 to 11
	static s32 s_iTrophyCurrent;		// where the row has got to, a step a frame towards the selected
	static s32 s_iTrophyDisplayCurrent; // the selected trophy's number, 1 to 12
	static s32 s_iTrophyLastSelected;	// selected before the last move
	static f32 s_fTrophyOffsetX;
	static f32 s_fTrophyTargetX;
	static f32 s_fTrophyIncommingScaleAdd;
	static f32 s_fTrophyOutgoingScaleAdd;

	// Profile pages.
	static unsigned int s_eProfileMenuType;
	static bool s_bProfileMenuActive;
	static bool s_bHilightedProfileEmpty;
	static u32 s_uLastKnownProfileHash;
	static s32 s_iActiveProfileIndex;
	static u32 s_eEditProfileState;
	static char16_t s_wszProfileEditName[kuProfileEditNameChars];
	static bool s_bLoadSaveProcessing;
	static bool s_bLastLoadSaveBusyFlag;
	static bool s_bMemCardStartup;
	static bool s_bStartupProfileFinishSave;
	static Vand_Menu_Profile_Details s_axProfileInfo[kuNumProfileSlots];
	static u32 s_uNumAvailableProfiles;

private:
	static void ClearLocalVariables();
	static void RegisterConsoleVars();
	static void InGame_RegisterConsoleVars();
	static void Background_RegisterConsoleVars();
	static void Profile_RegisterConsoleVars();
	static void Trophy_RegisterConsoleVars();
	static void ClearLevelList();
	static void UpdateEpisodeSelect();
	static void UpdateMenuCutscene();
	static void StopMenuCutscene();
	static void StartMenuCutscene(const char* szName);
	static void GoToHub();
	static void CloseQuitBox();
	static void Profile_UpdateMemCardOps();
	static void Profile_UpdateEditing();
	static void Profile_UpdateInfo();
	static void Platform_Profile_ProcessStartupCheck();
	static void Profile_WaitForStartupProfileFinishSave();
	static void Profile_StartOperation(u32 uSlot);
	static void SetText(u32 uPageID, u32 uElementID, const char16_t* wszText);
};
