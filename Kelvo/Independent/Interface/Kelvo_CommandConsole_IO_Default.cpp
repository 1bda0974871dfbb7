#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO_Default.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

void Kelvo_CommandConsole_IO_Default::Reset()
{
	// A chosen texture is requested again at the next draw.
	if (m_iTextureIdx != -1)
		m_iTextureIdx = -2;
	m_iFontHandle = -1;
	m_bDown = false;
	m_fPosY = m_fDestY = 0.0f;
}

void Kelvo_CommandConsole_IO_Default::Update()
{
	const f32 fScreenHeight = static_cast<f32>(Kelvo_Viewport::Height);
	if (m_fDestY > fScreenHeight)
		m_fDestY = fScreenHeight;
	const f32 fFrameTime = Kelvo_Timers::s_fFrameTime;
	const f32 fStep = SLIDE_SPEED * fFrameTime;
	if (m_fPosY < m_fDestY)
		m_fPosY = m_fPosY + fStep < m_fDestY ? m_fPosY + fStep : m_fDestY;
	else if (m_fPosY > m_fDestY)
		m_fPosY = m_fPosY - fStep > m_fDestY ? m_fPosY - fStep : m_fDestY;
	if (m_fPosY > 0.0f)
		UpdateBlink(fFrameTime);
}

// 0.2 s shown, 0.65 s hidden.
void Kelvo_CommandConsole_IO_Default::UpdateBlink(f32 fFrameTime)
{
	if (m_fDurationOfCurBlink != 0.0f)
	{
		m_fDurationOfCurBlink -= fFrameTime;
		if (m_fDurationOfCurBlink <= 0.0f)
		{
			m_fDurationOfCurBlink = 0.0f;
			m_fTimeUntilNextBlink = BLINK_HIDDEN_TIME;
		}
		return;
	}
	m_fTimeUntilNextBlink -= fFrameTime;
	if (m_fTimeUntilNextBlink <= 0.0f)
	{
		m_fTimeUntilNextBlink = 0.0f;
		m_fDurationOfCurBlink = BLINK_SHOWN_TIME;
	}
}

void Kelvo_CommandConsole_IO_Default::SetDown(bool bDown, bool bInstant)
{
	m_bDown = bDown;
	const f32 fScreenHeight = static_cast<f32>(Kelvo_Viewport::Height);
	m_fDestY = bDown ? (FULLY_DOWN_HEIGHT < fScreenHeight ? FULLY_DOWN_HEIGHT : fScreenHeight) : 0.0f;
	if (bInstant)
		m_fPosY = m_fDestY;
	if (bDown)
		m_bDisplayInputBuffer = true;
}

void Kelvo_CommandConsole_IO_Default::SetPartiallyDown(u32 uNumLines, bool bInstantTransition)
{
	if (!SelectFont())
		return;
	m_bDown = false;
	m_fDestY = uNumLines ? m_fFontScale * (static_cast<f32>(uNumLines) * Kelvo_Font_System::GetFontHeight()) + 2.0f
						 : 0.0f;
	if (bInstantTransition)
		m_fPosY = m_fDestY;
	if (uNumLines)
		m_bDisplayInputBuffer = false;
}

// Pages of 14 lines, moved at most 10 lines a step.
void Kelvo_CommandConsole_IO_Default::Scroll(bool bDown, bool)
{
	u32 uNumLines = 0;
	Kelvo_CommandConsole::GetOutputBfrInfo(nullptr, nullptr, &uNumLines);
	const u32 uLastPage = uNumLines > PAGE_LINES ? uNumLines - PAGE_LINES : 0;
	if (!bDown)
		m_uFirstLineToDisplay = m_uFirstLineToDisplay > SCROLL_STEP_LINES ? m_uFirstLineToDisplay - SCROLL_STEP_LINES : 0;
	else if (m_uFirstLineToDisplay > uLastPage || uLastPage - m_uFirstLineToDisplay < SCROLL_STEP_LINES)
		m_uFirstLineToDisplay = uLastPage;
	else
		m_uFirstLineToDisplay += SCROLL_STEP_LINES;
}

void Kelvo_CommandConsole_IO_Default::SetFont(const char* szName)
{
	m_szFontName = szName;
	m_iFontHandle = -1;
}

bool Kelvo_CommandConsole_IO_Default::SetFont(s32 iHandle)
{
	if (iHandle < 0 || iHandle >= Kelvo_Font_System::NUM_FONT_SLOTS || !Kelvo_Font_System::s_apxFontStorage[iHandle])
		return false;
	m_iFontHandle = iHandle;
	return true;
}

bool Kelvo_CommandConsole_IO_Default::SelectFont()
{
	if (m_iFontHandle == -1)
	{
		const s32 iHandle = m_szFontName ? Kelvo_Font_System::GetFontHandle(m_szFontName) : -1;
		m_iFontHandle = iHandle == -1 ? 0 : iHandle;
	}
	Kelvo_Font_System::SetFont(m_iFontHandle);
	return Kelvo_Font_System::s_apxFontStorage[m_iFontHandle] != nullptr;
}

// The screen's width less the border on both sides; the terminator when the rest fits.
const char16_t* Kelvo_CommandConsole_IO_Default::GetLineSplitPoint(const char16_t* wszText)
{
	SelectFont();
	const f32 fSpaceWidth = Kelvo_Font_System::GetWidthOfChar(u' ', m_fFontScale);
	const f32 fAvailable = static_cast<f32>(Kelvo_Viewport::Width) - 2.0f * m_fBorderX * fSpaceWidth;
	f32 fLineWidth = 0.0f;
	s32 iNumWords = 0;
	return Kelvo_Font_System::FindSplitPoint(wszText, fAvailable, m_fFontScale, fLineWidth, iNumWords);
}
