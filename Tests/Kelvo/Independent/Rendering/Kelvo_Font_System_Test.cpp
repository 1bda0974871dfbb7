// The font system's slots and measuring, with fonts loaded through their chunks: the slot rules,
// glyph lookup over dense, sparse and replacement pages, widths with kerning (and kerning beyond the
// table), line splitting in every way (Japanese too), text heights, the inline scale code and the
// pixel rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Font.h"

namespace
{
typedef Kelvo_Font_System FS;

class Kelvo_Font_SystemTest : public ::testing::Test
{
protected:
	// The viewport size and the font slots are statics that outlive a test, so the old size is
	// kept here and the destructor puts it back. The pixel and normalised results expected below
	// hold only for 640 by 480.
	Kelvo_Font_SystemTest() : m_iWidth(Kelvo_Viewport::Width), m_iHeight(Kelvo_Viewport::Height)
	{
		FS::Shutdown();
		FS::s_uCharacterFormat = 0;
		Kelvo_Viewport::Width = 640;
		Kelvo_Viewport::Height = 480;
	}
	~Kelvo_Font_SystemTest() override
	{
		// There are only two slots, so a font left behind would change which slot a later load
		// fills, or cause that load to be dropped.
		FS::Shutdown();
		FS::s_uCharacterFormat = 0;
		Kelvo_Viewport::Width = m_iWidth;
		Kelvo_Viewport::Height = m_iHeight;
	}

	bool LoadUnitFont(const std::string& xName = "unit.fnt") { return Test_LoadFont(m_xDisc, Test_UnitFont(xName), "unit"); }

	Test_Disc m_xDisc;
	s32 m_iWidth, m_iHeight;
};

// A page of glyphs whose widths name them: each glyph's width is given beside its character.
Tool_FontPage Page(u16 usFirst, u16 usLast, std::vector<std::pair<char16_t, f32>> axGlyphs)
{
	// Only the characters listed get glyphs, though the range may span more: 'm' to 'x' is twelve
	// characters, and the lookup test gives that page five glyphs.
	Tool_FontPage xPage;
	xPage.m_xTextureName = "fonts\\lookup.tpl";
	xPage.m_usFirst = usFirst;
	xPage.m_usLast = usLast;
	xPage.m_uTexWidth = xPage.m_uTexHeight = 16;
	for (const auto& [wc, fWidth] : axGlyphs)
		xPage.m_axGlyphs.push_back({0.0f, 0.0f, fWidth, u16(wc), 0xFFFF});
	return xPage;
}
} // namespace

