#pragma once
// Writes values of 0 to 32 bits into an owned, zeroed byte buffer, most significant bit first, each
// byte filling from its top bit (bit k of the stream lies in byte k / 8 at mask 0x80 >> k % 8). The
// packed message header of the wire format is written through it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BitPacker
{
public:
	explicit Kelvo_BitPacker(u32 uSize);
	~Kelvo_BitPacker();
	Kelvo_BitPacker(const Kelvo_BitPacker&) = delete;
	Kelvo_BitPacker& operator=(const Kelvo_BitPacker&) = delete;

	// Appends the low uBits bits of uValue. A width above 32, or bits the buffer cannot hold, are
	// refused whole: false, and nothing is written.
	bool Pack(u32 uValue, u32 uBits);
	// The buffer and the whole bytes used so far.
	void GetResult(const u8** ppucBuffer, u32* puSize) const;

	u32 GetBitsWritten() const { return m_uNextBitToWrite; }

private:
	u32 m_uNextBitToWrite;
	u32 m_uBufferSize;
	u8* m_pucBuffer;
};
