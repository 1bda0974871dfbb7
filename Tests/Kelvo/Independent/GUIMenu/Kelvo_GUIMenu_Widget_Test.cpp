// The widgets on pages read from layout files, driven frame by frame with a fixed frame time: the
// navigation exits (hidden widgets passed over, loops, the order of directions), clicks with the
// select and action buttons, the disabled widget's handlers, auto-repeat; the button's hot links,
// commands, hiding, auto-click and back button; the check box; the numeric and the slider bound to
// console variables and pushed by the game; the progress bar's value and cropped overlays; and the
// records the reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Path.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Button.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_CheckBox.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Group.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Numeric.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ProgressBar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Slider.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_MenuObject.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_WidgetPage.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
class Kelvo_GUIMenu_WidgetTest : public Test_WidgetPage
{
};
} // namespace

// Down from A: B is hidden, so the move passes over it to C; down from C leads into D and E, which
// lead to each other and cannot be selected: no target, the blocked cue. Up and left together go up.
TEST_F(Kelvo_GUIMenu_WidgetTest, NavigationPassesHiddenWidgetsAndStopsInLoops)
{
	W::Object xB = Make(2006, 0, "B", {"", "", "", "C"});
	xB.m_xBase.m_xConditionVar = W::Condition{"Test.Bool", "1", 1};
	xB.m_xBase.m_axConditions = {W::Condition{"Test.Bool", "1", 1}};
	W::Object xD = Make(2006, 0, "D", {"", "", "", "E"});
	W::Object xE = Make(2006, 0, "E", {"", "", "", "D"});
	xD.m_xWidget.m_bCanBeSelectable = xE.m_xWidget.m_bCanBeSelectable = false;
	// A and C are check boxes, whose roll handlers set their states.
	Page* pxPage = Load({Make(2002, 0, "A", {"Far", "", "", "B"}), xB, Make(2002, 0, "C", {"", "", "A", "D"}), xD, xE});
	ASSERT_NE(pxPage, nullptr);
	Open();
	auto* pxA = Find<Widget>("A");
	auto* pxC = Find<Widget>("C");
	ASSERT_TRUE(pxA && pxC);
	EXPECT_FALSE(Find<Widget>("B")->IsSelectable()) << "hidden by its condition";
	EXPECT_EQ(pxPage->m_pxActiveWidget, pxA);
	EXPECT_EQ(pxA->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED));
	EXPECT_TRUE(pxA->m_bIsFocusedObject);
	EXPECT_EQ(pxA->GetNavExitID(KELVO_GUIMENU_UI_NAV_EXIT_DOWN), Hash("C"));

	EXPECT_EQ(Input(pxPage, GUI::INPUT_DOWN), u32(GUI::INPUT_DOWN));
	EXPECT_EQ(pxPage->m_pxActiveWidget, pxC);
	EXPECT_EQ(pxC->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED)) << "rolled on, then highlighted in the update";
	EXPECT_EQ(pxA->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_DEFAULT));
	EXPECT_FALSE(pxA->m_bIsFocusedObject);
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_NAVIGATE});

	EXPECT_EQ(pxC->GetNavExitID(KELVO_GUIMENU_UI_NAV_EXIT_DOWN), 0u);
	EXPECT_EQ(Input(pxPage, GUI::INPUT_DOWN), u32(GUI::INPUT_DOWN)) << "the bit is taken even without a target";
	EXPECT_EQ(pxPage->m_pxActiveWidget, pxC);
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_BLOCKED});

	EXPECT_EQ(Input(pxPage, GUI::INPUT_UP | GUI::INPUT_LEFT), u32(GUI::INPUT_UP));
	EXPECT_EQ(pxPage->m_pxActiveWidget, pxA) << "up, not C's empty left";
	Cues();

	// An exit to an id that no page holds answers the id; the focus leaves A all the same.
	EXPECT_EQ(pxA->GetNavExitID(KELVO_GUIMENU_UI_NAV_EXIT_LEFT), Hash("Far"));
	Frames(1);
	Input(pxPage, GUI::INPUT_LEFT);
	EXPECT_FALSE(pxA->m_bIsFocusedObject);
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_NAVIGATE});
}

// Select with an action button clicks with the action bit and answers both; the button runs only the
// commands of that bit and does not tell the game or follow its link.
TEST_F(Kelvo_GUIMenu_WidgetTest, SelectWithAnActionButtonClicksWithTheActionBit)
{
	W::Object xButton = Make(2001, 3, "Go");
	xButton.m_xBase.m_uFlags = Widget::FLAG_REPORT_CHANGES;
	xButton.m_xWidget.m_uLink = Hash("Other");
	xButton.m_xWidget.m_axCommands = {W::Command{0x10, "Test.Hit", "select", 0}, W::Command{0x40, "Test.Hit", "action6", 0},
									  W::Command{0x20, "Test.Hit", "action5", 0}};
	Page* pxPage = Load({xButton});
	Load({Make(2006, 0, "X")}, "Other");
	Open();

	EXPECT_EQ(Input(pxPage, GUI::INPUT_SELECT | 0x40), u32(GUI::INPUT_SELECT | 0x40));
	EXPECT_EQ(CommandLog(), std::vector<std::string>{"action6"});
	EXPECT_TRUE(GameLog().empty());
	EXPECT_FALSE(GUI::IsMenuPageHashActive(Hash("Other")));
	EXPECT_EQ(Find<Button>("Go")->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED)) << "clicked, then settled";

	CommandLog().clear();
	EXPECT_EQ(Input(pxPage, GUI::INPUT_SELECT), u32(GUI::INPUT_SELECT));
	EXPECT_EQ(CommandLog(), std::vector<std::string>{"select"});
	ASSERT_EQ(GameLog().size(), 1u);
	EXPECT_EQ(GameLog()[0].uActionType, u32(Notify::ACTION_CLICKED));
	EXPECT_EQ(GameLog()[0].WidgetType, 2001u);
	EXPECT_EQ(GameLog()[0].uData, 0u);
	EXPECT_TRUE(GUI::IsMenuPageHashActive(Hash("Other")));
}

