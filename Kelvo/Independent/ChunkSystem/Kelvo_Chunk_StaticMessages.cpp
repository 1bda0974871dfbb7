/*
 * Loads a set of static messages from a chunk, and single messages from other streams. Process
 * puts a cursor on the body and logs the reason ProcessBody returns, null standing for success.
 * ProcessBody reads the set index, the count table and then the messages block by block, each step
 * relying on the counts checked before it.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StaticMessages.h"

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_StaticMessages, KELVO_CHUNK_STATICMESSAGES);

namespace
{
constexpr u32 PADDED_TABLE_VERSION = 0x10000;
constexpr u32 FLAG_EXTRA_WORDS = 1;
constexpr u32 SMALLEST_MESSAGE = 8; // ID, size and destination
} // namespace

bool Kelvo_Chunk_StaticMessages::Process(int iFileHandle) const
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const char* szRefusal = xBody.IsValid() ? ProcessBody(xCursor) : "its body cannot be read whole";
	if (!szRefusal)
		return true;
	Kelvo_LogChunkFault(iFileHandle, "chunk SMSG refused: %s", szRefusal);
	return false;
}

// Everything is read into a new set first; only a whole chunk replaces the set's blocks.
const char* Kelvo_Chunk_StaticMessages::ProcessBody(Kelvo_BE_Cursor& rxBody) const
{
	const u32 uVersionWord = u32(s32(Version));
	const u32 uFormat = uVersionWord & 0xFFFF;
	const s32 iBlocks = NumberOfMessageBlocks;
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxBody);
	s32 iSet = KELVO_STATICMESSAGE_ENTITYSET;
	if (uFormat >= 2)
		xStream >> iSet;
	// A failed read leaves iSet at its starting value, so the range test alone would not notice
	// it.
	if (xStream.HasReadFailed() || iSet < 0 || iSet >= KELVO_STATICMESSAGE_NUMSETS)
		return "its set index is not 0 or 1";
	// Each block has one byte in the count table, so there cannot be more blocks than bytes left;
	// block numbers are passed on as u16, hence the 0xFFFF.
	if (iBlocks < 0 || iBlocks > 0xFFFF || u32(iBlocks) > xStream.GetBytesLeft())
		return "its block count does not fit the chunk";
	// The spare element keeps the vector from being empty when there are no blocks.
	std::vector<u8> aucCounts(size_t(iBlocks) + 1);
	xStream.Read(u32(iBlocks), aucCounts.data());
	// 5 blocks are followed by 3 padding bytes, as (4 - 5) & 3 is 3 in unsigned arithmetic; 8
	// blocks by none.
	if (uVersionWord >= PADDED_TABLE_VERSION)
		xStream.SkipPadding((4 - u32(iBlocks)) & 3);
	if (xStream.HasReadFailed())
		return "its count table runs past the chunk";
	Kelvo_StaticMessageSet xSet;
	xSet.SetupStorageSpace(u16(iBlocks));
	const Kelvo_StaticMessage::Layout xLayout = Kelvo_StaticMessage::Layout::ForChunk(uFormat, (Flags & FLAG_EXTRA_WORDS) != 0);
	for (s32 iBlock = 0; iBlock < iBlocks; ++iBlock)
	{
		const u8 ucCount = aucCounts[size_t(iBlock)];
		// Tested before the block is allocated: 10 messages need at least 80 bytes. Payloads are
		// checked as each message is read.
		if (u32(ucCount) * SMALLEST_MESSAGE > xStream.GetBytesLeft())
			return "a block's messages run past the chunk";
		xSet.AllocateBlock(u16(iBlock), ucCount);
		for (u32 i = 0; i < ucCount; ++i)
		{
			if (!xSet.m_ppxMessagesInBlock[iBlock][i].ReadFromChunkStream(xStream, xLayout))
				return "a message or its payload runs past the chunk";
		}
	}
	Kelvo_StaticMessage_System::s_xHandler.m_xMessageSet[iSet].TakeFrom(xSet);
	return nullptr;
}

bool Kelvo_Chunk_StaticMessages::ReadSingleMessageFromChunkStream(int iVersion, Kelvo_Chunk_Stream& rxStream,
																   Kelvo_StaticMessage* pxMessage, bool bSkipExtraWord)
{
	return pxMessage->ReadFromChunkStream(rxStream,
										  Kelvo_StaticMessage::Layout::ForStreamBlock(u32(iVersion), bSkipExtraWord));
}
