// What the executable shows and sounds from its first frame: --screenshot and --dump-frames write the
// shown frames as 640x480 PNGs, --audio-out the sound of the whole run as a WAV file. The first frame
// is black (no display buffer is handed over yet); by the last the development front end shows its
// text. No sound is mixed yet, so the sound is silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Tests/Support/Test_PNG.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
u32 U32At(const std::string& x, size_t i)
{
	return u32(u8(x[i])) | u32(u8(x[i + 1])) << 8 | u32(u8(x[i + 2])) << 16 | u32(u8(x[i + 3])) << 24;
}

void ExpectBlackFrame(const std::string& xPath)
{
	u32 uWidth = 0, uHeight = 0;
	const std::vector<u8> aucRGB = Test_ReadPNG(xPath, uWidth, uHeight);
	EXPECT_EQ(uWidth, 640u) << xPath;
	EXPECT_EQ(uHeight, 480u) << xPath;
	EXPECT_EQ(aucRGB, std::vector<u8>(640 * 480 * 3, 0)) << xPath;
}
} // namespace

TEST(Vandrels_Output, ScreenshotsDumpedFramesAndSoundFromTheFirstFrame)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xShot = xDir + "/shot.png", xFrames = xDir + "/frames", xWav = xDir + "/sound.wav";
	const Test_ProgramResult x = Test_RunVandrels({"--frames", "30", "--screenshot", "0:" + xShot, "--dump-frames",
												   xFrames, "--audio-out", xWav});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;

	ExpectBlackFrame(xShot);
	for (u32 uFrame = 0; uFrame < 30; ++uFrame)
	{
		char acName[32];
		std::snprintf(acName, sizeof(acName), "/frame_%06u.png", uFrame);
		ASSERT_TRUE(std::filesystem::exists(xFrames + acName)) << acName;
	}
	EXPECT_FALSE(std::filesystem::exists(xFrames + "/frame_000030.png")) << "the run ends after frame 29";
	ExpectBlackFrame(xFrames + "/frame_000000.png");
	u32 uWidth = 0, uHeight = 0;
	const std::vector<u8> aucLast = Test_ReadPNG(xFrames + "/frame_000029.png", uWidth, uHeight);
	EXPECT_NE(std::count_if(aucLast.begin(), aucLast.end(), [](u8 uc) { return uc > 128; }), 0) << "the front end's text";

	// 16-bit stereo at 32,000 frames a second, 1/60 s a main-loop frame: 30 frames give 16,000 frames of
	// sound, whatever retraces the start-up waited for before the first frame.
	const std::string xSound = Test_ReadFile(xWav);
	ASSERT_GE(xSound.size(), 44u);
	EXPECT_EQ(xSound.substr(0, 4), "RIFF");
	EXPECT_EQ(U32At(xSound, 24), 32000u);
	EXPECT_EQ(U32At(xSound, 20), 1u | 2u << 16) << "PCM, two channels";
	const u32 uDataBytes = U32At(xSound, 40);
	EXPECT_EQ(xSound.size(), 44u + uDataBytes);
	EXPECT_EQ(uDataBytes, 16000u * 4) << uDataBytes << " bytes of sound";
	EXPECT_EQ(xSound.find_first_not_of('\0', 44), std::string::npos) << "silence";
}

// A run that loads a level: the loading page's frames, drawn inside one main-loop frame, move the clock
// but add no sound, so 100 frames hold exactly 100/60 s: 53,333 frames of sound.
TEST(Vandrels_Output, TheSoundOfARunThatLoadsALevelLastsItsFrames)
{
	const std::string xWav = Test_ScratchDir(Test_CurrentTestName()) + "/sound.wav";
	const Test_ProgramResult x =
		Test_RunVandrels({"--virtual-time", "--exec", "Menu.LoadNamedEpisode Demo", "--frames", "100", "--audio-out", xWav});
	ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
	EXPECT_NE(Test_FilesOpened(x).find("Opening envs\\Demo.wii"), std::string::npos) << "the level was loaded";
	const std::string xSound = Test_ReadFile(xWav);
	ASSERT_GE(xSound.size(), 44u);
	EXPECT_EQ(U32At(xSound, 40), 100u * 32000 / 60 * 4);
	EXPECT_EQ(xSound.size(), 44u + U32At(xSound, 40));
}
