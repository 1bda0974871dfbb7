// The debug drawing end to end. The executable on the demo disc, told by --exec to open the
// debug-variable menu and to show the profile bars and the frame rate: over the development front end
// the menu's first level at the top left (the top-level names of the registered variables in white,
// " > " beside each category), the bars' divisions from x = 48 at y = 48 and the FPS line. In process:
// debug text printed with the demo disc's own atlas, each character in its 10 x 14 cell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
bool Yellow(const Test_Picture& rxPicture, u32 x, u32 y)
{
	const u8* puc = rxPicture.Pixel(x, y);
	return puc[0] > 120 && puc[1] > 120 && puc[2] < 60;
}

// The build date, right-aligned at the header's height, changes with every build: blacked out where
// the profile bars' band does not cover it.
Test_Picture WithoutTheDate(Test_Picture xPicture)
{
	for (u32 y = 30; y < 64; ++y)
		for (u32 x = y < 48 ? 300 : 592; x < 640; ++x)
			for (u32 c = 0; c < 3; ++c)
				xPicture.m_xRGB[(size_t(y) * xPicture.m_uWidth + x) * 3 + c] = 0;
	return xPicture;
}
} // namespace

TEST(DebugDrawing_Run, TheMenuTheProfileBarsAndTheFrameRateShowOverTheFrontEnd)
{
	const std::string xShot = Test_ScratchDir(Test_CurrentTestName()) + "/frame_30.png";
	const Test_ProgramResult xRun =
		Test_RunVandrels({"--headless", "--virtual-time", "--exec", "DVS", "--exec", "Wii.RenderProfileBars 1", "--exec",
						  "Wii.ShowFPS 1", "--screenshot", "30:" + xShot, "--frames", "32"});
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	Test_Picture xPicture;
	ASSERT_TRUE(Test_ReadPNG(xShot, xPicture));
	ASSERT_EQ(xPicture.m_uWidth * xPicture.m_uHeight, 640u * 480u);
	xPicture = WithoutTheDate(xPicture);
	EXPECT_TRUE(Test_MatchesGolden("debug_drawing_front_end", xPicture));

	// The menu's rows from the top margin (14.4) at the console's text scale: the first name's glyphs,
	// " > " beside it past the widest name.
	EXPECT_GT(Test_CountBrightPixels(xPicture, 10, 15, 80, 37, 200), 40u) << "the first top-level name";
	EXPECT_GT(Test_CountBrightPixels(xPicture, 130, 15, 160, 37, 200), 5u) << "\" > \" beside it";
	// Virtual time: every frame lasts 1/60 s, so two divisions of 272 pixels.
	const struct
	{
		u32 x, y, m_uRGB;
	} axPixels[] = {{200, 76, 0x666666}, {400, 76, 0x333333}, {590, 76, 0x333333}, {594, 76, 0x000000},
					{200, 52, 0x80FF00}, {330, 52, 0x333333}, {200, 62, 0x666666}};
	for (const auto& rxPixel : axPixels)
		EXPECT_TRUE(Test_PixelNear(xPicture.Pixel(rxPixel.x, rxPixel.y), rxPixel.m_uRGB)) << rxPixel.x << ", " << rxPixel.y;
	EXPECT_GT(Test_CountBrightPixels(xPicture, 30, 84, 110, 100, 100), 20u) << "the FPS line";
}

// In the demo level: "Physics.Render" shows its count lines in the disc's atlas at column 1, rows 1 to
// 4, with the level's bodies drawn in their state colours; holding button 1 for two seconds opens the menu, the cross pad moves through it (right to
// "AI", down past "Checkpoint" to "Debug", right into it: both levels highlighted on one row) and
// button 1 closes it again.
TEST(DebugDrawing_Run, InALevelButtonOneOpensTheMenuAndTheCrossPadMovesThroughIt)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const char* const szScript = "0 0 nunchuk=off\n30 0 buttons=1\n200 0 buttons=none\n"
								 "210 0 buttons=RIGHT\n212 0 buttons=none\n218 0 buttons=DOWN\n220 0 buttons=none\n"
								 "222 0 buttons=DOWN\n224 0 buttons=none\n"
								 "230 0 buttons=RIGHT\n232 0 buttons=none\n240 0 buttons=1\n242 0 buttons=none\n";
	Tool_WriteFile(xDir + "/script.txt", std::vector<u8>(szScript, szScript + std::strlen(szScript)));
	const u32 auShots[] = {120, 215, 227, 235, 250};
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec",
									   "Physics.Render 1", "--input", xDir + "/script.txt", "--frames", "252"};
	for (u32 uShot : auShots)
		axArgs.insert(axArgs.end(), {"--screenshot", std::to_string(uShot) + ":" + xDir + "/" + std::to_string(uShot) + ".png"});
	const Test_ProgramResult xRun = Test_RunVandrels(axArgs);
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	std::vector<Test_Picture> axShots(std::size(auShots));
	for (size_t i = 0; i < axShots.size(); ++i)
		ASSERT_TRUE(Test_ReadPNG(xDir + "/" + std::to_string(auShots[i]) + ".png", axShots[i])) << auShots[i];

	for (u32 uRow = 1; uRow <= 4; ++uRow)
		EXPECT_GT(Test_CountBrightPixels(axShots[0], 10, 14 * uRow, 20, 14 * uRow + 14, 200), 5u) << "count line " << uRow;
	// The whole frame: the level's bodies, each kind drawn before its count line, in their state
	// colours (the demo level's only bodies are Tovik's two halves', externally controlled, since local
	// player 1000 took him at the level start: his box in blue round him as his camera films him), and
	// the level's "Demo level" text, shown from one second in.
	EXPECT_TRUE(Test_MatchesGolden("debug_drawing_demo_level_physics", axShots[0]));
	// Menu rows are 22.5 pixels from y = 14.4; level 0 ends at x = 163, level 1 starts there. The points
	// lie between the glyphs of the names, the values and the count lines. The top level holds more
	// categories than the screen has lines, so the menu shows the lines that hold the selection: moving
	// down twice to "Debug" scrolls it by two lines, which puts "Debug" on the first row in place of
	// "AI", and Debug's own menu opens level with it there.
	const struct
	{
		bool m_bFirstRow, m_bLevel1;
	} axBars[] = {{true, false}, {true, false}, {true, true}, {false, false}};
	for (size_t i = 0; i < std::size(axBars); ++i)
	{
		const Test_Picture& rxShot = axShots[i + 1];
		EXPECT_EQ(Yellow(rxShot, 137, 26), axBars[i].m_bFirstRow) << "frame " << auShots[i + 1];
		EXPECT_FALSE(Yellow(rxShot, 137, 48)) << "frame " << auShots[i + 1];
		EXPECT_EQ(Yellow(rxShot, 200, 26), axBars[i].m_bLevel1) << "frame " << auShots[i + 1];
	}
	// The first row's name changed with the moves down ("AI" to "Debug") and stays for the move right.
	u32 uChanged = 0, uStill = 0;
	for (u32 y = 16; y < 36; ++y)
		for (u32 x = 10; x < 130; ++x)
		{
			uChanged += std::memcmp(axShots[1].Pixel(x, y), axShots[2].Pixel(x, y), 3) != 0;
			uStill += std::memcmp(axShots[2].Pixel(x, y), axShots[3].Pixel(x, y), 3) != 0;
		}
	EXPECT_GT(uChanged, 100u) << "the first row's name after the moves down";
	EXPECT_LT(uStill, 20u) << "the first row's name after the move right";
}

