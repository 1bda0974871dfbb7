// The debug overlay in the executable: `make run`'s run of the demo level with the overlay's console
// variable switched on once the level has started it. The only caller in the level is the movement
// system, which asks every frame for the white box in which it looks for attractors round each actor
// it moves: the first playable picture is the demo run's with that box's edges over it, and nothing
// else changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

TEST(DebugInfo_Run, TheOverlaySwitchedOnAddsOnlyTheMovementSystemsBoxToTheDemoRun)
{
	const std::string xScript = std::string(Test_BinaryDir()) + "/disc/Input/demo.txt";
	const std::string xShot = Test_ScratchDir(Test_CurrentTestName()) + "/frame_60.png";
	const Test_ProgramResult x = Test_RunVandrels(
		{"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--exec-at", "2:Player.ShowStats 1",
		 "--exec-at", "2:Rendering.Vand_DebugInfo_System 1", "--exec-at", "3:Rendering.Vand_DebugInfo_System",
		 "--screenshot", "60:" + xShot, "--frames", "62", "--input", xScript});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(x.m_xStderr.find("Finished\n"), std::string::npos);
	EXPECT_EQ(x.m_xStdout, "Rendering.Vand_DebugInfo_System: true\n") << "registered by the level start and set";
	Test_Picture xFrame;
	ASSERT_TRUE(Test_ReadPNG(xShot, xFrame));
	EXPECT_TRUE(Test_MatchesGolden("debuginfo_demo_run_overlay", xFrame));

	// Against the demo run's own picture (same run without the variable): the pixels that differ are
	// the box's white edges, which only ever lighten what lies under them.
	Test_Picture xDemo;
	ASSERT_TRUE(Test_ReadPNG(std::string(Test_SourceDir()) + "/Tests/Golden/demo_run_tovik_at_the_start.png", xDemo));
	ASSERT_EQ(xDemo.m_xRGB.size(), xFrame.m_xRGB.size());
	u32 uDiffering = 0, uWhite = 0, uDarker = 0;
	for (u32 y = 0; y < xFrame.m_uHeight; ++y)
		for (u32 x = 0; x < xFrame.m_uWidth; ++x)
		{
			const u8 *a = xFrame.Pixel(x, y), *b = xDemo.Pixel(x, y);
			bool bDiffers = false;
			for (u32 c = 0; c < 3; ++c)
				bDiffers = bDiffers || (a[c] > b[c] ? a[c] - b[c] : b[c] - a[c]) > int(kuGoldenChannelTolerance);
			if (!bDiffers)
				continue;
			++uDiffering;
			uWhite += Test_PixelNear(a, 0xFFFFFF, 24);
			// Brightness, as the shown frame's YUV pixel pairs share their colour between neighbours.
			const auto Luma = [](const u8* puc) { return 0.299 * puc[0] + 0.587 * puc[1] + 0.114 * puc[2]; };
			uDarker += Luma(a) + 4.0 < Luma(b);
		}
	// (Where the box's left edge crosses the companion standing at the left, white over his pale body
	// hardly differs.)
	EXPECT_GT(uWhite, 900u) << "the box is drawn";
	EXPECT_EQ(uDarker, 0u) << "and nothing but its white edges (of " << uDiffering << " differing pixels)";
}
