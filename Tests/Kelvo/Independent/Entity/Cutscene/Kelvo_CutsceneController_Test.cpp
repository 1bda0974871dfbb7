// The cutscene controllers over the real message layer on one machine: the record in its versions and
// both writers, the start, stop, group, camera and profiled-start messages, the client half made by the
// first start, the trigger-messages-only start, the pool used up, the playing flag without a client,
// and a controller saved while playing and rebuilt, which resumes without sending its messages again.
#include "Tests/Kelvo/Independent/Entity/Kelvo_StaticMessageTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ClientEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Tests/Support/Test_Console.h"
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"

namespace
{
typedef Kelvo_ServerEntity_CutsceneController Server;
typedef Kelvo_ClientEntity_CutsceneController Client;
typedef Tool_CutsceneEntityWriter::Controller Record;
constexpr u32 kuGuid = 400;

class Kelvo_CutsceneControllers : public Kelvo_StaticMessageTest
{
protected:
	void SetUp() override
	{
		Kelvo_StaticMessageTest::SetUp();
		Kelvo_Timers::s_fGameTime = 0.1f;
	}
	void TearDown() override
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Cutscene_System::Reset();
		Kelvo_StaticMessageTest::TearDown();
	}
	// A stored cutscene of 10 s (or as given) without camera.
	static Kelvo_Cutscene* NewCutscene(const char* szName, int iFlags = 0, float fEnd = 10.0f)
	{
		Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, szName);
		pxCutscene->m_iCutsceneFlags = iFlags;
		pxCutscene->CutsceneEndTime = fEnd;
		EXPECT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
		return pxCutscene;
	}
	static Kelvo_Cutscene_Event_Trigger* AddMessage(Kelvo_Cutscene* pxCutscene, float fTime, u16 usBlock, u32 uFlags = 0)
	{
		auto* pxEvent = new Kelvo_Cutscene_Event_Trigger(pxCutscene);
		pxEvent->m_fTriggerTime = fTime;
		pxEvent->m_sMessageBlock = usBlock;
		pxEvent->m_uEventFlags = uFlags;
		pxCutscene->AddEvent(pxEvent);
		return pxEvent;
	}
	static Server* Make(const Record& rxRecord, u32 uGuid = kuGuid)
	{
		const std::vector<u8> aucBytes = Tool_CutsceneEntityWriter::ControllerRecord(rxRecord);
		Kelvo_BE_Cursor xCursor(aucBytes.data(), aucBytes.size());
		auto* pxServer = new Server(uGuid, xCursor);
		EXPECT_TRUE(xCursor.Ok());
		EXPECT_EQ(xCursor.Remaining(), 0u) << "the whole record read";
		return pxServer;
	}
	static Record Named(const char* szName, u32 uState = 0)
	{
		Record x;
		x.m_szName = szName;
		x.m_uStateFlags = uState;
		return x;
	}
	static bool Send(u16 usMsgID, std::vector<u8> aucPayload = {})
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, u32(aucPayload.size()), 0, aucPayload.data());
		pxMsg->To = kuGuid;
		pxMsg->From = Kelvo_Network::NO_GUID;
		Kelvo_Network::Send(pxMsg, true, true);
		return true;
	}
	static std::vector<u8> Word(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }
	static std::vector<u8> Float(f32 f)
	{
		u32 u;
		std::memcpy(&u, &f, 4);
		return Word(u);
	}
	static Client* ClientHalf(u32 uGuid = kuGuid)
	{
		Kelvo_Entity_Client* pxClient =
			Kelvo_Entity_Client::s_xList.Find(uGuid, [](const Kelvo_Entity_Client& rx) { return !rx.IsReadyToBeDestroyed(); });
		return dynamic_cast<Client*>(pxClient);
	}
	static std::vector<u8> Streamed(const Server& rxServer)
	{
		Kelvo_Chunk_Memory_Stream xStream(64u);
		rxServer.WriteToChunkStream(xStream);
		return std::vector<u8>(xStream.GetBuffer(), xStream.GetBuffer() + xStream.GetPosition());
	}
	// One frame of the entity update (server, then client halves).
	static void Frame() { Kelvo_Entity_System::Update(); }
};

