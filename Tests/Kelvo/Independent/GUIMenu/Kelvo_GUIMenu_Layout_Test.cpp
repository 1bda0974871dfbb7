// The layout reader: UIMP chunks of one page and its tree through the chunk loader, the base part at
// each version, the page record, children in file order, same-name pages, and records that stop
// short (an object not made, a count past the chunk) keeping what was built with a load-log line.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_GUIMenu.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
typedef Tool_GUIMenuWriter GUIMenuWriter;
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_GUIMenu_Menu_Page Page;

GUIMenuWriter::Object PageObject(const char* szName, u32 uVersion = 5)
{
	GUIMenuWriter::Object xPage;
	xPage.m_uVersion = uVersion;
	xPage.m_xBase.m_xName = szName;
	xPage.m_xBase.m_uHashID = Kelvo_GetHashID(szName);
	return xPage;
}

GUIMenuWriter::Object ElementObject_GUIMenuLayout(const char* szName)
{
	GUIMenuWriter::Object xElement;
	xElement.m_uVersion = 0;
	xElement.m_uType = 1001;
	xElement.m_xBase.m_uVersion = 0;
	xElement.m_xBase.m_xName = szName;
	return xElement;
}

std::vector<u8> LayoutFile(const GUIMenuWriter::Object& rxPage, s32 iChunkVersion = 0)
{
	Tool_ChunkWriter xFile;
	GUIMenuWriter::WriteMenuPage(xFile, rxPage, iChunkVersion);
	xFile.Terminator();
	return xFile.Data();
}

// Big-endian words.
std::vector<u8> Words(std::initializer_list<u32> auWords)
{
	std::vector<u8> aucBytes;
	for (u32 uWord : auWords)
		aucBytes.insert(aucBytes.end(), {u8(uWord >> 24), u8(uWord >> 16), u8(uWord >> 8), u8(uWord)});
	return aucBytes;
}

class Kelvo_GUIMenu_LayoutTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_LayoutTest() { GUI::Initialise(); }
	~Kelvo_GUIMenu_LayoutTest() override { GUI::Shutdown(); }

	Page* Load(const GUIMenuWriter::Object& rxPage, const char* szFile = "menu.guiBE")
	{
		m_uLogged = m_xDisc.LoadLog().size();
		m_xDisc.LoadChunkFile(szFile, LayoutFile(rxPage));
		return GUI::GetMenuPageByID(rxPage.m_xBase.m_uHashID);
	}
	std::string NewLog() const { return m_xDisc.LoadLog().substr(m_uLogged); }

	Test_Disc m_xDisc;
	size_t m_uLogged = 0;
};
} // namespace

