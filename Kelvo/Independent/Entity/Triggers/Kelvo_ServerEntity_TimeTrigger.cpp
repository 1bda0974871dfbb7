/*
 * Counts game time down and lets the base trigger's frame test fire the trigger block when none is
 * left. Update lowers m_fTimeRemaining, then the base calls IsTriggered, which both answers and
 * rearms the countdown. Messages change the same remaining time between frames, and the
 * constructor reads the fields in the order the two writers put them.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_Triggers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

namespace
{
Kelvo_Entity_Server* CreateTimeTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_TimeTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_TimeTrigger::CLASSIFICATION,
							  CreateTimeTrigger);

Kelvo_ServerEntity_TimeTrigger::Kelvo_ServerEntity_TimeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Trigger(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	const s32 iVersion = rxCursor.ReadS32();
	Time = rxCursor.ReadF32();
	// Version 0 stores no remaining time and so starts with the full length.
	m_fTimeRemaining = iVersion >= 1 ? rxCursor.ReadF32() : Time;
	if (iVersion >= 4)
		m_uTimeTriggerFlags = rxCursor.ReadU32();
	else if (iVersion == 3 && rxCursor.ReadU8() != 0)
		m_uTimeTriggerFlags = kuFlagRepeat;
}

u32 Kelvo_ServerEntity_TimeTrigger::GetChunkBufferSize() { return Kelvo_ServerEntity_Trigger::GetChunkBufferSize() + 16; }

void Kelvo_ServerEntity_TimeTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Trigger::FillInChunkBuffer(rpcCursor);
	Kelvo_Endian::Store<s32>(rpcCursor, kiVersion);
	Kelvo_Endian::Store<f32>(rpcCursor + 4, Time);
	Kelvo_Endian::Store<f32>(rpcCursor + 8, m_fTimeRemaining);
	Kelvo_Endian::Store<u32>(rpcCursor + 12, m_uTimeTriggerFlags);
	rpcCursor += 16;
}

void Kelvo_ServerEntity_TimeTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	rxStream << kiVersion << Time << m_fTimeRemaining << m_uTimeTriggerFlags;
}

void Kelvo_ServerEntity_TimeTrigger::Update()
{
	if (IsReadyToBeDestroyed() || !m_bActive)
		return;
	// The base test below still runs while a cutscene holds the countdown, so a remaining time
	// already at or below zero fires even then.
	if (!(m_uTimeTriggerFlags & kuFlagPauseInCutscenes) || !Kelvo_Render::s_bCutsceneHasCameraControl)
		m_fTimeRemaining -= Kelvo_Timers::s_fGameTime;
	Kelvo_ServerEntity_Trigger::Update();
}

bool Kelvo_ServerEntity_TimeTrigger::IsTriggered()
{
	if (m_fTimeRemaining > 0.0f)
		return false;
	// A repeat keeps the overshoot: with a length of 2 and -0.5 left, fmod gives -0.5 and the next
	// countdown is 1.5. At -5 it gives -1, so 1 is left after a single firing. A length of 0 skips
	// fmod and its zero divisor, and is run out again at the next test.
	if (!(m_uTimeTriggerFlags & kuFlagRepeat))
	{
		SetActive(false);
		m_fTimeRemaining = Time;
	}
	else
		m_fTimeRemaining = Time > 0.0f ? Time + std::fmod(m_fTimeRemaining, Time) : 0.0f;
	return true;
}

bool Kelvo_ServerEntity_TimeTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg)
		return false;
	const u16 usID = pxMsg->GetMsgID();
	if (usID == MSG_RESTART)
		Reset();
	if (usID == MSG_RESTART || usID == MSG_PAUSE || usID == MSG_RESUME)
	{
		SetActive(usID != MSG_PAUSE);
		return true;
	}
	if (usID != MSG_SET_ELAPSED && usID != MSG_SET_LENGTH && usID != MSG_ADD_TIME)
		return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
	const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_Seconds>();
	if (!pxData)
		return true;
	const f32 fValue = pxData->m_fValue;
	// A length of 10 with 3 elapsed leaves 7; an elapsed time past the length gives a negative
	// rest, which counts as run out.
	if (usID == MSG_SET_ELAPSED)
		m_fTimeRemaining = Time - fValue;
	else if (usID == MSG_SET_LENGTH)
	{
		// The elapsed time is kept: length 10 with 4 left, set to 15, leaves 15 - 6 = 9. This
		// needs the old length, so Time changes afterwards.
		m_fTimeRemaining = fValue - (Time - m_fTimeRemaining);
		Time = fValue;
	}
	else
		m_fTimeRemaining = std::max(m_fTimeRemaining + fValue, 0.0f);
	return true;
}
