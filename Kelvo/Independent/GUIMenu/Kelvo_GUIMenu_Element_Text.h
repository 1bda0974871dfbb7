#pragma once
// The text element: one text printed inside the element's rectangle with the font printer, either
// set directly (by code, a modifier or an old layout record; it wins while it exists) or named by a
// localised text id on a text page, so that menus follow the console's language. A text wider than
// its rectangle can scroll sideways as a marquee: the text, a pad, and the text again.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"

// Printed between two copies of a scrolling text.
extern const char16_t g_wszScrollPadText[];

// What a text kind prints with, as modifiers and animators leave it.
struct Kelvo_GUIMenu_Text_Drawing
{
	Kelvo_Bounding_Rectangle xRect;
	f32 fScrollRate;
	f32 fOffsetX;
	f32 fOffsetY;
	f32 fFontScale;
	u32 uColour;
	KELVO_TRANSLUCENCY_MODE eMode;
	u32 uFlags;
	const char16_t* wszText;
	s32 iFont;

	// The values into the callers' variables.
	void GiveBack(Kelvo_Bounding_Rectangle& rxRect, f32& rfScrollRate, f32& rfOffsetX, f32& rfOffsetY, f32& rfFontScale,
				  u32& ruColour, KELVO_TRANSLUCENCY_MODE& reMode, u32& ruFlags, const char16_t** pwszText,
				  s32& riFont) const;
};

class Kelvo_GUIMenu_Element_Text : public Kelvo_GUIMenu_Element_Base
{
public:
	static constexpr u32 TEXT_BUFFER_CHARS = 1024;
	// Kelvo_GetHashID("Menu"), the text page of the menus' strings.
	static constexpr u32 MENU_TEXT_PAGE = 0x33155F;

	Kelvo_GUIMenu_Element_Text() { m_uType = KELVO_GUIMENU_TYPE_ELEMENT_TEXT; }
	~Kelvo_GUIMenu_Element_Text() override;

	using Kelvo_GUIMenu_Element_Base::Render;
	void Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY) override;
	// The element base copy, the font name, the page, the text (or the id), the offsets, the scale, the
	// flags and the scroll rate; the line spacing and the scroll offset stay this element's own.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	// Versions 0 to 7. False (with a load-log line) for a text count above 1023 or past the chunk, a
	// string without its end, or a record cut short.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;

	// A null text does nothing; the text id stays (the direct text wins while it exists).
	void SetText(const char16_t* wszText);
	void ClearText();
	const char16_t* GetText() const { return m_pwszText; }
	u32 GetTextID() const { return m_uTextID; }
	// Sets the id and drops the direct text.
	void SetTextID(u32 uTextID);
	// The localised string of the id on the element's page; null when either is unknown.
	const char16_t* GetTextUsingTextID() const;
	// The font looked up by this name at the next draw; null empties the name.
	void SetFontByName(const char* szName);
	s32 GetFontID() const { return m_iFontID; }
	void SetTextRenderFlag(u32 uBits, bool bOn);

	void ApplyModifierChanges(u32 uStateMask, Kelvo_Bounding_Rectangle& rxRect, f32& rfScrollRate, f32& rfOffsetX,
							  f32& rfOffsetY, f32& rfFontScale, u32& ruColour, KELVO_TRANSLUCENCY_MODE& reMode,
							  u32& ruFlags, const char16_t** pwszText, s32& riFont);
	void ApplyAnimatorChanges(Kelvo_GUIMenu_Animator* pxAnimator, u32 uStateMask, Kelvo_Bounding_Rectangle& rxRect,
							  f32& rfScrollRate, f32& rfOffsetX, f32& rfOffsetY, f32& rfFontScale, u32& ruColour,
							  KELVO_TRANSLUCENCY_MODE& reMode, u32& ruFlags, const char16_t** pwszText, s32& riFont);

	// Shared with the status text: modifiers holding in the state, then the element's animators, then
	// its parent's, folded into the drawing values. The status text takes no scroll rate and no
	// animated font scale; its localised modifier text is looked up on uTextPage.
	static void FoldChanges(Kelvo_GUIMenu_Root& rxElement, u32 uStateMask, u32 uTextPage, bool bStatusText,
							Kelvo_GUIMenu_Text_Drawing& rxDrawing);
	static void FoldAnimator(Kelvo_GUIMenu_Animator* pxAnimator, u32 uStateMask, bool bStatusText,
							 Kelvo_GUIMenu_Text_Drawing& rxDrawing);
	// The font slot of a name, looked up when the slot is -1 and a name is set.
	static void ResolveFont(s32& riFontID, const Kelvo_String& rxFontName);
	// The element's rectangle for printing: the minimum truncated to whole units.
	static Kelvo_Bounding_Rectangle PrintRect(f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY);

	char16_t* m_pwszText = nullptr; // owned
	u32 m_uMaxTextCharsInclNull = 0;
	s32 m_iFontID = -1;
	Kelvo_String m_xFontName;
	u32 m_uTextID = 0;
	u32 m_uTextPageHash = MENU_TEXT_PAGE;
	f32 m_fOffsetX = 0.0f;
	f32 m_fOffsetY = 0.0f;
	f32 m_fFontScale = 1.0f;
	u32 m_uTextRenderFlags = 0x80;
	f32 m_fScrollRate = 0.0f;
	f32 m_fScrollOffset = 0.0f;
	f32 m_fLineSpacing = 1.0f;

private:
	void PrintText(Kelvo_GUIMenu_Text_Drawing& rxDrawing);
};
