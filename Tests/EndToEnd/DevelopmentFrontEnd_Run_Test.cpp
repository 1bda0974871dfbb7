// The development front end end to end: the executable on the demo disc with scripted remotes and
// every shown frame dumped. The first frame is black; the first-time question ignores a press in its
// first 0.75 s, "NO WAY" leads to the developer menu, right on the map line moves to the next level
// that is not a mini-game level, and "QUIT" ends the program with "Finished" and status 0.
//
// Each frame is compared with the same texts printed in process at the same places, in the colours
// the screen gives them, through the same fonts and the same display path; the build date's area is
// left out (it changes with each build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
constexpr u32 kuWhite = 0xFFFFFFFF, kuGrey = 0xFFB0B0B0, kuDim = 0xFF505050;
constexpr f32 kfScale = 0.0008f * 640.0f;
constexpr u32 kuLeft = KELVO_FONT_NORMALISED_COORDS, kuRight = KELVO_FONT_NORMALISED_COORDS | KELVO_FONT_RIGHT_ALIGN;

// One text of the screen: at a normalised position, or in the map's rectangle.
struct Text
{
	f32 m_fY;
	u32 m_uColour;
	std::string m_xText;
	bool m_bRight = false;
	bool m_bMapRect = false;
};

// Remote 0: down at 20 (within 0.75 s), down at 60 to "NO WAY", A at 70, right at 90 on the map
// line, down three times to "QUIT", A at 120.
const char* const kszScript_DevelopmentFrontEndRun = "0 0 nunchuk=off\n"
							  "20 0 buttons=DOWN\n22 0 buttons=none\n"
							  "60 0 buttons=DOWN\n62 0 buttons=none\n"
							  "70 0 buttons=A\n72 0 buttons=none\n"
							  "90 0 buttons=RIGHT\n92 0 buttons=none\n"
							  "100 0 buttons=DOWN\n102 0 buttons=none\n"
							  "104 0 buttons=DOWN\n106 0 buttons=none\n"
							  "108 0 buttons=DOWN\n110 0 buttons=none\n"
							  "120 0 buttons=A\n122 0 buttons=none\n";

std::vector<Text> Header()
{
	return {{0.08f, kuGrey, "DEVELOPER MENU"}, {0.155f, kuGrey, "Wii", true}};
}

std::vector<Text> FirstTime(u32 uOkThen, u32 uNoWay)
{
	std::vector<Text> axTexts = Header();
	axTexts.insert(axTexts.end(), {{0.35f, kuGrey, "Enter proper menu flow?"}, {0.65f, uOkThen, "OK THEN"},
								   {0.725f, uNoWay, "NO WAY"}});
	return axTexts;
}

std::vector<Text> DeveloperMenu(const std::string& xMap, u32 uMapColour, u32 uQuitColour)
{
	std::vector<Text> axTexts = Header();
	axTexts.insert(axTexts.end(), {{0.2f, kuGrey, "Game Mode    : SP - LOAD LEVEL"},
								   {0.275f, kuGrey, "Game Type : Normal"},
								   {0.35f, uMapColour, "Map          : " + xMap, false, true},
								   {0.575f, kuGrey, "Players      : 1"},
								   {0.65f, kuDim, "Server       : "},
								   {0.725f, kuGrey, "ACCEPT"},
								   {0.8f, uQuitColour, "QUIT"}});
	return axTexts;
}

void Print(const Text& rxText)
{
	if (rxText.m_bMapRect)
		Kelvo_Font_System::Print(Kelvo_Bounding_Rectangle{0.05f, 0.35f, 0.96f, 0.5f}, 0.0f, 0.0f, 1.0f, kfScale,
								 rxText.m_uColour, 0x183, rxText.m_xText.c_str());
	else
		Kelvo_Font_System::Print(rxText.m_bRight ? 0.95f : 0.05f, rxText.m_fY, kfScale, rxText.m_uColour,
								 rxText.m_bRight ? kuRight : kuLeft, rxText.m_xText.c_str());
}

// Each screen printed in process over the demo disc's fonts and taken through the display path.
std::vector<Test_Picture> Expected(const std::vector<std::vector<Text>>& axScreens)
{
	const std::string xFolder = Test_ScratchDir(Test_CurrentTestName() + "-expected");
	Host_Options& rxOptions = Host_GetOptions();
	const Host_Options xSaved = rxOptions;
	std::vector<std::string> axFiles;
	{
		Test_Disc xDisc(std::string(Test_BinaryDir()) + "/disc");
		Test_Render xRender;
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("graphics/tools_fonts.klvBE", 1));
		rxOptions.m_iNumScreenshots = 0;
		for (size_t i = 0; i < axScreens.size(); ++i)
		{
			axFiles.push_back(xFolder + "/screen_" + std::to_string(i) + ".png");
			rxOptions.m_axScreenshots[rxOptions.m_iNumScreenshots++] = {Host_TimeFramesCompleted() + 1, axFiles.back().c_str()};
			// A black page first, as the screen draws it (the glyphs' alpha test is then in force).
			Test_Render::Frame([&] {
				Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
				rxQuad.SetRectXY(0.0f, 0.0f, 640.0f, 480.0f);
				rxQuad.Colour = 0xFF000000;
				rxQuad.TextureIndex = -1;
				rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
				rxQuad.Render(true);
				for (const Text& rxText : axScreens[i])
					Print(rxText);
			});
		}
		Test_Render::Frame([] {});
		Kelvo_Font_System::Shutdown();
	}
	rxOptions = xSaved;
	std::vector<Test_Picture> axPictures(axFiles.size());
	for (size_t i = 0; i < axFiles.size(); ++i)
		EXPECT_TRUE(Test_ReadPNG(axFiles[i], axPictures[i])) << axFiles[i];
	return axPictures;
}

