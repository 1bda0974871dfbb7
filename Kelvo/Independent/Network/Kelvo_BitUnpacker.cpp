/*
 * Reads straight from the caller's bytes, which must stay alive meanwhile. A failed read is
 * remembered, so a run of reads can be checked once at its end.
 */
#include "Kelvo/Independent/Network/Kelvo_BitUnpacker.h"

// From 0x20000000 bytes up uSize * 8 would overflow 32 bits, so the count stops at 0xFFFFFFF8.
Kelvo_BitUnpacker::Kelvo_BitUnpacker(const u8* pucBuffer, u32 uSize)
	: m_uNumBitsRemaining(uSize > 0x1FFFFFFFu ? 0xFFFFFFF8u : uSize * 8), m_uNextBitToRead(0),
	  m_pucBuffer(pucBuffer), m_bOverrun(false)
{
}

u32 Kelvo_BitUnpacker::Unpack(u32 uBits)
{
	if (uBits > m_uNumBitsRemaining || uBits > 32)
	{
		m_uNumBitsRemaining = 0;
		m_bOverrun = true;
		return 0;
	}
	u32 uValue = 0;
	for (u32 i = 0; i < uBits; ++i, ++m_uNextBitToRead)
		uValue = uValue << 1 | (m_pucBuffer[m_uNextBitToRead >> 3] >> (7 - (m_uNextBitToRead & 7)) & 1);
	m_uNumBitsRemaining -= uBits;
	return uValue;
}
