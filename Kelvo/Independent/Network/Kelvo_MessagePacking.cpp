/*
 * Turns a message into its packed wire form and reads the header back. Packing takes two passes:
 * GetHeaderBits adds up the field widths and rejects values that do not fit, then PackHeader
 * writes the fields without checking them again. Those two and UnpackBufferToMessageHeader must
 * agree on the order and width of the fields, so a change to one needs the same change in the
 * others. The payload is copied behind the header when packing, but stays in place when unpacking,
 * where the caller gets a pointer into its own buffer.
 */
#include "Kelvo/Independent/Network/Kelvo_MessagePacking.h"

#include <bit>
#include <cstring>

#include "Kelvo/Independent/Network/Kelvo_BitPacker.h"
#include "Kelvo/Independent/Network/Kelvo_BitUnpacker.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
constexpr u32 NO_GUID = 999;
constexpr u16 GAME_BASE = 0x8000;
constexpr u32 ID_BITS = 8, CLASSIFICATION_BITS = 7, SIZE_BITS = 11, TIME_BITS = 32;
constexpr u32 LAST_ENGINE_ID = 140;			 // game ids follow at 141
constexpr u32 LAST_ENGINE_CLASSIFICATION = 74; // game classifications follow at 75
constexpr u32 ID_GAME_OFFSET = GAME_BASE - (LAST_ENGINE_ID + 1);						   // 32627
constexpr u32 CLASSIFICATION_GAME_OFFSET = GAME_BASE - (LAST_ENGINE_CLASSIFICATION + 1); // 32693
// Range code -> bits of the value, and the first GUID past each range (a range does not use all
// its bits: GUIDs 2048-4095 would fit 12 bits but take range 2).
constexpr u32 auGUID_RANGE_BITS[4] = {2, 12, 18, 24};
constexpr u32 auGUID_RANGE_END[4] = {4, 2048, 262144, 1u << 24};

// The field value of a number of the engine's range below the game base, or of the game's range
// from it; -1 when the field cannot carry it.
s32 EncodeRanged(u32 uValue, u32 uLastEngine, u32 uGameOffset, u32 uBits)
{
	if (uValue <= uLastEngine)
		return s32(uValue);
	// The subtraction cannot wrap, as uValue is at least GAME_BASE here. With 8 bits, 0x8072 gives
	// 255 and fits, while 0x8073 gives 256 and is refused, as are the values between uLastEngine
	// and GAME_BASE.
	if (uValue >= GAME_BASE && uValue - uGameOffset < (1u << uBits))
		return s32(uValue - uGameOffset);
	return -1;
}

u32 DecodeRanged(u32 uField, u32 uLastEngine, u32 uGameOffset)
{
	// The inverse of EncodeRanged: id field 200 is above 140 and becomes 200 + 32627 = 0x803B.
	return uField <= uLastEngine ? uField : uField + uGameOffset;
}

// The range code of a GUID, or -1 from 2^24 up.
s32 GuidRange(u32 uGuid)
{
	// The range ends ascend, so the first match is the narrowest range: 3 gives code 0, 4 gives 1
	// and 2048 gives 2.
	for (u32 uRange = 0; uRange < 4; ++uRange)
	{
		if (uGuid < auGUID_RANGE_END[uRange])
			return s32(uRange);
	}
	return -1;
}

// The bits PackGuid will write, or 0 for a GUID without a range. GUID 5 takes 1 + 2 + 12 = 15
// bits; 999 would fit the same range but is tested first and takes the flag bit alone.
u32 GuidBits(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return 1;
	const s32 iRange = GuidRange(uGuid);
	return iRange < 0 ? 0 : 1 + 2 + auGUID_RANGE_BITS[iRange];
}

// GetHeaderBits must have accepted the GUID first: the -1 of GuidRange would index outside the bit
// table.
void PackGuid(Kelvo_BitPacker& rxPacker, u32 uGuid)
{
	rxPacker.Pack(uGuid != NO_GUID, 1);
	if (uGuid == NO_GUID)
		return;
	const u32 uRange = u32(GuidRange(uGuid));
	rxPacker.Pack(uRange, 2);
	rxPacker.Pack(uGuid, auGUID_RANGE_BITS[uRange]);
}

u32 UnpackGuid(Kelvo_BitUnpacker& rxUnpacker)
{
	if (!rxUnpacker.Unpack(1))
		return NO_GUID;
	// The two-bit code is read first and picks the width of the value. It can be 0 to 3 and so
	// stays within the table, even when the read fails and gives 0.
	return rxUnpacker.Unpack(auGUID_RANGE_BITS[rxUnpacker.Unpack(2)]);
}

