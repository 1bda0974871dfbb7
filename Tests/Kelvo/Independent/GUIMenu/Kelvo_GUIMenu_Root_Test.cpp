// The menu object tree: world positions following their parents, the child array growing by five,
// searches, path hash ids, threshold and console-variable display conditions, copies.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"

#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_MenuObject.h"

namespace
{
typedef Kelvo_GUIMenu_Root Root;

// A page named MainMenu holding Buttons holding Start, each placed 10 units on from its parent.
struct Tree
{
	// The local positions are set before the objects are joined, so the world positions the tests
	// expect also depend on attaching taking the parent's position into account.
	Tree()
	{
		xPage.SetName("MainMenu");
		xPage.SetLocalPos(100.0f, 50.0f, 0.0f);
		pxButtons->SetLocalPos(10.0f, 10.0f, 1.0f);
		pxStart->SetLocalPos(10.0f, 10.0f, 1.0f);
		xPage.AddToThisContainer(pxButtons);
		pxButtons->AddToThisContainer(pxStart);
	}
	// This body runs before the members are destroyed, so xPage still exists while the menu
	// system's static state is cleared.
	~Tree() { Kelvo_GUIMenu_System::ClearLocalVariables(); }

	Kelvo_GUIMenu_Menu_Page xPage;
	// Member initialisers run before the constructor body, so both objects exist by the time it
	// places and attaches them.
	Test_MenuObject* pxButtons = new Test_MenuObject(1001, "Buttons");
	Test_MenuObject* pxStart = new Test_MenuObject(1002, "Start");
};

Kelvo_Vector_3 World(const Root& rxObject) { return rxObject.GetWorldPos(); }
} // namespace

TEST(Kelvo_GUIMenu_RootTest, MovingAPageMovesEveryDescendantInTheSameCall)
{
	Tree xTree;
	// The offsets add up along the chain: x is 100 + 10 + 10, y is 50 + 10 + 10 and z is 0 + 1 +
	// 1.
	EXPECT_EQ(World(*xTree.pxStart).x, 120.0f);
	EXPECT_EQ(World(*xTree.pxStart).y, 70.0f);
	EXPECT_EQ(World(*xTree.pxStart).z, 2.0f);
	// Only the page is moved here, yet Start must go from 120 to 0 + 10 + 10 = 20 without a call
	// on it or an update.
	xTree.xPage.SetLocalPos(0.0f, 0.0f, 0.0f);
	EXPECT_EQ(World(*xTree.pxButtons).x, 10.0f);
	EXPECT_EQ(World(*xTree.pxStart).x, 20.0f);
	EXPECT_EQ(World(*xTree.pxStart).y, 20.0f);

	// No coordinate in this tree is negative, so -1 shows that an output was left unwritten.
	f32 fX = -1.0f, fZ = -1.0f;
	// A null y pointer stops the whole call, so x and z stay untouched; a null z, as further down,
	// still lets x and y through.
	xTree.pxStart->GetWorldPos(&fX, nullptr, &fZ);
	EXPECT_EQ(fX, -1.0f);
	EXPECT_EQ(fZ, -1.0f);
	f32 fY = -1.0f;
	xTree.pxStart->GetWorldPos(&fX, &fY, nullptr);
	EXPECT_EQ(fX, 20.0f);
	EXPECT_EQ(fY, 20.0f);
}

TEST(Kelvo_GUIMenu_RootTest, ChildArrayGrowsByFiveAndRemovalKeepsOrder)
{
	Test_MenuObject xParent;
	// The query changes the object: with no free slot left it enlarges the array by five and then
	// answers false.
	EXPECT_FALSE(xParent.IsContainerFull()) << "an empty object grows too";
	EXPECT_EQ(xParent.m_uMaxContainerPartsCount, 5u);
	Test_MenuObject* apxChildren[6];
	// Five children fill the first capacity of 5, and the sixth forces the step to 10.
	for (u32 i = 0; i < 6; ++i)
	{
		apxChildren[i] = new Test_MenuObject(1001, "c");
		EXPECT_TRUE(xParent.AddToThisContainer(apxChildren[i]));
		EXPECT_EQ(apxChildren[i]->m_pxParent, &xParent);
	}
	EXPECT_EQ(xParent.m_uMaxContainerPartsCount, 10u);
	EXPECT_EQ(xParent.GetContainerCount(), 6u);
	// Index 6 lies within the capacity of 10 but past the last child, at index 5.
	EXPECT_EQ(xParent.GetContainerItem(6), nullptr);
	// Later children move down one place, so the child from index 3 is then found at index 2; a
	// second removal finds nothing and fails.
	EXPECT_TRUE(xParent.RemoveFromThisContainer(apxChildren[2]));
	EXPECT_FALSE(xParent.RemoveFromThisContainer(apxChildren[2]));
	EXPECT_EQ(xParent.GetContainerItem(2), apxChildren[3]);
	EXPECT_EQ(xParent.GetContainerCount(), 5u);
	EXPECT_EQ(apxChildren[2]->m_pxParent, &xParent) << "a removed child keeps its link";
	// Removal does not destroy the child, so it is deleted by hand, after the last check that
	// reads it.
	delete apxChildren[2];
	// Five more children take the count from 5 to 10, exactly the capacity, so the next query has
	// to grow the array.
	for (u32 i = 5; i < 10; ++i)
		xParent.AddToThisContainer(new Test_MenuObject());
	EXPECT_FALSE(xParent.IsContainerFull()) << "full, it grows and still answers false";
	EXPECT_EQ(xParent.m_uMaxContainerPartsCount, 15u);
}

