// Music over real streams: cross-fades of 2 s and of none, stopping with and without a fade, pausing
// and resuming at once and over half a second (a long fade-out shortened), a track that ends, the
// music channel's volume, no free stream, and the queries.
#include <gtest/gtest.h>

#include "Host/OS/Host_Time.h"
#include "Host/OS/OSTime.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Kelvo/Wii/Sound/Kelvo_Wii_StreamSound.h"
#include "Tests/Support/Test_Sound.h"

namespace
{
typedef Kelvo_Music_System M;
typedef M::ActiveTrack T;
typedef Kelvo_Sound_System SoundSystem;

class Kelvo_MusicTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		m_fFrameTime = Kelvo_Timers::s_fFrameTime;
		m_xSound.Disc().Write("music/a.bik", Test_SilentStream(300));
		m_xSound.Disc().Write("music/b.bik", Test_SilentStream(300));
		m_xSound.Disc().Write("music/short.bik", Test_SilentStream(3));
	}
	void TearDown() override
	{
		Kelvo_Timers::s_fFrameTime = m_fFrameTime;
		Host_TimeSetVirtual(m_bWasVirtual);
	}
	// The music's update after a frame of the given length.
	static void Step(f32 fSeconds)
	{
		Kelvo_Timers::s_fFrameTime = fSeconds;
		M::Update();
	}
	static T& Primary() { return M::s_axActiveTracks[M::s_uPrimaryTrack]; }
	static T& Secondary() { return M::s_axActiveTracks[1 - M::s_uPrimaryTrack]; }
	// The volume the slot's stream was last given, 0 to 32768.
	static s32 Sent(const T& rxTrack)
	{
		return Host_BinkGetVolume(Kelvo_Wii_StreamSound::s_axStreamingSounds[rxTrack.m_iStreamingSoundHandle].m_pxBinkHandle);
	}
	static bool Paused(const T& rxTrack)
	{
		return Host_BinkIsPaused(Kelvo_Wii_StreamSound::s_axStreamingSounds[rxTrack.m_iStreamingSoundHandle].m_pxBinkHandle);
	}

	Test_SoundSystem m_xSound;
	f32 m_fFrameTime = 0.0f;
	bool m_bWasVirtual = false;
};
} // namespace

// The old track fades out as 1 - (1 - t)^2 and the new one in as 1 - t^2: half-way both are at 0.75
// (x 0.75 headroom x 32768 = 18432); at the end the old stream is released. Without a cross-fade the
// old track stops at once and the new one is at full volume in the next update.
TEST_F(Kelvo_MusicTest, CrossFadesOfTwoSecondsAndOfNone)
{
	M::Play("music\\a", 1.0f, true, 0.0f);
	Step(0.1f);
	T& rxA = Primary();
	EXPECT_EQ(rxA.m_eState, T::ATS_PLAYING);
	EXPECT_EQ(Sent(rxA), 24576);
	EXPECT_FALSE(Paused(rxA));

	M::Play("music\\b.wav", 1.0f, true, 2.0f);
	EXPECT_EQ(&Secondary(), &rxA);
	EXPECT_EQ(rxA.m_eState, T::ATS_FADING_DOWN);
	EXPECT_EQ(Primary().m_eState, T::ATS_FADING_UP);
	EXPECT_EQ(Primary().m_uFilenameHash, Kelvo_GetHashID("music\\b.wav"));
	Step(1.0f);
	EXPECT_EQ(Sent(rxA), 18432);
	EXPECT_EQ(Sent(Primary()), 18432);
	EXPECT_TRUE(M::IsCurrentTrackFading());
	Step(1.0f);
	EXPECT_EQ(rxA.m_iStreamingSoundHandle, -1) << "released";
	EXPECT_EQ(SoundSystem::GetNumberOfStreamingSoundsInUse(), 1);
	EXPECT_EQ(Primary().m_eState, T::ATS_PLAYING);
	EXPECT_EQ(Sent(Primary()), 24576);

	M::Play("music\\a", 0.5f, false, 0.0f);
	EXPECT_EQ(SoundSystem::GetNumberOfStreamingSoundsInUse(), 1) << "the old track stopped at once";
	Step(0.01f);
	EXPECT_EQ(Primary().m_eState, T::ATS_PLAYING);
	EXPECT_EQ(Sent(Primary()), 12288) << "0.5 x 0.75 x 32768 at once";
	M::Stop(0.0f);
	EXPECT_EQ(M::GetNumberOfSoundHandlesUsed(), 0);
}

TEST_F(Kelvo_MusicTest, PausingAndResumingAtOnceAndOverHalfASecond)
{
	M::Play("music\\a", 1.0f, true, 0.0f);
	Step(0.1f);
	M::Pause(true);
	EXPECT_EQ(Primary().m_eState, T::ATS_PAUSED);
	EXPECT_TRUE(Paused(Primary()));
	EXPECT_EQ(Secondary().m_eState, T::ATS_PAUSED) << "an empty slot takes part";
	M::Unpause(true);
	EXPECT_EQ(Primary().m_eState, T::ATS_PLAYING);
	EXPECT_FALSE(Paused(Primary()));
	EXPECT_EQ(Sent(Primary()), 24576);

	M::Pause(false);
	EXPECT_EQ(Primary().m_eState, T::ATS_FADING_DOWN_TO_PAUSE);
	Step(0.25f);
	EXPECT_EQ(Sent(Primary()), 18432) << "1 - (1 - 0.5)^2";
	Step(0.25f);
	EXPECT_EQ(Primary().m_eState, T::ATS_PAUSED);
	EXPECT_TRUE(Paused(Primary()));
	M::Unpause(false);
	EXPECT_EQ(Sent(Primary()), 0) << "from silence";
	EXPECT_FALSE(Paused(Primary()));
	EXPECT_EQ(Primary().m_eState, T::ATS_FADING_UP);
	EXPECT_EQ(Primary().m_fStateTime, 0.5f);

	// A long fade-out is shortened to half a second with its progress; paused at once it is dropped.
	M::Stop(4.0f);
	T& rxOld = Secondary();
	Step(1.0f);
	M::Pause(false);
	EXPECT_EQ(rxOld.m_eState, T::ATS_FADING_DOWN);
	EXPECT_FLOAT_EQ(rxOld.m_fStateTime, 0.5f);
	EXPECT_FLOAT_EQ(rxOld.m_fTimer, 0.375f);
	M::Pause(true);
	EXPECT_EQ(rxOld.m_eState, T::ATS_NONE);
	EXPECT_EQ(SoundSystem::GetNumberOfStreamingSoundsInUse(), 0);
}