// Flags 32 gain 1024 below version 7; version 0 holds one threshold condition without a count, later
// versions keep the first two; a version-5 condition variable without a name is none; modifiers from
// 6, animators from 8; a base part past version 11 is not read (the page stays, nameless).
TEST_F(Kelvo_GUIMenu_LayoutTest, BasePartReadsTheFieldsOfItsVersion)
{
	GUIMenuWriter::Sequence xFade;
	xFade.m_xName = "fade";
	xFade.m_afTimes = {0.0f};
	xFade.m_afValues = {1.0f};
	Tool_ChunkWriter xSequences;
	GUIMenuWriter::WriteSequences(xSequences, {xFade});
	ASSERT_TRUE(m_xDisc.LoadChunkFile("seq.guiBE", xSequences.Terminator().Data()));

	const struct
	{
		u32 m_uVersion;
		u32 m_uFlags, m_uThresholds, m_uConditionVars, m_uModifiers, m_uAnimators;
	} axCases[] = {
		{0, 32 | 1024, 1, 0, 0, 0}, {5, 32 | 1024, 2, 0, 0, 0}, {6, 32 | 1024, 2, 1, 1, 0},
		{7, 32, 2, 1, 1, 0},		{9, 32, 2, 1, 1, 1},		{11, 32, 2, 2, 1, 1},
	};
	for (const auto& rxCase : axCases)
	{
		GUIMenuWriter::Object xPage = PageObject("Versions");
		GUIMenuWriter::BasePart& rxBase = xPage.m_xBase;
		rxBase.m_uVersion = rxCase.m_uVersion;
		rxBase.m_uFlags = 32;
		rxBase.m_afColour[0] = 0.5f;
		rxBase.m_afPosition[1] = 40.0f;
		rxBase.m_axThresholds = {{0, 2}, {10, 5}, {99, 1}};
		rxBase.m_uTranslucency = 5;
		rxBase.m_xConditionVar = GUIMenuWriter::Condition{rxCase.m_uVersion == 5 ? "" : "HUD.Lives", "1", 1};
		rxBase.m_axConditions = {GUIMenuWriter::Condition{"A.B", "1", 1}, GUIMenuWriter::Condition{"C.D", "2", 2}};
		GUIMenuWriter::Modifier xModifier;
		xModifier.m_uDataType = 3;
		xModifier.m_auWords = {GUIMenuWriter::Bits(0.25f)};
		rxBase.m_axModifiers = {xModifier};
		rxBase.m_axAnimators = {GUIMenuWriter::Animator{"fade", 2.0f, 1}};
		xPage.m_fWidth = 320.0f;
		xPage.m_axChildren = {PageObject("Child", 0)};

		Page* pxPage = Load(xPage);
		ASSERT_NE(pxPage, nullptr) << rxCase.m_uVersion;
		EXPECT_EQ(NewLog(), "") << rxCase.m_uVersion;
		EXPECT_STREQ(pxPage->m_xName.Buffer, "Versions");
		EXPECT_EQ(pxPage->m_uHashName, Kelvo_GetHashID("Versions"));
		EXPECT_EQ(pxPage->GetFlags(), rxCase.m_uFlags) << rxCase.m_uVersion;
		EXPECT_EQ(pxPage->m_uDisplayConditionCount, rxCase.m_uThresholds) << rxCase.m_uVersion;
		EXPECT_EQ(pxPage->m_axDisplayConditions[0].m_eConditionCompare, 2u);
		EXPECT_EQ(pxPage->m_xDisplayConditions.m_uNumConditionVars, rxCase.m_uConditionVars) << rxCase.m_uVersion;
		EXPECT_EQ(pxPage->GetModifierCount(), rxCase.m_uModifiers) << rxCase.m_uVersion;
		EXPECT_EQ(pxPage->GetAnimatorCount(), rxCase.m_uAnimators) << rxCase.m_uVersion;
		if (rxCase.m_uAnimators)
		{
			EXPECT_EQ(pxPage->GetAnimator(0)->GetDuration(), 0.5f) << "the sequence found, at speed 2";
		}
		EXPECT_EQ(pxPage->GetColour()->m_fR, 0.5f);
		EXPECT_EQ(pxPage->GetTranslucencyMode(), KELVO_TRANSLUCENCY_GLOWING);
		EXPECT_EQ(pxPage->GetDims().width, 320.0f);
		ASSERT_EQ(pxPage->GetContainerCount(), 1u);
		EXPECT_EQ(pxPage->GetContainerItem(0)->GetWorldPos().y, 40.0f) << "the child placed under its page";
		GUI::DestroyAllMenuPages();
	}

	GUIMenuWriter::Object xLater = PageObject("Later");
	xLater.m_xBase.m_uVersion = 12;
	Load(xLater, "later.guiBE");
	EXPECT_TRUE(m_xDisc.LastLogLineHas("later.guiBE", {"base part version 12 not read"}));
	ASSERT_EQ(GUI::s_uMenuPageCount, 1u) << "what was built stays";
	EXPECT_TRUE(GUI::s_apxMenuPages[0]->m_xName.IsEmpty());
	EXPECT_EQ(GUI::s_apxMenuPages[0]->GetDims().width, 0.0f) << "nothing after the base part is read";
}

