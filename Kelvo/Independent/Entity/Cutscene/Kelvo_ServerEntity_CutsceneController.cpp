/*
 * Keeps the play state of one named cutscene on the server side and turns incoming messages into
 * messages for the client half that plays it. The constructor reads the state from a record; the
 * two writers put it back in the same order. A start from a message, from the auto-start flag or
 * from the restart after a load goes through Activate, which looks the cutscene up by name hash
 * and marks the controller as playing once its message is sent. Since the cutscene can end without
 * a message coming back, UpdatePlayingFlag has to run before the playing flag is trusted, as it
 * does before a start and before a save.
 */
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_Msg_ActivateCutscene.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
typedef Kelvo_ServerEntity_CutsceneController Controller;

constexpr u32 kuNameLimit = 256;
// Four bytes long, which is why NameBytes counts 4 for a missing name. An empty but present name
// is written as four zeros instead, so the two stay distinct.
constexpr u8 kaucNoName[4] = {0x00, 0xFF, 0xFF, 0x00};

Kelvo_Entity_Server* CreateController(Kelvo_Entity_ChunkData& rxData) { return new Controller(rxData.GetGuid(), rxData.Cursor()); }

// Enable group n (1 to 32) is bit n - 1; any other n names no bit.
u32 GroupBit(u32 n) { return n >= 1 && n <= 32 ? 1u << (n - 1) : 0u; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_CutsceneController::CLASSIFICATION,
							  CreateController);

Kelvo_ServerEntity_CutsceneController::Kelvo_ServerEntity_CutsceneController(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	ReadRecord(rxCursor);
	// The cutscene takes the loaded event groups at once, before anything starts it.
	if (Kelvo_Cutscene* pxCutscene = FindCutscene())
		pxCutscene->m_uEnabledEvents = m_uEnabledEvents;
	// A controller saved while playing is only marked for a restart here; the first Update sends
	// the start.
	SetState(m_uCheckForCutsceneRestartAfterLoad, HasState(m_uPlaying));
	SetState(m_uSkipMessagesAfterLoad, false);
}

void Kelvo_ServerEntity_CutsceneController::ReadRecord(Kelvo_BE_Cursor& rxCursor)
{
	// Each version test below must match what that version wrote, as the cursor only moves forward
	// and one field too many or too few shifts all that follow.
	const u32 uVersion = rxCursor.ReadU32();
	if (uVersion >= 7)
		InitialiseFromChunkBuffer(rxCursor);
	// The name is read in groups of 4 bytes up to its terminator, with at most kuNameLimit bytes
	// of room. A name that doesn't fit or ends early fails the cursor, and the null marker leaves
	// CutsceneName unset.
	char acName[kuNameLimit] = {};
	u32 uLength = 0, uGroups = 0;
	if (!Kelvo_ReadPaddedString(acName, kuNameLimit, [&](u8* pucGroup) { return rxCursor.ReadBytes(pucGroup, 4); }, uLength,
								uGroups))
		rxCursor.Fail();
	else if (!Kelvo_IsNullStringMarker(acName))
		CutsceneName = acName;
	if (uVersion >= 1)
	{
		// Version 1 keeps just the start-active bit of its state word and version 2 drops the
		// manually disabled bit. Version 0 has no state word and counts as start-active.
		m_uStateFlags = rxCursor.ReadU32();
		if (uVersion == 1)
			m_uStateFlags &= m_uCheckStartActiveFlag;
		else if (uVersion == 2)
			m_uStateFlags &= ~m_uManuallyDisabled;
	}
	else
		m_uStateFlags = m_uCheckStartActiveFlag;
	m_fTimer = uVersion >= 4 ? rxCursor.ReadF32() : 0.0f;
	// Version 5 holds the word but its value is not used: it is read to step the cursor past it,
	// then replaced by all ones.
	if (uVersion >= 5)
		m_uEnabledEvents = rxCursor.ReadU32();
	if (uVersion < 6)
		m_uEnabledEvents = 0xFFFFFFFFu;
}

Kelvo_Cutscene* Kelvo_ServerEntity_CutsceneController::FindCutscene() const
{
	// Looked up anew at each call and not cached, so callers must handle null whenever the
	// cutscene isn't there.
	return Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID(CutsceneName.Buffer ? CutsceneName.Buffer : ""));
}

u32 Kelvo_ServerEntity_CutsceneController::NameBytes() const
{
	// Adding 4 before rounding down leaves room for at least one zero: 3 characters take 4 bytes,
	// 4 take 8 and 5 take 8.
	return CutsceneName.Buffer ? (u32(std::strlen(CutsceneName.Buffer)) + 4) & ~3u : 4;
}

// The version word, the name, and 12 bytes for state, timer and event groups. This must equal what
// FillInChunkBuffer writes.
u32 Kelvo_ServerEntity_CutsceneController::GetChunkBufferSize() { return Kelvo_Entity_Server::GetChunkBufferSize() + 4 + NameBytes() + 12; }

