// A cutscene started by its controller end to end, in process over the world level, through the
// in-game frame's steps (messages, the cutscene system, the entity update) and the render pass on
// virtual time. The level adds, through the writers: an auto-start cutscene controller, static-message
// blocks (one adds 1 to a counted trigger, the end block adds 10 s to a stopped time trigger), the text
// page "cutscene" and the demo disc's character demo_walker and shape demo_crate. After the load the
// test registers the cutscene: a camera looking at a target at the character's chest, the character
// walking 4 m in 2 s and then holding, the crate crossing the room behind it, two subtitles, a message
// event at 2 s, a loop replaying the two seconds before 3 s on every pass, and the end block at 7 s.
// Checked: the controller's 99 makes the client half in the same send; the character's place frame by
// frame and its clip's pace; the count, one more each pass; golden frames mid-walk with a subtitle and
// at the hold; a save through the level state at 2.5 s, loaded again, resumes at 2.5 s plus the frame's
// slice without sending again what was sent before; the end block once; and 97 plays it again with
// profiling, printing the summary line once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_CameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ClientEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PrimaryController.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_TriggerWriter T;
typedef Kelvo_ServerEntity_CutsceneController Server;
typedef Kelvo_ClientEntity_CutsceneController Client;

constexpr u32 kuController = 3100, kuTime = 3101, kuCounted = 3102;
constexpr u16 kusCountBlock = 0, kusEndBlock = 1;
constexpr u32 kuLineWalk = 0x5201, kuLineHold = 0x5202;
constexpr f32 kfSlice = 0.125f; // a game time slice that sums exactly
constexpr f32 kfEnd = 7.0f, kfSave = 2.5f, kfEndTime = 10.0f, kfTimeTrigger = 1.0f;
const char* const kszCutscene = "walkabout";

// The walk: 4 m along +x at z 7 in 2 s, then a hold to the end.
const V kxWalkFrom(3.0f, 0.0f, 7.0f), kxWalkTo(7.0f, 0.0f, 7.0f);
constexpr f32 kfWalkTime = 2.0f, kfWalkSpeed = 2.0f;
// The pace the idle clip is timed for (the demo's clips carry none of their own).
constexpr f32 kfIdlePace = 1.0f;

T::Bytes Word(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }
T::Bytes Float(f32 f)
{
	u32 u;
	std::memcpy(&u, &f, 4);
	return Word(u);
}

void WriteLevel(Tool_ChunkWriter& rxOut)
{
	Tool_TextChunkWriter::WriteHashedText(rxOut, 1, Kelvo_GetHashID("cutscene"),
										  {{kuLineWalk, u"OFF HE GOES"}, {kuLineHold, u"AND THERE HE STAYS"}});
	std::string xError;
	EXPECT_TRUE(Tool_DiscBuilder::WriteEntries(std::string(VANDRELS_SOURCE_DIR) + "/Disc", "Envs/Demo.json",
											   {"demo_crate", "demo_walker"}, rxOut, xError))
		<< xError;

	Tool_StaticMessageChunkWriter::Message xCount;
	xCount.m_usMsgID = Kelvo_ServerEntity_CountedTrigger::MSG_ADD_TO_COUNT;
	xCount.m_uSendTo = kuCounted;
	xCount.m_aucData = Word(1);
	Tool_StaticMessageChunkWriter::Message xAddTime;
	xAddTime.m_usMsgID = Kelvo_ServerEntity_TimeTrigger::MSG_ADD_TIME;
	xAddTime.m_uSendTo = kuTime;
	xAddTime.m_aucData = Float(kfEndTime);
	Tool_StaticMessageChunkWriter::Write(rxOut, 6, true, false, 0, {{xCount}, {xAddTime}});

	const u16 NONE = 0xFFFF;
	const T::Bytes aucNoBlocks = T::TriggerPart(4, {NONE, NONE, NONE, NONE, NONE});
	T::Time xTime;
	xTime.m_fTime = xTime.m_fRemaining = kfTimeTrigger;
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	// The time trigger stands stopped: only the end block moves its time.
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuTime, Kelvo_ServerEntity_TimeTrigger::CLASSIFICATION, uNoClient,
										T::Join({T::ActivatableHead(3, false), aucNoBlocks, T::TimePart(xTime)}));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuCounted, Kelvo_ServerEntity_CountedTrigger::CLASSIFICATION, uNoClient,
										T::Join({T::ActivatableHead(3, true), aucNoBlocks, T::CountedPart(T::Counted{})}));
	Tool_CutsceneEntityWriter::Controller xController;
	xController.m_szName = kszCutscene;
	xController.m_uStateFlags = Server::m_uCheckStartActiveFlag;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuController, Server::CLASSIFICATION, uNoClient,
										Tool_CutsceneEntityWriter::ControllerRecord(xController));
}

