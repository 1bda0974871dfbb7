// List boxes and carousels on pages read from layout files: entries filled every frame by console
// commands (text, image and animation answers, a failing command ending the list, a template without
// commands), the selection clamped as the list shrinks, the window of displayed entries, looping and
// blocked steps with their cues, held-key scrolling, the game's notifications, the carousel's slots,
// and the records the reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Animation.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Carousel.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ListBox.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_WidgetPage.h"

namespace
{
typedef Kelvo_GUIMenu_Widget_ListBox List;
typedef Kelvo_GUIMenu_Widget_ListBoxEntry Entry;

// The commands the entries' elements are bound to: "Test.Rows" answers "Row <index>" and fails from
// s_uRows on; "Test.Image" answers s_xImage; "Test.Anim" answers "<index> 4 5"; "Test.Quiet" answers
// nothing and succeeds.
u32 s_uRows = 0;
std::string s_xImage;
bool TestRows(const char* szIndex, bool, bool)
{
	if (std::stoul(szIndex) >= s_uRows)
		return false;
	Kelvo_CommandConsole::Printf("Row %s", szIndex);
	return true;
}
bool TestImage(const char*, bool, bool)
{
	Kelvo_CommandConsole::Printf("%s", s_xImage.c_str());
	return true;
}
bool TestAnim(const char* szIndex, bool, bool)
{
	Kelvo_CommandConsole::Printf("%s 4 5", szIndex);
	return true;
}
bool TestQuiet(const char*, bool, bool) { return true; }

W::Object TextObject(const char* szName, const char16_t* wszText)
{
	W::Object xText;
	xText.m_uType = 1002;
	xText.m_uVersion = 5;
	xText.m_xBase.m_xName = szName;
	xText.m_xBase.m_uFlags = 0x43F;
	xText.m_xBase.m_afPosition[0] = 3.0f;
	xText.m_xElement.m_awcText = wszText;
	return xText;
}

// A list box (or carousel) whose template holds the children, each bound to the command of its place.
W::Object ListObject(u32 uType, const char* szName, u32 uAllowed, u32 uDisplayed, std::vector<W::Object> axTemplate,
					 std::vector<W::Command> axPopulation = {}, u32 uVersion = 3)
{
	W::Object xList = Make(uType, uVersion, szName);
	xList.m_fWidth = 200.0f;
	xList.m_fHeight = 30.0f * f32(uDisplayed);
	xList.m_xWidget.m_uAllowed = uAllowed;
	xList.m_xWidget.m_uDisplayed = uDisplayed;
	xList.m_xWidget.m_axPopulation = std::move(axPopulation);
	W::Object xTemplate;
	xTemplate.m_uType = 2011;
	xTemplate.m_uVersion = 0;
	xTemplate.m_xBase.m_xName = std::string(szName) + "_Entry";
	xTemplate.m_axChildren = std::move(axTemplate);
	xList.m_axEntryTemplate = {xTemplate};
	return xList;
}

W::Command Bound(const char* szName) { return W::Command{0, szName, "", 0}; }

class Kelvo_GUIMenu_ListBoxTest : public Test_WidgetPage
{
protected:
	Kelvo_GUIMenu_ListBoxTest()
	{
		Kelvo_CommandConsole::AddCmd(u"Test.Rows", TestRows, kRemove, 0);
		Kelvo_CommandConsole::AddCmd(u"Test.Image", TestImage, kRemove, 0);
		Kelvo_CommandConsole::AddCmd(u"Test.Anim", TestAnim, kRemove, 0);
		Kelvo_CommandConsole::AddCmd(u"Test.Quiet", TestQuiet, kRemove, 0);
		s_uRows = 0;
		s_xImage.clear();
	}
	// The list "L" alone on page "P", opened and focused.
	List* LoadList(const W::Object& rxList)
	{
		m_pxPage = Load({rxList});
		if (!m_pxPage)
			return nullptr;
		Open();
		return Find<List>("L");
	}
	// The entries drawn by the list, in slot order: their index and whether they were highlighted.
	static std::vector<std::pair<s32, bool>> Drawn(List& rxList)
	{
		for (u32 i = 0; i < rxList.m_uMaxAllowedEntries; ++i)
			rxList.m_pxEntries[i].SetLocalPos(0.0f, -1000.0f, 0.0f);
		rxList.Render(0);
		std::vector<std::pair<s32, bool>> axSlots(rxList.m_uMaxDisplayedEntries, {-1, false});
		for (u32 i = 0; i < rxList.m_uMaxAllowedEntries; ++i)
		{
			const f32 fY = rxList.m_pxEntries[i].GetLocalPos().y;
			if (fY < 0.0f)
				continue;
			const u32 uSlot = u32(fY / rxList.m_fEntryGapY + 0.5f);
			if (uSlot < axSlots.size())
				axSlots[uSlot] = {s32(i), rxList.m_pxEntries[i].GetState() == KELVO_GUIMENU_WIDGET_STATE_HILIGHTED};
		}
		return axSlots;
	}
	static const char16_t* TextOf(const Entry& rxEntry, u32 uChild)
	{
		auto* pxText = dynamic_cast<Kelvo_GUIMenu_Element_Text*>(rxEntry.GetContainerItem(uChild));
		return pxText ? pxText->GetText() : nullptr;
	}