void Kelvo_ServerEntity_CutsceneController::FillInChunkBuffer(char*& rpcCursor)
{
	// Refreshed first, so that a cutscene which has already ended isn't saved as playing and
	// restarted on load.
	UpdatePlayingFlag();
	Kelvo_Endian::Store<u32>(rpcCursor, kuVersion);
	rpcCursor += 4;
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
	const u32 uNameBytes = NameBytes();
	if (CutsceneName.Buffer)
	{
		// Clearing the whole padded length first supplies both the terminator and the padding.
		std::memset(rpcCursor, 0, uNameBytes);
		std::memcpy(rpcCursor, CutsceneName.Buffer, std::strlen(CutsceneName.Buffer));
	}
	else
		std::memcpy(rpcCursor, kaucNoName, sizeof(kaucNoName));
	rpcCursor += uNameBytes;
	Kelvo_Endian::Store<u32>(rpcCursor, m_uStateFlags);
	Kelvo_Endian::Store<f32>(rpcCursor + 4, m_fTimer);
	Kelvo_Endian::Store<u32>(rpcCursor + 8, m_uEnabledEvents);
	rpcCursor += 12;
}

// Saving asks the cutscene whether it still plays, as the buffer writer does.
void Kelvo_ServerEntity_CutsceneController::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	const_cast<Controller*>(this)->UpdatePlayingFlag();
	rxStream << kuVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << CutsceneName << m_uStateFlags << m_fTimer << m_uEnabledEvents;
}

Kelvo_Message* Kelvo_ServerEntity_CutsceneController::CreateToClient(u16 usMsgID, u32 uDataSize) const
{
	// The result can be null, so each caller checks it before filling in a payload or changing
	// state.
	return Kelvo_Network::CreateMessage(usMsgID, uDataSize, Classification, nullptr);
}

void Kelvo_ServerEntity_CutsceneController::SendToClient(Kelvo_Message* pxMsg) const
{
	pxMsg->To = Kelvo_Network::TO_CLIENT_ENTITY;
	pxMsg->From = Guid;
	Kelvo_Network::Send(pxMsg, true, true);
}

bool Kelvo_ServerEntity_CutsceneController::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_START:
	case MSG_START_AT_TIME:
	{
		// A disabled controller consumes starts and stops without acting on them, while the
		// event-group messages below still change its mask.
		if (HasState(m_uDisabled))
			return true;
		float fStart = 0.0f;
		if (pxMsg->GetMsgID() == MSG_START_AT_TIME)
		{
			const auto* pxTime = pxMsg->GetPayload<Kelvo_BE<f32>>();
			if (!pxTime)
				return true;
			fStart = *pxTime;
		}
		// The playing flag may be left over from a run that has since ended; without this refresh
		// a new start would be dropped as already playing.
		UpdatePlayingFlag();
		if (!HasState(m_uPlaying))
			Activate(false, fStart);
		return true;
	}
	case MSG_STOP:
		if (!HasState(m_uDisabled))
		{
			// With the message pool used up the client half plays on, and so the controller with it.
			Kelvo_Message* pxStop = CreateToClient(MSG_STOP, 0);
			if (!pxStop)
				return true;
			SendToClient(pxStop);
			SetState(m_uPlaying, false);
		}
		return true;
	case MSG_ENABLE_EVENTS:
	case MSG_DISABLE_EVENTS:
	{
		const auto* pxGroup = pxMsg->GetPayload<Kelvo_BE<u32>>();
		if (!pxGroup)
			return true;
		// Group 3 gives bit 2, mask 0x4. Group 0 or 33 gives no bit, so the mask stays the same,
		// yet it is still sent to the client half.
		const u32 uBit = GroupBit(*pxGroup);
		m_uEnabledEvents = pxMsg->GetMsgID() == MSG_ENABLE_EVENTS ? m_uEnabledEvents | uBit : m_uEnabledEvents & ~uBit;
		if (Kelvo_Message* pxMask = CreateToClient(MSG_ENABLED_EVENTS, 4))
		{
			*pxMask->GetPayloadToFill<Kelvo_BE<u32>>() = m_uEnabledEvents;
			SendToClient(pxMask);
		}
		return true;
	}
	case MSG_CHANGE_CAMERA:
		Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, Guid, false);
		return true;
	case MSG_PROFILED_START:
	{
		// Unlike a normal start this takes the event groups and the auto-start flag from the
		// cutscene itself, begins at 0 and leaves the controller's own state alone.
		const Kelvo_Cutscene* pxCutscene = FindCutscene();
		if (!pxCutscene)
			return false;
		Kelvo_Message* pxStart = CreateToClient(MSG_ACTIVATE_PROFILED, sizeof(Kelvo_Msg_ActivateCutscene));
		if (!pxStart)
			return true;
		auto* pxData = pxStart->GetPayloadToFill<Kelvo_Msg_ActivateCutscene>();
		pxData->m_uHash = Kelvo_GetHashID(CutsceneName.Buffer ? CutsceneName.Buffer : "");
		pxData->m_fTimer = 0.0f;
		pxData->m_uEnabledEvents = pxCutscene->m_uEnabledEvents;
		pxData->m_ucFlags = (pxCutscene->m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_AUTO_START) ? KELVO_ACTIVATECUTSCENE_AUTO_STARTED : 0;
		std::memset(pxData->m_aucPadding, 0, sizeof(pxData->m_aucPadding));
		SendToClient(pxStart);
		return true;
	}
	default:
		return false;
	}
}

