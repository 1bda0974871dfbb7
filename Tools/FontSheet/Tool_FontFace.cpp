/*
 * Wraps a FreeType library and one face of it, turning FreeType's 26.6 fixed-point measures into
 * whole pixels. Open must succeed before the measuring and drawing methods are called, since they
 * use the face without checking it. Render and Kerning look characters up by their code in the
 * face's current character map.
 */
#include "Tools/FontSheet/Tool_FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace
{
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

// 26.6 fixed point to whole pixels, rounded to the nearest.
int Pixels(long lFixed) { return int(std::lround(double(lFixed) / 64.0)); }
} // namespace

// The face goes first because it belongs to the library, which frees its remaining faces when it
// is closed.
Tool_FontFace::~Tool_FontFace()
{
	if (m_pFace)
		FT_Done_Face(Face(m_pFace));
	if (m_pLibrary)
		FT_Done_FreeType(static_cast<FT_Library>(m_pLibrary));
}

bool Tool_FontFace::Open(const std::string& xPath, int iPixelSize, std::string& rxError)
{
	FT_Library pxLibrary = nullptr;
	FT_Face pxFace = nullptr;
	if (FT_Init_FreeType(&pxLibrary))
	{
		rxError = "FreeType cannot start";
		return false;
	}
	// Each handle is stored as soon as it exists, so when a later step fails the destructor still
	// releases what was opened.
	m_pLibrary = pxLibrary;
	if (FT_New_Face(pxLibrary, xPath.c_str(), 0, &pxFace))
	{
		rxError = "cannot open " + xPath;
		return false;
	}
	m_pFace = pxFace;
	if (FT_Set_Pixel_Sizes(pxFace, 0, FT_UInt(iPixelSize)))
	{
		rxError = xPath + " has no size of " + std::to_string(iPixelSize) + " pixels";
		return false;
	}
	return true;
}

// Adding 63 before the shift by 6 rounds up: 12.25 pixels are 784 units, and (784 + 63) >> 6 is
// 13.
int Tool_FontFace::Ascent() const { return int((Face(m_pFace)->size->metrics.ascender + 63) >> 6); }

// FreeType's descender is negative below the baseline, so it is negated before rounding up.
int Tool_FontFace::Descent() const { return int((-Face(m_pFace)->size->metrics.descender + 63) >> 6); }

bool Tool_FontFace::Render(uint32_t uChar, Tool_FontGlyph& rxGlyph) const
{
	const FT_Face pxFace = Face(m_pFace);
	if (FT_Load_Char(pxFace, FT_ULong(uChar), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
		return false;
	// The slot belongs to the face and the next load overwrites it, which is why the coverage is
	// copied out.
	const FT_GlyphSlot pxSlot = pxFace->glyph;
	const FT_Bitmap& rxBitmap = pxSlot->bitmap;
	rxGlyph.m_iLeft = pxSlot->bitmap_left;
	rxGlyph.m_iTop = pxSlot->bitmap_top;
	rxGlyph.m_iWidth = int(rxBitmap.width);
	rxGlyph.m_iRows = int(rxBitmap.rows);
	rxGlyph.m_iAdvance = Pixels(pxSlot->advance.x);
	rxGlyph.m_aucCoverage.assign(size_t(rxGlyph.m_iWidth) * size_t(rxGlyph.m_iRows), 0);
	// The bitmap's rows lie pitch bytes apart, which can differ from the width, so the copy drops
	// any row padding.
	for (int y = 0; y < rxGlyph.m_iRows; ++y)
		for (int x = 0; x < rxGlyph.m_iWidth; ++x)
			rxGlyph.m_aucCoverage[size_t(y) * size_t(rxGlyph.m_iWidth) + size_t(x)] =
				rxBitmap.buffer[y * rxBitmap.pitch + x];
	return true;
}

int Tool_FontFace::Kerning(uint32_t uLeft, uint32_t uRight) const
{
	const FT_Face pxFace = Face(m_pFace);
	if (!FT_HAS_KERNING(pxFace))
		return 0;
	FT_Vector xKerning{};
	// FreeType wants glyph indices here, not character codes; a failed lookup counts as no
	// kerning.
	if (FT_Get_Kerning(pxFace, FT_Get_Char_Index(pxFace, uLeft), FT_Get_Char_Index(pxFace, uRight), FT_KERNING_DEFAULT,
					   &xKerning))
		return 0;
	return Pixels(xKerning.x);
}
