#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"

Kelvo_Chunk_BodyBuffer::Kelvo_Chunk_BodyBuffer(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength)
	: m_pucData(nullptr), m_pucOwned(nullptr), m_uSize(0), m_bValid(false)
{
	Kelvo_Chunk_File_Stream xBody = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, rxHeader, uHeaderLength);
	const u32 uSize = rxHeader.Size;
	const u32 uWanted = uSize > uHeaderLength ? uSize - uHeaderLength : 0;
	if (uWanted > xBody.GetBytesLeft())
		return;
	m_uSize = uWanted;
	if (const u8* pucInPlace = Kelvo_FileAccess::PeekData(iFileHandle, m_uSize))
	{
		m_pucData = pucInPlace;
		m_bValid = m_uSize == 0 || xBody.Skip(m_uSize) == m_uSize;
		return;
	}
	u8* pucCopy = m_uSize <= kuInlineBytes ? m_aucInline : (m_pucOwned = new u8[m_uSize]);
	m_pucData = pucCopy;
	m_bValid = m_uSize == 0 || xBody.Read(m_uSize, pucCopy) == m_uSize;
}

Kelvo_Chunk_BodyBuffer::~Kelvo_Chunk_BodyBuffer() { delete[] m_pucOwned; }