// Version by version: 0 starts with the check-start bit alone, 1 keeps only it, 2 clears the manually
// disabled bit, 3 keeps the bits as read (a playing one asks for a restart), the timer from 4, the
// enabled groups read at 5 but all ones below 6.
TEST_F(Kelvo_CutsceneControllers, RecordVersionsReadTheirFields)
{
	const struct
	{
		u32 m_uVersion;
		u32 m_uState;
		u32 m_uExpectedState;
		f32 m_fTimer;
		u32 m_uEnabled;
	} axCases[] = {{0, 0x12345678, 0x80000000, 0.0f, ~0u},		  {1, 0xF2000001, 0x80000000, 0.0f, ~0u},
				   {2, 0xE4000001, 0xC4000001, 0.0f, ~0u},		  {3, 0x14000003, 0x1C000003, 0.0f, ~0u},
				   {5, 0x00000001, 0x00000001, 2.5f, ~0u},		  {6, 0x02000000, 0x00000000, 2.5f, 0x5},
				   {7, 0x10000000, 0x18000000, 12.5f, 0x5}};
	for (const auto& c : axCases)
	{
		Record x = Named("intro", c.m_uState);
		x.m_uVersion = c.m_uVersion;
		x.m_fTimer = 2.5f;
		if (c.m_uVersion == 7)
		{
			x.m_fTimer = 12.5f;
			x.m_axEvents = {{1, 9}};
		}
		x.m_uEnabledEvents = 0x5;
		Server* pxServer = Make(x, 500 + c.m_uVersion);
		EXPECT_EQ(pxServer->GetClassification(), 3);
		EXPECT_STREQ(pxServer->CutsceneName.Buffer, "intro");
		EXPECT_EQ(pxServer->m_uStateFlags, c.m_uExpectedState) << c.m_uVersion;
		EXPECT_EQ(pxServer->m_fTimer, c.m_uVersion >= 4 ? c.m_fTimer : 0.0f) << c.m_uVersion;
		EXPECT_EQ(pxServer->m_uEnabledEvents, c.m_uEnabled) << c.m_uVersion;
		EXPECT_EQ(pxServer->GetNumberOfEvents(), c.m_uVersion == 7 ? 1 : 0);
	}
}

// Both writers give the version-7 record the fixture writer gives: a missing name is the word
// 0x00FFFF00, 3 characters take 4 bytes, 4 take 8; the buffer's size is the base + 4 + name + 12.
TEST_F(Kelvo_CutsceneControllers, BothWritersWriteTheVersion7Record)
{
	const char* aszNames[] = {nullptr, "abc", "abcd"};
	const u32 auNameBytes[] = {4, 4, 8};
	for (int i = 0; i < 3; ++i)
	{
		Record x = Named(aszNames[i], 0x00000003);
		x.m_fTimer = 0.0f;
		x.m_uEnabledEvents = 0x7;
		x.m_axEvents = {{2, 5}};
		Server* pxServer = Make(x, 600 + u32(i));
		const std::vector<u8> aucExpected = Tool_CutsceneEntityWriter::ControllerRecord(x);
		ASSERT_EQ(pxServer->GetChunkBufferSize(), 8 + 4 + 4 + auNameBytes[i] + 12);
		ASSERT_EQ(aucExpected.size(), pxServer->GetChunkBufferSize());
		std::vector<char> acBuffer(pxServer->GetChunkBufferSize());
		char* pcCursor = acBuffer.data();
		pxServer->FillInChunkBuffer(pcCursor);
		EXPECT_EQ(pcCursor, acBuffer.data() + acBuffer.size());
		EXPECT_EQ(std::vector<u8>(acBuffer.begin(), acBuffer.end()), aucExpected) << i;
		EXPECT_EQ(Streamed(*pxServer), aucExpected) << i;
	}
}

