/*
 * Turns a press on a menu button into its effects. A click message and the auto-click in Update
 * both end in Activate, which for a select follows the hot link and may report to the game, then
 * runs the commands bound to the action and closes the page last. The two paths share
 * m_uCurrentState, whose clicked value also marks an auto-click as already done. Pages are opened
 * and closed through the menu system, while a highlight moves by a pair of posted messages, roll
 * in for the target and roll out for this button.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Button.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleCmd.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;

// The order in which a highlighted button that cannot be selected looks for a widget to pass to.
constexpr u32 kauPassOrder[] = {KELVO_GUIMENU_UI_NAV_EXIT_LEFT, KELVO_GUIMENU_UI_NAV_EXIT_RIGHT,
								KELVO_GUIMENU_UI_NAV_EXIT_UP, KELVO_GUIMENU_UI_NAV_EXIT_DOWN};
} // namespace

Kelvo_GUIMenu_Widget_Button::Kelvo_GUIMenu_Widget_Button() { m_uType = KELVO_GUIMENU_TYPE_WIDGET_BUTTON; }

Kelvo_GUIMenu_Widget_Button::~Kelvo_GUIMenu_Widget_Button()
{
	// A page must not keep a back button that is gone.
	Kelvo_GUIMenu_Menu_Page* pxPage = OwnerPage();
	if (pxPage && pxPage->m_pxBackButton == this)
		pxPage->ClearBackButton(this);
}

bool Kelvo_GUIMenu_Widget_Button::ClosesPage() const
{
	return (m_uButtonFlags & BUTTON_FLAG_CLOSE_PAGE) && LoadedPage() != nullptr;
}

bool Kelvo_GUIMenu_Widget_Button::UseHotLink()
{
	// Without a link the button can still close its page, and the select sound plays only in that
	// case.
	if (m_uHashLinkToObject == 0)
	{
		if (!ClosesPage())
			return false;
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
		return true;
	}
	Kelvo_GUIMenu_Root* pxTarget = System::FindRootObjectByID(m_uHashLinkToObject);
	// A link to an unknown object ends here with false, so the page stays open even if the close
	// flag is set.
	if (!pxTarget)
		return false;
	const Kelvo_GUIMenu_Menu_Page* pxOwnPage = OwnerPage();
	const bool bRememberBack = (m_uButtonFlags & BUTTON_FLAG_NO_BACK) == 0;
	if (pxTarget->GetType() == KELVO_GUIMENU_TYPE_MENU_PAGE)
	{
		// A link to the button's own page does nothing: no sound, no opening and no close.
		if (pxTarget == pxOwnPage)
			return false;
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
		System::OpenMenuPage(m_uHashLinkToObject, true, bRememberBack);
	}
	else
	{
		const Kelvo_GUIMenu_Root* pxTargetPage = System::FindParentMenuOfObjectID(m_uHashLinkToObject);
		// On the button's own page only the highlight moves. The result is false whatever the
		// close flag says, because closing the page would take the newly highlighted widget with
		// it.
		if (pxTargetPage == pxOwnPage)
		{
			Kelvo_GUIMenu_MessagePump::PostMessage(m_uHashLinkToObject, m_uHashID, Notify::ACTION_ROLL_IN, 0, 0);
			Kelvo_GUIMenu_MessagePump::PostMessage(m_uHashID, m_uHashID, Notify::ACTION_ROLL_OUT, 0, 0);
			return false;
		}
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
		if (pxTargetPage)
			System::OpenMenuPageOnWidget(pxTargetPage->m_uHashID, m_uHashLinkToObject, true, bRememberBack);
	}
	return ClosesPage();
}

void Kelvo_GUIMenu_Widget_Button::Activate(u32 uAction)
{
	bool bClose = false;
	if (uAction == System::INPUT_SELECT)
	{
		bClose = UseHotLink();
		if (GetFlag(FLAG_REPORT_CHANGES))
			Post(Notify::OUTSIDE_MENUS, Notify::ACTION_CLICKED, 0);
	}
	m_xCommandManager.Execute(uAction);
	// The close waits until the link, the report and the commands are done, and neither this
	// method nor its two callers touch the button afterwards. Only a select can ask for it; any
	// other action just runs its commands.
	if (bClose)
	{
		if (const Kelvo_GUIMenu_Menu_Page* pxPage = OwnerPage())
			System::CloseMenuPage(pxPage->m_uHashID);
	}
}

u32 Kelvo_GUIMenu_Widget_Button::OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (!IsSelectable())
		return 0;
	m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_CLICKED;
	Activate(pxMsg->uData);
	return 1;
}

void Kelvo_GUIMenu_Widget_Button::Update(f32 fDeltaTime)
{
	const Kelvo_GUIMenu_Menu_Page* pxPage = OwnerPage();
	if (!pxPage)
		return;
	const f32 fActive = pxPage->GetTimeActive();
	// With a minimum of 2.0 the button is hidden at a page time of 1.9 and no longer held back at
	// 2.0.
	m_xDisplayConditions.m_bForcedHidden = fActive < m_fMinTimeBeforeActive;
	Kelvo_GUIMenu_Root::Update(fDeltaTime);
	if (IsSelectable() && (m_uButtonFlags & BUTTON_FLAG_AUTO_CLICK) && fActive >= m_fTimeBeforeAutoclick &&
		System::GetFocusedMenuByID() == pxPage->m_uHashID)
	{
		// The clicked state works as a latch. The return below skips SettleState, so the state
		// still stands at the next update and Activate is not run again. A click through OnClicked
		// sets the same state and so holds off the auto-click too.
		if (m_uCurrentState != KELVO_GUIMENU_WIDGET_STATE_CLICKED)
		{
			m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_CLICKED;
			Activate(System::INPUT_SELECT);
		}
		return;
	}
	SettleState();
	if (m_uCurrentState != KELVO_GUIMENU_WIDGET_STATE_HILIGHTED || IsSelectable())
		return;
	// The first exit with a target wins and the loop stops, so only one widget is rolled in. With
	// no left exit but both a right and a down one, right gets the highlight; with no exit at all
	// the button keeps it.
	for (u32 uExit : kauPassOrder)
	{
		const u32 uTarget = GetNavExitID(uExit);
		if (uTarget == 0)
			continue;
		Kelvo_GUIMenu_MessagePump::PostMessage(uTarget, m_uHashID, Notify::ACTION_ROLL_IN, 0, 0);
		Kelvo_GUIMenu_MessagePump::PostMessage(m_uHashID, m_uHashID, Notify::ACTION_ROLL_OUT, 0, 0);
		break;
	}
}

u32 Kelvo_GUIMenu_Widget_Button::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	if (m_uButtonFlags & BUTTON_FLAG_BACK_BUTTON)
	{
		if (Kelvo_GUIMenu_Menu_Page* pxPage = OwnerPage())
			pxPage->SetBackButton(this);
	}
	// Update works this out again from the page time, so nothing carries over from an earlier
	// opening.
	m_xDisplayConditions.m_bForcedHidden = false;
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Button::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (m_uButtonFlags & BUTTON_FLAG_BACK_BUTTON)
	{
		if (Kelvo_GUIMenu_Menu_Page* pxPage = OwnerPage())
			pxPage->ClearBackButton(this);
	}
	m_xDisplayConditions.m_bForcedHidden = false;
	return 1;
}

void Kelvo_GUIMenu_Widget_Button::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	const auto* pxButton = dynamic_cast<const Kelvo_GUIMenu_Widget_Button*>(pxSource);
	if (!pxButton)
		return;
	m_uButtonFlags = pxButton->m_uButtonFlags;
	m_uHashLinkToObject = pxButton->m_uHashLinkToObject;
	// The number of action button commands is matched to the source before the commands themselves
	// are copied.
	m_xCommandManager.SetActionButtonCount(pxButton->m_xCommandManager.m_uNumActionButtonCommands);
	m_xCommandManager.Copy(&pxButton->m_xCommandManager);
	m_fMinTimeBeforeActive = pxButton->m_fMinTimeBeforeActive;
	m_fTimeBeforeAutoclick = pxButton->m_fTimeBeforeAutoclick;
}

bool Kelvo_GUIMenu_Widget_Button::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													   u32 uVersion)
{
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	// The version decides what follows these two fields: version 1 has a single command, 2 and up
	// a whole command manager, 3 and up also the two delays. Older records leave the delays as
	// they were.
	rxStream >> m_uHashLinkToObject >> m_uButtonFlags;
	if (uVersion == 1)
	{
		m_xCommandManager.SetActionButtonCount(1);
		Kelvo_GUIMenu_ActionButtonCommand* pxEntry = m_xCommandManager.GetActionButtonCommandData(0);
		if (!pxEntry || !pxEntry->m_xCommand.ReadFromChunkStream(rxStream))
		{
			LogRecordFault(rxStream, "button's command refused");
			return false;
		}
		// A version 1 record stores no action with its command, so the default one is filled in.
		pxEntry->m_uButtonAction = Kelvo_GUIMenu_ActionButtonCommand::DEFAULT_ACTION;
	}
	else if (uVersion >= 2 && !m_xCommandManager.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "button's command manager refused");
		return false;
	}
	if (uVersion >= 3)
		rxStream >> m_fMinTimeBeforeActive >> m_fTimeBeforeAutoclick;
	return CheckRecord(rxStream, "button record");
}
