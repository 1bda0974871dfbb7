/*
 * The console's stock display: a panel that slides down from the top of the screen, with
 * scroll-back text and a prompt with a blinking cursor. SetDown and SetPartiallyDown only choose a
 * target height, unless told to jump; Update moves the panel towards it each frame, and Render
 * draws whatever part is showing. The text is not kept here but fetched from Kelvo_CommandConsole
 * at each draw. Font and texture are resolved on first use, with negative handles marking what is
 * still to be looked up.
 */
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO_Default.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

namespace
{
constexpr u32 kuTextColour = 0xFFFFFFFF, kuCursorColour = 0xFFEF2222;
constexpr u32 kuTextFormat = 2;					 // printed as it stands
constexpr u32 kuPromptFormat = 0x1000 | kuTextFormat; // the prompt expands its format
constexpr f32 kfLineGap = 2.0f;
} // namespace

void Kelvo_CommandConsole_IO_Default::Reset()
{
	// A chosen texture is requested again at the next draw.
	if (m_iTextureIdx != -1)
		m_iTextureIdx = -2;
	// Makes SelectFont look the font up by name again.
	m_iFontHandle = -1;
	m_bDown = false;
	m_fPosY = m_fDestY = 0.0f;
}

void Kelvo_CommandConsole_IO_Default::Update()
{
	const f32 fScreenHeight = static_cast<f32>(Kelvo_Viewport::Height);
	// Repeated every frame because the screen height may have changed since the target was set.
	if (m_fDestY > fScreenHeight)
		m_fDestY = fScreenHeight;
	const f32 fFrameTime = Kelvo_Timers::s_fFrameTime;
	const f32 fStep = SLIDE_SPEED * fFrameTime;
	// The step is limited so the panel lands exactly on its target: from 95 towards 100 with a
	// step of 10 it stops at 100. Render relies on this when it compares the height with 0.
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
	// A non-zero duration means the cursor is showing, and RenderPanel tests the same field. It is
	// therefore set to exactly 0 when it runs out.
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
	// Set only on the way down, so the prompt does not vanish while the panel slides up.
	if (bDown)
		m_bDisplayInputBuffer = true;
}

void Kelvo_CommandConsole_IO_Default::SetPartiallyDown(u32 uNumLines, bool bInstantTransition)
{
	// The height depends on the font, so without a usable one the panel is left as it is.
	if (!SelectFont())
		return;
	m_bDown = false;
	// The extra 2 matches the gap RenderPanel leaves under its lowest line. Three lines of height
	// 16 at scale 1 give 50, and the text then falls at 32, 16 and 0, exactly three lines.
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
	// m_uFirstLineToDisplay counts from the oldest line. With 40 lines the last page starts at 26,
	// so scrolling down from 0 goes to 10, 20 and 26, and scrolling up from there to 16, 6 and 0.
	// Testing for a position past the last page first keeps the unsigned subtraction from
	// wrapping.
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
	// The lookup is left to the next SelectFont.
	m_iFontHandle = -1;
}

bool Kelvo_CommandConsole_IO_Default::SetFont(s32 iHandle)
{
	// The bounds are tested before the slot is read. A refused handle leaves the current font in
	// place.
	if (iHandle < 0 || iHandle >= Kelvo_Font_System::NUM_FONT_SLOTS || !Kelvo_Font_System::s_apxFontStorage[iHandle])
		return false;
	m_iFontHandle = iHandle;
	return true;
}

// Makes the console's font current and tells whether its slot holds a font. Slot 0 serves when no
// name is set or the name is not found, and the choice is remembered until the handle is set back
// to -1.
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
	// Has to come first, because the width that follows is measured in the current font.
	SelectFont();
	const f32 fSpaceWidth = Kelvo_Font_System::GetWidthOfChar(u' ', m_fFontScale);
	// The border is counted in space widths: 2 with a space 8 wide on a screen 1280 wide leaves
	// 1280 - 32 = 1248.
	const f32 fAvailable = static_cast<f32>(Kelvo_Viewport::Width) - 2.0f * m_fBorderX * fSpaceWidth;
	f32 fLineWidth = 0.0f;
	s32 iNumWords = 0;
	return Kelvo_Font_System::FindSplitPoint(wszText, fAvailable, m_fFontScale, fLineWidth, iNumWords);
}

// The menu first, then, while the panel shows: its background, the prompt with its cursor at the
// bottom, and the scroll-back upwards from its newest line (or the line scrolled to) as far as the
// panel's top edge or the oldest line.
void Kelvo_CommandConsole_IO_Default::Render()
{
	// Turns a handle of -1 into a real slot before it is passed to the menu.
	SelectFont();
	Kelvo_DebugVariableSystem::Render(m_iFontHandle);
	if (m_fPosY == 0.0f)
		return;
	RenderPanel();
	Kelvo_Render::Platform_FlushDisplay();
}

