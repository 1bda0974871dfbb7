// The demo level's interactive music and streamed ambience in process, over the real loader, the
// demo disc's streams and the real mixer, judged by what a listener hears (the strongest frequency of
// stretches between 280 Hz and 850 Hz, and a tone's level): the track started by message 114 plays its
// 500 Hz intro, then its 600 Hz ambient loop; 115 asking for tension 9 s into the loop starts the
// 700 Hz move on the bar line at 12 s and the 800 Hz tension loop after it; 20 s of loop without a
// request end the track through its 450 Hz outro; an in-game save taken while the move is queued
// restores into the tension loop. Camera 0 moved across the ramp zone's faces weighs the ramp's 350 Hz
// stream 1.0, 0.5, 0.25 and 0, the hall's 300 Hz default taking the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_MetaMusic_Ingame_State.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/Sound/Kelvo_StreamingBackgroundSound_System.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_DemoDiscSound.h"

namespace
{
typedef Kelvo_Sound_System S_MusicAndAmbienceEndToEnd;
typedef Kelvo_MetaMusic_System MMS;
constexpr size_t kuSoundPerSecond_MusicAndAmbienceEndToEnd = 32000;
constexpr f32 kfLowest = 280.0f, kfHighest = 850.0f;
// Streams of 0.3 of full scale at the streams' headroom of 0.75.
constexpr f32 kfStream = 0.3f * 0.75f;

// The demo disc as the build makes it, with the sound system started over it and the demo level
// loaded; camera 0 where the ramp's ambience weighs 0.25, so that the hall's default (0.75) stays below
// the music. Frames run on virtual time.
class MusicAndAmbience_EndToEnd : public ::testing::Test
{
protected:
	MusicAndAmbience_EndToEnd()
	{
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Kelvo_Timers::s_fFrameTime = Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	}
	~MusicAndAmbience_EndToEnd() override
	{
		MMS::Reset();
		Kelvo_StreamingBackgroundSound_System::Reset();
		// The music's file choices drew from the shared generators: started again as a fresh process
		// starts them.
		Kelvo_Random::Initialise();
		Kelvo_Timers::s_fFrameTime = m_fFrameTime;
		Kelvo_Timers::s_fGameTime = m_fGameTime;
		Host_TimeSetVirtual(m_bWasVirtual);
	}
	void SetUp() override
	{
		Test_PlaceCamera(0, Kelvo_Vector_3(7.5f, -5, 4), 0.0f, 0);
		ASSERT_TRUE(LoadKelvoFile("Envs\\Demo.wii"));
		ASSERT_EQ(m_xSound.Disc().LoadLog(), "");
	}

	// One 60 Hz frame: the clock, the sound system's update, then the frame's sound (533 1/3 frames of
	// sound a frame), kept.
	void Frame()
	{
		Host_TimeAdvance(HOST_TICKS_PER_FRAME);
		S_MusicAndAmbienceEndToEnd::Update();
		const Test_Stereo x = Test_RenderSound(533 + (++m_uFrame % 3 == 0 ? 1 : 0));
		m_afLeft.insert(m_afLeft.end(), x.m_afLeft.begin(), x.m_afLeft.end());
	}
	void Seconds(f32 f)
	{
		for (u32 i = 0; i < u32(f * 60.0f + 0.5f); ++i)
			Frame();
	}
	size_t Now() const { return m_afLeft.size(); }
	// The strongest frequency and a tone's level in the 0.1 s from a sample.
	f32 Heard(size_t uAt) const { return Test_DominantFrequency(m_afLeft, uAt, 3200, kfLowest, kfHighest); }
	f32 Level(f32 fFrequency, size_t uAt) const { return Test_ToneAmplitude(m_afLeft, fFrequency, uAt, 3200); }
	// A tone's level over the last 0.9 s: the middle of nine stretches of 0.1 s, so that a looping
	// stream's short dip where it starts again does not count.
	f32 SteadyLevel(f32 fFrequency) const
	{
		std::vector<f32> af;
		for (size_t i = 1; i <= 9; ++i)
			af.push_back(Level(fFrequency, Now() - i * 3200));
		std::sort(af.begin(), af.end());
		return af[4];
	}
	// Where the tone first reaches half a stream's level.
	size_t Onset(f32 fFrequency, size_t uFrom) const { return Test_ToneOnset(m_afLeft, fFrequency, 0.5f * kfStream, uFrom); }
	static f32 SecondsBetween(size_t uFrom, size_t uTo) { return f32(s64(uTo) - s64(uFrom)) / f32(kuSoundPerSecond_MusicAndAmbienceEndToEnd); }

