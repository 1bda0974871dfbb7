// Streams: handles and their reuse, the stream path of a name, a new stream paused at its start at
// 0.75, play, pause, resume, stop and release, the end of a movie that loops and of one that does not (once its sound has played out),
// the volumes sent, and the platform's checks. Movie voices: a movie-backed sample heard through the
// sound system, freed when a one-shot ends, its volume, and closing its file.
#include <gtest/gtest.h>

#include <cstring>

#include "Host/AX/Host_AXMixer.h"
#include "Host/AX/ax.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OSTime.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Kelvo/Wii/Sound/Kelvo_Wii_Sound.h"
#include "Kelvo/Wii/Sound/Kelvo_Wii_StreamSound.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MovieWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
typedef Kelvo_Sound_System S_StreamSound;
typedef Kelvo_Wii_StreamSound StreamSound;
constexpr s64 kiFrame30 = OS_TIMER_CLOCK / 30;

// Sound only: three frames at 30 a second and a 250 Hz tone at half amplitude, 8,000 frames a second.
std::vector<u8> ToneMovie(u32 uFrames = 3)
{
	Tool_MovieWriter::Movie x;
	x.m_uSoundOnlyFrames = uFrames;
	x.m_uSoundRate = 8000;
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fFrequency = 250.0f;
	xTone.m_fAmplitude = 0.5f;
	xTone.m_fSeconds = f32(uFrames) / 30.0f;
	xTone.m_uSampleRate = 8000;
	x.m_asSound = Tool_SoundSampleWriter::ToneSamples(xTone);
	return Tool_MovieWriter::Write(x);
}

class Kelvo_Wii_StreamSoundTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		m_xSound.Disc().Write("music/one.bik", ToneMovie());
		m_xSound.Disc().Write("music/two.bik", ToneMovie());
	}
	void TearDown() override
	{
		for (s32 i = S_StreamSound::GetNumberOfStreamingSoundsInUse() - 1; i >= 0; --i)
			S_StreamSound::ReleaseStreamingSound(i);
		Host_TimeSetVirtual(m_bWasVirtual);
	}
	// The time of one frame at 30 a second, then the platform's frame update.
	static void NextFrame()
	{
		Host_TimeAdvance(kiFrame30);
		StreamSound::Update();
	}
	static HBINK Movie(s32 iHandle) { return StreamSound::s_axStreamingSounds[iHandle].m_pxBinkHandle; }

	Test_SoundSystem m_xSound;
	bool m_bWasVirtual = false;
};
} // namespace

TEST_F(Kelvo_Wii_StreamSoundTest, TheStreamPathReplacesOrAddsTheExtensionAndTurnsBackslashes)
{
	const struct
	{
		const char* m_szName;
		const char* m_szPath; // null: refused
	} axCases[] = {
		{"sounds\\music\\theme.wav", "sounds/music/theme.bik"},
		{"sounds\\music\\theme", "sounds/music/theme.bik"},
		{"a.b.c", "a.b.bik"},
		{"plain.", "plain.bik"},
	};
	char szPath[StreamSound::kuMaxPathBytes];
	for (const auto& rxCase : axCases)
	{
		ASSERT_TRUE(StreamSound::MakePath(rxCase.m_szName, szPath)) << rxCase.m_szName;
		EXPECT_STREQ(szPath, rxCase.m_szPath);
	}
	EXPECT_TRUE(StreamSound::MakePath(std::string(251, 'x').c_str(), szPath)) << "251 characters and \".bik\" fill 256 bytes";
	EXPECT_EQ(std::strlen(szPath), 255u);
	EXPECT_FALSE(StreamSound::MakePath(std::string(252, 'x').c_str(), szPath));
	EXPECT_EQ(S_StreamSound::CreateStreamingSound(std::string(300, 'x').c_str(), SoundGroup_Music), -1) << "no handle kept";
	EXPECT_EQ(S_StreamSound::GetNumberOfStreamingSoundsInUse(), 0);
}

