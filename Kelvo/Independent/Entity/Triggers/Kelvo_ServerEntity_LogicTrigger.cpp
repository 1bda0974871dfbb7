/*
 * Combines a table of hashed on/off inputs into one state and fires a message block for it. Input
 * messages reach SwitchInput, which compares EvaluateState before and after the change, while the
 * trigger message fires the present state directly. The state is never stored but worked out from
 * the table when needed, so m_pxInputs and m_uNumberOfInputs must always agree. Reading fills
 * local copies first and replaces the members only at the end.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LogicTrigger.h"

#include <algorithm>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_Triggers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_TriggerStreams.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateLogicTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_LogicTrigger::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_LogicTrigger::CLASSIFICATION,
							  CreateLogicTrigger);

Kelvo_ServerEntity_LogicTrigger::Kelvo_ServerEntity_LogicTrigger(u32 uGuid)
	: Kelvo_ServerEntity_Activatable(uGuid), m_usMessageBlockOn(Kelvo_StaticMessage_Handler::NO_BLOCK),
	  m_usMessageBlockOff(Kelvo_StaticMessage_Handler::NO_BLOCK)
{
	Classification = CLASSIFICATION;
}

Kelvo_ServerEntity_LogicTrigger::~Kelvo_ServerEntity_LogicTrigger() { delete[] m_pxInputs; }

Kelvo_Entity_Server* Kelvo_ServerEntity_LogicTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxTrigger = new Kelvo_ServerEntity_LogicTrigger(rxData.GetGuid());
	pxTrigger->ReadFromChunkStream(rxData.Stream());
	return pxTrigger;
}

void Kelvo_ServerEntity_LogicTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_ServerEntity_Activatable::ReadFromChunkStream(rxStream);
	s32 iVersion = 0;
	// Flags start at 1, so a version 1 record, which has no flags word, fires on change.
	u32 uType = 0, uCount = 0, uFlags = 1;
	u16 usOn = 0, usOff = 0;
	rxStream >> iVersion >> uType >> uCount >> usOn >> usOff;
	if (iVersion >= 2)
		rxStream >> uFlags;
	// Each input takes 8 bytes, two 32-bit words. Checking the count first keeps a damaged one
	// from causing a huge allocation.
	if (!Kelvo_TriggerStreams::Holds(rxStream, uCount, 8))
		return;
	std::vector<Kelvo_LogicTriggerInput> axInputs(uCount);
	for (Kelvo_LogicTriggerInput& rxInput : axInputs)
		rxStream >> rxInput.m_uHashID >> rxInput.m_uFlags;
	// Until this check passes, the old type, blocks, flags and inputs are untouched; only the base
	// class's part has been read in.
	if (!Kelvo_TriggerStreams::SkipExtraBytes(rxStream))
		return;
	m_uType = uType;
	m_usMessageBlockOn = usOn;
	m_usMessageBlockOff = usOff;
	m_uLogicFlags = uFlags;
	delete[] m_pxInputs;
	// With no inputs the pointer is null, and the copy below then has nothing to write.
	m_pxInputs = uCount ? new Kelvo_LogicTriggerInput[uCount] : nullptr;
	std::copy(axInputs.begin(), axInputs.end(), m_pxInputs);
	m_uNumberOfInputs = uCount;
}

void Kelvo_ServerEntity_LogicTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_ServerEntity_Activatable::WriteToChunkStream(rxStream);
	rxStream << kiVersion << m_uType << m_uNumberOfInputs << m_usMessageBlockOn << m_usMessageBlockOff << m_uLogicFlags;
	for (u32 i = 0; i < m_uNumberOfInputs; ++i)
		rxStream << m_pxInputs[i].m_uHashID << m_pxInputs[i].m_uFlags;
	// The count of extra bytes, which SkipExtraBytes reads back; none are written.
	rxStream << u32(0);
}

bool Kelvo_ServerEntity_LogicTrigger::EvaluateState() const
{
	if (m_uNumberOfInputs == 0 || m_uType > TYPE_XOR)
		return false;
	bool bState = m_pxInputs[0].IsActive();
	for (u32 i = 1; i < m_uNumberOfInputs; ++i)
	{
		const bool bInput = m_pxInputs[i].IsActive();
		// Works from left to right. XOR is therefore true for an odd number of active inputs:
		// three active ones give true, false, then true. A single input is its own result for all
		// three types.
		bState = m_uType == TYPE_AND ? bState && bInput : m_uType == TYPE_OR ? bState || bInput : bState != bInput;
	}
	return bState;
}

// Inputs change also while the trigger is inactive; only an active one fires.
void Kelvo_ServerEntity_LogicTrigger::SwitchInput(u32 uHash, bool bOn)
{
	for (u32 i = 0; i < m_uNumberOfInputs; ++i)
	{
		if (m_pxInputs[i].m_uHashID != uHash)
			continue;
		// The state must be taken before the input is set, or a change could not be seen. With AND
		// over one active and one inactive input, switching the second on goes from false to true
		// and fires the on block; repeating the message fires nothing.
		const bool bBefore = EvaluateState();
		m_pxInputs[i].SetActive(bOn);
		const bool bAfter = EvaluateState();
		if ((m_uLogicFlags & kuFireOnChange) && bAfter != bBefore && m_bActive)
			FireState(bAfter);
		// Only the first input with this hash is switched; a later duplicate keeps its value.
		return;
	}
}

bool Kelvo_ServerEntity_LogicTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_INPUT_ON:
	case MSG_INPUT_OFF:
		// An input message without its payload changes nothing but still counts as handled.
		if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_LogicTrigger_Input>())
			SwitchInput(pxData->m_uInputHash, pxMsg->GetMsgID() == MSG_INPUT_ON);
		return true;
	case MSG_TRIGGER:
		// Fires whether or not the state has changed and whatever the flags say. Without inputs
		// the state is false, so the off block is fired.
		if (m_bActive)
			FireState(EvaluateState());
		return true;
	default:
		return Kelvo_ServerEntity_Activatable::HandleMessage(pxMsg);
	}
}
