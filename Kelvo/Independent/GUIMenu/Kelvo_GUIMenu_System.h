#pragma once
// The GUI menu system's page table: menu pages read from layout files, opened, closed and focused by
// the 32-bit name hash of the page, updated and drawn once per frame.
//
// Until layouts are read, the table holds no page: every page operation answers that no page has the
// hash (opening, closing and destroying change nothing and answer false), and the frame's update and
// drawing have nothing to do.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GUIMenu_Page;
struct Kelvo_Message_GUIMenu_Notify;

class Kelvo_GUIMenu_System
{
public:
	typedef void (*ExternalMessageCallback)(const Kelvo_Message_GUIMenu_Notify* pxNotify);

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Loads the menu text "Misc\Menu\" + szStem + "_" + the language's two-letter code + ".klvBE"; a
	// language of 0 or below is the current one. Answers what the chunk loader answers. The unsigned
	// and the flag are not used.
	static bool LoadMenuText(const char* szStem, u32 uUnused, s32 iLanguage, bool bUnused);

	// Once per frame: the notifications, then the active pages.
	static void Update();
	static void Render();

	// True when the page was opened (focused and remembered for going back as asked).
	static bool OpenMenuPage(u32 uPageID, bool bFocus, bool bRememberBack);
	static bool CloseMenuPage(u32 uPageID);
	// With bForce an open or shared page goes too.
	static bool DestroyMenuPage(u32 uPageID, bool bForce);
	static void DestroyAllMenuPages();
	static bool IsMenuPageHashActive(u32 uPageID);
	// The page that has the focus, 0 for none; giving a page the focus.
	static u32 GetFocusedMenuByID();
	static void SetFocusedMenuByID(u32 uPageID);
	static Kelvo_GUIMenu_Page* FindMenuPageByID(u32 uPageID);
	// The receiver of every notification the pages send.
	static void RegisterExternalMessageCallback(ExternalMessageCallback pfnCallback);

	static ExternalMessageCallback s_pfnExternalMessageCallback;
};
