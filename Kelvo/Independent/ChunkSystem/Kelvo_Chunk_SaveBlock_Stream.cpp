/*
 * Turns chunk writes into calls on a save block: the two-argument Write appends and moves the
 * stream on, the other patches bytes in place and leaves the position alone. Without a block, both
 * return 0.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"

u32 Kelvo_Chunk_SaveBlock_Stream::Write(u32 uBytes, const void* pSource)
{
	if (!m_pxSaveBlock || uBytes > 0x7FFFFFFFu || !m_pxSaveBlock->AddData(pSource, int(uBytes)))
		return 0;
	return Moved(uBytes);
}

u32 Kelvo_Chunk_SaveBlock_Stream::Write(u32 uBytes, const void* pSource, u32 uPosition)
{
	// Summed in 64 bits: position 0xFFFFFFFC plus 8 bytes would wrap to 4 in 32 and pass.
	if (!m_pxSaveBlock || u64(uPosition) + uBytes > m_pxSaveBlock->GetSpaceUsed())
		return 0;
	std::memcpy(m_pxSaveBlock->GetStart() + uPosition, pSource, uBytes);
	return uBytes;
}

u32 Kelvo_Chunk_SaveBlock_Stream::GetPosition() const { return m_pxSaveBlock ? m_pxSaveBlock->GetSpaceUsed() : 0; }