// A disabled widget takes data, enable, init and de-init, but runs no click or roll handler; its
// focus flag still follows roll-in and roll-out, so enabling it again highlights it.
TEST_F(Kelvo_GUIMenu_WidgetTest, ADisabledWidgetRunsOnlyItsDataEnableAndInitHandlers)
{
	W::Object xBox = Make(2002, 2, "Box");
	xBox.m_xWidget.m_xConsoleVar = "Test.Bool";
	Load({Make(2006, 0, "First"), xBox});
	Open();
	auto* pxBox = Find<Kelvo_GUIMenu_Widget_CheckBox>("Box");
	Notify xMsg{Notify::ACTION_ENABLE, 0, pxBox->m_uHashID, Notify::OUTSIDE_MENUS, 0};
	EXPECT_EQ(pxBox->HandleMessage(&xMsg), 1u);
	ASSERT_EQ(pxBox->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_DISABLED));

	const struct
	{
		u32 m_uAction, m_uType, m_uData;
		u32 m_uAnswer;
		bool m_bFocused, m_bOn;
	} axCases[] = {
		{Notify::ACTION_CLICKED, 0, 16, 0, false, false},
		{Notify::ACTION_ROLL_IN, 0, 0, 0, true, false},
		{Notify::ACTION_DATA_CHANGED, 2002, 5, 1, true, true},
		{Notify::ACTION_ROLL_OUT, 0, 0, 0, false, true},
		{Notify::ACTION_DATA_REQUEST, 0, 0, 1, false, true},
		{Notify::ACTION_ROLL_IN, 0, 0, 0, true, true},
		{Notify::ACTION_DEINIT, 0, 0, 1, true, true},
		{9, 0, 0, 0, true, true},
	};
	for (const auto& rxCase : axCases)
	{
		xMsg = Notify{rxCase.m_uAction, rxCase.m_uType, pxBox->m_uHashID, Notify::OUTSIDE_MENUS, rxCase.m_uData};
		EXPECT_EQ(pxBox->HandleMessage(&xMsg), rxCase.m_uAnswer) << rxCase.m_uAction;
		EXPECT_EQ(pxBox->m_bIsFocusedObject, rxCase.m_bFocused) << rxCase.m_uAction;
		EXPECT_EQ(pxBox->m_bIsOn, rxCase.m_bOn) << rxCase.m_uAction;
		EXPECT_EQ(pxBox->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_DISABLED)) << rxCase.m_uAction;
	}
	EXPECT_TRUE(m_bBool) << "the game's value reached the variable";
	xMsg = Notify{Notify::ACTION_ENABLE, 0, pxBox->m_uHashID, 0, 1};
	EXPECT_EQ(pxBox->HandleMessage(&xMsg), 1u);
	EXPECT_EQ(pxBox->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED));
	xMsg = Notify{Notify::ACTION_INIT, 0, pxBox->m_uHashID, 0, 0};
	EXPECT_EQ(pxBox->HandleMessage(&xMsg), 1u);
	EXPECT_EQ(pxBox->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_DEFAULT));
}

// A held right on a numeric in editing steps at once, after 0.5 s, then every 0.2 s; letting go
// starts over.
TEST_F(Kelvo_GUIMenu_WidgetTest, HeldInputRepeatsAtOnceAfterHalfASecondThenEveryFifthOfASecond)
{
	W::Object xNumber = Make(2009, 3, "N");
	xNumber.m_xWidget.m_fMax = 100.0f;
	xNumber.m_xWidget.m_fStep = 1.0f;
	Page* pxPage = Load({xNumber});
	Open("P", false);
	auto* pxNumber = Find<Kelvo_GUIMenu_Widget_Numeric>("N");
	Input(pxPage, 0);
	Input(pxPage, GUI::INPUT_SELECT);
	ASSERT_EQ(pxNumber->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_EDITING));
	std::vector<u32> auStepFrames;
	for (u32 uFrame = 0; uFrame < 13; ++uFrame)
	{
		const f32 fBefore = pxNumber->m_fCurrentValue;
		EXPECT_EQ(Input(pxPage, GUI::INPUT_RIGHT_HELD), u32(GUI::INPUT_RIGHT_HELD));
		if (pxNumber->m_fCurrentValue != fBefore)
			auStepFrames.push_back(uFrame);
	}
	// Frames of 0.1 s: 0 s, past 0.5 s (frame 6), then each 0.2 s later.
	EXPECT_EQ(auStepFrames, (std::vector<u32>{0, 6, 8, 10, 12}));
	Input(pxPage, 0);
	const f32 fBefore = pxNumber->m_fCurrentValue;
	Input(pxPage, GUI::INPUT_RIGHT_HELD);
	EXPECT_EQ(pxNumber->m_fCurrentValue, fBefore + 1.0f) << "a new press steps at once";
	EXPECT_TRUE(Cues().empty()) << "a numeric plays no cue";
}

// The widget part of the record at versions 0 and 1 (the selectable byte), and the exits.
TEST_F(Kelvo_GUIMenu_WidgetTest, TheWidgetPartReadsTheExitsAndTheSelectableByte)
{
	W::Object xOld = Make(2006, 0, "Old", {"L", "R", "U", "D"});
	xOld.m_xWidget.m_uBaseVersion = 0;
	xOld.m_xWidget.m_bCanBeSelectable = false;
	W::Object xNew = Make(2006, 0, "New");
	xNew.m_xWidget.m_bCanBeSelectable = false;
	W::Object xLater = Make(2006, 0, "Later", {"L"});
	xLater.m_xWidget.m_uBaseVersion = 2;
	ASSERT_NE(Load({xOld, xNew, xLater, Make(2006, 0, "After")}), nullptr);
	auto* pxOld = Find<Widget>("Old");
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(std::vector<u32>(pxOld->m_auHashNavID, pxOld->m_auHashNavID + 4),
			  (std::vector<u32>{Hash("L"), Hash("R"), Hash("U"), Hash("D")}));
	EXPECT_TRUE(pxOld->m_bCanBeSelectable) << "version 0 has no selectable byte";
	EXPECT_FALSE(Find<Widget>("New")->m_bCanBeSelectable);
	EXPECT_FALSE(Find<Widget>("New")->m_bCursorOver);
	// A later widget part has no fields read (and the writer writes none): no exits, and the chunk
	// goes on.
	ASSERT_NE(Find<Widget>("Later"), nullptr);
	EXPECT_EQ(Find<Widget>("Later")->m_auHashNavID[0], 0u);
	EXPECT_NE(Find<Widget>("After"), nullptr);
}

