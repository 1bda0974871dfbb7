#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"

Kelvo_Chunk_BodyBuffer::Kelvo_Chunk_BodyBuffer(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength)
	: m_pucData(nullptr), m_uSize(0), m_bValid(false)
{
	Kelvo_Chunk_File_Stream xBody = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, rxHeader, uHeaderLength);
	const u32 uSize = rxHeader.Size;
	const u32 uWanted = uSize > uHeaderLength ? uSize - uHeaderLength : 0;
	if (uWanted > xBody.GetBytesLeft())
		return;
	m_uSize = uWanted;
	m_pucData = m_uSize <= kuInlineBytes ? m_aucInline : new u8[m_uSize];
	m_bValid = m_uSize == 0 || xBody.Read(m_uSize, m_pucData) == m_uSize;
}

Kelvo_Chunk_BodyBuffer::~Kelvo_Chunk_BodyBuffer()
{
	if (m_pucData != m_aucInline)
		delete[] m_pucData;
}
