// The FONT and FNTK readers: every field of a font read, its page textures found by name or
// registered in the current reset group, and bad files refused or trimmed with a line in the load log,
// nothing read outside the chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Kelvo_Font_System FS;
typedef Kelvo_Texture_Management TM;

// File offsets of the unit font's FONT chunk: the body starts after the file's and the chunk's headers.
constexpr u32 kuBody_ChunkFont = 8 + 16;
constexpr u32 kuNameEnd = kuBody_ChunkFont + 100;
constexpr u32 kuPageCount = kuNameEnd + 4;
constexpr u32 kuPage0 = kuPageCount + 4;
constexpr u32 kuPage0Width = kuPage0 + 112, kuPage0Height = kuPage0 + 116, kuPage0Count = kuPage0 + 120;

class Kelvo_Chunk_FontTest : public ::testing::Test
{
protected:
	Kelvo_Chunk_FontTest() { FS::Shutdown(); }
	~Kelvo_Chunk_FontTest() override { FS::Shutdown(); }

	// The font's FONT chunk (as changed) and its FNTK chunk in one file, on the disc.
	std::vector<u8> File(const Tool_FontData& rxFont, const std::function<void(Tool_ChunkWriter&)>& rxSpoil = {})
	{
		Tool_ChunkWriter xFile;
		Tool_WriteFontChunk(xFile, rxFont);
		if (rxSpoil)
			rxSpoil(xFile);
		Tool_WriteFontKerningChunk(xFile, rxFont);
		xFile.Terminator();
		return xFile.Data();
	}
	// The file loaded; true when the load log gained no line.
	bool Load(const Tool_FontData& rxFont, const std::function<void(Tool_ChunkWriter&)>& rxSpoil = {})
	{
		return m_xDisc.LoadChunkFile("graphics/font.klvBE", File(rxFont, rxSpoil));
	}
	bool LogHas(const std::string& xLine) const { return m_xDisc.LoadLog().find(xLine) != std::string::npos; }

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};
} // namespace

TEST_F(Kelvo_Chunk_FontTest, AFontIsReadWholeAndItsPagesFindTheirTextures)
{
	// The first page's texture is registered already, under another extension; the second is not. The
	// font file is loaded as the game's start-up loads it, in the persistent group.
	const Tool_FontData xFont = Test_UnitFont("unit.fnt");
	for (const Tool_FontPage& rxPage : xFont.m_axPages)
		m_xDisc.Write(Tool_FontTexturePath(rxPage), rxPage.m_aucTexture);
	const int iKnown = TM::AddTextureWithResetGroup("FONTS\\unit_0.bmp", TM::kuLevelResetGroup, nullptr);
	ASSERT_GE(iKnown, 0);
	m_xDisc.Write("graphics/font.klvBE", File(xFont));
	ASSERT_TRUE(TM::LoadKelvoFileUsingResetGroup("graphics\\font.klvBE", TM::kuPersistentResetGroup));
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	const Kelvo_Font* pxFont = FS::s_apxFontStorage[0];
	ASSERT_NE(pxFont, nullptr);
	EXPECT_STREQ(pxFont->m_szFileName, "\\fonts\\unit");
	EXPECT_EQ(pxFont->m_fFontHeight, 10.0f);
	EXPECT_EQ(pxFont->m_fFontScale, 1.0f);
	ASSERT_EQ(pxFont->m_uNumGlyphPages, 2u);
	const Kelvo_Font_GlyphPage& rxText = pxFont->m_pxGlyphPages[0];
	EXPECT_STREQ(rxText.m_acTextureFileName, "fonts\\unit_0.tpl");
	EXPECT_EQ(rxText.m_iFontTextureIndex, iKnown);
	EXPECT_EQ(rxText.m_wcRangeMin, u' ');
	EXPECT_EQ(rxText.m_wcRangeMax, u'~');
	EXPECT_EQ(rxText.m_uTexWidth, 16u);
	EXPECT_EQ(rxText.m_uTexHeight, 16u);
	ASSERT_EQ(rxText.m_uNumChars, 95u);
	const Kelvo_Font_Glyph& rxSpace = rxText.m_pxGlyphArray[0];
	EXPECT_EQ(rxSpace.u, 0.5f);
	EXPECT_EQ(rxSpace.v, 0.0f);
	EXPECT_EQ(rxSpace.width, 3.0f);
	EXPECT_EQ(rxSpace.wcThisChar, u' ');
	EXPECT_EQ(rxSpace.usKerningIndex, 0xFFFF);
	EXPECT_EQ(rxText.m_pxGlyphArray['T' - ' '].usKerningIndex, 3);
	const Kelvo_Font_GlyphPage& rxGradient = pxFont->m_pxGlyphPages[1];
	const int iRegistered = TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("fonts\\unit_1"));
	EXPECT_GE(iRegistered, 0);
	EXPECT_EQ(rxGradient.m_iFontTextureIndex, iRegistered);
	EXPECT_EQ(TM::Loaded[iRegistered], int(TM::kuPersistentResetGroup)) << "in the group current for the load";
	ASSERT_EQ(pxFont->m_uNumKerningEntries, 6u);
	EXPECT_EQ(pxFont->m_pxKerningData[4].wFollowingChar, u'o');
	EXPECT_EQ(pxFont->m_pxKerningData[5].sKernAmount, -2);
}

