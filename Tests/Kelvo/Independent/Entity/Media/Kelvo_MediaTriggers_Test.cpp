// The dialogue, video, music and meta-music triggers and the sound controller, made by the factory from
// records of the fixture writer: what each sends to the clients and what the clients' dialogue, music
// and phonon services are then asked, the video trigger's movie before its block, and their records.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ClientEntity_SoundController.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_DialogueTrigger.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_FMVTrigger.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_MetaMusicTrigger.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_MusicTrigger.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_SoundController.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"

namespace
{
typedef Tool_MediaEntityWriter M;
typedef Kelvo_TriggerTest::W MediaTriggersW;
typedef Kelvo_MetaMusic_System Meta;

// The client services' requests and the movie player's record emptied; the phonons freed.
class Kelvo_MediaTriggers : public Kelvo_TriggerTest
{
protected:
	void SetUp() override
	{
		Kelvo_TriggerTest::SetUp();
		Kelvo_Dialogue_System::Initialise();
		Forget();
	}
	void TearDown() override
	{
		Kelvo_TriggerTest::TearDown();
		Forget();
		Kelvo_Dialogue_System::Shutdown();
		Kelvo_Phonon_System::s_xHandler.m_xPhononTree.SetParentTree(nullptr);
		Kelvo_Phonon_System::Reset();
	}
	static void Forget()
	{
		Kelvo_Dialogue_System::Reset();
		Meta::Reset();
		Kelvo_Music_System::Stop(0.0f);
		Kelvo_Wii_Bink::ForgetMoviesAsked();
	}
	// The activatable head with events (12 fires block 6), active or not.
	static MediaTriggersW::Bytes Head(bool bActive = true) { return MediaTriggersW::ActivatableHead(3, bActive, {{12, 6}}); }
	// A message of the client services' record as its bytes.
	static std::vector<u8> Payload(const Meta::Request& rxRequest)
	{
		return std::vector<u8>(rxRequest.m_aucPayload, rxRequest.m_aucPayload + rxRequest.m_uSize);
	}
};
} // namespace

// The client plays the trigger's event (sent by 128) for the trigger, with its block (0xFFFF for a
// version-0 record) and its speakers; an event missing when the trigger was made is still asked for;
// 124 fires the entity's event-12 blocks.
TEST_F(Kelvo_MediaTriggers, DialogueTriggersPlayTheirEventWithTheirSpeakers)
{
	const Kelvo_Dialogue_Event* pxEvent = new Kelvo_Dialogue_Event("hello_there");
	M::Dialogue xDialogue;
	xDialogue.m_uEventHash = Kelvo_GetHashID("hello_there");
	xDialogue.m_axMappings = {{0x11, 3001}, {0x22, 3002}};
	xDialogue.m_usMessageBlock = 5;
	auto* pxTrigger = Make<Kelvo_ServerEntity_DialogueTrigger>(300, 62, MediaTriggersW::Join({Head(), M::DialoguePart(xDialogue)}));
	ASSERT_NE(pxTrigger, nullptr);
	EXPECT_EQ(pxTrigger->m_pxEvent, pxEvent);
	EXPECT_TRUE(Deliver(*pxTrigger, 5));
	ASSERT_EQ(Kelvo_Dialogue_System::GetNumHandlesInUse(), 1);
	const Kelvo_Dialogue_PlaybackObject& rxPlayed = *Kelvo_Dialogue_System::GetPlaybackObject(0);
	EXPECT_TRUE(rxPlayed.m_bPlaying);
	EXPECT_TRUE(rxPlayed.m_bNoExternalHandle);
	EXPECT_EQ(rxPlayed.m_uInstanceGuid, 300u);
	EXPECT_EQ(rxPlayed.m_usMessageBlockFromInstance, 5u);
	EXPECT_EQ(rxPlayed.FindSpeaker(0x11), 3001u);
	EXPECT_EQ(rxPlayed.FindSpeaker(0x22), 3002u);
	EXPECT_EQ(rxPlayed.FindSpeaker(0x33), 999u);

	M::Dialogue xOld;
	xOld.m_iVersion = 0;
	xOld.m_uEventHash = Kelvo_GetHashID("made_later");
	auto* pxOld = Make<Kelvo_ServerEntity_DialogueTrigger>(301, 62, MediaTriggersW::Join({Head(), M::DialoguePart(xOld)}));
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(pxOld->m_pxEvent, nullptr);
	EXPECT_EQ(pxOld->GetNumberOfMappings(), 0u);
	new Kelvo_Dialogue_Event("made_later");
	Deliver(*pxOld, 5);
	ASSERT_EQ(Kelvo_Dialogue_System::GetNumHandlesInUse(), 2);
	const Kelvo_Dialogue_PlaybackObject& rxOld = *Kelvo_Dialogue_System::GetPlaybackObject(1);
	EXPECT_EQ(rxOld.m_uInstanceGuid, 301u);
	EXPECT_EQ(rxOld.m_usMessageBlockFromInstance, 0xFFFFu);

	Fired();
	EXPECT_TRUE(Deliver(*pxTrigger, 124));
	EXPECT_EQ(Fired(), From(300, {6}));
	// Saved as the same bytes in stream form.
	std::vector<u8> aucSaved(128);
	char* pcCursor = reinterpret_cast<char*>(aucSaved.data());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(pcCursor, u32(aucSaved.size()));
	pxTrigger->WriteToChunkStream(xStream);
	aucSaved.resize(xStream.GetPosition());
	EXPECT_EQ(aucSaved, MediaTriggersW::Join({Head(), M::DialoguePart(xDialogue)}));
}

