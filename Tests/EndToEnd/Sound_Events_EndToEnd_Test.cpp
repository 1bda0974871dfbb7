// Sound events end to end, in process over the real loader and mixer with camera 0 as the listener,
// judged by what is heard: an event played by its name hash at its channel's volume times its own, a
// one-by-one event's items in order across plays, a channel's fade heard as a ramp, and a phonon that
// starts, stops when switched off and frees its handle. A direct (unplaced) sound reaches each side as
// its volume x the tone's amplitude x 0.757 (the voice's 0.75 in the mixer's steps) x 0.707 (centred).
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
typedef Tool_SoundEventChunkWriter W_SoundEventsEndToEnd;
constexpr f32 kfAmplitude = 0.8f;			// the tones'
constexpr f32 kfReaches = 0.757f * 0.707f; // of a centred voice's volume, on each side
constexpr u32 kuSoundPerFrame = 534;

W_SoundEventsEndToEnd::Event DirectEvent(const char* szName, s32 iType, std::vector<const char*> aszSamples)
{
	W_SoundEventsEndToEnd::Event x;
	x.m_xName = szName;
	x.m_iPlaybackType = iType;
	x.m_i3dType = 3;
	for (const char* sz : aszSamples)
		x.m_axItems.push_back({Kelvo_GetHashID(sz), 0});
	return x;
}

// A mixer of "music" (0.5) and the presets "Default" and "quiet" (music 0.125); tones of 300, 400 and
// 500 Hz (0.1 s) and a looping 440 Hz hum, each with a sample of its name.
class Sound_EventsEndToEnd : public ::testing::Test
{
protected:
	Sound_EventsEndToEnd()
	{
		Kelvo_Timers::s_fFrameTime = 1.0f / 60.0f;
		Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 0), 0.0f, 0);
		Tool_ChunkWriter w;
		W_SoundEventsEndToEnd::Mixer xMixer;
		xMixer.m_axChannels = {{"music", "", {0.5f}}};
		xMixer.m_axPresets = {{"Default", 1.0f, {{"music", {0.5f}}}}, {"quiet", 1.0f, {{"music", {0.125f}}}}};
		W_SoundEventsEndToEnd::WriteMixer(w, xMixer);
		for (const char* sz : {"t300", "t400", "t500", "hum"})
		{
			W_SoundEventsEndToEnd::Sample x;
			x.m_xName = sz, x.m_uSoundHash = Kelvo_GetHashID(sz), x.m_bLooping = sz[0] == 'h';
			W_SoundEventsEndToEnd::WriteSample(w, x);
		}
		W_SoundEventsEndToEnd::Event xHalf = DirectEvent("half_of_half", 2, {"t400"});
		xHalf.m_fMinVol = xHalf.m_fMaxVol = 0.5f;
		xHalf.m_xChannel = "music";
		W_SoundEventsEndToEnd::Event xHum = DirectEvent("music_hum", 2, {"hum"});
		xHum.m_xChannel = "music", xHum.m_bEndlessPlayback = true;
		W_SoundEventsEndToEnd::WriteEvent(w, xHalf);
		W_SoundEventsEndToEnd::WriteEvent(w, DirectEvent("ascending", 2, {"t300", "t400", "t500"}));
		W_SoundEventsEndToEnd::WriteEvent(w, xHum);
		W_SoundEventsEndToEnd::Phonon xPhonon;
		xPhonon.m_uGuid = 5, xPhonon.m_uEventHash = Kelvo_GetHashID("music_hum");
		xPhonon.m_afPosition[2] = 3.0f;
		xPhonon.m_bStartsActive = false;
		W_SoundEventsEndToEnd::WritePhonons(w, {xPhonon});
		w.Terminator();
		EXPECT_TRUE(m_xSound.LoadLevelFile(w.Data())) << m_xSound.Disc().LoadLog();
	}
	~Sound_EventsEndToEnd() override { Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime; }

	// Frames of the game: the sound system's update and the frame's sound, the left side kept.
	std::vector<f32> Frames(u32 uCount)
	{
		std::vector<f32> af;
		for (u32 i = 0; i < uCount; ++i)
		{
			Kelvo_Sound_System::Update();
			const Test_Stereo x = Test_RenderSound(kuSoundPerFrame);
			af.insert(af.end(), x.m_afLeft.begin(), x.m_afLeft.end());
		}
		return af;
	}

	f32 m_fSavedFrameTime = Kelvo_Timers::s_fFrameTime;
	Test_SoundSystem m_xSound{{{300, "t300", 300.0f, 0.1f, false, kfAmplitude},
							   {301, "t400", 400.0f, 0.1f, false, kfAmplitude},
							   {302, "t500", 500.0f, 0.1f, false, kfAmplitude},
							   {303, "hum", 440.0f, 0.25f, true, kfAmplitude}}};
};
} // namespace

