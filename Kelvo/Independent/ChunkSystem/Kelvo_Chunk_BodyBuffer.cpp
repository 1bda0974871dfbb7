/*
 * Reads from the disc a chunk body that the file's buffer does not hold, into the inline array or
 * a heap block.
 */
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

void Kelvo_Chunk_BodyBuffer::ReadBeyondWindow(int iFileHandle, u32 uWanted, bool bTemporary)
{
	m_pucData = nullptr;
	m_uSize = 0;
	const u32 uPosition = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	const u32 uEnd = Kelvo_FileAccess::GetFileEndPosition(iFileHandle);
	// The positions are compared first because their unsigned difference would wrap. A body longer
	// than the rest of the file leaves size 0.
	if (uEnd < uPosition || uWanted > uEnd - uPosition)
		return;
	m_uSize = uWanted;
	// 256 bytes still fit inline; 257 take a heap block.
	u8* pucCopy = m_uSize <= kuInlineBytes ? m_aucInline : (m_pucOwned = NewBlock(m_uSize, bTemporary));
	m_pucData = pucCopy;
	m_bValid = m_uSize == 0 || Kelvo_FileAccess::ReadData(iFileHandle, pucCopy, int(m_uSize));
}