// The hot link: its own page (nothing but the commands), a widget on its page (the focus moves, the
// page stays even with flag 1), no link with flag 1 (the select cue and the page closes), and
// another page (opened with the focus, this page remembered unless flag 4).
TEST_F(Kelvo_GUIMenu_WidgetTest, HotLinksOpenPagesMoveTheFocusOrClose)
{
	const struct
	{
		const char* m_szLink;
		u32 m_uFlags;
		bool m_bPageStays, m_bOtherOpens;
		const char* m_szFocus;
		std::vector<u32> m_auCues;
		u32 m_uBack;
	} axCases[] = {
		{"P", 1, true, false, "Go", {}, 0},
		{"Next", 1, true, false, "Next", {}, 0},
		{"", 1, false, false, "Go", {KELVO_GUIMENU_AUDIO_SELECT}, 0},
		{"", 0, true, false, "Go", {}, 0},
		{"Other", 0, true, true, "Go", {KELVO_GUIMENU_AUDIO_SELECT}, Hash("P")},
		{"Other", 4 | 1, false, true, "Go", {KELVO_GUIMENU_AUDIO_SELECT}, 0},
		{"Deep", 0, true, true, "Go", {KELVO_GUIMENU_AUDIO_SELECT}, Hash("P")},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(std::string(rxCase.m_szLink) + " flags " + std::to_string(rxCase.m_uFlags));
		GUI::DestroyAllMenuPages();
		Frames(2);
		W::Object xButton = Make(2001, 3, "Go");
		xButton.m_xWidget.m_uLink = *rxCase.m_szLink ? Hash(rxCase.m_szLink) : 0;
		xButton.m_xWidget.m_uButtonFlags = rxCase.m_uFlags;
		xButton.m_xWidget.m_axCommands = {W::Command{0x10, "Test.Hit", "run", 0}};
		Page* pxPage = Load({xButton, Make(2006, 0, "Next")});
		Load({Make(2006, 0, "Top"), Make(2006, 0, "Deep")}, "Other");
		Open();
		CommandLog().clear();
		Input(pxPage, GUI::INPUT_SELECT);
		Frames(2);
		EXPECT_EQ(CommandLog(), std::vector<std::string>{"run"});
		EXPECT_EQ(GUI::IsMenuPageHashActive(Hash("P")), rxCase.m_bPageStays);
		EXPECT_EQ(GUI::IsMenuPageHashActive(Hash("Other")), rxCase.m_bOtherOpens);
		if (rxCase.m_bOtherOpens)
		{
			Page* pxOther = GUI::FindMenuPageByID(Hash("Other"));
			EXPECT_EQ(GUI::GetFocusedMenuByID(), Hash("Other"));
			EXPECT_EQ(pxOther->GetBackMenuHash(true), rxCase.m_uBack);
			EXPECT_EQ(pxOther->m_uHashActiveWidget, Hash(std::string(rxCase.m_szLink) == "Deep" ? "Deep" : "Top"));
		}
		else
			EXPECT_EQ(pxPage->m_uHashActiveWidget, Hash(rxCase.m_szFocus));
		// The command plays the select cue too.
		std::vector<u32> auCues = rxCase.m_auCues;
		auCues.push_back(KELVO_GUIMENU_AUDIO_SELECT);
		std::vector<u32> auPlayed = Cues();
		std::sort(auPlayed.begin(), auPlayed.end());
		EXPECT_EQ(auPlayed, auCues);
	}
}

// A button with a minimum time is hidden (and cannot be selected) while its page has been open for
// less; an auto-click button clicks once, and only while its page has the focus.
TEST_F(Kelvo_GUIMenu_WidgetTest, ButtonsHideForTheirMinimumTimeAndAutoClickOnlyWithFocus)
{
	W::Object xLate = Make(2001, 3, "Late");
	xLate.m_xWidget.m_fMinTimeBeforeActive = 2.0f;
	W::Object xAuto = Make(2001, 3, "Auto");
	xAuto.m_xWidget.m_uButtonFlags = 2;
	xAuto.m_xWidget.m_fTimeBeforeAutoclick = 0.5f;
	xAuto.m_xWidget.m_axCommands = {W::Command{0x10, "Test.Hit", "auto", 0}};
	Page* pxPage = Load({xLate, xAuto});
	Load({Make(2006, 0, "X")}, "Front");
	Open("P", false);
	auto* pxLate = Find<Button>("Late");
	for (u32 uFrame = 0; uFrame < 30; ++uFrame)
	{
		const f32 fOpen = pxPage->GetTimeActive();
		Frames(1);
		EXPECT_EQ(pxLate->GetFlag(Kelvo_GUIMenu_Root::FLAG_HIDDEN), fOpen < 2.0f) << fOpen;
		EXPECT_EQ(pxLate->IsSelectable(), fOpen >= 2.0f) << fOpen;
	}
	EXPECT_TRUE(CommandLog().empty()) << "no focus, no auto-click";
	GUI::SetFocusedMenuByID(Hash("P"));
	Frames(5);
	EXPECT_EQ(CommandLog(), std::vector<std::string>{"auto"});
	EXPECT_EQ(Find<Button>("Auto")->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_CLICKED));
	Frames(5);
	EXPECT_EQ(CommandLog().size(), 1u) << "once, staying clicked";
	EXPECT_TRUE(GUI::IsMenuPageHashActive(Hash("P"))) << "without flag 1 the page stays";
}

