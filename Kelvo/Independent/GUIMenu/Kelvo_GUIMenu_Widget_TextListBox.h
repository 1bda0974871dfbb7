#pragma once
// The text list box: a scrolling list of text lines in one font, refilled every frame by one console
// command run once per possible index, which answers with the line's text through a callback (the
// game can also empty the list, append lines and select one by notification). The selection survives
// the refill; the selected line pulses in the flash colour while the list is highlighted; lines are
// clipped to the list's rectangle; optional up and down arrows show where the selection can move and
// flash when it does.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_CommandManager.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Dims.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Element_Image;
class Kelvo_GUIMenu_Element_Text;

class Kelvo_GUIMenu_Widget_TextListBox : public Kelvo_GUIMenu_Widget_Base
{
public:
	static constexpr u32 HIGHEST_VERSION = 6;
	static constexpr u32 NO_SELECTION = 0xFFFFFFFFu;
	static constexpr u32 INDEX_CHARS = 12;
	static constexpr u32 FONT_NAME_BYTES = 256;
	// A layout asking for more lines than this is refused.
	static constexpr u32 MAX_ALLOWED_LINES = 1024;
	// The drawn offset eases at this many lines a second.
	static constexpr f32 EASE_LINES_PER_SECOND = 7.0f;
	// The selected line's pulse: its rate a second and its lowest factor.
	static constexpr f32 FADE_RATE = 0.7f;
	static constexpr f32 FADE_LOWEST = 0.3f;
	// Print flags a line never keeps.
	static constexpr u32 DROPPED_PRINT_FLAGS = 0x20 | 0x40;

	Kelvo_GUIMenu_Widget_TextListBox();
	~Kelvo_GUIMenu_Widget_TextListBox() override;

	// The arrows flashing around the widget's drawing, then each filled line inside its rectangle.
	void Render(u32 uStateMask) override;
	// Refills the lines, keeps the selection, places the lines, eases the view, shows the arrows.
	void Update(f32 fDeltaTime) override;
	// The layout, font, flags, commands and flash colour (not the population command, the arrows, the
	// repeat delays, the scroll rate or the selection).
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	u32 ProcessInputActivity(u32 uInput) override;
	// Versions 0 to 6.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}
	// The view moved so that the selection shows (at the top once past the first window).
	virtual void FocusOnSelected();

	// Each line's screen rectangle clipped to the list, and its text shifted by what lies above it.
	void UpdateEntryObjectBounds();
	// uCount new lines in the list's font, flags, colour, size and scroll rate; replacing lines that
	// existed empties the list.
	void AllocateEntryList(u32 uCount, u32 uOldCount);
	Kelvo_String GetFontName() const { return m_xFontName; }
	bool HandleInputAutoRepeat(bool bHeld);
	static void AddTextElementCallback(const char16_t* wszText);
	// A line the game appends by notification (sub-action 4) travels as a handle to a copy lodged here:
	// a notification's data word is not trusted as an address. The handle stays good until 16 more
	// lines are lodged; 0 when the text is null.
	static u32 LodgeLine(const char16_t* wszText);
	// The lodged line of the handle, or null for a handle not (or no longer) lodged.
	static const char16_t* FindLodgedLine(u32 uHandle);
	static constexpr u32 LODGED_LINES = 16;
	static constexpr u32 LODGED_LINE_CHARS = 256;

	f32 m_fElapsedTime = 0.0f;
	u32 m_uButtonRepeatPhase = 0;
	f32 m_fCurrentRepeatDelay = 0.0f;
	f32 m_fInitialRepeatDelay = DEFAULT_INITIAL_REPEAT_DELAY;
	f32 m_fSecondaryRepeatDelay = DEFAULT_SECONDARY_REPEAT_DELAY;
	Kelvo_GUIMenu_Element_Text* m_pxEntries = nullptr; // owned
	Kelvo_Bounding_Rectangle* m_pxBoundingRects = nullptr; // owned
	Kelvo_GUIMenu_Element_Image* m_pxDecImage = nullptr;
	Kelvo_GUIMenu_Element_Image* m_pxIncImage = nullptr;
	Kelvo_RGBA m_xFlashColour = Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
	f32 m_fDecFlashTimerCountdown = 0.0f;
	f32 m_fIncFlashTimerCountdown = 0.0f;
	f32 m_fFlashTimerStartVal = 0.1f;
	u32 m_uEntryCount = 0;
	Kelvo_GUIMenu_Dims m_xDims;
	u32 m_uSelectedIndex = NO_SELECTION;
	u32 m_uOldSelectedIndex = NO_SELECTION;
	f32 m_fDisplayListOffsetY = 0.0f;
	f32 m_fDisplayTargetOffsetY = 0.0f;
	f32 m_fMoveDir = 0.0f;
	u32 m_uMaxAllowedEntries = 0;
	u32 m_uMaxDisplayedEntries = 1;
	f32 m_fEntryGapY = 0.0f;
	Kelvo_String m_xFontName;
	f32 m_fTextScrollRate = 0.0f;
	u32 m_uTextRenderFlags = 0;
	bool m_bDirtyRect = false;
	bool m_bFadeUp = false;
	f32 m_fFadeAmount = 1.0f;
	Kelvo_GUIMenu_CommandManager m_xCommandManager;
	Kelvo_GUIMenu_ConsoleCmd m_xPopulationFunction;

	static Kelvo_GUIMenu_Widget_TextListBox* s_pxThis;

private:
	void PostToGame(u32 uAction, u32 uData) const { Post(0xFFFFFFFFu, uAction, uData); }
	void AppendLine(const char16_t* wszText);
	void SetLayout(const Kelvo_GUIMenu_Dims& rxDims, u32 uAllowed, u32 uDisplayed);
};
