// Text list boxes on pages read from layout files: lines filled every frame by one console command
// (callbacks past the allowed count ignored, the selection kept and clamped, an empty list), the
// game's notifications (empty, select, append), the view easing at 7 lines a second, lines clipped at
// the top and the bottom with the text shifted, the arrows, the highlight pulse, and the records of
// versions 0 to 6 (one pinned to hand-checked bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextListBox.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_WidgetPage.h"

namespace
{
typedef Kelvo_GUIMenu_Widget_TextListBox Lines;

// "Test.Lines" answers "Line <index>" below s_uLines (twice with s_bTwice) and fails from there on.
u32 s_uLines = 0;
bool s_bTwice = false;
bool TestLines(const char* szIndex, bool, bool)
{
	if (std::stoul(szIndex) >= s_uLines)
		return false;
	Kelvo_CommandConsole::Printf("Line %s", szIndex);
	if (s_bTwice)
		Kelvo_CommandConsole::Printf("Again %s", szIndex);
	return true;
}

W::Object LinesObject(u32 uAllowed, u32 uDisplayed, u32 uVersion = 6)
{
	W::Object xList = Make(2005, uVersion, "T");
	xList.m_xBase.m_afPosition[0] = 100.0f;
	xList.m_xBase.m_afPosition[1] = 50.0f;
	xList.m_fWidth = 200.0f;
	xList.m_fHeight = 30.0f * f32(uDisplayed);
	xList.m_xWidget.m_uAllowed = uAllowed;
	xList.m_xWidget.m_uDisplayed = uDisplayed;
	xList.m_xWidget.m_xPopulation = W::Command{0, "Test.Lines", "", 0};
	xList.m_xWidget.m_afFlashColour[0] = 1.0f;
	xList.m_xWidget.m_afFlashColour[1] = 0.5f;
	xList.m_xWidget.m_afFlashColour[2] = 0.0f;
	xList.m_xWidget.m_fFlashTime = 0.25f;
	return xList;
}

class Kelvo_GUIMenu_TextListBoxTest : public Test_WidgetPage
{
protected:
	Kelvo_GUIMenu_TextListBoxTest()
	{
		Kelvo_CommandConsole::AddCmd(u"Test.Lines", TestLines, kRemove, 0);
		s_uLines = 0;
		s_bTwice = false;
	}
	Lines* LoadLines(const W::Object& rxList, std::vector<W::Object> axMore = {})
	{
		axMore.insert(axMore.begin(), rxList);
		m_pxPage = Load(axMore);
		if (!m_pxPage)
			return nullptr;
		Open();
		return Find<Lines>("T");
	}
	void Select(u32 uLine) { Post(Hash("T"), Notify::ACTION_DATA_CHANGED | (3u << 16), 2005, uLine); }
	static std::u16string Line(const Lines& rxList, u32 uLine)
	{
		const char16_t* wszText = rxList.m_pxEntries[uLine].GetText();
		return wszText ? wszText : u"";
	}

	Page* m_pxPage = nullptr;
};
} // namespace

// Lines for indices 0 to 4 of 10 allowed give 5 lines, and a selection of 7 becomes 4. Answers past
// the allowed count are ignored; a command answering nothing leaves the list empty and without a
// selection, and then up and down both play the blocked cue.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, LinesFollowTheCommandAndTheSelectionSurvives)
{
	s_uLines = 10;
	Lines* pxList = LoadLines(LinesObject(10, 3));
	ASSERT_NE(pxList, nullptr);
	ASSERT_EQ(pxList->m_uEntryCount, 10u);
	EXPECT_EQ(pxList->m_uSelectedIndex, 0u) << "the first line added";
	EXPECT_EQ(Line(*pxList, 9), u"Line 9");
	Select(7);
	EXPECT_EQ(pxList->m_uSelectedIndex, 7u);
	s_uLines = 5;
	Frames(1);
	EXPECT_EQ(pxList->m_uEntryCount, 5u);
	EXPECT_EQ(pxList->m_uSelectedIndex, 4u);
	EXPECT_EQ(Lines::s_pxThis, nullptr);

	s_uLines = 10;
	s_bTwice = true;
	Frames(1);
	EXPECT_EQ(pxList->m_uEntryCount, 10u);
	EXPECT_EQ(Line(*pxList, 9), u"Again 4") << "answers past the tenth line ignored";

	s_uLines = 0;
	Frames(1);
	EXPECT_EQ(pxList->m_uEntryCount, 0u);
	EXPECT_EQ(pxList->m_uSelectedIndex, Lines::NO_SELECTION);
	Cues();
	for (u32 uInput : {u32(GUI::INPUT_DOWN_HELD), 0u, u32(GUI::INPUT_UP_HELD), 0u})
		Input(m_pxPage, uInput);
	EXPECT_EQ(Cues(), (std::vector<u32>{KELVO_GUIMENU_AUDIO_BLOCKED, KELVO_GUIMENU_AUDIO_BLOCKED}));
	EXPECT_EQ(pxList->m_uSelectedIndex, Lines::NO_SELECTION);
}

