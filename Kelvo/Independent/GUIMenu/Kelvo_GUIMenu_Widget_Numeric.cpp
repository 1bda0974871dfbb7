/*
 * Lets a player step a number up and down and keeps it in line with a console variable and the
 * game. OnInit takes the range and value from the variable, ProcessInputActivity steps the value
 * and writes it back, and Update turns it into the feedback child's text. Update also stores the
 * frame time used by the auto-repeat and runs down the flash times that Render shows.
 * Notifications can set or ask for the same value. The arrow and text pointers refer to the
 * widget's own children, found by id on loading and by index on copying.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Numeric.h"

#include <algorithm>
#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;
typedef Kelvo_CommandConsole_VarRepository::Var Var;

constexpr u32 kuIntegerChars = 64, kuPatternChars = 16, kuFloatChars = 256;

} // namespace

Kelvo_GUIMenu_Widget_Numeric::Kelvo_GUIMenu_Widget_Numeric() { m_uType = KELVO_GUIMENU_TYPE_WIDGET_NUMERIC; }

bool Kelvo_GUIMenu_Widget_Numeric::HandleInputAutoRepeat(bool bHeld)
{
	return AutoRepeat(bHeld, m_fElapsedTime, m_uButtonRepeatPhase, m_fCurrentRepeatDelay, m_fInitialRepeatDelay,
					  m_fSecondaryRepeatDelay);
}

void Kelvo_GUIMenu_Widget_Numeric::Render(u32 uStateMask)
{
	// Both guards are locals, so they stay alive until the base class has drawn the widget, arrows
	// included.
	FlashGuard xDec(m_pxDecImage, m_fDecFlashTimerCountdown, m_xFlashColour);
	FlashGuard xInc(m_pxIncImage, m_fIncFlashTimerCountdown, m_xFlashColour);
	Kelvo_GUIMenu_Widget_Base::Render(uStateMask);
}

void Kelvo_GUIMenu_Widget_Numeric::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Root::Update(fDeltaTime);
	// Forced again each frame, so that a change of state made elsewhere does not end the editing.
	if (m_uNumericFlags & NUMERIC_FLAG_ALWAYS_EDITING)
		m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_EDITING;
	// The time of one frame, not a running total; HandleInputAutoRepeat hands it to AutoRepeat.
	m_fElapsedTime = fDeltaTime;
	SettleState();
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->Update(fDeltaTime);
	// The countdown stops at the first value not above zero, so it can rest slightly negative: 0.1
	// less four frames of 0.03 gives -0.02.
	if (m_fDecFlashTimerCountdown > 0.0f)
		m_fDecFlashTimerCountdown -= fDeltaTime;
	if (m_fIncFlashTimerCountdown > 0.0f)
		m_fIncFlashTimerCountdown -= fDeltaTime;
	ShowValue();
}

// With NUMERIC_FLAG_FOLLOW_VAR the variable replaces the current value on each call, so a step
// lasts only because ProcessInputActivity writes it to the variable too. Without a feedback child
// the function returns first and the variable is not read.
void Kelvo_GUIMenu_Widget_Numeric::ShowValue()
{
	if (!m_pxFeedbackText)
		return;
	char acText[kuFloatChars] = {};
	if (m_bDisplayAsInteger)
	{
		if (m_uNumericFlags & NUMERIC_FLAG_FOLLOW_VAR)
		{
			int iValue = 0;
			m_xConsoleVar.GetIntValue(iValue);
			m_fCurrentValue = f32(iValue);
		}
		std::snprintf(acText, kuIntegerChars, "%d", RoundHalfAway(m_fCurrentValue));
	}
	else
	{
		if (m_uNumericFlags & NUMERIC_FLAG_FOLLOW_VAR)
			m_xConsoleVar.GetFloatValue(m_fCurrentValue);
		char acPattern[kuPatternChars];
		// Builds the format for the next call: a precision of 3 gives "%2.3f", which shows 1.5 as
		// "1.500". Even a ten-digit precision would need only 15 characters with the terminator.
		std::snprintf(acPattern, sizeof(acPattern), "%c2.%uf", '%', m_uFloatingPointPrecision);
		std::snprintf(acText, sizeof(acText), acPattern, double(m_fCurrentValue));
	}
	char16_t awcText[kuFloatChars] = {};
	// The array starts zeroed and the last place is not written, so the text stays terminated.
	for (u32 i = 0; i + 1 < kuFloatChars && acText[i]; ++i)
		awcText[i] = char16_t(u8(acText[i]));
	m_pxFeedbackText->SetText(awcText);
}

// Outside editing, the input goes to navigation, and select starts editing unless the widget is
// disabled. While editing, the held left and right bits are returned even when the auto-repeat
// does not fire.
u32 Kelvo_GUIMenu_Widget_Numeric::ProcessInputActivity(u32 uInput)
{
	if (m_uCurrentState != KELVO_GUIMENU_WIDGET_STATE_EDITING)
	{
		u32 uResult = ProcessNavigationInput(uInput);
		if ((uInput & System::INPUT_SELECT) && m_uCurrentState != KELVO_GUIMENU_WIDGET_STATE_DISABLED)
		{
			uResult |= System::INPUT_SELECT;
			m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_EDITING;
		}
		return uResult;
	}
	u32 uResult = uInput & (System::INPUT_LEFT_HELD | System::INPUT_RIGHT_HELD);
	// Also called with false when neither direction is held, so that the auto-repeat learns of the
	// release.
	const bool bFire = HandleInputAutoRepeat(uResult != 0);
	const bool bLeft = bFire && (uInput & System::INPUT_LEFT_HELD);
	const bool bRight = bFire && (uInput & System::INPUT_RIGHT_HELD);
	// Left wins when both are held. A step that would pass a limit lands on it: from 0.2, with a
	// step of 0.3 and a minimum of 0, the value becomes 0. When a step fires, select and back are
	// not looked at in that call.
	if (bLeft)
	{
		m_fCurrentValue = std::max(m_fCurrentValue - m_fStepValue, m_fMinValue);
		WriteVarByType(m_xConsoleVar, m_fCurrentValue);
		m_fDecFlashTimerCountdown = m_fFlashTimerStartVal;
	}
	else if (bRight)
	{
		m_fCurrentValue = std::min(m_fCurrentValue + m_fStepValue, m_fMaxValue);
		WriteVarByType(m_xConsoleVar, m_fCurrentValue);
		m_fIncFlashTimerCountdown = m_fFlashTimerStartVal;
	}
	else if ((uInput & (System::INPUT_SELECT | System::INPUT_BACK)) && !(m_uNumericFlags & NUMERIC_FLAG_ALWAYS_EDITING))
	{
		m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_HILIGHTED;
		uResult |= (uInput & System::INPUT_SELECT) ? u32(System::INPUT_SELECT) : u32(System::INPUT_BACK);
	}
	return uResult;
}

// A blank name, an unknown variable or one of another type leaves the range and the value as they
// were. The limits are sorted, because stepping clamps against each end separately and needs them
// in order.
void Kelvo_GUIMenu_Widget_Numeric::InitFromConsoleVar()
{
	if (m_xConsoleVar.IsBlank())
		return;
	const Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(m_xConsoleVar.m_xConsoleVarName.Buffer);
	if (!pxVar)
		return;
	if (pxVar->m_eType == Var::TYPE_INT)
	{
		m_fMinValue = f32(std::min(pxVar->m_xData.iLowerLimit, pxVar->m_xData.iUpperLimit));
		m_fMaxValue = f32(std::max(pxVar->m_xData.iLowerLimit, pxVar->m_xData.iUpperLimit));
		int iValue = 0;
		m_xConsoleVar.GetIntValue(iValue);
		m_fCurrentValue = f32(iValue);
	}
	else if (pxVar->m_eType == Var::TYPE_FLOAT)
	{
		m_fMinValue = std::min(pxVar->m_xData.fLowerLimit, pxVar->m_xData.fUpperLimit);
		m_fMaxValue = std::max(pxVar->m_xData.fLowerLimit, pxVar->m_xData.fUpperLimit);
		m_xConsoleVar.GetFloatValue(m_fCurrentValue);
	}
}

u32 Kelvo_GUIMenu_Widget_Numeric::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	InitFromConsoleVar();
	// Posted after the variable has been read, so that a value the game sends in answer replaces
	// the variable's and not the reverse.
	Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_REQUEST, 0);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Numeric::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (GetFlag(FLAG_REPORT_ON_DEINIT))
	{
		WriteVarByType(m_xConsoleVar, m_fCurrentValue);
		Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_CHANGED, ReportWord(f64(m_fCurrentValue) * 100.0));
	}
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Numeric::OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	// The upper 16 bits of the action choose the operation: 0x10001 shifted down gives 1, the only
	// one taken here. Other messages change nothing.
	if (pxMsg->WidgetType != m_uType || (pxMsg->uActionType >> 16) != 1)
		return 1;
	m_fCurrentValue = f32(pxMsg->uData);
	WriteVarByType(m_xConsoleVar, m_fCurrentValue);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Numeric::OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	Post(pxMsg->uFromID, Notify::ACTION_DATA_CHANGED, ReportWord(f64(m_fCurrentValue) * 1000.0));
	return 1;
}

void Kelvo_GUIMenu_Widget_Numeric::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	const auto* pxNumeric = dynamic_cast<const Kelvo_GUIMenu_Widget_Numeric*>(pxSource);
	if (!pxNumeric)
		return;
	m_fMinValue = std::min(pxNumeric->m_fMinValue, pxNumeric->m_fMaxValue);
	m_fMaxValue = std::max(pxNumeric->m_fMinValue, pxNumeric->m_fMaxValue);
	// A step as large as the whole range passes, and a larger one leaves the old step: in a range
	// of 0 to 1, a step of 1 is taken and 2 is not.
	if (!(pxNumeric->m_fStepValue > m_fMaxValue - m_fMinValue))
		m_fStepValue = pxNumeric->m_fStepValue;
	if (pxNumeric->m_uFloatingPointPrecision <= MAX_PRECISION)
		m_uFloatingPointPrecision = pxNumeric->m_uFloatingPointPrecision;
	m_fFlashTimerStartVal = pxNumeric->m_fFlashTimerStartVal;
	m_xConsoleVar.Copy(&pxNumeric->m_xConsoleVar);
	m_uNumericFlags = pxNumeric->m_uNumericFlags;
	// The arrows and the text are the copy's own children at the source's places.
	auto OwnAt = [this](s32 iIndex, u32 uType) -> Kelvo_GUIMenu_Root* {
		// The source's pointers refer to its own children, so only the index is carried over. The
		// type check is what makes the static_casts below valid; no match gives null.
		Kelvo_GUIMenu_Root* pxChild = iIndex >= 0 ? GetContainerItem(u32(iIndex)) : nullptr;
		return pxChild && pxChild->GetType() == uType ? pxChild : nullptr;
	};
	m_pxDecImage = static_cast<Kelvo_GUIMenu_Element_Image*>(
		OwnAt(pxNumeric->IndexOfChild(pxNumeric->m_pxDecImage), KELVO_GUIMENU_TYPE_ELEMENT_IMAGE));
	m_pxIncImage = static_cast<Kelvo_GUIMenu_Element_Image*>(
		OwnAt(pxNumeric->IndexOfChild(pxNumeric->m_pxIncImage), KELVO_GUIMENU_TYPE_ELEMENT_IMAGE));
	m_pxFeedbackText = static_cast<Kelvo_GUIMenu_Element_Text*>(
		OwnAt(pxNumeric->IndexOfChild(pxNumeric->m_pxFeedbackText), KELVO_GUIMENU_TYPE_ELEMENT_TEXT));
}

bool Kelvo_GUIMenu_Widget_Numeric::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
														u32 uVersion)
{
	// The children are read first, since the record names the arrows and the text by id and
	// FindDirectChild must be able to find them.
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	f32 fMax = 0.0f, fMin = 0.0f, fStep = 0.0f, fFlashTime = 0.0f;
	Kelvo_RGBA xFlash;
	u32 uInteger = 0, uPrecision = 0, uDec = 0, uInc = 0, uText = 0;
	rxStream >> fMax >> fMin >> fStep >> xFlash.m_fR >> xFlash.m_fG >> xFlash.m_fB >> xFlash.m_fA >> fFlashTime >>
		uInteger >> uPrecision >> uDec >> uInc >> uText;
	// Checked before the values are stored, so a refused record changes none of the members set
	// below.
	if (!CheckRecord(rxStream, "numeric record"))
		return false;
	// Each limit is tested against the other one in force, which keeps the minimum below the
	// maximum. From 0 to 1, a record with maximum 10 and minimum 2 gives 0 to 10, then 2 to 10,
	// and a current value of 0 is raised to 2.
	if (fMax > m_fMinValue)
	{
		m_fMaxValue = fMax;
		m_fCurrentValue = std::min(m_fCurrentValue, m_fMaxValue);
	}
	if (fMin < m_fMaxValue)
	{
		m_fMinValue = fMin;
		m_fCurrentValue = std::max(m_fCurrentValue, m_fMinValue);
	}
	if (!(fStep > m_fMaxValue - m_fMinValue))
		m_fStepValue = fStep;
	m_xFlashColour = xFlash;
	m_fFlashTimerStartVal = fFlashTime;
	m_bDisplayAsInteger = uInteger == 1;
	if (uPrecision <= MAX_PRECISION)
		m_uFloatingPointPrecision = uPrecision;
	// Only children of the right kinds are taken: an arrow is drawn as an image, the value as a text.
	m_pxDecImage = static_cast<Kelvo_GUIMenu_Element_Image*>(FindDirectChild(uDec, KELVO_GUIMENU_TYPE_ELEMENT_IMAGE));
	m_pxIncImage = static_cast<Kelvo_GUIMenu_Element_Image*>(FindDirectChild(uInc, KELVO_GUIMENU_TYPE_ELEMENT_IMAGE));
	m_pxFeedbackText = static_cast<Kelvo_GUIMenu_Element_Text*>(FindDirectChild(uText, KELVO_GUIMENU_TYPE_ELEMENT_TEXT));
	// The version tells which fields follow: the variable from 1, the repeat delays from 2, the
	// flags from 3. They must be read in this order, and a lower version leaves the later members
	// as they are.
	if (uVersion >= 1 && !m_xConsoleVar.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "numeric's console variable refused");
		return false;
	}
	if (uVersion >= 2)
		rxStream >> m_fInitialRepeatDelay >> m_fSecondaryRepeatDelay;
	if (uVersion >= 3)
		rxStream >> m_uNumericFlags;
	return CheckRecord(rxStream, "numeric record");
}
