// The engine's message handlers of Kelvo_Network: the few ids that belong to engine-wide client
// services are handled here, every other message goes on to the game's handler.
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MsgData.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"

namespace
{
constexpr u16 MSG_SKIP_CUTSCENES = 127;
// A volume byte of 128 becomes 1.0 and 64 becomes 0.5; nothing is clamped here, so 255 gives about
// 1.99.
constexpr f32 MUSIC_VOLUME_STEP = 0.0078125f; // 1/128
} // namespace

void Kelvo_Network::ServerMessageHandler(const Kelvo_Message* pxMsg)
{
	// A request to skip the cutscenes goes on to every client but the sender's machine, sender kept.
	if (pxMsg->GetMsgID() == MSG_SKIP_CUTSCENES)
	{
		// Forward sends a copy and leaves pxMsg to the caller. NO_GUID keeps From as it came, and
		// the route needs it to tell which machine to leave out.
		Forward(pxMsg, TO_CLIENTS_EXCEPT_SENDERS_MACHINE, NO_GUID, false);
		return;
	}
	// The platform's handler goes first and keeps a message from the game by returning true. The
	// game's handler may be null, and the message then ends here.
	if (!Platform_ServerMessageHandler(pxMsg) && s_pfnProject_ServerMessageHandler)
		s_pfnProject_ServerMessageHandler(pxMsg);
}

void Kelvo_Network::ClientMessageHandler(const Kelvo_Message* pxMsg)
{
	// The game's filter comes before everything else, so a message it refuses reaches neither the
	// engine's services nor the platform's or the game's handler.
	if (!Project_ShouldMessageBeHandledOnClient(pxMsg) || HandleEngineClientMessage(pxMsg))
		return;
	if (!Platform_ClientMessageHandler(pxMsg) && s_pfnProject_ClientMessageHandler)
		s_pfnProject_ClientMessageHandler(pxMsg);
}

// The engine's client-side ids; these never reach the game's handler.
bool Kelvo_Network::HandleEngineClientMessage(const Kelvo_Message* pxMsg)
{
	// True means the id is taken, not that anything was done: a case without its payload or its
	// system still returns true, and 117 is taken with no action at all.
	switch (pxMsg->GetMsgID())
	{
	case 40:
		HandleSoundMixerPreset(pxMsg);
		return true;
	case 74:
	case 75:
	case 80:
	case 128:
		Kelvo_Dialogue_System::HandleMessage(pxMsg);
		return true;
	case 94:
		HandleValidClientGuid(pxMsg);
		return true;
	case 96:
		HandlePlayerDisconnected(pxMsg);
		return true;
	case 112:
		Kelvo_Beam_System::HandleMessage(pxMsg);
		return true;
	case 113:
		HandleMusicPlay(pxMsg);
		return true;
	case 114:
	case 115:
	case 116:
		Kelvo_MetaMusic_System::HandleMessage(pxMsg);
		return true;
	case 117:
		return true;
	case 125:
		Kelvo_TextureAnimation_System::HandleMessage(pxMsg);
		return true;
	case MSG_SKIP_CUTSCENES:
		Kelvo_Cutscene_System::RequestSkipCutscenes();
		return true;
	case 136:
		Kelvo_Teleport_System::HandleClientMessages(pxMsg);
		return true;
	case 140:
		// The attractor system may not exist; its message is then dropped rather than passed on to
		// the game.
		if (Kelvo_Attractor_System::s_pxInstance)
			Kelvo_Attractor_System::s_pxInstance->HandleMessage(pxMsg);
		return true;
	default:
		return false;
	}
}

void Kelvo_Network::HandleSoundMixerPreset(const Kelvo_Message* pxMsg)
{
	if (const Kelvo_Message_SoundMixerPreset* pxData = pxMsg->GetPayload<Kelvo_Message_SoundMixerPreset>())
		Kelvo_Sound_Mixer_System::SetPreset(pxData->m_uHashID, pxData->m_fFadeTime);
}

void Kelvo_Network::HandleValidClientGuid(const Kelvo_Message* pxMsg)
{
	const Kelvo_MsgData_ValidClientGuid* pxData = pxMsg->GetPayload<Kelvo_MsgData_ValidClientGuid>();
	if (!pxData)
		return;
	// Both are set together, so that going back to this machine's first GUID lands on the one
	// granted here.
	s_uNextClientGuid = s_uInitialClientGuid = pxData->Guid;
	s_bReceivedValidClientGuids = true;
	Kelvo_Timers::UpdateServerAbsoluteTime(pxMsg->SentTime, GetLatency(), true);
}

// The connection is gone with or without a payload; a reason comes only with one.
void Kelvo_Network::HandlePlayerDisconnected(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetDataSize() != 0)
	{
		if (const Kelvo_MsgData_PlayerDisconnected* pxData = pxMsg->GetPayload<Kelvo_MsgData_PlayerDisconnected>())
			s_eReasonForDisconnection = pxData->m_eReason;
	}
	s_bConnectionOkay = false;
}

void Kelvo_Network::HandleMusicPlay(const Kelvo_Message* pxMsg)
{
	const Kelvo_MsgData_MusicSystem_Play* pxData = pxMsg->GetPayload<Kelvo_MsgData_MusicSystem_Play>();
	if (!pxData)
		return;
	// Stored before the checks below, so a repeat of the current track still raises the count. The
	// values follow the field order of MusicRequest (count, fade, track, looping, volume), which
	// differs from the argument order of Play.
	s_xLastMusicRequest = MusicRequest{s_xLastMusicRequest.m_uCount + 1, pxData->m_fFadeTime, pxData->m_ucMusicTrack,
									   pxData->m_ucLooping, pxData->m_ucVolume};
	// A request for the track already current changes nothing, not even when its volume, looping
	// or fade time differ.
	if (pxData->m_ucMusicTrack == Kelvo_Music_System::GetCurrentTrack())
		return;
	// Track 0 is the request for silence; only the fade time matters then.
	if (pxData->m_ucMusicTrack == 0)
		Kelvo_Music_System::Stop(pxData->m_fFadeTime);
	else
		Kelvo_Music_System::Play(Kelvo_Music_TrackID(pxData->m_ucMusicTrack), pxData->m_ucVolume * MUSIC_VOLUME_STEP,
								 pxData->m_ucLooping != 0, pxData->m_fFadeTime);
}