// The game empties the list, appends lines (as handles to lodged copies, never as addresses; an
// unknown handle appends nothing) and selects one; appended lines last until the next refill.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, TheGameEmptiesAppendsAndSelects)
{
	s_uLines = 2;
	Lines* pxList = LoadLines(LinesObject(3, 3));
	ASSERT_NE(pxList, nullptr);
	// Handled without the page's update, which would refill the list.
	const u32 uHandle = Lines::LodgeLine(u"Extra");
	pxList->m_uEntryCount = 0;
	pxList->m_uSelectedIndex = Lines::NO_SELECTION;
	Notify xAppend{Notify::ACTION_DATA_CHANGED | (4u << 16), 2005, Hash("T"), Notify::OUTSIDE_MENUS, uHandle};
	EXPECT_EQ(pxList->HandleMessage(&xAppend), 1u);
	EXPECT_EQ(pxList->m_uEntryCount, 1u);
	EXPECT_EQ(Line(*pxList, 0), u"Extra");
	EXPECT_EQ(pxList->m_uSelectedIndex, 0u);
	xAppend.uData = uHandle + 1;
	pxList->HandleMessage(&xAppend);
	EXPECT_EQ(pxList->m_uEntryCount, 1u) << "a handle never lodged";
	xAppend.uData = uHandle;
	pxList->HandleMessage(&xAppend);
	pxList->HandleMessage(&xAppend);
	pxList->HandleMessage(&xAppend);
	EXPECT_EQ(pxList->m_uEntryCount, 3u) << "no more than allowed";
	Notify xEmpty{Notify::ACTION_DATA_CHANGED | (1u << 16), 2005, Hash("T"), Notify::OUTSIDE_MENUS, 0};
	pxList->HandleMessage(&xEmpty);
	EXPECT_EQ(pxList->m_uEntryCount, 0u);
	EXPECT_EQ(pxList->m_uSelectedIndex, Lines::NO_SELECTION);
	Frames(1);
	EXPECT_EQ(pxList->m_uEntryCount, 2u) << "refilled";
	Select(1);
	EXPECT_EQ(pxList->m_uSelectedIndex, 1u);
	Select(2);
	EXPECT_EQ(pxList->m_uSelectedIndex, 1u) << "past the lines";
	for (u32 i = 0; i < Lines::LODGED_LINES; ++i)
		Lines::LodgeLine(u"Later");
	EXPECT_EQ(Lines::FindLodgedLine(uHandle), nullptr) << "replaced after 16 more";
}

// With 3 lines shown, stepping down from line 2 to line 3 moves the view one line down, eased at 7
// lines a second; the lines' rectangles follow the view, a line half above the top is clipped with its
// text shifted up by the overhang, and one wholly below the list gets an empty rectangle.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, TheViewEasesAndLinesAreClipped)
{
	s_uLines = 10;
	Lines* pxList = LoadLines(LinesObject(10, 3));
	ASSERT_NE(pxList, nullptr);
	Select(2);
	Cues();
	Input(m_pxPage, GUI::INPUT_DOWN_HELD);
	EXPECT_EQ(pxList->m_uSelectedIndex, 3u);
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_NAVIGATE});
	EXPECT_EQ(pxList->m_fDisplayListOffsetY, 1.0f);
	EXPECT_FLOAT_EQ(pxList->m_fDisplayTargetOffsetY, 0.7f) << "0.1 s at 7 lines a second";
	EXPECT_GT(pxList->m_fIncFlashTimerCountdown, 0.0f) << "the down arrow flashes";
	Frames(1);
	EXPECT_EQ(pxList->m_fDisplayTargetOffsetY, 1.0f);
	EXPECT_EQ(pxList->m_fMoveDir, 0.0f);
	Frames(1);
	EXPECT_EQ(pxList->m_pxBoundingRects[1].MinY, 50.0f) << "line 1 at the top";

	pxList->m_fDisplayTargetOffsetY = 0.5f;
	pxList->m_bDirtyRect = true;
	pxList->UpdateEntryObjectBounds();
	const struct
	{
		u32 m_uLine;
		Kelvo_Bounding_Rectangle m_xRect;
		f32 m_fOffsetY;
	} axCases[] = {
		{0, {100, 50, 300, 65}, -15.0f},
		{1, {100, 65, 300, 95}, 0.0f},
		{3, {100, 125, 300, 140}, 0.0f},
		{4, {0, 0, 0, 0}, 0.0f},
	};
	for (const auto& rxCase : axCases)
	{
		const Kelvo_Bounding_Rectangle& rxRect = pxList->m_pxBoundingRects[rxCase.m_uLine];
		EXPECT_EQ((std::vector<f32>{rxRect.MinX, rxRect.MinY, rxRect.MaxX, rxRect.MaxY}),
				  (std::vector<f32>{rxCase.m_xRect.MinX, rxCase.m_xRect.MinY, rxCase.m_xRect.MaxX, rxCase.m_xRect.MaxY}))
			<< rxCase.m_uLine;
		EXPECT_EQ(pxList->m_pxEntries[rxCase.m_uLine].m_fOffsetY, rxCase.m_fOffsetY) << rxCase.m_uLine;
		EXPECT_EQ(pxList->m_pxEntries[rxCase.m_uLine].m_uTextRenderFlags & 0x60u, 0u);
	}
}

