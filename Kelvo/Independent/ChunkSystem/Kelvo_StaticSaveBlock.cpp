/*
 * Hands out one aligned buffer from front to back, keeping space used plus space left equal to the
 * size.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"

#include <new>

namespace
{
constexpr std::align_val_t BLOCK_ALIGNMENT{16};
}

Kelvo_StaticSaveBlock::Kelvo_StaticSaveBlock(u32 uSize)
{
	// A zero size still allocates one byte, but m_uSize stays 0 and the header is refused.
	m_pcStart = m_pcCurrentPos = static_cast<char*>(::operator new(uSize ? uSize : 1, BLOCK_ALIGNMENT));
	m_uSize = m_uSpaceLeft = uSize;
	m_uSpaceUsed = 0;
	// Needs the fields above set, as it reserves through GetAccessPointer.
	AddHeader();
}

Kelvo_StaticSaveBlock::~Kelvo_StaticSaveBlock() { ::operator delete(m_pcStart, BLOCK_ALIGNMENT); }

char* Kelvo_StaticSaveBlock::GetAccessPointer(int iBytes)
{
	if (iBytes < 0 || u32(iBytes) > m_uSpaceLeft)
		return nullptr;
	char* pcAt = m_pcCurrentPos;
	m_uSpaceLeft -= u32(iBytes);
	m_uSpaceUsed += u32(iBytes);
	m_pcCurrentPos += iBytes;
	return pcAt;
}
