// The cutscene system: the passage through the sets, skip permission and the skips (with message 127
// to the other machines), look-ups over the store, the reset, the widescreen bars' height and when
// they are drawn, and the subtitle's fades.
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"

#include <memory>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText_Page.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MessageBuffer_Manager.h"
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Wii/Network/Kelvo_Wii_Network_Transport.h"
#include "Tests/Kelvo/Independent/Network/Kelvo_NetworkTest.h"

namespace
{
typedef Kelvo_CutsceneTest Kelvo_CutsceneSystem;

struct SentMessage
{
	int m_iMachine;
	u16 m_usMsgID;
	u32 m_uFrom;
};

class Recorder : public Kelvo_Wii_Network_Transport
{
public:
	void SendMessageToServer(const Kelvo_Message* pxMsg) override { m_axSent.push_back({0, pxMsg->GetMsgID(), pxMsg->From}); }
	void SendMessageToClientMachine(const Kelvo_Message* pxMsg, int iMachine) override
	{
		m_axSent.push_back({iMachine, pxMsg->GetMsgID(), pxMsg->From});
	}
	std::vector<SentMessage> m_axSent;
};

// The message layer as a server with local players 1000 and 1001 and a remote machine with player
// 1002, its sends recorded.
class Kelvo_CutsceneSkipMessage : public Kelvo_CutsceneTest
{
protected:
	void SetUp() override
	{
		Kelvo_CutsceneTest::SetUp();
		Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
		Kelvo_Network::Initialise(true, true, Handler, Handler, 2, 2, 3, nullptr);
		const int iMachine = Kelvo_Network::s_pxClientMachineHandleList->GetHandle();
		Kelvo_Network::s_pxClientMachineStatus[iMachine].m_uMaxNumberOfPlayers = 1;
		Kelvo_Network::s_pxClientMachineStatus[iMachine].m_uNumberOfPlayers = 1;
		Kelvo_Network::s_pxClientMachineStatus[iMachine].m_auPlayerGuids[0] = 1002;
		++Kelvo_Network::s_uNumberOfMachines;
		Kelvo_Wii_Network_Transport::s_pxAttached = &m_xRecorder;
		Kelvo_Cutscene* pxCutscene = CameraCutscene("skip", KELVO_CUTSCENE_FLAG_SKIPPABLE);
		pxCutscene->CutsceneEndTime = 10.0f;
		pxCutscene->Initialise();
		SettleSets();
		pxCutscene->Update(2.0f);
	}
	void TearDown() override
	{
		Kelvo_Wii_Network_Transport::s_pxAttached = nullptr;
		m_axPlayers.clear();
		Kelvo_Network::Shutdown();
		Kelvo_CutsceneTest::TearDown();
	}
	static void Handler(const Kelvo_Message*) {}
	std::vector<u32> SkipsSentFrom()
	{
		Kelvo_Network::Update();
		Kelvo_Network::EndOfFrameUpdate();
		std::vector<u32> auFrom;
		for (const SentMessage& rxSent : m_xRecorder.m_axSent)
			if (rxSent.m_usMsgID == 127)
				auFrom.push_back(rxSent.m_uFrom);
		return auFrom;
	}

	Recorder m_xRecorder;
	std::vector<std::unique_ptr<Kelvo_NetworkTest_Player>> m_axPlayers;
};

// Records the alpha of each subtitle it is asked to draw.
class SubtitleCutscene : public Kelvo_Cutscene
{
public:
	SubtitleCutscene() : Kelvo_Cutscene("subtitled") {}
	void RenderSubtitle(const char16_t*, float fAlpha) override { m_afAlphas.push_back(fAlpha); }
	std::vector<float> m_afAlphas;
};
} // namespace

TEST_F(Kelvo_CutsceneSystem, StartsAndEndsReachTheCurrentSetAtTheNextUpdate)
{
	Kelvo_Cutscene* pxCutscene = CameraCutscene("passage", 0);
	EXPECT_EQ(Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID("passage")), pxCutscene);
	EXPECT_EQ(Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID("nothing")), nullptr);

	pxCutscene->Initialise();
	pxCutscene->SkipToEndOfCutscene();
	SettleSets();
	EXPECT_FALSE(IsCurrent(pxCutscene)) << "started and skipped in one frame";

	pxCutscene->Initialise();
	EXPECT_FALSE(IsCurrent(pxCutscene));
	SettleSets();
	EXPECT_TRUE(IsCurrent(pxCutscene));
	pxCutscene->Finish();
	pxCutscene->Initialise();
	SettleSets();
	EXPECT_TRUE(IsCurrent(pxCutscene)) << "a restart between updates stays current";
	pxCutscene->Finish();
	EXPECT_TRUE(IsCurrent(pxCutscene)) << "current, not playing, until the next update";
	SettleSets();
	EXPECT_FALSE(IsCurrent(pxCutscene));
}