// The up arrow hides at the first line; the down arrow stays on the last filled line while fewer
// lines than allowed are filled, and hides at the last allowed line.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, ArrowsShowWhereTheSelectionCanMove)
{
	W::Object xList = LinesObject(6, 3);
	xList.m_xWidget.m_uDecImage = Hash("Up");
	xList.m_xWidget.m_uIncImage = Hash("Down");
	xList.m_axChildren = {ImageObject("Up", 0, -10, 8, 8), ImageObject("Down", 0, 100, 8, 8)};
	s_uLines = 3;
	Lines* pxList = LoadLines(xList);
	ASSERT_NE(pxList, nullptr);
	ASSERT_NE(pxList->m_pxDecImage, nullptr);
	ASSERT_NE(pxList->m_pxIncImage, nullptr);
	const struct
	{
		u32 m_uLines, m_uSelection;
		bool m_bUpShown, m_bDownShown;
	} axCases[] = {
		{3, 0, false, true},
		{3, 1, true, true},
		{3, 2, true, true},
		{6, 5, true, false},
		{6, 4, true, true},
	};
	for (const auto& rxCase : axCases)
	{
		s_uLines = rxCase.m_uLines;
		Frames(1);
		Select(rxCase.m_uSelection);
		EXPECT_EQ(!pxList->m_pxDecImage->GetFlag(Widget::FLAG_HIDDEN), rxCase.m_bUpShown) << rxCase.m_uSelection;
		EXPECT_EQ(!pxList->m_pxIncImage->GetFlag(Widget::FLAG_HIDDEN), rxCase.m_bDownShown) << rxCase.m_uSelection;
	}
}

// While the list is highlighted the selected line's factor falls by 0.7 a second to 0.3 and rises back
// to 1; rolling out resets it to full, and it then stays there.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, TheSelectedLinePulsesOnlyWhileHighlighted)
{
	s_uLines = 2;
	Lines* pxList = LoadLines(LinesObject(4, 2));
	ASSERT_NE(pxList, nullptr);
	ASSERT_EQ(pxList->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED));
	std::vector<f32> afFade;
	for (u32 i = 0; i < 40; ++i)
	{
		pxList->Render(0);
		afFade.push_back(pxList->m_fFadeAmount);
	}
	EXPECT_NEAR(afFade[0], 0.93f, 1e-5f);
	const auto itLowest = std::min_element(afFade.begin(), afFade.end());
	EXPECT_NEAR(*itLowest, 0.3f, 1e-6f);
	EXPECT_NEAR(itLowest - afFade.begin(), 9, 1) << "about ten frames of 0.07 down to the floor";
	const auto itHighest = std::max_element(itLowest, afFade.end());
	EXPECT_NEAR(*itHighest, 1.0f, 1e-6f);
	EXPECT_NEAR(itHighest - itLowest, 10, 1) << "and about ten back up";
	EXPECT_LT(*(itHighest + 1), 1.0f) << "then down again";
	EXPECT_GE(*std::min_element(afFade.begin(), afFade.end()), 0.3f - 1e-6f);
	const Kelvo_RGBA xLine = *pxList->m_pxEntries[0].GetColour();
	EXPECT_EQ(Widget::PackColourRGBA(xLine), Widget::PackColourRGBA(*pxList->GetColour())) << "given back after drawing";
	Notify xOut{Notify::ACTION_ROLL_OUT, 0, Hash("T"), Notify::OUTSIDE_MENUS, 0};
	pxList->HandleMessage(&xOut);
	Frames(1);
	EXPECT_EQ(pxList->m_fFadeAmount, 1.0f);
	pxList->Render(0);
	pxList->Render(0);
	EXPECT_EQ(pxList->m_fFadeAmount, 1.0f);
}

