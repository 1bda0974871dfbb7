// The menu system's page table: listing and deleting pages, the look-ups, opening, closing, focus,
// the closing list and the objects made at run time.
#include <cstdio>
#include <cstring>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"

namespace
{
typedef Kelvo_GUIMenu_Menu_Page Page;
typedef Kelvo_Message_GUIMenu_Notify Notify;

// Asks the page itself, not the usage byte, whose data page bit is set when the page is listed.
bool IsDataPage(const Page* pxPage) { return (pxPage->m_uMenuPageFlags & Page::PAGE_FLAG_DATA_PAGE) != 0; }

const char* WidgetWord(u32 uType)
{
	// Indexed by type minus 2001, so the words must stay in the order of the type numbers: 2003
	// takes entry 2, "Slider", and 2012 the last, "Carousel".
	static const char* const kaszWords[] = {"Button",	   "CheckBox",	  "Slider",	 "TextBox",	 "TextListBox", "Group",
											"AnimImage",   "ProgressBar", "Numeric", "ListBox", "ListBoxEntry", "Carousel"};
	if (uType >= 2001 && uType <= 2012)
		return kaszWords[uType - 2001];
	if (uType >= 3000 && uType <= 4000)
		return "Project";
	return "Unknown";
}

const char* ElementWord(u32 uType)
{
	switch (uType)
	{
	case KELVO_GUIMENU_TYPE_ELEMENT_IMAGE:
		return "Image";
	case KELVO_GUIMENU_TYPE_ELEMENT_TEXT:
		return "Text";
	case KELVO_GUIMENU_TYPE_ELEMENT_PATH:
		return "Path";
	case KELVO_GUIMENU_TYPE_ELEMENT_STATUSTEXT:
		return "StatusText";
	// Other element types still get a name, with this word in it.
	default:
		return "Unknown";
	}
}
} // namespace

// Answers -1 when no page matches. An id can stand in the table more than once, as pages without a
// name are listed without a name check: with matches in slots 1 and 4, bLast false gives 1 and
// bLast true gives 4.
s32 Kelvo_GUIMenu_System::FindSlot(u32 uPageID, bool bLast)
{
	s32 iFound = -1;
	for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
	{
		if (s_apxMenuPages[uSlot]->m_uHashID != uPageID)
			continue;
		iFound = s32(uSlot);
		if (!bLast)
			break;
	}
	return iFound;
}

// Compares the pointer without reading through it, so a page in the middle of its deletion can
// still be looked up.
s32 Kelvo_GUIMenu_System::FindSlot(const Kelvo_GUIMenu_Menu_Page* pxPage)
{
	for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
	{
		if (s_apxMenuPages[uSlot] == pxPage)
			return s32(uSlot);
	}
	return -1;
}

bool Kelvo_GUIMenu_System::AddToMenuList(Kelvo_GUIMenu_Menu_Page* pxPage)
{
	// The full table is tested before the names, so with 128 pages listed even a page that would
	// only add a reference is refused.
	if (!pxPage || s_uMenuPageCount >= MAX_MENU_PAGES)
		return false;
	Page* pxKept = pxPage;
	if (!pxPage->m_xName.IsEmpty())
	{
		// Runs on after a match, so the last page of the name is kept, the same end of the table
		// from which DestroyMenuPage takes its page.
		for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
		{
			if (s_apxMenuPages[uSlot]->m_xName.Compare(pxPage->m_xName, true) == 0)
				pxKept = s_apxMenuPages[uSlot];
		}
	}
	if (pxKept != pxPage)
	{
		// A page in another object's tree belongs to that object: it is not deleted under it.
		if (pxPage->m_pxParent)
			return false;
		// The caller's pointer is dead from here although the answer is true; the kept page has to
		// be found by its id.
		delete pxPage;
	}
	else
	{
		s_aucMenuPageUsageFlags[s_uMenuPageCount] = 0;
		s_apxMenuPages[s_uMenuPageCount++] = pxPage;
	}
	// Each successful listing adds one reference, and each DestroyMenuPage call takes one back.
	++pxKept->m_uRefCount;
	// The slot is looked up afresh, because deleting the duplicate may have taken pages nested in
	// it out of the table and moved the kept page down.
	if (IsDataPage(pxKept))
		s_aucMenuPageUsageFlags[FindSlot(pxKept)] |= USAGE_DATA_PAGE;
	return true;
}

