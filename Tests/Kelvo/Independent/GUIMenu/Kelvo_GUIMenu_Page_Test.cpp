// Pages in the menu system: opening, closing, data pages and the focus with the menu control map;
// transitions timed by animators (capped at 1 s, held while another page closes); the closing list
// and the drawing order; backing out; messages; run-time pages and unique names.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_MenuObject.h"
#include "Tests/Support/Test_Disc.h"

namespace
{
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_GUIMenu_Menu_Page Page;
typedef Kelvo_Message_GUIMenu_Notify Notify;

u32 GUIMenuPageHash(const char* szName) { return Kelvo_GetHashID(szName); }

// A page that counts the data changes that reach it.
class CountingPage : public Page
{
public:
	u32 OnDataChange(const Notify*) override { return ++m_uDataChanges; }
	u32 m_uDataChanges = 0;
};

class Kelvo_GUIMenu_PageTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_PageTest()
	{
		GUI::Initialise();
		Kelvo_Timers::s_fFrameTime = 0.25f;
		Test_MenuObject::DrawLog().clear();
	}
	~Kelvo_GUIMenu_PageTest() override
	{
		GUI::Shutdown();
		Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime;
	}

	// A listed page of the name and page flags, with one element child named "<name>.art" (drawn
	// into the draw log) and, when asked, a selectable widget child.
	Page* Make(const char* szName, u32 uFlags = 7, bool bWidget = false, Page* pxPage = new Page())
	{
		pxPage->SetName(szName);
		pxPage->GenerateHashID();
		pxPage->m_uMenuPageFlags = uFlags;
		Test_MenuObject* pxArt = new Test_MenuObject(1001, (std::string(szName) + ".art").c_str());
		pxPage->AddToThisContainer(pxArt);
		pxArt->GenerateHashID();
		if (bWidget)
		{
			Test_MenuObject* pxWidget = new Test_MenuObject(2001, "Widget");
			pxPage->AddToThisContainer(pxWidget);
			pxWidget->GenerateHashID();
		}
		EXPECT_TRUE(GUI::AddToMenuList(pxPage));
		return pxPage;
	}
	// A non-looping animator of the page playing in the states for fSeconds.
	void Animate(Page* pxPage, u32 uStates, f32 fSeconds, bool bLoop = false)
	{
		Kelvo_GUIMenu_Animator_Sequence* pxSequence =
			new Kelvo_GUIMenu_Animator_Sequence(("seq" + std::to_string(m_uSequences++)).c_str());
		pxSequence->m_uStateFlags = uStates;
		pxSequence->m_fDuration = fSeconds;
		pxSequence->m_uFlags = bLoop ? Kelvo_GUIMenu_Animator_Sequence::FLAG_LOOP : 0;
		pxPage->m_ppxAnimators = new Kelvo_GUIMenu_Animator*[1];
		pxPage->m_ppxAnimators[0] = new Kelvo_GUIMenu_Animator();
		pxPage->m_ppxAnimators[0]->m_pxSequence = pxSequence;
		pxPage->m_uAnimatorCount = pxPage->m_uMaxAnimatorCount = 1;
	}
	static bool Active(const char* szName) { return GUI::IsMenuPageHashActive(GUIMenuPageHash(szName)); }
	static std::vector<std::string> DrawnAndClear()
	{
		std::vector<std::string> axNames;
		for (const auto& rxDraw : Test_MenuObject::DrawLog())
			axNames.push_back(rxDraw.first);
		Test_MenuObject::DrawLog().clear();
		return axNames;
	}

	Test_Disc m_xDisc;
	f32 m_fSavedFrameTime = Kelvo_Timers::s_fFrameTime;
	u32 m_uSequences = 0;
};
} // namespace