// Each version reads the fields it holds and leaves the later ones at their defaults; the lines get
// the list's font, flags, colour, size and scroll rate.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, RecordsOfVersionsZeroToSixReadTheirFields)
{
	for (u32 uVersion = 0; uVersion <= 6; ++uVersion)
	{
		W::Object xList = LinesObject(4, 2, uVersion);
		W::Widget& w = xList.m_xWidget;
		w.m_xFont = "F";
		w.m_uTextFlags = 0x180;
		w.m_axCommands = {W::Command{0x20, "Test.Hit", "x", 0}};
		w.m_uDecImage = Hash("Up");
		w.m_fFlashTime = 0.25f;
		w.m_fInitialRepeatDelay = 0.75f;
		w.m_fScrollRate = 2.0f;
		xList.m_axChildren = {ImageObject("Up", 0, 0, 4, 4)};
		GUI::DestroyAllMenuPages();
		m_pxPage = Load({xList, Make(2006, 0, "After")});
		Lines* pxList = Find<Lines>("T");
		ASSERT_NE(pxList, nullptr) << uVersion;
		EXPECT_NE(Find<Widget>("After"), nullptr) << uVersion << " read whole";
		EXPECT_EQ(std::string(pxList->GetFontName().Buffer), "F");
		EXPECT_EQ(pxList->m_uTextRenderFlags, uVersion >= 1 ? 0x180u : 0u) << uVersion;
		EXPECT_EQ(pxList->m_xCommandManager.m_uNumActionButtonCommands, uVersion >= 2 ? 1u : 0u) << uVersion;
		EXPECT_EQ(pxList->m_xPopulationFunction.m_xConsoleCmdName.IsEmpty(), uVersion < 3) << uVersion;
		EXPECT_EQ(pxList->m_pxDecImage != nullptr, uVersion >= 4) << uVersion;
		EXPECT_EQ(pxList->m_fFlashTimerStartVal, uVersion >= 4 ? 0.25f : 0.1f) << uVersion;
		EXPECT_EQ(pxList->m_fInitialRepeatDelay, uVersion >= 5 ? 0.75f : 0.5f) << uVersion;
		EXPECT_EQ(pxList->m_fTextScrollRate, uVersion >= 6 ? 2.0f : 0.0f) << uVersion;
		EXPECT_EQ(pxList->m_fEntryGapY, 30.0f);
		const Kelvo_GUIMenu_Element_Text& rxLine = pxList->m_pxEntries[3];
		EXPECT_EQ(std::string(rxLine.m_xFontName.Buffer), "F");
		EXPECT_EQ(rxLine.m_fScrollRate, pxList->m_fTextScrollRate);
		EXPECT_EQ(rxLine.GetDims().width, 200.0f);
		EXPECT_EQ(rxLine.GetDims().height, 30.0f);
	}
}

