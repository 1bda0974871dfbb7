/*
 * Runs a clock over a table of timed entries and fires the message block of each active entry the
 * clock passes. Update and the set-time message both go through SetTimer, which fires the range
 * just crossed and then stops or wraps at the latest entry time. That time is cached in
 * m_fMaxTriggerTime, and moving an entry clears it. The entry table is allocated once, while the
 * record is read, and freed by the destructor.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimelineTrigger.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_Triggers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_TriggerStreams.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateTimelineTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_TimelineTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_TimelineTrigger::CLASSIFICATION,
							  CreateTimelineTrigger);

Kelvo_ServerEntity_TimelineTrigger::Kelvo_ServerEntity_TimelineTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	ReadTimelinePart(rxCursor);
}

Kelvo_ServerEntity_TimelineTrigger::~Kelvo_ServerEntity_TimelineTrigger() { delete[] m_pxMessageBlocks; }

void Kelvo_ServerEntity_TimelineTrigger::ReadTimelinePart(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	m_fTimer = rxCursor.ReadF32();
	const u32 uCount = rxCursor.ReadU32();
	const u8* pucRows = rxCursor.TakeArray(uCount, kuEntryRowSize);
	// The count is stored after this check, so a refused table leaves zero entries and a null
	// array, which the loops and the destructor accept.
	if (!pucRows)
		return;
	m_pxMessageBlocks = uCount ? new Kelvo_TimelineTrigger_MessageBlock[uCount] : nullptr;
	m_uNumberOfMessageBlocks = uCount;
	for (u32 i = 0; i < uCount; ++i)
	{
		const u8* pucRow = pucRows + kuEntryRowSize * i;
		m_pxMessageBlocks[i] = {Kelvo_Endian::Load<u32>(pucRow), Kelvo_Endian::Load<f32>(pucRow + 4),
								Kelvo_Endian::Load<u16>(pucRow + 8), Kelvo_Endian::Load<u16>(pucRow + 10)};
	}
	if (iVersion >= 1)
		m_uTimelineTriggerFlags = rxCursor.ReadU32();
	Kelvo_TriggerStreams::SkipExtraBytes(rxCursor);
}

u32 Kelvo_ServerEntity_TimelineTrigger::GetChunkBufferSize()
{
	// The 20 bytes are the version, clock, entry count, flags and extra-byte count; three entries
	// make it 20 + 36 = 56.
	return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() + 20 + kuEntryRowSize * m_uNumberOfMessageBlocks;
}

void Kelvo_ServerEntity_TimelineTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	// The argument's type sets how many bytes are written, so a changed field type changes the
	// record.
	auto Put = [&](auto xValue) {
		Kelvo_Endian::Store(rpcCursor, xValue);
		rpcCursor += sizeof(xValue);
	};
	Put(kiVersion);
	Put(m_fTimer);
	Put(m_uNumberOfMessageBlocks);
	for (u32 i = 0; i < m_uNumberOfMessageBlocks; ++i)
	{
		const Kelvo_TimelineTrigger_MessageBlock& rxEntry = m_pxMessageBlocks[i];
		Put(rxEntry.m_uHashID);
		Put(rxEntry.m_fTime);
		Put(rxEntry.m_usMessageBlock);
		Put(rxEntry.m_usFlags);
	}
	Put(m_uTimelineTriggerFlags);
	Put(u32(0));
}

void Kelvo_ServerEntity_TimelineTrigger::WorkOutMaxTriggerTime()
{
	if (m_fMaxTriggerTime >= 0.0f)
		return;
	// Starting from 0 keeps the result from being negative, so it cannot be mistaken for the -1
	// mark.
	m_fMaxTriggerTime = 0.0f;
	for (u32 i = 0; i < m_uNumberOfMessageBlocks; ++i)
		m_fMaxTriggerTime = std::max(m_fMaxTriggerTime, m_pxMessageBlocks[i].m_fTime);
}

void Kelvo_ServerEntity_TimelineTrigger::FireEntry(const Kelvo_TimelineTrigger_MessageBlock& rxEntry) const
{
	if (rxEntry.IsActive())
		FireBlock(rxEntry.m_usMessageBlock);
}

void Kelvo_ServerEntity_TimelineTrigger::FireEntries(f32 fFrom, f32 fTo) const
{
	for (u32 i = 0; i < m_uNumberOfMessageBlocks; ++i)
	{
		const Kelvo_TimelineTrigger_MessageBlock& rxEntry = m_pxMessageBlocks[i];
		// The end is left out so that successive steps fire an entry once: at time 5, a step from
		// 4 to 5 passes it by and the step starting at 5 fires it. Entries within one step fire in
		// table order, not time order.
		if (fFrom <= rxEntry.m_fTime && rxEntry.m_fTime < fTo)
			FireEntry(rxEntry);
	}
}

void Kelvo_ServerEntity_TimelineTrigger::SetTimer(f32 fTime)
{
	const f32 fOld = m_fTimer;
	m_fTimer = fTime;
	// Moving the clock back, or moving it while inactive, sets the time without firing anything.
	if (!m_bActive || m_uNumberOfMessageBlocks == 0 || !(fTime > fOld))
		return;
	const bool bLoop = (m_uTimelineTriggerFlags & kuFlagLoop) != 0;
	if (!bLoop)
	{
		WorkOutMaxTriggerTime();
		// The test is strict because an entry exactly at fTime has not fired yet. FireEntries does
		// not look at m_bActive, so the last entries still fire after the switch-off.
		if (fTime > m_fMaxTriggerTime)
			SetActive(false);
	}
	FireEntries(fOld, fTime);
	// A looping timeline has not worked the time out above, and a MoveEntry since then leaves it
	// at -1.
	WorkOutMaxTriggerTime();
	if (!bLoop || !m_bActive || !(fTime > m_fMaxTriggerTime))
		return;
	// With the last entry at 10, a step from 9.8 to 10.3 has fired the entry at 10; the clock
	// wraps to 0.3 and the entries in [0, 0.3) fire as well. If the last time is 0 there is no lap
	// to divide by, and the clock goes back to 0.
	if (m_fMaxTriggerTime > 0.0f)
	{
		m_fTimer = std::fmod(fTime, m_fMaxTriggerTime);
		FireEntries(0.0f, m_fTimer);
	}
	else
		m_fTimer = 0.0f;
}

void Kelvo_ServerEntity_TimelineTrigger::Update()
{
	if (m_bActive && m_uNumberOfMessageBlocks != 0)
		SetTimer(m_fTimer + Kelvo_Timers::s_fGameTime);
}

Kelvo_TimelineTrigger_MessageBlock* Kelvo_ServerEntity_TimelineTrigger::FindEntry(u32 uHash)
{
	for (u32 i = 0; i < m_uNumberOfMessageBlocks; ++i)
		if (m_pxMessageBlocks[i].m_uHashID == uHash)
			return &m_pxMessageBlocks[i];
	return nullptr;
}

// An entry moved from at or after the clock to before it has just been passed over: it fires now.
void Kelvo_ServerEntity_TimelineTrigger::MoveEntry(u32 uHash, f32 fTime)
{
	Kelvo_TimelineTrigger_MessageBlock* pxEntry = FindEntry(uHash);
	if (!pxEntry)
		return;
	const f32 fOld = pxEntry->m_fTime;
	pxEntry->m_fTime = fTime;
	m_fMaxTriggerTime = -1.0f;
	// With the clock at 5, an entry moved from 8 to 3 fires here, since no later step would reach
	// it. One that stood exactly at 5 was still waiting, hence the <=.
	if (m_bActive && fTime < m_fTimer && m_fTimer <= fOld)
		FireEntry(*pxEntry);
}

bool Kelvo_ServerEntity_TimelineTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || IsReadyToBeDestroyed())
		return Kelvo_ServerEntity_Activatable::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_RESTART:
		// Set directly, so nothing fires until the next step starts from 0. Entries switched off
		// stay off.
		m_fTimer = 0.0f;
		SetActive(true);
		return true;
	case MSG_PAUSE:
	case MSG_RESUME:
		SetActive(pxMsg->GetMsgID() == MSG_RESUME);
		return true;
	case MSG_ENTRY_ON:
	case MSG_ENTRY_OFF:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_TimelineTrigger>())
			if (Kelvo_TimelineTrigger_MessageBlock* pxEntry = FindEntry(pxData->m_uMessageHash))
				pxEntry->SetActive(pxMsg->GetMsgID() == MSG_ENTRY_ON);
		return true;
	case MSG_SET_TIME:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_Seconds>())
			SetTimer(pxData->m_fValue);
		return true;
	case MSG_MOVE_ENTRY:
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_TimelineTrigger_SetTriggerTime>())
			MoveEntry(pxData->m_uMessageHash, pxData->m_fTriggerTime);
		return true;
	default:
		return Kelvo_ServerEntity_Activatable::HandleMessage(pxMsg);
	}
}
