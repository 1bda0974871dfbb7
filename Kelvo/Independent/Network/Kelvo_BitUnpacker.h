#pragma once
// Reads values of 0 to 32 bits, most significant bit first, from the caller's bytes in the bit order
// of Kelvo_BitPacker. A read of more bits than remain gives 0 and leaves nothing more to read.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BitUnpacker
{
public:
	Kelvo_BitUnpacker(const u8* pucBuffer, u32 uSize);

	u32 Unpack(u32 uBits);

	u32 GetBitsRead() const { return m_uNextBitToRead; }
	u32 GetBitsRemaining() const { return m_uNumBitsRemaining; }
	// Whether some read asked for more bits than remained.
	bool HasOverrun() const { return m_bOverrun; }

private:
	u32 m_uNumBitsRemaining;
	u32 m_uNextBitToRead;
	const u8* m_pucBuffer;
	bool m_bOverrun;
};
