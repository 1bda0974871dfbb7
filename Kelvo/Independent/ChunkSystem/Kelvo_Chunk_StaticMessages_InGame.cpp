/*
 * Saves and restores the delayed static messages held by the global handler. Two kinds of entry
 * share one array there: waiting ones run from slot 0 up, those being sent from the last slot
 * down. Create writes both as a single run, and Process puts the entries it takes back as waiting
 * ones, so the split is not kept.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StaticMessages_InGame.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"

namespace
{
// Process reads the fields in this same order; 2 + 2 + 4 + 4 bytes make ENTRY_SIZE.
void WriteEntry(Kelvo_Chunk_Stream& rxStream, const Kelvo_DelayedStaticMessage& rxEntry)
{
	rxStream << rxEntry.m_usBlockID << rxEntry.m_usMessageIndex << rxEntry.m_fDelay << rxEntry.m_uFromGuid;
}
} // namespace

void Kelvo_Chunk_StaticMessages_InGame::Create(Kelvo_Chunk_Stream& rxStream)
{
	const Kelvo_StaticMessage_Handler& rxHandler = Kelvo_StaticMessage_System::s_xHandler;
	const s32 iWaiting = rxHandler.m_iNumDelayedMessages, iBeingSent = rxHandler.m_iNumDelayedMessagesBeingSent;
	if (iWaiting + iBeingSent == 0)
		return;
	rxStream.WriteChunk_Start(KELVO_CHUNK_STATICMESSAGES_INGAME, VERSION, 0);
	rxStream << s32(iWaiting + iBeingSent);
	for (s32 i = 0; i < iWaiting; ++i)
		WriteEntry(rxStream, rxHandler.m_xDelayedMessages[i]);
	// With 100 slots, the first entry being sent is in slot 99 and the next in slot 98.
	for (s32 i = 0; i < iBeingSent; ++i)
		WriteEntry(rxStream, rxHandler.m_xDelayedMessages[Kelvo_StaticMessage_Handler::MAX_DELAYED_MESSAGES - 1 - i]);
	rxStream.WriteChunk_End();
}

void Kelvo_Chunk_StaticMessages_InGame::Create(Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	Create(xStream);
}

bool Kelvo_Chunk_StaticMessages_InGame::Process(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource) const
{
	if (Version > VERSION)
	{
		rxSource.LogRefusal("pending static messages refused: version %d is newer than this program reads", s32(Version));
		return false;
	}
	const s32 iCount = rxData.ReadS32();
	// Three entries need 36 bytes; the 64-bit product keeps a huge count from wrapping round and
	// passing.
	if (rxData.Failed() || iCount < 0 || u64(iCount) * ENTRY_SIZE > rxData.Remaining())
	{
		rxSource.LogRefusal("pending static messages refused: %d entries do not fit the chunk's %u bytes", iCount,
							u32(rxData.Size()));
		return false;
	}
	Kelvo_StaticMessage_Handler& rxHandler = Kelvo_StaticMessage_System::s_xHandler;
	// Of 150 entries the first 100 are taken and the rest stay unread.
	const s32 iTaken = iCount < s32(Kelvo_StaticMessage_Handler::MAX_DELAYED_MESSAGES)
						   ? iCount
						   : s32(Kelvo_StaticMessage_Handler::MAX_DELAYED_MESSAGES);
	for (s32 i = 0; i < iTaken; ++i)
	{
		Kelvo_DelayedStaticMessage& rxEntry = rxHandler.m_xDelayedMessages[i];
		rxEntry.m_usBlockID = rxData.ReadU16();
		rxEntry.m_usMessageIndex = rxData.ReadU16();
		rxEntry.m_fDelay = rxData.ReadF32();
		rxEntry.m_uFromGuid = rxData.ReadU32();
	}
	rxHandler.m_iNumDelayedMessages = iTaken;
	return true;
}
