/*
 * Runs the menus' start-up, shutdown and frame on top of the page table, whose statics are defined
 * here and worked on by the code in Kelvo_GUIMenu_System_Pages.cpp as well. Update turns the
 * controls into one input word, then lets queued notifications act before the pages are updated,
 * so that a page opened by a notification takes part in the same pass. Render draws from the same
 * table and closing list, with a running text input after the pages. Initialise comes first, as it
 * clears the table and the callback; Shutdown deletes the pages while the message queue still
 * works.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"

#include <climits>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_GUIMenu_System::ExternalMessageCallback Kelvo_GUIMenu_System::s_pfMessageCallback = nullptr;
Kelvo_ControlMap Kelvo_GUIMenu_System::s_xMenuControlMap;
// True while this system's own push of s_xMenuControlMap is outstanding; SetFocusedMenuByID tests
// it so that pushes and pops stay paired.
bool Kelvo_GUIMenu_System::s_bControlMapOnStack = false;
u32 Kelvo_GUIMenu_System::s_uButtonInput = 0;
u32 Kelvo_GUIMenu_System::s_uTextInputID = 0;
// Filled without gaps: slots 0 to s_uMenuPageCount - 1 hold pages, and the usage byte at the same
// index belongs to the same page, so the two arrays have to be moved together.
Kelvo_GUIMenu_Menu_Page* Kelvo_GUIMenu_System::s_apxMenuPages[MAX_MENU_PAGES] = {};
u8 Kelvo_GUIMenu_System::s_aucMenuPageUsageFlags[MAX_MENU_PAGES] = {};
u32 Kelvo_GUIMenu_System::s_uMenuPageCount = 0;
// A slot number, not a page id, so it has to be adjusted when a removal moves the later pages
// down.
s32 Kelvo_GUIMenu_System::s_iSelectedMenuIndex = -1;
Kelvo_GUIMenu_Menu_Page* Kelvo_GUIMenu_System::s_apxMenuPagesFadingOut[MAX_MENUS_FADING_OUT] = {};
u32 Kelvo_GUIMenu_System::s_uNumMenusFadingOut = 0;
char Kelvo_GUIMenu_System::s_xUniqueName[UNIQUE_NAME_CHARS] = {};
u32 Kelvo_GUIMenu_System::s_uUniqueMenuNumber = 0;
u32 Kelvo_GUIMenu_System::s_uUniqueWidgetNumber = 0;
u32 Kelvo_GUIMenu_System::s_uUniqueElementNumber = 0;
s32 Kelvo_GUIMenu_System::s_iConsoleVar_ActiveWidget = 0;
bool Kelvo_GUIMenu_System::s_bRenderDebugInfo = false;

namespace
{
constexpr const char* kszMenuAudioFile = "GUIMenu\\GUIAudio.klvBE";
constexpr u16 kusMenuNotifyMsgID = 134;
} // namespace

void Kelvo_GUIMenu_System::Initialise()
{
	LoadMenuText("Menu", 0, 0, false);
	Kelvo_GUIMenu_Animator_Storage::Initialise();
	Kelvo_GUIMenu_Audio::Initialise();
	Kelvo_ChunkLoading_System::LoadKelvoFile(kszMenuAudioFile, nullptr);
	Kelvo_GUIMenu_MessagePump::Reset();
	// Dropping the focus pops the control map if it was pushed, and the next call deletes the
	// pages. Both must come before ClearLocalVariables, which merely forgets the pointers and the
	// stack flag.
	SetFocusedMenuByID(0);
	DestroyAllMenuPages();
	Kelvo_GUIMenu_Animator_Storage::Reset();
	ClearLocalVariables();
	Kelvo_GUIMenu_MessagePump::Initialise();
	Platform_InitInputMappings();
	Kelvo_CommandConsole::AddVar(u"GUIMenu.ActiveWidget", &s_iConsoleVar_ActiveWidget, INT_MIN, INT_MAX,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddVar(u"GUIMenu.RenderDebugInfo", &s_bRenderDebugInfo, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

void Kelvo_GUIMenu_System::Reset()
{
	Kelvo_GUIMenu_MessagePump::Reset();
	SetFocusedMenuByID(0);
	DestroyAllMenuPages();
	Kelvo_GUIMenu_Animator_Storage::Reset();
}

void Kelvo_GUIMenu_System::Shutdown()
{
	Platform_ShutdownInputMappings();
	SetFocusedMenuByID(0);
	DestroyAllMenuPages();
	Kelvo_GUIMenu_Animator_Storage::Shutdown();
	Kelvo_GUIMenu_Audio::Shutdown();
	// Comes after DestroyAllMenuPages, which can still post deinit records to the queue.
	Kelvo_GUIMenu_MessagePump::Shutdown();
}

bool Kelvo_GUIMenu_System::LoadMenuText(const char* szStem, u32, s32 iLanguage, bool)
{
	const char* szCode = iLanguage <= 0 ? Kelvo_LocalisedText::GetTwoCharCodeForCurLang()
										: Kelvo_LocalisedText::GetTwoCharCodeForLang(Kelvo_LocalisedText_Language(iLanguage));
	char acPath[256];
	// The stem "Menu" with a code "en" would give Misc\Menu\Menu_en.klvBE.
	Kelvo_PrintfToBfr(acPath, "Misc\\Menu\\%s_%s.klvBE", sizeof(acPath), true, szStem, szCode);
	return Kelvo_ChunkLoading_System::LoadKelvoFile(acPath, nullptr);
}

void Kelvo_GUIMenu_System::Update()
{
	// When the controls are not to be read the word is 0, and it is stored too, so a press from an
	// earlier frame does not linger. The pages and notifications are updated all the same.
	const u32 uInput = Platform_ShouldUpdateControls() ? Handle_ControllerInput() : 0;
	s_uButtonInput = uInput;
	Handle_MenuPageUpdate(uInput);
}

void Kelvo_GUIMenu_System::Handle_MenuPageUpdate(u32 uInput)
{
	DispatchMessages();
	// Taken after the notifications, which may move the focus, and held for the whole loop: if a
	// page's input moves the focus to a later slot, that page does not get the same press in this
	// frame.
	const s32 iFocused = s_iSelectedMenuIndex;
	for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
	{
		Kelvo_GUIMenu_Menu_Page* pxPage = s_apxMenuPages[uSlot];
		// CloseMenuPage clears the active bit at once, so a closing page is recognised by its
		// state and keeps being updated until it leaves that state.
		if (!(s_aucMenuPageUsageFlags[uSlot] & USAGE_ACTIVE) && pxPage->m_uState != Kelvo_GUIMenu_Menu_Page::STATE_CLOSING)
			continue;
		// While a text input runs, the focused page is still updated but gets no menu input.
		if (s32(uSlot) == iFocused && s_uTextInputID == 0)
			pxPage->ProcessInputActivity(uInput);
		pxPage->Update(Kelvo_Timers::s_fFrameTime);
	}
	if (s_uTextInputID != 0)
		UpdateTextInput();
}

// Records posted by the handlers are taken in the same drain. A record to the menus is offered to
// each listed page in slot order, until one takes it; a record to everyone reaches every page.
void Kelvo_GUIMenu_System::DispatchMessages()
{
	// The loop ends only when the queue is empty, so handlers must not answer every record with a
	// new one.
	while (const Kelvo_Message_GUIMenu_Notify* pxNotify = Kelvo_GUIMenu_MessagePump::GetNextMessage())
	{
		if (pxNotify->uToID == Kelvo_Message_GUIMenu_Notify::OUTSIDE_MENUS)
		{
			SendOutsideMenus(*pxNotify);
			continue;
		}
		for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
		{
			if (s_apxMenuPages[uSlot]->Whisper(pxNotify) == 1 && pxNotify->uToID != Kelvo_Message_GUIMenu_Notify::TO_EVERYONE)
				break;
		}
	}
}

// To the game's callback; without one to this client's player entity, when the message layer runs.
void Kelvo_GUIMenu_System::SendOutsideMenus(const Kelvo_Message_GUIMenu_Notify& rxNotify)
{
	// A registered callback replaces the network route entirely; the two are not both used for one
	// record.
	if (s_pfMessageCallback)
	{
		s_pfMessageCallback(&rxNotify);
		return;
	}
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(kusMenuNotifyMsgID, sizeof(Kelvo_MsgData_GUIMenu_Notify), 0, nullptr);
	// If no message can be made, the notification is dropped.
	if (!pxMsg)
		return;
	Kelvo_MsgData_GUIMenu_Notify* pxData = pxMsg->GetPayloadToFill<Kelvo_MsgData_GUIMenu_Notify>();
	pxData->uActionType = rxNotify.uActionType;
	pxData->WidgetType = rxNotify.WidgetType;
	pxData->uToID = rxNotify.uToID;
	pxData->uFromID = rxNotify.uFromID;
	pxData->uData = rxNotify.uData;
	pxMsg->SetToGuid(Kelvo_Network::TO_PLAYER_ENTITY);
	pxMsg->SetFromGuid(Kelvo_Network::GetClientID());
	Kelvo_Network::Send(pxMsg, true, true);
}

void Kelvo_GUIMenu_System::UpdateTextInput()
{
	Platform_UpdateTextInput();
	if (!Platform_IsTextInputFinished())
		return;
	Platform_EndTextInput();
	// The owner is looked up again by its id, because it may have left the listed trees since the
	// input started; then nobody is told and the input still ends.
	if (Kelvo_GUIMenu_Root* pxOwner = FindRootObjectByID(s_uTextInputID))
		pxOwner->TextInputEnded();
	s_uTextInputID = 0;
}

// The other active pages in slot order, then the closing pages in the order they began closing, or
// else the focused page, each flushed after it.
void Kelvo_GUIMenu_System::Render()
{
	if (s_bRenderDebugInfo)
	{
		Kelvo_DebugText::AddTextBlock(3, 12, 0xFFFFFFFFu, 0, "Selected menu: %i", s_iSelectedMenuIndex);
		u32 uLine = 13;
		for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
		{
			if (!(s_aucMenuPageUsageFlags[uSlot] & USAGE_ACTIVE))
				continue;
			const char* szName = s_apxMenuPages[uSlot]->m_xName.Buffer;
			Kelvo_DebugText::AddTextBlock(3, uLine++, 0xFFFFFFFFu, 0, "Active menu %i: %s", s32(uSlot), szName ? szName : "");
		}
	}
	if (Platform_ShouldRenderMenuPages())
	{
		for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
		{
			Kelvo_GUIMenu_Menu_Page* pxPage = s_apxMenuPages[uSlot];
			// The focused page is left for the end, and closing pages are drawn from the closing
			// list instead.
			if (!(s_aucMenuPageUsageFlags[uSlot] & USAGE_ACTIVE) || s32(uSlot) == s_iSelectedMenuIndex ||
				pxPage->m_uState == Kelvo_GUIMenu_Menu_Page::STATE_CLOSING)
				continue;
			pxPage->Render(ALL_STATES);
			Kelvo_Render::Platform_FlushDisplay();
		}
		if (s_uNumMenusFadingOut > 0)
		{
			for (u32 i = 0; i < s_uNumMenusFadingOut; ++i)
			{
				s_apxMenuPagesFadingOut[i]->Render(ALL_STATES);
				Kelvo_Render::Platform_FlushDisplay();
			}
		}
		else if (s_iSelectedMenuIndex >= 0 && (s_aucMenuPageUsageFlags[s_iSelectedMenuIndex] & USAGE_ACTIVE))
		{
			s_apxMenuPages[s_iSelectedMenuIndex]->Render(ALL_STATES);
			Kelvo_Render::Platform_FlushDisplay();
		}
	}
	// Outside the test above, so a text input is drawn even when the pages are not.
	if (s_uTextInputID != 0)
		Platform_RenderTextInput();
}

void Kelvo_GUIMenu_System::RegisterExternalMessageCallback(ExternalMessageCallback pfnCallback)
{
	// Null brings back the network route. Initialise clears the callback, so it has to be
	// registered after that.
	s_pfMessageCallback = pfnCallback;
}

void Kelvo_GUIMenu_System::StartTextInput(u32 uOwnerID, char16_t* wszBuffer, u32 uMaxChars, const char16_t* wszInitialText)
{
	// The id must not be 0, which stands for no text input: UpdateTextInput would then not be run
	// for it.
	s_uTextInputID = uOwnerID;
	Platform_BeginTextInput(wszInitialText ? wszInitialText : u"", wszBuffer, uMaxChars);
}

void Kelvo_GUIMenu_System::ClearLocalVariables()
{
	for (u32 i = 0; i < MAX_MENU_PAGES; ++i)
	{
		s_apxMenuPages[i] = nullptr;
		s_aucMenuPageUsageFlags[i] = 0;
	}
	s_uMenuPageCount = 0;
	s_iSelectedMenuIndex = -1;
	s_pfMessageCallback = nullptr;
	s_bControlMapOnStack = false;
	s_xUniqueName[0] = 0;
	s_uUniqueMenuNumber = 0;
	s_uUniqueWidgetNumber = 0;
	s_uUniqueElementNumber = 0;
	s_uButtonInput = 0;
}