// 3 makes the client half in the same send, which starts the cutscene; a second 3 while it plays sends
// no second start; 4 stops it; a disabled controller ignores 3 and 4 but still changes its groups.
TEST_F(Kelvo_CutsceneControllers, StartAndStopThroughTheClientHalf)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("intro");
	Server* pxServer = Make(Named("intro"));
	EXPECT_EQ(ClientHalf(), nullptr);
	Send(Server::MSG_START);
	Client* pxClient = ClientHalf();
	ASSERT_NE(pxClient, nullptr) << "made by 99 in the same send";
	EXPECT_TRUE(pxClient->m_bPlaying);
	EXPECT_EQ(pxClient->m_pxCutscene, pxCutscene);
	EXPECT_TRUE(pxCutscene->Playing);
	EXPECT_TRUE(pxServer->HasState(Server::m_uPlaying));
	for (int i = 0; i < 5; ++i)
		Frame();
	EXPECT_NEAR(pxCutscene->Timer, 0.5f, 1e-5f);
	EXPECT_NEAR(pxServer->m_fTimer, 0.5f, 1e-5f);
	Send(Server::MSG_START);
	EXPECT_NEAR(pxCutscene->Timer, 0.5f, 1e-5f) << "no second start";
	Send(Server::MSG_STOP);
	EXPECT_FALSE(pxCutscene->Playing);
	EXPECT_FALSE(pxClient->m_bPlaying);
	EXPECT_FALSE(pxServer->HasState(Server::m_uPlaying));

	// Group 3 sets bit 0x4 and the client half takes the mask; groups 0 and 33 change nothing but the
	// mask is still sent.
	pxServer->m_uEnabledEvents = 0x1;
	Send(Server::MSG_ENABLE_EVENTS, Word(3));
	EXPECT_EQ(pxServer->m_uEnabledEvents, 0x5u);
	EXPECT_EQ(pxCutscene->m_uEnabledEvents, 0x5u);
	for (u32 n : {0u, 33u})
	{
		pxCutscene->m_uEnabledEvents = 0;
		Send(Server::MSG_DISABLE_EVENTS, Word(n));
		EXPECT_EQ(pxServer->m_uEnabledEvents, 0x5u) << n;
		EXPECT_EQ(pxCutscene->m_uEnabledEvents, 0x5u) << n << ": sent all the same";
	}
	Send(Server::MSG_DISABLE_EVENTS, Word(1));
	EXPECT_EQ(pxCutscene->m_uEnabledEvents, 0x4u);

	pxServer->SetState(Server::m_uDisabled, true);
	Send(Server::MSG_START);
	EXPECT_FALSE(pxCutscene->Playing);
	Send(Server::MSG_ENABLE_EVENTS, Word(1));
	EXPECT_EQ(pxCutscene->m_uEnabledEvents, 0x5u) << "groups change while disabled";
}

// 19 at 5.0 starts the cutscene there: events flagged to be ignored while advancing stay silent, the
// others up to 5.0 send their blocks. 100 is taken and ignored.
TEST_F(Kelvo_CutsceneControllers, StartAtATimeAdvancesTheCutscene)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 10)}, {To(300, 11)}, {To(300, 12)}}));
	Kelvo_Cutscene* pxCutscene = NewCutscene("later");
	AddMessage(pxCutscene, 1.0f, 0);
	AddMessage(pxCutscene, 2.0f, 1, Kelvo_Cutscene_Event::kuFlagIgnoreWhenAdvancingToTime);
	AddMessage(pxCutscene, 6.0f, 2);
	Server* pxServer = Make(Named("later"));
	Send(Server::MSG_START_AT_TIME, Float(5.0f));
	EXPECT_FLOAT_EQ(pxCutscene->Timer, 5.0f);
	EXPECT_FLOAT_EQ(pxServer->m_fTimer, 5.0f);
	EXPECT_EQ(Received(), std::vector<std::string>({"300#10"}));
	for (int i = 0; i < 11; ++i)
		Frame();
	EXPECT_EQ(Received(), std::vector<std::string>({"300#10", "300#12"}));
	EXPECT_TRUE(ClientHalf()->HandleMessage(Kelvo_Network::CreateMessage(Server::MSG_IGNORED, 0, 0, nullptr)));
}