Kelvo_Cutscene_Track* Track(std::vector<V> axPoints, std::vector<float> afTimes, std::vector<float> afHolds = {})
{
	auto* pxTrack = new Kelvo_Cutscene_Track;
	pxTrack->SetPoints(int(axPoints.size()), axPoints.data());
	for (size_t i = 0; i < afTimes.size(); ++i)
		pxTrack->PointArrivalTimes[i] = afTimes[i];
	pxTrack->PointDurations = afHolds;
	pxTrack->m_uTrackFlags = KELVO_TRACK_FLAG_CONSTANT_SPEED;
	pxTrack->CalculateLengths();
	return pxTrack;
}

template <class A> A* Add(Kelvo_Cutscene* pxCutscene, const char* szName, Kelvo_Cutscene_Track* pxTrack)
{
	auto* pxActor = new A(pxCutscene);
	pxActor->ActorName = szName;
	pxActor->SetTracks(1, new Kelvo_Cutscene_Track*[1]{pxTrack});
	pxCutscene->AddActor(pxActor);
	return pxActor;
}

template <class E> E* AddEvent(Kelvo_Cutscene* pxCutscene, f32 fTime)
{
	auto* pxEvent = new E(pxCutscene);
	pxEvent->m_fTriggerTime = fTime;
	pxCutscene->AddEvent(pxEvent);
	return pxEvent;
}

// Where the character stands at cutscene time t.
V WalkerAt(f32 t) { return kxWalkFrom + (kxWalkTo - kxWalkFrom) * (std::min(t, kfWalkTime) / kfWalkTime); }

class CutsceneController_Frames : public Test_WorldFrames
{
protected:
	static void ServerHandler(const Kelvo_Message*) {}
	static void ClientHandler(const Kelvo_Message*) {}

