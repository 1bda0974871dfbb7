/*
 * Builds a Kelvo_Font from the chunk's body, finds its pages' textures and offers it to the font
 * system. FontReader does the parsing with one cursor that moves forward through header, pages and
 * glyphs, so its methods must run in the file's order. Textures are looked up only once the whole
 * font has been read, so a refused font registers none. Process keeps s_bLastFontStored up to date
 * for the kerning chunk that may follow.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Font.h"

#include <cstring>
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Font, KELVO_CHUNK_FONT);

// Written only by Process here and read by the FNTK reader, so the order of the two chunks in the
// file matters.
bool Kelvo_Chunk_Font::s_bLastFontStored = false;

namespace
{
constexpr u32 kuNameBytes = 100;
constexpr u32 kuGlyphBytes = 16;
// A page's fields before its glyphs.
constexpr u32 kuPageHeaderBytes = kuNameBytes + 4 + 4 + 2 + 2 + 4 + 4 + 4;

// A 100-byte name field, cut at its last byte when the file gave no terminator.
bool ReadName(Kelvo_BE_Cursor& rxCursor, char* szOut, bool& rbCut)
{
	// The whole field is taken however short the name is, which leaves the cursor at the next
	// field. szOut must have room for all 100 bytes.
	const u8* pucName = rxCursor.Take(kuNameBytes);
	if (!pucName)
		return false;
	std::memcpy(szOut, pucName, kuNameBytes);
	// The terminator is looked for in the file's bytes, before the last one is overwritten. A name
	// of 99 characters fits; one of 100 loses its last character and is reported as cut.
	rbCut = std::memchr(pucName, 0, kuNameBytes) == nullptr;
	szOut[kuNameBytes - 1] = '\0';
	return true;
}

// Serves for one font. A refusal leaves the cursor wherever it stopped, so nothing more can be
// read with the same reader.
class FontReader
{
public:
	FontReader(int iFileHandle, Kelvo_BE_Cursor xCursor) : m_iFile(iFileHandle), m_xCursor(xCursor) {}

	// The whole font, or null with a line in the load log.
	Kelvo_Font* Read();

private:
	bool ReadHeader(Kelvo_Font& rxFont, u32& ruNumPages);
	// False refuses the chunk; a page without glyphs is read and left out (rbKeep false).
	bool ReadPage(Kelvo_Font_GlyphPage& rxPage, u32 uPage, bool& rbKeep);
	bool ReadGlyphs(Kelvo_Font_GlyphPage& rxPage);
	bool Refuse(const char* szWhat, u32 uPage);

	int m_iFile;
	Kelvo_BE_Cursor m_xCursor;
};

// Returns false so that a caller can log and refuse in one return statement.
bool FontReader::Refuse(const char* szWhat, u32 uPage)
{
	Kelvo_LogChunkFault(m_iFile, "chunk FONT: page %u: %s; the font is refused", uPage, szWhat);
	return false;
}

// Logs nothing when the fields run out: Read writes that line for it.
bool FontReader::ReadHeader(Kelvo_Font& rxFont, u32& ruNumPages)
{
	char acName[kuNameBytes];
	bool bCut = false;
	if (!ReadName(m_xCursor, acName, bCut))
		return false;
	if (bCut)
		Kelvo_LogChunkFault(m_iFile, "chunk FONT: its name has no terminator; it is cut to \"%s\"", acName);
	// The cut is at the first dot, not the last: "menu.big.fnt" is stored as "\fonts\menu".
	if (char* pcDot = std::strchr(acName, '.'))
		*pcDot = '\0';
	Kelvo_PrintfToBfr(rxFont.m_szFileName, "\\fonts\\%s", Kelvo_Font::NAME_SIZE, true, acName);
	rxFont.m_fFontHeight = m_xCursor.ReadF32();
	ruNumPages = m_xCursor.ReadU32();
	return m_xCursor.Ok();
}

// Needs m_uNumChars already checked against the bytes left, as ReadPage does; the reads here are
// not tested. False therefore means only that the allocation failed.
bool FontReader::ReadGlyphs(Kelvo_Font_GlyphPage& rxPage)
{
	rxPage.m_pxGlyphArray = new (std::nothrow) Kelvo_Font_Glyph[rxPage.m_uNumChars];
	if (!rxPage.m_pxGlyphArray)
		return false;
	for (u32 i = 0; i < rxPage.m_uNumChars; ++i)
	{
		Kelvo_Font_Glyph& rxGlyph = rxPage.m_pxGlyphArray[i];
		rxGlyph.u = m_xCursor.ReadF32();
		rxGlyph.v = m_xCursor.ReadF32();
		rxGlyph.width = m_xCursor.ReadF32();
		rxGlyph.wcThisChar = char16_t(m_xCursor.ReadU16());
		rxGlyph.usKerningIndex = m_xCursor.ReadU16();
	}
	return true;
}

// Reads the page's fields in file order, checks them, and goes on to the glyphs only when there
// are some.
bool FontReader::ReadPage(Kelvo_Font_GlyphPage& rxPage, u32 uPage, bool& rbKeep)
{
	bool bCut = false;
	if (!ReadName(m_xCursor, rxPage.m_acTextureFileName, bCut))
		return Refuse("its fields run past the chunk", uPage);
	if (bCut)
		Kelvo_LogChunkFault(m_iFile, "chunk FONT: page %u: its texture name has no terminator; it is cut to \"%s\"",
							uPage, rxPage.m_acTextureFileName);
	m_xCursor.Skip(8); // the texture index and a word not used, both replaced
	rxPage.m_wcRangeMin = char16_t(m_xCursor.ReadU16());
	rxPage.m_wcRangeMax = char16_t(m_xCursor.ReadU16());
	rxPage.m_uTexWidth = m_xCursor.ReadU32();
	rxPage.m_uTexHeight = m_xCursor.ReadU32();
	rxPage.m_uNumChars = m_xCursor.ReadU32();
	if (m_xCursor.Failed())
		return Refuse("its fields run past the chunk", uPage);
	if (rxPage.m_uTexWidth == 0 || rxPage.m_uTexHeight == 0)
		return Refuse("its texture has no width or height", uPage);
	// Checked before ReadGlyphs allocates: with 160 bytes left, 10 glyphs of 16 bytes pass and 11
	// are refused. Dividing the bytes left, rather than multiplying the count, keeps a huge count
	// from wrapping.
	if (rxPage.m_uNumChars > m_xCursor.Remaining() / kuGlyphBytes)
		return Refuse("its glyph count is beyond the bytes left", uPage);
	// An empty page's fields have all been read by now, so the cursor already stands at the next
	// page.
	rbKeep = rxPage.m_uNumChars != 0;
	if (!rbKeep)
	{
		Kelvo_LogChunkFault(m_iFile, "chunk FONT: page %u has no glyphs; it is left out", uPage);
		return true;
	}
	return ReadGlyphs(rxPage) || Refuse("its glyphs cannot be allocated", uPage);
}

// The caller owns the font returned. Each failure after the font is created deletes it before
// returning null.
Kelvo_Font* FontReader::Read()
{
	Kelvo_Font* pxFont = new (std::nothrow) Kelvo_Font;
	u32 uNumPages = 0;
	if (!pxFont || !ReadHeader(*pxFont, uNumPages))
	{
		Kelvo_LogChunkFault(m_iFile, "chunk FONT: its header runs past the chunk; the font is refused");
		delete pxFont;
		return nullptr;
	}
	// A page takes at least 124 bytes even without glyphs, so 1000 bytes left allow 8 pages at
	// most. This bounds the array allocated next.
	if (uNumPages > m_xCursor.Remaining() / kuPageHeaderBytes)
	{
		Kelvo_LogChunkFault(m_iFile, "chunk FONT: %u pages are beyond the bytes left; the font is refused", uNumPages);
		delete pxFont;
		return nullptr;
	}
	// A font of no pages is accepted and keeps a null page array; the test that follows must
	// therefore look at the count as well as the pointer.
	pxFont->m_pxGlyphPages = uNumPages ? new (std::nothrow) Kelvo_Font_GlyphPage[uNumPages] : nullptr;
	if (uNumPages && !pxFont->m_pxGlyphPages)
	{
		Kelvo_LogChunkFault(m_iFile, "chunk FONT: %u pages cannot be allocated; the font is refused", uNumPages);
		delete pxFont;
		return nullptr;
	}
	for (u32 i = 0; i < uNumPages; ++i)
	{
		bool bKeep = false;
		// The page goes into the slot after the last one kept, not into slot i, so an empty page's
		// slot is used again by the next. Of three pages with the middle one empty, the first and
		// third end up in slots 0 and 1. This relies on a new font starting with a page count of
		// 0, while i still gives the page's number in the file for the log.
		if (!ReadPage(pxFont->m_pxGlyphPages[pxFont->m_uNumGlyphPages], i, bKeep))
		{
			delete pxFont;
			return nullptr;
		}
		if (bKeep)
			++pxFont->m_uNumGlyphPages;
	}
	return pxFont;
}

// The texture registered under the name's hash, else the name registered in the current group.
void FindPageTextures(Kelvo_Font& rxFont)
{
	for (u32 i = 0; i < rxFont.m_uNumGlyphPages; ++i)
	{
		Kelvo_Font_GlyphPage& rxPage = rxFont.m_pxGlyphPages[i];
		const u32 uHash = Kelvo_GetHashID_IgnoreExtension(rxPage.m_acTextureFileName);
		rxPage.m_iFontTextureIndex = Kelvo_Texture_Management::GetIndexFromHashID(uHash);
		// -1 is the lookup's answer for a hash that is not registered.
		if (rxPage.m_iFontTextureIndex == -1)
			rxPage.m_iFontTextureIndex = Kelvo_Texture_Management::AddTextureWithResetGroup(
				rxPage.m_acTextureFileName, Kelvo_Texture_Management::s_uCurResetGroup, nullptr);
	}
}
} // namespace

bool Kelvo_Chunk_Font::Process(int iFileHandle)
{
	// Cleared before any check, so that each refusal below leaves it false and a following kerning
	// table is not given to a font stored earlier.
	s_bLastFontStored = false;
	if (Version != VERSION)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FONT: version %d is not read (only %d)", s32(Version), VERSION);
		return false;
	}
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	if (!xBody.IsValid())
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FONT: its body cannot be read; the font is refused");
		return false;
	}
	Kelvo_Font* pxFont = FontReader(iFileHandle, xBody.GetCursor()).Read();
	if (!pxFont)
		return false;
	FindPageTextures(*pxFont);
	// A stored font belongs to the font system from here on; one it does not take is still owned
	// here and is deleted, after the log line has used its name.
	s_bLastFontStored = Kelvo_Font_System::StoreFontDetails(pxFont);
	if (!s_bLastFontStored)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk FONT: both font slots are taken; font \"%s\" is dropped",
							pxFont->m_szFileName);
		delete pxFont;
	}
	return true;
}