// The build date's area: right-aligned at the header's height.
bool InDateArea(u32 x, u32 y) { return x >= 300 && y >= 30 && y < 64; }

// Pixels that differ by more than a step of rounding, outside the date's area.
u32 CountDifferences(const Test_Picture& rxGot, const Test_Picture& rxWanted)
{
	u32 uDiffering = 0;
	for (u32 y = 0; y < 480; ++y)
		for (u32 x = 0; x < 640; ++x)
		{
			const u8 *pucA = rxGot.Pixel(x, y), *pucB = rxWanted.Pixel(x, y);
			if (!InDateArea(x, y) && (std::abs(pucA[0] - pucB[0]) > 2 || std::abs(pucA[1] - pucB[1]) > 2 ||
									  std::abs(pucA[2] - pucB[2]) > 2))
				++uDiffering;
		}
	return uDiffering;
}

// The brightest green of a text's line: its colour where the glyphs are solid.
u32 BrightestGreen(const Test_Picture& rxPicture, f32 fY)
{
	const u32 y0 = u32(fY * 480.0f);
	u32 uMax = 0;
	for (u32 y = y0; y < y0 + 24; ++y)
		for (u32 x = 20; x < 300; ++x)
			uMax = std::max<u32>(uMax, rxPicture.Pixel(x, y)[1]);
	return uMax;
}
} // namespace

TEST(DevelopmentFrontEnd_Run, TheFirstScreenLeadsToTheDeveloperMenuWhoseQuitEndsTheProgram)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xScript = xDir + "/script.txt", xFrames = xDir + "/frames";
	Tool_WriteFile(xScript, std::vector<u8>(kszScript_DevelopmentFrontEndRun, kszScript_DevelopmentFrontEndRun + std::strlen(kszScript_DevelopmentFrontEndRun)));
	// The frames the checks look at are taken, with frames 120 and 130 on either side of the quit.
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--input", xScript, "--frames", "400"};
	const std::vector<std::string> axShots = Test_ScreenshotsAsDumped(xFrames, {0, 50, 66, 80, 96, 116, 120, 130});
	axArgs.insert(axArgs.end(), axShots.begin(), axShots.end());
	const Test_ProgramResult xRun = Test_RunVandrels(axArgs);
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	EXPECT_NE(xRun.m_xStderr.find("Finished"), std::string::npos) << xRun.m_xStderr;
	EXPECT_TRUE(std::filesystem::exists(xFrames + "/frame_000120.png"));
	EXPECT_FALSE(std::filesystem::exists(xFrames + "/frame_000130.png")) << "QUIT ends the run long before --frames";

	auto Frame = [&](u32 uFrame) { return Test_ReadDumpedFrame(xFrames, uFrame); };
	EXPECT_EQ(Test_CountBrightPixels(Frame(0), 0, 0, 640, 480, 0), 0u) << "the first frame is black";

	const struct
	{
		u32 m_uFrame;
		std::vector<Text> m_axTexts;
		std::vector<std::pair<f32, u32>> m_axColours; // a line's y and its colour's green
	} axCases[] = {
		{50, FirstTime(kuWhite, kuDim), {{0.08f, 0xB0}, {0.35f, 0xB0}, {0.65f, 0xFF}, {0.725f, 0x50}}},
		{66, FirstTime(kuDim, kuWhite), {{0.65f, 0x50}, {0.725f, 0xFF}}},
		{80, DeveloperMenu("Envs\\01_Brda.wii", kuWhite, kuGrey), {{0.2f, 0xB0}, {0.35f, 0xFF}, {0.65f, 0x50}, {0.8f, 0xB0}}},
		{96, DeveloperMenu("Envs\\01_House.wii", kuWhite, kuGrey), {{0.35f, 0xFF}}},
		{116, DeveloperMenu("Envs\\01_House.wii", kuGrey, kuWhite), {{0.35f, 0xB0}, {0.8f, 0xFF}}},
	};
	std::vector<std::vector<Text>> axScreens;
	for (const auto& rxCase : axCases)
		axScreens.push_back(rxCase.m_axTexts);
	const std::vector<Test_Picture> axExpected = Expected(axScreens);
	ASSERT_EQ(axExpected.size(), axScreens.size());
	for (size_t i = 0; i < axScreens.size(); ++i)
	{
		const Test_Picture xGot = Frame(axCases[i].m_uFrame);
		ASSERT_EQ(xGot.m_uWidth * xGot.m_uHeight, 640u * 480u);
		EXPECT_EQ(CountDifferences(xGot, axExpected[i]), 0u) << "frame " << axCases[i].m_uFrame;
		for (const auto& [fY, uGreen] : axCases[i].m_axColours)
			EXPECT_NEAR(double(BrightestGreen(xGot, fY)), double(uGreen), 3.0) << "frame " << axCases[i].m_uFrame << " line at " << fY;
		EXPECT_GT(Test_CountBrightPixels(xGot, 300, 30, 640, 64, 150), 200u) << "the build date is shown";
	}
	EXPECT_TRUE(Test_MatchesGolden("development_front_end_menu", axExpected[2]));
}