void Kelvo_ServerEntity_CutsceneController::Activate(bool bAutoStarted, float fStartTime)
{
	// Also guards the calls from Update, which don't test for a disabled controller themselves.
	if (HasState(m_uDisabled))
		return;
	Kelvo_Cutscene* pxCutscene = FindCutscene();
	if (!pxCutscene)
		return;
	// In this mode the cutscene's messages are sent from here and nothing is played, so the client
	// half gets no start and the playing flag stays as it was.
	if (HasState(m_uTriggerMessagesOnly))
	{
		pxCutscene->m_uEnabledEvents = m_uEnabledEvents;
		pxCutscene->SendAllMessages();
		SetState(m_uCheckForCutsceneRestartAfterLoad | m_uSkipMessagesAfterLoad, false);
		return;
	}
	// Without a message nothing starts; the controller stays idle so that a later start tries again.
	Kelvo_Message* pxMsg = CreateToClient(MSG_ACTIVATE, sizeof(Kelvo_Msg_ActivateCutscene));
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_Msg_ActivateCutscene>();
	pxData->m_uHash = Kelvo_GetHashID(CutsceneName.Buffer ? CutsceneName.Buffer : "");
	pxData->m_fTimer = fStartTime;
	pxData->m_uEnabledEvents = m_uEnabledEvents;
	// The skip flag must still be set at this point, which is why it is cleared only after the
	// message is filled in.
	pxData->m_ucFlags = u8((bAutoStarted ? KELVO_ACTIVATECUTSCENE_AUTO_STARTED : 0) |
						   (HasState(m_uSkipMessagesAfterLoad) ? KELVO_ACTIVATECUTSCENE_SKIP_MESSAGES_AFTER_LOAD : 0));
	std::memset(pxData->m_aucPadding, 0, sizeof(pxData->m_aucPadding));
	SendToClient(pxMsg);
	SetState(m_uPlaying, true);
	m_fTimer = pxCutscene->Timer;
	SetState(m_uCheckForCutsceneRestartAfterLoad | m_uSkipMessagesAfterLoad, false);
}

void Kelvo_ServerEntity_CutsceneController::Update()
{
	if (HasState(m_uPlaying))
		m_fTimer += Kelvo_Timers::s_fGameTime;
	if (HasState(m_uCheckStartActiveFlag))
	{
		// Cleared before the lookup, so the auto-start is tried once. If the cutscene is missing,
		// the return leaves a pending restart for the next update.
		SetState(m_uCheckStartActiveFlag, false);
		const Kelvo_Cutscene* pxCutscene = FindCutscene();
		if (!pxCutscene)
			return;
		if (pxCutscene->m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_AUTO_START)
			Activate(true, 0.0f);
	}
	if (HasState(m_uCheckForCutsceneRestartAfterLoad))
	{
		// Cleared before Activate, since UpdatePlayingFlag ignores the cutscene as long as this
		// flag is set.
		SetState(m_uCheckForCutsceneRestartAfterLoad, false);
		// The messages up to the saved time were sent before the save: the client half is told not to
		// send them again.
		if (HasState(m_uPlaying))
		{
			SetState(m_uSkipMessagesAfterLoad, true);
			Activate(false, m_fTimer);
		}
		// Activate may return early without clearing the skip flag; clearing it here keeps it from
		// leaking into a later, ordinary start.
		SetState(m_uSkipMessagesAfterLoad, false);
	}
}

void Kelvo_ServerEntity_CutsceneController::UpdatePlayingFlag()
{
	// While a restart is pending the cutscene hasn't been started again yet. Asking it now would
	// clear the saved playing flag and lose the restart.
	if (!HasState(m_uPlaying) || HasState(m_uCheckForCutsceneRestartAfterLoad))
		return;
	const Kelvo_Cutscene* pxCutscene = FindCutscene();
	if (!pxCutscene)
		return;
	// With a client handler present the cutscene's own state and timer decide. Otherwise the timer
	// counted by Update is checked against the cutscene.
	if (Kelvo_Network::s_pfnProject_ClientMessageHandler)
	{
		SetState(m_uPlaying, pxCutscene->Playing);
		if (pxCutscene->Playing)
			m_fTimer = pxCutscene->Timer;
	}
	else if (!pxCutscene->WouldCutsceneBePlayingAtThisTime(m_fTimer))
		SetState(m_uPlaying, false);
	if (!HasState(m_uPlaying))
		m_fTimer = 0.0f;
}