TEST(Kelvo_GUIMenu_RootTest, PathHashIdsTellTheParentOnceAndSearchesGoDepthFirst)
{
	Tree xTree;
	xTree.pxStart->GenerateHashID();
	// The literal pins the hash function itself, which comparing two computed hashes could not do;
	// the mixed spelling below shows that case is ignored.
	EXPECT_EQ(xTree.pxStart->m_uHashID, 0x6A25151Du);
	EXPECT_EQ(xTree.pxStart->m_uHashID, Kelvo_GetHashID("mainmenu/buttons/START"));
	ASSERT_EQ(xTree.pxButtons->m_axIDChanges.size(), 1u);
	// Each recorded pair holds the old id, then the new one; the old id is 0 because Start had
	// none yet.
	EXPECT_EQ(xTree.pxButtons->m_axIDChanges[0], (std::pair<u32, u32>{0, 0x6A25151D}));
	xTree.pxStart->GenerateHashID();
	EXPECT_EQ(xTree.pxButtons->m_axIDChanges.size(), 1u) << "no change, no call";
	xTree.pxStart->SetName("Go");
	xTree.pxStart->GenerateHashID();
	ASSERT_EQ(xTree.pxButtons->m_axIDChanges.size(), 2u);
	EXPECT_EQ(xTree.pxButtons->m_axIDChanges[1], (std::pair<u32, u32>{0x6A25151D, Kelvo_GetHashID("MainMenu/Buttons/Go")}));

	xTree.xPage.ForceGenerateAllSubIDs();
	EXPECT_EQ(xTree.xPage.m_uHashID, Kelvo_GetHashID("MainMenu"));
	EXPECT_EQ(xTree.pxButtons->m_uHashID, Kelvo_GetHashID("MainMenu/Buttons"));
	// An unnamed object's path ends in its "/".
	Test_MenuObject* pxUnnamed = new Test_MenuObject(1001, "");
	xTree.pxButtons->AddToThisContainer(pxUnnamed);
	pxUnnamed->GenerateHashID();
	EXPECT_EQ(pxUnnamed->m_uHashID, Kelvo_GetHashID("MainMenu/Buttons/"));

	// Start is a grandchild of the page, so the search must go below the direct children.
	EXPECT_EQ(xTree.xPage.FindContainerObject(xTree.pxStart->m_uHashID), xTree.pxStart);
	EXPECT_EQ(xTree.xPage.FindContainerObject(xTree.xPage.m_uHashID), nullptr) << "never the object itself";
	EXPECT_EQ(xTree.xPage.FindContainerItemByID(pxUnnamed->m_uHashID), pxUnnamed);
	// This search compares the object's own name without its path, and ignores case.
	EXPECT_EQ(xTree.xPage.FindContainerItemByLocalName(Kelvo_String("gO")), xTree.pxStart);
	EXPECT_EQ(xTree.xPage.FindContainerItemByLocalName(Kelvo_String("")), pxUnnamed);
	// The climb passes through Buttons to the page; the page does not count as its own owner.
	EXPECT_EQ(xTree.pxStart->FindOwnerMenu(), &xTree.xPage);
	EXPECT_EQ(xTree.xPage.FindOwnerMenu(), nullptr);
}