TEST_F(Kelvo_Wii_StreamSoundTest, HandlesGoOutInOrderAThirdIsRefusedAndReleasedOnesComeBack)
{
	EXPECT_EQ(S_StreamSound::CreateStreamingSound("music\\none.wav", SoundGroup_Music), -1) << "no such movie";
	EXPECT_TRUE(m_xSound.Disc().LastLogLineHas("music/none.bik: stream not opened", {"cannot be opened"}))
		<< "the missing file in the load log";
	EXPECT_EQ(S_StreamSound::GetNumberOfStreamingSoundsInUse(), 0);
	const s32 iOne = S_StreamSound::CreateStreamingSound("music\\one.wav", SoundGroup_Music);
	const s32 iTwo = S_StreamSound::CreateStreamingSound("music\\two", SoundGroup_SoundFX);
	EXPECT_EQ(iOne, 0);
	EXPECT_EQ(iTwo, 1);
	EXPECT_EQ(S_StreamSound::CreateStreamingSound("music\\one", SoundGroup_Music), -1) << "both handles taken";
	EXPECT_EQ(StreamSound::s_axStreamingSounds[1].m_eSoundGroup, SoundGroup_SoundFX);
	// Created, never played: paused at its first frame, at 0.75 of full volume.
	for (s32 i : {iOne, iTwo})
	{
		ASSERT_NE(Movie(i), nullptr);
		EXPECT_TRUE(Host_BinkIsPaused(Movie(i)));
		EXPECT_EQ(Host_BinkGetVolume(Movie(i)), 24576);
	}
	NextFrame();
	EXPECT_EQ(Movie(iOne)->FrameNum, 1u);
	EXPECT_FLOAT_EQ(S_StreamSound::GetStreamingSoundLength(iOne), 0.1f);
	S_StreamSound::ReleaseStreamingSound(iOne);
	EXPECT_EQ(Movie(iOne), nullptr);
	EXPECT_EQ(S_StreamSound::CreateStreamingSound("music\\two", SoundGroup_Music), iOne) << "reused";
}

TEST_F(Kelvo_Wii_StreamSoundTest, PlayPauseResumeStopAndTheEndOfAMovieThatLoopsOrNot)
{
	const s32 iOnce = S_StreamSound::CreateStreamingSound("music\\one", SoundGroup_Music);
	const s32 iLoop = S_StreamSound::CreateStreamingSound("music\\two", SoundGroup_Music);
	S_StreamSound::PlayStreamingSound(iOnce, false, false);
	S_StreamSound::PlayStreamingSound(iLoop, true, false);
	EXPECT_FALSE(Host_BinkIsPaused(Movie(iOnce)));
	Host_AXMixerReset();
	EXPECT_NEAR(Test_ToneAmplitude(Test_RenderSound(1536).m_afLeft, 250.0f, 0, 1536), 2 * 0.5f * 0.75f, 0.01f)
		<< "both at 0.75";
	StreamSound::Update(); // frame 1 shown
	NextFrame();
	EXPECT_NEAR(S_StreamSound::GetStreamingSoundPosition(iOnce), 0.1f * 3 / 3, 1e-6f) << "frame 3 of 3 current";
	EXPECT_FALSE(S_StreamSound::StreamingSoundIsFinished(iOnce));
	NextFrame();
	EXPECT_FALSE(S_StreamSound::StreamingSoundIsFinished(iOnce)) << "its last frame shown, its sound still to play";
	EXPECT_FALSE(Host_BinkIsPaused(Movie(iOnce)));
	Test_RenderSound(2000); // the rest of its 0.1 s
	StreamSound::Update();
	EXPECT_TRUE(S_StreamSound::StreamingSoundIsFinished(iOnce)) << "its sound played out";
	EXPECT_TRUE(Host_BinkIsPaused(Movie(iOnce)));
	EXPECT_EQ(Movie(iOnce)->FrameNum, 1u) << "back at the start";
	for (int i = 0; i < 10; ++i)
		NextFrame();
	EXPECT_FALSE(S_StreamSound::StreamingSoundIsFinished(iLoop));
	EXPECT_FALSE(Host_BinkIsPaused(Movie(iLoop)));
	S_StreamSound::PlayStreamingSound(iOnce, false, false);
	EXPECT_FALSE(S_StreamSound::StreamingSoundIsFinished(iOnce)) << "playing again clears it";

	S_StreamSound::PauseStreamingSound(iLoop);
	EXPECT_TRUE(Host_BinkIsPaused(Movie(iLoop)));
	S_StreamSound::ResumeStreamingSound(iLoop);
	EXPECT_FALSE(Host_BinkIsPaused(Movie(iLoop)));
	NextFrame();
	S_StreamSound::StopStreamingSound(iLoop);
	EXPECT_TRUE(Host_BinkIsPaused(Movie(iLoop)));
	EXPECT_EQ(Movie(iLoop)->FrameNum, 1u);
	S_StreamSound::ResumeStreamingSound(iLoop);
	S_StreamSound::EnsureAllStreamingSoundsAreStopped();
	EXPECT_TRUE(Host_BinkIsPaused(Movie(iOnce)));
	EXPECT_TRUE(Host_BinkIsPaused(Movie(iLoop)));
}

