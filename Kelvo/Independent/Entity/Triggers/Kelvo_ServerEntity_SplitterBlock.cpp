/*
 * Spreads one trigger over a table of outputs, each naming a message block. OnTrigger picks the
 * outputs by mode and hands them to FireOutput, which sends the block through the static-message
 * system or starts a countdown that Update later finishes. The timer array exists only when the
 * splitter keeps its own timers, and its presence steers firing, updating and saving alike. It
 * must therefore agree with the flags and the output count, which are set together on reading.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_SplitterBlock.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_Triggers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_TriggerStreams.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateSplitterBlock(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_SplitterBlock(rxData.GetGuid(), rxData.Cursor());
}

// The cursor advances by the size of the argument's type, so each value passed must have exactly
// the width the record expects.
template <class T> void Put(char*& rpcCursor, T xValue)
{
	Kelvo_Endian::Store(rpcCursor, xValue);
	rpcCursor += sizeof(T);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_SplitterBlock::CLASSIFICATION,
							  CreateSplitterBlock);

Kelvo_ServerEntity_SplitterBlock::Kelvo_ServerEntity_SplitterBlock(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Activatable(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	ReadSplitterPart(rxCursor);
	// Only countdowns need Update, so a splitter that has outputs but no timers of its own drops
	// out of it.
	if (m_uNumberOfOutputs != 0 && !KeepsOwnTimers())
		SetNeverUpdates(true);
}

Kelvo_ServerEntity_SplitterBlock::~Kelvo_ServerEntity_SplitterBlock()
{
	delete[] m_pxOutputs;
	delete[] m_pfOutputTimers;
}

bool Kelvo_ServerEntity_SplitterBlock::KeepsOwnTimers() const
{
	return m_uNumberOfOutputs != 0 && (m_uSplitterFlags & kuFlagDelay) && !(m_uSplitterFlags & kuFlagQueueDelays);
}

void Kelvo_ServerEntity_SplitterBlock::ReadSplitterPart(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	u32 uFlags = rxCursor.ReadU32();
	if (iVersion <= 2)
		uFlags &= ~(kuFlagRandom | kuFlagOneShot);
	const u32 uCount = rxCursor.ReadU32();
	// The same condition as KeepsOwnTimers, worked out on locals because the members are not set
	// yet. It decides the row size, so it must use the flags after the version mask.
	const bool bTimers = uCount != 0 && (uFlags & kuFlagDelay) && !(uFlags & kuFlagQueueDelays);
	const u32 uRowSize = bTimers ? 12 : 8;
	// Nothing is stored before the rows are obtained; on failure the splitter stays with no
	// outputs and null arrays.
	const u8* pucRows = rxCursor.TakeArray(uCount, uRowSize);
	if (!pucRows)
		return;
	m_uSplitterFlags = uFlags;
	m_uNumberOfOutputs = uCount;
	m_pxOutputs = uCount ? new Kelvo_SplitterBlockOutput[uCount] : nullptr;
	m_pfOutputTimers = bTimers ? new f32[uCount] : nullptr;
	for (u32 i = 0; i < uCount; ++i)
	{
		const u8* pucRow = pucRows + uRowSize * i;
		const u16 usFlags = Kelvo_Endian::Load<u16>(pucRow + 2);
		// A row holds the block at byte 0, the flags at 2, the weight at 4 and, with own timers,
		// the countdown at 8.
		m_pxOutputs[i] = {Kelvo_Endian::Load<u16>(pucRow), iVersion <= 1 ? u16(usFlags & Kelvo_SplitterBlockOutput::kusActive) : usFlags,
						  Kelvo_Endian::Load<u32>(pucRow + 4)};
		if (bTimers)
			m_pfOutputTimers[i] = Kelvo_Endian::Load<f32>(pucRow + 8);
	}
	if (iVersion >= 3)
	{
		m_fOutputMinDelayTime = rxCursor.ReadF32();
		m_fOutputMaxDelayTime = rxCursor.ReadF32();
	}
	if (iVersion >= 4)
		m_uNextOutputToTrigger = rxCursor.ReadU32();
	if (iVersion >= 5)
		Kelvo_TriggerStreams::SkipExtraBytes(rxCursor);
}

u32 Kelvo_ServerEntity_SplitterBlock::GetChunkBufferSize()
{
	// The 28 bytes are seven 4-byte values: version, flags, output count, two delays, next output
	// and extra-byte count. Three outputs with timers add 36, making 64.
	return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() + 28 + (KeepsOwnTimers() ? 12 : 8) * m_uNumberOfOutputs;
}

void Kelvo_ServerEntity_SplitterBlock::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	Put(rpcCursor, kiVersion);
	Put(rpcCursor, m_uSplitterFlags);
	Put(rpcCursor, m_uNumberOfOutputs);
	for (u32 i = 0; i < m_uNumberOfOutputs; ++i)
	{
		Put(rpcCursor, m_pxOutputs[i].m_usMessageBlock);
		Put(rpcCursor, m_pxOutputs[i].m_usFlags);
		Put(rpcCursor, m_pxOutputs[i].m_uWeight);
		if (m_pfOutputTimers)
			Put(rpcCursor, m_pfOutputTimers[i]);
	}
	Put(rpcCursor, m_fOutputMinDelayTime);
	Put(rpcCursor, m_fOutputMaxDelayTime);
	Put(rpcCursor, m_uNextOutputToTrigger);
	// The count of extra bytes, none here; the reader expects it from version 5 on.
	Put(rpcCursor, u32(0));
}

// At once, on the static-message queue, or on the output's own countdown (a running one keeps the
// nearer end).
void Kelvo_ServerEntity_SplitterBlock::FireOutput(u32 uOutput)
{
	f32 fDelay = 0.0f;
	if (m_uSplitterFlags & kuFlagDelay)
	{
		// Dividing by 2 to the power 31 scales the draw: 1073741824 gives 0.5, which between
		// delays of 1 and 3 makes 2.
		const f32 fUnit = f32(Kelvo_Random::s_xSharedGenerator.Next()) / 2147483648.0f;
		fDelay = m_fOutputMinDelayTime + (m_fOutputMaxDelayTime - m_fOutputMinDelayTime) * fUnit;
	}
	Kelvo_SplitterBlockOutput& rxOutput = m_pxOutputs[uOutput];
	if (fDelay == 0.0f || (m_uSplitterFlags & kuFlagQueueDelays) || !m_pfOutputTimers)
	{
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(rxOutput.m_usMessageBlock, GetGuid(), fDelay);
		// A queued output switches off as soon as it is queued. One on its own timer stays active
		// until Update ends the countdown.
		if (m_uSplitterFlags & kuFlagOneShot)
			rxOutput.SetActive(false);
		return;
	}
	f32& rfTimer = m_pfOutputTimers[uOutput];
	// A timer at 0.5 ignores a new delay of 2, so repeated triggers never postpone an output.
	rfTimer = rfTimer > 0.0f ? std::min(rfTimer, fDelay) : fDelay;
}

void Kelvo_ServerEntity_SplitterBlock::FireSequential()
{
	// One round at most, so the search ends even when no output is active. With three outputs, the
	// next at 2 and that one inactive, the index wraps, output 0 fires and 1 is next.
	for (u32 i = 0; i < m_uNumberOfOutputs; ++i)
	{
		if (m_uNextOutputToTrigger >= m_uNumberOfOutputs)
			m_uNextOutputToTrigger = 0;
		const u32 uOutput = m_uNextOutputToTrigger++;
		if (m_pxOutputs[uOutput].IsActive())
		{
			FireOutput(uOutput);
			return;
		}
	}
}

// The weights add in 32 bits; a total of 0 fires nothing.
void Kelvo_ServerEntity_SplitterBlock::FireRandom()
{
	u32 uTotal = 0;
	for (u32 i = 0; i < m_uNumberOfOutputs; ++i)
		if (m_pxOutputs[i].IsActive())
			uTotal += m_pxOutputs[i].m_uWeight;
	// Also keeps the remainder below from dividing by zero.
	if (uTotal == 0)
		return;
	u32 uDraw = Kelvo_Random::s_xSharedGenerator.Next() % uTotal;
	for (u32 i = 0; i < m_uNumberOfOutputs; ++i)
	{
		if (!m_pxOutputs[i].IsActive())
			continue;
		// Walks the weights until the draw falls inside one. With weights 2, 0 and 3, a draw of 3
		// leaves 1 after the first, passes the second and fires the third; a weight of 0 is never
		// chosen.
		if (uDraw < m_pxOutputs[i].m_uWeight)
		{
			FireOutput(i);
			return;
		}
		uDraw -= m_pxOutputs[i].m_uWeight;
	}
}

void Kelvo_ServerEntity_SplitterBlock::OnTrigger()
{
	// Sequential wins when both mode flags are set.
	if (m_uSplitterFlags & kuFlagSequential)
		FireSequential();
	else if (m_uSplitterFlags & kuFlagRandom)
		FireRandom();
	else
		for (u32 i = 0; i < m_uNumberOfOutputs; ++i)
			if (m_pxOutputs[i].IsActive())
				FireOutput(i);
}

void Kelvo_ServerEntity_SplitterBlock::Update()
{
	if (!m_pfOutputTimers || !m_bActive)
		return;
	for (u32 i = 0; i < m_uNumberOfOutputs; ++i)
	{
		f32& rfTimer = m_pfOutputTimers[i];
		// A timer of 0 means no countdown is running.
		if (rfTimer <= 0.0f)
			continue;
		rfTimer -= Kelvo_Timers::s_fGameTime;
		if (rfTimer > 0.0f)
			continue;
		// Cleared before the block fires, so a countdown started again by that very firing is not
		// wiped out.
		rfTimer = 0.0f;
		FireBlock(m_pxOutputs[i].m_usMessageBlock);
		if (m_uSplitterFlags & kuFlagOneShot)
			m_pxOutputs[i].SetActive(false);
	}
}

void Kelvo_ServerEntity_SplitterBlock::SwitchOutput(u32 uOutput, bool bOn)
{
	// The index comes straight from a message, so it is checked before either array is touched.
	if (uOutput >= m_uNumberOfOutputs)
		return;
	m_pxOutputs[uOutput].SetActive(bOn);
	if (!bOn && m_pfOutputTimers)
		m_pfOutputTimers[uOutput] = 0.0f;
}

void Kelvo_ServerEntity_SplitterBlock::OnDeactivation()
{
	if (m_pfOutputTimers)
		std::fill(m_pfOutputTimers, m_pfOutputTimers + m_uNumberOfOutputs, 0.0f);
	Kelvo_ServerEntity_Activatable::OnDeactivation();
}

bool Kelvo_ServerEntity_SplitterBlock::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || (pxMsg->GetMsgID() != MSG_OUTPUT_ON && pxMsg->GetMsgID() != MSG_OUTPUT_OFF))
		return Kelvo_ServerEntity_Activatable::HandleMessage(pxMsg);
	// Once marked for destruction, the splitter accepts these two messages without acting on them.
	if (IsReadyToBeDestroyed())
		return true;
	if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_SplitterBlock_ActivateOutput>())
		SwitchOutput(pxData->m_uOutputIndex, pxMsg->GetMsgID() == MSG_OUTPUT_ON);
	return true;
}
