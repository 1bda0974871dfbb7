// The cutscene's clock: ends held for one update, loops carrying the remainder, rewinds, skips with
// and without end tasks, resumes after a load without its end block, waits for its sound track, takes
// its end from the stream's length through the time-scale events, keeps the shared camera flag and
// profiles, follows the mixer's cutscene channel; and the values that would never end or divide by zero.
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Kelvo/Wii/Sound/Kelvo_Wii_StreamSound.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_MovieWriter.h"

namespace
{
// A sound-only movie of the frames at 30 a second, silent.
std::vector<u8> SilentMovie(u32 uFrames)
{
	Tool_MovieWriter::Movie x;
	x.m_uSoundOnlyFrames = uFrames;
	x.m_uSoundRate = 8000;
	x.m_asSound.assign(size_t(uFrames) * 8000 / 30, 0);
	return Tool_MovieWriter::Write(x);
}
s32 StreamVolume(s32 iHandle) { return Host_BinkGetVolume(Kelvo_Wii_StreamSound::s_axStreamingSounds[iHandle].m_pxBinkHandle); }
bool StreamPaused(s32 iHandle) { return Host_BinkIsPaused(Kelvo_Wii_StreamSound::s_axStreamingSounds[iHandle].m_pxBinkHandle); }
typedef Kelvo_Vector_3 V;
typedef Kelvo_CutsceneTest Kelvo_Cutscenes;

// A cutscene whose one actor's clock shows the steps it was given.
Kelvo_Cutscene_Actor* Stepper(Kelvo_Cutscene* pxCutscene)
{
	auto* pxActor = new Kelvo_Cutscene_Actor_CameraTarget(pxCutscene);
	auto** ppxTracks = new Kelvo_Cutscene_Track*[1];
	ppxTracks[0] = new Kelvo_Cutscene_Track;
	const V xPoints[2] = {V(0, 0, 0), V(100, 0, 0)};
	ppxTracks[0]->SetPoints(2, xPoints);
	ppxTracks[0]->PointArrivalTimes[1] = 100.0f;
	ppxTracks[0]->CalculateLengths();
	pxActor->SetTracks(1, ppxTracks);
	pxCutscene->AddActor(pxActor);
	return pxActor;
}
} // namespace

TEST_F(Kelvo_Cutscenes, DefaultsAndTheFactory)
{
	Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, "plain");
	EXPECT_EQ(pxCutscene->m_iCutsceneFlags, 0x204);
	EXPECT_EQ(pxCutscene->SoundTrackHandle, -1);
	EXPECT_EQ(pxCutscene->m_usEndCutsceneMessageBlock, 0xFFFF);
	EXPECT_EQ(pxCutscene->m_uEnabledEvents, 0xFFFFFFFFu);
	EXPECT_EQ(pxCutscene->m_iNumberOfCameras, -1);
	for (const Kelvo_NameList* pxList : {&pxCutscene->SkinNames, &pxCutscene->AnimationFileNames})
	{
		EXPECT_EQ(pxList->NumEntries, 0);
		EXPECT_EQ(pxList->NumEntriesAllocated, 8);
	}
	delete pxCutscene;
	EXPECT_EQ(Kelvo_Cutscene::AllocateCutscene(1, "other"), nullptr);
}

// End 10 from 9.9 by 0.5: the actors get 0.1, the timer holds at 10 for one update, the next update
// finishes it.
TEST_F(Kelvo_Cutscenes, EndIsHeldForOneUpdateThenFinishes)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("end");
	Kelvo_Cutscene_Actor* pxActor = Stepper(pxCutscene);
	pxCutscene->AddEvent(new Kelvo_CutsceneTest_Event(0, 10.0f));
	pxCutscene->CutsceneEndTime = 10.0f;
	pxCutscene->Initialise();
	pxCutscene->Update(9.9f);
	g_axCutsceneTestLog.clear();
	pxCutscene->Update(0.5f);
	EXPECT_EQ(pxCutscene->Timer, 10.0f);
	EXPECT_NEAR(pxActor->m_fTrackTimer, 10.0f, 1e-5f);
	EXPECT_EQ(g_axCutsceneTestLog, std::vector<std::string>({"T@10"}));
	EXPECT_TRUE(pxCutscene->Playing);
	pxCutscene->Update(0.5f);
	EXPECT_FALSE(pxCutscene->Playing);
	EXPECT_EQ(g_axCutsceneTestLog, std::vector<std::string>({"T@10", "F"}));
	EXPECT_FALSE(pxCutscene->WouldCutsceneBePlayingAtThisTime(10.0f));
	EXPECT_TRUE(pxCutscene->WouldCutsceneBePlayingAtThisTime(9.99f));
}