// Three frames of a step at half full scale, 800 samples at 8 kHz: the last frame falls due 1/15 s in,
// a frame's time before the sound's end. Mixed a frame at a time, all of the 0.1 s is heard, none cut
// at the last picture; the stream ends at the first update after its last sample, or, with no mixer
// running, once the sound's length has passed since its last picture.
TEST_F(Kelvo_Wii_StreamSoundTest, AStreamThatDoesNotLoopPlaysItsSoundToTheLastSampleThenEnds)
{
	Tool_MovieWriter::Movie xStep;
	xStep.m_uSoundOnlyFrames = 3;
	xStep.m_uSoundRate = 8000;
	xStep.m_asSound.assign(800, 16384);
	m_xSound.Disc().Write("music/step.bik", Tool_MovieWriter::Write(xStep));
	const s32 iOnce = S_StreamSound::CreateStreamingSound("music\\step", SoundGroup_Music);
	S_StreamSound::PlayStreamingSound(iOnce, false, false);
	Host_AXMixerReset();
	StreamSound::Update();
	u32 uHeard = 0, uFrames = 0;
	for (; uFrames < 10 && !S_StreamSound::StreamingSoundIsFinished(iOnce); ++uFrames)
	{
		for (f32 f : Test_RenderSound(1067).m_afLeft)
			uHeard += f != 0.0f;
		NextFrame();
	}
	EXPECT_EQ(uHeard, 3200u) << "0.1 s at 32,000 frames a second";
	EXPECT_EQ(uFrames, 3u) << "ended at the update after its sound";

	S_StreamSound::PlayStreamingSound(iOnce, false, false);
	for (uFrames = 0; uFrames < 10 && !S_StreamSound::StreamingSoundIsFinished(iOnce); ++uFrames)
		NextFrame();
	EXPECT_EQ(uFrames, 5u) << "unmixed: the last picture at 2/30 s, then its 1/30 s of sound and a 60th";
}

TEST_F(Kelvo_Wii_StreamSoundTest, VolumesTakeTheHeadroomAndGroupChangesOverrideThem)
{
	const s32 iMusic = S_StreamSound::CreateStreamingSound("music\\one", SoundGroup_Music);
	const s32 iEffects = S_StreamSound::CreateStreamingSound("music\\two", SoundGroup_SoundFX);
	const struct
	{
		f32 m_fVolume;
		s32 m_iSent;
	} axCases[] = {{1.0f, 24576}, {0.5f, 12288}, {2.0f, 32768}, {0.0f, 0}};
	for (const auto& rxCase : axCases)
	{
		S_StreamSound::StreamingSoundSetVolume(iMusic, rxCase.m_fVolume);
		EXPECT_EQ(Host_BinkGetVolume(Movie(iMusic)), rxCase.m_iSent) << rxCase.m_fVolume;
	}
	const f32 fMusic = S_StreamSound::s_fSoundGroupVolume[SoundGroup_Music], fEffects = S_StreamSound::s_fSoundGroupVolume[SoundGroup_SoundFX];
	S_StreamSound::Platform_SetSoundGroupVolume(SoundGroup_Music, 0.5f);
	EXPECT_EQ(Host_BinkGetVolume(Movie(iMusic)), 10650) << "32768 x 0.65 x 0.5";
	EXPECT_EQ(Host_BinkGetVolume(Movie(iEffects)), s32(32768 * fEffects + 0.5f)) << "its own group's";
	S_StreamSound::Platform_SetSoundGroupVolume(SoundGroup_SoundFX, 0.0f);
	EXPECT_EQ(Host_BinkGetVolume(Movie(iEffects)), 100) << "at least 100";
	S_StreamSound::Platform_SetSoundGroupVolume(SoundGroup_Music, fMusic / 0.65f);
	S_StreamSound::Platform_SetSoundGroupVolume(SoundGroup_SoundFX, fEffects);
	S_StreamSound::s_fSoundGroupVolume[SoundGroup_Music] = fMusic;
}