	Page* m_pxPage = nullptr;
};
} // namespace

// Without commands every allowed entry is filled with copies of the template's elements, placed
// where the template has them; each entry has its own generated id.
TEST_F(Kelvo_GUIMenu_ListBoxTest, ATemplateWithoutCommandsFillsEveryAllowedEntry)
{
	List* pxList = LoadList(ListObject(2010, "L", 4, 4, {TextObject("Label", u"Same"), ImageObject("Mark", 150, 2, 8, 8)}));
	ASSERT_NE(pxList, nullptr);
	EXPECT_EQ(pxList->m_xEntryTemplate.m_xName.Buffer, std::string("L_Entry"));
	ASSERT_EQ(pxList->m_uEntryCount, 4u);
	std::vector<u32> auIDs;
	for (u32 i = 0; i < 4; ++i)
	{
		const Entry& rxEntry = pxList->m_pxEntries[i];
		ASSERT_EQ(rxEntry.GetContainerCount(), 2u) << i;
		EXPECT_EQ(std::u16string(TextOf(rxEntry, 0)), u"Same");
		EXPECT_EQ(rxEntry.GetContainerItem(0)->GetLocalPos().x, 3.0f);
		EXPECT_EQ(rxEntry.GetContainerItem(1)->GetType(), 1001u);
		EXPECT_EQ(rxEntry.GetContainerItem(1)->GetLocalPos().x, 150.0f);
		EXPECT_NE(rxEntry.m_uHashID, 0u);
		auIDs.push_back(rxEntry.m_uHashID);
	}
	std::sort(auIDs.begin(), auIDs.end());
	EXPECT_EQ(std::unique(auIDs.begin(), auIDs.end()), auIDs.end()) << "ids of their own";
	// The elements are reused from frame to frame.
	Kelvo_GUIMenu_Root* pxFirst = pxList->m_pxEntries[0].GetContainerItem(0);
	Frames(2);
	EXPECT_EQ(pxList->m_pxEntries[0].GetContainerItem(0), pxFirst);
	// Drawn entries sit one gap apart from the list, the selected one highlighted.
	pxList->SetLocalPos(100.0f, 50.0f, 0.0f);
	EXPECT_EQ(Drawn(*pxList), (std::vector<std::pair<s32, bool>>{{0, true}, {1, false}, {2, false}, {3, false}}));
	EXPECT_EQ(pxList->m_pxEntries[2].GetContainerItem(1)->GetWorldPos().y, 112.0f) << "50 + 2 x 30 + 2";
}