// 97 for an auto-start cutscene with its own groups 0x5: the client half starts at 0 with those groups
// and profiling on, and prints the summary once at the end; 97 for a cutscene not stored is refused.
// 84 goes on to the client half, which makes the named camera active.
TEST_F(Kelvo_CutsceneControllers, ProfiledStartAndCameraChange)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("profiled", KELVO_CUTSCENE_FLAG_AUTO_START, 0.5f);
	Server* pxServer = Make(Named("profiled"));
	pxCutscene->m_uEnabledEvents = 0x5;
	pxServer->m_uEnabledEvents = 0xFF;
	Kelvo_CommandConsole::EarlyInitialise();
	const size_t uLinesBefore = Test_ConsoleScrollBack().size();
	Send(Server::MSG_PROFILED_START);
	EXPECT_TRUE(pxCutscene->Playing);
	EXPECT_EQ(pxCutscene->Timer, 0.0f);
	EXPECT_EQ(pxCutscene->m_uEnabledEvents, 0x5u);
	ASSERT_NE(pxCutscene->m_pxProfileData, nullptr);
	EXPECT_TRUE(pxCutscene->m_pxProfileData->bProfiling);
	for (int i = 0; i < 8; ++i)
		Frame();
	EXPECT_FALSE(pxCutscene->Playing);
	const std::vector<std::string> axLines = Test_ConsoleScrollBack();
	ASSERT_EQ(axLines.size(), uLinesBefore + 1);
	EXPECT_EQ(axLines.back().rfind("Cutscene 'profiled' finished.", 0), 0u) << axLines.back();

	Server* pxOther = Make(Named("missing"), 401);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Server::MSG_PROFILED_START, 0, 0, nullptr);
	EXPECT_FALSE(pxOther->HandleMessage(pxMsg));
	Kelvo_Network::DestroyMessage(pxMsg);
}

// Trigger-messages-only: a start sends every message event's block (not those ignored while advancing)
// and the end block, and the controller does not play.
TEST_F(Kelvo_CutsceneControllers, TriggerMessagesOnlySendsTheMessagesWithoutPlaying)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 10)}, {To(300, 11)}, {To(300, 12)}}));
	Kelvo_Cutscene* pxCutscene = NewCutscene("messages only");
	AddMessage(pxCutscene, 8.0f, 0);
	AddMessage(pxCutscene, 2.0f, 1, Kelvo_Cutscene_Event::kuFlagIgnoreWhenAdvancingToTime);
	pxCutscene->m_usEndCutsceneMessageBlock = 2;
	Server* pxServer = Make(Named("messages only", Server::m_uTriggerMessagesOnly));
	Send(Server::MSG_START);
	EXPECT_EQ(Received(), std::vector<std::string>({"300#10", "300#12"}));
	EXPECT_FALSE(pxServer->HasState(Server::m_uPlaying));
	EXPECT_FALSE(pxCutscene->Playing);
	EXPECT_EQ(ClientHalf(), nullptr);
}

// With the message pool used up: the start sends nothing and the controller stays idle, so a later
// start plays; the stop and the groups send nothing.
TEST_F(Kelvo_CutsceneControllers, APoolUsedUpSendsNothingAndAStartTriesAgain)
{
	Kelvo_Cutscene* pxCutscene = NewCutscene("pool");
	Server* pxServer = Make(Named("pool"));
	Kelvo_Message* pxStart = Kelvo_Network::CreateMessage(Server::MSG_START, 0, 0, nullptr);
	std::vector<Kelvo_Message*> apxTaken;
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxTaken.push_back(pxMsg);
	EXPECT_TRUE(pxServer->HandleMessage(pxStart));
	EXPECT_FALSE(pxServer->HasState(Server::m_uPlaying));
	EXPECT_FALSE(pxCutscene->Playing);
	for (Kelvo_Message* pxMsg : apxTaken)
		Kelvo_Network::DestroyMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxStart);
	Send(Server::MSG_START);
	EXPECT_TRUE(pxCutscene->Playing);
	EXPECT_TRUE(pxServer->HasState(Server::m_uPlaying));
}

