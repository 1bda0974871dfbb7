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
// The table lists up to 128 pages by slot; each slot's usage byte holds the active bit and the data
// page bit. A page becomes active when it is opened or focused and stops being active when it is
// closed or the pages are destroyed. The focused page takes the menu input (the menu control map is
// pushed on the control manager's override stack while a page has the focus) and is drawn last, on
// top; up to four closing pages are drawn in the order their closing began, and while any page
// closes the focused page waits undrawn.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Bounding_Rectangle;
class Kelvo_ControlMap;
class Kelvo_GUIMenu_Element_Text;
class Kelvo_GUIMenu_Menu_Page;
class Kelvo_GUIMenu_Root;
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
	static constexpr u32 MAX_MENU_PAGES = 128;
	static constexpr u32 MAX_MENUS_FADING_OUT = 4;
	static constexpr u32 UNIQUE_NAME_CHARS = 64;
	// The usage byte's bits.
	static constexpr u8 USAGE_ACTIVE = 1;
	static constexpr u8 USAGE_DATA_PAGE = 2;
	// Every state bit, for drawing pages.
	static constexpr u32 ALL_STATES = 0xFFFFFFFFu;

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

	// The page table. Listing a page (the layout reader does at the end of each page record): false
	// for a null page or a full table (the page stays unlisted); a page named as a listed page (any
	// case) is deleted and the last such listed page gains a reference instead, and a page nested in
	// another object's tree is then refused and stays with its parent. Taking a page out of the table
	// does not delete it.
	static bool AddToMenuList(Kelvo_GUIMenu_Menu_Page* pxPage);
	static bool RemoveFromMenuList(Kelvo_GUIMenu_Menu_Page* pxPage);
	// The last listed page of the id loses a reference, and goes when none is left or when forced.
	static bool DestroyMenuPage(u32 uPageID, bool bForce);
	// Closes the active pages (not the data pages), then deletes every listed page.
	static void DestroyAllMenuPages();
	// Called by a page as it is deleted: it leaves the table, the closing list and the focus.
	static void ForgetMenuPage(const Kelvo_GUIMenu_Menu_Page* pxPage);

	// Look-ups by hash id: the first listed page (FindMenuPageByID, DoesMenuPageExist,
	// IsMenuPageHashActive) or the last (GetMenuPageByID); any object in the listed trees, a widget,
	// or the page above an object.
	static Kelvo_GUIMenu_Menu_Page* FindMenuPageByID(u32 uPageID);
	static Kelvo_GUIMenu_Menu_Page* GetMenuPageByID(u32 uPageID);
	static bool DoesMenuPageExist(u32 uPageID);
	static bool IsMenuPageHashActive(u32 uPageID);
	static Kelvo_GUIMenu_Root* FindRootObjectByID(u32 uID);
	static Kelvo_GUIMenu_Root* FindWidgetObjectByID(u32 uID);
	static Kelvo_GUIMenu_Root* FindParentMenuOfObjectID(u32 uID);
	// The focused page's id; 0 when no active page has the focus.
	static u32 GetFocusedMenuByID();

	// Opening (not data pages): false when the page is not listed or already active (with bFocus the
	// focus still moves to it), or when the widget is not a widget of the page. With bRememberBack a
	// page that can be backed out of remembers the focused page to go back to. The page opens at the
	// next update, when it takes the init notification.
	static bool OpenMenuPage(u32 uPageID, bool bFocus, bool bRememberBack);
	static bool OpenMenuPageOnWidget(u32 uPageID, u32 uWidgetID, bool bFocus, bool bRememberBack);
	// False when the page is not listed, is a data page or is not active.
	static bool CloseMenuPage(u32 uPageID);
	// Data pages only (page flag 16).
	static bool InitMenuPageData(u32 uPageID, bool bFocus);
	static bool DeInitMenuPageData(u32 uPageID);
	// Gives the first listed page of the id the focus (and the active bit), pushing the menu control
	// map; 0 drops the focus and pops the map; an id no page carries changes nothing. Answers the
	// focused slot as it was.
	static s32 SetFocusedMenuByID(u32 uPageID);
	// The closing list: a page stands in it at most once, and a fifth is not taken.
	static void StartMenuFadingOut(Kelvo_GUIMenu_Menu_Page* pxPage);
	static void EndMenuFadingOut(const Kelvo_GUIMenu_Menu_Page* pxPage);

	// Run-time objects: a new object of the type named uniquely and placed at the rectangle's
	// corner (a page also sized and listed); null for a type without a kind.
	static Kelvo_GUIMenu_Root* Create(u32 uType, const Kelvo_Bounding_Rectangle& rxRect);
	static void InitTypeInstance(u32 uType, Kelvo_GUIMenu_Root* pxObject, const Kelvo_Bounding_Rectangle& rxRect);
	// An array of n text elements (freed with delete[]), each set up as a run-time text at a zero
	// rectangle; null for 0.
	static Kelvo_GUIMenu_Element_Text* CreateTextElementArray(u32 uCount);
	// "Widget_<kind>_%04d" and "Element_<kind>_%04d" into s_xUniqueName, each counting up.
	static void GenerateUniqueWidgetName(u32 uType);
	static void GenerateUniqueElementName(u32 uType);
	// "MenuPage_%04u" with the next number no listed page's name holds (case ignored).
	static void GenerateUniqueMenuPageName();

	// The receiver of the notifications addressed outside the menus.
	static void RegisterExternalMessageCallback(ExternalMessageCallback pfnCallback);

	// Starts a text input for the object uOwnerID into the buffer of uMaxChars characters; a null
	// initial text is an empty one.
	static void StartTextInput(u32 uOwnerID, char16_t* wszBuffer, u32 uMaxChars, const char16_t* wszInitialText);
	// Empties the table (deleting nothing), the focus, the callback, the input word, the map's stack
	// flag, the unique name and its counters.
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
	static Kelvo_GUIMenu_Menu_Page* s_apxMenuPages[MAX_MENU_PAGES];
	static u8 s_aucMenuPageUsageFlags[MAX_MENU_PAGES];
	static u32 s_uMenuPageCount;
	static s32 s_iSelectedMenuIndex; // -1: no page has the focus
	static Kelvo_GUIMenu_Menu_Page* s_apxMenuPagesFadingOut[MAX_MENUS_FADING_OUT];
	static u32 s_uNumMenusFadingOut;
	static char s_xUniqueName[UNIQUE_NAME_CHARS];
	static u32 s_uUniqueMenuNumber;
	static u32 s_uUniqueWidgetNumber;
	static u32 s_uUniqueElementNumber;
	static s32 s_iConsoleVar_ActiveWidget; // "GUIMenu.ActiveWidget": the focused page's active widget
	static bool s_bRenderDebugInfo;		   // "GUIMenu.RenderDebugInfo"

private:
	static bool IsMenuPageNameListed(const char* szName);
	static void Handle_MenuPageUpdate(u32 uInput);
	static void DispatchMessages();
	static void SendOutsideMenus(const Kelvo_Message_GUIMenu_Notify& rxNotify);
	static void UpdateTextInput();
	static s32 FindSlot(u32 uPageID, bool bLast);
	static s32 FindSlot(const Kelvo_GUIMenu_Menu_Page* pxPage);
	static void DeletePage(Kelvo_GUIMenu_Menu_Page* pxPage);
	static void SetUniqueName(const char* szName);
};