// Loop 4: from 3.9 by 0.3 the timer becomes 0.2 after a restart at 0; by 9.0, 0.9.
TEST_F(Kelvo_Cutscenes, LoopWrapsTheRemainderAfterARestart)
{
	const struct
	{
		float m_fStep;
		float m_fTimer;
	} axCases[] = {{0.3f, 0.2f}, {9.0f, 0.9f}};
	for (const auto& c : axCases)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(c.m_fStep < 1.0f ? "loop a" : "loop b", KELVO_CUTSCENE_FLAG_LOOP);
		Kelvo_Cutscene_Actor* pxActor = Stepper(pxCutscene);
		pxCutscene->AddEvent(new Kelvo_CutsceneTest_Event(0, 0.0f));
		pxCutscene->CutsceneEndTime = 4.0f;
		pxCutscene->m_fCutsceneStartTime = 0.0f;
		pxCutscene->Initialise();
		pxCutscene->Update(3.9f);
		g_axCutsceneTestLog.clear();
		pxCutscene->Update(c.m_fStep);
		EXPECT_NEAR(pxCutscene->Timer, c.m_fTimer, 1e-5f);
		EXPECT_NEAR(pxActor->m_fTrackTimer, c.m_fTimer, 1e-5f) << "restarted at 0, then stepped by the remainder";
		EXPECT_TRUE(pxCutscene->Playing);
		ASSERT_EQ(g_axCutsceneTestLog.size(), 3u);
		EXPECT_EQ(g_axCutsceneTestLog[0], "F");
		EXPECT_EQ(g_axCutsceneTestLog[1], "I");
		EXPECT_EQ(g_axCutsceneTestLog[2], c.m_fStep < 1.0f ? "T@0.2" : "T@0.9") << "armed again by the restart";
		EXPECT_TRUE(pxCutscene->WouldCutsceneBePlayingAtThisTime(100.0f));
	}
}

TEST_F(Kelvo_Cutscenes, AdvanceRewindsAndSkipsMessagesAfterALoad)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("advance");
	Kelvo_Cutscene_Actor* pxActor = Stepper(pxCutscene);
	pxCutscene->AddEvent(new Kelvo_CutsceneTest_Event(0, 0.0f));
	pxCutscene->CutsceneEndTime = 10.0f;
	pxCutscene->Initialise();
	pxCutscene->Update(6.0f);
	g_axCutsceneTestLog.clear();
	pxCutscene->AdvanceToTime(2.0f);
	EXPECT_EQ(g_axCutsceneTestLog, std::vector<std::string>({"F", "I", "T@2"}));
	EXPECT_FALSE(pxCutscene->m_bAdvancingToTime);
	EXPECT_NEAR(pxActor->m_fTrackTimer, 2.0f, 1e-5f);

	// Resumed after a load past its end: it finishes inside the advance, without its end block.
	pxCutscene->m_bSkipMessagesAfterLoad = true;
	pxCutscene->AdvanceToTime(12.0f);
	EXPECT_FALSE(pxCutscene->Playing);
	EXPECT_EQ(pxCutscene->Timer, 10.0f);
}