TEST_F(Sound_EventsEndToEnd, AnEventPlayedByItsHashSoundsAtItsChannelsVolumeTimesItsOwn)
{
	bool bEndless = true;
	ASSERT_TRUE(Kelvo_Sound_Requests::s_pxRequests->FindEvent(Kelvo_GetHashID("half_of_half"), bEndless));
	EXPECT_FALSE(bEndless);
	Frames(1); // the mixer's first volumes
	Kelvo_Sound_Requests::s_pxRequests->PlayEvent(Kelvo_GetHashID("half_of_half"), Kelvo_Vector_3(0, 0, 5), 1.0f);
	const std::vector<f32> af = Frames(3);
	EXPECT_EQ(Test_DominantFrequency(af, 0, 1600), 400.0f);
	EXPECT_NEAR(Test_ToneAmplitude(af, 400.0f, 0, 1600), 0.25f * kfAmplitude * kfReaches, 0.01f);
	Frames(6);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), 0) << "fire and forget: freed once it ended";
}

TEST_F(Sound_EventsEndToEnd, AOneByOneEventPlaysItsItemsInOrderAcrossPlays)
{
	const f32 afExpected[] = {400.0f, 500.0f, 300.0f, 400.0f};
	for (f32 fExpected : afExpected)
	{
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(Kelvo_GetHashID("ascending"), Kelvo_Vector_3(0, 0, 0), 1.0f);
		const std::vector<f32> af = Frames(9);
		EXPECT_EQ(Test_DominantFrequency(af, 0, 3200), fExpected);
	}
}

// "quiet" over 1 s takes the music from 0.5 to 0.125 in a straight line.
TEST_F(Sound_EventsEndToEnd, AChannelsFadeIsHeardAsARamp)
{
	Kelvo_Sound_Requests::s_pxRequests->PlayEvent(Kelvo_GetHashID("music_hum"), Kelvo_Vector_3(0, 0, 0), 1.0f);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), 0) << "an endless event is not played without a holder";
	int iHum = -1;
	Kelvo_Sound_Event_System::PlayEvent(Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(Kelvo_GetHashID("music_hum")),
										&iHum, nullptr, 1.0f);
	ASSERT_NE(iHum, -1);
	const std::vector<f32> afBefore = Frames(15);
	EXPECT_NEAR(Test_ToneAmplitude(afBefore, 440.0f, 3200, 3200), 0.5f * kfAmplitude * kfReaches, 0.01f);
	ASSERT_TRUE(Kelvo_Sound_Mixer_System::SetPreset(Kelvo_GetHashID("quiet"), 1.0f));
	const std::vector<f32> afFade = Frames(75);
	// Quarter-second stretches: the level falls by the same step each quarter, then holds.
	f32 afLevels[5];
	for (u32 i = 0; i < 5; ++i)
		afLevels[i] = Test_ToneAmplitude(afFade, 440.0f, i * 8000, 8000) / (kfAmplitude * kfReaches);
	const f32 afExpected[] = {0.453f, 0.359f, 0.266f, 0.172f, 0.125f}; // the middle of each quarter
	for (u32 i = 0; i < 5; ++i)
		EXPECT_NEAR(afLevels[i], afExpected[i], 0.02f) << "quarter " << i;
	Kelvo_Sound_Event_System::Stop(iHum);
	EXPECT_EQ(iHum, -1);
}

TEST_F(Sound_EventsEndToEnd, APhononStartsStopsWhenSwitchedOffAndFreesItsHandle)
{
	Kelvo_Phonon& rxPhonon = *Kelvo_Phonon_System::s_xHandler.FindPhonon(5);
	EXPECT_EQ(Test_RMS(Frames(6)), 0.0f) << "inactive";
	rxPhonon.Activate();
	const std::vector<f32> afOn = Frames(12);
	EXPECT_NE(rxPhonon.m_iSoundEventHandle, -1);
	EXPECT_EQ(Test_DominantFrequency(afOn, 3200, 3200), 440.0f);
	rxPhonon.Deactivate();
	Frames(1);
	EXPECT_EQ(rxPhonon.m_iSoundEventHandle, -1);
	EXPECT_EQ(Kelvo_Sound_Event_System::GetNumberInUse(), 0);
	EXPECT_LT(Test_RMS(Frames(6), 534), 1e-4f) << "silent";
}
