// The menu backdrop and the information screens, and the profile pages: the backdrop's character, eyes
// and scan lines, the collectible totals, the things to do, the map's transform, the profile commands
// on empty slots, the end of a flash operation, the start-up check and a new profile's first save.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/Vand_MenusTest.h"

extern u32 g_uTextInputBufferMaxChars;

namespace
{
typedef Vand_Menus M;
typedef Vand_PlayerProfileLoadAndSave Storage;

u32 ScanLineID(u32 uIndex)
{
	char acName[64];
	Kelvo_PrintfToBfr(acName, "WII_MenuBackground/ScanLine_Group/scanline_%d", sizeof(acName), true, int(uIndex));
	return Kelvo_GetHashID(acName);
}

f32 LocalY(u32 uID) { return Kelvo_GUIMenu_System::FindRootObjectByID(uID)->GetLocalPos().y; }

class Vand_MenusBackdrop : public Vand_MenusTest
{
protected:
	// The backdrop with the character at (300, 200) and the scan lines of the indices at y 40 apart
	// from 10.
	bool LoadBackdrop(std::vector<u32> auLines)
	{
		std::vector<W::Object> axChildren = {Image(M::kuBackgroundCharacterID, 300.0f, 200.0f)};
		for (u32 uLine : auLines)
			axChildren.push_back(Image(ScanLineID(uLine), 0.0f, 10.0f + 40.0f * f32(uLine)));
		if (!Load("GUIMenu/FRLayout.guiBE", {Page(M::kuBackgroundPageID, axChildren)}))
			return false;
		M::InitBackgroundInfo();
		return true;
	}
};

TEST_F(Vand_MenusBackdrop, TheCharacterHidesBelowItsPlaceAndTheScanLinesWrapAtTheirHeight)
{
	std::vector<u32> auAll;
	for (u32 i = 0; i < 12; ++i)
		auAll.push_back(i);
	ASSERT_TRUE(LoadBackdrop(auAll));
	EXPECT_EQ(M::s_uScanLineCount, 12u);
	EXPECT_EQ(M::s_uScanLineWrapY, 450u + 40u) << "the lowest line, and one gap";
	EXPECT_EQ(LocalY(M::kuBackgroundCharacterID), 330.0f) << "hidden 130 below";
	EXPECT_EQ(M::s_xCharFinalPos.y, 200.0f);

	// Closed: nothing moves, no timer runs.
	M::s_fCharCountdown = 0.1f;
	M::Update();
	EXPECT_EQ(M::s_fCharCountdown, 0.1f);
	EXPECT_EQ(M::s_eCharState, u32(VAND_BGCHAR_OFF));
	EXPECT_EQ(LocalY(ScanLineID(0)), 10.0f);
	EXPECT_FALSE(M::s_bCharEyeBlink);

	ASSERT_TRUE(GUI::OpenMenuPage(M::kuBackgroundPageID, false, false));
	M::Update(); // 0.25 s: the countdown ends, the eyes close for 0.05 s
	EXPECT_EQ(M::s_eCharState, u32(VAND_BGCHAR_MOVING_ON));
	EXPECT_TRUE(M::s_bCharEyeBlink);
	EXPECT_FLOAT_EQ(M::s_fCharEyeBlinkDelay, 0.05f);
	EXPECT_FLOAT_EQ(LocalY(ScanLineID(0)), 10.0f - 2.5f);
	Kelvo_Timers::s_fFrameTime = 0.1f;
	M::Update(); // half way up; the eyes open for 0.05 s to 1.5 s
	EXPECT_EQ(M::s_eCharState, u32(VAND_BGCHAR_MOVING_ON));
	EXPECT_FLOAT_EQ(LocalY(M::kuBackgroundCharacterID), 265.0f);
	EXPECT_FALSE(M::s_bCharEyeBlink);
	EXPECT_GE(M::s_fCharEyeBlinkDelay, 0.05f);
	EXPECT_LT(M::s_fCharEyeBlinkDelay, 1.5f);
	Kelvo_Timers::s_fFrameTime = 0.25f;
	M::Update(); // shown at its place, on for 4 s
	EXPECT_EQ(M::s_eCharState, u32(VAND_BGCHAR_ON));
	EXPECT_EQ(LocalY(M::kuBackgroundCharacterID), 200.0f);
	EXPECT_FLOAT_EQ(LocalY(ScanLineID(0)), 10.0f - 2.5f - 1.0f - 2.5f);
	M::Update();
	M::Update(); // scan line 0 falls below 0 and wraps by the lowest line and one gap
	EXPECT_FLOAT_EQ(LocalY(ScanLineID(0)), 10.0f - 11.0f + 490.0f);
	for (u32 i = 0; i < 14; ++i)
		M::Update();
	EXPECT_EQ(M::s_eCharState, u32(VAND_BGCHAR_MOVING_OFF));
	Kelvo_Timers::s_fFrameTime = 0.1f;
	M::Update();
	EXPECT_FLOAT_EQ(LocalY(M::kuBackgroundCharacterID), 265.0f) << "half way down";
	Kelvo_Timers::s_fFrameTime = 0.25f;
	M::Update();
	M::Update();
	EXPECT_EQ(M::s_eCharState, u32(VAND_BGCHAR_OFF));
	EXPECT_EQ(LocalY(M::kuBackgroundCharacterID), 330.0f);
	EXPECT_GE(M::s_fCharCountdown, 5.0f);
	EXPECT_LT(M::s_fCharCountdown, 20.0f);
}

TEST_F(Vand_MenusBackdrop, WithLinesMissingOnlyTheOnesFoundMoveAndTheWrapIsTheLowestLine)
{
	ASSERT_TRUE(LoadBackdrop({1, 4, 7}));
	EXPECT_EQ(M::s_uScanLineCount, 3u);
	EXPECT_EQ(M::s_uScanLineWrapY, 290u) << "line 0 missing: no gap added";
	EXPECT_EQ(M::s_apxScanLines[0], nullptr);
	ASSERT_TRUE(GUI::OpenMenuPage(M::kuBackgroundPageID, false, false));
	M::Update();
	EXPECT_FLOAT_EQ(LocalY(ScanLineID(1)), 50.0f - 2.5f);
	EXPECT_FLOAT_EQ(LocalY(ScanLineID(7)), 290.0f - 2.5f);
}

TEST(Vand_Menus, InterpolationClampsItsFractionAndNeedsAllThreePlaces)
{
	const Kelvo_Vector_2 xFrom(10.0f, 20.0f), xTo(40.0f, -20.0f);
	const struct
	{
		f32 m_fT, m_fX, m_fY;
	} axCases[] = {{0.0f, 10.0f, 20.0f}, {0.5f, 25.0f, 0.0f}, {1.0f, 40.0f, -20.0f}, {2.0f, 40.0f, -20.0f}, {-1.0f, 10.0f, 20.0f}};
	for (const auto& c : axCases)
	{
		Kelvo_Vector_3 xOut(9.0f, 9.0f, 9.0f);
		M::PositionLinearInterpolate(&xOut, &xFrom, &xTo, c.m_fT);
		EXPECT_NEAR(xOut.x, c.m_fX, 1e-4f) << c.m_fT;
		EXPECT_NEAR(xOut.y, c.m_fY, 1e-4f) << c.m_fT;
		EXPECT_EQ(xOut.z, 0.0f);
	}
	Kelvo_Vector_3 xOut(9.0f, 9.0f, 9.0f);
	M::PositionLinearInterpolate(&xOut, &xFrom, &xFrom, 0.5f);
	EXPECT_EQ(xOut.x, 10.0f) << "no distance: the start";
	M::PositionLinearInterpolate(&xOut, nullptr, &xTo, 0.5f);
	EXPECT_EQ(xOut.x, 10.0f) << "unchanged without a start";
}

TEST_F(Vand_MenusBackdrop, TheMapPlacesWorldPositionsOnItsPictureAndClampsThoseOutside)
{
	Run("Map.Init");
	EXPECT_TRUE(M::s_bLevelMapActive);
	const struct
	{
		Kelvo_Vector_3 m_xWorld;
		f32 m_fX, m_fY;
	} axCases[] = {
		{Kelvo_Vector_3(-110.0f, 0.0f, -108.0f), 69.0f, 373.0f},  // the level's bottom left corner
		{Kelvo_Vector_3(75.0f, 5.0f, 25.0f), 569.0f, 106.0f},	  // its top right
		{Kelvo_Vector_3(-17.5f, 0.0f, -41.5f), 319.0f, 239.5f},	  // its middle
		{Kelvo_Vector_3(500.0f, 0.0f, -500.0f), 569.0f, 373.0f},  // outside: on the edge
		{Kelvo_Vector_3(-500.0f, 0.0f, 500.0f), 69.0f, 106.0f},
	};
	for (const auto& c : axCases)
	{
		const Kelvo_Vector_2 xMap = M::LevelMap_WorldToMap(c.m_xWorld);
		EXPECT_NEAR(xMap.x, c.m_fX, 1e-3f) << c.m_xWorld.x;
		EXPECT_NEAR(xMap.y, c.m_fY, 1e-3f) << c.m_xWorld.z;
	}
	M::Update();
	EXPECT_EQ(M::s_iCollectedFlagCount, 0) << "no flags in the level";
	Run("Map.DeInit");
	EXPECT_FALSE(M::s_bLevelMapActive);
}

// Without character HUDs both columns stay 0 and their values posted are 0; the clichés found are the
// profile's (none) of the HUD's 31; each value to its widget.
TEST_F(Vand_MenusBackdrop, TheCollectibleTotalsPostTheirSixValues)
{
	M::s_uCollectibleTotalLeftPlayer = 3;
	while (Kelvo_GUIMenu_MessagePump::GetNextMessage())
	{
	}
	Run("Menu.CollectibleTotal.Setup");
	EXPECT_EQ(M::s_uCollectibleTotalLeftPlayer, 0u);
	EXPECT_EQ(M::s_uCollectibleTotalRightPlayer, 0u);
	std::vector<u32> auTo, auData;
	while (const Kelvo_Message_GUIMenu_Notify* pxNotify = Kelvo_GUIMenu_MessagePump::GetNextMessage())
	{
		auTo.push_back(pxNotify->uToID);
		auData.push_back(u32(pxNotify->uData));
		EXPECT_EQ(pxNotify->uFromID, 0xFFFFFFFFu);
		EXPECT_EQ(pxNotify->uActionType, 0x10001u);
		EXPECT_EQ(pxNotify->WidgetType, 2009u);
	}
	EXPECT_EQ(auTo, (std::vector<u32>{M::kuLeftFoundID, M::kuRightFoundID, M::kuLeftTotalID,
									  Kelvo_GetHashID("CollectibleTotal/RightTotal"), M::kuClichesFoundID, M::kuClicheCountID}));
	EXPECT_EQ(auData, (std::vector<u32>{0, 0, 0, 0, 0, 31}));
}

// An episode level's objectives go to the lines in order; a hub changes no line.
TEST_F(Vand_MenusBackdrop, ThingsToDoFillTheRunningEpisodesObjectiveLines)
{
	std::vector<W::Object> axLines;
	for (u32 uLine : M::g_auTDDLineID)
		axLines.push_back(Text(uLine));
	ASSERT_TRUE(Load("GUIMenu/tdd.guiBE", {Page(M::kuThingsToDoPageID, axLines)}));
	Vand_Settings::SetLevelName("envs\\01_House.wii");
	Run("TDD.Init");
	for (u32 uLine : M::g_auTDDLineID)
		EXPECT_EQ(TextIDOf(M::kuThingsToDoPageID, uLine), 0u);
	Vand_Settings::SetLevelName("envs\\07_Pnda.wii");
	Run("TDD.Init");
	EXPECT_EQ(TextIDOf(M::kuThingsToDoPageID, M::g_auTDDLineID[0]), Kelvo_GetHashID("pnd_obj_01"));
	EXPECT_EQ(TextIDOf(M::kuThingsToDoPageID, M::g_auTDDLineID[2]), Kelvo_GetHashID("pnd_obj_03"));
	EXPECT_EQ(TextIDOf(M::kuThingsToDoPageID, M::g_auTDDLineID[3]), 0u) << "episode 7 has three";
}

class Vand_MenusProfile : public Vand_MenusTest
{
protected:
	Vand_MenusProfile()
	{
		std::vector<W::Object> axChildren;
		for (u32 uLabel : M::g_auProfileLabelID)
			axChildren.push_back(Text(uLabel));
		EXPECT_TRUE(Load("GUIMenu/profiles.guiBE", {Page(M::kuProfilePageID, axChildren), Page(M::kuMainMenuPageID),
													Page(M::kuBackgroundPageID)}));
		Storage::s_eResult = VAND_LOADSAVE_INACTIVE;
		Storage::s_bLoadSaveOperationState = 0;
	}
	~Vand_MenusProfile() override
	{
		Storage::s_eResult = VAND_LOADSAVE_INACTIVE;
		Storage::s_bLoadSaveOperationState = 0;
		Vand_Core::s_ePendingGameState = VAND_GAMESTATE_VOID;
	}
	// A flash operation seen running for a frame, then ending with the state.
	static void OperationEnds(u32 uState)
	{
		Storage::s_eResult = VAND_LOADSAVE_IN_PROGRESS;
		M::Update();
		Storage::s_eResult = VAND_LOADSAVE_INACTIVE;
		Storage::s_bLoadSaveOperationState = uState;
		M::Update();
	}
};

TEST_F(Vand_MenusProfile, OnAnEmptySlotCreateStartsNameEntryAndDeleteDoesNothing)
{
	ASSERT_TRUE(GUI::OpenMenuPage(M::kuProfilePageID, true, true));
	for (const char* szType : {"0", "1"})
	{
		M::s_eEditProfileState = VAND_PROFILE_EDIT_NONE;
		Run(std::string("Menu.Profile.MenuType ") + szType);
		Run("Menu.Profile.CreateOrLoadProfile 3");
		EXPECT_EQ(M::s_eEditProfileState, u32(VAND_PROFILE_EDIT_START)) << szType;
		EXPECT_EQ(M::s_iActiveProfileIndex, 3) << szType;
		EXPECT_FALSE(M::s_bLoadSaveProcessing) << szType;
		EXPECT_EQ(Storage::s_bLoadSaveOperationState, 0u) << szType << ": no flash operation";
		EXPECT_FALSE(Active(M::kuProfilePageID));
		ASSERT_TRUE(GUI::OpenMenuPage(M::kuProfilePageID, true, true));
	}
	M::s_iActiveProfileIndex = -1;
	Run("Menu.Profile.DeleteProfile 2");
	EXPECT_EQ(M::s_iActiveProfileIndex, -1);
	EXPECT_FALSE(M::s_bLoadSaveProcessing);
	M::s_eEditProfileState = VAND_PROFILE_EDIT_NONE;
	Run("Menu.Profile.MenuType 2");
	Run("Menu.Profile.CreateOrLoadProfile 3");
	EXPECT_EQ(M::s_eEditProfileState, u32(VAND_PROFILE_EDIT_NONE)) << "the delete page creates nothing";
	EXPECT_EQ(Run("Menu.Profile.ChangeProfile").size(), 2u) << "no slot: its help";
	EXPECT_EQ(M::s_iActiveProfileIndex, -1);
}

// While an operation runs the labels show the empty-slot text; at its end a load sets the start level
// (its own level for a save made at a respawn point, else its hub) and the main menu opens; state 1
// (nothing reported) keeps the profile page.
TEST_F(Vand_MenusProfile, AFlashOperationsEndReturnsToTheMainMenuUnlessNothingWasReported)
{
	ASSERT_TRUE(GUI::OpenMenuPage(M::kuProfilePageID, true, true));
	M::s_bHilightedProfileEmpty = false;
	Run("Menu.Profile.ChangeProfile 1");
	EXPECT_TRUE(M::s_bLoadSaveProcessing);
	EXPECT_EQ(Storage::s_iProfileSlotIndex, 1);
	OperationEnds(1);
	EXPECT_TRUE(Active(M::kuProfilePageID));
	EXPECT_FALSE(M::s_bLoadSaveProcessing);
	for (u32 uLabel : M::g_auProfileLabelID)
		EXPECT_EQ(TextIDOf(M::kuProfilePageID, uLabel), Kelvo_GetHashID("MENU_PROFILE_LABEL_EMPTY"));

	const struct
	{
		bool m_bToCheckpoint;
		const char* m_szStart;
	} axCases[] = {{true, "envs\\12_Rac.wii"}, {false, "envs\\gameHub.wii"}};
	for (const auto& c : axCases)
	{
		GUI::CloseMenuPage(M::kuMainMenuPageID);
		GUI::CloseMenuPage(M::kuProfilePageID);
		ASSERT_TRUE(GUI::OpenMenuPage(M::kuProfilePageID, true, true));
		Vand_LoadAndSave::SetLevelFileName("envs\\12_Rac.wii");
		Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = c.m_bToCheckpoint;
		M::s_bLoadSaveProcessing = true;
		OperationEnds(2);
		EXPECT_EQ(std::string(M::s_acStartLevelName), c.m_szStart);
		EXPECT_FALSE(Active(M::kuProfilePageID));
		EXPECT_EQ(GUI::GetFocusedMenuByID(), M::kuMainMenuPageID);
	}
}

// A new game at start-up: name entry over the backdrop, asked for 15 characters; its end names
// profile 0, starts the first save for episode 1 and, once the save is done, loads episode 1.
TEST_F(Vand_MenusProfile, ANewProfilesNameEntryAndFirstSaveLeadToEpisodeOne)
{
	Run("Menu.Profile.GameStartupCheck");
	EXPECT_TRUE(M::s_bMemCardStartup);
	EXPECT_EQ(Storage::s_iProfileSlotIndex, -1);
	Storage::s_eResult = VAND_LOADSAVE_INACTIVE;
	M::Update();
	EXPECT_FALSE(M::s_bMemCardStartup);
	EXPECT_TRUE(Active(M::kuBackgroundPageID));
	EXPECT_EQ(M::s_iActiveProfileIndex, 0);
	EXPECT_EQ(M::s_eEditProfileState, u32(VAND_PROFILE_EDIT_START));
	M::Update();
	EXPECT_EQ(M::s_eEditProfileState, u32(VAND_PROFILE_EDIT_UPDATE));
	EXPECT_EQ(g_uTextInputBufferMaxChars, 15u);

	Storage::s_bAutosaveOn = true;
	Storage::s_bLoadSaveOperationState = 0;
	M::s_wszProfileEditName[0] = u'A';
	M::s_wszProfileEditName[1] = u'b';
	M::s_wszProfileEditName[2] = 0;
	M::Update(); // finished at once on this platform
	EXPECT_EQ(M::s_eEditProfileState, u32(VAND_PROFILE_EDIT_FINISH));
	M::Update(); // the first save begins
	EXPECT_EQ(M::s_eEditProfileState, u32(VAND_PROFILE_EDIT_NONE));
	EXPECT_EQ(Test_Narrow(Vand_Settings::GetPlayerProfile(0)->m_wszProfileName), "Ab");
	EXPECT_EQ(std::string(M::s_acStartLevelName), "envs\\01_Brda.wii");
	EXPECT_EQ(std::string(Vand_Settings::s_acLevelName), "envs\\01_Brda.wii");
	EXPECT_EQ(std::string(Vand_LoadAndSave::s_szLevelFileName), "envs\\01_Brda.wii");
	EXPECT_TRUE(M::s_bStartupProfileFinishSave);
	EXPECT_TRUE(Active(M::kuMainMenuPageID));
	EXPECT_EQ(Storage::s_bLoadSaveOperationState, 1u) << "the autosave began";

	Storage::s_eResult = VAND_LOADSAVE_IN_PROGRESS;
	M::Update();
	EXPECT_NE(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST) << "waits for the save";
	Storage::s_eResult = VAND_LOADSAVE_INACTIVE;
	Storage::s_bLoadSaveOperationState = 3;
	M::Update();
	EXPECT_EQ(Vand_Core::s_ePendingGameState, VAND_GAMESTATE_MENU_LOAD_LEVEL_REQUEST);
	EXPECT_FALSE(M::s_bStartupProfileFinishSave);
}

TEST_F(Vand_MenusProfile, AProfileReadAtStartUpOpensTheMainMenuWithItsLevel)
{
	Run("Menu.Profile.GameStartupCheck");
	Storage::s_eResult = VAND_LOADSAVE_INACTIVE;
	Storage::s_iProfileSlotIndex = 0;
	Vand_LoadAndSave::SetLevelFileName("envs\\06_Shd.wii");
	Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = false;
	M::Update();
	EXPECT_EQ(M::s_iActiveProfileIndex, 0);
	EXPECT_EQ(std::string(M::s_acStartLevelName), "envs\\garden.wii");
	EXPECT_TRUE(Active(M::kuMainMenuPageID));
	EXPECT_TRUE(Active(M::kuBackgroundPageID));
	EXPECT_EQ(M::s_eEditProfileState, u32(VAND_PROFILE_EDIT_NONE));
}
} // namespace