// The page's back button (flag 8) takes the back input as a select when it links to a page.
TEST_F(Kelvo_GUIMenu_WidgetTest, TheBackButtonTakesTheBackInput)
{
	W::Object xBack = Make(2001, 3, "Back");
	xBack.m_xWidget.m_uButtonFlags = 8;
	xBack.m_xWidget.m_uLink = Hash("Home");
	Page* pxPage = Load({Make(2006, 0, "Other"), xBack});
	Load({Make(2006, 0, "X")}, "Home");
	Open();
	EXPECT_EQ(pxPage->m_pxBackButton, Find<Button>("Back"));
	EXPECT_EQ(Input(pxPage, GUI::INPUT_BACK), u32(GUI::INPUT_BACK));
	Frames(1);
	EXPECT_TRUE(GUI::IsMenuPageHashActive(Hash("Home")));
	EXPECT_EQ(Cues().front(), u32(KELVO_GUIMENU_AUDIO_BACK));
	GUI::CloseMenuPage(Hash("P"));
	Frames(3);
	EXPECT_EQ(pxPage->m_pxBackButton, nullptr) << "de-init lets it go";
}

// The check box: select toggles (with the select cue); in left/right mode left and right toggle alike
// while up and down navigate; the value reaches the game and the variable; any non-zero data from
// the game turns it on; children show by the value.
TEST_F(Kelvo_GUIMenu_WidgetTest, TheCheckBoxTogglesByItsModeAndShowsItsChildrenByValue)
{
	W::Object xBox = Make(2002, 2, "Box", {"", "", "", "Below"});
	xBox.m_xWidget.m_xConsoleVar = "Test.Bool";
	W::Object xSide = Make(2002, 2, "Side", {"", "", "Box", ""});
	xSide.m_xWidget.m_uKindFlags = 1;
	Page* pxPage = Load({xBox, Make(2006, 0, "Below"), xSide});
	m_bBool = true;
	Open();
	auto* pxBox = Find<Kelvo_GUIMenu_Widget_CheckBox>("Box");
	EXPECT_TRUE(pxBox->m_bIsOn) << "read from the variable as the page opened";
	Input(pxPage, GUI::INPUT_SELECT);
	EXPECT_FALSE(pxBox->m_bIsOn);
	EXPECT_FALSE(m_bBool);
	EXPECT_TRUE(pxBox->GetFlag(Widget::FLAG_REPORT_CHANGES));
	ASSERT_EQ(GameLog().size(), 1u);
	EXPECT_EQ(GameLog()[0].uActionType, u32(Notify::ACTION_DATA_CHANGED));
	EXPECT_EQ(GameLog()[0].WidgetType, 2002u);
	EXPECT_EQ(GameLog()[0].uData, 0u);
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_SELECT});

	Post(pxBox->m_uHashID, Notify::ACTION_DATA_CHANGED, 2002, 7);
	EXPECT_TRUE(pxBox->m_bIsOn);
	EXPECT_TRUE(m_bBool);
	Post(pxBox->m_uHashID, Notify::ACTION_DATA_CHANGED, 2001, 0);
	EXPECT_TRUE(pxBox->m_bIsOn) << "another kind's value is ignored";

	auto* pxSide = Find<Kelvo_GUIMenu_Widget_CheckBox>("Side");
	for (u32 uInput : {u32(GUI::INPUT_LEFT), u32(GUI::INPUT_RIGHT), u32(GUI::INPUT_SELECT)})
	{
		const bool bWas = pxSide->m_bIsOn;
		EXPECT_EQ(pxSide->ProcessInputActivity(uInput), uInput == GUI::INPUT_SELECT ? 0u : uInput);
		EXPECT_EQ(pxSide->m_bIsOn, uInput == GUI::INPUT_SELECT ? bWas : !bWas) << uInput;
	}
	EXPECT_EQ(pxSide->ProcessInputActivity(GUI::INPUT_UP | GUI::INPUT_LEFT), u32(GUI::INPUT_UP));
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_NAVIGATE}) << "toggles play no cue";

	// Drawn by value: EQUAL 1 only while on, EQUAL 0 only while off, no condition in both.
	Kelvo_GUIMenu_Widget_CheckBox xDrawn;
	Test_MenuObject* apxMarks[3] = {new Test_MenuObject(1001, "on"), new Test_MenuObject(1001, "off"),
									new Test_MenuObject(1001, "frame")};
	apxMarks[0]->m_axDisplayConditions[0] = {1, 1};
	apxMarks[1]->m_axDisplayConditions[0] = {0, 1};
	apxMarks[0]->m_uDisplayConditionCount = apxMarks[1]->m_uDisplayConditionCount = 1;
	for (Test_MenuObject* pxMark : apxMarks)
	{
		pxMark->m_uFlags = 0x43F;
		xDrawn.AddToThisContainer(pxMark);
	}
	for (bool bOn : {true, false})
	{
		Test_MenuObject::DrawLog().clear();
		xDrawn.m_bIsOn = bOn;
		xDrawn.Render(0);
		ASSERT_EQ(Test_MenuObject::DrawLog().size(), 2u);
		EXPECT_EQ(Test_MenuObject::DrawLog()[0].first, bOn ? "on" : "off");
		EXPECT_EQ(Test_MenuObject::DrawLog()[1].second, u32(KELVO_GUIMENU_WIDGET_STATE_DEFAULT));
	}
}