	static void Send(u16 usID, std::vector<u8> auc)
	{
		Kelvo_Message xMsg{};
		xMsg.m_usMsgID = usID;
		xMsg.m_uDataSize = u32(auc.size());
		xMsg.m_pData = auc.data();
		MMS::HandleMessage(&xMsg);
	}

	Test_DemoDiscSound m_xSound;
	std::vector<f32> m_afLeft;
	u32 m_uFrame = 0;
	bool m_bWasVirtual = false;
	f32 m_fFrameTime = Kelvo_Timers::s_fFrameTime, m_fGameTime = Kelvo_Timers::s_fGameTime;
};
} // namespace

TEST_F(MusicAndAmbience_EndToEnd, TheTrackPlaysItsStatesOnTheBarLineAndEndsThroughItsOutro)
{
	const u32 uTrack = Kelvo_GetHashID("demo_music");
	Seconds(0.5f);
	const size_t uPlay = Now();
	Send(MMS::MSG_PLAY, {u8(uTrack >> 24), u8(uTrack >> 16), u8(uTrack >> 8), u8(uTrack), 0, 0, 0, 0});
	Seconds(11.0f);
	// 9 s into the loop (the intro's 2 s, then 9 s), tension; a save while the move waits for the bar.
	Send(MMS::MSG_CHANGE_STATE, {u8(KELVO_METAMUSIC_TENSION), 0});
	const size_t uRequest = Now();
	Seconds(0.5f);
	Kelvo_StaticSaveBlock xSave(256);
	Kelvo_Chunk_MetaMusic_Ingame_State::Create(xSave);
	const std::vector<u8> aucSaved(xSave.GetStart() + 8 + 16, xSave.GetStart() + xSave.GetSpaceUsed());
	Seconds(33.0f);

	const size_t uIntro = Onset(500.0f, uPlay), uLoop = Onset(600.0f, uIntro), uMove = Onset(700.0f, uLoop),
				 uTension = Onset(800.0f, uMove), uOutro = Onset(450.0f, uTension);
	SCOPED_TRACE(::testing::Message() << "onsets after the play: " << SecondsBetween(uPlay, uIntro) << " "
									  << SecondsBetween(uPlay, uLoop) << " " << SecondsBetween(uPlay, uRequest) << " "
									  << SecondsBetween(uPlay, uMove) << " " << SecondsBetween(uPlay, uTension) << " "
									  << SecondsBetween(uPlay, uOutro));
	EXPECT_LT(SecondsBetween(uPlay, uIntro), 0.1f) << "the intro at once";
	EXPECT_NEAR(SecondsBetween(uIntro, uLoop), 2.0f, 0.1f) << "the loop after the intro";
	EXPECT_NEAR(SecondsBetween(uRequest, uMove), 3.0f, 0.1f) << "9 s into the loop: the move on the bar line at 12 s";
	EXPECT_NEAR(SecondsBetween(uLoop, uMove), 12.0f, 0.1f);
	EXPECT_NEAR(SecondsBetween(uMove, uTension), 2.0f, 0.1f) << "the tension loop after the move";
	// Idle time counts in loops only: 20 s into the tension loop the track is asked to end, and its
	// outro follows at the end of the loop's file then playing (files of one bar, 4 s).
	const f32 fIdle = SecondsBetween(uTension, uOutro);
	EXPECT_GE(fIdle, 20.0f) << "not before 20 s of the loop";
	EXPECT_LE(fIdle, 24.1f) << "at the end of the file playing after 20 s";
	EXPECT_NEAR(fIdle - 4.0f * std::round(fIdle / 4.0f), 0.0f, 0.1f) << "at a file's end";
	ASSERT_LT(uOutro + 3 * kuSoundPerSecond_MusicAndAmbienceEndToEnd, Now());
	for (const auto& [uAt, fFrequency] : {std::pair{uIntro + kuSoundPerSecond_MusicAndAmbienceEndToEnd, 500.0f}, std::pair{uRequest, 600.0f},
										  std::pair{uMove + kuSoundPerSecond_MusicAndAmbienceEndToEnd, 700.0f}, std::pair{uTension + 2 * kuSoundPerSecond_MusicAndAmbienceEndToEnd, 800.0f},
										  std::pair{uOutro + kuSoundPerSecond_MusicAndAmbienceEndToEnd, 450.0f}})
	{
		EXPECT_EQ(Heard(uAt), fFrequency) << SecondsBetween(uPlay, uAt) << " s";
		EXPECT_NEAR(Level(fFrequency, uAt), kfStream, 0.005f) << SecondsBetween(uPlay, uAt) << " s";
	}
	EXPECT_EQ(Heard(uOutro + 5 * kuSoundPerSecond_MusicAndAmbienceEndToEnd / 2), 300.0f) << "the track over, the hall's ambience alone";
	EXPECT_EQ(MMS::s_xCurrentTrack.m_iTrack, -1);

	// The save restores into the tension loop at once.
	ASSERT_EQ(aucSaved.size(), 12u);
	Kelvo_Chunk_MetaMusic_Ingame_State xChunk{};
	Kelvo_BE_Cursor xCursor(aucSaved.data(), aucSaved.size());
	xChunk.Process(xCursor);
	const size_t uRestored = Now();
	Seconds(1.0f);
	EXPECT_LT(SecondsBetween(uRestored, Onset(800.0f, uRestored)), 0.1f);
	EXPECT_EQ(MMS::s_eCurrentState, KELVO_METAMUSIC_TENSION);
}

