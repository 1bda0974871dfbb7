/*
 * Picks one localised text and colour by the integer in a console variable and prints it. Update
 * scans the entries in order and stores the winner's page, id and colour in the active fields;
 * Render reads only those fields, so the shown text is as fresh as the last Update. Records and
 * copies both fill the array through AppendEntry. The values to print pass through the text
 * element's FoldChanges before they reach the font system.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_StatusText.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

namespace
{
// Comparison, threshold, (page), id and four colour floats.
constexpr u64 kuEntryBytesV0 = 28;
// Version 1 adds the page, four bytes more. Both sizes must match what the entry loop of
// ReadFromChunkStream reads, because the check of the count against the chunk is computed from
// them.
constexpr u64 kuEntryBytesV1 = 32;
} // namespace

void Kelvo_GUIMenu_Element_StatusText::AllocateEntries(u32 uCount)
{
	// uCount must not be below the current entry count, since all live entries are copied over
	// before the old array is released.
	Kelvo_GUIMenu_StatusText_Info* pxEntries = new Kelvo_GUIMenu_StatusText_Info[uCount]();
	for (u32 i = 0; i < m_uTextInfoEntryCount; ++i)
		pxEntries[i] = m_pxTextInfoEntries[i];
	delete[] m_pxTextInfoEntries;
	m_pxTextInfoEntries = pxEntries;
	m_uMaxTextInfoEntryCount = uCount;
}

void Kelvo_GUIMenu_Element_StatusText::AppendEntry(const Kelvo_GUIMenu_StatusText_Info& rxEntry)
{
	// Capacity starts at 0, so a first append without an earlier allocation makes room for 5
	// entries; the sixth finds 5 == 5 and grows the array to 10.
	if (m_uTextInfoEntryCount == m_uMaxTextInfoEntryCount)
		AllocateEntries(m_uMaxTextInfoEntryCount + ENTRY_GROWTH);
	m_pxTextInfoEntries[m_uTextInfoEntryCount++] = rxEntry;
}

void Kelvo_GUIMenu_Element_StatusText::Update(f32)
{
	int iValue = 0;
	m_xConsoleVar.GetIntValue(iValue);
	m_iCurrentConsoleVarValue = iValue;
	// Cleared before the scan, so that no match leaves zeros, which Render takes as no text. The
	// colour is not reset and keeps that of the last match.
	m_uActiveTextPage = 0;
	m_uActiveTextHash = 0;
	for (u32 i = 0; i < m_uTextInfoEntryCount; ++i)
	{
		const Kelvo_GUIMenu_StatusText_Info& rxEntry = m_pxTextInfoEntries[i];
		if (!Kelvo_GUIMenu_IsConditionHeld(m_iCurrentConsoleVarValue, rxEntry.m_xDisplayParams))
			continue;
		m_uActiveTextPage = rxEntry.m_uTextPage;
		m_uActiveTextHash = rxEntry.m_uTextID;
		m_xActiveTextColour = rxEntry.m_xColour;
		break;
	}
}

bool Kelvo_GUIMenu_Element_StatusText::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream,
															Kelvo_GUIMenu_Root* pxParent, u32 uVersion)
{
	if (!Kelvo_GUIMenu_Element_Base::ReadFromChunkStream(rxStream, pxParent, uVersion))
		return false;
	char acFont[Kelvo_GUIMenu_Element_Text::TEXT_BUFFER_CHARS] = {};
	if (!ReadRecordString(rxStream, acFont, sizeof(acFont), "font name"))
		return false;
	// An empty name is stored as null, and the -1 below makes the next Render look the font up
	// again.
	m_xFontName = acFont[0] ? acFont : nullptr;
	m_iFontID = -1;
	rxStream >> m_fFontScale >> m_uTextRenderFlags;
	if (!m_xConsoleVar.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "status text's console variable refused");
		return false;
	}
	u32 uCount = 0;
	rxStream >> uCount;
	// The product is formed in 64 bits: a count of 0x10000000 times 32 would wrap to 0 in 32 bits
	// and pass the check.
	if (rxStream.HasReadFailed() || u64(uCount) * (uVersion >= 1 ? kuEntryBytesV1 : kuEntryBytesV0) > rxStream.GetBytesLeft())
	{
		LogRecordFault(rxStream, "status text entries past the chunk");
		return false;
	}
	// Sized exactly when there is no array yet. An existing array is kept, so the record's entries
	// are added behind those already present.
	if (!m_pxTextInfoEntries && uCount > 0)
		AllocateEntries(uCount);
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GUIMenu_StatusText_Info xEntry;
		rxStream >> xEntry.m_xDisplayParams.m_eConditionCompare >> xEntry.m_xDisplayParams.m_iDisplayConditionThreshold;
		xEntry.m_uTextPage = Kelvo_GUIMenu_Element_Text::MENU_TEXT_PAGE;
		if (uVersion >= 1)
			rxStream >> xEntry.m_uTextPage;
		rxStream >> xEntry.m_uTextID >> xEntry.m_xColour.m_fR >> xEntry.m_xColour.m_fG >> xEntry.m_xColour.m_fB >>
			xEntry.m_xColour.m_fA;
		AppendEntry(xEntry);
	}
	return FinishRecord(rxStream, "status text");
}

void Kelvo_GUIMenu_Element_StatusText::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Element_Base::Copy(pxSource);
	const auto* pxStatus = dynamic_cast<const Kelvo_GUIMenu_Element_StatusText*>(pxSource);
	if (!pxStatus)
		return;
	m_xFontName = pxStatus->m_xFontName;
	// The slot is not copied; this element looks the name up itself at its next draw.
	m_iFontID = -1;
	m_fFontScale = pxStatus->m_fFontScale;
	m_uTextRenderFlags = pxStatus->m_uTextRenderFlags;
	m_xConsoleVar.Copy(&pxStatus->m_xConsoleVar);
	if (!m_pxTextInfoEntries && pxStatus->m_uTextInfoEntryCount > 0)
		AllocateEntries(pxStatus->m_uTextInfoEntryCount);
	for (u32 i = 0; i < pxStatus->m_uTextInfoEntryCount; ++i)
		AppendEntry(pxStatus->m_pxTextInfoEntries[i]);
}

void Kelvo_GUIMenu_Element_StatusText::Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY)
{
	Kelvo_GUIMenu_Element_Text::ResolveFont(m_iFontID, m_xFontName);
	const char16_t* wszText = (m_uActiveTextPage != 0 && m_uActiveTextHash != 0)
								  ? Kelvo_HashedLocalisedText::GetString(m_uActiveTextPage, m_uActiveTextHash)
								  : nullptr;
	// The values stand in the struct's field order; the 0.0f is the scroll rate, which a status
	// text does not have.
	Kelvo_GUIMenu_Text_Drawing xDrawing{Kelvo_GUIMenu_Element_Text::PrintRect(fMinX, fMinY, fMaxX, fMaxY),
										0.0f,
										m_fOffsetX,
										m_fOffsetY,
										m_fFontScale,
										PackColour(m_xActiveTextColour),
										GetTranslucencyMode(),
										m_uTextRenderFlags,
										wszText,
										m_iFontID};
	// A modifier can supply a text even when no entry matched, so the null test has to come after
	// the folding.
	Kelvo_GUIMenu_Element_Text::FoldChanges(*this, uStateMask, m_uActiveTextPage, true, xDrawing);
	const KELVO_TRANSLUCENCY_MODE ePrevious = Kelvo_Font_System::SetTranslucencyMode(xDrawing.eMode);
	Kelvo_Font_System::SetFont(xDrawing.iFont);
	if (xDrawing.wszText)
	{
		u32 uFlags = xDrawing.uFlags | KELVO_FONT_IN_RECT;
		// Wrapping is added only without a horizontal offset; a wrap bit already in the flags
		// stays either way.
		if (xDrawing.fOffsetX == 0.0f)
			uFlags |= KELVO_FONT_WRAP;
		Kelvo_Font_System::Print(xDrawing.xRect, xDrawing.fOffsetX, xDrawing.fOffsetY, 1.0f, xDrawing.fFontScale,
								 xDrawing.uColour, uFlags, xDrawing.wszText);
	}
	Kelvo_Font_System::SetTranslucencyMode(ePrevious);
}

void Kelvo_GUIMenu_Element_StatusText::ApplyModifierChanges(u32 uStateMask, Kelvo_Bounding_Rectangle& rxRect,
															 f32& rfOffsetX, f32& rfOffsetY, f32& rfFontScale,
															 u32& ruColour, KELVO_TRANSLUCENCY_MODE& reMode,
															 u32& ruFlags, const char16_t** pwszText, s32& riFont)
{
	Kelvo_GUIMenu_Text_Drawing xDrawing{rxRect, 0.0f, rfOffsetX, rfOffsetY, rfFontScale, ruColour,
										reMode, ruFlags, *pwszText, riFont};
	Kelvo_GUIMenu_Element_Text::FoldChanges(*this, uStateMask, m_uActiveTextPage, true, xDrawing);
	// GiveBack needs a variable for the scroll rate; this one is thrown away.
	f32 fNoScrolling = 0.0f;
	xDrawing.GiveBack(rxRect, fNoScrolling, rfOffsetX, rfOffsetY, rfFontScale, ruColour, reMode, ruFlags, pwszText, riFont);
}
