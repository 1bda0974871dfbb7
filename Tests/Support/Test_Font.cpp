/*
 * Builds a small font whose printed pixels can be worked out by hand, and puts a font on a test's
 * disc and loads it. Test_UnitFont makes the data in memory, and Test_LoadFont writes the textures
 * and the font chunks and passes on the loader's result.
 */
#include "Tests/Support/Test_Font.h"

#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
constexpr u32 kuSide = 16;

std::vector<u8> PageTexture(u32 (*pfnTexel)(u32 x))
{
	std::vector<u32> auARGB(kuSide * kuSide);
	// The callback sees just the column, so all rows of a page are alike.
	for (u32 i = 0; i < auARGB.size(); ++i)
		auARGB[i] = pfnTexel(i % kuSide);
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = u16(kuSide);
	xImage.m_uFormat = TOOL_TPL_IA8;
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_IA8, auARGB, kuSide, kuSide);
	return Tool_WriteTPL({xImage});
}

f32 UnitWidth(char16_t wc)
{
	switch (wc)
	{
	case u' ':
		return 3.0f;
	case u'-':
		return 4.0f;
	case u'i':
		return 2.0f;
	case u'W':
		return 8.0f;
	default:
		return 5.0f;
	}
}
} // namespace

Tool_FontData Test_UnitFont(const std::string& xName)
{
	Tool_FontData xFont;
	xFont.m_xName = xName;
	xFont.m_fHeight = 10.0f;
	Tool_FontPage xText;
	xText.m_xTextureName = "fonts\\unit_0.tpl";
	xText.m_usFirst = 0x20;
	xText.m_usLast = 0x7E;
	xText.m_uTexWidth = xText.m_uTexHeight = kuSide;
	for (u16 c = xText.m_usFirst; c <= xText.m_usLast; ++c)
		xText.m_axGlyphs.push_back({0.0f, 0.0f, UnitWidth(c), c, 0xFFFF});
	// The index is a position in m_ausKerning, where a pair count is followed by character and
	// offset: 'A' reads 1, 'V', -1 from 0 and 'T' reads 1, 'o', -2 from 3. The other glyphs keep
	// 0xFFFF, which stands for no kerning.
	xText.m_axGlyphs['A' - 0x20].m_usKerningIndex = 0;
	xText.m_axGlyphs['T' - 0x20].m_usKerningIndex = 3;
	// Half of 16 texels is column 8, the first clear one.
	xText.m_axGlyphs[0].m_fU = 0.5f; // the space: clear texels
	xText.m_aucTexture = PageTexture([](u32 x) { return x < kuSide / 2 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
	Tool_FontPage xGradient;
	xGradient.m_xTextureName = "fonts\\unit_1.tpl";
	xGradient.m_usFirst = xGradient.m_usLast = 0x100;
	xGradient.m_uTexWidth = xGradient.m_uTexHeight = kuSide;
	xGradient.m_axGlyphs.push_back({0.0f, 0.0f, 16.0f, 0x100, 0xFFFF});
	// The multiplication copies the intensity into red, green and blue: column 0 gives 8 and
	// column 15 gives 248, or 0xFFF8F8F8.
	xGradient.m_aucTexture = PageTexture([](u32 x) { return 0xFF000000u | (16 * x + 8) * 0x010101u; });
	xFont.m_axPages = {xText, xGradient};
	xFont.m_ausKerning = {1, u'V', u16(-1), 1, u'o', u16(-2)};
	return xFont;
}

bool Test_LoadFont(const Test_Disc& rxDisc, const Tool_FontData& rxFont, const std::string& xFileName, bool bKerning)
{
	// The textures go onto the disc before the font that names them is loaded; a page without
	// texture data writes no file.
	for (const Tool_FontPage& rxPage : rxFont.m_axPages)
		if (!rxPage.m_aucTexture.empty())
			rxDisc.Write(Tool_FontTexturePath(rxPage), rxPage.m_aucTexture);
	Tool_ChunkWriter xFile;
	Tool_WriteFontChunk(xFile, rxFont);
	if (bKerning)
		Tool_WriteFontKerningChunk(xFile, rxFont);
	xFile.Terminator();
	return rxDisc.LoadChunkFile("graphics/" + xFileName + ".klvBE", xFile.Data());
}