// A numeric at its maximum stays there on right and still flashes the increase arrow; on an integer
// variable 2.9 is written as 2 and shown as 3; the game's push of 75 is taken as it is, answered
// x 1000 and reported x 100 as the page closes.
TEST_F(Kelvo_GUIMenu_WidgetTest, TheNumericStepsWithinItsRangeAndTakesTheGamesPush)
{
	W::Object xNumber = Make(2009, 3, "N");
	xNumber.m_xBase.m_uFlags = Widget::FLAG_REPORT_ON_DEINIT;
	xNumber.m_xWidget.m_fMax = 10.0f;
	xNumber.m_xWidget.m_fStep = 1.0f;
	xNumber.m_xWidget.m_uDisplayAsInteger = 1;
	xNumber.m_xWidget.m_afFlashColour[1] = 0.0f;
	xNumber.m_xWidget.m_uDecImage = Hash("Less");
	xNumber.m_xWidget.m_uIncImage = Hash("More");
	xNumber.m_xWidget.m_uFeedbackText = Hash("Value");
	W::Object xText = ImageObject("Value", 0, 0, 40, 10);
	xText.m_uType = 1002;
	xText.m_uVersion = 5;
	xNumber.m_axChildren = {ImageObject("Less", 0, 0, 8, 8), ImageObject("More", 20, 0, 8, 8), xText};
	Page* pxPage = Load({xNumber});
	Open("P", false);
	auto* pxNumber = Find<Kelvo_GUIMenu_Widget_Numeric>("N");
	ASSERT_TRUE(pxNumber && pxNumber->m_pxIncImage && pxNumber->m_pxDecImage && pxNumber->m_pxFeedbackText);
	pxNumber->m_fCurrentValue = 10.0f;
	Input(pxPage, 0);
	Input(pxPage, GUI::INPUT_SELECT);
	pxPage->ProcessInputActivity(GUI::INPUT_RIGHT_HELD);
	EXPECT_EQ(pxNumber->m_fCurrentValue, 10.0f);
	EXPECT_GT(pxNumber->m_fIncFlashTimerCountdown, 0.0f);
	EXPECT_EQ(pxNumber->m_fDecFlashTimerCountdown, 0.0f);
	// Drawn in the flash colour, and its own colour back afterwards.
	pxNumber->m_fIncFlashTimerCountdown = 0.05f;
	pxNumber->Render(0);
	EXPECT_EQ(Kelvo_Render::Overlay.Colour, 0xFFFF00FFu) << "the increase arrow is the last image drawn";
	EXPECT_EQ(pxNumber->m_pxIncImage->GetColour()->m_fG, 1.0f);

	// Bound to an integer variable: written truncated, shown rounded.
	pxNumber->m_xConsoleVar.m_xConsoleVarName = "Test.Int";
	pxNumber->m_fStepValue = 0.9f;
	pxNumber->m_fCurrentValue = 2.0f;
	Input(pxPage, 0);
	Input(pxPage, GUI::INPUT_RIGHT_HELD);
	EXPECT_FLOAT_EQ(pxNumber->m_fCurrentValue, 2.9f);
	EXPECT_EQ(m_iInt, 2);
	EXPECT_EQ(pxNumber->m_pxFeedbackText->GetText(), std::u16string(u"3"));
	pxNumber->m_bDisplayAsInteger = false;
	pxNumber->m_uFloatingPointPrecision = 2;
	Frames(1);
	EXPECT_EQ(pxNumber->m_pxFeedbackText->GetText(), std::u16string(u"2.90"));

	Post(pxNumber->m_uHashID, 0x10001, 2009, 75);
	EXPECT_EQ(pxNumber->m_fCurrentValue, 75.0f) << "neither scaled nor clamped";
	EXPECT_EQ(m_iInt, 75);
	Post(pxNumber->m_uHashID, 0x20001, 2009, 3);
	EXPECT_EQ(pxNumber->m_fCurrentValue, 75.0f) << "only the set sub-action";
	Post(pxNumber->m_uHashID, Notify::ACTION_DATA_REQUEST, 0, 0, Hash("Asker"));
	Post(Hash("Asker"), 0, 0, 0);
	GameLog().clear();
	GUI::CloseMenuPage(Hash("P"));
	Frames(2);
	ASSERT_FALSE(GameLog().empty());
	EXPECT_EQ(GameLog().back().uData, 7500u);
	EXPECT_EQ(GameLog().back().WidgetType, 2009u);
}

// A value past the int range written to an integer variable is kept within the variable's limits.
TEST_F(Kelvo_GUIMenu_WidgetTest, AValuePastTheIntRangeIsClampedToTheIntegerVariable)
{
	W::Object xNumber = Make(2009, 3, "N");
	xNumber.m_xWidget.m_xConsoleVar = "Test.Int";
	Load({xNumber});
	Open("P", false);
	auto* pxNumber = Find<Kelvo_GUIMenu_Widget_Numeric>("N");
	EXPECT_EQ(pxNumber->m_fMinValue, -1000.0f) << "the range from the variable";
	EXPECT_EQ(pxNumber->m_fMaxValue, 1000.0f);
	Post(pxNumber->m_uHashID, 0x10001, 2009, 0xFFFFFFF0u);
	EXPECT_EQ(m_iInt, 1000);
}