// The text command answers per index; failing at index 3 ends the list there and a selection of 5
// becomes 2. A command answering nothing still counts; failing at 0 empties the list, and then both
// up and down play the blocked cue and leave the selection alone.
TEST_F(Kelvo_GUIMenu_ListBoxTest, AFailingCommandEndsTheListAndTheSelectionFollows)
{
	s_uRows = 8;
	List* pxList = LoadList(ListObject(2010, "L", 8, 3, {TextObject("Label", u""), TextObject("Other", u"Fixed")},
									  {Bound("Test.Rows"), Bound("Test.Quiet")}));
	ASSERT_NE(pxList, nullptr);
	ASSERT_EQ(pxList->m_uEntryCount, 8u);
	EXPECT_EQ(std::u16string(TextOf(pxList->m_pxEntries[6], 0)), u"Row 6");
	EXPECT_EQ(TextOf(pxList->m_pxEntries[6], 1), nullptr) << "a command answering nothing fills nothing";
	Post(Hash("L"), Notify::ACTION_DATA_CHANGED | (3u << 16), 2010, 5);
	EXPECT_EQ(pxList->m_uSelectedIndex, 5u);

	s_uRows = 3;
	Frames(1);
	EXPECT_EQ(pxList->m_uEntryCount, 3u);
	EXPECT_EQ(pxList->m_uSelectedIndex, 2u);
	EXPECT_EQ(Entry::s_pxPopulationEntry, nullptr);
	EXPECT_EQ(Entry::s_pxPopulationTemplate, nullptr);

	s_uRows = 0;
	Frames(1);
	EXPECT_EQ(pxList->m_uEntryCount, 0u);
	EXPECT_EQ(pxList->m_uSelectedIndex, List::NO_SELECTION);
	Cues();
	for (u32 uInput : {u32(GUI::INPUT_DOWN_HELD), 0u, u32(GUI::INPUT_UP_HELD), 0u})
		Input(m_pxPage, uInput);
	EXPECT_EQ(Cues(), (std::vector<u32>{KELVO_GUIMENU_AUDIO_BLOCKED, KELVO_GUIMENU_AUDIO_BLOCKED}));
	EXPECT_EQ(pxList->m_uSelectedIndex, List::NO_SELECTION);
	EXPECT_TRUE(Drawn(*pxList) == (std::vector<std::pair<s32, bool>>(3, {-1, false})));
}

// An image answer gives the texture, both corners and, with any of them, the place and the size; an
// answer cut short keeps the defaults. An animation answer gives the skin, the animation and its flags.
TEST_F(Kelvo_GUIMenu_ListBoxTest, ImageAndAnimationAnswersFillTheirElements)
{
	W::Object xAnim;
	xAnim.m_uType = 1004;
	xAnim.m_uVersion = 3;
	xAnim.m_xBase.m_xName = "Model";
	List* pxList = LoadList(
		ListObject(2010, "L", 2, 2, {ImageObject("Pic", 1, 2, 8, 9), xAnim}, {Bound("Test.Image"), Bound("Test.Anim")}));
	ASSERT_NE(pxList, nullptr);
	// The template's place is given back every frame; the size stays as the last answer left it. The
	// entry's own place (0, 0 here) stands in for a missing y.
	const struct
	{
		const char* m_szAnswer;
		s32 m_iTexture;
		f32 m_afUV[4];
		f32 m_afPlace[4]; // x, y, width, height
	} axCases[] = {
		{"5 0.25 0.5 0.75 1", 5, {0.25f, 0.5f, 0.75f, 1.0f}, {1, 2, 8, 9}},
		{"6 0 0 1 1 10 20 30 40", 6, {0, 0, 1, 1}, {10, 20, 30, 40}},
		{"7 0 0 1 1 11", 7, {0, 0, 1, 1}, {11, 0, 30, 40}},
		{"2 0.5", 2, {0.5f, 0, 1, 1}, {1, 2, 30, 40}},
		{"", -1, {0, 0, 1, 1}, {1, 2, 30, 40}},
		{"x 0.5 1", -1, {0, 0, 1, 1}, {1, 2, 30, 40}},
	};
	for (const auto& rxCase : axCases)
	{
		s_xImage = rxCase.m_szAnswer;
		Frames(1);
		const auto* pxImage = dynamic_cast<Kelvo_GUIMenu_Element_Image*>(pxList->m_pxEntries[1].GetContainerItem(0));
		ASSERT_NE(pxImage, nullptr);
		EXPECT_EQ(pxImage->GetTexture(), rxCase.m_iTexture) << rxCase.m_szAnswer;
		EXPECT_EQ((std::vector<f32>{pxImage->m_axUV[0].u, pxImage->m_axUV[0].v, pxImage->m_axUV[1].u, pxImage->m_axUV[1].v}),
				  std::vector<f32>(rxCase.m_afUV, rxCase.m_afUV + 4))
			<< rxCase.m_szAnswer;
		const Kelvo_Vector_3 xPos = pxImage->GetLocalPos();
		const Kelvo_GUIMenu_Dims xDims = pxImage->GetDims();
		EXPECT_EQ((std::vector<f32>{xPos.x, xPos.y, xDims.width, xDims.height}),
				  std::vector<f32>(rxCase.m_afPlace, rxCase.m_afPlace + 4))
			<< rxCase.m_szAnswer;
	}
	const auto* pxModel = dynamic_cast<Kelvo_GUIMenu_Element_Animation*>(pxList->m_pxEntries[1].GetContainerItem(1));
	ASSERT_NE(pxModel, nullptr);
	EXPECT_EQ(pxModel->m_uSkinID, 1u);
	EXPECT_EQ(pxModel->m_uAnimID, 4u);
	EXPECT_EQ(pxModel->m_uAnimFlags, 5u);
}