struct BadFont
{
	const char* m_szWhat;
	std::function<void(Tool_ChunkWriter&)> m_pfnSpoil;
	const char* m_szLogLine;
	bool m_bStored;
	bool m_bKerningFollows = true; // the FNTK chunk after it is reached
};

// Each bad font gives its line; what is refused stores nothing and the FNTK after it is skipped.
TEST_F(Kelvo_Chunk_FontTest, BadFontsAreRefusedOrTrimmedWithALogLine)
{
	const BadFont axCases[] = {
		{"a name without a terminator", [](Tool_ChunkWriter& r) { r.PatchU32(kuNameEnd - 4, 0x6E6E6E6E); },
		 "chunk FONT: its name has no terminator; it is cut to \"nnnn", true},
		{"a texture name without a terminator", [](Tool_ChunkWriter& r) { r.PatchU32(kuPage0 + 96, 0x74747474); },
		 "chunk FONT: page 0: its texture name has no terminator", true},
		{"another version", [](Tool_ChunkWriter& r) { r.PatchU32(8 + 8, 2); }, "chunk FONT: version 2 is not read (only 3)", false},
		{"pages beyond the bytes left", [](Tool_ChunkWriter& r) { r.PatchU32(kuPageCount, 0xFFFFFFFF); },
		 "chunk FONT: 4294967295 pages are beyond the bytes left; the font is refused", false},
		{"glyphs just beyond the bytes left", [](Tool_ChunkWriter& r) { r.PatchU32(kuPage0Count, 104); },
		 "chunk FONT: page 0: its glyph count is beyond the bytes left", false},
		{"a glyph count far beyond the chunk", [](Tool_ChunkWriter& r) { r.PatchU32(kuPage0Count, 0x10000000); },
		 "chunk FONT: page 0: its glyph count is beyond the bytes left", false},
		{"a texture of width 0", [](Tool_ChunkWriter& r) { r.PatchU32(kuPage0Width, 0); },
		 "chunk FONT: page 0: its texture has no width or height", false},
		{"a texture of height 0", [](Tool_ChunkWriter& r) { r.PatchU32(kuPage0Height, 0); },
		 "chunk FONT: page 0: its texture has no width or height", false},
		{"the header cut", [](Tool_ChunkWriter& r) { r.PatchU32(8 + 4, 16 + 102); },
		 "chunk FONT: its header runs past the chunk", false, false},
	};
	for (const BadFont& rxCase : axCases)
	{
		FS::Shutdown();
		const size_t uLogged = m_xDisc.LoadLog().size();
		Tool_FontData xFont = Test_UnitFont(std::string(99, 'n'));
		xFont.m_axPages[0].m_xTextureName = std::string(99, 't');
		EXPECT_FALSE(Load(xFont, rxCase.m_pfnSpoil)) << rxCase.m_szWhat;
		const std::string xLog = m_xDisc.LoadLog().substr(uLogged);
		EXPECT_NE(xLog.find(rxCase.m_szLogLine), std::string::npos) << rxCase.m_szWhat << "\n" << xLog;
		EXPECT_EQ(FS::s_apxFontStorage[0] != nullptr, rxCase.m_bStored) << rxCase.m_szWhat;
		EXPECT_EQ(xLog.find("chunk FNTK: no font was stored before it; it is skipped") != std::string::npos,
				  !rxCase.m_bStored && rxCase.m_bKerningFollows)
			<< rxCase.m_szWhat;
		if (rxCase.m_bStored)
		{
			EXPECT_EQ(std::strlen(FS::s_apxFontStorage[0]->m_szFileName), 99u) << "\"\\fonts\\\" and the name in 100 bytes";
			EXPECT_EQ(std::strlen(FS::s_apxFontStorage[0]->m_pxGlyphPages[0].m_acTextureFileName), 99u);
		}
	}
}

