#pragma once
// The wire format of a message bound for another machine: a bit-packed header of only the fields
// present, then the payload bytes as they are. Header fields, most significant bit first, no gaps:
//   id (8 bits: engine ids 0-140 as they are, game ids 0x8000-0x8072 as 141-255),
//   classification flag, and when set 7 bits (1-74 as they are, 0x8000-0x8034 as 75-127),
//   To and From: a flag (0 for 999, none), a 2-bit range code and 2, 12, 18 or 24 bits of GUID,
//   a flag (always 1) and the 32 bits of SentTime, a size flag and 11 bits of payload size (1-2047),
//   zero bits to the next byte. The header is 6 to 15 bytes.
// Values the fields cannot carry (other ids and classifications, GUIDs from 2^24 up, payloads over
// 2047 bytes) are refused rather than cut down, so that the far end never sees a different message.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;

struct Kelvo_MessageHeader
{
	u16 m_usMsgID;
	u16 m_usEntityClassification;
	u32 m_uToGuid;
	u32 m_uFromGuid;
	f32 m_fSentTime;
	u32 m_uDataSize;
};

class Kelvo_MessagePacking
{
public:
	static constexpr u32 MAX_HEADER_BYTES = 15;
	static constexpr u32 MAX_DATA_SIZE = 2047;

	// Writes the packed message at pucBuffer: the bytes written (header and payload), or 0 when it
	// does not fit in uSpace or a field cannot carry its value (nothing is written then).
	static u32 PackMessageToBuffer(u8* pucBuffer, u32 uSpace, const Kelvo_Message& rxMsg);
	// Reads a header from the uSize bytes at pBuffer. Returns where the payload starts, or null when
	// the header or the payload it announces runs past those bytes.
	static const u8* UnpackBufferToMessageHeader(const void* pBuffer, u32 uSize, Kelvo_MessageHeader& rxHeader);

	// The header's size in bits, or 0 when a field cannot carry its value.
	static u32 GetHeaderBits(const Kelvo_Message& rxMsg);
};
