// The demo level's particle effects in the executable, run as a new user would: headless on the demo
// disc the build makes, the demo episode loaded from the command line, the disc's demo input script,
// 200 frames, screenshots at frames 90, 180 and 150 and the mixed sound written out.
//
// Pictures: the three frames match golden PNGs, and so do the same frames of a run with the particle
// pass switched off ("Render.Enable.PFX 0"); the two runs' frames differ only inside the effects'
// screen boxes. The flash's one burst is in flight in all three frames, drawn in the game's look as
// outlined tags (the palette's warm yellow), spread further at frame 180 than at 90, and where its
// discs stand before the floor at frame 150 the ink outline runs round them. Sound: nothing is heard before the level starts; from the looping fountain's start on
// its 880 Hz tone is heard at a steady level beside the level's 440 Hz hum and the 220 and 330 Hz
// footsteps, found by its frequency. A second run writes the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Tests/Support/Test_DemoDiscSound.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_TheDemoRun.h"

namespace
{
constexpr size_t kuSoundPerSecond_EffectsRun = 32000;
constexpr size_t kuSoundPerFrame = kuSoundPerSecond_EffectsRun / 60;
constexpr size_t kuStretch = kuSoundPerSecond_EffectsRun / 10; // the stretches the sound is looked at in
constexpr size_t kuSoundOf200Frames = 200 * kuSoundPerSecond_EffectsRun / 60; // stereo sound frames, rounded down

// The run's screenshots: the frame, the file and its golden's name (the particle pass on).
struct Shot
{
	u32 m_uFrame;
	const char* m_szFile;
	const char* m_szGolden;
};
constexpr Shot kaxShots_EffectsRun[] = {{90, "a.png", "effects_run_a"}, {180, "b.png", "effects_run_b"}, {150, "c.png", "effects_run_c"}};

// What each frame shows of the effects: whether the particle pass draws anything in it, and the
// screen box [x0, x1) x [y0, y1) holding every pixel it draws. The run's camera follows Tovik, whom
// local player 1000 takes at the level start, from behind: the fountain and the flash stand left of
// his path, further left as he walks on, the flash's discs drifting up and out over the horizon and
// past him. The particles take their draws from the shared generator after the walker's (which stands
// in the level with its blob shadow) and the guard's brain's scheduled start, so that a new draw
// elsewhere in the level moves the sparks: each box keeps a few pixels' margin round them.
struct Seen
{
	bool m_bDrawn;
	u32 m_uX0, m_uY0, m_uX1, m_uY1;
};
constexpr Seen kaxSeen[] = {{true, 90, 192, 308, 391}, {true, 0, 71, 400, 480}, {true, 18, 130, 354, 422}};
static_assert(std::size(kaxSeen) == std::size(kaxShots_EffectsRun));

struct DemoRun
{
	Test_ProgramResult m_xResult;
	std::string m_xFolder; // where its screenshots and sound are
};

// The demo run, with the particle pass on or off, writing into the folder.
DemoRun RunTheDemo(const std::string& xFolder, bool bParticles)
{
	std::vector<std::string> axArgs = {"--headless", "--exec", "Menu.LoadNamedEpisode Demo"};
	if (!bParticles)
		axArgs.insert(axArgs.end(), {"--exec", "Render.Enable.PFX 0"});
	axArgs.insert(axArgs.end(), {"--input", std::string(Test_BinaryDir()) + "/disc/Input/demo.txt", "--frames", "200"});
	for (const Shot& rx : kaxShots_EffectsRun)
		axArgs.insert(axArgs.end(), {"--screenshot", std::to_string(rx.m_uFrame) + ":" + xFolder + "/" + rx.m_szFile});
	axArgs.insert(axArgs.end(), {"--audio-out", xFolder + "/out.wav"});
	return {Test_RunVandrels(axArgs), xFolder};
}

// The flash's discs as the game's look draws them: palette entry 106 (FECB18) through the palette's
// RGB565 and the video output.
constexpr u8 kaucFlash[3] = {255, 203, 24};
constexpr int kiFlashTolerance = 8;

bool IsFlash(const u8* puc)
{
	for (int c = 0; c < 3; ++c)
		if (std::abs(int(puc[c]) - int(kaucFlash[c])) > kiFlashTolerance)
			return false;
	return true;
}
bool IsInk(const u8* puc) { return std::max({puc[0], puc[1], puc[2]}) < 48; }

// Where the flash is drawn in a frame: its pixels' count and bounding box, and the ink pixels beside
// them, those black here and not black in the same frame drawn without particles (lines on the black
// sky cannot be told from it).
struct Flash
{
	u32 m_uCount = 0, m_uInk = 0;
	u32 m_uX0 = ~0u, m_uY0 = ~0u, m_uX1 = 0, m_uY1 = 0;
};
Flash FindFlash(const Test_Picture& rxWith, const Test_Picture& rxWithout)
{
	Flash x;
	for (u32 y = 0; y < rxWith.m_uHeight; ++y)
		for (u32 u = 0; u < rxWith.m_uWidth; ++u)
		{
			if (IsFlash(rxWith.Pixel(u, y)))
			{
				++x.m_uCount;
				x.m_uX0 = std::min(x.m_uX0, u), x.m_uY0 = std::min(x.m_uY0, y);
				x.m_uX1 = std::max(x.m_uX1, u + 1), x.m_uY1 = std::max(x.m_uY1, y + 1);
			}
			if (!IsInk(rxWith.Pixel(u, y)) || IsInk(rxWithout.Pixel(u, y)))
				continue;
			const bool bBeside = (u > 0 && IsFlash(rxWith.Pixel(u - 1, y))) || (u + 1 < rxWith.m_uWidth && IsFlash(rxWith.Pixel(u + 1, y))) ||
								 (y > 0 && IsFlash(rxWith.Pixel(u, y - 1))) || (y + 1 < rxWith.m_uHeight && IsFlash(rxWith.Pixel(u, y + 1)));
			x.m_uInk += bBeside ? 1 : 0;
		}
	return x;
}

// The run ended as a user's would, with nothing refused by the loader.
void ExpectFinished(const DemoRun& rxRun)
{
	EXPECT_EQ(rxRun.m_xResult.m_iExitStatus, 0) << rxRun.m_xResult.m_xStderr;
	EXPECT_NE(Test_FilesOpened(rxRun.m_xResult).find("Opening envs\\Demo.wii"), std::string::npos) << "the playable level";
	EXPECT_EQ(rxRun.m_xResult.m_xStdout.find("Invalid command"), std::string::npos) << "every console line taken";
	EXPECT_EQ(Test_ReadFile(rxRun.m_xResult.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing refused";
}

Test_Picture Screenshot(const DemoRun& rxRun, const Shot& rxShot)
{
	Test_Picture x;
	EXPECT_TRUE(Test_ReadPNG(rxRun.m_xFolder + "/" + rxShot.m_szFile, x)) << rxShot.m_szFile;
	EXPECT_EQ(x.m_uWidth * x.m_uHeight, 640u * 480u) << rxShot.m_szFile;
	return x;
}

// The pixels where two pictures of one size differ by more than the goldens' tolerance in a channel.
struct Differences
{
	u32 m_uCount = 0;
	u32 m_uX0 = ~0u, m_uY0 = ~0u, m_uX1 = 0, m_uY1 = 0; // their bounding box, [x0, x1) x [y0, y1)
};
Differences Compare(const Test_Picture& rxA, const Test_Picture& rxB)
{
	Differences x;
	for (u32 y = 0; y < rxA.m_uHeight; ++y)
		for (u32 u = 0; u < rxA.m_uWidth; ++u)
		{
			const u8 *pucA = rxA.Pixel(u, y), *pucB = rxB.Pixel(u, y);
			bool bDiffers = false;
			for (int c = 0; c < 3; ++c)
				bDiffers |= u32(std::abs(int(pucA[c]) - int(pucB[c]))) > kuGoldenChannelTolerance;
			if (!bDiffers)
				continue;
			++x.m_uCount;
			x.m_uX0 = std::min(x.m_uX0, u), x.m_uY0 = std::min(x.m_uY0, y);
			x.m_uX1 = std::max(x.m_uX1, u + 1), x.m_uY1 = std::max(x.m_uY1, y + 1);
		}
	return x;
}
} // namespace

TEST(Effects_Run, TheDemoRunsEffectsAreDrawnAndSingTheirToneTheSameEveryRun)
{
	// The demo run's two runs that its tests share (Test_TheDemoRun.h), of 600 and 300 frames: their
	// screenshots include this test's, and their sound is looked at over this test's 200 frames.
	DemoRun axRuns[2];
	for (int i = 0; i < 2; ++i)
	{
		const Test_TheDemoRun xShared = Test_RunTheDemo(i == 0 ? 600 : 300);
		axRuns[i] = {*xShared.m_pxResult, xShared.m_xFolder};
		ExpectFinished(axRuns[i]);
	}
	for (const Shot& rx : kaxShots_EffectsRun)
	{
		EXPECT_TRUE(Test_MatchesGolden(rx.m_szGolden, Screenshot(axRuns[0], rx))) << "frame " << rx.m_uFrame;
		EXPECT_EQ(Test_ReadFile(axRuns[1].m_xFolder + "/" + rx.m_szFile), Test_ReadFile(axRuns[0].m_xFolder + "/" + rx.m_szFile))
			<< "the same bytes: " << rx.m_szFile;
	}
	// The sound of the run's first 200 frames (a 200-frame run's whole sound), the same bytes in both.
	const std::string xWav = Test_ReadFile(axRuns[0].m_xFolder + "/out.wav").substr(0, 44 + kuSoundOf200Frames * 4);
	ASSERT_EQ(xWav.size(), 44u + kuSoundOf200Frames * 4u) << "the run's 200 frames of sound";
	const std::string xSecond = Test_ReadFile(axRuns[1].m_xFolder + "/out.wav");
	EXPECT_TRUE(xSecond.size() >= xWav.size() && std::equal(xWav.begin() + 44, xWav.end(), xSecond.begin() + 44))
		<< "the same bytes: out.wav";

	// Nothing is heard before the level starts: the first sound of the run is the level's hum, which
	// plays from the level's first frame.
	const std::vector<f32> afLeft = Test_WavLeft(xWav);
	const size_t uFirst = std::find_if(afLeft.begin(), afLeft.end(), [](f32 f) { return f != 0.0f; }) - afLeft.begin();
	ASSERT_LT(uFirst + 3 * kuSoundPerSecond_EffectsRun, afLeft.size()) << "three seconds of the level heard";
	EXPECT_GT(uFirst, 0u) << "the run's first frame, before the level, is silent";
	const size_t uHum = Test_ToneOnset(afLeft, 440.0f, 0.05f, 0);
	EXPECT_LE(uHum, uFirst + kuSoundPerSecond_EffectsRun / 20) << "the hum within a stretch of the first sound";

	// The fountain's tone from its start, a frame or two after the hum's, to the end of the run: each
	// stretch holds it near one level (the listener, the camera behind the walking Tovik, passes it at a
	// few metres), the strongest frequency above the music's highest tone (800 Hz); the hum goes on
	// beside it.
	const f32 fTone = Test_ToneAmplitude(afLeft, 880.0f, uFirst + kuSoundPerSecond_EffectsRun / 2, kuStretch);
	ASSERT_GT(fTone, 0.1f) << "the 880 Hz tone half a second in";
	const size_t uTone = Test_ToneOnset(afLeft, 880.0f, 0.5f * fTone, uFirst);
	EXPECT_LE(uTone, uFirst + 3 * kuSoundPerFrame + kuSoundPerSecond_EffectsRun / 40) << "from the fountain's first frames";
	size_t uFootsteps = 0;
	for (size_t uAt = uTone + kuSoundPerSecond_EffectsRun / 40; uAt + kuStretch <= afLeft.size(); uAt += kuStretch / 2)
	{
		const f32 fSeconds = f32(uAt - uFirst) / f32(kuSoundPerSecond_EffectsRun);
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 880.0f, uAt, kuStretch), fTone, 0.1f * fTone) << "at " << fSeconds << " s";
		EXPECT_EQ(Test_DominantFrequency(afLeft, uAt, kuStretch, 850.0f, 2000.0f), 880.0f) << "at " << fSeconds << " s";
		EXPECT_GT(Test_ToneAmplitude(afLeft, 440.0f, uAt, kuStretch), 0.02f) << "the hum at " << fSeconds << " s";
		if (std::max(Test_ToneAmplitude(afLeft, 220.0f, uAt, kuStretch), Test_ToneAmplitude(afLeft, 330.0f, uAt, kuStretch)) > 0.005f)
			++uFootsteps;
	}
	EXPECT_GT(uFootsteps, 0u) << "footsteps heard beside the tone";
}