TEST_F(Kelvo_Cutscenes, SkipRunsToTheEndOnlyWhenThereIsOne)
{
	Kelvo_Cutscene* pxEnds = NewCutscene("ends");
	Kelvo_Cutscene_Actor* pxActor = Stepper(pxEnds);
	pxEnds->AddEvent(new Kelvo_CutsceneTest_Event(0, 0.0f));
	pxEnds->CutsceneEndTime = 10.0f;
	pxEnds->Initialise();
	pxEnds->Update(1.0f);
	pxEnds->SkipToEndOfCutscene();
	EXPECT_FALSE(pxEnds->Playing);
	EXPECT_EQ(pxEnds->Timer, 10.0f);
	EXPECT_NEAR(pxActor->m_fTrackTimer, 10.0f, 1e-5f) << "the actors reach their final poses";

	Kelvo_Cutscene* pxEndless = NewCutscene("endless");
	pxEndless->Initialise();
	pxEndless->Update(1000.0f);
	EXPECT_TRUE(pxEndless->Playing) << "end time 0 never ends by itself";
	pxEndless->SkipToEndOfCutscene();
	EXPECT_FALSE(pxEndless->Playing);
	EXPECT_EQ(pxEndless->Timer, 1000.0f);

	// A negative end time counts as no end; a negative start time as 0.
	Kelvo_Cutscene* pxOdd = NewCutscene("odd");
	pxOdd->CutsceneEndTime = -5.0f;
	pxOdd->m_fCutsceneStartTime = -2.0f;
	pxOdd->Initialise();
	EXPECT_EQ(pxOdd->Timer, 0.0f);
	pxOdd->Update(20.0f);
	EXPECT_TRUE(pxOdd->Playing);
	EXPECT_TRUE(pxOdd->WouldCutsceneBePlayingAtThisTime(1e6f));
}

// Time-scale events at 2 s (0.5) and 6 s (1.0), a stream of 8 real seconds: the walk stops at the
// second event with 10 real seconds at 6 s of cutscene time, so the end is 6 + 0.5 (8 - 10) = 5.
TEST_F(Kelvo_Cutscenes, EndTimeFromTheStreamFollowsTheTimeScaleEvents)
{
	Test_SoundSystem xSound;
	xSound.Disc().Write("voice.bik", SilentMovie(240));
	Kelvo_Cutscene* pxCutscene = NewCutscene("stream", KELVO_CUTSCENE_FLAG_END_AT_SOUND_TRACK_END);
	pxCutscene->AddEvent(Kelvo_CutsceneTest_TimeScale(2.0f, 0.5f));
	pxCutscene->AddEvent(Kelvo_CutsceneTest_TimeScale(6.0f, 1.0f));
	pxCutscene->SoundTrackName = "voice";
	pxCutscene->UseSoundTrack = true;
	pxCutscene->Initialise();
	EXPECT_FLOAT_EQ(pxCutscene->CutsceneEndTime, 5.0f);
	EXPECT_TRUE(Kelvo_Cutscene_System::s_bPlayingSoundTrack);
	pxCutscene->Finish();
	EXPECT_FALSE(Kelvo_Cutscene_System::s_bPlayingSoundTrack);

	// A scale of 0 counts as 1, so the end is a number; without a stream the end stays as it was.
	static_cast<Kelvo_Cutscene_Event_TimeScale*>(pxCutscene->Events[0])->m_fTimeScale = 0.0f;
	pxCutscene->SetCutsceneEndTimeFromRealTimeDuration(8.0f);
	EXPECT_FLOAT_EQ(pxCutscene->CutsceneEndTime, 8.0f);
	pxCutscene->SoundTrackName = "missing";
	pxCutscene->CutsceneEndTime = 3.0f;
	pxCutscene->Initialise();
	EXPECT_EQ(pxCutscene->SoundTrackHandle, -1);
	EXPECT_EQ(pxCutscene->CutsceneEndTime, 3.0f);
	pxCutscene->Finish();
}

