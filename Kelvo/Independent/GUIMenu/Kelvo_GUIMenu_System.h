#pragma once
// The GUI menu system's page table: menu pages read from layout files, opened, closed and focused by
// the 32-bit name hash of the page, updated and drawn once per frame.
//
// Each update first reads the menu control map into the frame's input word (s_uButtonInput, which
// the game menus read too), then drains the notification queue (Kelvo_GUIMenu_MessagePump): records
// addressed outside the menus go to the registered callback, or without one to the player entity as
// network message 134; the others are offered to the listed pages. Then a text input in progress is
// run on (on this platform it ends at the first update after it starts).
//
// Until layouts are read, the table holds no page: every page operation answers that no page has the
// hash (opening, closing and destroying change nothing and answer false), notifications to pages
// reach none, and drawing has nothing to do.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ControlMap;
class Kelvo_GUIMenu_Page;
struct Kelvo_Message_GUIMenu_Notify;

class Kelvo_GUIMenu_System
{
public:
	typedef void (*ExternalMessageCallback)(const Kelvo_Message_GUIMenu_Notify* pxNotify);

	// The menu input word's bits: bit i is control i of the menu control map.
	enum INPUT : u32
	{
		INPUT_UP = 0x1,
		INPUT_DOWN = 0x2,
		INPUT_LEFT = 0x4,
		INPUT_RIGHT = 0x8,
		INPUT_SELECT = 0x10,
		INPUT_BUTTON_1 = 0x20,
		INPUT_BUTTON_2 = 0x40,
		INPUT_BACK = 0x4000,
		INPUT_UP_HELD = 0x8000,
		INPUT_DOWN_HELD = 0x10000,
		INPUT_LEFT_HELD = 0x20000,
		INPUT_RIGHT_HELD = 0x40000,
		INPUT_SELECT_HELD = 0x80000,
		INPUT_BUTTON_1_AGAIN = 0x100000,
		INPUT_BUTTON_2_AGAIN = 0x200000,
		INPUT_BACK_HELD = 0x20000000,
	};
	// Controls 0 to 29 make the word; control 30 opens the debug-variable menu.
	static constexpr u32 NUM_MENU_CONTROLS = 31;
	static constexpr u32 NUM_INPUT_CONTROLS = 30;
	static constexpr u32 CONTROL_OPEN_DEBUG_MENU = 30;

	// Start-up (the cues and the animator sequences, the audio file, the queue, the menu control map),
	// before every level (the queue's records dropped, the sequences freed) and at exit.
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Loads the menu text "Misc\Menu\" + szStem + "_" + the language's two-letter code + ".klvBE"; a
	// language of 0 or below is the current one. Answers what the chunk loader answers. The unsigned
	// and the flag are not used.
	static bool LoadMenuText(const char* szStem, u32 uUnused, s32 iLanguage, bool bUnused);

	// Once per frame: the input, the notifications, the active pages, the text input.
	static void Update();
	static void Render();

	// True when the page was opened (focused and remembered for going back as asked).
	static bool OpenMenuPage(u32 uPageID, bool bFocus, bool bRememberBack);
	static bool CloseMenuPage(u32 uPageID);
	// With bForce an open or shared page goes too.
	static bool DestroyMenuPage(u32 uPageID, bool bForce);
	static void DestroyAllMenuPages();
	static bool IsMenuPageHashActive(u32 uPageID);
	// The page that has the focus, 0 for none; giving a page the focus (0: no page, the menu control
	// map leaves the control manager's override stack).
	static u32 GetFocusedMenuByID();
	static void SetFocusedMenuByID(u32 uPageID);
	static Kelvo_GUIMenu_Page* FindMenuPageByID(u32 uPageID);
	// The receiver of the notifications addressed outside the menus.
	static void RegisterExternalMessageCallback(ExternalMessageCallback pfnCallback);

	// Starts a text input for the object uOwnerID into the buffer of uMaxChars characters; a null
	// initial text is an empty one.
	static void StartTextInput(u32 uOwnerID, char16_t* wszBuffer, u32 uMaxChars, const char16_t* wszInitialText);
	// Empties the callback, the input word and the map's stack flag.
	static void ClearLocalVariables();

	// The platform's input and text input (Kelvo/Wii/GUIMenu).
	static void Platform_InitInputMappings();
	static void Platform_ShutdownInputMappings();
	// The frame's input word from the menu control map.
	static u32 Handle_ControllerInput();
	static bool Platform_ShouldUpdateControls();
	static bool Platform_ShouldRenderMenuPages();
	static bool Platform_BeginTextInput(const char16_t* wszInitialText, char16_t* wszBuffer, u32 uMaxChars);
	static void Platform_UpdateTextInput();
	static void Platform_RenderTextInput();
	static bool Platform_IsTextInputFinished();
	static void Platform_EndTextInput();

	static ExternalMessageCallback s_pfMessageCallback;
	static Kelvo_ControlMap s_xMenuControlMap;
	static bool s_bControlMapOnStack;
	static u32 s_uButtonInput;
	static u32 s_uTextInputID; // the object whose text input is in progress, 0 for none

private:
	static void Handle_MenuPageUpdate(u32 uInput);
	static void DispatchMessages();
	static void SendOutsideMenus(const Kelvo_Message_GUIMenu_Notify& rxNotify);
	static void UpdateTextInput();
};
