// The trophy room on a page of its twelve trophies (each a frame, a 40 x 60 picture and a 20 x 10
// second element): the row laid out and unlocked from profile 0's first-character collectibles, the
// cross pad stepping the selection at rest, the row sliding at 200 units a second with the selected
// trophy growing to twice its size, and the room taken down again.
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/Vand_MenusTest.h"

namespace
{
typedef Vand_Menus M;
constexpr u32 kuNext = 0x4, kuPrevious = 0x8;

class Vand_MenusTrophy : public Vand_MenusTest
{
protected:
	Vand_MenusTrophy()
	{
		std::memcpy(&m_xSavedProfile, Vand_Settings::GetPlayerProfile(0), sizeof(m_xSavedProfile));
		std::memset(static_cast<void*>(Vand_Settings::GetPlayerProfile(0)), 0, sizeof(Vand_PlayerProfile));
		Kelvo_Timers::s_fFrameTime = 0.1f; // 20 units of slide a frame
	}
	~Vand_MenusTrophy() override
	{
		std::memcpy(static_cast<void*>(Vand_Settings::GetPlayerProfile(0)), &m_xSavedProfile, sizeof(m_xSavedProfile));
		GUI::s_uButtonInput = 0;
		M::s_ePlatform = VAND_MENU_PLATFORM_PC;
	}
	bool LoadPage()
	{
		std::vector<W::Object> axChildren;
		for (const Vand_Menu_Trophy& rx : M::g_auTrophyID)
		{
			axChildren.push_back(Image(rx.m_uFrameID));
			W::Object xImage = Image(rx.m_uImageID);
			xImage.m_fWidth = 40.0f, xImage.m_fHeight = 60.0f;
			W::Object xSecond = Image(rx.m_uSecondID);
			xSecond.m_fWidth = 20.0f, xSecond.m_fHeight = 10.0f;
			axChildren.push_back(xImage);
			axChildren.push_back(xSecond);
		}
		return Load("GUIMenu/trophies.guiBE", {Page(M::kuTrophyPageID, axChildren)});
	}
	static Kelvo_GUIMenu_Element_Base* Element(u32 uID)
	{
		Kelvo_GUIMenu_Menu_Page* pxPage = GUI::FindMenuPageByID(M::kuTrophyPageID);
		return pxPage ? dynamic_cast<Kelvo_GUIMenu_Element_Base*>(pxPage->FindContainerObject(uID)) : nullptr;
	}
	static f32 FrameX(s32 iTrophy) { return Element(M::g_auTrophyID[iTrophy].m_uFrameID)->GetLocalPos().x; }
	static f32 ImageWidth(s32 iTrophy) { return Element(M::g_auTrophyID[iTrophy].m_uImageID)->GetDims().width; }
	static f32 SecondHeight(s32 iTrophy) { return Element(M::g_auTrophyID[iTrophy].m_uSecondID)->GetDims().height; }
	// One frame with the input word, then frames without input until the row stands.
	static void Press(u32 uInput)
	{
		GUI::s_uButtonInput = uInput;
		M::Trophy_Update();
		GUI::s_uButtonInput = 0;
		for (int i = 0; i < 100 && M::s_fTrophyOffsetX != M::s_fTrophyTargetX; ++i)
			M::Trophy_Update();
	}
	static void SetBits(std::initializer_list<u32> auBits)
	{
		for (u32 uBit : auBits)
			Vand_PlayerProfile::SetBit(Vand_Settings::GetPlayerProfile(0)->m_aucTovik, uBit, Vand_PlayerProfile::kuNumTovikBits);
	}

	Vand_PlayerProfile m_xSavedProfile;
};
} // namespace

// The row starts at 250 on the PC and 70 left of the viewport's centre elsewhere, each next trophy
// 100 further left, at height 10. A trophy is unlocked when every collectible of its level's row is
// set; trophies 1 and 4 have no level and never are.
TEST_F(Vand_MenusTrophy, InitLaysOutTheRowAndUnlocksTheTrophiesOfCollectedLevels)
{
	ASSERT_TRUE(LoadPage());
	SetBits({1, 2, 3, 4, 5});		 // the whole first row: level 0, trophy 6
	SetBits({57, 58, 59, 60, 61});	 // level 9, trophy 2
	SetBits({35, 36, 37, 38, 39});	 // level 6 without 40: trophy 3 stays locked
	Run("Trophy.Init");
	EXPECT_TRUE(M::s_bTrophyRoomActive);
	for (s32 i = 0; i < M::kiNumTrophies; ++i)
	{
		EXPECT_EQ(FrameX(i), 250.0f - 100.0f * f32(i)) << i;
		EXPECT_EQ(Element(M::g_auTrophyID[i].m_uFrameID)->GetLocalPos().y, 10.0f) << i;
		EXPECT_EQ(M::g_auTrophyID[i].m_fBaseWidth, 40.0f) << i;
		EXPECT_EQ(M::s_bTropyUnlockable[i], i == 5 || i == 1) << "trophy " << i + 1;
	}
	EXPECT_EQ(Run("Trophy.Got_6"), std::vector<std::string>{"Trophy.Got_6: true"});
	EXPECT_EQ(Run("Trophy.Got_3"), std::vector<std::string>{"Trophy.Got_3: false"});

	for (u32 uBit = 0; uBit < Vand_PlayerProfile::kuNumTovikBits; ++uBit)
		SetBits({uBit});
	const f32 fSavedCentre = Kelvo_Viewport::CentreX;
	Kelvo_Viewport::CentreX = 400.0f;
	M::s_ePlatform = VAND_MENU_PLATFORM_WII;
	Run("Trophy.Init");
	Kelvo_Viewport::CentreX = fSavedCentre;
	EXPECT_EQ(FrameX(0), 330.0f);
	EXPECT_EQ(FrameX(11), -770.0f);
	for (s32 i = 0; i < M::kiNumTrophies; ++i)
		EXPECT_EQ(M::s_bTropyUnlockable[i], i != 0 && i != 3) << "trophy " << i + 1;
	Run("Trophy.DeInit");
	EXPECT_FALSE(M::s_bTrophyRoomActive);
}