// The stream starts paused at the cutscene's volume (0.5 x 0.75 headroom); the first update runs with
// step 0, the next finds the stream ready and resumes it, still with step 0; then the clock runs. The
// volume follows the cutscene's and the mixer's "cutscenes" channel. The finish releases the stream and
// lets the music play.
TEST_F(Kelvo_Cutscenes, ClockWaitsForTheSoundTrackAtTheMixersVolume)
{
	Test_SoundSystem xSound;
	xSound.Disc().Write("voice.bik", SilentMovie(300));
	Kelvo_Cutscene* pxCutscene = NewCutscene("waits");
	pxCutscene->SoundTrackName = "voice";
	pxCutscene->UseSoundTrack = true;
	pxCutscene->m_fSoundTrackVolume = 0.5f;
	const int iPauses = Kelvo_MetaMusic_System::GetPauseCount();
	pxCutscene->Initialise();
	EXPECT_EQ(Kelvo_MetaMusic_System::GetPauseCount(), iPauses + 1);
	const s32 iHandle = pxCutscene->SoundTrackHandle;
	ASSERT_NE(iHandle, -1);
	EXPECT_TRUE(StreamPaused(iHandle));
	EXPECT_EQ(StreamVolume(iHandle), 12288);
	const float afTimers[] = {0.0f, 0.0f, 0.1f, 0.2f};
	for (float fTimer : afTimers)
	{
		pxCutscene->Update(0.1f);
		EXPECT_NEAR(pxCutscene->Timer, fTimer, 1e-6f);
	}
	EXPECT_FALSE(StreamPaused(iHandle));
	pxCutscene->m_fSoundTrackVolume = 0.25f;
	pxCutscene->Update(0.1f);
	EXPECT_EQ(StreamVolume(iHandle), 6144);

	auto* pxChannel = new Kelvo_Sound_Mixer_Channel("cutscenes");
	ASSERT_EQ(Kelvo_Sound_Mixer_System::FindChannelInternal(Kelvo_Cutscene::kuCutsceneMixerChannelHash), pxChannel);
	pxChannel->m_fCurrentVolume = 0.5f;
	pxCutscene->Update(0.1f);
	EXPECT_EQ(StreamVolume(iHandle), 3072);
	pxChannel->m_fCurrentVolume = 0.25f;
	pxCutscene->Update(0.1f);
	EXPECT_EQ(StreamVolume(iHandle), 1536) << "followed while the stream plays";
	delete pxChannel;

	pxCutscene->Finish();
	EXPECT_EQ(pxCutscene->SoundTrackHandle, -1);
	EXPECT_EQ(Kelvo_Sound_System::GetNumberOfStreamingSoundsInUse(), 0);
	EXPECT_EQ(Kelvo_MetaMusic_System::GetPauseCount(), iPauses);

	// Both streams taken: the music gives up what it can, then every stream stops; none is freed, so
	// the cutscene plays silently and does not wait.
	const s32 aiTaken[] = {Kelvo_Sound_System::CreateStreamingSound("voice", SoundGroup_SoundFX),
						   Kelvo_Sound_System::CreateStreamingSound("voice", SoundGroup_SoundFX)};
	ASSERT_NE(aiTaken[1], -1);
	pxCutscene->m_iCutsceneFlags |= KELVO_CUTSCENE_FLAG_KEEP_MUSIC;
	pxCutscene->Initialise();
	EXPECT_EQ(pxCutscene->SoundTrackHandle, -1);
	pxCutscene->Update(0.5f);
	EXPECT_EQ(pxCutscene->Timer, 0.5f) << "and does not wait";
	pxCutscene->Finish();
	for (s32 iTaken : aiTaken)
		Kelvo_Sound_System::ReleaseStreamingSound(iTaken);
}

TEST_F(Kelvo_Cutscenes, CameraFlagIsOneFlagForEveryCutscene)
{
	Kelvo_Cutscene* pxFirst = CameraCutscene("first", KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS);
	Kelvo_Cutscene* pxSecond = CameraCutscene("second", 0);
	Kelvo_Cutscene* pxNoCamera = NewCutscene("no camera", KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS);
	pxFirst->Initialise();
	pxSecond->Initialise();
	pxNoCamera->Initialise();
	EXPECT_TRUE(Kelvo_Render::s_bCutsceneHasCameraControl);
	EXPECT_TRUE(pxFirst->ShouldRenderWidescreenBars());
	EXPECT_FALSE(pxSecond->ShouldRenderWidescreenBars());
	EXPECT_FALSE(pxNoCamera->ShouldRenderWidescreenBars());
	pxNoCamera->Finish();
	EXPECT_TRUE(Kelvo_Render::s_bCutsceneHasCameraControl);
	pxFirst->Finish();
	EXPECT_FALSE(Kelvo_Render::s_bCutsceneHasCameraControl) << "cleared while the second still plays";
	EXPECT_TRUE(pxSecond->Playing);

	Kelvo_ClientCutscene_Actor_Camera::Disable = true;
	EXPECT_FALSE(pxSecond->ControlsCamera());
	EXPECT_FALSE(pxSecond->ShouldRenderWidescreenBars());
	Kelvo_ClientCutscene_Actor_Camera::Disable = false;

	EXPECT_FALSE(pxSecond->SetActiveCameraByHash(Kelvo_GetHashID("nobody")));
	EXPECT_TRUE(pxSecond->SetActiveCameraByHash(Kelvo_GetHashID("cam")));
	EXPECT_EQ(pxSecond->GetActorByName("cam"), pxSecond->Actors[0]);
	EXPECT_EQ(pxSecond->GetActorByName("CAM"), nullptr);
	EXPECT_EQ(pxSecond->GetActorByName(nullptr), nullptr);
	pxSecond->Actors[0]->m_uGuid = 321;
	EXPECT_EQ(pxSecond->FindCutsceneActor(321), pxSecond->Actors[0]);
	EXPECT_FALSE(pxSecond->SetActiveCamera(nullptr));
	pxSecond->Finish();
	EXPECT_FALSE(pxSecond->SetActiveCamera(static_cast<Kelvo_Cutscene_Actor_Camera*>(pxSecond->Actors[0])));
}