// A page without glyphs is left out: the font keeps its other pages.
TEST_F(Kelvo_Chunk_FontTest, APageWithoutGlyphsIsLeftOut)
{
	Tool_FontData xFont = Test_UnitFont();
	xFont.m_axPages[0].m_axGlyphs.clear();
	EXPECT_FALSE(Load(xFont));
	EXPECT_TRUE(LogHas("chunk FONT: page 0 has no glyphs; it is left out"));
	ASSERT_NE(FS::s_apxFontStorage[0], nullptr);
	ASSERT_EQ(FS::s_apxFontStorage[0]->m_uNumGlyphPages, 1u);
	EXPECT_EQ(FS::s_apxFontStorage[0]->m_pxGlyphPages[0].m_wcRangeMin, 0x100);
	EXPECT_EQ(FS::GetCurrentFont()->GetGlyphData(u' ', 0, nullptr), nullptr);
}

// An FNTK count beyond its bytes is refused; an FNTK with no font of its own is skipped, whether no font
// was ever stored or the font before it was dropped as a third one.
TEST_F(Kelvo_Chunk_FontTest, KerningTablesWithoutTheirBytesOrTheirFontAreSkipped)
{
	const Tool_FontData xFont = Test_UnitFont();
	auto KerningOnly = [&](u32 uCount) {
		Tool_ChunkWriter xFile;
		Tool_WriteFontKerningChunk(xFile, xFont);
		xFile.PatchU32(kuBody_ChunkFont, uCount);
		xFile.Terminator();
		return m_xDisc.LoadChunkFile("graphics/kern.klvBE", xFile.Data());
	};
	EXPECT_FALSE(KerningOnly(6));
	EXPECT_TRUE(LogHas("chunk FNTK: no font was stored before it; it is skipped"));
	ASSERT_TRUE(Load(xFont));
	EXPECT_FALSE(KerningOnly(7));
	EXPECT_TRUE(LogHas("chunk FNTK: its count (7) is beyond the bytes left; it is refused"));
	EXPECT_EQ(FS::s_apxFontStorage[0]->m_uNumKerningEntries, 6u) << "the table before it stays";
	ASSERT_TRUE(Load(xFont));
	Tool_FontData xOther = Test_UnitFont();
	xOther.m_ausKerning = {1, 'x', 5};
	EXPECT_FALSE(Load(xOther));
	EXPECT_TRUE(LogHas("chunk FONT: both font slots are taken"));
	EXPECT_EQ(FS::s_apxFontStorage[1]->m_uNumKerningEntries, 6u) << "the dropped font's table goes nowhere";
	EXPECT_EQ(FS::s_apxFontStorage[0]->m_uNumKerningEntries, 6u);
}
