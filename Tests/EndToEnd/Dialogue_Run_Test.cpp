// The demo disc's dialogue in the running game: the executable, headless on virtual time, loads the
// front-end level, whose logo movie plays one second in, then the demo level from the console once the
// movie is over. Two seconds into the level a time trigger fires the greeting's dialogue trigger, the
// demo actor speaking: "Welcome to the demo." (a 180 Hz voice of 1.5 s) half a second later, then
// "Mind the ramp!\nIt is steep." (260 Hz, 3 s) a second after the first ends, its two pages shown a
// half each, white in the top band. The greeting turns the ambience channel down as it starts and up
// again as it ends. The frames: the movie, each line's page and the level after the greeting; the WAV:
// the movie's 523 Hz, then the two voices at their times and level over the level's ambience and music,
// the same bytes on a second, shorter run.
#include <gtest/gtest.h>

#include <algorithm>

#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_DemoDiscSound.h"

namespace
{
constexpr size_t kuSoundPerSecond = 32000;
constexpr f32 kfSoundPerFrame = 32000.0f / 60.0f;
constexpr u32 kuDemoFrame = 200; // the pass that loads the demo level; its first frame follows
constexpr u32 kuFrames_DialogueRun = 780;
// The second run, through the first line, is checked against the first one's start.
constexpr u32 kuSecondRunFrames = 420;
// The shots: the movie part-way, and the level 3.25 s (the first line), 5.5 s and 7.5 s (the second
// line's pages) and 9 s (after the greeting) after its first frame.
constexpr u32 kuMovieShot = 120, kuLine1Shot = 396, kuPage1Shot = 531, kuPage2Shot = 651, kuAfterShot = 741;
// A voice: 0.4 of full scale swelling between full and half (0.75 on the average over a whole swell of
// 0.2 s) on the effects channel (1.0): the voice's 0.757 in the mixer's steps, centred (0.707), as it
// would be heard within the template's full-volume distance straight ahead. The greeting is placed at
// its speaker, the walker standing at (0, 0, 4), beyond that distance and to one side of Tovik's camera,
// so it is heard somewhat below this.
constexpr f32 kfVoice = 0.4f * 0.75f * 0.757f * 0.707f;
constexpr size_t kuSwell = kuSoundPerSecond / 5;

f32 SecondsBetween(size_t uFrom, size_t uTo) { return f32(uTo - uFrom) / f32(kuSoundPerSecond); }

// White text in the top band, where subtitles are drawn.
u32 SubtitlePixels(const Test_Picture& rx) { return Test_CountBrightPixels(rx, 0, 0, 640, 60, 200); }
} // namespace

