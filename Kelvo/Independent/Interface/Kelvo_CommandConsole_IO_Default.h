#pragma once
// The engine's own console display: a panel that slides down from the top of the screen (up to 400
// pixels, at 800 pixels a second) with the scroll-back and the prompt line, 14 lines to a page, and
// a blinking cursor. It keeps no output of its own: the console's scroll-back feeds it. It draws the
// debug-variable menu first, whether or not the panel shows; the panel's background is the texture
// "\console\consbk.dds" (requested on the first draw after each reset, dropped when it does not load)
// or none, tinted by the background colour, its lower part showing as the panel comes down.
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO.h"

class Kelvo_CommandConsole_IO_Default : public Kelvo_CommandConsole_IO
{
public:
	static constexpr f32 FULLY_DOWN_HEIGHT = 400.0f;
	static constexpr f32 SLIDE_SPEED = 800.0f; // pixels per second
	static constexpr u32 PAGE_LINES = 14;
	static constexpr u32 SCROLL_STEP_LINES = 10;
	static constexpr f32 BLINK_HIDDEN_TIME = 0.65f;
	static constexpr f32 BLINK_SHOWN_TIME = 0.2f;
	static constexpr const char* BACKGROUND_TEXTURE = "\\console\\consbk.dds";

	void Reset() override;
	void Update() override;
	void Render() override;
	bool CanBeHidden() const override { return true; }
	void SetDown(bool bDown, bool bInstant) override;
	void SetPartiallyDown(u32 uNumLines, bool bInstantTransition) override;
	bool CanSupplyInput() const override { return false; }
	void GetInput(KeyCallbackFn) override {}
	bool CanArchiveOutput() const override { return false; }
	void AddOutput(const char16_t*) override {}
	void ClearOutput() override {}
	void Scroll(bool bDown, bool bByLine) override;
	void SetTextScale(f32 fScale) override { m_fFontScale = fScale; }
	f32 GetTextScale() const override { return m_fFontScale; }
	void SetBorderX(f32 fBorder) override { m_fBorderX = fBorder; }
	f32 GetBorderX() const override { return m_fBorderX; }
	void SetTexture(s32 iTexture) override { m_iTextureIdx = iTexture; }
	void SetBackgroundColour(u32 uColour) override { m_uBackgroundColour = uColour; }
	void SetFont(const char* szName) override;
	bool SetFont(s32 iHandle) override;
	const char16_t* GetLineSplitPoint(const char16_t* wszText) override;
	f32 GetBottomY() const override { return m_fPosY; }

	u32 GetFirstLineToDisplay() const { return m_uFirstLineToDisplay; }
	bool IsDown() const { return m_bDown; }
	bool IsInputLineShown() const { return m_bDisplayInputBuffer; }
	f32 GetDestY() const { return m_fDestY; }
	bool IsCursorShown() const { return m_fDurationOfCurBlink != 0.0f; }
	f32 GetPosY() const { return m_fPosY; }
	s32 GetTextureIndex() const { return m_iTextureIdx; }

private:
	// Selects the display's font in the font system, resolving its name first; false when the slot
	// holds no font.
	bool SelectFont();
	void UpdateBlink(f32 fFrameTime);
	// Registers the background texture when it has not been asked for since the last reset.
	void RequestTexture();
	void RenderPanel();

	bool m_bDown = false;
	bool m_bDisplayInputBuffer = false;
	f32 m_fPosY = 0.0f;
	f32 m_fDestY = 0.0f;
	u32 m_uFirstLineToDisplay = 0;
	f32 m_fBorderX = 0.25f; // in widths of a space
	s32 m_iTextureIdx = -2;	// -2: not requested yet, -1: none
	u32 m_uBackgroundColour = 0xC0FFFFFF;
	s32 m_iFontHandle = -1; // -1: not resolved yet
	const char* m_szFontName = nullptr;
	f32 m_fFontScale = 0.75f;
	f32 m_fTimeUntilNextBlink = BLINK_HIDDEN_TIME;
	f32 m_fDurationOfCurBlink = 0.0f; // the cursor is shown while this is non-zero
};
