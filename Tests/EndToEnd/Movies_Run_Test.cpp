// The front end's logo movie in the running game: the executable on the demo disc, headless on virtual
// time, loads the front-end level, whose time trigger one second in starts "demo_logo" (320 x 240,
// 60 frames at 30 a second, a white bar crossing a blue field, a 523 Hz tone at half amplitude) full
// screen. Every pass of the movie's loop counts as a frame, so the screenshots and the WAV hold it:
// the level before, a frame part-way and the last frame centred on black, the level after; the tone
// from the movie's start for its two seconds at 32768 x the effects volume (1.0) / 32768 of its own
// level, silence around it; the same bytes on a second run. A third run presses A at the movie's
// first frame: that frame is shown, then the level again at once, and the tone stops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Sound.h"

namespace
{
constexpr size_t kuWavHeader = 44;
constexpr size_t kuSoundPerSecond_MoviesRun = 32000;
constexpr f32 kfSoundPerFrame_MoviesRun = 32000.0f / 60.0f;
constexpr f32 kfTone = 523.0f;
constexpr u32 kuFirstMovieFrame = 62; // the pass that shows the movie's frame 1
constexpr u32 kuLastMovieFrame = 179; // the pass that shows its frame 60

// The movie's picture on screen: 320 x 240 at ((640 - 320) / 2, (480 - 240) / 2).
constexpr u32 kuLeft_MoviesRun = 160, kuTop = 120, kuRight_MoviesRun = 480, kuBottom = 360;

struct Side
{
	std::vector<f32> m_afLeft, m_afRight;
};
// The two sides of a 16-bit stereo WAV, scaled to -1 to 1.
Side SidesOf(const std::string& xWav)
{
	Side x;
	for (size_t i = kuWavHeader; i + 4 <= xWav.size(); i += 4)
	{
		s16 as[2];
		std::memcpy(as, xWav.data() + i, 4);
		x.m_afLeft.push_back(f32(as[0]) / 32768.0f);
		x.m_afRight.push_back(f32(as[1]) / 32768.0f);
	}
	return x;
}
// The first and one past the last sample that is not silent (0, 0 when all are).
std::pair<size_t, size_t> SoundedStretch(const std::vector<f32>& af)
{
	size_t uFirst = 0, uEnd = af.size();
	while (uFirst < af.size() && af[uFirst] == 0.0f)
		++uFirst;
	while (uEnd > uFirst && af[uEnd - 1] == 0.0f)
		--uEnd;
	return uFirst < uEnd ? std::make_pair(uFirst, uEnd) : std::make_pair(size_t(0), size_t(0));
}

Test_ProgramResult RunFrontEnd(const std::string& xDir, const std::string& xName, u32 uFrames, const std::vector<u32>& auShots,
							   const std::string& xInput)
{
	std::vector<std::string> axArgs = {"--headless", "--virtual-time", "--exec", "Menu.LoadNamedEpisode Frontend", "--frames",
									   std::to_string(uFrames), "--audio-out", xDir + "/" + xName + ".wav"};
	for (u32 uFrame : auShots)
	{
		axArgs.push_back("--screenshot");
		axArgs.push_back(std::to_string(uFrame) + ":" + xDir + "/" + xName + "_" + std::to_string(uFrame) + ".png");
	}
	if (!xInput.empty())
	{
		axArgs.push_back("--input");
		axArgs.push_back(xInput);
	}
	return Test_RunVandrels(axArgs);
}

Test_Picture Shot_MoviesRun(const std::string& xDir, const std::string& xName, u32 uFrame)
{
	Test_Picture x;
	EXPECT_TRUE(Test_ReadPNG(xDir + "/" + xName + "_" + std::to_string(uFrame) + ".png", x)) << uFrame;
	return x;
}

// Pixels of the rectangle that are not black (a channel above 24).
u32 LitPixels(const Test_Picture& rx, u32 x0, u32 y0, u32 x1, u32 y1)
{
	u32 u = 0;
	for (u32 y = y0; y < y1 && y < rx.m_uHeight; ++y)
		for (u32 x = x0; x < x1 && x < rx.m_uWidth; ++x)
		{
			const u8* puc = rx.Pixel(x, y);
			u += puc[0] > 24 || puc[1] > 24 || puc[2] > 24;
		}
	return u;
}
} // namespace