// Version 3 has the commands but not the flags; version 4 the flags. Children keep the file's order;
// a start-up id naming an element (or nothing) is no start-up widget.
TEST_F(Kelvo_GUIMenu_LayoutTest, PageRecordOfEachVersionAndChildrenInFileOrder)
{
	for (u32 uVersion : {0u, 3u, 4u})
	{
		GUIMenuWriter::Object xPage = PageObject("Record", uVersion);
		xPage.m_uPageFlags = 16 | 1;
		xPage.m_xOnInit = GUIMenuWriter::Command{0, "Menu.Open", "a b", 0};
		xPage.m_xOnDeInit = GUIMenuWriter::Command{0, "Menu.Close", "", 0};
		xPage.m_xIgnoredName = "ignored";
		xPage.m_axChildren = {PageObject("First", 0), PageObject("Second", 0)};
		xPage.m_uStartupWidget = Kelvo_GetHashID("Second");
		Page* pxPage = Load(xPage);
		ASSERT_NE(pxPage, nullptr);
		EXPECT_EQ(NewLog(), "") << uVersion;
		EXPECT_EQ(pxPage->GetMenuPageFlags(), uVersion >= 4 ? 17u : 7u) << uVersion;
		EXPECT_STREQ(pxPage->m_xOnInitCommand.m_xConsoleCmdName.Buffer, uVersion >= 3 ? "Menu.Open" : nullptr) << uVersion;
		EXPECT_STREQ(pxPage->m_xOnDeInitCommand.m_xConsoleCmdName.Buffer, uVersion >= 3 ? "Menu.Close" : nullptr) << uVersion;
		EXPECT_EQ(pxPage->m_uHashStartupWidget, 0u) << "a page is not a widget";
		ASSERT_EQ(pxPage->GetContainerCount(), 2u);
		EXPECT_STREQ(pxPage->GetContainerItem(0)->m_xName.Buffer, "First");
		EXPECT_STREQ(pxPage->GetContainerItem(1)->m_xName.Buffer, "Second");
		EXPECT_EQ(pxPage->m_uMaxContainerPartsCount, 2u) << "the array holds exactly the children";
		GUI::DestroyAllMenuPages();
		EXPECT_EQ(GUI::s_uMenuPageCount, 0u);
	}
}

// Hand-checked bytes of a page (version 0, base part version 6, width 2) holding two objects (base
// parts of version 0) of the list box entry's code, which only a list box makes: reading stops at the
// first, with the page kept and the load log naming the file and the object.
TEST_F(Kelvo_GUIMenu_LayoutTest, PinnedPageWithTwoChildrenAndAnObjectNotMade)
{
	GUIMenuWriter::Object xPage = PageObject("M", 0);
	xPage.m_xBase.m_uVersion = 6;
	xPage.m_xBase.m_uHashID = 0x11;
	xPage.m_fWidth = 2.0f;
	xPage.m_axChildren = {ElementObject_GUIMenuLayout("a"), ElementObject_GUIMenuLayout("b")};
	xPage.m_axChildren[0].m_xBase.m_uHashID = 0xA;
	xPage.m_axChildren[1].m_xBase.m_uHashID = 0xB;
	xPage.m_axChildren[0].m_uType = xPage.m_axChildren[1].m_uType = 2011;
	Tool_ChunkWriter xChunk;
	GUIMenuWriter::WriteMenuPage(xChunk, xPage);

	const u32 kuOne = 0x3F800000;
	std::vector<u8> aucExpected = {'P', 'M', 'I', 'U', 0, 0, 1, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0};
	const std::vector<u8> aucBody = Words({
		0, 1,											  // object header: version 0, a page
		6, 'M' << 24, kuOne, kuOne, kuOne, kuOne, 0, 0, 0, // base part 6: name, colour, position
		0x11, 0, 0, 1,									  // hash id, flags, no thresholds, translucency
		0, 0, 0, 0, 0, 0,								  // three ignored pairs (2 to 8, 3 on, 4 on)
		0, 0, 0, 0, 0,									  // condition variable: versions, no name, no value, NONE
		0,												  // no modifier
		0x40000000, 0,									  // width 2, height 0
		2,												  // two children
		0, 2011, 0, 'a' << 24, kuOne, kuOne, kuOne, kuOne, 0, 0, 0, 0xA, 0, 0, 0, 1,
		0, 2011, 0, 'b' << 24, kuOne, kuOne, kuOne, kuOne, 0, 0, 0, 0xB, 0, 0, 0, 1,
		0, // start-up widget
	});
	aucExpected.insert(aucExpected.end(), aucBody.begin(), aucBody.end());
	EXPECT_EQ(xChunk.Body(), aucExpected);

	EXPECT_FALSE(m_xDisc.LoadChunkFile("pinned.guiBE", xChunk.Terminator().Data()));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("pinned.guiBE", {"\"M\"", "type 2011", "not made", "rest of the chunk skipped"}));
	Page* pxPage = GUI::FindMenuPageByID(0x11);
	ASSERT_NE(pxPage, nullptr);
	EXPECT_EQ(pxPage->GetDims().width, 2.0f);
	EXPECT_EQ(pxPage->GetContainerCount(), 0u);
}