TEST_F(Kelvo_Wii_StreamSoundTest, ThePlatformIgnoresHandlesOutsideItsTwoSlots)
{
	EXPECT_FALSE(S_StreamSound::Platform_CreateStreamingSound(2, "music\\one", SoundGroup_Music));
	EXPECT_FALSE(S_StreamSound::Platform_CreateStreamingSound(-1, "music\\one", SoundGroup_Music));
	for (s32 i : {-1, 2})
	{
		S_StreamSound::Platform_PlayStreamingSound(i, true, false);
		S_StreamSound::Platform_StopStreamingSound(i);
		S_StreamSound::Platform_PauseStreamingSound(i);
		S_StreamSound::Platform_ResumeStreamingSound(i);
		S_StreamSound::Platform_SetStreamingSoundVolume(i, 1.0f);
		S_StreamSound::Platform_ReleaseStreamingSound(i);
		EXPECT_EQ(S_StreamSound::GetStreamingSoundLength(i), 0.0f);
		EXPECT_EQ(S_StreamSound::GetStreamingSoundPosition(i), 0.0f);
		EXPECT_FALSE(S_StreamSound::StreamingSoundIsFinished(i));
	}
	EXPECT_TRUE(S_StreamSound::StreamingSoundIsReady(-1));
	EXPECT_EQ(S_StreamSound::GetStreamingSoundLength(0), 0.0f) << "a slot without a movie";
	EXPECT_TRUE(Kelvo_Wii_Bink::s_bInitialised);
	Kelvo_Wii_Bink::s_bInitialised = false;
	AXSetCompressor(1);
	Kelvo_Wii_Bink::Initialise();
	EXPECT_EQ(Host_AXGetCompressor(), 0u) << "the compressor off";
	AXSetCompressor(1);
	Kelvo_Wii_Bink::Initialise();
	EXPECT_EQ(Host_AXGetCompressor(), 1u) << "once a run";
}

// A movie-backed sample (the movie is the entry) heard through the sound system: a one-shot is freed
// once its movie ends, a looping one plays on; two samples of one file share the file's index.
TEST_F(Kelvo_Wii_StreamSoundTest, MovieBackedSamplesPlayThroughTheSoundSystem)
{
	Tool_ChunkWriter xFile;
	Tool_SoundSampleWriter::WriteSample(xFile, 600, "movie_once", ToneMovie());
	Tool_SoundSampleWriter::WriteSample(xFile, 601, "movie_loop", ToneMovie(), true);
	ASSERT_TRUE(m_xSound.Disc().LoadChunkFile("movies.klv", xFile.Terminator().Data()));
	const s32 iFileIndex = g_xSoundFileTree.FindIndex("movies.klv");
	EXPECT_GE(iFileIndex, 0);

	s32 iLoop = S_StreamSound::CreateSound(601);
	ASSERT_TRUE(S_StreamSound::PlaySound(iLoop, true));
	const s32 iVoice = S_StreamSound::GetActiveSound(iLoop)->m_iPlayingSoundHandle;
	ASSERT_GE(iVoice, 0);
	EXPECT_FALSE(g_abActiveSoundTypes[iVoice]) << "a movie voice";
	EXPECT_EQ(g_axSoundFileData[S_StreamSound::GetActiveSound(iLoop)->m_iLoadedSoundIndex].m_iFileIndex, iFileIndex);
	EXPECT_EQ(S_StreamSound::PlatformSetSoundVolumePanAndFade(iVoice, 0.5f, 0.0f, 0.0f), 1);
	EXPECT_EQ(Host_BinkGetVolume(g_axActiveBinks[iVoice].m_pxBinkHandle), 16384) << "32768 x volume";
	Host_AXMixerReset(); // no block rendered before
	const Test_Stereo xOut = Test_RenderSound(1536);
	EXPECT_NEAR(Test_ToneAmplitude(xOut.m_afLeft, 250.0f, 0, 1536), 0.25f, 0.01f);
	EXPECT_NEAR(Test_ToneAmplitude(xOut.m_afRight, 250.0f, 0, 1536), 0.25f, 0.01f) << "pan and fade not applied";
	S_StreamSound::DestroySound(iLoop);
	EXPECT_EQ(g_axActiveBinks[iVoice].m_pxBinkHandle, nullptr) << "closed with its file";

	const s32 iActive = S_StreamSound::GetNumberOfActiveSounds();
	ASSERT_TRUE(S_StreamSound::PlayOneShotSound(600, nullptr, -1.0f, -1.0f, 1.0f, 1.0f));
	EXPECT_EQ(S_StreamSound::GetNumberOfActiveSounds(), iActive + 1);
	for (int i = 0; i < 8 && S_StreamSound::GetNumberOfActiveSounds() > iActive; ++i)
	{
		Host_TimeAdvance(kiFrame30);
		S_StreamSound::Update();
	}
	EXPECT_EQ(S_StreamSound::GetNumberOfActiveSounds(), iActive) << "the one-shot ended and was freed";
	EXPECT_EQ(Host_BinkOpenMovies(), 0u);
}