TEST_F(Kelvo_GUIMenu_PageTest, OpeningClosingAndDataPagesAnswerByTheirKind)
{
	Make("Main");
	Make("Data", 16 | 7);
	Page* pxNoBack = Make("NoBack", 1);
	Page* pxOther = Make("Other", 7, true);
	const u32 uOtherWidget = pxOther->GetContainerItem(1)->m_uHashID;

	EXPECT_FALSE(GUI::OpenMenuPage(GUIMenuPageHash("Missing"), true, false));
	EXPECT_FALSE(GUI::OpenMenuPage(GUIMenuPageHash("Data"), true, false)) << "data pages only through their own calls";
	EXPECT_FALSE(GUI::InitMenuPageData(GUIMenuPageHash("Main"), true));
	EXPECT_FALSE(GUI::CloseMenuPage(GUIMenuPageHash("Main"))) << "not active";
	EXPECT_FALSE(GUI::OpenMenuPageOnWidget(GUIMenuPageHash("Main"), uOtherWidget, true, false)) << "another page's widget";
	EXPECT_FALSE(Active("Main"));

	EXPECT_TRUE(GUI::OpenMenuPage(GUIMenuPageHash("Main"), true, false));
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Main"));
	EXPECT_TRUE(GUI::s_bControlMapOnStack);
	EXPECT_TRUE(GUI::OpenMenuPage(GUIMenuPageHash("Other"), false, false));
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Main"));
	EXPECT_FALSE(GUI::OpenMenuPage(GUIMenuPageHash("Other"), true, false)) << "already open";
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Other")) << "yet the focus moves";
	EXPECT_EQ(GUI::SetFocusedMenuByID(GUIMenuPageHash("Missing")), 3) << "the slot focused before";
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Other"));

	pxNoBack->SetBackMenuHash(0x77);
	EXPECT_TRUE(GUI::OpenMenuPage(GUIMenuPageHash("NoBack"), false, true));
	EXPECT_EQ(pxNoBack->GetBackMenuHash(true), 0x77u) << "no page flag 2: nothing remembered";

	EXPECT_TRUE(GUI::InitMenuPageData(GUIMenuPageHash("Data"), true));
	EXPECT_TRUE(Active("Data")) << "focusing activates";
	EXPECT_FALSE(GUI::CloseMenuPage(GUIMenuPageHash("Data")));
	EXPECT_TRUE(GUI::DeInitMenuPageData(GUIMenuPageHash("Data")));
	EXPECT_EQ(GUI::GetFocusedMenuByID(), 0u);
	EXPECT_TRUE(Active("Data")) << "a data page stays active";
	EXPECT_FALSE(GUI::s_bControlMapOnStack);

	GUI::SetFocusedMenuByID(GUIMenuPageHash("Other"));
	EXPECT_TRUE(GUI::CloseMenuPage(GUIMenuPageHash("Other")));
	EXPECT_FALSE(Active("Other"));
	EXPECT_EQ(GUI::GetFocusedMenuByID(), 0u);
	EXPECT_EQ(GUI::s_iSelectedMenuIndex, -1);
	EXPECT_FALSE(GUI::s_bControlMapOnStack) << "closing the focused page pops the map";

	// Reopened on its widget, the page starts there and rolls it in.
	Kelvo_GUIMenu_MessagePump::Reset();
	EXPECT_TRUE(GUI::OpenMenuPageOnWidget(GUIMenuPageHash("Other"), uOtherWidget, true, false));
	GUI::Update();
	EXPECT_EQ(pxOther->m_pxActiveWidget, pxOther->GetContainerItem(1));
	EXPECT_EQ(GUI::s_iConsoleVar_ActiveWidget, s32(uOtherWidget));
}

TEST_F(Kelvo_GUIMenu_PageTest, TransitionsTakeTheirAnimatorsTimeCappedAtASecondAndWaitForClosingPages)
{
	Page* pxSlow = Make("Slow");
	Animate(pxSlow, Page::STATE_OPENING, 2.5f);
	Page* pxLooping = Make("Looping");
	Animate(pxLooping, Page::STATE_OPENING, 0.5f, true);
	Page* pxLeaving = Make("Leaving");
	Animate(pxLeaving, Page::STATE_CLOSING, 0.5f);

	GUI::OpenMenuPage(GUIMenuPageHash("Slow"), false, false);
	GUI::OpenMenuPage(GUIMenuPageHash("Looping"), false, false);
	GUI::Update(); // both take their init; Looping has no time to wait
	EXPECT_EQ(pxSlow->m_uState, Page::STATE_OPENING);
	EXPECT_EQ(pxSlow->m_fStateTimer, 0.75f) << "1 s, less this frame's";
	EXPECT_EQ(pxLooping->m_uState, Page::STATE_OPEN);
	EXPECT_EQ(pxLooping->GetTimeActive(), 0.0f);

	GUI::OpenMenuPage(GUIMenuPageHash("Leaving"), false, false);
	GUI::Update();
	GUI::Update();
	GUI::Update();
	EXPECT_EQ(pxSlow->m_uState, Page::STATE_OPEN);
	EXPECT_EQ(pxLooping->GetTimeActive(), 0.75f);
	GUI::CloseMenuPage(GUIMenuPageHash("Leaving"));
	GUI::CloseMenuPage(GUIMenuPageHash("Slow"));
	GUI::OpenMenuPage(GUIMenuPageHash("Slow"), false, false); // de-init, then init again, in one drain
	GUI::Update();
	EXPECT_EQ(pxLeaving->m_uState, Page::STATE_CLOSING);
	EXPECT_EQ(GUI::s_uNumMenusFadingOut, 1u) << "Slow left the closing list as it reopened";
	EXPECT_EQ(pxSlow->m_uState, Page::STATE_OPENING);
	EXPECT_EQ(pxSlow->m_fStateTimer, 1.0f) << "held while Leaving closes";
	GUI::Update();
	EXPECT_EQ(pxLeaving->m_uState, Page::STATE_IDLE);
	EXPECT_EQ(GUI::s_uNumMenusFadingOut, 0u);
	EXPECT_EQ(pxSlow->m_fStateTimer, 1.0f) << "Slow was updated before Leaving finished";
	GUI::Update();
	EXPECT_EQ(pxSlow->m_fStateTimer, 0.75f);
}

