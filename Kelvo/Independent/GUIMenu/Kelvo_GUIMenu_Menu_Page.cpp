/*
 * Takes a menu page through opening, open, closing and idle, and decides which of its widgets has
 * the cursor. Whisper passes messages to HandleMessage and then to the children; init and de-init
 * messages start a transition, which Update counts down, and an opening page waits while others
 * fade out. Input goes to the active widget first, and a back press it leaves over is answered by
 * the back button or by the chain of pages that led here. The active widget is held both as a
 * pointer, used for input, and as an id, used for messages and the console variable.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Button.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;

// A widget that can take the cursor: of a widget type code and, for the widget kinds, selectable.
// An object of a widget code outside the widget kinds (none is read from a layout) counts as
// selectable, with no navigation exits.
bool IsSelectableWidget(const Kelvo_GUIMenu_Root* pxObject)
{
	if (!pxObject || !pxObject->IsWidget())
		return false;
	const auto* pxWidget = dynamic_cast<const Kelvo_GUIMenu_Widget_Base*>(pxObject);
	return !pxWidget || pxWidget->IsSelectable();
}
// Gives 0 for null as well, since a dynamic_cast of a null pointer is null.
u32 CountNavExits(const Kelvo_GUIMenu_Root* pxObject)
{
	const auto* pxWidget = dynamic_cast<const Kelvo_GUIMenu_Widget_Base*>(pxObject);
	return pxWidget ? pxWidget->CountNavExits() : 0;
}

// Room for a string that records from version 1 on carry and the page discards.
constexpr u32 kuStartupNameBytes = 256;
} // namespace

Kelvo_GUIMenu_Menu_Page::Kelvo_GUIMenu_Menu_Page()
{
	m_uType = KELVO_GUIMENU_TYPE_MENU_PAGE;
	SetupDefaultElements();
}

// The system lists pages by pointer, so it has to drop this one before the memory goes.
Kelvo_GUIMenu_Menu_Page::~Kelvo_GUIMenu_Menu_Page() { System::ForgetMenuPage(this); }

Kelvo_Bounding_Rectangle Kelvo_GUIMenu_Menu_Page::GetBoundingRectangle()
{
	const Kelvo_Vector_3 xPos = GetWorldPos();
	return Kelvo_Bounding_Rectangle{xPos.x, xPos.y, xPos.x + m_xDims.width, xPos.y + m_xDims.height};
}

bool Kelvo_GUIMenu_Menu_Page::AddToThisContainer(Kelvo_GUIMenu_Root* pxChild)
{
	CheckAndExpandContainerIfNecessary();
	// On false the child has not been taken: it is not in the list and its parent is unchanged.
	// The child must not be null.
	if (m_uContainerPartsCount >= m_uMaxContainerPartsCount)
		return false;
	m_ppxContainerParts[m_uContainerPartsCount++] = pxChild;
	pxChild->m_pxParent = this;
	const Kelvo_Vector_3 xPos = pxChild->GetLocalPos();
	pxChild->SetLocalPos(xPos.x, xPos.y, xPos.z);
	return true;
}

void Kelvo_GUIMenu_Menu_Page::RecurseCalcWorldPosOnChildren()
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		// The child comes before its own children, because their world positions build on it.
		m_ppxContainerParts[i]->CalculateWorldPos();
		m_ppxContainerParts[i]->RecurseCalcWorldPosOnChildren();
	}
}

void Kelvo_GUIMenu_Menu_Page::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Root::Copy(pxSource);
	// The static_cast below relies on this type check.
	if (pxSource->GetType() != KELVO_GUIMENU_TYPE_MENU_PAGE)
		return;
	const Kelvo_GUIMenu_Menu_Page* pxPage = static_cast<const Kelvo_GUIMenu_Menu_Page*>(pxSource);
	m_xDims = pxPage->m_xDims;
	// Looked up on this page and not on the source, so the id is taken only when this page holds
	// such a widget. That is why the root copy has to come first.
	const Kelvo_GUIMenu_Root* pxStartup = FindContainerItemByID(pxPage->m_uHashStartupWidget);
	if (pxStartup && pxStartup->IsWidget())
		m_uHashStartupWidget = pxPage->m_uHashStartupWidget;
	m_xOnInitCommand.Copy(&pxPage->m_xOnInitCommand);
	m_xOnDeInitCommand.Copy(&pxPage->m_xOnDeInitCommand);
	m_uMenuPageFlags = pxPage->m_uMenuPageFlags;
}

void Kelvo_GUIMenu_Menu_Page::OutputGUIMenuIDInfo(const Kelvo_String& rxLogFile)
{
	const Kelvo_String xPath = BuildPath();
	const char* szPath = xPath.Buffer ? xPath.Buffer : "";
	// Logs the hash of the full path, worked out here, and not m_uHashID.
	__Kelvo_SimpleLogfileOutput(rxLogFile.Buffer, "0x%08x - %s\n", Kelvo_GetHashID(szPath), szPath);
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->OutputGUIMenuIDInfo(rxLogFile);
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Menu_Page::FindWidget(u32 uID) const
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		// A direct child is returned whatever its type, so callers test IsWidget themselves. A
		// deeper match counts only with a type code from 2000 to 2999; otherwise the search goes
		// on with the next child.
		if (pxChild->m_uHashID == uID)
			return pxChild;
		Kelvo_GUIMenu_Root* pxFound = pxChild->FindContainerItemByID(uID);
		if (pxFound && pxFound->GetType() >= 2000 && pxFound->GetType() <= 2999)
			return pxFound;
	}
	return nullptr;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Menu_Page::FindBestWidget() const
{
	Kelvo_GUIMenu_Root* pxBest = nullptr;
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		if (!IsSelectableWidget(pxChild))
			continue;
		// The first selectable direct child leads, and only a button can displace it: a non-button
		// at once, another button only with more exits. With a slider and then buttons of 1, 3 and
		// 3 exits, the first button with 3 wins.
		if (!pxBest)
			pxBest = pxChild;
		else if (pxChild->GetType() == KELVO_GUIMENU_TYPE_WIDGET_BUTTON &&
				 (pxBest->GetType() != KELVO_GUIMENU_TYPE_WIDGET_BUTTON || CountNavExits(pxChild) > CountNavExits(pxBest)))
			pxBest = pxChild;
	}
	return pxBest;
}

bool Kelvo_GUIMenu_Menu_Page::SetStartupOverrideWidgetID(u32 uID)
{
	if (!FindContainerObject(uID))
		return false;
	// Holds for one opening only; OnInit uses it and sets it back to 0.
	m_uStartupWidgetOverride = uID;
	return true;
}

void Kelvo_GUIMenu_Menu_Page::PostToChildren(u32 uAction) const
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		Kelvo_GUIMenu_MessagePump::PostMessage(m_ppxContainerParts[i]->m_uHashID, m_uHashID, uAction, 0, 0);
}

void Kelvo_GUIMenu_Menu_Page::RollInActiveWidget() const
{
	Kelvo_GUIMenu_MessagePump::PostMessage(m_uHashActiveWidget, m_uHashID, Notify::ACTION_ROLL_IN, 0, 0);
}

u32 Kelvo_GUIMenu_Menu_Page::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	// A 0 tells Whisper that the page did not take the message, so it goes on to the children.
	if (pxMsg->uToID != m_uHashID)
		return 0;
	// A page reopened while closing must leave the fading-out list first. Its closing countdown
	// ends here, so otherwise Update would hold the opening back for a fade that never finishes.
	if (m_uState == STATE_CLOSING)
		System::EndMenuFadingOut(this);
	RecurseRestartAnimators();
	// The longest opening animator sets the length of the transition, up to the cap.
	m_fStateTimer = std::min(GetLongestAnimatorDuration(STATE_OPENING), MAX_TRANSITION_TIME);
	m_uState = STATE_OPENING;
	PostToChildren(Notify::ACTION_INIT);
	m_xOnInitCommand.Execute(nullptr, nullptr);
	if (m_uStartupWidgetOverride != 0)
	{
		m_uHashActiveWidget = m_uStartupWidgetOverride;
		m_uStartupWidgetOverride = 0;
	}
	else
		m_uHashActiveWidget = m_uHashStartupWidget;
	// Without a start-up widget the page keeps the widget it had, and stays where it is.
	if (m_uHashActiveWidget == 0)
		return 1;
	PickStartupWidget();
	if (m_pxActiveWidget)
		RollInActiveWidget();
	// Puts the top left corner half a size from the viewport's centre: a centre of 640 and a width
	// of 400 give x = 440.
	if (m_uMenuPageFlags & PAGE_FLAG_CENTRE)
		SetLocalPos(Kelvo_Viewport::CentreX - m_xDims.width / 2.0f, Kelvo_Viewport::CentreY - m_xDims.height / 2.0f, 0.0f);
	return 1;
}

// The start-up widget, unless it is not a widget, or has no way out while the best widget has one.
void Kelvo_GUIMenu_Menu_Page::PickStartupWidget()
{
	m_pxActiveWidget = FindWidget(m_uHashActiveWidget);
	if (m_pxActiveWidget && !m_pxActiveWidget->IsWidget())
	{
		m_pxActiveWidget = nullptr;
		m_uHashActiveWidget = 0;
	}
	Kelvo_GUIMenu_Root* pxBest = FindBestWidget();
	if (!pxBest)
		return;
	// A start-up widget without exits yields only to one that has some; with one exit it stays,
	// even against a best widget with three. If there is no start-up widget, the best is taken
	// even without exits.
	const bool bTakeBest = m_pxActiveWidget ? CountNavExits(m_pxActiveWidget) == 0 && CountNavExits(pxBest) > 0 : true;
	if (bTakeBest)
	{
		m_pxActiveWidget = pxBest;
		m_uHashActiveWidget = pxBest->m_uHashID;
	}
}

u32 Kelvo_GUIMenu_Menu_Page::OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uToID != m_uHashID)
		return 0;
	m_fStateTimer = std::min(GetLongestAnimatorDuration(STATE_CLOSING), MAX_TRANSITION_TIME);
	m_uState = STATE_CLOSING;
	// Matched by EndMenuFadingOut, either in Update when the timer runs out or in OnInit when the
	// page is reopened first.
	System::StartMenuFadingOut(this);
	m_xOnDeInitCommand.Execute(nullptr, nullptr);
	PostToChildren(Notify::ACTION_DEINIT);
	return 1;
}

u32 Kelvo_GUIMenu_Menu_Page::OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uToID != m_uHashID)
		return 0;
	// Passed on to everyone under the original sender's id, so that answers can go to the one who
	// asked and not to this page.
	Kelvo_GUIMenu_MessagePump::PostMessage(Notify::TO_EVERYONE, pxMsg->uFromID, Notify::ACTION_DATA_REQUEST, 0, 0);
	return 1;
}

void Kelvo_GUIMenu_Menu_Page::Update(f32 fDeltaTime)
{
	// Only the focused page publishes its widget, so pages open behind it do not overwrite the
	// value. An id above 0x7FFFFFFF shows up as negative.
	if (System::GetFocusedMenuByID() == m_uHashID)
		System::s_iConsoleVar_ActiveWidget = s32(m_uHashActiveWidget);
	Kelvo_GUIMenu_Root::Update(fDeltaTime);
	switch (m_uState)
	{
	case STATE_OPENING:
		// A new page waits for the closing ones to finish.
		if (System::s_uNumMenusFadingOut > 0)
			return;
		// Without animators the timer starts at 0, so the page is open after the first update that
		// gets here.
		m_fStateTimer -= fDeltaTime;
		if (m_fStateTimer <= 0.0f)
		{
			m_fStateTimer = 0.0f;
			m_uState = STATE_OPEN;
		}
		break;
	case STATE_CLOSING:
		m_fStateTimer -= fDeltaTime;
		if (m_fStateTimer <= 0.0f)
		{
			// Lets pages waiting in the opening state go on once no other page is fading out.
			System::EndMenuFadingOut(this);
			m_uState = STATE_IDLE;
			m_fStateTimer = 0.0f;
		}
		break;
	case STATE_OPEN:
		// The timer changes meaning here: it holds the time left during a transition, but the time
		// spent open in this state.
		m_fStateTimer += fDeltaTime;
		break;
	default:
		break;
	}
	// A widget that stops being selectable loses the cursor; the next input then picks another.
	if (m_pxActiveWidget && !IsSelectableWidget(m_pxActiveWidget))
	{
		m_pxActiveWidget = nullptr;
		m_uHashActiveWidget = 0;
	}
}

u32 Kelvo_GUIMenu_Menu_Page::ProcessInputActivity(u32 uInput)
{
	// With no active widget, the input only brings the cursor up on the best one. It is not passed
	// on, so a first press of select does not trigger that widget.
	if (!m_pxActiveWidget)
	{
		Kelvo_GUIMenu_Root* pxBest = FindBestWidget();
		if (!pxBest)
		{
			m_uHashActiveWidget = 0;
			return 0;
		}
		m_pxActiveWidget = pxBest;
		m_uHashActiveWidget = pxBest->m_uHashID;
		RollInActiveWidget();
		return 0;
	}
	const u32 uResult = m_pxActiveWidget->ProcessInputActivity(uInput);
	// The result's bits name the inputs that were used. Back is handled here only when select was
	// not pressed with it and the widget did not report it as used.
	if ((uInput & System::INPUT_SELECT) || !(uInput & System::INPUT_BACK) || (uResult & System::INPUT_BACK))
		return uResult;
	return HandleBack(uResult);
}

// The back input that no widget took: the back button when it leads somewhere, else back to the page
// this one was opened from.
u32 Kelvo_GUIMenu_Menu_Page::HandleBack(u32 uResult)
{
	if (m_pxBackButton && m_pxBackButton->IsSelectable() && m_pxBackButton->GetLinkToHash() != 0)
	{
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_BACK);
		// Going back this way is the same as pressing select on the back button, so its own link
		// decides the target.
		m_pxBackButton->ProcessInputActivity(System::INPUT_SELECT);
		return uResult | System::INPUT_BACK;
	}
	if (!CanBackOutOfThisMenu())
		return uResult;
	uResult |= System::INPUT_BACK;
	Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_BACK);
	const u32 uTarget = GetBackMenuHash(false);
	Kelvo_GUIMenu_Menu_Page* pxTarget = System::GetMenuPageByID(uTarget);
	// A data page is opened by its own call; a target that is not found takes the ordinary one.
	if (pxTarget && (pxTarget->m_uMenuPageFlags & PAGE_FLAG_DATA_PAGE))
		System::InitMenuPageData(uTarget, true);
	else
		System::OpenMenuPage(uTarget, true, false);
	// The link is used up, and may be cleared only now because GetBackMenuHash starts from it.
	m_uHashBackMenuID = 0;
	// Without this flag the page is not closed here when the target opens.
	if (m_uMenuPageFlags & PAGE_FLAG_CLOSE_ON_BACK)
	{
		if (m_uMenuPageFlags & PAGE_FLAG_DATA_PAGE)
			System::DeInitMenuPageData(m_uHashID);
		else
			System::CloseMenuPage(m_uHashID);
	}
	return uResult;
}

// Follows the back links to the nearest back stop and clears the links of the pages it passes, so
// a call without bRaw changes other pages. If C came from B and B from A, and only A is a back
// stop, C gets A and B loses its link. An id that leads to no page ends the walk and is returned
// as it is.
u32 Kelvo_GUIMenu_Menu_Page::GetBackMenuHash(bool bRaw)
{
	if (bRaw)
		return m_uHashBackMenuID;
	const Kelvo_GUIMenu_Menu_Page* apxPassed[Kelvo_GUIMenu_System::MAX_MENU_PAGES];
	u32 uPassed = 0;
	u32 uHash = m_uHashBackMenuID;
	while (Kelvo_GUIMenu_Menu_Page* pxPage = System::FindMenuPageByID(uHash))
	{
		if (pxPage->m_uMenuPageFlags & PAGE_FLAG_BACK_STOP)
			return pxPage->m_uHashID;
		// Pages that lead back to each other: the walk ends at the first page met again.
		if (std::find(apxPassed, apxPassed + uPassed, pxPage) != apxPassed + uPassed ||
			uPassed == Kelvo_GUIMenu_System::MAX_MENU_PAGES)
			return pxPage->m_uHashID;
		apxPassed[uPassed++] = pxPage;
		// The next id must be read before the link is cleared.
		uHash = pxPage->m_uHashBackMenuID;
		pxPage->m_uHashBackMenuID = 0;
	}
	return uHash;
}

u32 Kelvo_GUIMenu_Menu_Page::HandleMessage(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	switch (pxMsg->uActionType & Notify::ACTION_MASK)
	{
	case Notify::ACTION_DATA_CHANGED:
		return OnDataChange(pxMsg);
	case Notify::ACTION_DATA_REQUEST:
		return OnDataRequest(pxMsg);
	case Notify::ACTION_CLICKED:
		return OnClicked(pxMsg);
	case Notify::ACTION_ROLL_IN:
		// A roll-in naming a widget, and not 0 or the page itself, moves the page's record of the
		// cursor there. An object found under that id that is no widget clears the record instead.
		if (pxMsg->uToID != 0 && pxMsg->uToID != m_uHashID)
		{
			m_pxActiveWidget = FindWidget(pxMsg->uToID);
			if (m_pxActiveWidget && !m_pxActiveWidget->IsWidget())
			{
				m_pxActiveWidget = nullptr;
				m_uHashActiveWidget = 0;
			}
			else
				m_uHashActiveWidget = pxMsg->uToID;
		}
		return OnRollIn(pxMsg);
	case Notify::ACTION_ROLL_OUT:
		return OnRollOut(pxMsg);
	case Notify::ACTION_ENABLE:
		return OnEnable(pxMsg);
	case Notify::ACTION_INIT:
		return OnInit(pxMsg);
	case Notify::ACTION_DEINIT:
		return OnDeInit(pxMsg);
	default:
		return 0;
	}
}

u32 Kelvo_GUIMenu_Menu_Page::Whisper(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	const u32 uTo = pxMsg->uToID;
	u32 uAnswer = 0;
	// The page sees messages for its widgets before they do, and a nonzero answer keeps an
	// addressed message from reaching them. OnInit and OnDeInit answer 0 unless the page itself is
	// named, so a child's init still gets through.
	if (uTo == m_uHashID || uTo == Notify::TO_EVERYONE || IsWidgetOnMenu(uTo))
	{
		uAnswer = HandleMessage(pxMsg);
		if (uAnswer != 0 && uTo != Notify::TO_EVERYONE)
			return uAnswer;
	}
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		uAnswer = m_ppxContainerParts[i]->Whisper(pxMsg);
		// Only an answer of exactly 1 stops the round of the children. A message to everyone
		// visits them all and returns the last child's answer.
		if (uAnswer == 1 && uTo != Notify::TO_EVERYONE)
			break;
	}
	return uAnswer;
}

void Kelvo_GUIMenu_Menu_Page::Render(u32)
{
	if (GetFlag(FLAG_HIDDEN))
		return;
	if (m_uMenuPageFlags & PAGE_FLAG_FULL_SCREEN)
		Kelvo_Render::Platform_AllowFullScreenRendering();
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		if (pxChild->GetFlag(FLAG_HIDDEN))
			continue;
		// Widgets are drawn with the page's state, so their look can follow opening and closing;
		// other objects get a fixed mask and a flush after each.
		if (pxChild->IsWidget())
			pxChild->Render(m_uState);
		else
		{
			pxChild->Render(ELEMENT_STATE_MASK);
			Kelvo_Render::Platform_FlushDisplay();
		}
	}
}

bool Kelvo_GUIMenu_Menu_Page::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion)
{
	// If the root part fails, the page record is not read, as the stream would not stand at its
	// start.
	const bool bRead =
		Kelvo_GUIMenu_Root::ReadFromChunkStream(rxStream, pxParent, 0xFFFFFFFFu) && ReadPageRecord(rxStream, uVersion);
	// What was read stays: the page is listed even when its record stopped short. It may go here (a
	// listed page of its name kept instead), and a page of its own that a full table refuses goes too.
	if (!System::AddToMenuList(this) && !pxParent)
		delete this;
	// The page may be deleted by now, so only the local result is used and no member may be
	// touched here.
	return bRead;
}

bool Kelvo_GUIMenu_Menu_Page::ReadPageRecord(Kelvo_Chunk_Stream& rxStream, u32 uVersion)
{
	f32 fWidth = 0.0f, fHeight = 0.0f;
	rxStream >> fWidth >> fHeight;
	SetDims(fWidth, fHeight);
	// The children must be read before the start-up id, which is looked up among them.
	if (rxStream.HasReadFailed() || !ReadAllChildObjects(rxStream, this))
		return false;
	u32 uStartup = 0;
	rxStream >> uStartup;
	const Kelvo_GUIMenu_Root* pxStartup = FindContainerItemByID(uStartup);
	// An id that names no widget on this page is ignored, and the start-up widget stays as it was.
	if (pxStartup && pxStartup->IsWidget())
		m_uHashStartupWidget = uStartup;
	if (uVersion >= 1)
	{
		char acIgnored[kuStartupNameBytes];
		// Read only to move the stream past it; the fields that follow would be misread otherwise.
		rxStream.ReadString(acIgnored, sizeof(acIgnored));
	}
	if (uVersion >= 2)
		rxStream.Skip(4);
	bool bCommands = true;
	// Stops at the first command refused. The flags are then not read either, since the stream
	// position can no longer be relied on.
	if (uVersion >= 3)
		bCommands = m_xOnInitCommand.ReadFromChunkStream(rxStream) && m_xOnDeInitCommand.ReadFromChunkStream(rxStream);
	if (bCommands && uVersion >= 4)
		rxStream >> m_uMenuPageFlags;
	if (!bCommands || rxStream.HasReadFailed())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu page \"%s\": page record version %u cut short or a command refused", m_xName.Buffer ? m_xName.Buffer : "",
						   uVersion);
		return false;
	}
	return true;
}
