// Phonons over the real sound system, with camera 0 as the listener: an instance held only while
// active and in hearing range, a one-shot replayed only within the retrigger radius, a phonon that is
// not retriggerable silent after its play until triggered, an endless event restarted, and a
// deactivated phonon silenced in the same frame.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
typedef Tool_SoundEventChunkWriter SoundEventChunkWriter;
typedef Kelvo_Sound_Event_System ES;

class Kelvo_PhononTest : public ::testing::Test
{
protected:
	// Phonons at the origin (GUIDs 1, 2, ...): the "blip" event (0.05 s) or the endless "hum".
	void Load(const std::vector<SoundEventChunkWriter::Phonon>& axPhonons)
	{
		Tool_ChunkWriter w;
		SoundEventChunkWriter::Sample xBlip, xHum;
		xBlip.m_xName = "blip", xBlip.m_uSoundHash = Kelvo_GetHashID("blip_tone");
		xHum.m_xName = "hum", xHum.m_uSoundHash = Kelvo_GetHashID("hum_tone"), xHum.m_bLooping = true;
		SoundEventChunkWriter::WriteSample(w, xBlip);
		SoundEventChunkWriter::WriteSample(w, xHum);
		SoundEventChunkWriter::Event xBlipEvent, xHumEvent;
		xBlipEvent.m_xName = "blip", xBlipEvent.m_axItems = {{Kelvo_GetHashID("blip"), 0}};
		xHumEvent.m_xName = "hum", xHumEvent.m_axItems = {{Kelvo_GetHashID("hum"), 0}};
		xHumEvent.m_bEndlessPlayback = true;
		SoundEventChunkWriter::WriteEvent(w, xBlipEvent);
		SoundEventChunkWriter::WriteEvent(w, xHumEvent);
		SoundEventChunkWriter::WritePhonons(w, axPhonons);
		w.Terminator();
		ASSERT_TRUE(m_xSound.LoadLevelFile(w.Data())) << m_xSound.Disc().LoadLog();
	}
	static SoundEventChunkWriter::Phonon Blip(u32 uGuid)
	{
		SoundEventChunkWriter::Phonon x;
		x.m_uGuid = uGuid;
		x.m_uEventHash = Kelvo_GetHashID("blip");
		x.m_fOuterRadius = 30.0f;
		return x;
	}
	static Kelvo_Phonon& Phonon(u32 uGuid) { return *Kelvo_Phonon_System::s_xHandler.FindPhonon(uGuid); }
	static bool Playing(u32 uGuid) { return ES::IsPlaying(Phonon(uGuid).m_iSoundEventHandle); }
	static void ListenAt(f32 fX) { Test_PlaceCamera(0, Kelvo_Vector_3(fX, 0.0f, 0.0f), 0.0f, 0); }
	// Whether the phonon played at the end of each of the frames (its blip lasts three): a phonon that
	// replays its ended event in the same frame's step plays at every one.
	static std::vector<bool> PlayingOver(u32 uGuid, int iFrames)
	{
		std::vector<bool> ab;
		for (int i = 0; i < iFrames; ++i)
		{
			Frame();
			ab.push_back(Playing(uGuid));
		}
		return ab;
	}
	static void Frame()
	{
		Kelvo_Sound_System::Update();
		Test_RenderSound(534);
	}

	Test_SoundSystem m_xSound{{{300, "blip_tone", 440.0f, 0.05f}, {301, "hum_tone", 440.0f, 0.25f, true}}};
	f32 m_fSavedFrameTime = Kelvo_Timers::s_fFrameTime;
	struct FrameTime
	{
		FrameTime() { Kelvo_Timers::s_fFrameTime = 1.0f / 60.0f; }
	} m_xFrameTime;
	~Kelvo_PhononTest() override { Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime; }
};
} // namespace

TEST_F(Kelvo_PhononTest, ARetriggerRadiusGatesTheReplayButNotTheInstance)
{
	SoundEventChunkWriter::Phonon x = Blip(1);
	x.m_bRetriggerable = true, x.m_bUseRetriggerRadius = true, x.m_fRetriggerRadius = 5.0f;
	Load({x});
	ListenAt(3.0f);
	Frame();
	EXPECT_TRUE(Playing(1));
	EXPECT_EQ(PlayingOver(1, 20), std::vector<bool>(20, true)) << "replayed within the radius";
	EXPECT_EQ(Kelvo_Phonon_System::s_uNumPlayingPhonons, 1u);
	ListenAt(10.0f);
	EXPECT_FALSE(PlayingOver(1, 20).back()) << "not beyond it";
	EXPECT_NE(Phonon(1).m_iSoundEventHandle, -1) << "the instance is kept within hearing";
	ListenAt(40.0f);
	Frame();
	EXPECT_EQ(Phonon(1).m_iSoundEventHandle, -1) << "out of hearing";
	EXPECT_EQ(ES::GetNumberInUse(), 0);
}

TEST_F(Kelvo_PhononTest, APhononThatIsNotRetriggerablePlaysOnceUntilTriggered)
{
	Load({Blip(1)});
	ListenAt(0.0f);
	Frame();
	EXPECT_TRUE(Playing(1));
	EXPECT_FALSE(PlayingOver(1, 20).back());
	ListenAt(50.0f);
	Frame();
	EXPECT_EQ(Phonon(1).m_iSoundEventHandle, -1);
	ListenAt(0.0f);
	EXPECT_EQ(PlayingOver(1, 10), std::vector<bool>(10, false)) << "coming back in range does not replay it";
	EXPECT_NE(Phonon(1).m_iSoundEventHandle, -1) << "though it holds an instance again";
	Phonon(1).Trigger();
	EXPECT_TRUE(PlayingOver(1, 1).back());
}

TEST_F(Kelvo_PhononTest, EndlessPhononsRestartAndDeactivationSilencesInTheSameFrame)
{
	SoundEventChunkWriter::Phonon xHum = Blip(1), xInactive = Blip(2);
	xHum.m_uEventHash = Kelvo_GetHashID("hum");
	xInactive.m_bStartsActive = false;
	Load({xHum, xInactive});
	ListenAt(0.0f);
	Frame();
	EXPECT_TRUE(Playing(1));
	EXPECT_EQ(Phonon(2).m_iSoundEventHandle, -1) << "inactive";
	ES::Stop(Phonon(1).m_iSoundEventHandle); // as if it had ended
	Phonon(1).m_iSoundEventHandle = -1;
	Frame();
	EXPECT_TRUE(Playing(1)) << "an endless event plays again whenever it does not play";
	Phonon(1).Deactivate();
	Frame();
	EXPECT_EQ(Phonon(1).m_iSoundEventHandle, -1);
	EXPECT_EQ(ES::GetNumberInUse(), 0);
	Phonon(2).Activate();
	Frame();
	EXPECT_TRUE(Playing(2));
	Kelvo_Phonon_System::Reset();
	EXPECT_EQ(ES::GetNumberInUse(), 0);
	EXPECT_EQ(Kelvo_Phonon_System::s_xHandler.m_xPhononTree.GetNumberOfNodes(), 0);
}
