#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"

#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

namespace
{
u8* NewBlock(u32 uSize, bool bTemporary)
{
	if (!bTemporary)
		return new u8[uSize];
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_TEMPORARY);
	u8* const pucBlock = new u8[uSize];
	Kelvo_ResourceAllocator::PopResource();
	return pucBlock;
}
} // namespace

Kelvo_Chunk_BodyBuffer::Kelvo_Chunk_BodyBuffer(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength,
											   bool bTemporary)
	: m_pucData(nullptr), m_pucOwned(nullptr), m_uSize(0), m_bValid(false)
{
	const u32 uSize = rxHeader.Size;
	const u32 uWanted = uSize > uHeaderLength ? uSize - uHeaderLength : 0;
	// The buffer holds only bytes of the file, so a body that it holds lies within the file: that
	// check comes first, and the position checks are for the bodies read from the disc.
	if (const u8* pucInPlace = Kelvo_FileAccess::TakeWithinWindow(iFileHandle, uWanted))
	{
		m_uSize = uWanted;
		m_pucData = pucInPlace;
		m_bValid = true;
		return;
	}
	const u32 uPosition = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const u32 uEnd = Kelvo_FileAccess::GetFileEndPosition(iFileHandle);
	if (uEnd < uPosition || uWanted > uEnd - uPosition)
		return;
	m_uSize = uWanted;
	u8* pucCopy = m_uSize <= kuInlineBytes ? m_aucInline : (m_pucOwned = NewBlock(m_uSize, bTemporary));
	m_pucData = pucCopy;
	m_bValid = m_uSize == 0 || Kelvo_FileAccess::ReadData(iFileHandle, pucCopy, int(m_uSize));
}

Kelvo_Chunk_BodyBuffer::~Kelvo_Chunk_BodyBuffer() { delete[] m_pucOwned; }