// A child count that the chunk cannot hold is refused before anything is allocated; a child of a
// version past its kind's is not made. Both keep the page with what came before.
TEST_F(Kelvo_GUIMenu_LayoutTest, CountsPastTheChunkAndVersionsPastTheKindStopTheRecord)
{
	GUIMenuWriter::Object xHuge = PageObject("Huge");
	xHuge.m_iChildCountOverride = 0x40000000;
	Page* pxHuge = Load(xHuge, "huge.guiBE");
	EXPECT_TRUE(m_xDisc.LastLogLineHas("huge.guiBE", {"\"Huge\"", "1073741824 children do not fit"}));
	ASSERT_NE(pxHuge, nullptr);
	EXPECT_EQ(pxHuge->m_ppxContainerParts, nullptr);

	GUIMenuWriter::Object xLate = PageObject("Late");
	xLate.m_axChildren = {PageObject("Kept", 0), PageObject("TooNew", 6), PageObject("After", 0)};
	Page* pxLate = Load(xLate, "late.guiBE");
	EXPECT_TRUE(m_xDisc.LastLogLineHas("late.guiBE", {"type 1 version 6 not made"}));
	ASSERT_NE(pxLate, nullptr);
	ASSERT_EQ(pxLate->GetContainerCount(), 1u);
	EXPECT_STREQ(pxLate->GetContainerItem(0)->m_xName.Buffer, "Kept");
	EXPECT_EQ(GUI::FindMenuPageByID(Kelvo_GetHashID("After")), nullptr);

	const size_t uLogged = m_xDisc.LoadLog().size();
	EXPECT_FALSE(m_xDisc.LoadChunkFile("v1.guiBE", LayoutFile(PageObject("V1"), 1)));
	GUIMenuWriter::Object xNotAPage = ElementObject_GUIMenuLayout("Image");
	EXPECT_FALSE(m_xDisc.LoadChunkFile("image.guiBE", LayoutFile(xNotAPage)));
	EXPECT_NE(m_xDisc.LoadLog().find("UIMP refused: version 1", uLogged), std::string::npos);
	EXPECT_TRUE(m_xDisc.LastLogLineHas("image.guiBE", {"type 1001, not a page"}));
	EXPECT_EQ(GUI::FindMenuPageByID(Kelvo_GetHashID("V1")), nullptr);
}

// The second page of a name (any case) goes and the first gains a reference; a nested page of a
// listed name stays with its parent, unlisted; a nested page of a new name is listed, and goes
// with its parent.
TEST_F(Kelvo_GUIMenu_LayoutTest, SameNamePagesShareOneListingAndNestedPagesStayWithTheirParent)
{
	Page* pxFirst = Load(PageObject("Shared"));
	GUIMenuWriter::Object xAgain = PageObject("SHARED");
	xAgain.m_xBase.m_uHashID = 0x5EC0;
	EXPECT_EQ(Load(xAgain), nullptr);
	EXPECT_EQ(GUI::s_uMenuPageCount, 1u);
	EXPECT_EQ(pxFirst->m_uRefCount, 2u);
	EXPECT_FALSE(GUI::DestroyMenuPage(pxFirst->m_uHashID, false));
	EXPECT_EQ(GUI::s_uMenuPageCount, 1u);
	EXPECT_TRUE(GUI::DestroyMenuPage(Kelvo_GetHashID("Shared"), false));
	EXPECT_EQ(GUI::s_uMenuPageCount, 0u);

	Load(PageObject("Top"));
	GUIMenuWriter::Object xOuter = PageObject("Outer");
	xOuter.m_axChildren = {PageObject("top", 0), PageObject("Inner", 0)};
	Page* pxOuter = Load(xOuter);
	ASSERT_NE(pxOuter, nullptr);
	ASSERT_EQ(pxOuter->GetContainerCount(), 2u) << "the duplicate stays, owned by its parent";
	EXPECT_EQ(GUI::s_uMenuPageCount, 3u) << "Top, Inner, Outer";
	EXPECT_EQ(GUI::FindRootObjectByID(Kelvo_GetHashID("Inner")), GUI::s_apxMenuPages[1]);
	EXPECT_EQ(GUI::FindParentMenuOfObjectID(Kelvo_GetHashID("Inner")), pxOuter);
	EXPECT_EQ(GUI::FindParentMenuOfObjectID(Kelvo_GetHashID("Outer")), nullptr);

	EXPECT_TRUE(GUI::DestroyMenuPage(Kelvo_GetHashID("Inner"), true));
	EXPECT_EQ(pxOuter->GetContainerCount(), 1u) << "a destroyed nested page leaves its parent";
	Load(PageObject("Inner")); // listed again, on its own
	pxOuter->AddToThisContainer(GUI::GetMenuPageByID(Kelvo_GetHashID("Inner")));
	EXPECT_TRUE(GUI::DestroyMenuPage(Kelvo_GetHashID("Outer"), true));
	EXPECT_EQ(GUI::s_uMenuPageCount, 1u) << "the nested page went with its parent and left the table";
	EXPECT_EQ(GUI::FindMenuPageByID(Kelvo_GetHashID("Inner")), nullptr);
	GUI::DestroyAllMenuPages();
	EXPECT_EQ(GUI::s_uMenuPageCount, 0u);
}

