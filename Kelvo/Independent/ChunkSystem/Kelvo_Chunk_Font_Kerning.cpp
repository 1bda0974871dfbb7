/*
 * Reads a kerning table and gives it to the font system for the current font. It depends on the
 * FONT reader having run before it, through s_bLastFontStored and the current font. Count and font
 * are both checked before the table is allocated.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Font_Kerning.h"

#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Font.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Font_Kerning, KELVO_CHUNK_FONT_KERNING);

namespace
{
// The glyphs whose kerning index lies beyond a table of uNumEntries.
u32 CountIndexesBeyond(const Kelvo_Font& rxFont, u32 uNumEntries)
{
	u32 uBeyond = 0;
	for (u32 i = 0; i < rxFont.m_uNumGlyphPages; ++i)
	{
		const Kelvo_Font_GlyphPage& rxPage = rxFont.m_pxGlyphPages[i];
		for (u32 j = 0; j < rxPage.m_uNumChars; ++j)
		{
			const u16 usIndex = rxPage.m_pxGlyphArray[j].usKerningIndex;
			// Adds 1 for each glyph out of range. With 50 entries, index 49 is within the table
			// and 50 is beyond it; NO_KERNING marks a glyph without kerning and is not counted.
			uBeyond += usIndex != Kelvo_Font_Glyph::NO_KERNING && usIndex >= uNumEntries;
		}
	}
	return uBeyond;
}
} // namespace

bool Kelvo_Chunk_Font_Kerning::Process(int iFileHandle)
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const u32 uCount = xCursor.ReadU32();
	if (!xBody.IsValid() || xCursor.Failed() || uCount > xCursor.Remaining() / sizeof(Kelvo_Font_KerningData))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FNTK: its count (%u) is beyond the bytes left; it is refused", uCount);
		return false;
	}
	const Kelvo_Font* pxFont = Kelvo_Font_System::GetCurrentFont();
	// A current font alone is not enough: when the FONT chunk before this one was refused or
	// dropped, it may be an earlier font, whose glyph indexes do not belong to this table.
	if (!pxFont || !Kelvo_Chunk_Font::s_bLastFontStored)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FNTK: no font was stored before it; it is skipped");
		return false;
	}
	// A count of 0 is accepted and stores a null table, so only a null with a count above 0 is a
	// failed allocation.
	Kelvo_Font_KerningData* pxTable = uCount ? new (std::nothrow) Kelvo_Font_KerningData[uCount] : nullptr;
	if (uCount && !pxTable)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FNTK: %u entries cannot be allocated; it is refused", uCount);
		return false;
	}
	for (u32 i = 0; i < uCount; ++i)
		pxTable[i].usCount = xCursor.ReadU16();
	// Only reported: the glyphs keep their indexes, so code that looks up kerning must compare
	// them with the entry count.
	if (const u32 uBeyond = CountIndexesBeyond(*pxFont, uCount))
		Kelvo_LogChunkFault(iFileHandle, "chunk FNTK: %u glyphs of \"%s\" have kerning indexes beyond its %u entries; "
										 "they get no spacing", uBeyond, pxFont->m_szFileName, uCount);
	return Kelvo_Font_System::StoreKerningData(pxTable, uCount);
}