// Message triggers are fired in order, but not those flagged to be ignored while advancing; the end
// block goes only where a server handler exists.
TEST_F(Kelvo_Cutscenes, SendAllMessagesFiresTheMessageTriggers)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("messages");
	pxCutscene->AddEvent(new Kelvo_CutsceneTest_Event(Kelvo_Cutscene_Event::TYPE_MESSAGE_TRIGGER, 1.0f));
	pxCutscene->AddEvent(new Kelvo_CutsceneTest_Event(Kelvo_Cutscene_Event::TYPE_MESSAGE_TRIGGER, 2.0f,
													  Kelvo_Cutscene_Event::kuFlagIgnoreWhenAdvancingToTime));
	pxCutscene->AddEvent(Kelvo_CutsceneTest_TimeScale(3.0f, 1.0f));
	pxCutscene->AddEvent(new Kelvo_CutsceneTest_Event(Kelvo_Cutscene_Event::TYPE_MESSAGE_TRIGGER, 4.0f));
	pxCutscene->SendAllMessages();
	EXPECT_EQ(g_axCutsceneTestLog, std::vector<std::string>({"T@0", "T@0"}));
	EXPECT_FALSE(pxCutscene->Playing);
}

// Profiling counts only where a client handler exists; the summary is printed once at the finish.
TEST_F(Kelvo_Cutscenes, ProfilingPrintsItsSummaryOnce)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("profiled");
	auto pfnHandler = Kelvo_Network::s_pfnProject_ClientMessageHandler;
	Kelvo_Network::s_pfnProject_ClientMessageHandler = nullptr;
	pxCutscene->SetProfiling(true);
	EXPECT_EQ(pxCutscene->m_pxProfileData, nullptr);
	Kelvo_Network::s_pfnProject_ClientMessageHandler = [](const Kelvo_Message*) {};
	pxCutscene->SetProfiling(true);
	ASSERT_NE(pxCutscene->m_pxProfileData, nullptr);
	Kelvo_CommandConsole::EarlyInitialise();
	const size_t uLinesBefore = Test_ConsoleScrollBack().size();
	const f32 fFrameRate = Kelvo_Timers::s_fFrameRate;
	for (int& riCount : Kelvo_Render::s_aiNumberOfTrianglesRendered)
		riCount = 0;
	Kelvo_Render::s_aiNumberOfTrianglesRendered[0] = 100;
	Kelvo_Render::s_aiNumberOfTrianglesRendered[10] = 21;
	pxCutscene->Initialise();
	for (f32 fRate : {60.0f, 30.0f})
	{
		Kelvo_Timers::s_fFrameRate = fRate;
		pxCutscene->Update(0.1f);
	}
	pxCutscene->Finish();
	pxCutscene->Initialise();
	pxCutscene->Finish();
	Kelvo_Timers::s_fFrameRate = fFrameRate;
	Kelvo_Network::s_pfnProject_ClientMessageHandler = pfnHandler;
	Kelvo_Render::s_aiNumberOfTrianglesRendered[0] = Kelvo_Render::s_aiNumberOfTrianglesRendered[10] = 0;
	const std::vector<std::string> axLines = Test_ConsoleScrollBack();
	ASSERT_EQ(axLines.size(), uLinesBefore + 1);
	EXPECT_EQ(axLines.back(), "Cutscene 'profiled' finished. Average FPS: 45.0. Min FPS: 30.0. Max tris: 121. Avg tris: 121.");
}