// The movie is asked for once per trigger, before the trigger block; message 10 fires only the
// untrigger block; no name plays nothing and still fires; the frame's test never fires it. The player
// draws its black frames before it finds the movie missing, so the render front end is up.
TEST_F(Kelvo_MediaTriggers, VideoTriggersPlayTheirMovieThenFireTheirBlock)
{
	Test_Render xRender;
	const MediaTriggersW::Bytes aucHead = MediaTriggersW::Join({MediaTriggersW::ActivatableHead(3, true), MediaTriggersW::TriggerPart(4, {1, 2, 3, 4, 5})});
	auto* pxVideo = Make<Kelvo_ServerEntity_FMVTrigger>(300, 28, MediaTriggersW::Join({aucHead, M::VideoPart(0x01000000, "intro")}));
	ASSERT_NE(pxVideo, nullptr);
	EXPECT_EQ(pxVideo->m_uFlags, 0x01000000u);
	std::vector<std::string> axOrder;
	auto* pxRecorder = dynamic_cast<Kelvo_EntityTest_Server*>(Kelvo_Entity_Server::s_xList.Find(kuRecorder));
	pxRecorder->m_fnOnMessage = [&](Kelvo_EntityTest_Server&, const Kelvo_Message*) {
		axOrder.push_back("block after " + std::to_string(Kelvo_Wii_Bink::GetNumberOfMoviesAsked()) + " movies");
	};
	Frames(2);
	EXPECT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 0u);
	Deliver(*pxVideo, 5);
	Deliver(*pxVideo, 5);
	Deliver(*pxVideo, 10);
	ASSERT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 2u);
	EXPECT_STREQ(Kelvo_Wii_Bink::GetMovieAsked(0), "FMV/intro.bik");
	EXPECT_EQ(axOrder, std::vector<std::string>({"block after 1 movies", "block after 2 movies", "block after 2 movies"}));

	auto* pxUnnamed = Make<Kelvo_ServerEntity_FMVTrigger>(301, 28, MediaTriggersW::Join({aucHead, M::VideoPart(0, nullptr)}));
	ASSERT_NE(pxUnnamed, nullptr);
	Deliver(*pxUnnamed, 5);
	EXPECT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 2u);
	EXPECT_EQ(axOrder.size(), 4u);

	// The chunk buffer: the name's bytes and zero rounded up to 4; none is written as the empty name.
	EXPECT_EQ(pxVideo->GetChunkBufferSize(), 32u + 8u + 8u);
	EXPECT_EQ(Filled(*pxVideo), MediaTriggersW::Join({aucHead, M::VideoPart(0x01000000, "intro")}));
	EXPECT_EQ(pxUnnamed->GetChunkBufferSize(), 32u + 8u + 4u);
	EXPECT_EQ(Filled(*pxUnnamed), MediaTriggersW::Join({aucHead, M::VideoPart(0, "")}));
}

// A name that is not a plain file name is kept as none, with a load-log line.
TEST_F(Kelvo_MediaTriggers, AVideoNameThatIsNoPlainFileNameIsDropped)
{
	const MediaTriggersW::Bytes aucHead = MediaTriggersW::Join({MediaTriggersW::ActivatableHead(3, true), MediaTriggersW::TriggerPart(4, {})});
	for (const char* szName : {"../save", "a/b", "a\\b", "bad\x01name", "a..b"})
	{
		SCOPED_TRACE(szName);
		Kelvo_Entity_System::Reset();
		auto* pxVideo = Make<Kelvo_ServerEntity_FMVTrigger>(300, 28, MediaTriggersW::Join({aucHead, M::VideoPart(0, szName)}));
		ASSERT_NE(pxVideo, nullptr);
		EXPECT_EQ(pxVideo->m_xFMVName.Buffer, nullptr);
		Deliver(*pxVideo, 5);
		EXPECT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 0u);
	}
	EXPECT_TRUE(Kelvo_ServerEntity_FMVTrigger::IsPlainFileName("level1_intro.v2"));
}

