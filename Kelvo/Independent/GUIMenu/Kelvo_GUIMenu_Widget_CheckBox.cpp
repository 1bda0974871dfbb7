/*
 * Keeps an on/off value in step between the player, the game and a console variable. The value is
 * loaded from the variable when the page opens, and the game is then asked for its own, which may
 * replace it through OnDataChange. Toggles by click or by left and right go out through
 * ReportChange, while values that arrive by message are stored without being posted again.
 * Rendering picks the children that suit both the current state and the value.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_CheckBox.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;
} // namespace

Kelvo_GUIMenu_Widget_CheckBox::Kelvo_GUIMenu_Widget_CheckBox() { m_uType = KELVO_GUIMENU_TYPE_WIDGET_CHECKBOX; }

void Kelvo_GUIMenu_Widget_CheckBox::Render(u32 uStateMask)
{
	if (GetFlag(FLAG_HIDDEN))
		return;
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		// A child must pass both tests: its actions must include the box's state, and its display
		// condition must hold for 1 (on) or 0 (off). The box's own state is then added to the mask
		// the child is drawn with.
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		if (!pxChild->IsActionEnabled(m_uCurrentState) || !pxChild->IsDisplayConditionMet(m_bIsOn ? 1 : 0))
			continue;
		pxChild->Render(uStateMask | m_uCurrentState);
		Kelvo_Render::Platform_FlushDisplay();
	}
}

void Kelvo_GUIMenu_Widget_CheckBox::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Root::Update(fDeltaTime);
	SettleState();
}

void Kelvo_GUIMenu_Widget_CheckBox::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	if (const auto* pxBox = dynamic_cast<const Kelvo_GUIMenu_Widget_CheckBox*>(pxSource))
	{
		m_xConsoleVar.Copy(&pxBox->m_xConsoleVar);
		m_uCheckboxFlags = pxBox->m_uCheckboxFlags;
	}
}

void Kelvo_GUIMenu_Widget_CheckBox::ReportChange()
{
	ChangeFlag(FLAG_REPORT_CHANGES, true);
	Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_CHANGED, m_bIsOn ? 1 : 0);
	m_xConsoleVar.SetBoolValue(m_bIsOn);
}

u32 Kelvo_GUIMenu_Widget_CheckBox::ProcessInputActivity(u32 uInput)
{
	if (!(m_uCheckboxFlags & CHECKBOX_FLAG_LEFT_RIGHT))
		return Kelvo_GUIMenu_Widget_Base::ProcessInputActivity(uInput);
	// Up and down are tried first, and a move that succeeds ends the call, so one input never both
	// leaves the box and toggles it.
	if (const u32 uMoved = ProcessNavigationInput(uInput & (System::INPUT_UP | System::INPUT_DOWN)))
		return uMoved;
	// Left wins when both directions arrive: left and right together flip the value once and only
	// left is returned as used. Either direction flips the value; neither stands for a fixed on or
	// off.
	const u32 uToggle = (uInput & System::INPUT_LEFT) ? System::INPUT_LEFT : uInput & System::INPUT_RIGHT;
	if (uToggle == 0)
		return 0;
	m_bIsOn = !m_bIsOn;
	ReportChange();
	return uToggle;
}

u32 Kelvo_GUIMenu_Widget_CheckBox::OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uData == System::INPUT_SELECT && !(m_uCheckboxFlags & CHECKBOX_FLAG_LEFT_RIGHT))
	{
		m_bIsOn = !m_bIsOn;
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
	}
	// Reached by every click, including one that has not changed the value, such as a select in
	// left/right mode.
	ReportChange();
	return 1;
}

u32 Kelvo_GUIMenu_Widget_CheckBox::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	m_xConsoleVar.GetBoolValue(m_bIsOn);
	Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_REQUEST, 0);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_CheckBox::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (GetFlag(FLAG_REPORT_ON_DEINIT))
	{
		// Sends what ReportChange sends, but leaves the report flag as it is.
		Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_CHANGED, m_bIsOn ? 1 : 0);
		m_xConsoleVar.SetBoolValue(m_bIsOn);
	}
	return 1;
}

u32 Kelvo_GUIMenu_Widget_CheckBox::OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	if (pxMsg->WidgetType != KELVO_GUIMENU_TYPE_WIDGET_CHECKBOX)
		return 1;
	m_bIsOn = pxMsg->uData != 0;
	// The variable follows, but nothing is posted, so two boxes that feed each other cannot send
	// changes back and forth forever.
	m_xConsoleVar.SetBoolValue(m_bIsOn);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_CheckBox::OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	// The answer goes to whoever asked, not to the game by default.
	Post(pxMsg->uFromID, Notify::ACTION_DATA_CHANGED, m_bIsOn ? 1 : 0);
	return 1;
}

bool Kelvo_GUIMenu_Widget_CheckBox::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
														 u32 uVersion)
{
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	if (uVersion >= 1 && !m_xConsoleVar.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "check box's console variable refused");
		return false;
	}
	// Records older than version 2 leave the flags alone; at their default of 0, select is what
	// toggles the box.
	if (uVersion >= 2)
		rxStream >> m_uCheckboxFlags;
	return CheckRecord(rxStream, "check box record");
}
