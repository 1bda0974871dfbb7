#pragma once
// The status text element: one of several localised texts, chosen at each update by the integer
// value of a console variable against the entries' thresholds (the first entry that holds wins), and
// printed like a text element in the chosen entry's colour, without direct text, scrolling or line
// spacing. A status text that matches no entry prints nothing.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"

// One entry: when it applies, the text page and id, and the colour.
struct Kelvo_GUIMenu_StatusText_Info
{
	Kelvo_GUIMenu_Display_Condition_Params m_xDisplayParams;
	u32 m_uTextPage = 0;
	u32 m_uTextID = 0;
	Kelvo_RGBA m_xColour;
};

class Kelvo_GUIMenu_Element_StatusText : public Kelvo_GUIMenu_Element_Base
{
public:
	static constexpr u32 ENTRY_GROWTH = 5;

	Kelvo_GUIMenu_Element_StatusText() { m_uType = KELVO_GUIMENU_TYPE_ELEMENT_STATUSTEXT; }
	~Kelvo_GUIMenu_Element_StatusText() override { delete[] m_pxTextInfoEntries; }

	// Chooses the entry; no display conditions of its own and no children updated.
	void Update(f32 fDeltaTime) override;
	using Kelvo_GUIMenu_Element_Base::Render;
	void Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY) override;
	// The element base copy, the font name, scale and flags, the console variable and the entries
	// appended; the offsets stay this element's own.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	// Versions 0 and 1; false (with a load-log line) for an entry count past the chunk, a string
	// without its end or a record cut short.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;

	// Appends, growing a full array by five entries.
	void AppendEntry(const Kelvo_GUIMenu_StatusText_Info& rxEntry);
	u32 GetEntryCount() const { return m_uTextInfoEntryCount; }

	void ApplyModifierChanges(u32 uStateMask, Kelvo_Bounding_Rectangle& rxRect, f32& rfOffsetX, f32& rfOffsetY,
							  f32& rfFontScale, u32& ruColour, KELVO_TRANSLUCENCY_MODE& reMode, u32& ruFlags,
							  const char16_t** pwszText, s32& riFont);

	Kelvo_GUIMenu_ConsoleVar m_xConsoleVar;
	s32 m_iCurrentConsoleVarValue = 0;
	s32 m_iFontID = -1;
	Kelvo_String m_xFontName;
	f32 m_fOffsetX = 0.0f;
	f32 m_fOffsetY = 0.0f;
	f32 m_fFontScale = 1.0f;
	u32 m_uTextRenderFlags = 0;
	u32 m_uTextInfoEntryCount = 0;
	u32 m_uMaxTextInfoEntryCount = 0;
	Kelvo_GUIMenu_StatusText_Info* m_pxTextInfoEntries = nullptr; // owned
	u32 m_uActiveTextPage = 0;
	u32 m_uActiveTextHash = 0;
	Kelvo_RGBA m_xActiveTextColour;

private:
	void AllocateEntries(u32 uCount);
};