// A second cutscene of one name is refused.
TEST_F(Kelvo_CutsceneSystem, StoreRefusesADuplicateName)
{
	NewCutscene("twice");
	std::unique_ptr<Kelvo_Cutscene> pxDuplicate(Kelvo_Cutscene::AllocateCutscene(0, "twice"));
	EXPECT_FALSE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxDuplicate.get()));
}

TEST_F(Kelvo_CutsceneSystem, SkipNeedsEveryCameraCutsceneSkippableAndPlayedLongEnough)
{
	Kelvo_Cutscene* pxFirst = CameraCutscene("first", KELVO_CUTSCENE_FLAG_SKIPPABLE);
	pxFirst->CutsceneEndTime = 10.0f;
	pxFirst->m_fCutsceneStartTime = 0.5f;
	EXPECT_TRUE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f)) << "nothing has the camera";
	pxFirst->Initialise();
	SettleSets();
	pxFirst->Update(1.0f);
	EXPECT_FLOAT_EQ(pxFirst->Timer, 1.5f);
	EXPECT_FALSE(Kelvo_Cutscene_System::GetCanSkipCutscenes(1.0f)) << "1.0 s played is not more than 1.0";
	pxFirst->Update(0.01f);
	EXPECT_TRUE(Kelvo_Cutscene_System::GetCanSkipCutscenes(1.0f));
	EXPECT_EQ(Kelvo_Cutscene_System::s_fCutsceneSkipTime, -1.0f);

	Kelvo_Cutscene* pxSecond = CameraCutscene("second", 0);
	pxSecond->Initialise();
	SettleSets();
	pxSecond->Update(5.0f);
	EXPECT_FALSE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	EXPECT_TRUE(pxFirst->Playing);
	pxSecond->Finish();
	SettleSets();

	Kelvo_Cutscene* pxNoCamera = NewCutscene("no camera");
	pxNoCamera->Initialise();
	SettleSets();
	EXPECT_TRUE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	EXPECT_FALSE(pxFirst->Playing);
	EXPECT_EQ(pxFirst->Timer, 10.0f);
	EXPECT_TRUE(pxNoCamera->Playing) << "only cutscenes with the camera are skipped";
}

TEST_F(Kelvo_CutsceneSystem, FindsActorsOfStoredCutscenesAndResetEmptiesEverything)
{
	Kelvo_Cutscene* pxStill = CameraCutscene("still", 0);
	pxStill->Actors[0]->m_uGuid = 4242;
	EXPECT_EQ(Kelvo_Cutscene_System::s_xHandler.FindCutsceneActor(4242), pxStill->Actors[0]) << "not playing";
	EXPECT_EQ(Kelvo_Cutscene_System::s_xHandler.FindCutsceneActor(17), nullptr);

	Kelvo_Cutscene* pxStarted = CameraCutscene("started", 0);
	pxStarted->Initialise();
	ASSERT_TRUE(Kelvo_Render::s_bCutsceneHasCameraControl);
	Kelvo_Cutscene_System::Reset();
	EXPECT_FALSE(Kelvo_Render::s_bCutsceneHasCameraControl) << "finished before it was deleted";
	const Kelvo_Cutscene_Handler& rxHandler = Kelvo_Cutscene_System::s_xHandler;
	for (const auto* pxSet : {&rxHandler.m_xCutsceneStorage, &rxHandler.m_xCurrentCutscenes,
							  &rxHandler.m_xInitialisingCutscenes, &rxHandler.m_xFinishingCutscenes})
		EXPECT_EQ(pxSet->GetNumberOfNodes(), 0);
}

// The system advances only cutscenes that play on the server, by the game time slice.
TEST_F(Kelvo_CutsceneSystem, UpdateAdvancesCutscenesThatPlayOnTheServer)
{
	Kelvo_Cutscene* pxServer = CameraCutscene("server", 0);
	Kelvo_Cutscene* pxClient = CameraCutscene("client", 0);
	pxServer->PlaysOnServer = true;
	pxServer->Initialise();
	pxClient->Initialise();
	const f32 fGameTime = Kelvo_Timers::s_fGameTime;
	Kelvo_Timers::s_fGameTime = 0.25f;
	Kelvo_Cutscene_System::Update();
	Kelvo_Cutscene_System::Update();
	Kelvo_Timers::s_fGameTime = fGameTime;
	EXPECT_EQ(pxServer->Timer, 0.5f);
	EXPECT_EQ(pxClient->Timer, 0.0f);
}

TEST_F(Kelvo_CutsceneSystem, BarsFollowTheCameraFlagAndTheAspect)
{
	const f32 fAspect = Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio;
	const struct
	{
		f32 m_fAspect;
		f32 m_fPixels;
	} axCases[] = {{4.0f / 3.0f, 103.83f}, {16.0f / 9.0f, 58.44f}};
	for (const auto& c : axCases)
	{
		Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio = c.m_fAspect;
		EXPECT_NEAR(Kelvo_Cutscene_System::GetWidescreenBarHeight() * 480.0f, c.m_fPixels, 0.01f);
	}
	Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio = fAspect;

	Kelvo_Cutscene* pxBars = CameraCutscene("bars", KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS);
	pxBars->Initialise();
	SettleSets();
	EXPECT_TRUE(Kelvo_Cutscene_System::ShouldRenderWidescreenBars());
	Kelvo_Render::s_bCutsceneHasCameraControl = false;
	EXPECT_FALSE(Kelvo_Cutscene_System::ShouldRenderWidescreenBars()) << "whatever the flags";
}

