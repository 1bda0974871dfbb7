// The HOME-button menu end to end, in process: the demo disc, the render front end and scripted
// remotes, frames drawn through BeginFrame and EndFrame over a stand-in for the game's picture (a few
// lines of ROM-font text counting the A and down presses the game sees), the shown frames written
// through the PNG sink and looked at. HOME on the first remote opens the menu over the picture from the
// frame after the press; A and down while it is open do not reach the game; A with the pointer on the
// return choice closes it, and the game answers the remote again from the frame after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
// Remote 0 without a nunchuk, pointing at the return choice: A reaches the game at frame 5; HOME at
// 10 opens the menu; down at 15 and A at 20 (released at 22, which chooses the return) go to the menu;
// down at 25 reaches the game again.
const char* const kszScript_HomeButtonMenuFrames = "0 0 nunchuk=off pointer=0,-0.4\n"
							  "5 0 buttons=A\n6 0 buttons=none\n"
							  "10 0 buttons=HOME\n12 0 buttons=none\n"
							  "15 0 buttons=DOWN\n17 0 buttons=none\n"
							  "20 0 buttons=A\n22 0 buttons=none\n"
							  "25 0 buttons=DOWN\n27 0 buttons=none\n";
constexpr u32 kuFrames_HomeButtonMenuFrames = 30;
// The frames whose pictures are kept: before and at the press, the first menu frame, the menu with A
// held on the return, the frame of the return, the frames after it and the last. A frame's picture is
// on the screen during the next main-loop frame, where the sink takes it.
const u32 kauKept[] = {9, 10, 11, 20, 21, 22, 23, 29};

struct MenuRun
{
	std::vector<Test_Picture> m_axPictures; // of kauKept
	std::vector<u32> m_auAFrames, m_auDownFrames; // frames in which the game saw a new press
	bool m_bIconLoaded = false;
};

// The game's picture: what it has seen of the remote, in white ROM-font text.
void DrawGame(u32 uAPresses, u32 uDownPresses)
{
	char acLine[64];
	Kelvo_Wii_ROMFont::RenderString(48, 64, 0, "Vandrels: the game's picture");
	Kelvo_PrintfToBfr(acLine, "A presses seen: %u", sizeof(acLine), true, uAPresses, 0);
	Kelvo_Wii_ROMFont::RenderString(48, 96, 0, acLine);
	Kelvo_PrintfToBfr(acLine, "Down presses seen: %u", sizeof(acLine), true, uDownPresses, 0);
	Kelvo_Wii_ROMFont::RenderString(48, 128, 0, acLine);
}

MenuRun RunMenu(const std::string& xFolder)
{
	MenuRun xRun;
	Host_Options& rxOptions = Host_GetOptions();
	const Host_Options xSaved = rxOptions;
	std::vector<std::string> axFiles;
	{
		Test_Disc xDisc(std::string(Test_BinaryDir()) + "/disc");
		Test_Render xRender;
		Test_RemoteInput xInput(kszScript_HomeButtonMenuFrames);
		xRun.m_bIconLoaded = Kelvo_Wii_HomeButtonMenu::m_xIconTpl != nullptr;
		const u32 uBase = xInput.GetStartFrame();
		rxOptions.m_iNumScreenshots = 0;
		for (u32 uFrame : kauKept)
			axFiles.push_back(xFolder + "/frame_" + std::to_string(uFrame) + ".png");
		for (size_t i = 0; i < axFiles.size(); ++i)
			rxOptions.m_axScreenshots[rxOptions.m_iNumScreenshots++] = {uBase + kauKept[i] + 1, axFiles[i].c_str()};
		for (u32 f = 0; f <= kuFrames_HomeButtonMenuFrames; ++f)
		{
			Kelvo_Input::Update();
			if (Kelvo_Input::IsDebouncedKeyPressed(0, KELVO_WII_KEY_A))
				xRun.m_auAFrames.push_back(f);
			if (Kelvo_Input::IsDebouncedKeyPressed(0, KELVO_WII_KEY_DOWN))
				xRun.m_auDownFrames.push_back(f);
			Test_Render::Frame([&] { DrawGame(u32(xRun.m_auAFrames.size()), u32(xRun.m_auDownFrames.size())); });
		}
	}
	rxOptions = xSaved;
	for (const std::string& rxFile : axFiles)
	{
		xRun.m_axPictures.emplace_back();
		EXPECT_TRUE(Test_ReadPNG(rxFile, xRun.m_axPictures.back())) << rxFile;
	}
	return xRun;
}

// The return choice's face, left of its label: lit under the pointer while the menu is open.
bool ShowsTheLitReturnChoice(const Test_Picture& rxPicture)
{
	const u8* puc = rxPicture.Pixel(180, 130);
	return puc[0] < 90 && puc[1] > 110 && puc[2] > 200;
}

// White pixels of the game's text.
u32 WhiteTextPixels(const Test_Picture& rxPicture) { return Test_CountBrightPixels(rxPicture, 40, 48, 400, 136, 200); }
} // namespace

TEST(HomeButtonMenu_Frames, TheMenuOpensOverTheGameTakesItsInputAndGivesItBack)
{
	const MenuRun xRun = RunMenu(Test_ScratchDir("HomeButtonMenu_Frames"));
	EXPECT_TRUE(xRun.m_bIconLoaded) << "the demo disc's prohibited icon binds";
	EXPECT_EQ(xRun.m_auAFrames, std::vector<u32>{5}) << "A at 20 went to the menu";
	EXPECT_EQ(xRun.m_auDownFrames, std::vector<u32>{25}) << "down at 15 went to the menu";
	ASSERT_EQ(xRun.m_axPictures.size(), sizeof(kauKept) / sizeof(kauKept[0]));
	for (const Test_Picture& rxPicture : xRun.m_axPictures)
		ASSERT_EQ(rxPicture.m_uWidth * rxPicture.m_uHeight, 640u * 480u);
	// By frame: 9, 10 (the press), 11 (the first menu frame), 20, 21, 22 (the return), 23, 29.
	const bool abMenu[] = {false, false, true, true, true, false, false, false};
	for (size_t i = 0; i < xRun.m_axPictures.size(); ++i)
	{
		const Test_Picture& rxPicture = xRun.m_axPictures[i];
		EXPECT_EQ(ShowsTheLitReturnChoice(rxPicture), abMenu[i]) << "frame " << kauKept[i];
		EXPECT_EQ(WhiteTextPixels(rxPicture) > 300, !abMenu[i]) << "frame " << kauKept[i] << ": the game's text dimmed under the menu";
	}
	EXPECT_TRUE(Test_MatchesGolden("home_button_menu_open", xRun.m_axPictures[3]));
	EXPECT_TRUE(Test_MatchesGolden("home_button_menu_closed", xRun.m_axPictures[7]));

	const MenuRun xSecond = RunMenu(Test_ScratchDir("HomeButtonMenu_Frames-second"));
	ASSERT_EQ(xSecond.m_axPictures.size(), xRun.m_axPictures.size());
	for (size_t i = 0; i < xRun.m_axPictures.size(); ++i)
		EXPECT_EQ(xRun.m_axPictures[i].m_xRGB, xSecond.m_axPictures[i].m_xRGB) << "frame " << kauKept[i];
}