// Closing pages are drawn in the order they began closing, and the focused page waits; a page closed
// twice stands in the list once; a page deleted while closing leaves the list and the focus.
TEST_F(Kelvo_GUIMenu_PageTest, ClosingPagesDrawInOrderOnceEachAndLeaveTheListWhenDeleted)
{
	for (const char* szName : {"Back", "A", "B", "Focus"})
	{
		Page* pxPage = Make(szName);
		Animate(pxPage, Page::STATE_CLOSING, 0.4f);
		GUI::OpenMenuPage(GUIMenuPageHash(szName), false, false);
	}
	GUI::SetFocusedMenuByID(GUIMenuPageHash("Focus"));
	GUI::Update();
	GUI::Render();
	EXPECT_EQ(DrawnAndClear(), (std::vector<std::string>{"Back.art", "A.art", "B.art", "Focus.art"}));

	GUI::CloseMenuPage(GUIMenuPageHash("B"));
	GUI::CloseMenuPage(GUIMenuPageHash("A"));
	GUI::Update();
	GUI::Render();
	EXPECT_EQ(DrawnAndClear(), (std::vector<std::string>{"Back.art", "B.art", "A.art"})) << "Focus waits";
	const Notify xDeInit = {Notify::ACTION_DEINIT, 0, GUIMenuPageHash("B"), 0, 0};
	GUI::FindMenuPageByID(GUIMenuPageHash("B"))->HandleMessage(&xDeInit);
	EXPECT_EQ(GUI::s_uNumMenusFadingOut, 2u) << "closed again, listed once";
	GUI::Update();
	GUI::Update();
	GUI::Render();
	EXPECT_EQ(GUI::s_uNumMenusFadingOut, 0u);
	EXPECT_EQ(DrawnAndClear(), (std::vector<std::string>{"Back.art", "Focus.art"}));

	GUI::CloseMenuPage(GUIMenuPageHash("Focus"));
	GUI::Update();
	ASSERT_EQ(GUI::s_uNumMenusFadingOut, 1u);
	GUI::SetFocusedMenuByID(GUIMenuPageHash("Focus"));
	EXPECT_TRUE(GUI::DestroyMenuPage(GUIMenuPageHash("Focus"), true));
	EXPECT_EQ(GUI::s_uNumMenusFadingOut, 0u);
	EXPECT_EQ(GUI::s_iSelectedMenuIndex, -1);
	EXPECT_FALSE(GUI::s_bControlMapOnStack);
	GUI::Render();
	EXPECT_EQ(DrawnAndClear(), (std::vector<std::string>{"Back.art"}));
	// The focus stays with its page as earlier slots empty.
	GUI::SetFocusedMenuByID(GUIMenuPageHash("B"));
	GUI::DestroyMenuPage(GUIMenuPageHash("Back"), true);
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("B"));
}

