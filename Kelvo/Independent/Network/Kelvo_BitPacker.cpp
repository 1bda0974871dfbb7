#include "Kelvo/Independent/Network/Kelvo_BitPacker.h"

#include <new>

Kelvo_BitPacker::Kelvo_BitPacker(u32 uSize)
	: m_uNextBitToWrite(0), m_uBufferSize(uSize), m_pucBuffer(new (std::nothrow) u8[uSize]())
{
	if (!m_pucBuffer)
		m_uBufferSize = 0;
}

Kelvo_BitPacker::~Kelvo_BitPacker() { delete[] m_pucBuffer; }

bool Kelvo_BitPacker::Pack(u32 uValue, u32 uBits)
{
	if (uBits > 32 || u64(m_uNextBitToWrite) + uBits > u64(m_uBufferSize) * 8)
		return false;
	// The buffer starts zeroed and bits are only ever appended, so setting the ones is enough.
	for (u32 uBit = uBits; uBit-- > 0; ++m_uNextBitToWrite)
	{
		if (uValue >> uBit & 1)
			m_pucBuffer[m_uNextBitToWrite >> 3] |= u8(0x80u >> (m_uNextBitToWrite & 7));
	}
	return true;
}

void Kelvo_BitPacker::GetResult(const u8** ppucBuffer, u32* puSize) const
{
	*ppucBuffer = m_pucBuffer;
	*puSize = (m_uNextBitToWrite + 7) / 8;
}