// A slider with step 0 held right for half a second moves by about 0.5; bound to a variable of
// limits 0 and 200 it writes 100 at 0.5; the game's 25 sets 0.25; one-shot editing sounds follow
// the position.
TEST_F(Kelvo_GUIMenu_WidgetTest, TheSliderMovesByTimeOrStepAndMapsOntoTheVariable)
{
	W::Object xSlider = Make(2003, 2, "S");
	xSlider.m_xBase.m_uFlags = Widget::FLAG_REPORT_CHANGES;
	xSlider.m_xWidget.m_uPath = Hash("Track");
	xSlider.m_xWidget.m_xConsoleVar = "Test.Float";
	W::Object xTrack = ImageObject("Track", 0, 0, 0, 0);
	xTrack.m_uType = 1003;
	xTrack.m_xElement.m_afSamples = {0, 0, 0, 100, 0, 0};
	xSlider.m_axChildren = {xTrack};
	Page* pxPage = Load({xSlider});
	m_fFloat = 50.0f;
	Open("P", false);
	auto* pxSlider = Find<Kelvo_GUIMenu_Widget_Slider>("S");
	ASSERT_TRUE(pxSlider && pxSlider->m_pxPath);
	EXPECT_FLOAT_EQ(pxSlider->m_fPosition, 0.25f) << "50 within 0 to 200";
	EXPECT_EQ(pxSlider->m_fConsoleVarUpperLimit, 200.0f);
	Input(pxPage, 0);
	Input(pxPage, GUI::INPUT_SELECT);
	ASSERT_EQ(pxSlider->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_EDITING));
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_SELECT});
	for (u32 i = 0; i < 5; ++i)
		EXPECT_EQ(Input(pxPage, GUI::INPUT_RIGHT_HELD), u32(GUI::INPUT_RIGHT_HELD));
	EXPECT_NEAR(pxSlider->m_fPosition, 0.75f, 1e-5f) << "half a second at one range a second";
	EXPECT_NEAR(m_fFloat, 150.0f, 1e-3f);
	EXPECT_NEAR(pxSlider->m_pxPath->GetCurrentPathValue(), 0.75f, 1e-5f);
	Frames(1);
	ASSERT_FALSE(GameLog().empty());
	EXPECT_EQ(GameLog().back().uData, 75u) << "reported as it changed";
	EXPECT_EQ(GameLog().back().WidgetType, 2003u);

	Post(pxSlider->m_uHashID, Notify::ACTION_DATA_CHANGED, 2003, 25);
	EXPECT_FLOAT_EQ(pxSlider->m_fPosition, 0.25f);
	EXPECT_FLOAT_EQ(m_fFloat, 50.0f);
	Post(pxSlider->m_uHashID, Notify::ACTION_DATA_CHANGED, 2003, 150);
	EXPECT_FLOAT_EQ(pxSlider->m_fPosition, 1.5f) << "not clamped";

	// A step of 0.5 with an editing sound that follows the position, on each discrete press.
	pxSlider->m_fStep = 0.5f;
	pxSlider->m_uEditingAudioHash = 0x5EED;
	pxSlider->m_uSliderFlags = 1;
	m_xSounds.m_xEvents[0x5EED] = false;
	pxSlider->m_fPosition = 0.0f;
	Input(pxPage, GUI::INPUT_RIGHT_HELD | GUI::INPUT_RIGHT);
	EXPECT_FLOAT_EQ(pxSlider->m_fPosition, 0.5f);
	EXPECT_FLOAT_EQ(m_fFloat, 100.0f);
	Input(pxPage, GUI::INPUT_RIGHT_HELD);
	ASSERT_EQ(m_xSounds.m_axPlayed.size(), 1u) << "held without a new press: no sound";
	EXPECT_EQ(m_xSounds.m_axPlayed[0].m_uID, 0x5EEDu);
	EXPECT_EQ(m_xSounds.m_axPlayed[0].m_afArgs[0], 0.5f);
	m_xSounds.m_axPlayed.clear();
	EXPECT_EQ(Input(pxPage, GUI::INPUT_BACK), u32(GUI::INPUT_BACK));
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_BACK});
	EXPECT_EQ(pxSlider->GetState(), u32(KELVO_GUIMENU_WIDGET_STATE_HILIGHTED));
}

// The fill fraction from the game's push in hundredths, values outside the range ignored; answers and
// de-init reports; increase and decrease by the step.
TEST_F(Kelvo_GUIMenu_WidgetTest, TheProgressBarTakesValuesInItsRangeOnly)
{
	W::Object xUnit = Make(2008, 0, "Unit");
	W::Object xWide = Make(2008, 0, "Wide");
	xWide.m_xBase.m_uFlags = Widget::FLAG_REPORT_CHANGES;
	xWide.m_xWidget.m_fMax = 200.0f;
	xWide.m_xWidget.m_fStep = 50.0f;
	Load({xUnit, xWide});
	Open("P", false);
	auto* pxUnit = Find<Kelvo_GUIMenu_Widget_ProgressBar>("Unit");
	auto* pxWide = Find<Kelvo_GUIMenu_Widget_ProgressBar>("Wide");
	ASSERT_TRUE(pxUnit && pxWide);
	const struct
	{
		Kelvo_GUIMenu_Widget_ProgressBar* m_pxBar;
		u32 m_uAction, m_uData;
		f32 m_fFill;
	} axCases[] = {
		{pxUnit, 0x10001, 50, 0.5f},  {pxUnit, 0x10001, 150, 0.5f}, {pxWide, 0x10001, 5000, 0.25f},
		{pxWide, 0x30001, 0, 0.5f},	  {pxWide, 0x30001, 0, 0.75f},	{pxWide, 0x30001, 0, 1.0f},
		{pxWide, 0x30001, 0, 1.0f},	  {pxWide, 0x10001, 0, 0.0f},	{pxWide, 0x40001, 0, 0.0f},
		{pxWide, 0x50001, 9, 0.0f},	  {pxWide, 0x10001, 5000, 0.25f},
	};
	for (const auto& rxCase : axCases)
	{
		Post(rxCase.m_pxBar->m_uHashID, rxCase.m_uAction, 2008, rxCase.m_uData);
		EXPECT_FLOAT_EQ(rxCase.m_pxBar->m_fPosition, rxCase.m_fFill) << std::hex << rxCase.m_uAction << " " << rxCase.m_uData;
	}
	GameLog().clear();
	Post(pxWide->m_uHashID, 0x20001, 2008, 0);
	Post(pxWide->m_uHashID, Notify::ACTION_DATA_REQUEST, 0, 0);
	ASSERT_EQ(GameLog().size(), 2u);
	EXPECT_EQ(GameLog()[0].uData, 5000u) << "a query: the shown value x 100";
	EXPECT_EQ(GameLog()[1].uData, 5000u);
	GUI::CloseMenuPage(Hash("P"));
	Frames(2);
	EXPECT_EQ(GameLog().back().uData, 25u) << "the fill fraction x 100";
}