void PackHeader(Kelvo_BitPacker& rxPacker, const Kelvo_Message& rxMsg)
{
	rxPacker.Pack(u32(EncodeRanged(rxMsg.m_usMsgID, LAST_ENGINE_ID, ID_GAME_OFFSET, ID_BITS)), ID_BITS);
	const u32 uClassification = rxMsg.m_usEntityClassification;
	rxPacker.Pack(uClassification != 0, 1);
	if (uClassification != 0)
		rxPacker.Pack(u32(EncodeRanged(uClassification, LAST_ENGINE_CLASSIFICATION, CLASSIFICATION_GAME_OFFSET,
									   CLASSIFICATION_BITS)),
					  CLASSIFICATION_BITS);
	PackGuid(rxPacker, rxMsg.To);
	PackGuid(rxPacker, rxMsg.From);
	rxPacker.Pack(1, 1);
	rxPacker.Pack(std::bit_cast<u32>(rxMsg.SentTime), TIME_BITS);
	rxPacker.Pack(rxMsg.m_uDataSize != 0, 1);
	if (rxMsg.m_uDataSize != 0)
		rxPacker.Pack(rxMsg.m_uDataSize, SIZE_BITS);
}
} // namespace

u32 Kelvo_MessagePacking::GetHeaderBits(const Kelvo_Message& rxMsg)
{
	const u32 uClassification = rxMsg.m_usEntityClassification;
	const u32 uToBits = GuidBits(rxMsg.To), uFromBits = GuidBits(rxMsg.From);
	if (EncodeRanged(rxMsg.m_usMsgID, LAST_ENGINE_ID, ID_GAME_OFFSET, ID_BITS) < 0 || uToBits == 0 ||
		uFromBits == 0 || rxMsg.m_uDataSize > MAX_DATA_SIZE ||
		(uClassification != 0 && EncodeRanged(uClassification, LAST_ENGINE_CLASSIFICATION,
											  CLASSIFICATION_GAME_OFFSET, CLASSIFICATION_BITS) < 0))
		return 0;
	// The smallest sum is 45 bits (6 bytes). The largest is 8 + 1 + 7 + 27 + 27 + 1 + 32 + 1 + 11
	// = 115 bits, which rounds up to the 15 of MAX_HEADER_BYTES.
	return ID_BITS + 1 + (uClassification != 0 ? CLASSIFICATION_BITS : 0) + uToBits + uFromBits + 1 + TIME_BITS +
		   1 + (rxMsg.m_uDataSize != 0 ? SIZE_BITS : 0);
}

u32 Kelvo_MessagePacking::PackMessageToBuffer(u8* pucBuffer, u32 uSpace, const Kelvo_Message& rxMsg)
{
	const u32 uHeaderBits = GetHeaderBits(rxMsg);
	const u32 uHeaderBytes = (uHeaderBits + 7) / 8;
	// These tests come before the first write to pucBuffer, so a refusal leaves it untouched. A
	// size without a data pointer is refused too.
	if (uHeaderBits == 0 || u64(uHeaderBytes) + rxMsg.m_uDataSize > uSpace ||
		(rxMsg.m_uDataSize != 0 && !rxMsg.m_pData))
		return 0;
	Kelvo_BitPacker xPacker(MAX_HEADER_BYTES);
	PackHeader(xPacker, rxMsg);
	const u8* pucHeader;
	u32 uPacked;
	xPacker.GetResult(&pucHeader, &uPacked);
	if (uPacked != uHeaderBytes)
		return 0; // the packer could not be made
	std::memcpy(pucBuffer, pucHeader, uHeaderBytes);
	if (rxMsg.m_uDataSize)
		std::memcpy(pucBuffer + uHeaderBytes, rxMsg.m_pData, rxMsg.m_uDataSize);
	return uHeaderBytes + rxMsg.m_uDataSize;
}

const u8* Kelvo_MessagePacking::UnpackBufferToMessageHeader(const void* pBuffer, u32 uSize,
															  Kelvo_MessageHeader& rxHeader)
{
	const u8* pucBuffer = static_cast<const u8*>(pBuffer);
	Kelvo_BitUnpacker xUnpacker(pucBuffer, uSize < MAX_HEADER_BYTES ? uSize : MAX_HEADER_BYTES);
	rxHeader.m_usMsgID = u16(DecodeRanged(xUnpacker.Unpack(ID_BITS), LAST_ENGINE_ID, ID_GAME_OFFSET));
	rxHeader.m_usEntityClassification = 0;
	if (xUnpacker.Unpack(1))
		rxHeader.m_usEntityClassification = u16(DecodeRanged(xUnpacker.Unpack(CLASSIFICATION_BITS),
															 LAST_ENGINE_CLASSIFICATION, CLASSIFICATION_GAME_OFFSET));
	rxHeader.m_uToGuid = UnpackGuid(xUnpacker);
	rxHeader.m_uFromGuid = UnpackGuid(xUnpacker);
	xUnpacker.Unpack(1); // the time is always present
	rxHeader.m_fSentTime = std::bit_cast<f32>(xUnpacker.Unpack(TIME_BITS));
	rxHeader.m_uDataSize = xUnpacker.Unpack(1) ? xUnpacker.Unpack(SIZE_BITS) : 0;
	const u32 uHeaderBytes = (xUnpacker.GetBitsRead() + 7) / 8;
	// One overrun check covers the reads above, because a failed read leaves no bits for later
	// ones. rxHeader has been written by then, so its fields mean nothing when null is returned.
	if (xUnpacker.HasOverrun() || u64(uHeaderBytes) + rxHeader.m_uDataSize > uSize)
		return nullptr;
	return pucBuffer + uHeaderBytes;
}