// 113: the fade, the track, looping and the volume byte, which the client's music slot takes.
TEST_F(Kelvo_MediaTriggers, MusicTriggersSendTheirTrackAndVolume)
{
	const struct
	{
		s32 m_iVersion;
		u32 m_uFlags;
		f32 m_fVolume;
		u8 m_ucLooping, m_ucVolume;
	} axCases[] = {
		{0, 0, 0.0f, 1, 128}, {1, 0, 0.0f, 0, 128}, {2, 1, 0.5f, 1, 64}, {2, 1, 2.5f, 1, 255},
		{2, 1, -1.0f, 1, 0},  {2, 1, 1.99f, 1, 255}, {2, 1, 0.003f, 1, 0}, {2, 1, 0.004f, 1, 1},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fVolume);
		Kelvo_Entity_System::Reset();
		M::Music xMusic;
		xMusic.m_iVersion = rxCase.m_iVersion;
		xMusic.m_iTrack = 0x107;
		xMusic.m_fFadeTime = 1.5f;
		xMusic.m_uFlags = rxCase.m_uFlags;
		xMusic.m_fVolume = rxCase.m_fVolume;
		auto* pxMusic = Make<Kelvo_ServerEntity_MusicTrigger>(300, 24, MediaTriggersW::Join({Head(), M::MusicPart(xMusic)}));
		ASSERT_NE(pxMusic, nullptr);
		EXPECT_EQ(pxMusic->GetChunkBufferSize(), 20u + 20u);
		Kelvo_Music_System::Stop(0.0f);
		Deliver(*pxMusic, 5);
		const Kelvo_Network::MusicRequest& rxRequest = Kelvo_Network::s_xLastMusicRequest;
		EXPECT_EQ(rxRequest.m_ucTrack, 7u) << "the track's low byte";
		EXPECT_EQ(rxRequest.m_ucLooping, rxCase.m_ucLooping);
		EXPECT_EQ(rxRequest.m_ucVolume, rxCase.m_ucVolume);
		EXPECT_FLOAT_EQ(rxRequest.m_fFadeTime, 1.5f);
	}
	EXPECT_EQ(Kelvo_ServerEntity_MusicTrigger::VolumeByte(std::numeric_limits<f32>::quiet_NaN()), 0);
}

// The play, restart and state requests by the flags, in order, with their priority.
TEST_F(Kelvo_MediaTriggers, MetaMusicTriggersByTheirFlags)
{
	const struct
	{
		u32 m_uTrack, m_uFlags;
		std::vector<u16> m_ausSent; // in order
		u8 m_ucState;
	} axCases[] = {
		{0xABCD, 0x13, {114, 115}, 4}, {0, 0x12, {114}, 0},	   {0xABCD, 0x30, {114}, 0},		 {0xABCD, 0x24, {116, 115}, 7},
		{0xABCD, 0x08, {115}, 10},	   {0xABCD, 0x0C, {115}, 7}, {0xABCD, 0x01, {}, 0},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_uFlags);
		Kelvo_Entity_System::Reset();
		Meta::Reset();
		auto* pxMeta =
			Make<Kelvo_ServerEntity_MetaMusicTrigger>(300, 31, MediaTriggersW::Join({Head(), M::MetaMusicPart(rxCase.m_uTrack, rxCase.m_uFlags)}));
		ASSERT_NE(pxMeta, nullptr);
		Deliver(*pxMeta, 5);
		std::vector<std::pair<u32, u16>> axSent;
		for (u16 usID : {u16(114), u16(115), u16(116)})
			if (Meta::GetLastRequest(usID).m_uCount)
				axSent.push_back({Meta::GetLastRequest(usID).m_uOrder, usID});
		std::sort(axSent.begin(), axSent.end());
		std::vector<u16> ausSent;
		for (const auto& rx : axSent)
			ausSent.push_back(rx.second);
		EXPECT_EQ(ausSent, rxCase.m_ausSent);
		const u8 ucHigh = rxCase.m_uFlags & 1;
		if (Meta::GetLastRequest(114).m_uCount)
		{
			EXPECT_EQ(Payload(Meta::GetLastRequest(114)),
					  std::vector<u8>({u8(rxCase.m_uTrack >> 24), u8(rxCase.m_uTrack >> 16), u8(rxCase.m_uTrack >> 8),
									   u8(rxCase.m_uTrack), ucHigh, 0, 0, 0}));
		}
		if (Meta::GetLastRequest(115).m_uCount)
		{
			EXPECT_EQ(Payload(Meta::GetLastRequest(115)), std::vector<u8>({rxCase.m_ucState, ucHigh}));
		}
		if (Meta::GetLastRequest(116).m_uCount)
		{
			EXPECT_EQ(Payload(Meta::GetLastRequest(116)), std::vector<u8>({ucHigh}));
		}
	}
}