// The overlays' geometry: NORTH grows up from the lower edge, EAST right from the left with its U
// cropped, SOUTH down with its V cropped; an overlay whose image is gone is not drawn.
TEST_F(Kelvo_GUIMenu_WidgetTest, OverlaysAreCroppedAlongTheirAxes)
{
	W::Object xBar = Make(2008, 0, "Bar");
	W::Object xSouth = ImageObject("South", 300, 10, 20, 40);
	xSouth.m_xElement.m_afUV[1] = 0.2f;
	xSouth.m_xElement.m_afUV[3] = 0.8f;
	xBar.m_axChildren = {ImageObject("North", 10, 100, 30, 40), ImageObject("East", 50, 20, 200, 10), xSouth,
						 ImageObject("Plain", 0, 0, 5, 5)};
	xBar.m_xWidget.m_axOverlays[0] = {Hash("North"), 1, 0};
	xBar.m_xWidget.m_axOverlays[1] = {Hash("East"), 2, 1};
	xBar.m_xWidget.m_axOverlays[2] = {Hash("South"), 3, 1};
	xBar.m_xWidget.m_axOverlays[3] = {Hash("Nothing"), 4, 1};
	xBar.m_xBase.m_afPosition[0] = 100.0f;
	Load({xBar});
	Open("P", false);
	auto* pxBar = Find<Kelvo_GUIMenu_Widget_ProgressBar>("Bar");
	ASSERT_NE(pxBar, nullptr);
	EXPECT_EQ(pxBar->m_axImageOverlayToChange[3].uHashImageID, 0u) << "an id naming nothing clears the slot";

	const auto& rxNorth = pxBar->m_axImageOverlayToChange[0];
	const auto& rxEast = pxBar->m_axImageOverlayToChange[1];
	const auto& rxSouth = pxBar->m_axImageOverlayToChange[2];
	pxBar->m_fPosition = 0.25f;
	Frames(1);
	EXPECT_FLOAT_EQ(rxNorth.xCurrentRect.MinY, 130.0f);
	EXPECT_FLOAT_EQ(rxNorth.xCurrentRect.MaxY, 10.0f);
	EXPECT_FLOAT_EQ(rxNorth.xCurrentUV0.v, 0.0f) << "no cropping without flag 1";
	pxBar->m_fPosition = 0.5f;
	Frames(1);
	EXPECT_FLOAT_EQ(rxEast.xCurrentRect.MaxX, 100.0f);
	EXPECT_FLOAT_EQ(rxEast.xCurrentUV1.u, 0.5f);
	EXPECT_FLOAT_EQ(rxSouth.xCurrentRect.MaxY, 20.0f);
	EXPECT_FLOAT_EQ(rxSouth.xCurrentUV1.v, 0.5f);
	EXPECT_FLOAT_EQ(rxSouth.xCurrentUV0.v, 0.2f);

	// Drawn as quads offset by the bar's world position; the EAST one is the second drawn.
	std::vector<std::vector<f32>> aafQuads;
	pxBar->SetLocalPos(100.0f, 0.0f, 0.0f);
	pxBar->Render(0);
	EXPECT_EQ(std::vector<f32>(Kelvo_Render::Overlay.X, Kelvo_Render::Overlay.X + 4),
			  (std::vector<f32>{99.5f, 104.5f, 104.5f, 99.5f}))
		<< "the plain image last, at its own size";
	// The EAST image removed: its overlay draws nothing, the others still do.
	Kelvo_GUIMenu_Root* pxEast = pxBar->FindContainerItemByID(Hash("East"));
	pxBar->RemoveFromThisContainer(pxEast);
	delete pxEast;
	pxBar->RenderImageOverlay(1);
	EXPECT_EQ(Kelvo_Render::Overlay.X[0], 99.5f) << "nothing drawn over the last quad";
	pxBar->RenderImageOverlay(2);
	EXPECT_EQ(Kelvo_Render::Overlay.X[0], 399.5f);
	EXPECT_EQ(Kelvo_Render::Overlay.Y[2], 29.5f);
	EXPECT_EQ(Kelvo_Render::Overlay.V[2], 0.5f);
}

// Records that run past the chunk, or whose counts do, are refused, and the chunk stops there.
TEST_F(Kelvo_GUIMenu_WidgetTest, RecordsCutShortOrWithCountsPastTheChunkAreRefused)
{
	W::Object xManyCommands = Make(2001, 2, "Many");
	xManyCommands.m_xWidget.m_iCommandCountOverride = 0x10000000;
	W::Object xBadVar = Make(2002, 1, "BadVar");
	xBadVar.m_xWidget.m_xConsoleVar = "Test.Bool";
	W::Object xManyChildren = Make(2006, 0, "Children");
	xManyChildren.m_iChildCountOverride = 0x40000000;
	const struct
	{
		W::Object m_xObject;
		bool m_bCut;
		const char* m_szLog;
	} axCases[] = {
		{xManyCommands, false, "do not fit"},
		{xManyChildren, false, "children do not fit"},
		{Make(2001, 3, "CutButton"), true, "cut short"},
		{Make(2009, 3, "CutNumeric"), true, "cut short"},
		{Make(2008, 0, "CutBar"), true, "cut short"},
		{Make(2003, 2, "CutSlider"), true, "slider's console variable refused"},
		{Make(2002, 2, "CutBox"), true, "cut short"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_xObject.m_xBase.m_xName);
		GUI::DestroyAllMenuPages();
		W::Object xPage;
		xPage.m_xBase.m_xName = "P";
		xPage.m_xBase.m_uHashID = Hash("P");
		xPage.m_axChildren = {Make(2006, 0, "Before"), rxCase.m_xObject, Make(2006, 0, "After")};
		Tool_ChunkWriter xFile;
		W::WriteMenuPage(xFile, xPage);
		std::vector<u8> aucData = xFile.Terminator().Data();
		if (rxCase.m_bCut)
		{
			// The chunk ends two bytes before the end of the object's record.
			Tool_ChunkWriter xObject;
			W::WriteObject(xObject, rxCase.m_xObject);
			const std::vector<u8> aucObject = xObject.Body();
			Tool_ChunkWriter xCut;
			xCut.Begin("UIMP").U32(5).U32(1);
			W::WriteBasePart(xCut, xPage.m_xBase);
			xCut.F32(0.0f).F32(0.0f).U32(3);
			W::WriteObject(xCut, xPage.m_axChildren[0]);
			xCut.Bytes(aucObject.data(), u32(aucObject.size() - 2)).End().Terminator();
			aucData = xCut.Data();
		}
		m_uLogged = m_xDisc.LoadLog().size();
		m_xDisc.LoadChunkFile("bad.guiBE", aucData);
		EXPECT_NE(NewLog().find(rxCase.m_szLog), std::string::npos) << NewLog();
		EXPECT_NE(Find<Widget>("Before"), nullptr);
		EXPECT_EQ(Find<Widget>("After"), nullptr);
	}
}