bool Kelvo_GUIMenu_System::RemoveFromMenuList(Kelvo_GUIMenu_Menu_Page* pxPage)
{
	const s32 iSlot = FindSlot(pxPage);
	if (iSlot < 0)
		return false;
	// Closes the gap while keeping the slot order, which is also the order of updating, drawing
	// and offering messages. Taking slot 1 out of four moves 2 to 1 and 3 to 2, and clears slot 3;
	// a focus on slot 3 becomes 2.
	for (u32 uSlot = u32(iSlot); uSlot + 1 < s_uMenuPageCount; ++uSlot)
	{
		s_apxMenuPages[uSlot] = s_apxMenuPages[uSlot + 1];
		s_aucMenuPageUsageFlags[uSlot] = s_aucMenuPageUsageFlags[uSlot + 1];
	}
	--s_uMenuPageCount;
	s_apxMenuPages[s_uMenuPageCount] = nullptr;
	s_aucMenuPageUsageFlags[s_uMenuPageCount] = 0;
	// The focus stays with its page as the later slots move down.
	if (iSlot == s_iSelectedMenuIndex)
		SetFocusedMenuByID(0);
	else if (iSlot < s_iSelectedMenuIndex)
		--s_iSelectedMenuIndex;
	return true;
}

void Kelvo_GUIMenu_System::ForgetMenuPage(const Kelvo_GUIMenu_Menu_Page* pxPage)
{
	// The closing list and the table both hold plain pointers, so the page must leave both before
	// its memory goes.
	EndMenuFadingOut(pxPage);
	// The cast is harmless to the page, as RemoveFromMenuList only compares the pointer.
	RemoveFromMenuList(const_cast<Page*>(pxPage));
}

// A page nested in another's tree leaves it first, so that its parent does not delete it again.
void Kelvo_GUIMenu_System::DeletePage(Kelvo_GUIMenu_Menu_Page* pxPage)
{
	if (pxPage->m_pxParent)
		pxPage->m_pxParent->RemoveFromThisContainer(pxPage);
	// The slot is not cleared here: the page calls ForgetMenuPage as it is deleted.
	// DestroyAllMenuPages counts on this, since its loop ends only when the table has emptied.
	delete pxPage;
}

// True only when the page was really deleted. With two references, the first unforced call leaves
// one and answers false, and the second deletes the page; a forced call deletes it at once.
bool Kelvo_GUIMenu_System::DestroyMenuPage(u32 uPageID, bool bForce)
{
	const s32 iSlot = FindSlot(uPageID, true);
	if (iSlot < 0)
		return false;
	Page* pxPage = s_apxMenuPages[iSlot];
	if (pxPage->m_uRefCount > 0)
		--pxPage->m_uRefCount;
	if (pxPage->m_uRefCount > 0 && !bForce)
		return false;
	DeletePage(pxPage);
	return true;
}

// Works in two passes: the first posts the deinit records and deletes nothing, so the slots stay
// put while it runs. The second deletes from the end whatever the reference counts are, reading
// the page count again each time.
void Kelvo_GUIMenu_System::DestroyAllMenuPages()
{
	for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
	{
		Page* pxPage = s_apxMenuPages[uSlot];
		if (!(s_aucMenuPageUsageFlags[uSlot] & USAGE_ACTIVE) || IsDataPage(pxPage))
			continue;
		// Read before the active bit is cleared, because GetFocusedMenuByID answers 0 for a page
		// that is not active.
		const u32 uFocused = GetFocusedMenuByID();
		Kelvo_GUIMenu_MessagePump::PostMessage(pxPage->m_uHashID, 0, Notify::ACTION_DEINIT, 0, 0);
		s_aucMenuPageUsageFlags[uSlot] &= u8(~USAGE_ACTIVE);
		if (uFocused == pxPage->m_uHashID)
			SetFocusedMenuByID(0);
	}
	// Deleting a page deletes the pages nested in it, which leave the table as they go.
	while (s_uMenuPageCount > 0)
		DeletePage(s_apxMenuPages[s_uMenuPageCount - 1]);
}