// A version 6 record by its bytes (hand-checked), then read back.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, AVersionSixRecordIsPinnedToItsBytes)
{
	W::Object xList = Make(2005, 6, "T");
	xList.m_xBase.m_uVersion = 0;
	xList.m_xWidget.m_uBaseVersion = 0;
	xList.m_fWidth = 200.0f;
	xList.m_fHeight = 60.0f;
	W::Widget& w = xList.m_xWidget;
	w.m_uAllowed = 10;
	w.m_uDisplayed = 2;
	w.m_xFont = "F";
	w.m_uTextFlags = 0x80;
	w.m_axCommands = {W::Command{0x10, "C", "", 0}};
	w.m_xPopulation = W::Command{0, "P", "", 0};
	w.m_uDecImage = 0x0A0A0A0A;
	w.m_uIncImage = 0x0B0B0B0B;
	w.m_afFlashColour[1] = 0.5f;
	w.m_afFlashColour[2] = 0.0f;
	w.m_fFlashTime = 0.25f;
	w.m_fInitialRepeatDelay = 0.5f;
	w.m_fSecondaryRepeatDelay = 0.2f;
	w.m_fScrollRate = 2.0f;
	Tool_ChunkWriter xBytes, xBase;
	W::WriteObject(xBytes, xList);
	W::WriteBasePart(xBase, xList.m_xBase);
	const std::vector<u8> aucAll = xBytes.Body();
	EXPECT_EQ(std::vector<u8>(aucAll.begin(), aucAll.begin() + 8), (std::vector<u8>{0, 0, 0, 6, 0, 0, 0x07, 0xD5}));
	const std::vector<u8> aucRecord(aucAll.begin() + 8 + long(xBase.Body().size()), aucAll.end());
	const std::vector<u8> aucPinned = {
		0, 0, 0, 0,										 // widget part version 0
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // no exits
		0, 0, 0, 0,										 // no children
		0x43, 0x48, 0, 0, 0x42, 0x70, 0, 0,				 // 200 x 60
		0, 0, 0, 10, 0, 0, 0, 2,						 // 10 allowed, 2 displayed
		'F', 0, 0, 0,									 // font
		0, 0, 0, 0x80,									 // print flags
		0, 0, 0, 0, 0, 0, 0, 1,							 // command manager: version 0, one entry
		0, 0, 0, 0x10, 0, 0, 0, 0, 'C', 0, 0, 0, 0, 0, 0, 0, // select: version 0, "C", no arguments
		0, 0, 0, 0, 'P', 0, 0, 0, 0, 0, 0, 0,				 // population: version 0, "P", no arguments
		0x0A, 0x0A, 0x0A, 0x0A, 0x0B, 0x0B, 0x0B, 0x0B,		 // arrows
		0x3F, 0x80, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, // flash colour 1, 0.5, 0, 1
		0x3E, 0x80, 0, 0,								 // flash time 0.25
		0x3F, 0, 0, 0, 0x3E, 0x4C, 0xCC, 0xCD,			 // repeat delays 0.5, 0.2
		0x40, 0, 0, 0,									 // scroll rate 2
	};
	EXPECT_EQ(aucRecord, aucPinned);

	Lines* pxList = LoadLines(xList);
	ASSERT_NE(pxList, nullptr);
	EXPECT_EQ(pxList->m_uMaxAllowedEntries, 10u);
	EXPECT_EQ(pxList->m_uMaxDisplayedEntries, 2u);
	EXPECT_EQ(std::string(pxList->m_xPopulationFunction.m_xConsoleCmdName.Buffer), "P");
	EXPECT_EQ(pxList->m_xFlashColour.m_fG, 0.5f);
	EXPECT_EQ(pxList->m_fSecondaryRepeatDelay, 0.2f);
	EXPECT_EQ(pxList->m_pxDecImage, nullptr) << "no image of that id below the list";
}

// A list allowing more lines than a list holds, a font name without its end and a population command
// cut short are refused and stop the chunk.
TEST_F(Kelvo_GUIMenu_TextListBoxTest, RecordsPastTheirLimitsAreRefused)
{
	W::Object xTooMany = LinesObject(5000, 2);
	W::Object xCutCommand = LinesObject(4, 2);
	xCutCommand.m_xWidget.m_iCommandCountOverride = 0x1000000;
	for (const auto& [rxList, szLog] : std::vector<std::pair<W::Object, const char*>>{
			 {xTooMany, "more lines than a list holds"}, {xCutCommand, "command manager refused"}})
	{
		GUI::DestroyAllMenuPages();
		Load({rxList, Make(2006, 0, "After")});
		EXPECT_NE(NewLog().find(szLog), std::string::npos) << NewLog();
		EXPECT_EQ(Find<Widget>("After"), nullptr) << szLog;
	}
	// The font name runs to the end of the chunk.
	W::Object xPage;
	xPage.m_xBase.m_xName = "P";
	xPage.m_xBase.m_uHashID = Hash("P");
	W::Object xList = LinesObject(4, 2, 0);
	xList.m_xWidget.m_xFont = "FFFFFFF";
	xPage.m_axChildren = {xList};
	Tool_ChunkWriter xFile;
	W::WriteMenuPage(xFile, xPage);
	std::vector<u8> aucFile = xFile.Terminator().Data();
	const std::string xNeedle = "FFFFFFF";
	const auto itFont = std::search(aucFile.begin(), aucFile.end(), xNeedle.begin(), xNeedle.end());
	ASSERT_NE(itFont, aucFile.end());
	std::fill(itFont + 7, aucFile.end(), u8('F'));
	m_uLogged = m_xDisc.LoadLog().size();
	m_xDisc.LoadChunkFile("P.guiBE", aucFile);
	EXPECT_NE(NewLog().find("font name has no end"), std::string::npos) << NewLog();
}