TEST(Movies_Run, TheFrontEndsLogoMovieIsSeenHeardAndSkipped)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::vector<u32> auShots = {40, 120, kuLastMovieFrame, 200};
	std::string axWavs[2];
	for (int i = 0; i < 2; ++i)
	{
		const std::string xName = "run" + std::to_string(i);
		const Test_ProgramResult x = RunFrontEnd(xDir, xName, 240, auShots, "");
		ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
		EXPECT_NE(Test_FilesOpened(x).find("Opening FMV/demo_logo.bik"), std::string::npos) << "the movie opened from the disc";
		EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing refused";
		axWavs[i] = Test_ReadFile(xDir + "/" + xName + ".wav");
	}
	ASSERT_EQ(axWavs[0].size(), kuWavHeader + 4 * kuSoundPerSecond_MoviesRun * 4) << "240 frames of sound";
	EXPECT_TRUE(axWavs[0] == axWavs[1]) << "the same bytes on the second run";

	// The pictures: the level (black: it has no camera) before and after; the movie centred on black,
	// its bar at the left part-way through and at the right edge in the last frame.
	const Test_Picture xBefore = Shot_MoviesRun(xDir, "run0", 40), xPartWay = Shot_MoviesRun(xDir, "run0", 120),
					   xLast = Shot_MoviesRun(xDir, "run0", kuLastMovieFrame), xAfter = Shot_MoviesRun(xDir, "run0", 200);
	EXPECT_TRUE(Test_MatchesGolden("movies_frontend_before", xBefore));
	EXPECT_TRUE(Test_MatchesGolden("movies_logo_part_way", xPartWay));
	EXPECT_TRUE(Test_MatchesGolden("movies_logo_last_frame", xLast));
	EXPECT_TRUE(Test_MatchesGolden("movies_frontend_after", xAfter));
	for (const Test_Picture* px : {&xPartWay, &xLast})
	{
		EXPECT_EQ(LitPixels(*px, kuLeft_MoviesRun, kuTop, kuRight_MoviesRun, kuBottom), (kuRight_MoviesRun - kuLeft_MoviesRun) * (kuBottom - kuTop)) << "the movie fills its place";
		EXPECT_EQ(LitPixels(*px, 0, 0, 640, 480), (kuRight_MoviesRun - kuLeft_MoviesRun) * (kuBottom - kuTop)) << "black around it";
	}
	EXPECT_EQ(Test_CountBrightPixels(xLast, kuRight_MoviesRun - 32, kuTop, kuRight_MoviesRun, kuBottom, 200), 32u * 240u) << "the bar at the right edge";
	EXPECT_EQ(Test_CountBrightPixels(xLast, kuLeft_MoviesRun, kuTop, kuRight_MoviesRun - 32, kuBottom, 200), 0u);
	EXPECT_EQ(LitPixels(xBefore, 0, 0, 640, 480), 0u);
	EXPECT_EQ(LitPixels(xAfter, 0, 0, 640, 480), 0u);

	// The sound: silence, then the tone from the movie's first pass for its two seconds (less at most
	// the last frame's thirtieth, as the loop ends once that frame is shown), then silence again.
	// Unplaced, it reaches both sides at its own half amplitude.
	const Side xSides = SidesOf(axWavs[0]);
	const auto [uFirst, uEnd] = SoundedStretch(xSides.m_afLeft);
	EXPECT_NEAR(f32(uFirst), (kuFirstMovieFrame - 1) * kfSoundPerFrame_MoviesRun, kfSoundPerFrame_MoviesRun) << "from the movie's start";
	EXPECT_LE(uEnd - uFirst, 2 * kuSoundPerSecond_MoviesRun);
	EXPECT_GE(uEnd - uFirst, 2 * kuSoundPerSecond_MoviesRun - kuSoundPerSecond_MoviesRun / 30 - size_t(kfSoundPerFrame_MoviesRun)) << "two seconds";
	EXPECT_EQ(SoundedStretch(xSides.m_afRight), std::make_pair(uFirst, uEnd));
	for (size_t uAt : {uFirst + 1600, uFirst + kuSoundPerSecond_MoviesRun, uEnd - 4800})
	{
		EXPECT_NEAR(Test_ToneAmplitude(xSides.m_afLeft, kfTone, uAt, 3200), 0.5f, 0.01f) << "at sample " << uAt;
		EXPECT_NEAR(Test_ToneAmplitude(xSides.m_afRight, kfTone, uAt, 3200), 0.5f, 0.01f) << "at sample " << uAt;
	}

	// Skipped: A pressed in the pass that shows the movie's first frame.
	const std::string xInput = xDir + "/skip.txt";
	{
		FILE* pxFile = std::fopen(xInput.c_str(), "w");
		ASSERT_NE(pxFile, nullptr);
		std::fprintf(pxFile, "0 0 on\n%u 0 buttons=A\n%u 0 buttons=none\n", kuFirstMovieFrame, kuFirstMovieFrame + 1);
		std::fclose(pxFile);
	}
	const Test_ProgramResult xSkip = RunFrontEnd(xDir, "skip", 90, {kuFirstMovieFrame, kuFirstMovieFrame + 1, 80}, xInput);
	ASSERT_EQ(xSkip.m_iExitStatus, 0) << xSkip.m_xStderr;
	const Test_Picture xFirst = Shot_MoviesRun(xDir, "skip", kuFirstMovieFrame);
	EXPECT_EQ(Test_CountBrightPixels(xFirst, kuLeft_MoviesRun, kuTop, kuLeft_MoviesRun + 32, kuBottom, 200), 32u * 240u) << "frame 1: the bar at the left";
	EXPECT_EQ(LitPixels(xFirst, kuLeft_MoviesRun, kuTop, kuRight_MoviesRun, kuBottom), (kuRight_MoviesRun - kuLeft_MoviesRun) * (kuBottom - kuTop));
	EXPECT_TRUE(Test_MatchesPicture("skip_resumed", xBefore, Shot_MoviesRun(xDir, "skip", kuFirstMovieFrame + 1))) << "the level at once";
	EXPECT_TRUE(Test_MatchesPicture("skip_level", xBefore, Shot_MoviesRun(xDir, "skip", 80)));
	const Side xSkipSides = SidesOf(Test_ReadFile(xDir + "/skip.wav"));
	const auto [uSkipFirst, uSkipEnd] = SoundedStretch(xSkipSides.m_afLeft);
	EXPECT_EQ(uSkipFirst, uFirst) << "the same start";
	EXPECT_LE(uSkipEnd, size_t((kuFirstMovieFrame + 1) * kfSoundPerFrame_MoviesRun)) << "the tone stops with the movie";
}