// With 10 entries and 3 displayed, the window starts at the selection once the selection has passed
// the first window, and never shows fewer than 3 at the end. The game selects by notification
// (an index past the entries is ignored); on opening the list asked the game for its data.
TEST_F(Kelvo_GUIMenu_ListBoxTest, TheWindowOfDisplayedEntriesFollowsTheSelection)
{
	W::Object xList = ListObject(2010, "L", 10, 3, {ImageObject("Mark", 0, 0, 4, 4)});
	m_pxPage = Load({xList});
	ASSERT_TRUE(GUI::OpenMenuPage(Hash("P"), true, false));
	Frames(3);
	EXPECT_TRUE(std::any_of(GameLog().begin(), GameLog().end(), [](const Notify& rxNotify) {
		return rxNotify.uActionType == Notify::ACTION_DATA_REQUEST && rxNotify.WidgetType == 2010;
	}));
	List* pxList = Find<List>("L");
	ASSERT_NE(pxList, nullptr);
	const u32 auFirst[10] = {0, 0, 0, 3, 4, 5, 6, 7, 7, 7};
	for (u32 uSelection = 0; uSelection < 10; ++uSelection)
	{
		Post(Hash("L"), Notify::ACTION_DATA_CHANGED | (3u << 16), 2010, uSelection);
		std::vector<std::pair<s32, bool>> axExpected;
		for (u32 k = 0; k < 3; ++k)
			axExpected.push_back({s32(auFirst[uSelection] + k), auFirst[uSelection] + k == uSelection});
		EXPECT_EQ(Drawn(*pxList), axExpected) << uSelection;
	}
	Post(Hash("L"), Notify::ACTION_DATA_CHANGED | (3u << 16), 2010, 10);
	EXPECT_EQ(pxList->m_uSelectedIndex, 9u);
	Post(Hash("L"), Notify::ACTION_DATA_CHANGED | (3u << 16), 2001, 1);
	EXPECT_EQ(pxList->m_uSelectedIndex, 9u) << "another widget type is ignored";
	// Asked for its selection, the list tells the game; emptied, it fills again at the next update.
	GameLog().clear();
	Post(Hash("L"), Notify::ACTION_DATA_REQUEST, 0, 0, 0x1234);
	ASSERT_EQ(GameLog().size(), 1u);
	EXPECT_EQ(GameLog()[0].uToID, Notify::OUTSIDE_MENUS);
	EXPECT_EQ(GameLog()[0].uData, 9u);
	Kelvo_GUIMenu_MessagePump::PostMessage(Hash("L"), Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_CHANGED | (1u << 16),
											2010, 0);
	GUI::Update();
	EXPECT_EQ(pxList->m_uEntryCount, 10u);
}

// Up from the first entry and down from the last wrap on a looping list with the navigate cue, and
// are blocked on one that does not loop; each move is reported to a game that asks for changes.
TEST_F(Kelvo_GUIMenu_ListBoxTest, LoopingListsWrapAndOthersStopAtTheEnds)
{
	const struct
	{
		bool m_bLoop;
		u32 m_uFrom;
		u32 m_uInput;
		u32 m_uTo;
		u32 m_uCue;
	} axCases[] = {
		{true, 0, GUI::INPUT_UP_HELD, 4, KELVO_GUIMENU_AUDIO_NAVIGATE},
		{true, 4, GUI::INPUT_DOWN_HELD, 0, KELVO_GUIMENU_AUDIO_NAVIGATE},
		{false, 0, GUI::INPUT_UP_HELD, 0, KELVO_GUIMENU_AUDIO_BLOCKED},
		{false, 4, GUI::INPUT_DOWN_HELD, 4, KELVO_GUIMENU_AUDIO_BLOCKED},
		{false, 2, GUI::INPUT_DOWN_HELD, 3, KELVO_GUIMENU_AUDIO_NAVIGATE},
		{false, 2, GUI::INPUT_UP_HELD | GUI::INPUT_DOWN_HELD, 1, KELVO_GUIMENU_AUDIO_NAVIGATE},
	};
	for (const auto& rxCase : axCases)
	{
		W::Object xList = ListObject(2010, "L", 5, 2, {ImageObject("Mark", 0, 0, 4, 4)});
		xList.m_xWidget.m_bLoop = rxCase.m_bLoop;
		xList.m_xBase.m_uFlags = Widget::FLAG_REPORT_CHANGES;
		GUI::DestroyAllMenuPages();
		List* pxList = LoadList(xList);
		ASSERT_NE(pxList, nullptr);
		ASSERT_EQ(pxList->m_bLoopSelection, rxCase.m_bLoop);
		Post(Hash("L"), Notify::ACTION_DATA_CHANGED | (3u << 16), 2010, rxCase.m_uFrom);
		GameLog().clear();
		Cues();
		EXPECT_EQ(Input(m_pxPage, rxCase.m_uInput), rxCase.m_uInput & (GUI::INPUT_UP_HELD | GUI::INPUT_DOWN_HELD));
		EXPECT_EQ(pxList->m_uSelectedIndex, rxCase.m_uTo) << rxCase.m_uFrom << " " << rxCase.m_bLoop;
		EXPECT_EQ(Cues(), std::vector<u32>{rxCase.m_uCue}) << rxCase.m_uFrom << " " << rxCase.m_bLoop;
		const bool bMoved = rxCase.m_uCue == KELVO_GUIMENU_AUDIO_NAVIGATE;
		ASSERT_EQ(GameLog().size(), bMoved ? 1u : 0u);
		if (bMoved)
		{
			EXPECT_EQ(GameLog()[0].uActionType, u32(Notify::ACTION_DATA_CHANGED));
			EXPECT_EQ(GameLog()[0].uData, rxCase.m_uTo);
		}
	}
}