// The back input leaves a page with flag 2 for the page it was opened from (flag 4 closes it); pages
// without flag 1 are passed over and forget; a data page is re-initialised; a loop ends.
TEST_F(Kelvo_GUIMenu_PageTest, BackingOutGoesToTheRememberedPage)
{
	Make("A", 7);
	for (u32 uFlags : {7u, 3u})
	{
		Page* pxPage = Make("Options", uFlags, true);
		GUI::OpenMenuPage(GUIMenuPageHash("A"), true, false);
		GUI::OpenMenuPage(GUIMenuPageHash("Options"), true, true);
		GUI::Update();
		EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Options"));
		EXPECT_EQ(pxPage->GetBackMenuHash(true), GUIMenuPageHash("A"));
		EXPECT_EQ(pxPage->ProcessInputActivity(GUI::INPUT_BACK) & GUI::INPUT_BACK, GUI::INPUT_BACK);
		EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("A")) << uFlags;
		EXPECT_EQ(Active("Options"), uFlags == 3) << uFlags;
		EXPECT_EQ(pxPage->GetBackMenuHash(true), 0u);
		EXPECT_TRUE(GUI::DestroyMenuPage(GUIMenuPageHash("Options"), true));
	}

	// Options (from B) -> B (no back stop, from A) -> A.
	Page* pxB = Make("B", 6);
	Page* pxOptions = Make("Options", 7, true);
	pxB->SetBackMenuHash(GUIMenuPageHash("A"));
	pxOptions->SetBackMenuHash(GUIMenuPageHash("B"));
	EXPECT_EQ(pxOptions->GetBackMenuHash(false), GUIMenuPageHash("A"));
	EXPECT_EQ(pxB->GetBackMenuHash(true), 0u) << "passed over, it forgets";

	// Back to a data page: it is initialised, not opened.
	Make("Data", 16 | 7);
	pxOptions->SetBackMenuHash(GUIMenuPageHash("Data"));
	GUI::OpenMenuPage(GUIMenuPageHash("Options"), true, false);
	GUI::Update();
	pxOptions->ProcessInputActivity(GUI::INPUT_BACK);
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Data"));

	// Two pages without back stops opened from each other: the walk stops at the first met again.
	Page* pxC = Make("C", 6);
	pxB->SetBackMenuHash(GUIMenuPageHash("C"));
	pxC->SetBackMenuHash(GUIMenuPageHash("B"));
	pxOptions->SetBackMenuHash(GUIMenuPageHash("B"));
	EXPECT_EQ(pxOptions->GetBackMenuHash(false), GUIMenuPageHash("B"));

	// Select with back, a widget that took the back input, or no widget: no backing out.
	Page* pxLone = Make("Lone", 7);
	GUI::OpenMenuPage(GUIMenuPageHash("Lone"), true, false);
	GUI::Update();
	EXPECT_EQ(pxLone->ProcessInputActivity(GUI::INPUT_BACK), 0u) << "no selectable widget";
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Lone"));
	Test_MenuObject* pxWidget = static_cast<Test_MenuObject*>(pxOptions->GetContainerItem(1));
	GUI::OpenMenuPage(GUIMenuPageHash("Options"), true, false);
	pxWidget->m_uInputAnswer = GUI::INPUT_BACK | 1;
	EXPECT_EQ(pxOptions->ProcessInputActivity(GUI::INPUT_BACK), GUI::INPUT_BACK | 1);
	pxWidget->m_uInputAnswer = 0;
	EXPECT_EQ(pxOptions->ProcessInputActivity(GUI::INPUT_BACK | GUI::INPUT_SELECT), 0u);
	EXPECT_EQ(GUI::GetFocusedMenuByID(), GUIMenuPageHash("Options"));
	EXPECT_EQ(pxWidget->m_auInput.back(), GUI::INPUT_BACK | GUI::INPUT_SELECT);
}

// The page takes actions by the low 16 bits; whispers reach the page and then its children; a
// record to everyone reaches every page. Hidden pages draw nothing but update and take input.
TEST_F(Kelvo_GUIMenu_PageTest, MessagesByActionCodeAndHiddenPagesStillRun)
{
	CountingPage* pxPage = static_cast<CountingPage*>(Make("Counting", 7, true, new CountingPage()));
	Make("Second");
	GUI::OpenMenuPage(GUIMenuPageHash("Counting"), true, false);
	GUI::Update();
	Kelvo_GUIMenu_MessagePump::PostMessage(GUIMenuPageHash("Counting"), 0, 0x10001, 0, 0);
	Kelvo_GUIMenu_MessagePump::PostMessage(GUIMenuPageHash("Counting"), 0, 9, 0, 0);
	GUI::Update();
	EXPECT_EQ(pxPage->m_uDataChanges, 1u);

	Test_MenuObject* pxArt = static_cast<Test_MenuObject*>(pxPage->GetContainerItem(0));
	Test_MenuObject* pxOtherArt = static_cast<Test_MenuObject*>(GUI::FindMenuPageByID(GUIMenuPageHash("Second"))->GetContainerItem(0));
	pxArt->m_axWhispers.clear();
	pxOtherArt->m_axWhispers.clear();
	pxArt->m_uWhisperAnswer = 1;
	Kelvo_GUIMenu_MessagePump::PostMessage(Notify::TO_EVERYONE, 0, Notify::ACTION_ENABLE, 0, 0);
	Kelvo_GUIMenu_MessagePump::PostMessage(pxArt->m_uHashID, 0, Notify::ACTION_ENABLE, 0, 0);
	GUI::Update();
	EXPECT_EQ(pxArt->m_axWhispers.size(), 2u);
	EXPECT_EQ(pxOtherArt->m_axWhispers.size(), 1u) << "the record to everyone only";

	pxPage->ChangeFlag(Kelvo_GUIMenu_Root::FLAG_HIDDEN, true);
	Test_MenuObject* pxWidget = static_cast<Test_MenuObject*>(pxPage->GetContainerItem(1));
	const f32 fOpenFor = pxPage->GetTimeActive();
	pxWidget->m_auInput.clear();
	GUI::s_uButtonInput = 0;
	GUI::Update();
	GUI::Render();
	EXPECT_TRUE(DrawnAndClear().empty());
	EXPECT_GT(pxPage->GetTimeActive(), fOpenFor);
	EXPECT_FALSE(pxWidget->m_auInput.empty()) << "the focused hidden page still takes input";

	// Shown again: elements in every widget state, widgets in the page's state.
	pxPage->ChangeFlag(Kelvo_GUIMenu_Root::FLAG_HIDDEN, false);
	GUI::Render();
	ASSERT_EQ(Test_MenuObject::DrawLog().size(), 2u);
	EXPECT_EQ(Test_MenuObject::DrawLog()[0].second, 0x43Fu);
	EXPECT_EQ(Test_MenuObject::DrawLog()[1].second, Page::STATE_OPEN);
}