// A button of version 3 and a slider, pinned to their bytes.
TEST_F(Kelvo_GUIMenu_WidgetTest, AVersionThreeButtonAndASliderArePinnedToTheirBytes)
{
	W::Object xButton = Make(2001, 3, "B", {"", "", "", "S"});
	xButton.m_xBase.m_uVersion = 0;
	xButton.m_xWidget.m_uLink = 0x11223344;
	xButton.m_xWidget.m_uButtonFlags = 5;
	xButton.m_xWidget.m_axCommands = {W::Command{0x20, "C", "a", 0}};
	xButton.m_xWidget.m_fMinTimeBeforeActive = 1.0f;
	xButton.m_xWidget.m_fTimeBeforeAutoclick = 2.0f;
	Tool_ChunkWriter xButtonBytes;
	W::WriteObject(xButtonBytes, xButton);
	Tool_ChunkWriter xBase;
	W::WriteBasePart(xBase, xButton.m_xBase);
	const std::vector<u8> aucButtonAll = xButtonBytes.Body();
	const std::vector<u8> aucButton(aucButtonAll.begin() + 8 + long(xBase.Body().size()), aucButtonAll.end());
	const std::vector<u8> aucButtonPinned = {
		0, 0, 0, 1,														// widget part version
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x73,				// exits: left, right, up, down ("S")
		1,																// can be selectable
		0, 0, 0, 0,														// no children
		0x11, 0x22, 0x33, 0x44, 0, 0, 0, 5,								// link, button flags
		0, 0, 0, 0, 0, 0, 0, 1,											// command manager: version 0, one entry
		0, 0, 0, 0x20, 0, 0, 0, 0, 'C', 0, 0, 0, 'a', 0, 0, 0,			// action 0x20, command version 0, "C", "a"
		0x3F, 0x80, 0, 0, 0x40, 0, 0, 0,								// 1.0 s, 2.0 s
	};
	EXPECT_EQ(std::vector<u8>(aucButtonAll.begin(), aucButtonAll.begin() + 8),
			  (std::vector<u8>{0, 0, 0, 3, 0, 0, 0x07, 0xD1}));
	EXPECT_EQ(Hash("S"), 0x73u);
	EXPECT_EQ(aucButton, aucButtonPinned);

	W::Object xSlider = Make(2003, 2, "S");
	xSlider.m_xBase.m_uVersion = 0;
	xSlider.m_xWidget.m_uBaseVersion = 0;
	xSlider.m_xWidget.m_uPath = 0x0A0B0C0D;
	xSlider.m_xWidget.m_fStep = 0.5f;
	xSlider.m_xWidget.m_uEditingSound = 0x1234;
	xSlider.m_xWidget.m_uKindFlags = 3;
	xSlider.m_xWidget.m_xConsoleVar = "V";
	Tool_ChunkWriter xSliderBytes;
	W::WriteObject(xSliderBytes, xSlider);
	Tool_ChunkWriter xSliderBase;
	W::WriteBasePart(xSliderBase, xSlider.m_xBase);
	const std::vector<u8> aucSliderAll = xSliderBytes.Body();
	const std::vector<u8> aucSlider(aucSliderAll.begin() + 8 + long(xSliderBase.Body().size()), aucSliderAll.end());
	const std::vector<u8> aucSliderPinned = {
		0, 0, 0, 0,										 // widget part version 0: no selectable byte
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // no exits
		0, 0, 0, 0,										 // no children
		0x0A, 0x0B, 0x0C, 0x0D,							 // path
		0x3F, 0, 0, 0, 0, 0, 0x12, 0x34, 0, 0, 0, 3,	 // step 0.5, sound, flags
		0, 0, 0, 0, 'V', 0, 0, 0,						 // variable record: version 0, "V"
	};
	EXPECT_EQ(aucSlider, aucSliderPinned);

	// Both read back.
	xSlider.m_xWidget.m_xConsoleVar = "Test.Float";
	Load({xButton, xSlider});
	auto* pxButton = Find<Button>("B");
	auto* pxSlider = Find<Kelvo_GUIMenu_Widget_Slider>("S");
	ASSERT_TRUE(pxButton && pxSlider);
	EXPECT_EQ(pxButton->GetLinkToHash(), 0x11223344u);
	EXPECT_EQ(pxButton->m_uButtonFlags, 5u);
	EXPECT_EQ(pxButton->m_fTimeBeforeAutoclick, 2.0f);
	ASSERT_EQ(pxButton->m_xCommandManager.m_uNumActionButtonCommands, 1u);
	EXPECT_EQ(pxButton->m_xCommandManager.m_pxActionButtonCommand[0].m_uButtonAction, 0x20u);
	EXPECT_EQ(pxSlider->m_uEditingAudioHash, 0x1234u);
	EXPECT_EQ(pxSlider->m_uSliderFlags, 3u);
	EXPECT_EQ(pxSlider->m_fStep, 0.5f);
	EXPECT_EQ(pxSlider->m_pxPath, nullptr) << "no path child of that id";
}
