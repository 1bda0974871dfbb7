/*
 * Reads one message record from level data and holds the payload that comes with it. The caller
 * first builds a Layout from the format version, and ReadFromChunkStream then consumes just the
 * fields that it marks, so a wrong Layout would shift every later field.
 */
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

Kelvo_StaticMessage::Layout Kelvo_StaticMessage::Layout::ForChunk(u32 uFormatVersion, bool bExtraWords)
{
	// Version 4 with extra words, for example, has the size, the delay and the 4 skipped bytes,
	// but no probability or flags.
	return Layout{uFormatVersion >= 1, uFormatVersion >= 3, uFormatVersion >= 5, uFormatVersion >= 6,
				  bExtraWords && uFormatVersion >= 4};
}

Kelvo_StaticMessage::Layout Kelvo_StaticMessage::Layout::ForStreamBlock(u32 uFormatVersion, bool bExtraWords)
{
	return Layout{true, true, true, uFormatVersion >= 6, bExtraWords};
}

void Kelvo_StaticMessage::DeallocateMessageData()
{
	if (m_pData)
		Kelvo_ResourceAllocator::DeallocateMemoryBlock(m_pData);
	m_usDataSize = 0;
}

bool Kelvo_StaticMessage::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, const Layout& rxLayout)
{
	u16 usDataSize = 0;
	rxStream >> m_usMsgID >> usDataSize >> m_uSendTo;
	if (!rxLayout.m_bDataSize)
		usDataSize = 0; // the earliest format's second word carries nothing
	if (rxLayout.m_bDelay)
		rxStream >> m_fDelay;
	if (rxLayout.m_bProbability)
		rxStream >> m_fProbability;
	if (rxLayout.m_bFlags)
		rxStream >> m_uFlags;
	if (rxLayout.m_bExtraWord)
		rxStream.Skip(4);
	// A size of 5 occupies 8 bytes in the stream; checking the padded size first avoids allocating
	// for a payload that cannot be there.
	const u32 uPadded = (u32(usDataSize) + 3) & ~3u;
	if (rxStream.HasReadFailed() || uPadded > rxStream.GetBytesLeft())
		return false;
	if (usDataSize == 0)
		return true;
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_STATIC_MESSAGE);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(m_pData, uPadded, 1, 4);
	Kelvo_ResourceAllocator::PopResource();
	if (rxStream.Read(uPadded, m_pData) != uPadded)
	{
		DeallocateMessageData();
		return false;
	}
	// Kept unpadded, and set only once the payload is complete.
	m_usDataSize = usDataSize;
	return true;
}
