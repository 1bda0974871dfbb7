// The wire format: the two hand-checked byte strings, the id and GUID ranges, the space limit, a
// round trip, the refusal of values the fields cannot carry, and the bit packer's and unpacker's
// bounds.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Network/Kelvo_BitPacker.h"
#include "Kelvo/Independent/Network/Kelvo_BitUnpacker.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_MessagePacking.h"

namespace
{
// The receiver comes before the sender in the arguments. Only the payload pointer is stored, so
// the caller's bytes must outlive the message; members not set here are zero.
Kelvo_Message MakeMessage(u16 usID, u16 usClassification, u32 uTo, u32 uFrom, f32 fTime, u32 uSize, void* pData)
{
	Kelvo_Message xMsg{};
	xMsg.m_usMsgID = usID;
	xMsg.m_usEntityClassification = usClassification;
	xMsg.To = uTo;
	xMsg.From = uFrom;
	xMsg.SentTime = fTime;
	xMsg.m_uDataSize = uSize;
	xMsg.m_pData = pData;
	return xMsg;
}

TEST(Kelvo_MessagePacking, PacksTheTwoWorkedExamplesToTheirBytes)
{
	std::vector<u8> xPayload(60);
	// Because 7 is odd, the 60 values all differ even after wrapping at 256, so a shifted or
	// swapped payload byte shows up.
	for (size_t i = 0; i < xPayload.size(); ++i)
		xPayload[i] = u8(i * 7 + 1);
	// The first header is 8 bits of id, 1 + 7 of classification, 3 + 2 for GUID 1, 3 + 18 for GUID
	// 200000, 33 of time and 1 + 11 of size: 87 bits, rounded up to 11 bytes. The second leaves
	// out the optional parts: 8 + 1 + 1 + 1 + 33 + 1 = 45 bits, or 6 bytes. The payload starts on
	// a whole byte.
	struct Case
	{
		Kelvo_Message m_xMsg;
		u32 m_uHeaderBits;
		std::vector<u8> m_xHeader;
	} axCases[] = {
		{MakeMessage(90, 0x8001, 1, 200000, 1.5f, 60, xPayload.data()), 87,
		 {0x5A, 0xCC, 0x8E, 0xC3, 0x50, 0x27, 0xF8, 0x00, 0x00, 0x10, 0x78}},
		{MakeMessage(2, 0, 999, 999, 0.0f, 0, nullptr), 45, {0x02, 0x10, 0x00, 0x00, 0x00, 0x00}},
	};
	for (const Case& rxCase : axCases)
	{
		u8 aucBuffer[128] = {};
		EXPECT_EQ(Kelvo_MessagePacking::GetHeaderBits(rxCase.m_xMsg), rxCase.m_uHeaderBits);
		const u32 uWritten = Kelvo_MessagePacking::PackMessageToBuffer(aucBuffer, sizeof(aucBuffer), rxCase.m_xMsg);
		ASSERT_EQ(uWritten, rxCase.m_xHeader.size() + rxCase.m_xMsg.m_uDataSize);
		EXPECT_EQ(std::vector<u8>(aucBuffer, aucBuffer + rxCase.m_xHeader.size()), rxCase.m_xHeader);
		if (rxCase.m_xMsg.m_uDataSize)
		{
			EXPECT_EQ(std::vector<u8>(aucBuffer + rxCase.m_xHeader.size(), aucBuffer + uWritten), xPayload);
		}
	}
}

TEST(Kelvo_MessagePacking, RoundTripsIdsClassificationsGuidRangesAndPayload)
{
	// Both ends of each GUID range: up to 3 takes 2 bits, up to 2047 takes 12, up to 262143 takes
	// 18 and up to 0xFFFFFF takes 24, each after a 3-bit prefix. 999 has a form of its own, a
	// single bit, although its value lies within the 12-bit range.
	const u32 auGuids[] = {0, 3, 4, 2047, 2048, 262143, 262144, 0xFFFFFF, 999};
	const u32 auRangeBits[] = {2, 2, 12, 12, 18, 18, 24, 24, 0};
	const u16 ausIds[] = {0, 140, 0x8000, 0x8042, 0x8072};
	const u16 ausClassifications[] = {0, 1, 74, 0x8000, 0x8034};
	u8 aucPayload[5] = {1, 2, 3, 4, 5};
	for (size_t g = 0; g < std::size(auGuids); ++g)
	{
		for (size_t i = 0; i < std::size(ausIds); ++i)
		{
			// Ids and classifications are paired by index, not combined, so the two arrays must
			// keep the same length.
			const u16 usClass = ausClassifications[i];
			const Kelvo_Message xMsg = MakeMessage(ausIds[i], usClass, auGuids[g], 1001, -2.25f, 5, aucPayload);
			const u32 uToBits = auGuids[g] == 999 ? 1 : 3 + auRangeBits[g];
			// The fixed terms are 8 for the id, 1 for the classification's presence bit, 15 for
			// sender 1001 (3 + 12), 33 for the time and 12 for a size that is not zero.
			EXPECT_EQ(Kelvo_MessagePacking::GetHeaderBits(xMsg), 8 + 1 + (usClass ? 7u : 0u) + uToBits + 15 + 33 + 12)
				<< g << " " << i;
			u8 aucBuffer[32];
			const u32 uWritten = Kelvo_MessagePacking::PackMessageToBuffer(aucBuffer, sizeof(aucBuffer), xMsg);
			ASSERT_NE(uWritten, 0u);
			Kelvo_MessageHeader xHeader;
			const u8* pucPayload = Kelvo_MessagePacking::UnpackBufferToMessageHeader(aucBuffer, uWritten, xHeader);
			// The result points into the packed buffer itself, at its last 5 bytes, so it is valid
			// only as long as that buffer is.
			ASSERT_EQ(pucPayload, aucBuffer + uWritten - 5);
			EXPECT_EQ(xHeader.m_usMsgID, ausIds[i]);
			EXPECT_EQ(xHeader.m_usEntityClassification, usClass);
			EXPECT_EQ(xHeader.m_uToGuid, auGuids[g]);
			EXPECT_EQ(xHeader.m_uFromGuid, 1001u);
			// -2.25 has an exact binary form and the time travels as a full 32-bit float, so exact
			// comparison is right here.
			EXPECT_EQ(xHeader.m_fSentTime, -2.25f);
			EXPECT_EQ(xHeader.m_uDataSize, 5u);
			EXPECT_EQ(pucPayload[4], 5);
		}
	}
	// Game id 0x8042 travels as 207.
	u8 aucBuffer[16];
	const Kelvo_Message xGameMsg = MakeMessage(0x8042, 0, 999, 999, 0, 0, nullptr);
	Kelvo_MessagePacking::PackMessageToBuffer(aucBuffer, sizeof(aucBuffer), xGameMsg);
	// Engine ids take 0 to 140 and game ids follow from 141: 0x42 is 66, and 141 + 66 = 207. The
	// highest game id, 0x8072, lands on 255.
	EXPECT_EQ(aucBuffer[0], 207);
}

TEST(Kelvo_MessagePacking, FitsExactlyTheSpaceItNeeds)
{
	std::vector<u8> xPayload(93, 0xAB);
	// 45 bits and 11 bits of size make a 7-byte header: with 93 bytes of payload, 100 bytes in all.
	const Kelvo_Message xMsg = MakeMessage(2, 0, 999, 999, 0.0f, 93, xPayload.data());
	// The filler differs from the id byte 0x02 that packing would write first, so an unchanged
	// 0xEE proves that the space was checked before writing.
	std::vector<u8> xBuffer(100, 0xEE);
	EXPECT_EQ(Kelvo_MessagePacking::PackMessageToBuffer(xBuffer.data(), 99, xMsg), 0u);
	EXPECT_EQ(xBuffer[0], 0xEE) << "nothing is written when it does not fit";
	EXPECT_EQ(Kelvo_MessagePacking::PackMessageToBuffer(xBuffer.data(), 100, xMsg), 100u);
}

// Values the fields cannot carry are refused instead of being cut to a different message.
TEST(Kelvo_MessagePacking, RefusesValuesTheFieldsCannotCarry)
{
	u8 aucPayload[2048] = {};
	// Each entry breaks one rule and is valid otherwise. Engine id 141 would collide with game id
	// 0x8000, and 0x8073 would need 141 + 115 = 256. Classifications work the same way with 75 as
	// the base: 0x8035 would give 75 + 53 = 128, one more than 7 bits hold.
	const Kelvo_Message axRefused[] = {
		MakeMessage(141, 0, 999, 999, 0, 0, nullptr),	  // engine id past 140
		MakeMessage(0x7FFF, 0, 999, 999, 0, 0, nullptr),  // would come back as a game id
		MakeMessage(0x8073, 0, 999, 999, 0, 0, nullptr),  // game id past the 8 bits
		MakeMessage(1, 75, 999, 999, 0, 0, nullptr),	  // engine classification past 74
		MakeMessage(1, 0x8035, 999, 999, 0, 0, nullptr),  // game classification past the 7 bits
		MakeMessage(1, 0, 0x1000000, 999, 0, 0, nullptr), // GUID past 24 bits
		MakeMessage(1, 0, 999, 0xFFFFFFFF, 0, 0, nullptr),
		MakeMessage(1, 0, 999, 999, 0, 2048, aucPayload), // size past 11 bits
		MakeMessage(1, 0, 999, 999, 0, 4, nullptr),		  // a size without data
	};
	for (const Kelvo_Message& rxMsg : axRefused)
	{
		// Larger than 2048 bytes and a header together, so lack of space cannot be the cause of a
		// refusal.
		u8 aucBuffer[4096];
		EXPECT_EQ(Kelvo_MessagePacking::PackMessageToBuffer(aucBuffer, sizeof(aucBuffer), rxMsg), 0u)
			<< rxMsg.m_usMsgID << " " << rxMsg.m_usEntityClassification << " " << rxMsg.To << " " << rxMsg.m_uDataSize;
	}
}

TEST(Kelvo_MessagePacking, UnpackRefusesHeadersAndPayloadsCutShort)
{
	u8 aucPayload[10] = {};
	u8 aucBuffer[32];
	const u32 uWritten = Kelvo_MessagePacking::PackMessageToBuffer(
		aucBuffer, sizeof(aucBuffer), MakeMessage(90, 0x8001, 1, 200000, 1.5f, 10, aucPayload));
	// 87 header bits fill 11 bytes, and 10 bytes of payload follow.
	ASSERT_EQ(uWritten, 21u);
	Kelvo_MessageHeader xHeader;
	EXPECT_NE(Kelvo_MessagePacking::UnpackBufferToMessageHeader(aucBuffer, 21, xHeader), nullptr);
	// At 20 bytes the header is whole but promises 10 bytes of payload where 9 remain; at 5 bytes
	// the header itself is cut.
	EXPECT_EQ(Kelvo_MessagePacking::UnpackBufferToMessageHeader(aucBuffer, 20, xHeader), nullptr);
	EXPECT_EQ(Kelvo_MessagePacking::UnpackBufferToMessageHeader(aucBuffer, 5, xHeader), nullptr);
}

TEST(Kelvo_BitPacker, PacksFromTheTopBitAndRefusesWhatTheBufferCannotHold)
{
	Kelvo_BitPacker xPacker(2);
	EXPECT_TRUE(xPacker.Pack(0b101, 3));
	// Packing zero bits succeeds and adds nothing, whatever the value is.
	EXPECT_TRUE(xPacker.Pack(0xFFFF, 0));
	EXPECT_TRUE(xPacker.Pack(0x3FF, 10));
	EXPECT_FALSE(xPacker.Pack(0b111, 4)) << "13 + 4 bits in a 16-bit buffer";
	EXPECT_FALSE(xPacker.Pack(0, 33));
	// 13 + 3 = 16 fills the buffer exactly. This works only if the two refused calls above left
	// the position alone.
	EXPECT_TRUE(xPacker.Pack(0b010, 3));
	const u8* pucResult;
	u32 uSize;
	xPacker.GetResult(&pucResult, &uSize);
	ASSERT_EQ(uSize, 2u);
	// The bits in order are 101, ten ones and 010, which split into 10111111 and 11111010.
	EXPECT_EQ(pucResult[0], 0b10111111);
	EXPECT_EQ(pucResult[1], 0b11111010);
}

TEST(Kelvo_BitUnpacker, AReadPastTheEndGivesZeroAndLeavesNothing)
{
	const u8 aucBytes[1] = {0xA5};
	Kelvo_BitUnpacker xUnpacker(aucBytes, 1);
	EXPECT_EQ(xUnpacker.Unpack(4), 0xAu);
	EXPECT_EQ(xUnpacker.Unpack(0), 0u);
	// Four bits remain and five are asked for. The answer is 0, not the partial value 5, and the
	// leftover bits are given up, so later reads return 0 as well.
	EXPECT_EQ(xUnpacker.Unpack(5), 0u);
	EXPECT_TRUE(xUnpacker.HasOverrun());
	EXPECT_EQ(xUnpacker.GetBitsRemaining(), 0u);
	EXPECT_EQ(xUnpacker.Unpack(1), 0u);
}
}