// A texture that was added anew but did not load is dropped for good (until the next reset).
void Kelvo_CommandConsole_IO_Default::RequestTexture()
{
	// -2 asks for the texture, -1 means none and 0 or more is its index, so the request is made
	// once and not at every draw.
	if (m_iTextureIdx != -2)
		return;
	bool bNew = false;
	m_iTextureIdx = Kelvo_Texture_Management::AddTextureWithResetGroup(BACKGROUND_TEXTURE,
																	   Kelvo_Texture_Management::s_uCurResetGroup, &bNew);
	// A texture that was already registered is used as it is; only a new entry is loaded and
	// checked here.
	if (!bNew || m_iTextureIdx < 0)
		return;
	Kelvo_Texture_Management::LoadTextures();
	if (Kelvo_Texture_Management::Loaded[m_iTextureIdx] <= 0)
	{
		Kelvo_Texture_Management::DestroyTexture(m_iTextureIdx);
		m_iTextureIdx = -1;
	}
}

void Kelvo_CommandConsole_IO_Default::RenderPanel()
{
	RequestTexture();
	const f32 fScreenWidth = static_cast<f32>(Kelvo_Viewport::Width);
	const f32 fShown = m_fPosY / static_cast<f32>(Kelvo_Viewport::Height);
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.Colour = m_uBackgroundColour;
	rxQuad.TextureIndex = m_iTextureIdx;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	rxQuad.SetRectXY(0.0f, 0.0f, fScreenWidth, m_fPosY);
	// With a quarter of the screen covered, fShown is 0.25 and the two V values are 0.75 and 0.25;
	// at full height they are 0 and 1.
	rxQuad.SetRectUV(0.0f, 1.0f - fShown, 1.0f, fShown);
	rxQuad.Render(true);
	Kelvo_Render::Platform_FlushDisplay();

	const char16_t* wszInput = nullptr;
	u32 uCursor = 0;
	Kelvo_CommandConsole::GetInputBfrInfo(&wszInput, &uCursor);
	const char16_t* const* pwszLines = nullptr;
	u32 uOldest = 0, uNumLines = 0;
	Kelvo_CommandConsole::GetOutputBfrInfo(&pwszLines, &uOldest, &uNumLines);
	SelectFont();
	const f32 fX = m_fBorderX * Kelvo_Font_System::GetWidthOfChar(u' ', m_fFontScale);
	const f32 fLine = m_fFontScale * Kelvo_Font_System::GetFontHeight();
	f32 fY = m_fPosY - (kfLineGap + fLine);
	// Nothing is drawn while even the lowest line is wholly above the screen: at height 1 with
	// lines of 16, fY is -17 and the line ends at -1.
	if (fY + fLine < 0.0f)
		return;
	if (m_bDisplayInputBuffer)
	{
		// The input is passed as an argument, not as the format, so a typed '%' is not expanded.
		Kelvo_Font_System::Print(fX, fY, m_fFontScale, kuTextColour, kuPromptFormat, u"> %s", wszInput);
		if (m_fDurationOfCurBlink != 0.0f)
		{
			// The cursor stands after the prompt and the first uCursor characters of the input.
			const f32 fCursorX = fX + Kelvo_Font_System::GetWidthOfString(u"> ", m_fFontScale, ~0u) +
								 Kelvo_Font_System::GetWidthOfString(wszInput, m_fFontScale, uCursor);
			Kelvo_Font_System::Print(fCursorX, fY, m_fFontScale, kuCursorColour, kuTextFormat, u"|");
		}
	}
	if (uNumLines == 0 || !pwszLines)
		return;
	const u32 uRing = Kelvo_CommandConsole::NUM_OUTPUT_LINES;
	// Slot of the lowest line to show, wrapped round the ring of 64. With a full ring whose oldest
	// line is in slot 60 and a scroll position of 50, 60 + 50 + 14 - 1 = 123 gives slot 59, the
	// newest line. The early return above keeps the - 1 from acting on an empty ring.
	u32 uLine = (uOldest + m_uFirstLineToDisplay + (uNumLines < PAGE_LINES ? uNumLines : PAGE_LINES) - 1) % uRing;
	// Skips the prompt's line and leaves one blank above it; without a prompt the output starts on
	// the lowest line.
	if (m_bDisplayInputBuffer)
		fY -= 2.0f * fLine;
	for (; fY >= 0.0f; fY -= fLine)
	{
		Kelvo_Font_System::Print(fX, fY, m_fFontScale, kuTextColour, kuTextFormat, pwszLines[uLine]);
		// Tested after printing, so the oldest line is still drawn before the loop ends.
		if (uLine == uOldest)
			break;
		// Going back from slot 0 leads to slot 63.
		uLine = uLine ? uLine - 1 : uRing - 1;
	}
}
