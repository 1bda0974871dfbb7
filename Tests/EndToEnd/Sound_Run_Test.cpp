// The executable's sound: the demo run as "make run" does it, with "--audio-out", twice. The sound
// system loads the core sounds and the level's with nothing refused, and the two runs write the same
// WAV, byte for byte: sound is as deterministic as the frames.
#include <gtest/gtest.h>

#include "Tests/Support/Test_RunProgram.h"

TEST(Sound_Run, TheDemoRunWritesTheSameSoundTwice)
{
	const std::string xDir = Test_ScratchDir(Test_CurrentTestName());
	const std::string xInput = std::string(VANDRELS_BINARY_DIR) + "/disc/Input/demo.txt";
	std::string axWavs[2];
	for (int i = 0; i < 2; ++i)
	{
		const std::string xWav = xDir + "/sound" + std::to_string(i) + ".wav";
		const Test_ProgramResult x = Test_RunVandrels({"--headless", "--exec", "Menu.LoadNamedEpisode Demo", "--frames",
													   "300", "--input", xInput, "--audio-out", xWav});
		ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
		EXPECT_NE(x.m_xStderr.find("Opening Sounds\\GmSnd.klvBE"), std::string::npos) << "the core sounds";
		EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing refused";
		EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/failed_sounds_log.txt"), "") << "no sample failed";
		axWavs[i] = Test_ReadFile(xWav);
	}
	ASSERT_GT(axWavs[0].size(), 44u + 300u * 533u * 4u) << "at least the run's 300 frames of sound";
	EXPECT_TRUE(axWavs[0] == axWavs[1]) << "the same bytes";
}