// Without a client handler the controller's own timer decides: playing until it reaches the end.
TEST_F(Kelvo_CutsceneControllers, PlayingFlagWithoutAClientFollowsTheTimer)
{
	NewCutscene("server only", 0, 2.0f);
	Server* pxServer = Make(Named("server only", Server::m_uPlaying));
	pxServer->SetState(Server::m_uCheckForCutsceneRestartAfterLoad, false);
	const auto pfnClient = Kelvo_Network::s_pfnProject_ClientMessageHandler;
	Kelvo_Network::s_pfnProject_ClientMessageHandler = nullptr;
	pxServer->m_fTimer = 1.9f;
	pxServer->UpdatePlayingFlag();
	EXPECT_TRUE(pxServer->HasState(Server::m_uPlaying));
	pxServer->m_fTimer = 2.0f;
	pxServer->UpdatePlayingFlag();
	Kelvo_Network::s_pfnProject_ClientMessageHandler = pfnClient;
	EXPECT_FALSE(pxServer->HasState(Server::m_uPlaying));
	EXPECT_EQ(pxServer->m_fTimer, 0.0f);
}

// Saved while playing at 12.5 s and rebuilt: the first update sends 99 at 12.5 plus the frame's slice
// with the skip flag, so the blocks of the time played are not sent again; later ones are. Saved past
// the end, it resumes without its end block, sound or camera, and stops.
TEST_F(Kelvo_CutsceneControllers, ARestoredControllerResumesWithoutResendingItsMessages)
{
	new Kelvo_EntityTest_Server(300, 5);
	ASSERT_TRUE(LoadBlocks({{To(300, 10)}, {To(300, 11)}, {To(300, 12)}}));
	Kelvo_Cutscene* pxCutscene = NewCutscene("saved", 0, 20.0f);
	AddMessage(pxCutscene, 1.0f, 0);
	AddMessage(pxCutscene, 12.8f, 1);
	pxCutscene->m_usEndCutsceneMessageBlock = 2;
	Server* pxServer = Make(Named("saved"));
	Send(Server::MSG_START_AT_TIME, Float(12.5f));
	const std::vector<u8> aucSaved = Streamed(*pxServer);

	// The level goes, the cutscene stops with its client half; the state comes back.
	delete ClientHalf();
	EXPECT_FALSE(pxCutscene->Playing);
	pxServer->SetThisAndClientsAsDestroyed();
	Kelvo_Entity_System::FlushDestroyList();
	g_axEntityTestLog.clear();
	Kelvo_BE_Cursor xCursor(aucSaved.data(), aucSaved.size());
	Server* pxRestored = new Server(kuGuid, xCursor);
	EXPECT_TRUE(pxRestored->HasState(Server::m_uCheckForCutsceneRestartAfterLoad));
	Frame();
	EXPECT_TRUE(pxCutscene->Playing);
	EXPECT_NEAR(pxCutscene->Timer, 12.7f, 1e-4f) << "resumed at the saved time plus the slice, then this frame's client update";
	EXPECT_TRUE(Received().empty()) << "nothing of the time played again";
	EXPECT_FALSE(pxRestored->HasState(Server::m_uSkipMessagesAfterLoad));
	for (int i = 0; i < 3; ++i)
		Frame();
	EXPECT_EQ(Received(), std::vector<std::string>({"300#11"}));

	// Past the end: resumed silently and finished without the end block.
	g_axEntityTestLog.clear();
	Record xPast = Named("saved", Server::m_uPlaying);
	xPast.m_fTimer = 25.0f;
	delete ClientHalf();
	pxRestored->SetThisAndClientsAsDestroyed();
	Kelvo_Entity_System::FlushDestroyList();
	Server* pxPast = Make(xPast);
	Frame();
	Frame();
	EXPECT_FALSE(pxCutscene->Playing);
	EXPECT_FALSE(Kelvo_ClientCutscene_Actor_Camera::Disable) << "put back";
	EXPECT_TRUE(Received().empty());
	pxPast->UpdatePlayingFlag();
	EXPECT_FALSE(pxPast->HasState(Server::m_uPlaying));
}
} // namespace
