/*
 * Reads, skips and writes over a block of memory that is either the caller's or the stream's own.
 * Sequential calls share one position, so a write moves the place of the next read. Only a block
 * the stream owns can grow, through Reserve; a request that does not fit is refused whole.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"

#include <cstring>

// The const is cast away only to share one pointer member; m_bReadOnly keeps both Write methods
// off the block.
Kelvo_Chunk_Memory_Stream::Kelvo_Chunk_Memory_Stream(const void* pBlock, u32 uSize)
	: m_pucStartOfBlock(static_cast<u8*>(const_cast<void*>(pBlock))), m_uCurrentPosition(0), m_uSizeOfBlock(uSize),
	  m_bReadOnly(true), m_bOwnsBuffer(false)
{
}

Kelvo_Chunk_Memory_Stream::Kelvo_Chunk_Memory_Stream(void* pBlock, u32 uSize)
	: m_pucStartOfBlock(static_cast<u8*>(pBlock)), m_uCurrentPosition(0), m_uSizeOfBlock(uSize), m_bReadOnly(false),
	  m_bOwnsBuffer(false)
{
}

// A size of zero becomes 1, because Reserve grows by doubling the size and would never get past
// zero.
Kelvo_Chunk_Memory_Stream::Kelvo_Chunk_Memory_Stream(u32 uInitialSize)
	: m_pucStartOfBlock(new u8[uInitialSize ? uInitialSize : 1]()), m_uCurrentPosition(0),
	  m_uSizeOfBlock(uInitialSize ? uInitialSize : 1), m_bReadOnly(false), m_bOwnsBuffer(true)
{
}

Kelvo_Chunk_Memory_Stream::~Kelvo_Chunk_Memory_Stream()
{
	if (m_bOwnsBuffer && !m_bReadOnly)
		delete[] m_pucStartOfBlock;
}

u32 Kelvo_Chunk_Memory_Stream::Read(u32 uBytes, void* pDestination)
{
	if (uBytes == 0)
		return 0;
	// Comparing with the bytes left avoids the overflow that adding uBytes to the position could
	// cause.
	if (uBytes > m_uSizeOfBlock - m_uCurrentPosition)
		return Refused();
	std::memcpy(pDestination, m_pucStartOfBlock + m_uCurrentPosition, uBytes);
	m_uCurrentPosition += uBytes;
	return Moved(uBytes);
}

u32 Kelvo_Chunk_Memory_Stream::Skip(u32 uBytes)
{
	if (uBytes == 0)
		return 0;
	if (uBytes > m_uSizeOfBlock - m_uCurrentPosition)
		return Refused();
	m_uCurrentPosition += uBytes;
	return Moved(uBytes);
}

bool Kelvo_Chunk_Memory_Stream::Reserve(u64 uEnd)
{
	if (uEnd <= m_uSizeOfBlock)
		return true;
	if (!m_bOwnsBuffer)
		return false;
	const u64 uShortfall = uEnd - m_uSizeOfBlock;
	u64 uGrowth = m_uSizeOfBlock;
	// Growth doubles until it exceeds the shortfall. From 64 bytes to an end of 200 the shortfall
	// is 136, growth goes 64, 128, 256, and the new size is 320.
	while (uGrowth <= uShortfall)
		uGrowth *= 2;
	const u64 uNewSize = m_uSizeOfBlock + uGrowth;
	if (uNewSize > 0xFFFFFFFFull)
		return false;
	// The new bytes are zeroed, so a gap left by a write further on reads as zeros.
	u8* pucGrown = new u8[uNewSize]();
	std::memcpy(pucGrown, m_pucStartOfBlock, m_uSizeOfBlock);
	delete[] m_pucStartOfBlock;
	m_pucStartOfBlock = pucGrown;
	m_uSizeOfBlock = u32(uNewSize);
	return true;
}

u32 Kelvo_Chunk_Memory_Stream::Write(u32 uBytes, const void* pSource)
{
	if (m_bReadOnly || uBytes == 0 || !Reserve(u64(m_uCurrentPosition) + uBytes))
		return 0;
	std::memcpy(m_pucStartOfBlock + m_uCurrentPosition, pSource, uBytes);
	m_uCurrentPosition += uBytes;
	return Moved(uBytes);
}

u32 Kelvo_Chunk_Memory_Stream::Write(u32 uBytes, const void* pSource, u32 uPosition)
{
	if (m_bReadOnly || uBytes == 0 || !Reserve(u64(uPosition) + uBytes))
		return 0;
	// The current position is neither used nor moved, so earlier data can be patched between
	// sequential writes.
	std::memcpy(m_pucStartOfBlock + uPosition, pSource, uBytes);
	return uBytes;
}