TEST_F(Kelvo_Font_SystemTest, SlotsTakeTwoFontsAndTheCurrentOneFollowsTheRules)
{
	EXPECT_EQ(FS::GetFontHeight(), 0.0f) << "no font";
	ASSERT_TRUE(LoadUnitFont("first.fnt"));
	EXPECT_EQ(FS::s_iCurrentFontID, 0);
	EXPECT_TRUE(FS::s_bAnyFontHasLoaded);
	ASSERT_TRUE(LoadUnitFont("Second"));
	EXPECT_EQ(FS::s_iCurrentFontID, 1) << "each stored font becomes current";
	EXPECT_STREQ(FS::s_apxFontStorage[1]->m_szFileName, "\\fonts\\Second");
	// A third font is dropped while its chunk succeeds; the load log says so.
	EXPECT_FALSE(LoadUnitFont("third"));
	EXPECT_NE(m_xDisc.LoadLog().find("chunk FONT: both font slots are taken; font \"\\fonts\\third\" is dropped"),
			  std::string::npos);
	EXPECT_EQ(FS::s_iCurrentFontID, 1);

	EXPECT_EQ(FS::GetFontHandle("\\FONTS\\FIRST"), 0) << "the name cut at its '.', compared ignoring case";
	EXPECT_EQ(FS::GetFontHandle("\\fonts\\second"), 1);
	EXPECT_EQ(FS::GetFontHandle("first"), -1) << "the prefix is part of the name";
	EXPECT_EQ(FS::GetFontHandle(nullptr), -1);
	// Slot 1 is selected before -1 and again before 7, so the expected 0 shows a fall back to slot
	// 0 and not a selection left as it was.
	for (const auto& [iHandle, iCurrent] : std::vector<std::pair<s32, s32>>{{1, 1}, {-1, 0}, {1, 1}, {7, 0}, {0, 0}})
	{
		FS::SetFont(iHandle);
		EXPECT_EQ(FS::s_iCurrentFontID, iCurrent) << "SetFont(" << iHandle << ")";
	}
	// Handles -1 and 2 lie outside the two slots and must change nothing. Slot 0 is current after
	// the loop, so its height is 10 * 2 = 20; a stray 3.0 reaching it would give 30.
	FS::SetFontScale(0, 2.0f);
	FS::SetFontScale(-1, 3.0f);
	FS::SetFontScale(2, 3.0f);
	EXPECT_EQ(FS::GetFontHeight(), 20.0f) << "height times the font's scale";
	EXPECT_EQ(FS::s_apxFontStorage[1]->m_fFontScale, 1.0f);

	FS::Shutdown();
	EXPECT_FALSE(FS::s_bAnyFontHasLoaded);
	ASSERT_TRUE(LoadUnitFont());
	// Handle 1 is in range here, but after the shutdown only slot 0 has been filled again, so the
	// range check alone is not enough.
	FS::SetFont(1);
	EXPECT_EQ(FS::s_iCurrentFontID, 0) << "an empty slot selects slot 0";
	FS::SetFontScale(1, 4.0f);
	EXPECT_EQ(FS::GetFontHeight(), 10.0f);
	// The call returns the mode it replaces, so the second one proves that the first took effect
	// and also puts the normal mode back.
	EXPECT_EQ(FS::SetTranslucencyMode(KELVO_TRANSLUCENCY_OFF), KELVO_TRANSLUCENCY_NORMAL);
	EXPECT_EQ(FS::SetTranslucencyMode(KELVO_TRANSLUCENCY_NORMAL), KELVO_TRANSLUCENCY_OFF);
}