TEST_F(Kelvo_GUIMenu_PageTest, RunTimePagesAndUniqueNames)
{
	GUI::GenerateUniqueWidgetName(2001);
	EXPECT_STREQ(GUI::s_xUniqueName, "Widget_Button_0000");
	GUI::GenerateUniqueWidgetName(2003);
	EXPECT_STREQ(GUI::s_xUniqueName, "Widget_Slider_0001");
	GUI::GenerateUniqueWidgetName(3500);
	EXPECT_STREQ(GUI::s_xUniqueName, "Widget_Project_0002");
	GUI::GenerateUniqueElementName(1004);
	EXPECT_STREQ(GUI::s_xUniqueName, "Element_Unknown_0000");

	const Kelvo_Bounding_Rectangle xRect{10.0f, 20.0f, 110.0f, 70.0f};
	Kelvo_GUIMenu_Root* pxPage = GUI::Create(1, xRect);
	ASSERT_NE(pxPage, nullptr);
	EXPECT_STREQ(pxPage->m_xName.Buffer, "MenuPage_0000");
	EXPECT_EQ(GUI::s_uMenuPageCount, 1u);
	EXPECT_EQ(pxPage->GetWorldPos().y, 20.0f);
	EXPECT_EQ(static_cast<Page*>(pxPage)->GetDims().width, 100.0f);
	EXPECT_EQ(static_cast<Page*>(pxPage)->GetBoundingRectangle().MaxY, 70.0f);
	EXPECT_EQ(GUI::Create(2011, xRect), nullptr);
	EXPECT_EQ(GUI::Create(77, xRect), nullptr);

	GUI::ClearLocalVariables();
	EXPECT_EQ(GUI::s_uMenuPageCount, 0u);
	GUI::GenerateUniqueWidgetName(2001);
	EXPECT_STREQ(GUI::s_xUniqueName, "Widget_Button_0000");
	delete pxPage;
}

// A run-time page whose generated name a listed page already holds (any case) would be deleted for that
// page: the number moves past every listed name, and the page answered is always the new, listed one.
TEST_F(Kelvo_GUIMenu_PageTest, RunTimePagesSkipTheNamesOfListedPages)
{
	Page* pxLoaded1 = Make("menupage_0001");
	Page* pxLoaded2 = Make("MENUPAGE_0002");
	const u32 uLoadedRefs = pxLoaded1->m_uRefCount;
	const Kelvo_Bounding_Rectangle xRect{0.0f, 0.0f, 10.0f, 10.0f};
	const char* aszExpected[] = {"MenuPage_0000", "MenuPage_0003", "MenuPage_0004"};
	for (const char* szExpected : aszExpected)
	{
		Kelvo_GUIMenu_Root* pxMade = GUI::Create(1, xRect);
		ASSERT_NE(pxMade, nullptr);
		EXPECT_STREQ(pxMade->m_xName.Buffer, szExpected);
		EXPECT_EQ(GUI::s_apxMenuPages[GUI::s_uMenuPageCount - 1], pxMade) << "listed last";
	}
	EXPECT_EQ(GUI::s_uMenuPageCount, 5u);
	EXPECT_EQ(pxLoaded1->m_uRefCount, uLoadedRefs);
	EXPECT_EQ(pxLoaded2->m_uRefCount, uLoadedRefs);
}