// A full table (128 pages) refuses a page read from a layout, which then goes.
TEST_F(Kelvo_GUIMenu_LayoutTest, AFullPageTableRefusesAPageRead)
{
	const Kelvo_Bounding_Rectangle xRect{0.0f, 0.0f, 10.0f, 10.0f};
	for (u32 i = 0; i < GUI::MAX_MENU_PAGES; ++i)
		ASSERT_NE(GUI::Create(1, xRect), nullptr);
	Kelvo_GUIMenu_Root* pxUnlisted = GUI::Create(1, xRect);
	EXPECT_EQ(GUI::s_uMenuPageCount, GUI::MAX_MENU_PAGES);
	EXPECT_EQ(Load(PageObject("OneTooMany")), nullptr);
	EXPECT_EQ(GUI::s_uMenuPageCount, GUI::MAX_MENU_PAGES);
	delete pxUnlisted; // a page made at run time and refused stays its maker's
	GUI::DestroyAllMenuPages();
	EXPECT_EQ(GUI::s_uMenuPageCount, 0u);
}

// Objects nest at most 64 deep under their page: a chain of image elements one inside the other is
// built whole to that depth; a deeper child is refused with a load-log line and the chain built so far
// stays, however deep the file goes (the reader never recurses past the bound).
TEST_F(Kelvo_GUIMenu_LayoutTest, ObjectsNestedPastTheBoundAreRefusedKeepingTheChain)
{
	const auto Element = [](u32 uChildren) {
		GUIMenuWriter::Object xElement = ElementObject_GUIMenuLayout("e");
		xElement.m_iChildCountOverride = uChildren;
		Tool_ChunkWriter xWriter;
		GUIMenuWriter::WriteObject(xWriter, xElement);
		return xWriter.Body();
	};
	const std::vector<u8> aucLink = Element(1), aucLeaf = Element(0);
	const struct
	{
		u32 m_uDepth, m_uBuilt;
		bool m_bRefused;
	} axCases[] = {{64, 64, false}, {65, 64, true}, {6000, 64, true}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_uDepth);
		const GUIMenuWriter::Object xPage = PageObject("Deep", 0);
		Tool_ChunkWriter xFile;
		xFile.Begin("UIMP").U32(0).U32(1);
		GUIMenuWriter::WriteBasePart(xFile, xPage.m_xBase);
		xFile.F32(0.0f).F32(0.0f).U32(1);
		for (u32 i = 1; i < rxCase.m_uDepth; ++i)
			xFile.Bytes(aucLink.data(), u32(aucLink.size()));
		xFile.Bytes(aucLeaf.data(), u32(aucLeaf.size())).U32(0).End().Terminator();
		m_uLogged = m_xDisc.LoadLog().size();
		m_xDisc.LoadChunkFile("deep.guiBE", xFile.Data());
		Page* pxPage = GUI::GetMenuPageByID(xPage.m_xBase.m_uHashID);
		ASSERT_NE(pxPage, nullptr);
		u32 uBuilt = 0;
		for (const Kelvo_GUIMenu_Root* pxObject = pxPage; pxObject->GetContainerCount() > 0; ++uBuilt)
			pxObject = pxObject->GetContainerItem(0);
		EXPECT_EQ(uBuilt, rxCase.m_uBuilt);
		if (rxCase.m_bRefused)
			EXPECT_TRUE(m_xDisc.LastLogLineHas("deep.guiBE", {"\"e\"", "type 1001 nested more than 64 deep not made"}));
		else
			EXPECT_EQ(NewLog(), "");
		GUI::DestroyAllMenuPages();
		EXPECT_EQ(GUI::s_uMenuPageCount, 0u);
	}
}