// "Next" from the first trophy slides the row 130 units at 200 a second, the second trophy growing as
// the first shrinks back; input during the slide is ignored. At rest the second trophy stands at twice
// its size (picture and second element) and the first at its own; the index shows 2.
TEST_F(Vand_MenusTrophy, AMoveSlidesTheRowAndSwapsWhichTrophyIsDrawnLarge)
{
	ASSERT_TRUE(LoadPage());
	Run("Trophy.Init");
	M::Trophy_Update();
	EXPECT_EQ(M::s_iTrophyDisplayCurrent, 1);
	EXPECT_EQ(ImageWidth(0), 40.0f) << "nothing selected yet";

	GUI::s_uButtonInput = kuNext;
	M::Trophy_Update();
	EXPECT_EQ(M::s_iTrophyForwardTo, 1);
	EXPECT_EQ(M::s_fTrophyTargetX, 130.0f);
	EXPECT_FLOAT_EQ(M::s_fTrophyOffsetX, 20.0f);
	M::Trophy_Update();
	M::Trophy_Update(); // shift 60: 0.7 of the trophies' distance left to go
	EXPECT_EQ(M::s_iTrophyForwardTo, 1) << "input during the slide is ignored";
	EXPECT_EQ(M::s_iTrophyDisplayCurrent, 2);
	EXPECT_FLOAT_EQ(FrameX(0), 310.0f);
	EXPECT_FLOAT_EQ(FrameX(3), 10.0f);
	EXPECT_FLOAT_EQ(ImageWidth(1), 40.0f * 1.3f);
	EXPECT_FLOAT_EQ(ImageWidth(0), 40.0f * 1.7f);

	GUI::s_uButtonInput = 0;
	for (int i = 0; i < 4; ++i)
		M::Trophy_Update();
	EXPECT_EQ(M::s_fTrophyOffsetX, 130.0f) << "stopped at the target";
	EXPECT_EQ(FrameX(1), 150.0f + 130.0f);
	EXPECT_EQ(ImageWidth(1), 80.0f);
	EXPECT_EQ(SecondHeight(1), 120.0f) << "the second element at twice the picture's size";
	EXPECT_EQ(ImageWidth(0), 40.0f);

	Press(kuPrevious);
	EXPECT_EQ(M::s_iTrophyForwardTo, 0);
	EXPECT_EQ(M::s_fTrophyOffsetX, 0.0f);
	EXPECT_EQ(ImageWidth(0), 80.0f);
	EXPECT_EQ(ImageWidth(1), 40.0f);

	Run("Trophy.DeInit");
	EXPECT_EQ(ImageWidth(0), 40.0f);
	EXPECT_EQ(SecondHeight(0), 60.0f);
	M::Trophy_Update();
	EXPECT_EQ(ImageWidth(0), 40.0f) << "no update once taken down";
}

// "Previous" at the first trophy and "next" at the last change nothing; a page destroyed under the
// room leaves its updates and its taking down with nothing to change.
TEST_F(Vand_MenusTrophy, TheRowStopsAtItsEndsAndOutlivesItsPage)
{
	ASSERT_TRUE(LoadPage());
	Run("Trophy.Init");
	Press(kuPrevious);
	EXPECT_EQ(M::s_iTrophyForwardTo, 0);
	EXPECT_EQ(M::s_fTrophyOffsetX, 0.0f);
	EXPECT_EQ(ImageWidth(0), 40.0f);
	for (int i = 0; i < 11; ++i)
		Press(kuNext);
	ASSERT_EQ(M::s_iTrophyForwardTo, 11);
	EXPECT_EQ(M::s_fTrophyOffsetX, 1130.0f);
	EXPECT_EQ(ImageWidth(11), 80.0f);
	EXPECT_EQ(ImageWidth(10), 40.0f);
	Press(kuNext);
	EXPECT_EQ(M::s_iTrophyForwardTo, 11);
	EXPECT_EQ(M::s_iTrophyLastSelected, 10);
	EXPECT_EQ(M::s_fTrophyOffsetX, 1130.0f);
	EXPECT_EQ(ImageWidth(11), 80.0f);
	M::Trophy_Update();
	EXPECT_EQ(M::s_iTrophyDisplayCurrent, 12);

	ASSERT_TRUE(GUI::DestroyMenuPage(M::kuTrophyPageID, true));
	Press(kuPrevious);
	EXPECT_EQ(M::s_iTrophyForwardTo, 10);
	Run("Trophy.DeInit");
	EXPECT_FALSE(M::s_bTrophyRoomActive);
}
