/*
 * Gives chunk readers and writers the stream interface over memory, in one of two modes that the
 * constructor fixes: reading through the caller's cursor or writing through the caller's pointer.
 * In both, the current position counts the bytes passed since construction. A request that does
 * not fit is turned down whole, not done in part.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"

Kelvo_Chunk_ChunkBuffer_Stream::Kelvo_Chunk_ChunkBuffer_Stream(Kelvo_BE_Cursor& rxCursor)
	: m_pxCursor(&rxCursor), m_pcStartOfBlock(nullptr), m_ppcMovingStartOfBlock(nullptr), m_uCapacity(0),
	  m_uCurrentPosition(0), m_bReadOnly(true)
{
}

Kelvo_Chunk_ChunkBuffer_Stream::Kelvo_Chunk_ChunkBuffer_Stream(Kelvo_BE_Cursor& rxCursor, const Kelvo_ChunkSource& rxSource)
	: Kelvo_Chunk_ChunkBuffer_Stream(rxCursor)
{
	m_pxSource = &rxSource;
}

const char* Kelvo_Chunk_ChunkBuffer_Stream::GetSourceName() const { return m_pxSource ? m_pxSource->GetName() : "chunk buffer"; }

u32 Kelvo_Chunk_ChunkBuffer_Stream::GetSourceOffset() const { return m_pxSource ? m_pxSource->GetOffset() : GetPosition(); }

Kelvo_Chunk_ChunkBuffer_Stream::Kelvo_Chunk_ChunkBuffer_Stream(char*& rpcBuffer, u32 uCapacity)
	: m_pxCursor(nullptr), m_pcStartOfBlock(rpcBuffer), m_ppcMovingStartOfBlock(&rpcBuffer), m_uCapacity(uCapacity),
	  m_uCurrentPosition(0), m_bReadOnly(false)
{
}

u32 Kelvo_Chunk_ChunkBuffer_Stream::GetEndPosition() const
{
	// Reads and skips leave the end where it is: position 10 with 30 bytes left and position 25
	// with 15 left both give 40.
	if (m_pxCursor)
		return m_uCurrentPosition + u32(m_pxCursor->Remaining());
	return m_uCurrentPosition;
}

u32 Kelvo_Chunk_ChunkBuffer_Stream::Read(u32 uBytes, void* pDestination)
{
	if (uBytes == 0)
		return 0;
	if (!m_pxCursor || uBytes > m_pxCursor->Remaining() || !m_pxCursor->ReadBytes(pDestination, uBytes))
		return Refused();
	m_uCurrentPosition += uBytes;
	return Moved(uBytes);
}

u32 Kelvo_Chunk_ChunkBuffer_Stream::Skip(u32 uBytes)
{
	if (uBytes == 0)
		return 0;
	if (!m_pxCursor || uBytes > m_pxCursor->Remaining() || !m_pxCursor->Skip(uBytes))
		return Refused();
	m_uCurrentPosition += uBytes;
	return Moved(uBytes);
}

u32 Kelvo_Chunk_ChunkBuffer_Stream::Write(u32 uBytes, const void* pSource)
{
	// The position never passes the capacity, so the subtraction cannot wrap. With capacity 16 and
	// position 12, 4 bytes fit and 5 return 0.
	if (m_bReadOnly || uBytes == 0 || uBytes > m_uCapacity - m_uCurrentPosition)
		return 0;
	std::memcpy(*m_ppcMovingStartOfBlock, pSource, uBytes);
	*m_ppcMovingStartOfBlock += uBytes;
	m_uCurrentPosition += uBytes;
	return Moved(uBytes);
}

u32 Kelvo_Chunk_ChunkBuffer_Stream::Write(u32 uBytes, const void* pSource, u32 uPosition)
{
	if (m_bReadOnly || uBytes == 0 || uPosition > m_uCurrentPosition || u64(uPosition) + uBytes > m_uCapacity)
		return 0;
	// Patches the block counted from its start; the caller's pointer and the current position stay
	// where they are.
	std::memcpy(m_pcStartOfBlock + uPosition, pSource, uBytes);
	return uBytes;
}