Kelvo_GUIMenu_Menu_Page* Kelvo_GUIMenu_System::FindMenuPageByID(u32 uPageID)
{
	const s32 iSlot = FindSlot(uPageID, false);
	return iSlot < 0 ? nullptr : s_apxMenuPages[iSlot];
}

Kelvo_GUIMenu_Menu_Page* Kelvo_GUIMenu_System::GetMenuPageByID(u32 uPageID)
{
	const s32 iSlot = FindSlot(uPageID, true);
	return iSlot < 0 ? nullptr : s_apxMenuPages[iSlot];
}

bool Kelvo_GUIMenu_System::DoesMenuPageExist(u32 uPageID) { return FindSlot(uPageID, false) >= 0; }

bool Kelvo_GUIMenu_System::IsMenuPageHashActive(u32 uPageID)
{
	const s32 iSlot = FindSlot(uPageID, false);
	return iSlot >= 0 && (s_aucMenuPageUsageFlags[iSlot] & USAGE_ACTIVE) != 0;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_System::FindRootObjectByID(u32 uID)
{
	// Each page is searched with its whole tree before the next slot, so an object inside the page
	// in slot 0 is found ahead of a page in slot 1 with the same id.
	for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
	{
		Page* pxPage = s_apxMenuPages[uSlot];
		if (pxPage->m_uHashID == uID)
			return pxPage;
		if (Kelvo_GUIMenu_Root* pxFound = pxPage->FindContainerItemByID(uID))
			return pxFound;
	}
	return nullptr;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_System::FindWidgetObjectByID(u32 uID)
{
	Kelvo_GUIMenu_Root* pxFound = FindRootObjectByID(uID);
	// Only the first object with the id is tested; if that is no widget the answer is null, even
	// if a later widget has the same id.
	return pxFound && pxFound->IsWidget() ? pxFound : nullptr;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_System::FindParentMenuOfObjectID(u32 uID)
{
	const Kelvo_GUIMenu_Root* pxFound = FindRootObjectByID(uID);
	if (!pxFound)
		return nullptr;
	// Starts at the parent, so the id of a page gives the page above it, or null for an outermost
	// page, and not the page itself.
	for (Kelvo_GUIMenu_Root* pxUp = pxFound->m_pxParent; pxUp; pxUp = pxUp->m_pxParent)
	{
		if (pxUp->GetType() == KELVO_GUIMENU_TYPE_MENU_PAGE)
			return pxUp;
	}
	return nullptr;
}

u32 Kelvo_GUIMenu_System::GetFocusedMenuByID()
{
	// A focused slot whose active bit is off counts as no focus.
	if (s_iSelectedMenuIndex < 0 || u32(s_iSelectedMenuIndex) >= s_uMenuPageCount ||
		!(s_aucMenuPageUsageFlags[s_iSelectedMenuIndex] & USAGE_ACTIVE))
		return 0;
	return s_apxMenuPages[s_iSelectedMenuIndex]->m_uHashID;
}

bool Kelvo_GUIMenu_System::OpenMenuPage(u32 uPageID, bool bFocus, bool bRememberBack)
{
	return OpenMenuPageOnWidget(uPageID, 0, bFocus, bRememberBack);
}

bool Kelvo_GUIMenu_System::OpenMenuPageOnWidget(u32 uPageID, u32 uWidgetID, bool bFocus, bool bRememberBack)
{
	const s32 iSlot = FindSlot(uPageID, false);
	if (iSlot < 0 || IsDataPage(s_apxMenuPages[iSlot]))
		return false;
	Page* pxPage = s_apxMenuPages[iSlot];
	if (uWidgetID != 0)
	{
		// The widget is checked before anything is changed, so a wrong widget id leaves the page,
		// the focus and the queue as they were.
		const Kelvo_GUIMenu_Root* pxWidget = FindRootObjectByID(uWidgetID);
		const Kelvo_GUIMenu_Root* pxOwner = pxWidget ? pxWidget->FindOwnerMenu() : nullptr;
		if (!pxWidget || !pxWidget->IsWidget() || !pxOwner || pxOwner->m_uHashID != uPageID)
			return false;
	}
	// Has to come before the focus moves, or the page would remember itself. It also comes before
	// the active test, so a page that is already open gets its way back renewed.
	if (bRememberBack && pxPage->CanBackOutOfThisMenu())
		pxPage->SetBackMenuHash(GetFocusedMenuByID());
	// An open page gets no second init record, and the widget asked for is not passed on to it.
	if (s_aucMenuPageUsageFlags[iSlot] & USAGE_ACTIVE)
	{
		if (bFocus)
			SetFocusedMenuByID(uPageID);
		return false;
	}
	s_aucMenuPageUsageFlags[iSlot] |= USAGE_ACTIVE;
	// This only queues the record; DispatchMessages hands it over later, so the start-up widget
	// set below is in place by then.
	Kelvo_GUIMenu_MessagePump::PostMessage(uPageID, 0, Notify::ACTION_INIT, 0, 0);
	if (uWidgetID != 0)
	{
		Kelvo_GUIMenu_Root* pxFound = FindRootObjectByID(uPageID);
		// The search covers whole trees, so an object that is not a page could be found first
		// under this id; the type is checked before the cast.
		if (pxFound && pxFound->GetType() == KELVO_GUIMENU_TYPE_MENU_PAGE)
			static_cast<Page*>(pxFound)->SetStartupOverrideWidgetID(uWidgetID);
	}
	if (bFocus)
		SetFocusedMenuByID(uPageID);
	return true;
}

bool Kelvo_GUIMenu_System::CloseMenuPage(u32 uPageID)
{
	const s32 iSlot = FindSlot(uPageID, false);
	if (iSlot < 0 || IsDataPage(s_apxMenuPages[iSlot]) || !(s_aucMenuPageUsageFlags[iSlot] & USAGE_ACTIVE))
		return false;
	// Must be read before the active bit is cleared, after which the page would no longer count as
	// focused.
	const u32 uFocused = GetFocusedMenuByID();
	Kelvo_GUIMenu_MessagePump::PostMessage(uPageID, 0, Notify::ACTION_DEINIT, 0, 0);
	s_aucMenuPageUsageFlags[iSlot] &= u8(~USAGE_ACTIVE);
	// The focus is only dropped here; no other page is given it.
	if (uFocused == uPageID)
		SetFocusedMenuByID(0);
	return true;
}

bool Kelvo_GUIMenu_System::InitMenuPageData(u32 uPageID, bool bFocus)
{
	const Page* pxPage = FindMenuPageByID(uPageID);
	if (!pxPage || !IsDataPage(pxPage))
		return false;
	// There is no test for a page already set up, so each call posts another init record. The
	// active bit is set only through bFocus, by SetFocusedMenuByID.
	Kelvo_GUIMenu_MessagePump::PostMessage(uPageID, 0, Notify::ACTION_INIT, 0, 0);
	if (bFocus)
		SetFocusedMenuByID(uPageID);
	return true;
}

bool Kelvo_GUIMenu_System::DeInitMenuPageData(u32 uPageID)
{
	const Page* pxPage = FindMenuPageByID(uPageID);
	if (!pxPage || !IsDataPage(pxPage))
		return false;
	const u32 uFocused = GetFocusedMenuByID();
	Kelvo_GUIMenu_MessagePump::PostMessage(uPageID, 0, Notify::ACTION_DEINIT, 0, 0);
	if (uFocused == uPageID)
		SetFocusedMenuByID(0);
	return true;
}

s32 Kelvo_GUIMenu_System::SetFocusedMenuByID(u32 uPageID)
{
	const s32 iWas = s_iSelectedMenuIndex;
	if (uPageID == 0)
	{
		// The page that had the focus keeps its active bit, so it goes on being updated and drawn,
		// but without input.
		s_iSelectedMenuIndex = -1;
		if (s_bControlMapOnStack)
		{
			Kelvo_ControlManager::PopOverrideControls(&s_xMenuControlMap);
			s_bControlMapOnStack = false;
		}
		return iWas;
	}
	const s32 iSlot = FindSlot(uPageID, false);
	// An unknown id leaves the old focus and the control map in place.
	if (iSlot < 0)
		return iWas;
	// Activates the page without posting an init record; that is up to the opening methods.
	s_aucMenuPageUsageFlags[iSlot] |= USAGE_ACTIVE;
	s_iSelectedMenuIndex = iSlot;
	// Moving the focus from one page to another keeps the single push already made.
	if (!s_bControlMapOnStack)
	{
		Kelvo_ControlManager::PushOverrideControls(&s_xMenuControlMap);
		s_bControlMapOnStack = true;
	}
	return iWas;
}

void Kelvo_GUIMenu_System::StartMenuFadingOut(Kelvo_GUIMenu_Menu_Page* pxPage)
{
	if (s_uNumMenusFadingOut >= MAX_MENUS_FADING_OUT)
		return;
	for (u32 i = 0; i < s_uNumMenusFadingOut; ++i)
	{
		if (s_apxMenuPagesFadingOut[i] == pxPage)
			return;
	}
	s_apxMenuPagesFadingOut[s_uNumMenusFadingOut++] = pxPage;
}

void Kelvo_GUIMenu_System::EndMenuFadingOut(const Kelvo_GUIMenu_Menu_Page* pxPage)
{
	for (u32 i = 0; i < s_uNumMenusFadingOut; ++i)
	{
		if (s_apxMenuPagesFadingOut[i] != pxPage)
			continue;
		s_apxMenuPagesFadingOut[i] = s_apxMenuPagesFadingOut[--s_uNumMenusFadingOut];
		s_apxMenuPagesFadingOut[s_uNumMenusFadingOut] = nullptr;
		return;
	}
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_System::Create(u32 uType, const Kelvo_Bounding_Rectangle& rxRect)
{
	// List box entries are refused here, before an object is made.
	if (uType == KELVO_GUIMENU_TYPE_WIDGET_LISTBOXENTRY)
		return nullptr;
	Kelvo_GUIMenu_Root* pxObject = Kelvo_GUIMenu_CreateObject(uType);
	// Does nothing for a null object. If the table is full, a new page is still answered, but
	// unlisted.
	InitTypeInstance(uType, pxObject, rxRect);
	return pxObject;
}

void Kelvo_GUIMenu_System::InitTypeInstance(u32 uType, Kelvo_GUIMenu_Root* pxObject, const Kelvo_Bounding_Rectangle& rxRect)
{
	if (!pxObject)
		return;
	// The bounds are exclusive: widgets are 2001 to 2998 and elements 1001 to 1998. A type outside
	// these that is not a page leaves the object unnamed and unplaced by this method.
	if (uType > 2000 && uType < 2999)
		GenerateUniqueWidgetName(uType);
	else if (uType > 1000 && uType < 1999)
		GenerateUniqueElementName(uType);
	else if (uType == KELVO_GUIMENU_TYPE_MENU_PAGE && pxObject->GetType() == KELVO_GUIMENU_TYPE_MENU_PAGE)
		GenerateUniqueMenuPageName();
	else
		return;
	// The name has to be set before AddToMenuList below, which compares it with the listed names.
	pxObject->SetName(s_xUniqueName);
	pxObject->SetLocalPos(rxRect.MinX, rxRect.MinY, 0.0f);
	// Elements take the rectangle's size, so MinX 10 and MaxX 110 give a width of 100; widgets
	// that are not elements are only placed.
	if (auto* pxElement = dynamic_cast<Kelvo_GUIMenu_Element_Base*>(pxObject))
		pxElement->SetDims(rxRect.MaxX - rxRect.MinX, rxRect.MaxY - rxRect.MinY);
	if (uType == KELVO_GUIMENU_TYPE_MENU_PAGE)
	{
		// The cast holds because a page type whose object is not a page has already returned
		// above.
		Page* pxPage = static_cast<Page*>(pxObject);
		pxPage->SetDims(rxRect.MaxX - rxRect.MinX, rxRect.MaxY - rxRect.MinY);
		AddToMenuList(pxPage);
	}
}

Kelvo_GUIMenu_Element_Text* Kelvo_GUIMenu_System::CreateTextElementArray(u32 uCount)
{
	if (uCount == 0)
		return nullptr;
	// The texts share one allocation, so none of them may be deleted singly or given to an owner
	// that would do so.
	Kelvo_GUIMenu_Element_Text* pxTexts = new Kelvo_GUIMenu_Element_Text[uCount];
	const Kelvo_Bounding_Rectangle xZero{0.0f, 0.0f, 0.0f, 0.0f};
	for (u32 i = 0; i < uCount; ++i)
		InitTypeInstance(KELVO_GUIMENU_TYPE_ELEMENT_TEXT, &pxTexts[i], xZero);
	return pxTexts;
}

void Kelvo_GUIMenu_System::SetUniqueName(const char* szName)
{
	std::strncpy(s_xUniqueName, szName, UNIQUE_NAME_CHARS - 1);
	// strncpy writes no terminator when the name fills the count, so one is set here; names are
	// cut at 63 characters.
	s_xUniqueName[UNIQUE_NAME_CHARS - 1] = 0;
}

// Pages are listed by name, and a new page whose name a listed page holds is deleted for that one: the
// counter moves on past every listed name, so that the page created is the page answered.
void Kelvo_GUIMenu_System::GenerateUniqueMenuPageName()
{
	char acName[255];
	// With the counter at 5 and MenuPage_0005 listed, the second turn gives MenuPage_0006 and
	// leaves the counter at 7. The stored name is tested, as that is the one the page receives.
	do
	{
		std::snprintf(acName, sizeof(acName), "MenuPage_%04u", s_uUniqueMenuNumber++);
		SetUniqueName(acName);
	} while (IsMenuPageNameListed(s_xUniqueName));
}

bool Kelvo_GUIMenu_System::IsMenuPageNameListed(const char* szName)
{
	const Kelvo_String xName(szName);
	for (u32 uSlot = 0; uSlot < s_uMenuPageCount; ++uSlot)
		if (s_apxMenuPages[uSlot]->m_xName.Compare(xName, true) == 0)
			return true;
	return false;
}

void Kelvo_GUIMenu_System::GenerateUniqueWidgetName(u32 uType)
{
	char acName[255];
	// Type 2003 with the counter at 12 gives Widget_Slider_0012. Four digits are a minimum, so
	// 10000 is written in full. Unlike page names, these are not checked against existing ones.
	std::snprintf(acName, sizeof(acName), "Widget_%s_%04u", WidgetWord(uType), s_uUniqueWidgetNumber++);
	SetUniqueName(acName);
}

void Kelvo_GUIMenu_System::GenerateUniqueElementName(u32 uType)
{
	char acName[255];
	// The counter is separate from the widgets' and shared by all element types: a text and then
	// an image give Element_Text_0000 and Element_Image_0001.
	std::snprintf(acName, sizeof(acName), "Element_%s_%04u", ElementWord(uType), s_uUniqueElementNumber++);
	SetUniqueName(acName);
}