// Camera 0 where the game camera stands over the ramp (1.0: at its foot, and 5 m up behind the player
// near its top under the ramp room's fixed angle), half-way from the zone's outer face on one axis (0.5)
// and on two (0.25), and behind start point 0 (0); the hall's default takes 1 - the weight. Before any
// music, both streams play.
TEST_F(MusicAndAmbience_EndToEnd, TheRampZoneWeighsItsStreamByTheCamerasPlace)
{
	const struct
	{
		Kelvo_Vector_3 m_xAt;
		f32 m_fWeight;
	} axPlaces[] = {{Kelvo_Vector_3(0, -1, 10), 1.0f},	 {Kelvo_Vector_3(2, -5, 12), 1.0f}, {Kelvo_Vector_3(0, -5, 4), 0.5f},
					{Kelvo_Vector_3(7.5f, -5, 4), 0.25f}, {Kelvo_Vector_3(-5, -3, -4), 0.0f}};
	for (const auto& rx : axPlaces)
	{
		Test_PlaceCamera(0, rx.m_xAt, 0.0f, 0);
		Seconds(1.5f);
		EXPECT_NEAR(SteadyLevel(350.0f), rx.m_fWeight * kfStream, 0.005f) << rx.m_xAt.x << " " << rx.m_xAt.y << " " << rx.m_xAt.z;
		EXPECT_NEAR(SteadyLevel(300.0f), (1.0f - rx.m_fWeight) * kfStream, 0.005f)
			<< rx.m_xAt.x << " " << rx.m_xAt.y << " " << rx.m_xAt.z;
	}
}