// Pages: dense 'a' to 'e'; sparse 'm' to 'x' holding m p r s x; 'A' to 'C'; '?' alone. Each glyph's
// width names it.
TEST_F(Kelvo_Font_SystemTest, GlyphLookupOverDenseSparseAndReplacementPages)
{
	Tool_FontData xFont = Test_UnitFont("lookup");
	xFont.m_axPages = {Page('a', 'e', {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}, {'e', 5}}),
					   Page('m', 'x', {{'m', 21}, {'p', 22}, {'r', 23}, {'s', 24}, {'x', 25}}),
					   Page('A', 'C', {{'A', 31}, {'B', 32}, {'C', 33}}), Page('?', '?', {{'?', 40}})};
	ASSERT_TRUE(Test_LoadFont(m_xDisc, xFont, "lookup", false));
	const Kelvo_Font& rxFont = *FS::GetCurrentFont();
	// 'q' lies inside the sparse page's range but has no glyph, so it gets '?' (40) from page 3,
	// as does 'z', which is in no range. The terminator and '\r' get nothing at all, not even '?'.
	// With the upper-case format 'b' is looked up as 'B' (32), while 'd' becomes 'D', just past
	// the 'A' to 'C' page, and ends at '?'.
	const struct
	{
		char16_t m_wc;
		u32 m_uFormat;
		f32 m_fWidth; // 0: no glyph
		u32 m_uPage;
	} axCases[] = {
		{0, 0, 0, 0},		  {'a', 0, 1, 0},	{'c', 0, 3, 0},	 {'e', 0, 5, 0},  {'m', 0, 21, 1},
		{'x', 0, 25, 1},	  {'p', 0, 22, 1},	{'r', 0, 23, 1}, {'s', 0, 24, 1}, {'q', 0, 40, 3},
		{'n', 0, 40, 3},	  {'z', 0, 40, 3},	{'\r', 0, 0, 0}, {'B', 0, 32, 2}, {'b', KELVO_FONT_UPPER_CASE, 32, 2},
		{'d', KELVO_FONT_UPPER_CASE, 40, 3}, {0x3042, 0, 40, 3},
	};
	for (const auto& rxCase : axCases)
	{
		const Kelvo_Font_GlyphPage* pxPage = nullptr;
		const Kelvo_Font_Glyph* pxGlyph = rxFont.GetGlyphData(rxCase.m_wc, rxCase.m_uFormat, &pxPage);
		if (rxCase.m_fWidth == 0)
		{
			EXPECT_EQ(pxGlyph, nullptr) << "character " << u32(rxCase.m_wc);
			continue;
		}
		ASSERT_NE(pxGlyph, nullptr) << "character " << u32(rxCase.m_wc);
		EXPECT_EQ(pxGlyph->width, rxCase.m_fWidth) << "character " << u32(rxCase.m_wc);
		// The page reported must be the one that holds the returned glyph. For a replaced
		// character such as 'q' that is the page of '?', not the page whose range covers 'q'.
		EXPECT_EQ(pxPage, &rxFont.m_pxGlyphPages[rxCase.m_uPage]) << "character " << u32(rxCase.m_wc);
	}

	// Without the replacement character nothing answers for a missing one; a page without glyphs
	// answers for nothing, not even its first and last characters.
	FS::Shutdown();
	// The '?' page was added last, so dropping the last page removes the replacement character and
	// leaves the other three pages as they were.
	xFont.m_axPages.pop_back();
	ASSERT_TRUE(Test_LoadFont(m_xDisc, xFont, "lookup", false));
	EXPECT_EQ(FS::GetCurrentFont()->GetGlyphData('z', 0, nullptr), nullptr);
	Kelvo_Font_GlyphPage xEmpty;
	xEmpty.m_wcRangeMin = 'a';
	xEmpty.m_wcRangeMax = 'c';
	EXPECT_EQ(xEmpty.Find('a'), nullptr);
	EXPECT_EQ(xEmpty.Find('c'), nullptr);
}

TEST_F(Kelvo_Font_SystemTest, WidthsCountKerningScaledByThePrintScaleAlone)
{
	EXPECT_EQ(FS::GetWidthOfChar('a', 1.0f), 0.0f) << "no font";
	EXPECT_EQ(FS::GetWidthOfString(u"ab", 1.0f, ~0u), 0.0f);
	ASSERT_TRUE(LoadUnitFont());
	// 'W' is 8 wide, so 16 at a print scale of 2. Spacing scales the same way: the pair A V is -1
	// in the table and gives -2.
	EXPECT_EQ(FS::GetWidthOfChar('W', 2.0f), 16.0f);
	EXPECT_EQ(FS::GetCharSpacing('A', 'V', 2.0f), -2.0f);
	EXPECT_EQ(FS::GetCharSpacing('A', 'W', 2.0f), 0.0f);
	EXPECT_EQ(FS::GetWidthOfString(u"AV", 1.0f, ~0u), 9.0f);
	// Each letter is 5 wide and the pair T o is kerned by -2: 5 + 5 - 2 = 8.
	EXPECT_EQ(FS::GetWidthOfString(u"To", 1.0f, ~0u), 8.0f);
	// Lines are measured apart and the largest wins: "ab" is 10 and "WWW" is 3 * 8 = 24. The
	// newline uses up one of the characters allowed, so a limit of 4 covers a, b, the newline and
	// one W (8), and "ab" is then the widest.
	EXPECT_EQ(FS::GetWidthOfString(u"ab\nWWW", 1.0f, ~0u), 24.0f) << "the widest line";
	EXPECT_EQ(FS::GetWidthOfString(u"ab\nWWW", 1.0f, 4), 10.0f) << "at most 4 characters";
	EXPECT_EQ(FS::GetWidthOfString(u"A\nV", 1.0f, ~0u), 5.0f) << "no kerning across a newline";
	EXPECT_EQ(FS::GetWidthOfString(nullptr, 1.0f, ~0u), 0.0f);
	FS::SetFontScale(0, 2.0f);
	// From here the font's own scale is 2 and the print scale 1. The glyphs double but the kerning
	// does not: 10 + 10 - 1 = 19, where scaling both would give 18.
	EXPECT_EQ(FS::GetWidthOfChar('a', 1.0f), 10.0f);
	EXPECT_EQ(FS::GetWidthOfString(u"AV", 1.0f, ~0u), 19.0f) << "the font's scale leaves kerning alone";
}