TEST(Kelvo_GUIMenu_RootTest, ThresholdConditionsAllMustHold)
{
	Test_MenuObject xObject;
	EXPECT_TRUE(xObject.IsDisplayConditionMet(-5)) << "no condition";
	xObject.m_axDisplayConditions[0] = {0, KELVO_GUIMENU_DISPLAY_CONDITION_GREATER};
	xObject.m_axDisplayConditions[1] = {10, KELVO_GUIMENU_DISPLAY_CONDITION_LESS_EQUAL};
	xObject.m_uDisplayConditionCount = 2;
	// The two conditions together accept values above 0 and up to 10: 0 fails the first, 11 fails
	// the second, and both 1 and 10 pass.
	const std::pair<s32, bool> axCases[] = {{0, false}, {1, true}, {10, true}, {11, false}};
	for (const auto& [iValue, bMet] : axCases)
		EXPECT_EQ(xObject.IsDisplayConditionMet(iValue), bMet) << iValue;
	xObject.m_axDisplayConditions[1] = {10, 99}; // an unknown comparison holds
	// 50 would fail the replaced "at most 10" condition and passes "greater than 0", so the answer
	// rests on the unknown comparison.
	EXPECT_TRUE(xObject.IsDisplayConditionMet(50));
}

TEST(Kelvo_GUIMenu_RootTest, FailingConsoleVariableConditionsHideAtTheNextUpdateAndShowAgain)
{
	// The repository is shared by the whole process, so variables left by other tests are dropped
	// first.
	Kelvo_CommandConsole_VarRepository::RemoveAll();
	int iLives = 3;
	// The console variable reads iLives through its address, so it must be removed before this
	// function returns.
	Kelvo_CommandConsole::AddVar(u"HUD.Lives", &iLives, 0, 9, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Test_MenuObject xParent;
	Test_MenuObject* pxChild = new Test_MenuObject();
	xParent.AddToThisContainer(pxChild);
	// The array and its count are separate fields and have to agree.
	pxChild->m_xDisplayConditions.m_pxConditionVars = new Kelvo_GUIMenu_ConditionVar[1];
	pxChild->m_xDisplayConditions.m_uNumConditionVars = 1;
	pxChild->m_xDisplayConditions.m_pxConditionVars[0].m_xVar.m_xConsoleVarName = "HUD.Lives";
	// The value to compare with is given as text although the variable is an integer.
	pxChild->m_xDisplayConditions.m_pxConditionVars[0].m_xValue = "3";
	pxChild->m_xDisplayConditions.m_pxConditionVars[0].m_eCondition = KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL;

	// Updating the parent is enough to evaluate the child's condition.
	xParent.Update(0.1f);
	EXPECT_EQ(pxChild->GetFlags(), 0u);
	iLives = 2;
	EXPECT_EQ(pxChild->GetFlags(), 0u) << "only at the update";
	xParent.Update(0.1f);
	EXPECT_EQ(pxChild->GetFlags(), Root::FLAG_HIDDEN | Root::FLAG_HIDDEN_BY_CONDITION);
	iLives = 3;
	xParent.Update(0.1f);
	EXPECT_EQ(pxChild->GetFlags(), 0u) << "both cleared, also the hidden flag";
	Kelvo_CommandConsole_VarRepository::RemoveAll();
}

TEST(Kelvo_GUIMenu_RootTest, CopyTakesLookAndConditionsButNotIdentityOrChildren)
{
	Test_MenuObject xSource(1001, "Source");
	// The id is non-zero so that copying it by mistake would show against the copy's 0.
	xSource.m_uHashID = 0x55;
	xSource.ChangeFlag(0x22, true);
	// The packed colour has red in its top byte and alpha in its lowest: 0x80 is 128 and 0x10 is
	// 16, each divided by 255.
	xSource.SetColour(0x80402010u);
	xSource.SetTranslucencyMode(KELVO_TRANSLUCENCY_GLOWING);
	xSource.m_axDisplayConditions[0] = {4, KELVO_GUIMENU_DISPLAY_CONDITION_LESS};
	xSource.m_uDisplayConditionCount = 1;
	xSource.SetLocalPos(5.0f, 6.0f, 0.0f);
	xSource.AddToThisContainer(new Test_MenuObject());

	Test_MenuObject xCopy(1002, "Copy");
	xCopy.Copy(&xSource);
	EXPECT_EQ(xCopy.GetFlags(), 0x22u);
	EXPECT_FLOAT_EQ(xCopy.GetColour()->m_fR, 128.0f / 255.0f);
	EXPECT_FLOAT_EQ(xCopy.GetColour()->m_fA, 16.0f / 255.0f);
	EXPECT_EQ(xCopy.GetTranslucencyMode(), KELVO_TRANSLUCENCY_GLOWING);
	// 4 is not less than 4; without the copied condition and its count the answer would be true.
	EXPECT_FALSE(xCopy.IsDisplayConditionMet(4));
	EXPECT_EQ(xCopy.GetType(), 1002u);
	EXPECT_EQ(xCopy.m_uHashID, 0u);
	EXPECT_STREQ(xCopy.m_xName.Buffer, "Copy");
	EXPECT_EQ(xCopy.GetLocalPos().x, 0.0f);
	EXPECT_EQ(xCopy.GetContainerCount(), 0u);
}