// In the demo level, filmed by the camera of Tovik, whom local player 1000 took at the level start:
// the statistics overlay switched on from the console shows its FPS line at (32, 96) in the ROM font,
// white over the level's sky (and the HUD's calories bar), whose tints and sky-box crate stay below
// the text's brightness; below it, only the level's greeting "Welcome" at the debug messages' first
// line, right of the HUD's gummi count.
TEST(DebugDrawing_Run, TheStatisticsOverlayShowsInALevelOnItsOwn)
{
	const std::string xShot = Test_ScratchDir(Test_CurrentTestName()) + "/frame_10.png";
	const Test_ProgramResult xRun =
		Test_RunVandrels({"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at",
						  "5:Wii.ShowFPS 1", "--screenshot", "10:" + xShot, "--frames", "12"});
	ASSERT_EQ(xRun.m_iExitStatus, 0) << xRun.m_xStderr;
	Test_Picture xPicture;
	ASSERT_TRUE(Test_ReadPNG(xShot, xPicture));
	ASSERT_EQ(xPicture.m_uWidth * xPicture.m_uHeight, 640u * 480u);
	EXPECT_TRUE(Test_MatchesGolden("statistics_overlay_demo_level", xPicture));
	EXPECT_GT(Test_CountBrightPixels(xPicture, 30, 84, 110, 100, 200), 20u) << "the FPS line";
	EXPECT_GT(Test_CountBrightPixels(xPicture, 100, 104, 245, 170, 200), 200u) << "the level's \"Welcome\" below it";
	EXPECT_EQ(Test_CountBrightPixels(xPicture, 0, 130, 95, 170, 200) + Test_CountBrightPixels(xPicture, 245, 104, 640, 170, 200), 0u)
		<< "only the sky beside that";
}

// The demo disc's atlas: "Text 0-9 !~" at column 2, row 3 lies in the cells from (19.5, 41.5), its
// glyphs inside their 10 x 14 boxes; the golden shows the letters.
TEST(DebugDrawing_InProcess, DebugTextPrintsWithTheDemoDiscsAtlas)
{
	Test_Disc xDisc(std::string(Test_BinaryDir()) + "/disc");
	Test_Render xRender;
	Kelvo_DebugText::Initialise();
	const Test_Picture xPicture =
		Test_Render::Drawn([] { Kelvo_DebugText::AddTextBlock(2, 3, 0xFFFFFFFF, 0, "Text %d-%d !~", 0, 9); });
	Kelvo_DebugText::Shutdown();
	EXPECT_TRUE(Test_MatchesGolden("debug_text_demo_atlas", xPicture));
	EXPECT_EQ(Test_CountBrightPixels(xPicture, 0, 0, 640, 41, 40), 0u);
	EXPECT_EQ(Test_CountBrightPixels(xPicture, 0, 55, 640, 480, 40), 0u);
	EXPECT_EQ(Test_CountBrightPixels(xPicture, 0, 0, 19, 480, 40), 0u);
	EXPECT_EQ(Test_CountBrightPixels(xPicture, 130, 0, 640, 480, 40), 0u) << "11 characters end at x = 129.5";
	for (u32 uCell : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 9u, 10u})
		EXPECT_GT(Test_CountBrightPixels(xPicture, 19 + 10 * uCell, 41, 29 + 10 * uCell, 55, 40), 1u) << "cell " << uCell;
	for (u32 uSpace : {4u, 8u})
		EXPECT_EQ(Test_CountBrightPixels(xPicture, 19 + 10 * uSpace, 41, 29 + 10 * uSpace, 55, 40), 0u) << "cell " << uSpace;
}