// A subtitle from 2.0 to 3.0 fades in and out over a quarter second; a finished cutscene still in the
// current set draws it that frame.
TEST_F(Kelvo_CutsceneSystem, SubtitleFadesInAndOut)
{
	static char16_t wszLine[] = u"Hold the door";
	Kelvo_HashedLocalisedText_Page* pxPage = Kelvo_HashedLocalisedText::AllocateStorage(Kelvo_GetHashID("cutscene"), 1, 4);
	ASSERT_NE(pxPage, nullptr);
	pxPage->AddString(0x1234, wszLine);
	auto* pxCutscene = new SubtitleCutscene;
	ASSERT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
	pxCutscene->Initialise();
	SettleSets();
	pxCutscene->Update(2.0f);
	pxCutscene->SetSubtitle(0x1234, 3.0f);
	const struct
	{
		f32 m_fTimer;
		f32 m_fAlpha; // negative: nothing drawn
	} axCases[] = {{2.0f, 0.0f}, {2.1f, 0.4f}, {2.25f, 1.0f}, {2.75f, 1.0f}, {2.9f, 0.4f}, {3.0f, 0.0f}, {3.01f, -1.0f}};
	for (const auto& c : axCases)
	{
		pxCutscene->m_afAlphas.clear();
		pxCutscene->Timer = c.m_fTimer;
		Kelvo_Cutscene_System::TraverseCurrentCutscenes(Kelvo_Cutscene_System::RenderSubtitles_Callback, true);
		if (c.m_fAlpha < 0.0f)
		{
			EXPECT_TRUE(pxCutscene->m_afAlphas.empty()) << c.m_fTimer;
			continue;
		}
		ASSERT_EQ(pxCutscene->m_afAlphas.size(), 1u) << c.m_fTimer;
		EXPECT_NEAR(pxCutscene->m_afAlphas[0], c.m_fAlpha, 1e-4f) << c.m_fTimer;
	}
	pxCutscene->Timer = 2.5f;
	pxCutscene->Finish();
	pxCutscene->m_afAlphas.clear();
	Kelvo_Cutscene_System::TraverseCurrentCutscenes(Kelvo_Cutscene_System::RenderSubtitles_Callback, true);
	EXPECT_EQ(pxCutscene->m_afAlphas.size(), 1u) << "finished, still current this frame";
	pxCutscene->SetSubtitle(0x9999, 5.0f);
	pxCutscene->m_afAlphas.clear();
	Kelvo_Cutscene_System::TraverseCurrentCutscenes(Kelvo_Cutscene_System::RenderSubtitles_Callback, true);
	EXPECT_TRUE(pxCutscene->m_afAlphas.empty()) << "no such line";
	Kelvo_HashedLocalisedText::Shutdown();
}

TEST_F(Kelvo_CutsceneSkipMessage, TellsTheOtherMachinesFromTheFirstPlayer)
{
	m_axPlayers.push_back(std::make_unique<Kelvo_NetworkTest_Player>(1000));
	m_axPlayers.push_back(std::make_unique<Kelvo_NetworkTest_Player>(1001));
	EXPECT_TRUE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	EXPECT_EQ(SkipsSentFrom(), std::vector<u32>({1000}));
}

TEST_F(Kelvo_CutsceneSkipMessage, WithoutAPlayerTheSkipComesFromNoOne)
{
	EXPECT_TRUE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	EXPECT_EQ(SkipsSentFrom(), std::vector<u32>({999}));
}

TEST_F(Kelvo_CutsceneSkipMessage, WithoutTheExternalNetworkOrAMessageNothingIsSent)
{
	Kelvo_Network::s_bExternalNetworkActive = false;
	EXPECT_TRUE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	Kelvo_Network::s_bExternalNetworkActive = true;
	EXPECT_TRUE(SkipsSentFrom().empty());

	// The message pool used up: the skip still happens, nothing is sent.
	Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID("skip"));
	pxCutscene->Initialise();
	SettleSets();
	pxCutscene->Update(2.0f);
	std::vector<Kelvo_Message*> apxHeld;
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		apxHeld.push_back(pxMsg);
	EXPECT_TRUE(Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(1.0f));
	EXPECT_FALSE(pxCutscene->Playing);
	for (Kelvo_Message* pxMsg : apxHeld)
		Kelvo_Network::DestroyMessage(pxMsg);
	EXPECT_TRUE(SkipsSentFrom().empty());
}
