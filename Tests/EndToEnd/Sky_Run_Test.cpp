// The demo level's sky box and static coronas in the executable, run as a new user would: headless on
// the demo disc the build makes, the demo episode loaded from the command line, the disc's demo input
// script, 240 frames, screenshots at frames 60 and 200 (d.png and e.png).
//
// Pictures: both frames match golden PNGs, and so do the same frames of a run with the sky box switched
// off ("Render.Enable.Skybox 0") and of one with the coronas switched off ("Render.Enable.Coronas 0").
// With the sky the background behind the level is the sky's south face (its marked horizon and its
// sky-box crate ahead, turning with the camera); without it the background is black. The coronas
// stand ahead of Tovik's path: the one facing the camera at full brightness, the one facing away at a
// quarter, the two runs' frames differing only round them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_TheDemoRun.h"

namespace
{
struct Shot_SkyRun
{
	u32 m_uFrame;
	const char* m_szFile;
	const char* m_szGolden;
};
constexpr Shot_SkyRun kaxShots[] = {{60, "d.png", "sky_run_d"}, {200, "e.png", "sky_run_e"}};

struct SkyRun
{
	Test_ProgramResult m_xResult;
	std::string m_xFolder;
};

// The demo run with the console lines given before the level, writing into the folder.
SkyRun RunTheDemo(const std::string& xFolder, const std::vector<std::string>& axExec)
{
	std::vector<std::string> axArgs = {"--headless", "--exec", "Menu.LoadNamedEpisode Demo"};
	for (const std::string& x : axExec)
		axArgs.insert(axArgs.end(), {"--exec", x});
	axArgs.insert(axArgs.end(), {"--input", std::string(Test_BinaryDir()) + "/disc/Input/demo.txt", "--frames", "240"});
	for (const Shot_SkyRun& rx : kaxShots)
		axArgs.insert(axArgs.end(), {"--screenshot", std::to_string(rx.m_uFrame) + ":" + xFolder + "/" + rx.m_szFile});
	return {Test_RunVandrels(axArgs), xFolder};
}

void ExpectFinished(const SkyRun& rxRun)
{
	EXPECT_EQ(rxRun.m_xResult.m_iExitStatus, 0) << rxRun.m_xResult.m_xStderr;
	EXPECT_EQ(rxRun.m_xResult.m_xStdout.find("Invalid command"), std::string::npos) << "every console line taken";
	EXPECT_EQ(Test_ReadFile(rxRun.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing refused";
}

Test_Picture Screenshot(const SkyRun& rxRun, const Shot_SkyRun& rxShot)
{
	Test_Picture x;
	EXPECT_TRUE(Test_ReadPNG(rxRun.m_xFolder + "/" + rxShot.m_szFile, x)) << rxShot.m_szFile;
	EXPECT_EQ(x.m_uWidth * x.m_uHeight, 640u * 480u) << rxShot.m_szFile;
	return x;
}

Test_Picture Golden(const std::string& xName)
{
	Test_Picture x;
	EXPECT_TRUE(Test_ReadPNG(std::string(Test_SourceDir()) + "/Tests/Golden/" + xName + ".png", x)) << xName;
	return x;
}

// The HUD's page at the top left, below the subtitles' band, drawn over the background with or without
// the sky; its rows within the top 100.
constexpr u32 kuHUDPageWidth = 200, kuHUDPageTop = 64, kuHUDPageBottom = 128;
constexpr u32 kuHUDPageRowsInTheTop = 100 - kuHUDPageTop;
bool InTheHUDsPage(u32 x, u32 y) { return x < kuHUDPageWidth && y >= kuHUDPageTop && y < kuHUDPageBottom; }

bool IsBlack_SkyRun(const u8* puc) { return std::max({puc[0], puc[1], puc[2]}) <= kuGoldenChannelTolerance; }

// How two pictures of a size differ: the pixels differing by more than the goldens' tolerance, their
// box [x0, x1) x [y0, y1), and the sum of their differences over all channels in the box's left and
// right halves.
struct Differences
{
	u32 m_uCount = 0;
	u32 m_uX0 = ~0u, m_uY0 = ~0u, m_uX1 = 0, m_uY1 = 0;
	u64 m_uLeft = 0, m_uRight = 0;
};
Differences Compare(const Test_Picture& rxA, const Test_Picture& rxB)
{
	Differences x;
	std::vector<u32> auColumnSums(rxA.m_uWidth, 0);
	for (u32 y = 0; y < rxA.m_uHeight; ++y)
		for (u32 u = 0; u < rxA.m_uWidth; ++u)
		{
			const u8 *pucA = rxA.Pixel(u, y), *pucB = rxB.Pixel(u, y);
			u32 uSum = 0;
			bool bDiffers = false;
			for (int c = 0; c < 3; ++c)
			{
				const u32 uDiff = u32(std::abs(int(pucA[c]) - int(pucB[c])));
				bDiffers |= uDiff > kuGoldenChannelTolerance;
				uSum += uDiff;
			}
			if (!bDiffers)
				continue;
			++x.m_uCount;
			auColumnSums[u] += uSum;
			x.m_uX0 = std::min(x.m_uX0, u), x.m_uY0 = std::min(x.m_uY0, y);
			x.m_uX1 = std::max(x.m_uX1, u + 1), x.m_uY1 = std::max(x.m_uY1, y + 1);
		}
	for (u32 u = x.m_uX0; u < x.m_uX1; ++u)
		(2 * u < x.m_uX0 + x.m_uX1 ? x.m_uLeft : x.m_uRight) += auColumnSums[u];
	return x;
}
} // namespace

TEST(Sky_Run, TheSkyAndTheCoronasAreDrawnBehindAndInTheDemoLevel)
{
	// With neither switched off this is the demo run that its tests share (Test_TheDemoRun.h), whose
	// screenshots include these frames' under these names.
	const Test_TheDemoRun xShared = Test_RunTheDemo(600);
	const SkyRun xRun = {*xShared.m_pxResult, xShared.m_xFolder};
	ExpectFinished(xRun);
	Test_Picture axShots[std::size(kaxShots)];
	for (size_t i = 0; i < std::size(kaxShots); ++i)
	{
		axShots[i] = Screenshot(xRun, kaxShots[i]);
		EXPECT_TRUE(Test_MatchesGolden(kaxShots[i].m_szGolden, axShots[i])) << "frame " << kaxShots[i].m_uFrame;
		// The sky fills the top of the picture: no black left above the level.
		u32 uBlack = 0;
		for (u32 y = 0; y < 100; ++y)
			for (u32 x = 0; x < 640; ++x)
				uBlack += IsBlack_SkyRun(axShots[i].Pixel(x, y));
		EXPECT_EQ(uBlack, 0u) << "frame " << kaxShots[i].m_uFrame;
	}
	// The camera turns between the frames: the sky behind the level moves with it.
	EXPECT_GT(Compare(axShots[0], axShots[1]).m_uCount, 10000u);
}

// Without the sky the background above the level is black (the HUD's page aside), the sky-box crate
// gone with it, while the floor before the camera is drawn as with the sky (what blends over the
// background, the coronas, the glows and the text's edges, differs); without the coronas the frames
// differ only round them, the facing one's light far stronger than the other's.
TEST(Sky_Run, WithoutTheSkyOrTheCoronasTheFramesShowTheRestAlone)
{
	const SkyRun xNoSky = RunTheDemo(Test_ScratchDir(Test_CurrentTestName() + "_sky"), {"Render.Enable.Skybox 0"});
	ExpectFinished(xNoSky);
	const SkyRun xNoCoronas = RunTheDemo(Test_ScratchDir(Test_CurrentTestName() + "_coronas"), {"Render.Enable.Coronas 0"});
	ExpectFinished(xNoCoronas);
	for (const Shot_SkyRun& rx : kaxShots)
	{
		const Test_Picture xWith = Golden(rx.m_szGolden);
		const Test_Picture xWithoutSky = Screenshot(xNoSky, rx);
		EXPECT_TRUE(Test_MatchesGolden(std::string(rx.m_szGolden) + "_without_sky", xWithoutSky)) << "frame " << rx.m_uFrame;
		u32 uBlack = 0, uFloorChanged = 0;
		for (u32 y = 0; y < 480; ++y)
			for (u32 x = 0; x < 640; ++x)
			{
				const u8* puc = xWithoutSky.Pixel(x, y);
				uBlack += y < 100 && !InTheHUDsPage(x, y) && IsBlack_SkyRun(puc);
				// The floor at the bottom right, where no particle flies.
				if (x >= 320 && y >= 420 && !std::equal(puc, puc + 3, xWith.Pixel(x, y)))
					++uFloorChanged;
			}
		// All but the coronas' glow high in the hall and the subtitle's and debug message's text.
		EXPECT_GT(uBlack, (640u * 100u - kuHUDPageWidth * kuHUDPageRowsInTheTop) * 4u / 5u)
			<< "frame " << rx.m_uFrame << ": black above the level";
		EXPECT_EQ(uFloorChanged, 0u) << "frame " << rx.m_uFrame << ": the floor drawn as with the sky";

		const Test_Picture xWithoutCoronas = Screenshot(xNoCoronas, rx);
		EXPECT_TRUE(Test_MatchesGolden(std::string(rx.m_szGolden) + "_without_coronas", xWithoutCoronas)) << "frame " << rx.m_uFrame;
		const Differences xDiff = Compare(xWith, xWithoutCoronas);
		EXPECT_GT(xDiff.m_uCount, 200u) << "frame " << rx.m_uFrame << ": the coronas drawn";
		EXPECT_LT(xDiff.m_uX1 - xDiff.m_uX0, 480u) << "frame " << rx.m_uFrame << ": only round the two coronas";
		EXPECT_LT(xDiff.m_uY1 - xDiff.m_uY0, 200u) << "frame " << rx.m_uFrame;
		// The left one faces the camera (255 of its colour), the right one away (64).
		EXPECT_GT(xDiff.m_uLeft, 2 * xDiff.m_uRight) << "frame " << rx.m_uFrame;
		EXPECT_GT(xDiff.m_uRight, 0u) << "frame " << rx.m_uFrame << ": the far one is drawn too";
	}
}
