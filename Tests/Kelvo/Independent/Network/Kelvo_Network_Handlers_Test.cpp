// The engine's client handler: its ids never reach the game, the music, mixer, client-GUID and
// disconnection messages act on their payloads, and a payload shorter than its layout is refused.
#include "Tests/Kelvo/Independent/Network/Kelvo_NetworkTest.h"

#include "Kelvo/Independent/Network/Kelvo_Network_MsgData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Channel.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_ChannelPreset.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_Preset.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"

namespace
{
using Kelvo_NetworkClientHandler = Kelvo_NetworkTest;

// A uSize smaller than the structure sends only its first bytes, which is how the tests make a
// payload cut short. Code 1 as the receiver takes the message to this machine's client handler.
template <class T> void SendToClient(u16 usID, const T& rxPayload, u32 uSize = sizeof(T))
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, uSize, 0, &rxPayload);
	pxMsg->To = 1;
	Kelvo_Network::Send(pxMsg, true, true);
}

// A mixer of one channel at volume 1.0 and a preset "quiet" that sets it to 0.25; shut down when
// the test ends.
struct OneChannelMixer
{
	// The channel has to exist before the preset, because the preset's entry names its channel by
	// hash. Both arrays are allocated before their first slot is filled.
	OneChannelMixer()
	{
		Kelvo_Sound_Mixer_System::Initialise();
		m_pxChannel = new Kelvo_Sound_Mixer_Channel("effects");
		Kelvo_Sound_Mixer_System::s_pxInstance->m_xChannelsArray.Allocate(1);
		Kelvo_Sound_Mixer_System::s_pxInstance->m_xChannelsArray[0] = m_pxChannel;
		Kelvo_Sound_Mixer_Preset* pxPreset = new Kelvo_Sound_Mixer_Preset("quiet");
		// Kept because a mixer message names its preset by hash, not by pointer.
		m_uPreset = pxPreset->m_uHashID;
		pxPreset->m_xChannelsArray.Allocate(1);
		pxPreset->m_xChannelsArray[0] = new Kelvo_Sound_Mixer_ChannelPreset{{}, m_pxChannel->m_uHashID};
		pxPreset->m_xChannelsArray[0]->m_xSettings.m_fVolume = 0.25f;
	}
	~OneChannelMixer() { Kelvo_Sound_Mixer_System::Shutdown(); }
	Kelvo_Sound_Mixer_Channel* m_pxChannel;
	u32 m_uPreset;
};

// Starts from a zeroed structure, so members without a parameter here travel as 0.
Kelvo_MsgData_MusicSystem_Play MusicPlay(u8 ucTrack, u8 ucVolume, u8 ucLooping, f32 fFade)
{
	Kelvo_MsgData_MusicSystem_Play xPlay{};
	xPlay.m_fFadeTime = fFade;
	xPlay.m_ucMusicTrack = ucTrack;
	xPlay.m_ucVolume = ucVolume;
	xPlay.m_ucLooping = ucLooping;
	return xPlay;
}

TEST_F(Kelvo_NetworkClientHandler, EngineIdsNeverReachTheGameOthersDo)
{
	// Sent without payloads, so this also checks that the engine's handler copes with a message
	// that has no data.
	const u16 ausEngineIds[] = {74, 75, 80, 112, 114, 115, 116, 117, 125, 127, 128, 136, 140};
	for (u16 usID : ausEngineIds)
		Kelvo_Network::Send(Make(usID, 1, 999), true, false);
	EXPECT_TRUE(g_axNetworkTestDeliveries.empty());
	// 41 and 95 lie right beside the engine's ids 40, 94 and 96, so a handler that claimed whole
	// ranges instead of single ids would fail here.
	for (u16 usID : {u16(41), u16(95), u16(0x8042)})
		Kelvo_Network::Send(Make(usID, 1, 999), true, false);
	ASSERT_EQ(g_axNetworkTestDeliveries.size(), 3u);
	EXPECT_EQ(g_axNetworkTestDeliveries[2].m_usMsgID, 0x8042);
	// Messages have to go back to the pool whichever handler took them.
	EXPECT_EQ(LiveMessages(), 0);
}