	CutsceneController_Frames()
	{
		m_fGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, ServerHandler, ClientHandler, 2, 2, 1, nullptr);
		Kelvo_StaticMessage_System::Reset();
		Kelvo_StaticMessage_System::SetMessageFilterCallback(nullptr);
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteLevel);
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Texture_Management::LoadTextures();
		AddTestPlayer();
		BuildCutscene();
	}
	~CutsceneController_Frames() override
	{
		m_axPlayers.clear();
		Kelvo_Entity_System::Reset();
		Kelvo_Cutscene_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_ClassifiedList_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
		Kelvo_Animation_System::Reset();
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_GX_SmoothSkinRenderer::Reset();
		Kelvo_ClientCutscene_Actor_Camera::Disable = false;
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_Font_System::Shutdown();
		Kelvo_Timers::s_fGameTime = m_fGameTime;
	}

	// The player whose view the cutscene takes over.
	void AddTestPlayer() { AddPlayer(0).m_xEye = V(2.5f, -1.6f, 1.0f); }

	void BuildCutscene()
	{
		Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, kszCutscene);
		m_pxCutscene = pxCutscene;
		pxCutscene->m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_AUTO_START | KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS;
		pxCutscene->CutsceneEndTime = kfEnd;
		pxCutscene->m_usEndCutsceneMessageBlock = kusEndBlock;
		pxCutscene->SkinNames.List[0] = "demo_walker";
		pxCutscene->AnimationNames.List[0] = "demo_walker_idle";

		auto* pxTarget = Add<Kelvo_Cutscene_Actor_CameraTarget>(
			pxCutscene, "chest", Track({kxWalkFrom + V(0, -1.2f, 0), kxWalkTo + V(0, -1.2f, 0)}, {0.0f, kfWalkTime}, {0.0f, kfEnd}));
		(void)pxTarget;
		auto* pxCamera = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "camera",
																Track({V(4.0f, -1.7f, 3.5f), V(5.0f, -1.7f, 3.5f)}, {0.0f, kfEnd}));
		pxCamera->m_xTargetName = "chest";
		m_pxWalker = Add<Kelvo_ClientCutscene_Actor_Hierarchy>(pxCutscene, "walker",
															   Track({kxWalkFrom, kxWalkTo}, {0.0f, kfWalkTime}, {0.0f, kfEnd}));
		m_pxWalker->SkinID = 0;
		m_pxWalker->AnimID = 0;
		m_pxWalker->m_iAnimationFlags = 0x1; // looping
		m_pxCrate = Add<Kelvo_ClientCutscene_Actor_Shape>(pxCutscene, "crate",
														  Track({V(8.0f, 0.0f, 8.5f), V(4.0f, 0.0f, 8.5f)}, {0.0f, kfEnd}));
		m_pxCrate->m_uShapeID = Kelvo_GetHashID("demo_crate");

		// The subtitles: the first until the second (in array order), the second for 1 s.
		AddEvent<Kelvo_Cutscene_Event_Subtitle>(pxCutscene, 0.5f)->m_uTextHash = kuLineWalk;
		auto* pxHold = AddEvent<Kelvo_Cutscene_Event_Subtitle>(pxCutscene, 1.5f);
		pxHold->m_uTextHash = kuLineHold;
		pxHold->m_fDuration = 1.0f;
		AddEvent<Kelvo_Cutscene_Event_Trigger>(pxCutscene, 2.0f)->m_sMessageBlock = kusCountBlock;
		AddEvent<Kelvo_Cutscene_Event_LoopBack>(pxCutscene, 3.0f)->m_fNumSecondsToLoopBack = 2.0f;
		ASSERT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
	}

	// One in-game frame in the frame's order: the messages, the cutscene system (which settles its
	// current set), the entity update (server halves, then client halves) with the game time slice,
	// then the render pass.
	Test_Picture Step()
	{
		Kelvo_Timers::s_fGameTime = kfSlice;
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_Network::Update();
		Kelvo_Cutscene_System::Update();
		Kelvo_Entity_System::Update();
		Kelvo_Network::EndOfFrameUpdate();
		return Frame();
	}
	// Steps until the cutscene's clock reads t (or it has stopped); the pictures of those frames are
	// dropped, the character's place at each checked.
	void StepTo(f32 t)
	{
		while (m_pxCutscene->Playing && m_pxCutscene->Timer < t)
		{
			Step();
			CheckWalker();
		}
	}
	void CheckWalker()
	{
		if (!m_pxCutscene->Playing)
			return;
		const f32 t = m_pxCutscene->Timer;
		EXPECT_TRUE(Test_Near(m_pxWalker->Position, WalkerAt(t), 1e-3f)) << "at " << t;
		++m_uWalkerChecks;
	}
	static Client* ClientHalf()
	{
		Kelvo_Entity_Client* pxClient =
			Kelvo_Entity_Client::s_xList.Find(kuController, [](const Kelvo_Entity_Client& rx) { return !rx.IsReadyToBeDestroyed(); });
		return dynamic_cast<Client*>(pxClient);
	}
	static s32 Count()
	{
		auto* pxCounted = dynamic_cast<Kelvo_ServerEntity_CountedTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuCounted));
		EXPECT_NE(pxCounted, nullptr);
		return pxCounted ? pxCounted->m_iCounter : -1;
	}
	static f32 TimeLeft()
	{
		auto* pxTime = dynamic_cast<Kelvo_ServerEntity_TimeTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuTime));
		EXPECT_NE(pxTime, nullptr);
		return pxTime ? pxTime->m_fTimeRemaining : -1.0f;
	}
	static void SendToController(u16 usID)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, 0, nullptr);
		pxMsg->To = kuController;
		pxMsg->From = Kelvo_Entity::NO_GUID;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	f32 PrimaryDuration() const
	{
		const Kelvo_AnimationController_Animation* pxPrimary = Test_PrimaryController(m_pxWalker->Animation->m_xPrimaryWrapper);
		EXPECT_NE(pxPrimary, nullptr);
		return pxPrimary ? pxPrimary->m_fDuration : 0.0f;
	}

	f32 m_fGameTime;
	Kelvo_Cutscene* m_pxCutscene = nullptr;
	Kelvo_ClientCutscene_Actor_Hierarchy* m_pxWalker = nullptr;
	Kelvo_ClientCutscene_Actor_Shape* m_pxCrate = nullptr;
	u32 m_uWalkerChecks = 0;
};

