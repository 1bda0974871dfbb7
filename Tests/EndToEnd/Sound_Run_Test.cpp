// The executable's sound: the demo run as "make run" does it, with "--audio-out", twice (the two runs
// that the tests of the demo run share, Test_TheDemoRun.h). The sound system loads the core sounds and the level's with nothing refused, the second, shorter run writes the first
// one's sound, byte for byte (sound is as deterministic as the frames), and the level's hum is heard from
// its first frames at the ambience channel's volume until, two seconds in, the level's time trigger sets
// the mixer's preset "quiet" and the hum falls to a quarter over one second. The level's looping fountain
// effect sings its looping 880 Hz tone from its first frame on, beside the hum, unchanged by the preset.
// The level's streamed ambience and interactive music, heard by the strongest frequency of stretches
// between 280 Hz and 850 Hz: the hall's 300 Hz rising over its first half second
// until the music starts one second in and takes the ramp's stream; the track's 500 Hz intro
// for two seconds, its 600 Hz ambient loop, the 700 Hz move to tension on the loop's first bar line after
// the tension request six seconds in, and the 800 Hz tension loop after it. The whole mix stays below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Tests/Support/Test_RunProgram.h"
#include "Tests/Support/Test_DemoDiscSound.h"
#include "Tests/Support/Test_TheDemoRun.h"

namespace
{
constexpr size_t kuSoundPerSecond_SoundRun = 32000;
constexpr f32 kfLowestMusic = 280.0f, kfHighestMusic = 850.0f;
constexpr f32 kfLowestTone = 450.0f; // the music's lowest tone is 500 Hz, the streams' 300 and 350

f32 SecondsBetween(size_t uFrom, size_t uTo) { return f32(uTo - uFrom) / f32(kuSoundPerSecond_SoundRun); }
} // namespace

