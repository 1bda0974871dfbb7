/*
 * Reads two tables that map signal name hashes to static message blocks, writes them back, and
 * sends the matching block when a signal message arrives. Both tables go through the same helpers:
 * ReadSignals allocates one, WriteSignals stores it, and FireSignal searches it. The constructor
 * and FillInChunkBuffer must keep the same field order, with the server entity's head last.
 */
#include "Kelvo/Independent/Entity/EntityTemplate/Kelvo_ServerEntity_Template.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_Triggers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_TriggerStreams.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateTemplate(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_Template(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_Template::CLASSIFICATION,
							  CreateTemplate);

Kelvo_ServerEntity_Template::Kelvo_ServerEntity_Template(u32 uGuid, Kelvo_BE_Cursor& rxCursor) : Kelvo_Entity_Server(uGuid)
{
	SetNeverUpdates(true);
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
	const s32 iVersion = rxCursor.ReadS32();
	m_bMaster = rxCursor.ReadU32() != 0;
	m_iNumInputs = ReadSignals(rxCursor, m_pxInputs);
	m_iNumOutputs = ReadSignals(rxCursor, m_pxOutputs);
	// Steps over a counted run of extra bytes, which has to happen before the head can be read.
	// The writer stores a count of 0 here.
	Kelvo_TriggerStreams::SkipExtraBytes(rxCursor);
	if (iVersion >= 6)
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
}

Kelvo_ServerEntity_Template::~Kelvo_ServerEntity_Template()
{
	delete[] m_pxInputs;
	delete[] m_pxOutputs;
}

s32 Kelvo_ServerEntity_Template::ReadSignals(Kelvo_BE_Cursor& rxCursor, Kelvo_TemplateEntityMessage*& rpxSignals)
{
	// The rows are claimed from the cursor before anything is allocated, so a negative or
	// oversized count fails the cursor and leaves the table null with a count of 0.
	const s32 iCount = rxCursor.ReadS32();
	const u8* pucRows = iCount >= 0 ? rxCursor.TakeArray(u32(iCount), kuSignalRowSize) : nullptr;
	if (!pucRows)
	{
		rxCursor.Fail();
		return 0;
	}
	rpxSignals = iCount ? new Kelvo_TemplateEntityMessage[iCount] : nullptr;
	// Each 8-byte row is a hash at offset 0 and a block at offset 4; the last two bytes are not
	// read.
	for (s32 i = 0; i < iCount; ++i)
		rpxSignals[i] = {Kelvo_Endian::Load<u32>(pucRows + kuSignalRowSize * i),
						 Kelvo_Endian::Load<u16>(pucRows + kuSignalRowSize * i + 4)};
	return iCount;
}

u32 Kelvo_ServerEntity_Template::GetChunkBufferSize()
{
	// The 20 bytes are five words: version, master, two counts and the extra byte count. Two
	// inputs and one output add 3 rows of 8, making 44 plus the base size.
	return Kelvo_Entity_Server::GetChunkBufferSize() + 20 + kuSignalRowSize * u32(m_iNumInputs + m_iNumOutputs);
}

void Kelvo_ServerEntity_Template::WriteSignals(char*& rpcCursor, s32 iCount, const Kelvo_TemplateEntityMessage* pxSignals)
{
	Kelvo_Endian::Store<s32>(rpcCursor, iCount);
	rpcCursor += 4;
	for (s32 i = 0; i < iCount; ++i)
	{
		Kelvo_Endian::Store<u32>(rpcCursor, pxSignals[i].m_uNameHash);
		Kelvo_Endian::Store<u16>(rpcCursor + 4, pxSignals[i].m_usMessageBlock);
		// The padding is written as zero so that no leftover buffer bytes reach the saved record.
		Kelvo_Endian::Store<u16>(rpcCursor + 6, 0);
		rpcCursor += kuSignalRowSize;
	}
}

void Kelvo_ServerEntity_Template::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_Endian::Store<s32>(rpcCursor, kiVersion);
	Kelvo_Endian::Store<u32>(rpcCursor + 4, m_bMaster ? 1 : 0);
	rpcCursor += 8;
	WriteSignals(rpcCursor, m_iNumInputs, m_pxInputs);
	WriteSignals(rpcCursor, m_iNumOutputs, m_pxOutputs);
	Kelvo_Endian::Store<u32>(rpcCursor, 0);
	rpcCursor += 4;
	Kelvo_Entity_Server::FillInChunkBuffer(rpcCursor);
}

void Kelvo_ServerEntity_Template::FireSignal(const Kelvo_TemplateEntityMessage* pxSignals, s32 iCount, u32 uNameHash) const
{
	for (s32 i = 0; i < iCount; ++i)
	{
		if (pxSignals[i].m_uNameHash != uNameHash)
			continue;
		// The first row with the hash wins and later duplicates are not reached. An unknown hash
		// sends nothing.
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(pxSignals[i].m_usMessageBlock, GetGuid(), 0.0f);
		return;
	}
}

bool Kelvo_ServerEntity_Template::HandleMessage(const Kelvo_Message* pxMsg)
{
	// Once marked for destruction the entity consumes whatever it is sent, so no signal fires from
	// it.
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg || (pxMsg->GetMsgID() != MSG_INPUT_SIGNAL && pxMsg->GetMsgID() != MSG_OUTPUT_SIGNAL))
		return false;
	// A signal message without a usable payload still counts as handled, but fires nothing.
	if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_Template_Trigger>())
	{
		if (pxMsg->GetMsgID() == MSG_INPUT_SIGNAL)
			FireSignal(m_pxInputs, m_iNumInputs, pxData->m_uNameHash);
		else
			FireSignal(m_pxOutputs, m_iNumOutputs, pxData->m_uNameHash);
	}
	return true;
}