TEST_F(CutsceneController_Frames, TheControllerPlaysItsCutsceneThroughASaveAndAgainProfiled)
{
	ASSERT_EQ(m_xDisc.LoadLog(), "");
	auto* pxServer = dynamic_cast<Server*>(Kelvo_Entity_Server::s_xList.Find(kuController));
	ASSERT_NE(pxServer, nullptr);
	ASSERT_NE(Kelvo_Animation_System::s_xHandler.GetSkin("demo_walker"), nullptr);
	Kelvo_Hierarchy_Anim* pxIdle = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("demo_walker_idle"));
	ASSERT_NE(pxIdle, nullptr);
	pxIdle->Speed = kfIdlePace;
	EXPECT_EQ(Count(), 0);

	// The first frame: the controller's auto-start sends 99, which makes the client half in the same
	// send; its update moves the cutscene on by the frame's slice.
	EXPECT_EQ(ClientHalf(), nullptr);
	const Test_Picture xFirst = Step();
	Client* pxClient = ClientHalf();
	ASSERT_NE(pxClient, nullptr);
	EXPECT_TRUE(pxServer->HasState(Server::m_uPlaying));
	ASSERT_TRUE(m_pxCutscene->Playing);
	EXPECT_EQ(m_pxCutscene->Timer, kfSlice);
	EXPECT_TRUE(Kelvo_Render::s_bCutsceneHasCameraControl);
	CheckWalker();
	// Walking at 2 m/s, the idle clip paced for 1 m/s plays in half its 2 s.
	ASSERT_NE(m_pxWalker->Animation, nullptr);
	EXPECT_NEAR(PrimaryDuration(), pxIdle->Duration * kfIdlePace / kfWalkSpeed, 1e-4f);

	StepTo(1.0f);
	const Test_Picture xWalking = Frame();
	EXPECT_EQ(m_pxCutscene->Timer, 1.0f);
	EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_walk", xWalking));
	EXPECT_GT(Test_CountBrightPixels(xWalking, 0, 377, 640, 480, 200), 20u) << "the subtitle in the lower bar";
	(void)xFirst;

	// The message event at 2 s: the count goes to 1. Saved at 2.5 s.
	StepTo(kfSave);
	ASSERT_EQ(m_pxCutscene->Timer, kfSave);
	EXPECT_EQ(Count(), 1);
	Kelvo_StaticSaveBlock xSave(65536);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	m_axPlayers.clear();
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	AddTestPlayer();
	EXPECT_FALSE(m_pxCutscene->Playing) << "the client half went with the reset";
	pxServer = dynamic_cast<Server*>(Kelvo_Entity_Server::s_xList.Find(kuController));
	ASSERT_NE(pxServer, nullptr);
	EXPECT_EQ(Count(), 1);

	// The first frame after the load restarts it at the saved time plus the frame's slice (the
	// server's timer runs before its restart check), which the client half's own update of the frame
	// then moves on, without sending the message of 2 s again.
	Step();
	ASSERT_NE(ClientHalf(), nullptr);
	ASSERT_TRUE(m_pxCutscene->Playing);
	EXPECT_EQ(m_pxCutscene->Timer, kfSave + 2.0f * kfSlice);
	EXPECT_EQ(Count(), 1);
	CheckWalker();

	// Each pass of the loop sends the message again: 4 s and 6 s.
	StepTo(3.875f);
	EXPECT_EQ(Count(), 1);
	StepTo(4.0f);
	EXPECT_EQ(Count(), 2);
	StepTo(5.0f);
	const Test_Picture xHolding = Frame();
	EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_hold", xHolding));
	EXPECT_NEAR(PrimaryDuration(), pxIdle->Duration * kfIdlePace / kfWalkSpeed, 1e-4f) << "a hold keeps the last pace";
	StepTo(6.0f);
	EXPECT_EQ(Count(), 3);

	// The end: the end block arrives once; the server learns the end from the client half.
	EXPECT_EQ(TimeLeft(), kfTimeTrigger);
	StepTo(kfEnd);
	for (int i = 0; i < 3; ++i)
		Step();
	EXPECT_FALSE(m_pxCutscene->Playing);
	EXPECT_EQ(TimeLeft(), kfTimeTrigger + kfEndTime);
	EXPECT_EQ(Count(), 3);
	pxServer->UpdatePlayingFlag();
	EXPECT_FALSE(pxServer->HasState(Server::m_uPlaying));
	EXPECT_FALSE(Kelvo_Render::s_bCutsceneHasCameraControl);
	EXPECT_GT(m_uWalkerChecks, 50u);

	// 97: played once more from the start with profiling; the summary line once at its end.
	const size_t uLinesBefore = Test_ConsoleScrollBack().size();
	SendToController(Server::MSG_PROFILED_START);
	ASSERT_TRUE(m_pxCutscene->Playing);
	ASSERT_NE(m_pxCutscene->m_pxProfileData, nullptr);
	EXPECT_TRUE(m_pxCutscene->m_pxProfileData->bProfiling);
	StepTo(kfEnd);
	for (int i = 0; i < 3; ++i)
		Step();
	EXPECT_FALSE(m_pxCutscene->Playing);
	const std::vector<std::string> axLines = Test_ConsoleScrollBack();
	size_t uSummaries = 0;
	for (size_t i = uLinesBefore; i < axLines.size(); ++i)
		if (axLines[i].rfind("Cutscene 'walkabout' finished. Average FPS: ", 0) == 0)
			++uSummaries;
	EXPECT_EQ(uSummaries, 1u);
	EXPECT_EQ(Count(), 6) << "three passes again";
	EXPECT_EQ(TimeLeft(), kfTimeTrigger + 2.0f * kfEndTime);
}
} // namespace