// Holding down moves one entry at once, one after 0.5 s, then one every 0.2 s; letting go starts over.
// The view shows the selection at the top once it has passed the first window.
TEST_F(Kelvo_GUIMenu_ListBoxTest, HoldingDownScrollsAtOnceAfterHalfASecondThenEveryFifth)
{
	// Not focused, so that the menus' own update gives the list no input of its own between frames.
	m_pxPage = Load({ListObject(2010, "L", 20, 3, {ImageObject("Mark", 0, 0, 4, 4)})});
	ASSERT_NE(m_pxPage, nullptr);
	Open("P", false);
	List* pxList = Find<List>("L");
	ASSERT_NE(pxList, nullptr);
	Input(m_pxPage, 0);
	std::vector<u32> auStepFrames;
	for (u32 uFrame = 0; uFrame < 13; ++uFrame)
	{
		const u32 uBefore = pxList->m_uSelectedIndex;
		Input(m_pxPage, GUI::INPUT_DOWN_HELD);
		if (pxList->m_uSelectedIndex != uBefore)
			auStepFrames.push_back(uFrame);
	}
	EXPECT_EQ(auStepFrames, (std::vector<u32>{0, 6, 8, 10, 12}));
	EXPECT_EQ(pxList->m_uSelectedIndex, 5u);
	EXPECT_EQ(pxList->m_fDisplayTargetOffsetY, 5.0f);
	Input(m_pxPage, 0);
	Input(m_pxPage, GUI::INPUT_DOWN_HELD);
	EXPECT_EQ(pxList->m_uSelectedIndex, 6u) << "a new press moves at once";
}

// The carousel draws the selected entry in the second slot. Without looping it never keeps entry 0
// selected (it shows only in the first slot) and stops where the last slot shows the last entry; a
// looping one shows the last entry first at selection 0, and wraps however many slots it has.
TEST_F(Kelvo_GUIMenu_ListBoxTest, CarouselSlotsSitAroundTheSelection)
{
	typedef std::vector<std::pair<s32, bool>> Slots;
	const struct
	{
		bool m_bLoop;
		u32 m_uAllowed, m_uDisplayed, m_uSelection;
		u32 m_uSelectionAfter;
		Slots m_axSlots;
	} axCases[] = {
		{false, 5, 3, 0, 1, {{0, false}, {1, true}, {2, false}}},
		{false, 5, 3, 4, 3, {{2, false}, {3, true}, {4, false}}},
		{true, 5, 3, 0, 0, {{4, false}, {0, true}, {1, false}}},
		{true, 5, 3, 4, 4, {{3, false}, {4, true}, {0, false}}},
		{false, 5, 1, 0, 0, {{-1, false}}},
	};
	for (const auto& rxCase : axCases)
	{
		W::Object xCarousel = ListObject(2012, "L", rxCase.m_uAllowed, rxCase.m_uDisplayed, {ImageObject("Mark", 0, 0, 4, 4)});
		xCarousel.m_xWidget.m_bLoop = rxCase.m_bLoop;
		GUI::DestroyAllMenuPages();
		List* pxCarousel = LoadList(xCarousel);
		ASSERT_NE(dynamic_cast<Kelvo_GUIMenu_Widget_Carousel*>(pxCarousel), nullptr);
		Post(Hash("L"), Notify::ACTION_DATA_CHANGED | (3u << 16), 2010, rxCase.m_uSelection);
		EXPECT_EQ(Drawn(*pxCarousel), rxCase.m_axSlots) << rxCase.m_bLoop << " " << rxCase.m_uSelection;
		EXPECT_EQ(pxCarousel->m_uSelectedIndex, rxCase.m_uSelectionAfter);
	}
}