// The server twin turns 3, 4 and 5 into messages for its client twin, which switches its phonon (found
// in a parent tree too); a 5 to an inactive twin activates it without a 3.
TEST_F(Kelvo_MediaTriggers, SoundControllersSwitchTheirPhonon)
{
	Kelvo_Phonon_Handler xParent;
	Kelvo_Phonon* pxPhonon = xParent.AllocatePhonon(777);
	ASSERT_NE(pxPhonon, nullptr);
	Kelvo_Phonon_System::s_xHandler.m_xPhononTree.SetParentTree(&xParent.m_xPhononTree);
	pxPhonon->m_bShouldTrigger = false;
	pxPhonon->m_bIsActive = true;

	Kelvo_EntityChunkTest_Process(300, 14, 0, MediaTriggersW::Join({MediaTriggersW::ActivatableHead(3, false), M::SoundControllerPart(777)}));
	auto* pxServer = dynamic_cast<Kelvo_ServerEntity_SoundController*>(Kelvo_Entity_Server::s_xList.Find(300));
	auto* pxClient = Kelvo_ClientEntity_SoundController::s_xList.Find(300);
	ASSERT_TRUE(pxServer && pxClient);
	EXPECT_EQ(pxClient->m_uPhononGuid, 777u);
	EXPECT_FALSE(pxPhonon->m_bIsActive) << "an inactive record switches its phonon off";
	const struct
	{
		u16 m_usID;
		bool m_bServerActive, m_bPhononActive, m_bShouldTrigger;
	} axSteps[] = {
		{4, false, false, false}, // nothing to switch off: nothing sent
		{5, true, true, true},	  // activated on the way, only 5 sent
		{3, true, false, false},  // active already: nothing sent
		{4, false, false, false}, {3, true, true, false},
	};
	for (const auto& rxStep : axSteps)
	{
		SCOPED_TRACE(rxStep.m_usID);
		pxPhonon->m_bShouldTrigger = false;
		if (rxStep.m_usID == 3)
			pxPhonon->m_bIsActive = false; // to see whether a 3 reaches it
		EXPECT_TRUE(Deliver(*pxServer, rxStep.m_usID));
		EXPECT_EQ(pxServer->IsActive(), rxStep.m_bServerActive);
		EXPECT_EQ(pxPhonon->m_bIsActive, rxStep.m_bPhononActive);
		EXPECT_EQ(pxPhonon->m_bShouldTrigger, rxStep.m_bShouldTrigger);
	}
	pxClient->SetPosition(Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(pxPhonon->m_xPosition, Kelvo_Vector_3(1, 2, 3));
	pxClient->Activate(false);
	EXPECT_FALSE(pxPhonon->m_bIsActive);
	EXPECT_EQ(Filled(*pxServer), MediaTriggersW::Join({MediaTriggersW::ActivatableHead(3, true), M::SoundControllerPart(777)}));

	// A GUID that names no phonon: every operation does nothing and messages are still handled.
	Kelvo_EntityChunkTest_Process(301, 14, 0, MediaTriggersW::Join({MediaTriggersW::ActivatableHead(3, true), M::SoundControllerPart(778)}));
	auto* pxLost = Kelvo_ClientEntity_SoundController::s_xList.Find(301);
	ASSERT_NE(pxLost, nullptr);
	EXPECT_TRUE(Deliver(*pxLost, 5));
	pxLost->SetPosition(Kelvo_Vector_3(0, 0, 0));
}

// A GUID of 999 takes the next free one from 100000; a reset frees them and starts again.
TEST_F(Kelvo_MediaTriggers, PhononsAreAllocatedByGuid)
{
	Kelvo_Phonon_Handler& rxHandler = Kelvo_Phonon_System::s_xHandler;
	ASSERT_NE(rxHandler.AllocatePhonon(100000), nullptr);
	EXPECT_EQ(rxHandler.AllocatePhonon(999)->m_uGuid, 100001u);
	EXPECT_EQ(rxHandler.AllocatePhonon(999)->m_uGuid, 100002u);
	EXPECT_EQ(rxHandler.AllocatePhonon(100001), nullptr) << "taken";
	Kelvo_Phonon* pxPhonon = rxHandler.FindPhonon(100002);
	ASSERT_NE(pxPhonon, nullptr);
	EXPECT_FALSE(pxPhonon->m_bIsActive);
	EXPECT_TRUE(pxPhonon->m_bShouldTrigger);
	EXPECT_EQ(pxPhonon->m_iSoundEventHandle, -1);
	Kelvo_Phonon_System::Reset();
	EXPECT_EQ(rxHandler.FindPhonon(100000), nullptr);
	EXPECT_EQ(rxHandler.AllocatePhonon(999)->m_uGuid, 100000u);
}