// A kerning index or a pair beyond the table gives no spacing, and the table's loader says so.
TEST_F(Kelvo_Font_SystemTest, KerningBeyondTheTableGivesNoSpacing)
{
	Tool_FontData xFont = Test_UnitFont();
	// The page's glyphs start at the space (0x20), so a character's place in the list is its code
	// less 0x20.
	xFont.m_axPages[0].m_axGlyphs['B' - 0x20].m_usKerningIndex = 6; // one past the end
	// A kerning list is a count followed by pairs of a character and its spacing. 'A' has one pair
	// at entry 0. The count of 5 at entry 3 promises ten more entries, but only two remain, so a
	// search must also stop at the end of the table.
	xFont.m_ausKerning = {1, u'V', u16(-1), 5, u'o', u16(-2)};		// 'T': five pairs, one held
	// The load reports failure, yet the font is stored and usable: the spacings below are read
	// from it. The log counts only the glyph of 'B', whose index is out of range; the overlong
	// count for 'T' is not in that number.
	EXPECT_FALSE(Test_LoadFont(m_xDisc, xFont, "unit"));
	EXPECT_NE(m_xDisc.LoadLog().find("chunk FNTK: 1 glyphs of \"\\fonts\\unit\" have kerning indexes beyond its 6 entries"),
			  std::string::npos);
	EXPECT_EQ(FS::GetCharSpacing('B', 'V', 1.0f), 0.0f);
	EXPECT_EQ(FS::GetCharSpacing('T', 'o', 1.0f), -2.0f);
	// 'x' is not in the one pair held, so this search would run on through the missing four if
	// only the count limited it.
	EXPECT_EQ(FS::GetCharSpacing('T', 'x', 1.0f), 0.0f);
	EXPECT_EQ(FS::GetCharSpacing('A', 'V', 1.0f), -1.0f);
}