TEST(Sound_Run, TheDemoRunWritesTheSameSoundTwice)
{
	std::string axWavs[2];
	for (int i = 0; i < 2; ++i)
	{
		// The second run, shorter, is checked against the first one's start.
		const Test_TheDemoRun xRun = Test_RunTheDemo(i == 0 ? 600 : 300);
		const Test_ProgramResult& x = *xRun.m_pxResult;
		const std::string xWav = xRun.m_xFolder + "/out.wav";
		ASSERT_EQ(x.m_iExitStatus, 0) << x.m_xStderr;
		EXPECT_NE(Test_FilesOpened(x).find("Opening Sounds\\GmSnd.klvBE"), std::string::npos) << "the core sounds";
		EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/loads.txt"), "") << "nothing refused";
		EXPECT_EQ(Test_ReadFile(x.m_xDir + "/vandrels/logfiles/failed_sounds_log.txt"), "") << "no sample failed";
		axWavs[i] = Test_ReadFile(xWav);
	}
	ASSERT_GT(axWavs[0].size(), 44u + 600u * 533u * 4u) << "at least the run's 600 frames of sound";
	ASSERT_GT(axWavs[1].size(), 44u + 300u * 533u * 4u);
	EXPECT_TRUE(std::equal(axWavs[1].begin() + 44, axWavs[1].end(), axWavs[0].begin() + 44)) << "the same bytes";

	// The hum (a 440 Hz sine at half amplitude) plays on the ambience channel (0.5) and is not placed: it
	// reaches each side as 0.5 x 0.5 x 0.757 (the voice's 0.75 in the mixer's steps) x 0.707 (centred).
	const std::vector<f32> afLeft = Test_WavLeft(axWavs[0]);
	size_t uFirst = 0;
	while (uFirst < afLeft.size() && afLeft[uFirst] == 0.0f)
		++uFirst;
	ASSERT_LT(uFirst + 4 * kuSoundPerSecond_SoundRun + 3200, afLeft.size()) << "four seconds of sound after the first";
	const f32 fExpected = 0.5f * 0.5f * 0.757f * 0.707f;
	for (size_t uAt : {uFirst + 3200, uFirst + kuSoundPerSecond_SoundRun / 2, uFirst + kuSoundPerSecond_SoundRun * 18 / 10})
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 440.0f, uAt, 3200), fExpected, 0.01f) << "at sample " << uAt;

	// Two seconds in, "quiet" fades the ambience channel from 0.5 to 0.125 over one second: halfway down
	// at 2.5 s, a quarter from 3 s on (looked at away from 4 s, where the greeting's first line ends and
	// the hall's ambience stream starts again; the script presses the pause button at 8.5 s).
	const struct
	{
		size_t m_uTenths; // the stretch's middle, in tenths of a second after the first sound
		f32 m_fShare;	  // of the hum's first amplitude
	} axFall[] = {{25, 0.625f}, {35, 0.25f}, {42, 0.25f}};
	for (const auto& rx : axFall)
	{
		const size_t uAt = uFirst + kuSoundPerSecond_SoundRun * rx.m_uTenths / 10 - 1600;
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 440.0f, uAt, 3200), fExpected * rx.m_fShare, 0.005f)
			<< "at " << rx.m_uTenths << " tenths of a second";
	}

	// The fountain's tone: started a frame after the hum, then the strongest frequency above the music
	// (800 Hz at most) and the footsteps (from one second in Tovik walks under the demo script, his 220
	// and 330 Hz steps beside it) while the hum falls; its sound loops with no delay, so it is never
	// played again, and its level moves only a little as the listener, the camera behind Tovik, walks
	// with him.
	const f32 fTone = Test_ToneAmplitude(afLeft, 880.0f, uFirst + kuSoundPerSecond_SoundRun / 2, 3200);
	EXPECT_GT(fTone, 0.1f);
	EXPECT_GT(Test_ToneAmplitude(afLeft, 880.0f, uFirst, 3200), 0.5f * fTone) << "in the first tenth of a second";
	for (size_t uTenths : {1, 18, 25, 38})
	{
		const size_t uAt = uFirst + kuSoundPerSecond_SoundRun * uTenths / 10;
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, 880.0f, uAt, 3200), fTone, 0.1f * fTone) << "at " << uTenths << " tenths";
		EXPECT_NEAR(Test_DominantFrequency(afLeft, uAt, 3200, 850.0f, 2000.0f), 880.0f, 5.0f) << "at " << uTenths << " tenths";
	}

	// The ambience: streams of 0.3 of full scale at the streams' headroom of 0.75, shared by where camera
	// 0 stands. It films Tovik, whom local player 1000 took at the level start, from behind his start
	// point, outside the ramp's zone: the hall's stream is whole and the ramp's next to nothing. The
	// hall's rises over the 0.5 s fade-in.
	const f32 fStreams = 0.3f * 0.75f;
	const f32 fHall = fStreams, fRamp = 0.03f * fStreams;
	const f32 afRising[] = {Test_ToneAmplitude(afLeft, 300.0f, uFirst, 1600),
							Test_ToneAmplitude(afLeft, 300.0f, uFirst + kuSoundPerSecond_SoundRun / 4, 1600),
							Test_ToneAmplitude(afLeft, 300.0f, uFirst + kuSoundPerSecond_SoundRun * 6 / 10, 3200)};
	EXPECT_LT(afRising[0], 0.2f * fHall) << "from the first frames, fading in";
	EXPECT_GT(afRising[0], 0.0f);
	EXPECT_NEAR(afRising[1], 0.55f * fHall, 0.1f * fHall) << "half-way up";
	EXPECT_NEAR(afRising[2], fHall, 0.005f) << "whole after half a second";
	EXPECT_LT(Test_ToneAmplitude(afLeft, 350.0f, uFirst + kuSoundPerSecond_SoundRun * 6 / 10, 3200), fRamp);
	EXPECT_EQ(Test_DominantFrequency(afLeft, uFirst + kuSoundPerSecond_SoundRun * 6 / 10, 3200, kfLowestMusic, kfHighestMusic), 300.0f);

	// The music, 0.3 of full scale at the headroom: the intro from the trigger one second in; the
	// ramp's stream gone as it starts (two streams in all), the hall's staying.
	const f32 fMusic = 0.3f * 0.75f;
	const size_t uIntro = Test_ToneOnset(afLeft, 500.0f, 0.5f * fMusic, uFirst);
	EXPECT_NEAR(SecondsBetween(uFirst, uIntro), 1.0f, 0.1f) << "the intro one second in";
	EXPECT_LT(Test_ToneAmplitude(afLeft, 350.0f, uIntro + kuSoundPerSecond_SoundRun / 10, 3200), fRamp)
		<< "the ramp's stream given up (next to nothing already where the camera stands)";
	EXPECT_NEAR(Test_ToneAmplitude(afLeft, 300.0f, uIntro + kuSoundPerSecond_SoundRun / 2, 3200), fHall, 0.01f)
		<< "the hall's kept, the camera walking with Tovik";
	// Then the ambient loop after the intro's two seconds; the move to tension on the loop's first bar
	// line (8 beats at 120 BPM: 4 s after the loop's start) after the request at six seconds, not at
	// the request; the tension loop after the move's two seconds.
	const size_t uAmbient = Test_ToneOnset(afLeft, 600.0f, 0.5f * fMusic, uIntro);
	const size_t uMove = Test_ToneOnset(afLeft, 700.0f, 0.5f * fMusic, uAmbient);
	const size_t uTension = Test_ToneOnset(afLeft, 800.0f, 0.5f * fMusic, uMove);
	EXPECT_NEAR(SecondsBetween(uIntro, uAmbient), 2.0f, 0.1f);
	EXPECT_GT(SecondsBetween(uFirst, uMove), 6.5f) << "not at the request";
	EXPECT_NEAR(SecondsBetween(uAmbient, uMove), 4.0f, 0.1f) << "on the bar line, within a stretch's length";
	EXPECT_NEAR(SecondsBetween(uMove, uTension), 2.0f, 0.1f);
	ASSERT_LT(uTension + kuSoundPerSecond_SoundRun / 2, afLeft.size());
	const struct
	{
		size_t m_uAt;
		f32 m_fFrequency;
	} axHeard[] = {{uIntro + kuSoundPerSecond_SoundRun, 500.0f},	  {uAmbient + kuSoundPerSecond_SoundRun / 2, 600.0f},
				   {uMove - kuSoundPerSecond_SoundRun / 4, 600.0f},	  {uMove + kuSoundPerSecond_SoundRun / 2, 700.0f},
				   {uTension - kuSoundPerSecond_SoundRun / 4, 700.0f}, {uTension + kuSoundPerSecond_SoundRun / 4, 800.0f}};
	for (const auto& rx : axHeard)
	{
		// The hall's whole stream is about as loud as the music: the music is looked for among its tones.
		EXPECT_EQ(Test_DominantFrequency(afLeft, rx.m_uAt, 3200, kfLowestTone, kfHighestMusic), rx.m_fFrequency)
			<< "at " << SecondsBetween(uFirst, rx.m_uAt) << " s";
		EXPECT_NEAR(Test_ToneAmplitude(afLeft, rx.m_fFrequency, rx.m_uAt, 3200), fMusic, 0.005f)
			<< "at " << SecondsBetween(uFirst, rx.m_uAt) << " s";
	}
}