// Every request is taken as it came; a track started by name has number 0, so 113 with track 0 leaves
// it alone, and a number with no track in the table plays nothing.
TEST_F(Kelvo_NetworkClientHandler, MusicRequestsLeaveATrackStartedByNameAlone)
{
	Kelvo_Music_System::Initialise();
	Kelvo_Music_System::Play("sounds\\music\\theme", 1.0f, true, 2.0f);
	// Holds on to the slot that is primary now. If a request started another track the primary
	// index would move, and the address comparison below would notice.
	const Kelvo_Music_System::ActiveTrack& rxPrimary = Kelvo_Music_System::s_axActiveTracks[Kelvo_Music_System::s_uPrimaryTrack];
	// The request record is static, so the test counts from where it stands instead of assuming 0.
	const u32 uCount = Kelvo_Network::s_xLastMusicRequest.m_uCount;
	SendToClient(113, MusicPlay(0, 99, 0, 3.0f));
	SendToClient(113, MusicPlay(3, 64, 1, 0.5f));
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_uCount, uCount + 2);
	// Only the latest request is kept: the values are those of the second message, though the
	// count rose by 2.
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_ucTrack, 3u);
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_ucVolume, 64u);
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_ucLooping, 1u);
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_fFadeTime, 0.5f);
	EXPECT_EQ(&rxPrimary, &Kelvo_Music_System::s_axActiveTracks[Kelvo_Music_System::s_uPrimaryTrack]) << "no swap";
	EXPECT_EQ(rxPrimary.m_uFilenameHash, Kelvo_GetHashID("sounds\\music\\theme"));
	// Still in the two-second fade that Play began; a stop or restart caused by either request
	// would have changed the state or the filename hash.
	EXPECT_EQ(rxPrimary.m_eState, Kelvo_Music_System::ActiveTrack::ATS_FADING_UP);
	EXPECT_EQ(Kelvo_Music_System::GetCurrentTrack(), KELVO_MUSIC_TRACK_NONE);
	EXPECT_TRUE(g_axNetworkTestDeliveries.empty());
	Kelvo_Music_System::Shutdown();
}

TEST_F(Kelvo_NetworkClientHandler, MixerPresetClientGuidsAndDisconnection)
{
	OneChannelMixer xMixer;
	Kelvo_Message_SoundMixerPreset xPreset;
	xPreset.m_uHashID = xMixer.m_uPreset;
	xPreset.m_fFadeTime = 0.25f;
	SendToClient(40, xPreset);
	// The two 0.25 values have different sources: the target volume comes from the preset and the
	// duration from the message.
	EXPECT_EQ(xMixer.m_pxChannel->m_fFadeEndVolume, 0.25f);
	EXPECT_EQ(xMixer.m_pxChannel->m_fFadeDuration, 0.25f);

	Kelvo_MsgData_ValidClientGuid xGuid;
	xGuid.Guid = 1010;
	SendToClient(94, xGuid);
	EXPECT_TRUE(Kelvo_Network::s_bReceivedValidClientGuids);
	EXPECT_EQ(Kelvo_Network::s_uInitialClientGuid, 1010u);
	// The first client's GUID is the received starting value itself, 1010 for index 0.
	EXPECT_EQ(Kelvo_Network::GetNewClientGuid(0), 1010u);

	Kelvo_MsgData_PlayerDisconnected xGone;
	xGone.PlayerGuid = 1001;
	xGone.m_eReason = 3;
	SendToClient(96, xGone);
	EXPECT_EQ(Kelvo_Network::s_eReasonForDisconnection, 3u);
	EXPECT_FALSE(Kelvo_Network::s_bConnectionOkay);
	// Set back to true so that the next message has to clear it again; otherwise the last check
	// would pass on the old value.
	Kelvo_Network::s_bConnectionOkay = true;
	Kelvo_Network::Send(Make(96, 1, 999), true, true); // no payload: the reason stays
	EXPECT_EQ(Kelvo_Network::s_eReasonForDisconnection, 3u);
	EXPECT_FALSE(Kelvo_Network::s_bConnectionOkay);
}

// A payload shorter than its message's layout is refused, never read past its end.
TEST_F(Kelvo_NetworkClientHandler, PayloadsShorterThanTheirLayoutAreRefused)
{
	const u32 uCount = Kelvo_Network::s_xLastMusicRequest.m_uCount;
	// Four bytes cannot hold the fade time and the three byte-sized members together, so the
	// request must be dropped without being counted.
	SendToClient(113, MusicPlay(9, 128, 1, 0.5f), 4);
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_uCount, uCount);
	OneChannelMixer xMixer;
	Kelvo_Message_SoundMixerPreset xPreset;
	xPreset.m_uHashID = xMixer.m_uPreset;
	xPreset.m_fFadeTime = 1.0f;
	// The hash and the fade time take 4 bytes each, so 7 is one byte short of the smallest whole
	// payload.
	SendToClient(40, xPreset, 7);
	// The channel keeps its volume of 1.0 and no fade starts. Had the preset been applied, the
	// target would be 0.25.
	EXPECT_EQ(xMixer.m_pxChannel->m_fFadeEndVolume, 1.0f) << "a short payload counts as none";
	EXPECT_EQ(xMixer.m_pxChannel->m_fFadeDuration, 0.0f);
	Kelvo_MsgData_ValidClientGuid xGuid;
	xGuid.Guid = 1020;
	SendToClient(94, xGuid, 3);
	EXPECT_FALSE(Kelvo_Network::s_bReceivedValidClientGuids);
	Kelvo_MsgData_PlayerDisconnected xGone;
	xGone.PlayerGuid = 1001;
	xGone.m_eReason = 77;
	// Five bytes end before the reason is complete, so 77 must not appear as the reason.
	SendToClient(96, xGone, 5);
	EXPECT_NE(Kelvo_Network::s_eReasonForDisconnection, 77u);
	EXPECT_FALSE(Kelvo_Network::s_bConnectionOkay) << "the connection is gone all the same";
	// Refused messages are released like the others.
	EXPECT_EQ(LiveMessages(), 0);
}
}