// A track that does not loop ends: its slot is cleared and the queries report no track.
TEST_F(Kelvo_MusicTest, ATrackThatEndsClearsItsSlotAndTheQueriesFollow)
{
	M::Play("music\\short", 1.0f, false, 0.5f);
	EXPECT_EQ(M::GetCurrentTrackHash(), Kelvo_GetHashID("music\\short"));
	EXPECT_FLOAT_EQ(M::GetCurrentTrackLength(), 0.1f);
	EXPECT_FALSE(M::IsCurrentTrackLooping());
	EXPECT_TRUE(M::IsCurrentTrackFading());
	EXPECT_EQ(M::GetNumberOfSoundHandlesUsed(), 1);
	Kelvo_Music_TrackID eTrack;
	bool bLoop = true;
	M::GetCurrentTrackData(eTrack, bLoop);
	EXPECT_EQ(eTrack, KELVO_MUSIC_TRACK_NONE);
	EXPECT_FALSE(bLoop);
	// Its pictures, then the time its sound runs past the last of them (no mixer runs here).
	for (int i = 0; i < 6; ++i)
	{
		Host_TimeAdvance(OS_TIMER_CLOCK / 30);
		SoundSystem::PlatformUpdate();
	}
	EXPECT_TRUE(SoundSystem::StreamingSoundIsFinished(Primary().m_iStreamingSoundHandle));
	Step(0.01f);
	EXPECT_EQ(Primary().m_eState, T::ATS_NONE);
	EXPECT_EQ(M::GetCurrentTrackHash(), 0u);
	EXPECT_EQ(M::GetCurrentTrackLength(), 0.0f);
	EXPECT_EQ(M::GetCurrentTrackPosition(), 0.0f);
	EXPECT_EQ(M::GetNumberOfSoundHandlesUsed(), 0);
}

// The "music" channel's volume reaches a playing track in the next update, and a fading one through
// its fade.
TEST_F(Kelvo_MusicTest, TheMusicChannelsVolumeReachesTheTracks)
{
	Kelvo_Sound_Mixer_Channel* pxMusic = new Kelvo_Sound_Mixer_Channel("music");
	M::Play("music\\a", 1.0f, true, 0.0f);
	Step(0.1f);
	pxMusic->m_fCurrentVolume = 0.5f;
	Step(0.1f);
	EXPECT_EQ(Sent(Primary()), 12288);
	M::Play("music\\b", 1.0f, true, 2.0f);
	Step(1.0f);
	EXPECT_EQ(Sent(Primary()), 9216) << "0.75 x 0.5 x 0.75 x 32768";
	delete pxMusic;
	Step(0.1f);
	EXPECT_EQ(M::s_fMixerVolume, 1.0f) << "no channel: the master volume";
	M::Stop(0.0f);
}

// With both streams held by others the new track has no stream and is silent; the old one is cleared.
TEST_F(Kelvo_MusicTest, WithNoFreeStreamTheNewTrackIsSilent)
{
	M::Play("music\\a", 1.0f, true, 0.0f);
	const s32 iOther = SoundSystem::CreateStreamingSound("music\\b", SoundGroup_SoundFX);
	ASSERT_NE(iOther, -1);
	M::Play("music\\b", 1.0f, true, 2.0f);
	EXPECT_EQ(Secondary().m_eState, T::ATS_NONE) << "both cleared";
	EXPECT_EQ(Primary().m_eState, T::ATS_FADING_UP);
	EXPECT_EQ(Primary().m_iStreamingSoundHandle, 0) << "the music's own handle came free";
	SoundSystem::ReleaseStreamingSound(iOther);
	M::Stop(0.0f);
	const s32 iFirst = SoundSystem::CreateStreamingSound("music\\a", SoundGroup_SoundFX);
	const s32 iSecond = SoundSystem::CreateStreamingSound("music\\b", SoundGroup_SoundFX);
	M::Play("music\\short", 1.0f, false, 0.0f);
	EXPECT_EQ(Primary().m_iStreamingSoundHandle, -1);
	EXPECT_EQ(Primary().m_eState, T::ATS_FADING_UP);
	EXPECT_EQ(M::GetCurrentTrackHash(), 0u);
	EXPECT_FALSE(M::IsCurrentTrackFading());
	EXPECT_FALSE(M::StopSecondary());
	SoundSystem::ReleaseStreamingSound(iFirst);
	SoundSystem::ReleaseStreamingSound(iSecond);
	M::Play("music\\a", 1.0f, true, 1.0f);
	M::Play("music\\b", 1.0f, true, 1.0f);
	EXPECT_TRUE(M::StopSecondary()) << "the fading track";
	EXPECT_EQ(SoundSystem::GetNumberOfStreamingSoundsInUse(), 1);
	M::Stop(0.0f);
}