TEST(Dialogue_Run, TheDemoGreetingIsHeardAndReadAfterTheFrontEndsMovie)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const u32 auShots[] = {kuMovieShot, kuLine1Shot, kuPage1Shot, kuPage2Shot, kuAfterShot};
	std::string axWavs[2];
	for (int i = 0; i < 2; ++i)
	{
		const std::string xName = "run" + std::to_string(i);
		std::vector<std::string> axArgs = {"--headless",
										   "--virtual-time",
										   "--exec",
										   "Menu.LoadNamedEpisode Frontend",
										   "--exec-at",
										   std::to_string(kuDemoFrame) + ":Menu.LoadNamedEpisode Demo",
										   "--frames",
										   std::to_string(i == 0 ? kuFrames_DialogueRun : kuSecondRunFrames),
										   "--audio-out",
										   xDir + "/" + xName + ".wav"};
		for (u32 uFrame : auShots)
		{
			if (i == 1)
				break;
			axArgs.push_back("--screenshot");
			axArgs.push_back(std::to_string(uFrame) + ":" + xDir + "/" + xName + "_" + std::to_string(uFrame) + ".png");
		}
		const Test_ProgramResult x = Test_RunVandrels(axArgs);
		ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
		EXPECT_NE(Test_FilesOpened(x).find("Opening FMV/demo_logo.bik"), std::string::npos) << "the movie";
		EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\Demo.wii"), std::string::npos) << "then the demo level";
		EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing refused";
		axWavs[i] = Test_ReadFile(xDir + "/" + xName + ".wav");
	}
	ASSERT_GT(axWavs[1].size(), size_t(44 + kuSecondRunFrames * 533 * 4));
	EXPECT_TRUE(std::equal(axWavs[1].begin() + 44, axWavs[1].end(), axWavs[0].begin() + 44))
		<< "the same bytes on the second run";

	// The frames: the movie; each page of the greeting in white in the top band, the first line's
	// beside the level's "Demo level"; nothing there after the greeting.
	Test_Picture axShots[5];
	for (size_t i = 0; i < 5; ++i)
		ASSERT_TRUE(Test_ReadPNG(xDir + "/run0_" + std::to_string(auShots[i]) + ".png", axShots[i])) << auShots[i];
	EXPECT_TRUE(Test_MatchesGolden("dialogue_run_movie", axShots[0]));
	EXPECT_TRUE(Test_MatchesGolden("dialogue_run_line_1", axShots[1]));
	EXPECT_TRUE(Test_MatchesGolden("dialogue_run_line_2_page_1", axShots[2]));
	EXPECT_TRUE(Test_MatchesGolden("dialogue_run_line_2_page_2", axShots[3]));
	EXPECT_TRUE(Test_MatchesGolden("dialogue_run_after", axShots[4]));
	for (size_t i = 1; i < 4; ++i)
		EXPECT_GT(SubtitlePixels(axShots[i]), 300u) << auShots[i];
	EXPECT_NE(SubtitlePixels(axShots[2]), SubtitlePixels(axShots[3])) << "the second page replaces the first";
	EXPECT_EQ(SubtitlePixels(axShots[4]), 0u);

	// The sound: the movie's 523 Hz at its half amplitude from the first sound; the level's from its
	// first frame after the load.
	const std::vector<f32> afLeft = Test_WavLeft(axWavs[0]);
	ASSERT_GE(afLeft.size(), size_t(kuFrames_DialogueRun * kfSoundPerFrame) - 1);
	size_t uFirst = 0;
	while (uFirst < afLeft.size() && afLeft[uFirst] == 0.0f)
		++uFirst;
	EXPECT_NEAR(Test_ToneAmplitude(afLeft, 523.0f, uFirst + kuSoundPerSecond, 3200), 0.5f, 0.01f) << "the movie";
	size_t uLevel = size_t(kuDemoFrame * kfSoundPerFrame);
	while (uLevel < afLeft.size() && afLeft[uLevel] == 0.0f)
		++uLevel;
	EXPECT_LT(SecondsBetween(size_t(kuDemoFrame * kfSoundPerFrame), uLevel), 0.05f) << "the level's sound at once";

	// The first line 2.5 s into the level (the trigger at 2 s, its delay 0.5 s) for its 1.5 s; the
	// second 1 s after it ends, for its 3 s. Each at the voice's level over the ambience's 300 Hz (the
	// hall's two thirds where camera 0 films Tovik, whom local player 1000 took at the level start) and
	// the music's 500 Hz intro, its 600 Hz loop and its 700 Hz move to tension.
	const size_t uLine1 = Test_ToneOnset(afLeft, 180.0f, 0.5f * kfVoice, uLevel);
	const size_t uLine2 = Test_ToneOnset(afLeft, 260.0f, 0.5f * kfVoice, uLine1);
	EXPECT_NEAR(SecondsBetween(uLevel, uLine1), 2.5f, 0.1f);
	EXPECT_NEAR(SecondsBetween(uLine1, uLine2), 2.5f, 0.1f) << "1.5 s of the line, then the 1 s delay";
	ASSERT_LT(uLine2 + 3 * kuSoundPerSecond, afLeft.size());
	const struct
	{
		size_t m_uAt;
		f32 m_fVoice, m_fMusic;
	} axSpoken[] = {{uLine1 + kuSoundPerSecond / 10, 180.0f, 500.0f},
					{uLine1 + kuSoundPerSecond, 180.0f, 600.0f},
					{uLine2 + kuSoundPerSecond / 10, 260.0f, 600.0f},
					{uLine2 + kuSoundPerSecond * 5 / 2, 260.0f, 700.0f}};
	for (const auto& rx : axSpoken)
	{
		SCOPED_TRACE(SecondsBetween(uLevel, rx.m_uAt));
		const f32 fVoice = Test_ToneAmplitude(afLeft, rx.m_fVoice, rx.m_uAt, kuSwell);
		EXPECT_GT(fVoice, 0.6f * kfVoice) << "the voice, placed at its speaker";
		EXPECT_LT(fVoice, kfVoice - 0.005f) << "the voice, placed at its speaker";
		// Camera 0 films Tovik from behind his start point, outside the ramp's zone: the hall's stream whole.
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 300.0f, rx.m_uAt, kuSwell), 0.3f * 0.75f, 0.01f) << "the ambience";
		EXPECT_GT(Test_ToneAmplitude(afLeft, rx.m_fMusic, rx.m_uAt, kuSwell), 0.2f) << "the music";
	}
	for (size_t uAfter : {uLine1 + kuSoundPerSecond * 17 / 10, uLine2 + kuSoundPerSecond * 32 / 10})
		EXPECT_LT(Test_ToneAmplitude(afLeft, 180.0f, uAfter, kuSwell) + Test_ToneAmplitude(afLeft, 260.0f, uAfter, kuSwell), 0.01f)
			<< "each line ends with its voice";
	// The hum on the ambience channel: down to a quarter while the greeting plays, up again over a
	// second from its end.
	const f32 fHum = 0.5f * 0.5f * 0.757f * 0.707f;
	EXPECT_NEAR(Test_ToneAmplitude(afLeft, 440.0f, uLine2, 3200), 0.25f * fHum, 0.005f);
	ASSERT_LT(uLine2 + kuSoundPerSecond * 43 / 10, afLeft.size());
	EXPECT_NEAR(Test_ToneAmplitude(afLeft, 440.0f, uLine2 + kuSoundPerSecond * 42 / 10, 3200), fHum, 0.005f);
}
