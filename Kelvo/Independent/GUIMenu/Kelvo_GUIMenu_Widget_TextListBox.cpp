/*
 * Rebuilds a list of text lines in Update by running a console command once for each allowed
 * index, then places, scrolls and draws them. The command answers through a static callback, which
 * finds its list through s_pxThis, set just for the length of that loop. ProcessInputActivity
 * moves the selection and the wanted scroll offset, Update eases the drawn offset towards it, and
 * UpdateEntryObjectBounds turns the drawn offset into the clipped rectangles Render uses.
 * SetLayout must run before a line can be added, as it allocates the line and rectangle arrays;
 * m_bDirtyRect marks rectangles that must be worked out again.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_GUIMenu_Widget_TextListBox* Kelvo_GUIMenu_Widget_TextListBox::s_pxThis = nullptr;

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;

struct LodgedLine
{
	// 0 marks a slot that has not been filled; LodgeLine stores handles from 1 up.
	u32 m_uHandle = 0;
	char16_t m_awcText[Kelvo_GUIMenu_Widget_TextListBox::LODGED_LINE_CHARS] = {};
};
LodgedLine s_axLodged[Kelvo_GUIMenu_Widget_TextListBox::LODGED_LINES];
u32 s_uNextHandle = 1;
} // namespace

// The slots form a ring indexed by the handle's remainder: handle 17 lands in slot 1 and
// overwrites handle 1. Text beyond 255 characters is cut, as the last place is kept for the
// terminator.
u32 Kelvo_GUIMenu_Widget_TextListBox::LodgeLine(const char16_t* wszText)
{
	if (!wszText)
		return 0;
	// After 4294967295 the counter wraps to 0, which means no line, so numbering restarts at 1.
	if (s_uNextHandle == 0)
		s_uNextHandle = 1;
	const u32 uHandle = s_uNextHandle++;
	LodgedLine& rxLine = s_axLodged[uHandle % LODGED_LINES];
	rxLine.m_uHandle = uHandle;
	u32 i = 0;
	for (; i + 1 < LODGED_LINE_CHARS && wszText[i]; ++i)
		rxLine.m_awcText[i] = wszText[i];
	rxLine.m_awcText[i] = 0;
	return uHandle;
}

const char16_t* Kelvo_GUIMenu_Widget_TextListBox::FindLodgedLine(u32 uHandle)
{
	// The slot may have been reused, so the stored handle must match in full: 1 and 17 share slot
	// 1, and once 17 is lodged 1 is no longer found. 0 is refused separately because an unfilled
	// slot also holds 0.
	const LodgedLine& rxLine = s_axLodged[uHandle % LODGED_LINES];
	return uHandle != 0 && rxLine.m_uHandle == uHandle ? rxLine.m_awcText : nullptr;
}

Kelvo_GUIMenu_Widget_TextListBox::Kelvo_GUIMenu_Widget_TextListBox()
{
	m_uType = KELVO_GUIMENU_TYPE_WIDGET_TEXTLISTBOX;
}

Kelvo_GUIMenu_Widget_TextListBox::~Kelvo_GUIMenu_Widget_TextListBox()
{
	// A list destroyed while it is being filled must not stay reachable from
	// AddTextElementCallback.
	if (s_pxThis == this)
		s_pxThis = nullptr;
	delete[] m_pxEntries;
	delete[] m_pxBoundingRects;
}

bool Kelvo_GUIMenu_Widget_TextListBox::HandleInputAutoRepeat(bool bHeld)
{
	// The elapsed time is the one stored by the last Update, so the repeat delays run on the time
	// step given there.
	return AutoRepeat(bHeld, m_fElapsedTime, m_uButtonRepeatPhase, m_fCurrentRepeatDelay, m_fInitialRepeatDelay,
					  m_fSecondaryRepeatDelay);
}

// Builds both new arrays before freeing the old ones, then gives each line the list's current
// style and size. Those fields must therefore be set before the call; changing the font or flags
// afterwards does not reach lines that already exist.
void Kelvo_GUIMenu_Widget_TextListBox::AllocateEntryList(u32 uCount, u32)
{
	Kelvo_GUIMenu_Element_Text* pxLines = System::CreateTextElementArray(uCount);
	Kelvo_Bounding_Rectangle* pxRects = uCount ? new Kelvo_Bounding_Rectangle[uCount]() : nullptr;
	if (m_pxEntries && m_pxBoundingRects)
	{
		m_uSelectedIndex = NO_SELECTION;
		m_uEntryCount = 0;
	}
	delete[] m_pxEntries;
	delete[] m_pxBoundingRects;
	m_pxEntries = pxLines;
	m_pxBoundingRects = pxRects;
	// Matters when there were no old arrays and the count was not cleared above: it may not exceed
	// the new length.
	m_uEntryCount = std::min(m_uEntryCount, uCount);
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GUIMenu_Element_Text& rxLine = m_pxEntries[i];
		rxLine.SetFontByName(m_xFontName.Buffer);
		rxLine.m_uTextRenderFlags = m_uTextRenderFlags;
		rxLine.SetColour(*GetColour());
		rxLine.SetDims(m_xDims.width, m_fEntryGapY);
		rxLine.m_fScrollRate = m_fTextScrollRate;
	}
}

void Kelvo_GUIMenu_Widget_TextListBox::SetLayout(const Kelvo_GUIMenu_Dims& rxDims, u32 uAllowed, u32 uDisplayed)
{
	m_xDims = rxDims;
	m_uMaxDisplayedEntries = uDisplayed;
	// A height of 100 with 5 displayed lines gives 20 per line; no displayed lines gives 0 instead
	// of a division by zero.
	m_fEntryGapY = uDisplayed != 0 ? rxDims.height / f32(uDisplayed) : 0.0f;
	const u32 uOld = m_uMaxAllowedEntries;
	m_uMaxAllowedEntries = uAllowed;
	AllocateEntryList(uAllowed, uOld);
	m_bDirtyRect = true;
}

void Kelvo_GUIMenu_Widget_TextListBox::AppendLine(const char16_t* wszText)
{
	// A full list drops the line without notice, as does one that has no arrays yet.
	if (m_uEntryCount >= m_uMaxAllowedEntries || !m_pxEntries)
		return;
	m_pxEntries[m_uEntryCount++].SetText(wszText ? wszText : u"");
	m_bDirtyRect = true;
}

// Receives nothing but the text, so the list comes from s_pxThis; outside Update's loop that is
// null and the text is dropped.
void Kelvo_GUIMenu_Widget_TextListBox::AddTextElementCallback(const char16_t* wszText)
{
	Kelvo_GUIMenu_Widget_TextListBox* pxThis = s_pxThis;
	if (!pxThis || pxThis->m_uEntryCount >= pxThis->m_uMaxAllowedEntries)
		return;
	// The count is still the index the new line is about to take, so the first line of a refill is
	// selected until Update puts the former selection back.
	if (pxThis->m_uSelectedIndex == NO_SELECTION)
		pxThis->m_uSelectedIndex = pxThis->m_uEntryCount;
	pxThis->AppendLine(wszText);
}

void Kelvo_GUIMenu_Widget_TextListBox::Update(f32 fDeltaTime)
{
	m_fElapsedTime = fDeltaTime;
	Kelvo_GUIMenu_Widget_Base::Update(fDeltaTime);
	// The selection is set aside because the refill starts from an empty list, where the callback
	// would pick the first line.
	m_uOldSelectedIndex = m_uSelectedIndex;
	m_uSelectedIndex = NO_SELECTION;
	m_uEntryCount = 0;
	s_pxThis = this;
	for (u32 i = 0; i < m_uMaxAllowedEntries; ++i)
	{
		char acIndex[INDEX_CHARS];
		std::snprintf(acIndex, sizeof(acIndex), "%u", i);
		m_xPopulationFunction.Execute(acIndex, AddTextElementCallback);
	}
	s_pxThis = nullptr;
	if (m_uEntryCount != 0 && m_uOldSelectedIndex != NO_SELECTION)
		m_uSelectedIndex = std::min(m_uOldSelectedIndex, m_uEntryCount - 1);
	if (m_uCurrentState != KELVO_GUIMENU_WIDGET_STATE_DISABLED)
	{
		// Runs before the easing step, so a newly eased offset reaches the rectangles at the next
		// Update.
		UpdateEntryObjectBounds();
		if (m_fMoveDir != 0.0f)
		{
			m_bDirtyRect = true;
			// m_fDisplayTargetOffsetY is the offset being drawn and m_fDisplayListOffsetY the one
			// it moves towards, both counted in lines. At 7 lines a second, a step of 0.02 s moves
			// the view by 0.14 lines.
			m_fDisplayTargetOffsetY += m_fMoveDir * EASE_LINES_PER_SECOND * fDeltaTime;
			// Reaching or passing the goal snaps to it, so a long frame cannot overshoot.
			if ((m_fMoveDir > 0.0f && m_fDisplayTargetOffsetY >= m_fDisplayListOffsetY) ||
				(m_fMoveDir < 0.0f && m_fDisplayTargetOffsetY <= m_fDisplayListOffsetY))
			{
				m_fDisplayTargetOffsetY = m_fDisplayListOffsetY;
				m_fMoveDir = 0.0f;
			}
		}
	}
	if (m_pxDecImage)
		m_pxDecImage->ChangeFlag(FLAG_HIDDEN, m_uSelectedIndex == 0);
	if (m_pxIncImage)
		m_pxIncImage->ChangeFlag(FLAG_HIDDEN, m_uSelectedIndex == NO_SELECTION ||
												   u64(m_uSelectedIndex) + 1 >= u64(m_uMaxAllowedEntries));
	// A countdown may end slightly below 0 and rests there until the next move restarts it.
	if (m_fDecFlashTimerCountdown > 0.0f)
		m_fDecFlashTimerCountdown -= m_fElapsedTime;
	if (m_fIncFlashTimerCountdown > 0.0f)
		m_fIncFlashTimerCountdown -= m_fElapsedTime;
}

void Kelvo_GUIMenu_Widget_TextListBox::UpdateEntryObjectBounds()
{
	if (!m_bDirtyRect)
		return;
	const Kelvo_Vector_3 xWorld = GetWorldPos();
	const Kelvo_Bounding_Rectangle xBox{xWorld.x, xWorld.y, xWorld.x + m_xDims.width, xWorld.y + m_xDims.height};
	f32 fOffset = -(m_fDisplayTargetOffsetY * m_fEntryGapY);
	for (u32 i = 0; i < m_uMaxAllowedEntries; ++i)
	{
		Kelvo_GUIMenu_Element_Text& rxLine = m_pxEntries[i];
		const Kelvo_GUIMenu_Dims xSize = rxLine.GetDims();
		Kelvo_Bounding_Rectangle xRect{xBox.MinX, xBox.MinY + fOffset, xBox.MinX + xSize.width,
									   xBox.MinY + fOffset + xSize.height};
		rxLine.m_uTextRenderFlags &= ~DROPPED_PRINT_FLAGS;
		rxLine.m_fOffsetY = xRect.MinY < xBox.MinY ? xRect.MinY - xBox.MinY : 0.0f;
		// A line wholly outside gets an empty rectangle. One that just touches an edge goes on to
		// the clipping, which leaves it no height or width.
		if (xRect.MinY > xBox.MaxY || xRect.MaxY < xBox.MinY || xRect.MinX > xBox.MaxX || xRect.MaxX < xBox.MinX)
			xRect = Kelvo_Bounding_Rectangle{0.0f, 0.0f, 0.0f, 0.0f};
		else
			xRect = Kelvo_Bounding_Rectangle{std::max(xRect.MinX, xBox.MinX), std::max(xRect.MinY, xBox.MinY),
											 std::min(xRect.MaxX, xBox.MaxX), std::min(xRect.MaxY, xBox.MaxY)};
		m_pxBoundingRects[i] = xRect;
		fOffset += xSize.height;
	}
	m_bDirtyRect = false;
}

void Kelvo_GUIMenu_Widget_TextListBox::Render(u32 uStateMask)
{
	// A hidden list draws no lines either.
	if (GetFlag(FLAG_HIDDEN))
		return;
	{
		// The inner block ends the guards' lifetimes before the lines are drawn.
		FlashGuard xDec(m_pxDecImage, m_fDecFlashTimerCountdown, m_xFlashColour);
		FlashGuard xInc(m_pxIncImage, m_fIncFlashTimerCountdown, m_xFlashColour);
		Kelvo_GUIMenu_Widget_Base::Render(uStateMask);
	}
	Kelvo_Render::Platform_FlushDisplay();
	if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_HILIGHTED)
	{
		// The factor swings between 1.0 and 0.3 at 0.7 a second, so each way takes one second. The
		// clamps at both ends keep a long frame from leaving that range.
		const f32 fStep = FADE_RATE * Kelvo_Timers::s_fFrameTime;
		if (m_bFadeUp)
		{
			m_fFadeAmount += fStep;
			if (m_fFadeAmount >= 1.0f)
			{
				m_fFadeAmount = 1.0f;
				m_bFadeUp = false;
			}
		}
		else
		{
			m_fFadeAmount -= fStep;
			if (m_fFadeAmount <= FADE_LOWEST)
			{
				m_fFadeAmount = FADE_LOWEST;
				m_bFadeUp = true;
			}
		}
	}
	for (u32 i = 0; i < m_uEntryCount; ++i)
	{
		Kelvo_GUIMenu_Element_Text& rxLine = m_pxEntries[i];
		const bool bSelected = i == m_uSelectedIndex;
		// Copied by value because GetColour returns a pointer; the line gets this colour back
		// after drawing, so the pulse does not stick.
		const Kelvo_RGBA xSaved = *rxLine.GetColour();
		if (bSelected)
			rxLine.SetColour(Kelvo_RGBA(m_xFlashColour.m_fR * m_fFadeAmount, m_xFlashColour.m_fG * m_fFadeAmount,
										m_xFlashColour.m_fB * m_fFadeAmount, 1.0f));
		const Kelvo_Bounding_Rectangle& rxRect = m_pxBoundingRects[i];
		rxLine.Render(uStateMask, rxRect.MinX, rxRect.MinY, rxRect.MaxX, rxRect.MaxY);
		if (bSelected)
			rxLine.SetColour(xSaved);
	}
}

// Returns the held direction bits, joined with the base class's result when no move fires. Up wins
// when both directions are held.
u32 Kelvo_GUIMenu_Widget_TextListBox::ProcessInputActivity(u32 uInput)
{
	const u32 uResult = uInput & (System::INPUT_UP_HELD | System::INPUT_DOWN_HELD);
	// Called with nothing held too, since this is how the repeat learns of a release.
	const bool bFire = HandleInputAutoRepeat(uResult != 0);
	const bool bUp = bFire && (uInput & System::INPUT_UP_HELD);
	const bool bDown = bFire && !bUp && (uInput & System::INPUT_DOWN_HELD);
	if (!bUp && !bDown)
		return uResult | Kelvo_GUIMenu_Widget_Base::ProcessInputActivity(uInput);
	// The wanted offset counts whole lines; rounding keeps a small float error from upsetting the
	// window tests below.
	const f32 fWanted = std::round(m_fDisplayListOffsetY);
	if (bUp)
	{
		// Without a selection (an empty list) there is nothing above either.
		if (m_uSelectedIndex == 0 || m_uSelectedIndex == NO_SELECTION)
		{
			Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_BLOCKED);
			return uResult;
		}
		--m_uSelectedIndex;
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_NAVIGATE);
		m_fDecFlashTimerCountdown = m_fFlashTimerStartVal;
		// Posted after the change, so the game receives the new index.
		if (GetFlag(FLAG_REPORT_CHANGES))
			PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex);
		if (f32(m_uSelectedIndex) < fWanted)
		{
			m_fDisplayListOffsetY -= 1.0f;
			m_fMoveDir = -1.0f;
			m_bDirtyRect = true;
			if (m_fDisplayListOffsetY < 0.0f)
			{
				m_fDisplayListOffsetY = 0.0f;
				m_fMoveDir = 0.0f;
			}
		}
		return uResult;
	}
	// The zero test comes before the subtraction, since 0 - 1 would wrap to the largest u32 and
	// let the move through.
	if (m_uSelectedIndex == NO_SELECTION || m_uEntryCount == 0 || m_uSelectedIndex >= m_uEntryCount - 1)
	{
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_BLOCKED);
		return uResult;
	}
	++m_uSelectedIndex;
	Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_NAVIGATE);
	m_fIncFlashTimerCountdown = m_fFlashTimerStartVal;
	if (GetFlag(FLAG_REPORT_CHANGES))
		PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex);
	if (f32(m_uSelectedIndex) >= fWanted + f32(m_uMaxDisplayedEntries))
	{
		m_fDisplayListOffsetY += 1.0f;
		m_fMoveDir = 1.0f;
		m_bDirtyRect = true;
		const f32 fLimit = f32(s64(m_uMaxAllowedEntries) - s64(m_uMaxDisplayedEntries));
		if (m_fDisplayListOffsetY > fLimit)
		{
			m_fMoveDir = 0.0f;
			m_fDisplayTargetOffsetY = fLimit;
		}
	}
	return uResult;
}

void Kelvo_GUIMenu_Widget_TextListBox::FocusOnSelected()
{
	// Setting both offsets together makes the view jump without easing. A move still in progress
	// ends at the next easing step, which finds its goal already met.
	m_fDisplayListOffsetY = m_fDisplayTargetOffsetY =
		f32(ListWindowStart(m_uSelectedIndex, m_uEntryCount, m_uMaxDisplayedEntries));
	m_bDirtyRect = true;
}

u32 Kelvo_GUIMenu_Widget_TextListBox::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	PostToGame(Notify::ACTION_DATA_REQUEST, 0);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_TextListBox::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (GetFlag(FLAG_REPORT_ON_DEINIT))
		PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_TextListBox::OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	// Drops the list's own posts and messages that carry another widget type.
	if (pxMsg->uFromID == m_uHashID || pxMsg->WidgetType != m_uType)
		return 1;
	// The high 16 bits choose the sub-action: 0x30001 gives 3, which selects line uData. 1 empties
	// the list, 2 asks for the selection and 4 appends a lodged line.
	switch (pxMsg->uActionType >> 16)
	{
	case 1:
		m_uSelectedIndex = NO_SELECTION;
		m_uEntryCount = 0;
		break;
	case 2: PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex); break;
	case 3:
		// An index past the filled lines is ignored, and the selection stays as it was.
		if (pxMsg->uData < m_uEntryCount)
		{
			m_uSelectedIndex = pxMsg->uData;
			FocusOnSelected();
		}
		break;
	case 4:
		if (m_uEntryCount < m_uMaxAllowedEntries)
		{
			// A handle whose slot has been reused gives null and adds nothing.
			if (const char16_t* wszLine = FindLodgedLine(pxMsg->uData))
			{
				AppendLine(wszLine);
				if (m_uSelectedIndex == NO_SELECTION)
					m_uSelectedIndex = 0;
			}
		}
		break;
	default: break;
	}
	return 1;
}

u32 Kelvo_GUIMenu_Widget_TextListBox::OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID != m_uHashID)
		PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_TextListBox::OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	ListClicked(pxMsg->uData, m_uSelectedIndex, m_uType, m_xCommandManager);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_TextListBox::OnRollIn(const Kelvo_Message_GUIMenu_Notify*)
{
	// The pulse starts at full strength and fades down first.
	m_fFadeAmount = 1.0f;
	m_bFadeUp = false;
	return StockRollIn();
}

u32 Kelvo_GUIMenu_Widget_TextListBox::OnRollOut(const Kelvo_Message_GUIMenu_Notify*)
{
	// Render holds the factor while the list is not highlighted, so 1.0 leaves the selected line
	// in the full flash colour.
	m_fFadeAmount = 1.0f;
	m_bFadeUp = false;
	return StockRollOut();
}

void Kelvo_GUIMenu_Widget_TextListBox::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	// A source of another type, or null, gives a null pointer here and ends the copy after the
	// base part.
	const auto* pxList = dynamic_cast<const Kelvo_GUIMenu_Widget_TextListBox*>(pxSource);
	if (!pxList)
		return;
	// The font and flags come before SetLayout, which stamps them into the new lines.
	m_xFontName = pxList->m_xFontName;
	m_uTextRenderFlags = pxList->m_uTextRenderFlags;
	SetLayout(pxList->m_xDims, pxList->m_uMaxAllowedEntries, pxList->m_uMaxDisplayedEntries);
	m_xCommandManager.Copy(&pxList->m_xCommandManager);
	// Goes through a packed integer, so the copy keeps no more precision than that holds.
	m_xFlashColour = Kelvo_RGBA::FromUIntRGBA(PackColourRGBA(pxList->m_xFlashColour));
	m_fFlashTimerStartVal = pxList->m_fFlashTimerStartVal;
}

bool Kelvo_GUIMenu_Widget_TextListBox::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
															u32 uVersion)
{
	// Children are read before the arrow ids further down are looked up.
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	Kelvo_GUIMenu_Dims xDims;
	u32 uAllowed = 0, uDisplayed = 0;
	rxStream >> xDims.width >> xDims.height >> uAllowed >> uDisplayed;
	char acFont[FONT_NAME_BYTES] = {};
	if (!CheckRecord(rxStream, "text list box record"))
		return false;
	// Checked before SetLayout allocates anything: 1024 lines pass, 1025 are refused.
	if (uAllowed > MAX_ALLOWED_LINES)
	{
		LogRecordFault(rxStream, "text list box allows more lines than a list holds");
		return false;
	}
	if (!rxStream.ReadString(acFont, sizeof(acFont)))
	{
		LogRecordFault(rxStream, "text list box's font name has no end in the chunk");
		return false;
	}
	m_xFontName = acFont[0] ? acFont : nullptr;
	if (uVersion >= 1)
		rxStream >> m_uTextRenderFlags;
	// After a failed read the nested readers are skipped, and the closing CheckRecord deals with
	// the failure. Fields newer than the record's version keep the values they had.
	if (uVersion >= 2 && !rxStream.HasReadFailed() && !m_xCommandManager.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "text list box's command manager refused");
		return false;
	}
	if (uVersion >= 3 && !rxStream.HasReadFailed() && !m_xPopulationFunction.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "text list box's population command refused");
		return false;
	}
	if (uVersion >= 4)
	{
		u32 uDec = 0, uInc = 0;
		rxStream >> uDec >> uInc >> m_xFlashColour.m_fR >> m_xFlashColour.m_fG >> m_xFlashColour.m_fB >>
			m_xFlashColour.m_fA >> m_fFlashTimerStartVal;
		// Id 0 means no arrow; an id that names something other than an image also gives null,
		// which Update tests for.
		m_pxDecImage = uDec ? dynamic_cast<Kelvo_GUIMenu_Element_Image*>(FindContainerObject(uDec)) : nullptr;
		m_pxIncImage = uInc ? dynamic_cast<Kelvo_GUIMenu_Element_Image*>(FindContainerObject(uInc)) : nullptr;
	}
	if (uVersion >= 5)
		rxStream >> m_fInitialRepeatDelay >> m_fSecondaryRepeatDelay;
	if (uVersion >= 6)
		rxStream >> m_fTextScrollRate;
	if (!CheckRecord(rxStream, "text list box record"))
		return false;
	// Comes last because the lines take their font, flags and scroll rate from the fields read
	// above, and so that a refused record leaves the layout untouched.
	SetLayout(xDims, uAllowed, uDisplayed);
	return true;
}