// A looping carousel of 2 entries in 7 slots wraps its index all the way: the entries alternate and
// nothing past them is read.
TEST_F(Kelvo_GUIMenu_ListBoxTest, ALoopingCarouselWithMoreSlotsThanEntriesWrapsFully)
{
	s_uRows = 2;
	W::Object xCarousel = ListObject(2012, "L", 4, 7, {TextObject("Label", u"")}, {Bound("Test.Rows")});
	xCarousel.m_xWidget.m_bLoop = true;
	List* pxCarousel = LoadList(xCarousel);
	ASSERT_NE(pxCarousel, nullptr);
	ASSERT_EQ(pxCarousel->m_uEntryCount, 2u);
	pxCarousel->Render(0);
	// Each entry was placed last in the last slot that shows it: 1 in slot 6, 0 in slot 5.
	EXPECT_EQ(pxCarousel->m_pxEntries[1].GetLocalPos().y, 6.0f * pxCarousel->m_fEntryGapY);
	EXPECT_EQ(pxCarousel->m_pxEntries[0].GetLocalPos().y, 5.0f * pxCarousel->m_fEntryGapY);
	EXPECT_EQ(pxCarousel->m_pxEntries[0].GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED));
}

// The population keys: version 1 binds by the template child's path id, version 2 by the key in the
// file (a key naming no child leaves its record unread); a template of another kind, more entries
// than a list holds, and records cut short are refused and stop the chunk.
TEST_F(Kelvo_GUIMenu_ListBoxTest, PopulationKeysAndRefusedRecords)
{
	s_uRows = 2;
	for (u32 uVersion : {1u, 2u, 3u})
	{
		GUI::DestroyAllMenuPages();
		List* pxList = LoadList(ListObject(2010, "L", 4, 2, {TextObject("Label", u"")}, {Bound("Test.Rows")}, uVersion));
		ASSERT_NE(pxList, nullptr) << uVersion;
		EXPECT_EQ(pxList->m_uEntryCount, 2u) << uVersion;
		EXPECT_EQ(pxList->m_xPopulationFunctionTree.GetNumberOfNodes(), 1);
	}
	GUI::DestroyAllMenuPages();
	W::Object xUnknownKey = ListObject(2010, "L", 4, 2, {TextObject("Label", u"")}, {Bound("Test.Rows")}, 2);
	xUnknownKey.m_xWidget.m_auPopulationKeys = {0xDEAD};
	List* pxUnbound = LoadList(xUnknownKey);
	ASSERT_NE(pxUnbound, nullptr);
	EXPECT_EQ(pxUnbound->m_uEntryCount, 4u) << "no command bound: the template's own content in every entry";

	W::Object xWrongTemplate = ListObject(2010, "L", 4, 2, {});
	xWrongTemplate.m_axEntryTemplate[0].m_uType = 2006;
	W::Object xTooMany = ListObject(2010, "L", 5000, 2, {});
	W::Object xCut = ListObject(2010, "L", 4, 2, {TextObject("Label", u"")}, {Bound("Test.Rows")});
	xCut.m_xWidget.m_iCommandCountOverride = 0x1000000;
	const struct
	{
		W::Object m_xList;
		const char* m_szLog;
	} axCases[] = {
		{xWrongTemplate, "entry template is not a list box entry"},
		{xTooMany, "allows more entries"},
		{xCut, "command manager refused"},
	};
	for (const auto& rxCase : axCases)
	{
		GUI::DestroyAllMenuPages();
		Load({rxCase.m_xList, Make(2006, 0, "After")});
		EXPECT_NE(NewLog().find(rxCase.m_szLog), std::string::npos) << NewLog();
		EXPECT_EQ(Find<Widget>("After"), nullptr) << rxCase.m_szLog;
	}
}