// Unit font widths: 5, ' ' 3, '-' 4, 'i' 2, 'W' 8.
TEST_F(Kelvo_Font_SystemTest, SplitPointsOfEveryKind)
{
	ASSERT_TRUE(LoadUnitFont());
	const struct
	{
		const char16_t* m_wszText;
		// The space after a word must fit too. "aa bb" is 23 wide and its next space ends at 26,
		// so a limit of 25 breaks after "aa " and a limit of 26 after "aa bb ".
		f32 m_fMaxWidth;
		// Spaces at the break are skipped, so the next line starts on a word. Even when nothing
		// fits, a text that is not empty moves on by one character; without that, a loop over the
		// lines would never end.
		u32 m_uNext; // offset of the next line's start
		// The space at the break is left out, so "aa bb " reports 23 and not 26. An added hyphen
		// is counted: three letters and a hyphen are 15 + 4 = 19.
		f32 m_fWidth;
		// Part of a word counts as a word, but the count is 0 when even the first character is
		// wider than the line, as with 'W' (8) in 6.
		s32 m_iWords;
		// Set only when the caller has to draw a hyphen the text does not hold, so "ab-cd" leaves
		// it false. One letter and a hyphen are 9 wide: that is accepted in 10 but not in exactly
		// 9.
		bool m_bHyphen;
		const char* m_szWhat;
	} axCases[] = {
		{u"aa bb cc", 25, 3, 10, 1, false, "after the last space that fits"},
		{u"aa bb cc", 26, 6, 23, 2, false, "a space that just fits"},
		{u"ab-cd", 17, 3, 14, 1, false, "after a hyphen, which stays on the line"},
		{u"abcdefgh", 22, 3, 19, 1, true, "mid-word where the part and a hyphen fit"},
		{u"abcdefgh", 10, 1, 9, 1, true, "mid-word after one character"},
		{u"abcdefgh", 9, 1, 5, 1, false, "no room for a hyphen: the first character alone"},
		{u"W", 6, 1, 8, 0, false, "one overlong character still takes its line"},
		{u"WW", 6, 1, 8, 0, false, "the overlong first character alone"},
		{u"aa   bb", 14, 5, 10, 1, false, "the next line's leading spaces skipped"},
		{u"ab\ncd", 100, 3, 10, 1, false, "after a newline"},
		{u"ab cd", 100, 5, 23, 2, false, "all fits: the terminator"},
		{u"AV", 100, 2, 9, 1, false, "kerning counts"},
		{u"", 100, 0, 0, 0, false, "empty"},
	};
	for (const auto& rxCase : axCases)
	{
		// No case expects -1, so an output that is never written shows up as a failure.
		f32 fWidth = -1.0f;
		s32 iWords = -1;
		bool bHyphen = false;
		const char16_t* pwcNext =
			FS::FindSplitPoint_Unscaled(rxCase.m_wszText, rxCase.m_fMaxWidth, 1.0f, &fWidth, &iWords, &bHyphen);
		EXPECT_EQ(pwcNext - rxCase.m_wszText, rxCase.m_uNext) << rxCase.m_szWhat;
		EXPECT_EQ(fWidth, rxCase.m_fWidth) << rxCase.m_szWhat;
		EXPECT_EQ(iWords, rxCase.m_iWords) << rxCase.m_szWhat;
		EXPECT_EQ(bHyphen, rxCase.m_bHyphen) << rxCase.m_szWhat;
	}
	// FindSplitPoint measures at the font's scale too.
	FS::SetFontScale(0, 2.0f);
	f32 fWidth = 0.0f;
	s32 iWords = 0;
	const char16_t* wszText = u"aa bb cc";
	// A print scale of 0.5 times the font's scale of 2 is 1, so this must split just as the first
	// case in the table does: three characters on, 10 wide.
	EXPECT_EQ(FS::FindSplitPoint(wszText, 25.0f, 0.5f, fWidth, iWords), wszText + 3);
	EXPECT_EQ(fWidth, 10.0f);
	EXPECT_EQ(FS::FindSplitPoint_Unscaled(nullptr, 10.0f, 1.0f, &fWidth, nullptr, nullptr), nullptr);
}

// Japanese: no break before a closing mark or after an opening one, none inside a run of Latin
// letters and digits, no hyphen; a line that breaks after a character is as wide as with it.
// Characters the unit font lacks print as '?', 5 wide.
TEST_F(Kelvo_Font_SystemTest, JapaneseSplitRules)
{
	ASSERT_TRUE(LoadUnitFont());
	// The language is global and is put back at the end of the test. Only EXPECT checks may stand
	// between the two, since a failed ASSERT returns at once and would leave Japanese set for
	// later tests.
	const Kelvo_LocalisedText_Language eLanguage = Kelvo_LocalisedText::GetCurrentLanguage();
	Kelvo_LocalisedText::Initialise(KELVO_LT_L_JAPANESE);
	// Every character here is 5 wide and the limit is 12, so two fit and the plain break is at
	// offset 2. Where that break is forbidden it moves back to 1: in the second case it would put
	// U+3002 at the start of a line, and in the fourth it would leave the opening bracket at the
	// end of one.
	const struct
	{
		const char16_t* m_wszText;
		u32 m_uNext;
		const char* m_szWhat;
	} axCases[] = {
		{u"\u3042\u3044\u3046", 2, "between two kana"},
		{u"\u3042\u3044\u3002\u3046", 1, "never before U+3002"},
		{u"\u3042\u3044!\u3046", 1, "never before '!'"},
		{u"\u3042\u300C\u3044", 1, "never after an opening bracket"},
		{u"\u3042ab", 1, "never between two Latin letters"},
		{u"\u3042\uFF21\uFF22", 1, "never between two full-width letters"},
		{u"\u3042a\u3044", 2, "after a Latin letter before kana"},
	};
	for (const auto& rxCase : axCases)
	{
		f32 fWidth = 0.0f;
		// Starts true, so the function has to clear it.
		bool bHyphen = true;
		const char16_t* pwcNext = FS::FindSplitPoint_Unscaled(rxCase.m_wszText, 12.0f, 1.0f, &fWidth, nullptr, &bHyphen);
		EXPECT_EQ(pwcNext - rxCase.m_wszText, rxCase.m_uNext) << rxCase.m_szWhat;
		EXPECT_EQ(fWidth, 5.0f * f32(rxCase.m_uNext)) << rxCase.m_szWhat;
		EXPECT_FALSE(bHyphen) << rxCase.m_szWhat;
	}
	Kelvo_LocalisedText::Initialise(eLanguage);
}

