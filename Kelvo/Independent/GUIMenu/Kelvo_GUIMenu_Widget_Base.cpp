/*
 * Gives menu widgets their shared behaviour, from input to display. ProcessInputActivity turns
 * input bits into notifications posted through the message pump; Whisper takes a notification to
 * the widget it is addressed to, HandleMessage chooses the handler, and handlers change
 * m_uCurrentState, which decides the children Render draws. Update ends the short roll states, so
 * a roll-in can show as ROLL_ON and then as HILIGHTED. The remaining functions are helpers for the
 * widget kinds: rounding and packing of values, list and repeat logic, record checks and searches
 * through children and parents.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_CommandManager.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;

// The input bits of the four directions, in the order they are looked at, with their exits.
struct Direction
{
	u32 m_uBit;
	u32 m_uExit;
};
constexpr Direction kaxDirections[] = {
	{System::INPUT_UP, KELVO_GUIMENU_UI_NAV_EXIT_UP},
	{System::INPUT_DOWN, KELVO_GUIMENU_UI_NAV_EXIT_DOWN},
	{System::INPUT_LEFT, KELVO_GUIMENU_UI_NAV_EXIT_LEFT},
	{System::INPUT_RIGHT, KELVO_GUIMENU_UI_NAV_EXIT_RIGHT},
};
constexpr u32 kuFirstActionBit = 5, kuLastActionBit = 13;

const char* NameOf(const Kelvo_GUIMenu_Root& rxObject) { return rxObject.m_xName.Buffer ? rxObject.m_xName.Buffer : ""; }
} // namespace

s32 Kelvo_GUIMenu_Widget_Base::RoundHalfAway(f32 fValue)
{
	// The cast truncates toward zero, so half is added on the value's own side: 2.5 becomes 3 and
	// -2.5 becomes -3. The result must fit an s32.
	return s32(fValue > 0.0f ? fValue + 0.5f : fValue - 0.5f);
}

u32 Kelvo_GUIMenu_Widget_Base::ReportWord(f64 dValue)
{
	// NaN is handled first because clamp would let it through to an undefined conversion. The
	// clamp keeps the s64 cast in range, and the narrowing to u32 then wraps: -1.0 is reported as
	// 0xFFFFFFFF.
	if (std::isnan(dValue))
		return 0;
	return u32(s64(std::round(std::clamp(dValue, -4294967296.0, 4294967296.0))));
}

u32 Kelvo_GUIMenu_Widget_Base::PackColourRGBA(const Kelvo_RGBA& rxColour)
{
	// Channels are expected between 0 and 1, as the mask keeps the low byte and does not clamp.
	// Red 1, green 0.5, blue 0 and alpha 1 pack to 0xFF8000FF, since 127.5 rounds to 128.
	auto Byte = [](f32 f) { return u32(RoundHalfAway(f * 255.0f)) & 0xFFu; };
	return Byte(rxColour.m_fR) << 24 | Byte(rxColour.m_fG) << 16 | Byte(rxColour.m_fB) << 8 | Byte(rxColour.m_fA);
}

Kelvo_GUIMenu_Widget_Base::FlashGuard::FlashGuard(Kelvo_GUIMenu_Root* pxArrow, f32 fCountdown,
												   const Kelvo_RGBA& rxFlash)
	: m_pxArrow(pxArrow)
{
	if (!m_pxArrow)
		return;
	// Saved even when no flash is due, because the destructor restores the colour either way. The
	// arrow is not owned and must outlive the guard.
	m_uSaved = PackColourRGBA(*m_pxArrow->GetColour());
	if (fCountdown > 0.0f)
		m_pxArrow->SetColour(rxFlash);
}

Kelvo_GUIMenu_Widget_Base::FlashGuard::~FlashGuard()
{
	if (m_pxArrow)
		m_pxArrow->SetColour(m_uSaved);
}

void Kelvo_GUIMenu_Widget_Base::Render(u32 uStateMask)
{
	if (GetFlag(FLAG_HIDDEN))
		return;
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		if (!pxChild->IsActionEnabled(m_uCurrentState))
			continue;
		pxChild->Render(uStateMask | m_uCurrentState);
		Kelvo_Render::Platform_FlushDisplay();
	}
}

void Kelvo_GUIMenu_Widget_Base::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Root::Update(fDeltaTime);
	if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_ROLL_ON)
		m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_HILIGHTED;
	else if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_ROLL_OFF)
		m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_DEFAULT;
}

// Unlike Update this also ends CLICKED; DISABLED and EDITING are left alone by both.
void Kelvo_GUIMenu_Widget_Base::SettleState()
{
	if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_ROLL_OFF)
		m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_DEFAULT;
	else if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_CLICKED || m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_ROLL_ON)
		m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_HILIGHTED;
}

void Kelvo_GUIMenu_Widget_Base::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Root::Copy(pxSource);
	if (const auto* pxWidget = dynamic_cast<const Kelvo_GUIMenu_Widget_Base*>(pxSource))
		m_bCanBeSelectable = pxWidget->m_bCanBeSelectable;
}

void Kelvo_GUIMenu_Widget_Base::RecurseCalcWorldPosOnChildren()
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		m_ppxContainerParts[i]->CalculateWorldPos();
		m_ppxContainerParts[i]->RecurseCalcWorldPosOnChildren();
	}
}

void Kelvo_GUIMenu_Widget_Base::SetHiddenByConditionVar(bool bHidden)
{
	ChangeFlag(FLAG_HIDDEN_BY_CONDITION, bHidden);
	// GetNavExitID passes over the widget while this is false. Showing the widget again sets it to
	// true whatever it was before, but m_bCanBeSelectable is untouched and still counts in
	// IsSelectable.
	m_bSelectable = !bHidden;
}

bool Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													 u32 uVersion)
{
	if (!Kelvo_GUIMenu_Root::ReadFromChunkStream(rxStream, pxParent, uVersion))
		return false;
	const u32 uWidgetVersion = ReadVersionNumber(rxStream);
	if (CheckVersionNumber(uWidgetVersion, KELVO_GUIMENU_TYPE_WIDGET_BASE))
	{
		for (u32& ruExit : m_auHashNavID)
			rxStream >> ruExit;
		// Version 0 records have no such byte, and the flag then keeps its value.
		if (uWidgetVersion >= 1)
			rxStream >> m_bCanBeSelectable;
	}
	return CheckRecord(rxStream, "widget base part");
}

u32 Kelvo_GUIMenu_Widget_Base::HandleMessage(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	const bool bDisabled = m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_DISABLED;
	switch (pxMsg->uActionType & Notify::ACTION_MASK)
	{
	case Notify::ACTION_DATA_CHANGED: return OnDataChange(pxMsg);
	case Notify::ACTION_DATA_REQUEST: return OnDataRequest(pxMsg);
	case Notify::ACTION_CLICKED: return bDisabled ? 0 : OnClicked(pxMsg);
	case Notify::ACTION_ROLL_IN:
		// Recorded even while disabled, so that StockEnable can later choose between HILIGHTED and
		// DEFAULT.
		m_bIsFocusedObject = true;
		return bDisabled ? 0 : OnRollIn(pxMsg);
	case Notify::ACTION_ROLL_OUT:
		m_bIsFocusedObject = false;
		return bDisabled ? 0 : OnRollOut(pxMsg);
	case Notify::ACTION_ENABLE: return OnEnable(pxMsg);
	case Notify::ACTION_INIT: return OnInit(pxMsg);
	case Notify::ACTION_DEINIT: return OnDeInit(pxMsg);
	default: return 0;
	}
}

u32 Kelvo_GUIMenu_Widget_Base::Whisper(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	u32 uAnswer = 0;
	if (pxMsg->uToID == m_uHashID || pxMsg->uToID == Notify::TO_EVERYONE)
	{
		uAnswer = HandleMessage(pxMsg);
		// A nonzero answer ends an addressed search. An answer of 0, as a disabled widget gives to
		// a click, lets it go on to the children.
		if (uAnswer != 0 && pxMsg->uToID != Notify::TO_EVERYONE)
			return uAnswer;
	}
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		uAnswer = m_ppxContainerParts[i]->Whisper(pxMsg);
		// Children end the search with exactly 1, so a handler that has dealt with an addressed
		// notification needs to answer 1. For a broadcast the value returned is just the last
		// answer.
		if (uAnswer == 1 && pxMsg->uToID != Notify::TO_EVERYONE)
			break;
	}
	return uAnswer;
}

u32 Kelvo_GUIMenu_Widget_Base::OnInit(const Kelvo_Message_GUIMenu_Notify*)
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		const Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		// Children with type codes outside 2000 to 2999 are not sent init.
		if (pxChild->GetType() >= 2000 && pxChild->GetType() <= 2999)
			Kelvo_GUIMenu_MessagePump::PostMessage(pxChild->m_uHashID, m_uHashID, Notify::ACTION_INIT, 0, 0);
	}
	m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_DEFAULT;
	return 0;
}

u32 Kelvo_GUIMenu_Widget_Base::StockRollIn()
{
	m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_ROLL_ON;
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Base::StockRollOut()
{
	m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_ROLL_OFF;
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Base::StockEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uData == 0)
		m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_DISABLED;
	else
		m_uCurrentState = m_bIsFocusedObject ? KELVO_GUIMENU_WIDGET_STATE_HILIGHTED : KELVO_GUIMENU_WIDGET_STATE_DEFAULT;
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Base::GetNavExitID(u32 uExit) const
{
	u32 auVisited[MAX_NAV_CHAIN] = {};
	return GetNavExitID_Internal(uExit, auVisited, 0);
}

// The caller supplies puVisited with room for MAX_NAV_CHAIN ids, and the depth test comes before
// each store to stay within it. If the exit leads to unselectable widget 7 and the same exit of 7
// leads to 9, the answer is 9 when it can be selected; if it cannot and leads back to 7, that id
// is found in the list and the answer is 0.
u32 Kelvo_GUIMenu_Widget_Base::GetNavExitID_Internal(u32 uExit, u32* puVisited, u32 uDepth) const
{
	// A loop rather than recursion: the chain continues from each widget passed over.
	const Kelvo_GUIMenu_Widget_Base* pxFrom = this;
	for (;;)
	{
		const u32 uTarget = uExit < KELVO_GUIMENU_UI_NAV_EXIT_MAX ? pxFrom->m_auHashNavID[uExit] : 0;
		if (uTarget == 0 || std::find(puVisited, puVisited + uDepth, uTarget) != puVisited + uDepth)
			return 0;
		const auto* pxWidget = dynamic_cast<const Kelvo_GUIMenu_Widget_Base*>(System::FindWidgetObjectByID(uTarget));
		if (!pxWidget || pxWidget->IsSelectable() || uDepth >= MAX_NAV_CHAIN)
			return uTarget;
		puVisited[uDepth++] = uTarget;
		pxFrom = pxWidget;
	}
}

u32 Kelvo_GUIMenu_Widget_Base::CountNavExits() const
{
	u32 uCount = 0;
	for (u32 uExit = 0; uExit < KELVO_GUIMENU_UI_NAV_EXIT_MAX; ++uExit)
		uCount += GetNavExitID(uExit) != 0 ? 1 : 0;
	return uCount;
}

u32 Kelvo_GUIMenu_Widget_Base::ProcessNavigationInput(u32 uInput)
{
	for (const Direction& rxDirection : kaxDirections)
	{
		if (!(uInput & rxDirection.m_uBit))
			continue;
		const u32 uTarget = GetNavExitID(rxDirection.m_uExit);
		if (uTarget != 0)
		{
			Kelvo_GUIMenu_MessagePump::PostMessage(uTarget, m_uHashID, Notify::ACTION_ROLL_IN, 0, 0);
			Kelvo_GUIMenu_MessagePump::PostMessage(m_uHashID, m_uHashID, Notify::ACTION_ROLL_OUT, 0, 0);
		}
		Kelvo_GUIMenu_Audio::Play(uTarget != 0 ? KELVO_GUIMENU_AUDIO_NAVIGATE : KELVO_GUIMENU_AUDIO_BLOCKED);
		// The direction counts as used even when blocked, and other directions in the same input
		// are not looked at.
		return rxDirection.m_uBit;
	}
	return 0;
}

u32 Kelvo_GUIMenu_Widget_Base::ProcessInputActivity(u32 uInput)
{
	u32 uResult = ProcessNavigationInput(uInput);
	u32 uClick = 0;
	if (uInput & System::INPUT_SELECT)
		uClick = System::INPUT_SELECT;
	// Each match overwrites the one before, so the highest bit wins, over select as well: select
	// with bits 5 and 7 clicks with 0x80.
	for (u32 uBit = kuFirstActionBit; uBit <= kuLastActionBit; ++uBit)
	{
		if (uInput & (1u << uBit))
			uClick = 1u << uBit;
	}
	// The mask is select plus 0x4000 - 0x20 = 0x3FE0, which is bits 5 to 13, so each of these
	// buttons pressed is reported as used though at most one click is posted.
	uResult |= uInput & (System::INPUT_SELECT | ((1u << (kuLastActionBit + 1)) - (1u << kuFirstActionBit)));
	if (uClick != 0)
		Post(m_uHashID, Notify::ACTION_CLICKED, uClick);
	return uResult;
}

// With 10 entries and 4 shown, selection 2 starts at 0, 5 starts at 5, and 8 starts at 6 to keep
// the window full. The test against uDisplayed comes last, so a list of 3 in a window of 4 starts
// at 0.
u32 Kelvo_GUIMenu_Widget_Base::ListWindowStart(u32 uSelection, u32 uCount, u32 uDisplayed)
{
	// The difference is unsigned: while the count is below the displayed count it never applies.
	u32 uStart = uSelection;
	if (uSelection > uCount - uDisplayed)
		uStart = uCount - uDisplayed;
	if (uSelection < uDisplayed)
		uStart = 0;
	return uStart;
}

void Kelvo_GUIMenu_Widget_Base::ListClicked(u32 uAction, u32 uSelection, u32 uListType,
											 const Kelvo_GUIMenu_CommandManager& rxCommands) const
{
	if (GetFlag(FLAG_REPORT_CHANGES) && uAction == System::INPUT_SELECT)
	{
		// Posted directly because Post would send m_uType in place of the list type.
		Kelvo_GUIMenu_MessagePump::PostMessage(Notify::OUTSIDE_MENUS, m_uHashID, Notify::ACTION_DATA_CHANGED, uListType,
											   uSelection);
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_NAVIGATE);
	}
	rxCommands.Execute(uAction, int(uSelection));
}

void Kelvo_GUIMenu_Widget_Base::Post(u32 uToID, u32 uAction, u32 uData) const
{
	Kelvo_GUIMenu_MessagePump::PostMessage(uToID, m_uHashID, uAction, m_uType, uData);
}

// The caller keeps the phase and delay between calls. A call fires at most once, and overshoot is
// carried on: a delay of -0.05 with 0.2 added leaves 0.15 to wait.
bool Kelvo_GUIMenu_Widget_Base::AutoRepeat(bool bHeld, f32 fElapsed, u32& ruPhase, f32& rfCurrentDelay,
										   f32 fInitialDelay, f32 fSecondaryDelay)
{
	if (!bHeld)
	{
		ruPhase = 0;
		rfCurrentDelay = 0.0f;
		return false;
	}
	switch (ruPhase)
	{
	case 0:
		rfCurrentDelay = fInitialDelay;
		ruPhase = 1;
		return true;
	case 1:
		rfCurrentDelay -= fElapsed;
		if (rfCurrentDelay >= 0.0f)
			return false;
		ruPhase = 2;
		rfCurrentDelay += fSecondaryDelay;
		return true;
	default:
		rfCurrentDelay -= fElapsed;
		if (rfCurrentDelay >= 0.0f)
			return false;
		rfCurrentDelay += fSecondaryDelay;
		return true;
	}
}

void Kelvo_GUIMenu_Widget_Base::WriteVarByType(const Kelvo_GUIMenu_ConsoleVar& rxVar, f64 dValue)
{
	if (rxVar.IsBlank())
		return;
	const Kelvo_CommandConsole_VarRepository::Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(rxVar.m_xConsoleVarName.Buffer);
	if (!pxVar)
		return;
	if (pxVar->m_eType == Kelvo_CommandConsole_VarRepository::Var::TYPE_INT)
	{
		// Truncated in a wide type and kept within the variable's limits, so that no value converts
		// past the range of an int.
		const f64 dLow = std::min(pxVar->m_xData.iLowerLimit, pxVar->m_xData.iUpperLimit);
		const f64 dHigh = std::max(pxVar->m_xData.iLowerLimit, pxVar->m_xData.iUpperLimit);
		// NaN is written as the lower limit. With limits 0 and 10, 2.9 becomes 2 and 12.7 becomes
		// 10; min and max above order the limits, as clamp needs the low one first.
		const f64 dTruncated = std::isnan(dValue) ? dLow : std::trunc(dValue);
		rxVar.SetIntValue(int(std::clamp(dTruncated, dLow, dHigh)));
	}
	else if (pxVar->m_eType == Kelvo_CommandConsole_VarRepository::Var::TYPE_FLOAT)
		rxVar.SetFloatValue(f32(dValue));
}

void Kelvo_GUIMenu_Widget_Base::LogRecordFault(Kelvo_Chunk_Stream& rxStream, const char* szReason) const
{
	Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
					   "menu widget \"%s\" of type %u: %s, the rest of the chunk skipped", NameOf(*this), m_uType,
					   szReason);
}

bool Kelvo_GUIMenu_Widget_Base::CheckRecord(Kelvo_Chunk_Stream& rxStream, const char* szKind) const
{
	// One test covers the group of reads before it, so callers make it before they act on a count
	// or a frame just read.
	if (!rxStream.HasReadFailed())
		return true;
	char acReason[64];
	std::snprintf(acReason, sizeof(acReason), "%s cut short", szKind);
	LogRecordFault(rxStream, acReason);
	return false;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Widget_Base::FindDirectChild(u32 uID, u32 uType) const
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		if (pxChild->m_uHashID == uID && (uType == 0 || pxChild->GetType() == uType))
			return pxChild;
	}
	return nullptr;
}

s32 Kelvo_GUIMenu_Widget_Base::IndexOfChild(const Kelvo_GUIMenu_Root* pxChild) const
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		if (m_ppxContainerParts[i] == pxChild)
			return s32(i);
	}
	return -1;
}

Kelvo_GUIMenu_Menu_Page* Kelvo_GUIMenu_Widget_Base::OwnerPage() const
{
	// By its class: a page being deleted (deleting its children) is a page no more.
	for (Kelvo_GUIMenu_Root* pxUp = m_pxParent; pxUp; pxUp = pxUp->m_pxParent)
	{
		// The walk ends at the nearest page: if the cast fails there, the answer is null and no
		// page further up is tried.
		if (pxUp->GetType() == KELVO_GUIMENU_TYPE_MENU_PAGE)
			return dynamic_cast<Kelvo_GUIMenu_Menu_Page*>(pxUp);
	}
	return nullptr;
}

Kelvo_GUIMenu_Menu_Page* Kelvo_GUIMenu_Widget_Base::LoadedPage() const
{
	Kelvo_GUIMenu_Menu_Page* pxPage = OwnerPage();
	// A null owner skips the loop, and the page is matched by its pointer against the system's
	// slots.
	for (u32 uSlot = 0; pxPage && uSlot < System::s_uMenuPageCount; ++uSlot)
	{
		if (System::s_apxMenuPages[uSlot] == pxPage)
			return pxPage;
	}
	return nullptr;
}