// The whole mix has headroom: with the music, the hall's ambience, the hum, the fountain, the greeting and
// the footsteps together (Tovik's, and those of the enemy and the companion, the same tone, when they
// walk near the listener in step with him), no sample of the run reaches full scale (a clipped sample is
// one at -32768 or 32767), and the loudest stays below 95% of it.
TEST(Sound_Run, TheDemoRunsMixNeverReachesFullScale)
{
	const Test_TheDemoRun xRun = Test_RunTheDemo(600);
	ASSERT_EQ(xRun.m_pxResult->m_iExitStatus, 0) << xRun.m_pxResult->m_xStderr;
	const std::string xWav = Test_ReadFile(xRun.m_xFolder + "/out.wav");
	ASSERT_GT(xWav.size(), 44u + 600u * 533u * 4u);
	s32 iPeak = 0;
	size_t uClipped = 0;
	for (size_t i = 44; i + 1 < xWav.size(); i += 2)
	{
		const s32 iSample = s16(u16(u8(xWav[i])) | u16(u8(xWav[i + 1])) << 8);
		iPeak = std::max(iPeak, std::abs(iSample));
		uClipped += iSample == -32768 || iSample == 32767;
	}
	EXPECT_EQ(uClipped, 0u);
	EXPECT_LT(iPeak, 31128) << "the loudest sample";
}