TEST_F(Kelvo_Font_SystemTest, TextHeightsWrappedAndByNewlines)
{
	EXPECT_EQ(FS::GetHeightOfText(u"a", nullptr, 1.0f, 1.0f, 0), 0.0f) << "no font";
	ASSERT_TRUE(LoadUnitFont());
	// "aa " is the first line and "bb cc" (23) fits whole on the second: 10 for one line plus a
	// step of 12.
	EXPECT_EQ(FS::GetTextHeight(u"aa bb cc", KELVO_FONT_WRAP, 10, 25, 1, 12), 22.0f) << "two lines";
	EXPECT_EQ(FS::GetTextHeight(u"", KELVO_FONT_WRAP, 10, 25, 1, 12), 0.0f);
	// Two newlines make three lines, the last one empty: 10 + 2 * 12 = 34. Without the wrap flag
	// the width of 25 plays no part, so the longer text below stays one line of 10.
	EXPECT_EQ(FS::GetTextHeight(u"a\nb\n", 0, 10, 25, 1, 12), 34.0f) << "a line for every newline";
	EXPECT_EQ(FS::GetTextHeight(u"aa bb cc", 0, 10, 25, 1, 12), 10.0f);

	const Kelvo_Bounding_Rectangle xRect{0.0f, 0.0f, 0.5f, 0.5f};
	// The line step is the font's height of 10 times 1.2, so two lines take 10 + 12 = 22 pixels,
	// given back as a part of the display's 480. The next call doubles the scale and gets 44.
	EXPECT_FLOAT_EQ(FS::GetHeightOfText(u"a\nb", &xRect, 1.2f, 1.0f, KELVO_FONT_NORMALISED_COORDS), 22.0f / 480.0f);
	EXPECT_EQ(FS::GetHeightOfText(u"a\nb", nullptr, 1.2f, 2.0f, 0), 44.0f);
	EXPECT_EQ(FS::GetHeightOfText(u"\uE0003\uE000ab", nullptr, 1.0f, 1.0f, 0), 30.0f) << "the inline scale";
	// Its left and right edges are equal, so it has no width and nothing can be printed in it,
	// although it is 40 high.
	const Kelvo_Bounding_Rectangle xEmpty{10.0f, 10.0f, 10.0f, 50.0f};
	EXPECT_EQ(FS::GetHeightOfText(u"a", &xEmpty, 1.0f, 1.0f, 0), 0.0f);
	EXPECT_EQ(FS::GetHeightOfText(u"", nullptr, 1.0f, 1.0f, 0), 0.0f);
	Kelvo_ViewingArea& rxArea = Kelvo_Camera::s_pxCurrentCamera->ViewingArea;
	// A copy, not a reference: the area belongs to the current camera and has to be put back after
	// the change.
	const Kelvo_ViewingArea xSaved = rxArea;
	rxArea = {1.0f, 0.5f, 0.0f, 0.5f};
	EXPECT_FLOAT_EQ(FS::GetHeightOfText(u"a", nullptr, 1.0f, 1.0f, KELVO_FONT_VIEWING_AREA_COORDS),
					(10.0f - 240.0f) / 240.0f)
		<< "converted back like a position in the lower half";
	rxArea = xSaved;
}