// The same run with the particle pass switched off: frames of their own, each the same as the frame
// drawn with the pass outside the box the effects are drawn in. Against them, the flash in the frames
// drawn with the pass: its burst at two ages, and its ink outline.
TEST(Effects_Run, WithoutTheParticlePassTheFramesDifferOnlyWhereTheEffectsAre)
{
	const DemoRun xRun = RunTheDemo(Test_ScratchDir(Test_CurrentTestName()), false);
	ExpectFinished(xRun);
	Flash axFlash[std::size(kaxShots_EffectsRun)];
	for (size_t i = 0; i < std::size(kaxShots_EffectsRun); ++i)
	{
		const Shot& rx = kaxShots_EffectsRun[i];
		const Test_Picture xWithout = Screenshot(xRun, rx);
		EXPECT_TRUE(Test_MatchesGolden(std::string(rx.m_szGolden) + "_without_particles", xWithout)) << "frame " << rx.m_uFrame;
		Test_Picture xWith;
		ASSERT_TRUE(Test_ReadPNG(std::string(Test_SourceDir()) + "/Tests/Golden/" + rx.m_szGolden + ".png", xWith));
		ASSERT_EQ(xWith.m_uWidth * xWith.m_uHeight, xWithout.m_uWidth * xWithout.m_uHeight);
		axFlash[i] = FindFlash(xWith, xWithout);
		EXPECT_EQ(FindFlash(xWithout, xWithout).m_uCount, 0u) << "frame " << rx.m_uFrame << ": nothing else in the flash's colour";
		EXPECT_GT(axFlash[i].m_uCount, 2000u) << "frame " << rx.m_uFrame << ": the flash's discs";
		const Differences xDiff = Compare(xWith, xWithout);
		const Seen& rxSeen = kaxSeen[i];
		if (!rxSeen.m_bDrawn)
		{
			EXPECT_EQ(xDiff.m_uCount, 0u) << "frame " << rx.m_uFrame << ": no particle is drawn";
			continue;
		}
		EXPECT_GT(xDiff.m_uCount, 100u) << "frame " << rx.m_uFrame << ": the particles drawn";
		EXPECT_GE(xDiff.m_uX0, rxSeen.m_uX0) << "frame " << rx.m_uFrame;
		EXPECT_GE(xDiff.m_uY0, rxSeen.m_uY0) << "frame " << rx.m_uFrame;
		EXPECT_LE(xDiff.m_uX1, rxSeen.m_uX1) << "frame " << rx.m_uFrame;
		EXPECT_LE(xDiff.m_uY1, rxSeen.m_uY1) << "frame " << rx.m_uFrame;
	}
	// The burst at two ages: at frame 180 its discs, grown and drifted further apart, cover more of the
	// picture than at 90. At 150 its discs before the floor carry the ink outline.
	const Flash &rxA = axFlash[0], &rxB = axFlash[1], &rxC = axFlash[2];
	EXPECT_GT(rxB.m_uCount, rxA.m_uCount * 2);
	EXPECT_GT(rxB.m_uX1 - rxB.m_uX0, rxA.m_uX1 - rxA.m_uX0);
	EXPECT_GT(rxB.m_uY1 - rxB.m_uY0, rxA.m_uY1 - rxA.m_uY0);
	EXPECT_GT(rxC.m_uInk, 30u) << "the ink outline round the flash at frame 150";
}
