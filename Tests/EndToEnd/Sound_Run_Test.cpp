// The executable's sound: the demo run as "make run" does it, with "--audio-out", twice. The sound
// system loads the core sounds and the level's with nothing refused, the two runs write the same WAV,
// byte for byte (sound is as deterministic as the frames), and the level's hum is heard from its first
// frames at the ambience channel's volume until, two seconds in, the level's time trigger sets the
// mixer's preset "quiet" and the hum falls to a quarter over one second. The level's looping fountain
// effect sings its looping 880 Hz tone from its first frame on, beside the hum, unchanged by the preset.
#include <gtest/gtest.h>

#include <cstring>

#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_Sound.h"

namespace
{
constexpr size_t kuWavHeader = 44;
constexpr size_t kuSoundPerSecond = 32000;

// The left side of a 16-bit stereo WAV, scaled to -1 to 1.
std::vector<f32> LeftOf(const std::string& xWav)
{
	std::vector<f32> af;
	for (size_t i = kuWavHeader; i + 4 <= xWav.size(); i += 4)
	{
		s16 s;
		std::memcpy(&s, xWav.data() + i, 2);
		af.push_back(f32(s) / 32768.0f);
	}
	return af;
}
} // namespace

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

	// The hum (a 440 Hz sine at half amplitude) plays on the ambience channel (0.5) and is not placed: it
	// reaches each side as 0.5 x 0.5 x 0.757 (the voice's 0.75 in the mixer's steps) x 0.707 (centred).
	const std::vector<f32> afLeft = LeftOf(axWavs[0]);
	size_t uFirst = 0;
	while (uFirst < afLeft.size() && afLeft[uFirst] == 0.0f)
		++uFirst;
	ASSERT_LT(uFirst + 4 * kuSoundPerSecond + 3200, afLeft.size()) << "four seconds of sound after the first";
	const f32 fExpected = 0.5f * 0.5f * 0.757f * 0.707f;
	for (size_t uAt : {uFirst + 3200, uFirst + kuSoundPerSecond / 2, uFirst + kuSoundPerSecond * 18 / 10})
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 440.0f, uAt, 3200), fExpected, 0.01f) << "at sample " << uAt;

	// Two seconds in, "quiet" fades the ambience channel from 0.5 to 0.125 over one second: halfway down
	// at 2.5 s, a quarter from 3 s on.
	const struct
	{
		size_t m_uTenths; // the stretch's middle, in tenths of a second after the first sound
		f32 m_fShare;	  // of the hum's first amplitude
	} axFall[] = {{25, 0.625f}, {35, 0.25f}, {40, 0.25f}};
	for (const auto& rx : axFall)
	{
		const size_t uAt = uFirst + kuSoundPerSecond * rx.m_uTenths / 10 - 1600;
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 440.0f, uAt, 3200), fExpected * rx.m_fShare, 0.005f)
			<< "at " << rx.m_uTenths << " tenths of a second";
	}

	// The fountain's tone: started a frame after the hum, then the strongest frequency with its level
	// steady (its sound loops with no delay, so it is never played again) while the hum falls.
	const f32 fTone = Test_ToneAmplitude(afLeft, 880.0f, uFirst + kuSoundPerSecond / 2, 3200);
	EXPECT_GT(fTone, 0.1f);
	EXPECT_GT(Test_ToneAmplitude(afLeft, 880.0f, uFirst, 3200), 0.5f * fTone) << "in the first tenth of a second";
	for (size_t uTenths : {1, 18, 25, 38})
	{
		const size_t uAt = uFirst + kuSoundPerSecond * uTenths / 10;
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 880.0f, uAt, 3200), fTone, 0.02f * fTone) << "at " << uTenths << " tenths";
		EXPECT_NEAR(Test_DominantFrequency(afLeft, uAt, 3200), 880.0f, 5.0f) << "at " << uTenths << " tenths";
	}
}