TEST_F(Kelvo_Font_SystemTest, InlineScaleCodes)
{
	// A scale code is a number between two U+E000 marks at the start of the text. Anything else
	// gives 1: no closing mark, no opening mark, no number, or no text. Nine characters of number
	// are still read, while the ten-digit one gives 1.
	const struct
	{
		const char16_t* m_wszText;
		f32 m_fScale;
	} axCases[] = {
		{u"\uE0002.5\uE000abc", 2.5f}, {u"\uE0002.0000000\uE000", 2.0f}, {u"\uE0001234567890\uE000", 1.0f},
		{u"\uE0002.5abc", 1.0f},	   {u"\uE000x\uE000", 1.0f},				 {u"2\uE000", 1.0f},
		{u"\uE000\uE000", 1.0f},	   {nullptr, 1.0f},
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(FS::GetInlinedScaleFactor(rxCase.m_wszText), rxCase.m_fScale);
}

TEST_F(Kelvo_Font_SystemTest, PixelRectanglesFromNormalisedAndViewingAreaCoordinates)
{
	const Kelvo_Bounding_Rectangle xRect{0.25f, 0.5f, 0.75f, 1.0f};
	Kelvo_Bounding_Rectangle xOut;
	// The offsets are both input and output. With normalised coordinates they are multiplied by
	// the display's size, not the rectangle's: 0.5 * 640 = 320 and 0.25 * 480 = 120.
	f32 fX = 0.5f, fY = 0.25f;
	FS::GetPixelClipRectAndScaleOffsets(xOut, fX, fY, &xRect, KELVO_FONT_NORMALISED_COORDS);
	EXPECT_EQ(xOut.MinX, 160.0f);
	EXPECT_EQ(xOut.MinY, 240.0f);
	EXPECT_EQ(xOut.MaxX, 480.0f);
	EXPECT_EQ(xOut.MaxY, 480.0f);
	EXPECT_EQ(fX, 320.0f);
	EXPECT_EQ(fY, 120.0f);

	fX = 7.0f;
	FS::GetPixelClipRectAndScaleOffsets(xOut, fX, fY, nullptr, 0);
	EXPECT_EQ(xOut.MaxX, 640.0f) << "the display without a rectangle";
	EXPECT_EQ(xOut.MaxY, 480.0f);
	EXPECT_EQ(fX, 7.0f);

	// The right half of the screen's lower half.
	Kelvo_ViewingArea& rxArea = Kelvo_Camera::s_pxCurrentCamera->ViewingArea;
	const Kelvo_ViewingArea xSaved = rxArea;
	// The area starts at pixel (320, 240) and is 320 by 240. The rectangle is taken as a part of
	// it, so its left edge is 320 + 0.25 * 320 = 400 and its top 240 + 0.5 * 240 = 360. The
	// normalised flag does not scale it a second time.
	rxArea = {0.5f, 0.5f, 0.5f, 0.5f};
	FS::GetPixelClipRectAndScaleOffsets(xOut, fX, fY, &xRect,
										KELVO_FONT_VIEWING_AREA_COORDS | KELVO_FONT_NORMALISED_COORDS);
	EXPECT_EQ(xOut.MinX, 400.0f);
	EXPECT_EQ(xOut.MinY, 360.0f);
	EXPECT_EQ(xOut.MaxX, 560.0f);
	EXPECT_EQ(xOut.MaxY, 480.0f);
	EXPECT_EQ(fX, 7.0f) << "offsets stay relative to a rectangle";
	fX = 0.5f;
	fY = 0.5f;
	// Without a rectangle the offsets themselves are positions in the area: 320 + 0.5 * 320 = 480
	// and 240 + 0.5 * 240 = 360.
	FS::GetPixelClipRectAndScaleOffsets(xOut, fX, fY, nullptr, KELVO_FONT_VIEWING_AREA_COORDS);
	EXPECT_EQ(fX, 480.0f);
	EXPECT_EQ(fY, 360.0f);
	rxArea = xSaved;
}
