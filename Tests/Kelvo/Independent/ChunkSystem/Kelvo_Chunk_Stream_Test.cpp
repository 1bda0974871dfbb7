// The chunk container: headers, typed values, strings and the streams over memory and chunk buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tests/Support/Test_Disc.h"

namespace
{
// Writes chunks and typed values through a stream, compares the bytes with literal big-endian
// lists, and reads them back through a second stream over the same bytes. Malformed data is fed to
// the reading side, where the stream state, the return values and the load log held by Test_Disc
// must agree. On both sides a chunk is handled in a fixed order: ID and header first, then the
// body, then the end call that settles the size or the position. The later tests cover the limits
// of the storage below: growing blocks, a caller's fixed block, read-only data and a caller's
// cursor.
std::vector<u8> Written(const Kelvo_Chunk_Memory_Stream& rxStream)
{
	return std::vector<u8>(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// A header record as long as the longest used here.
struct Header24 : Kelvo_Chunk_Header
{
	// Two words after the 16-byte base header make 24 bytes, and the reader is told that length
	// through sizeof, so no padding may creep in.
	Kelvo_BE<u32> m_auMore[2];
};
} // namespace

TEST(Kelvo_Chunk_StreamTest, ChunksAreWrittenWithTheirReversedIDAndWholeSize)
{
	// The stored size counts the header too: 16 for the chunk without a body, 20 for the one
	// holding a single s32. "ENTI" lies in the file as I, T, N, E, which is 0x49544E45 read
	// big-endian.
	Kelvo_Chunk_Memory_Stream xStream(16u);
	xStream.WriteChunk_Start(KELVO_CHUNK_ENTITY, 2, 7);
	xStream.WriteChunk_End();
	xStream.WriteChunk_Start(Kelvo_ChunkID("FOG "), -1, 0);
	xStream << s32(-2);
	xStream.WriteChunk_End();
	const std::vector<u8> xExpected = {'I', 'T', 'N', 'E', 0, 0, 0, 16, 0, 0, 0, 2, 0, 0, 0, 7,
									   ' ', 'G', 'O', 'F', 0, 0, 0, 20, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
									   0xFF, 0xFF, 0xFF, 0xFE};
	EXPECT_EQ(Written(xStream), xExpected);
	EXPECT_EQ(KELVO_CHUNK_ENTITY, 0x49544E45u);
}

TEST(Kelvo_Chunk_StreamTest, TypedValuesAreBigEndianWithNoPadding)
{
	Kelvo_Chunk_Memory_Stream xOut(4u);
	xOut << u32(0x01020304) << f32(1.0f) << u16(0x1234) << s16(-1) << char16_t(u'A') << u8(9) << true << 'c';
	xOut << Kelvo_Vector_3(1.0f, 2.0f, -2.0f) << Kelvo_Bounding_Box(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
	const std::vector<u8> xBytes = Written(xOut);
	// The scalars take 4+4+2+2+2+1+1+1 = 17 bytes, so the vector starts at offset 17 and the box
	// at 17 + 12. Any alignment padding would shift these offsets.
	const std::vector<u8> xScalars = {1, 2, 3, 4, 0x3F, 0x80, 0, 0, 0x12, 0x34, 0xFF, 0xFF, 0, 'A', 9, 1, 'c'};
	ASSERT_EQ(xBytes.size(), xScalars.size() + 12 + 24);
	EXPECT_TRUE(std::equal(xScalars.begin(), xScalars.end(), xBytes.begin()));
	EXPECT_EQ(xBytes[17 + 8], 0xC0); // -2.0f after 1.0f and 2.0f
	EXPECT_EQ(xBytes[17 + 12 + 4], 0x3F); // the box's MaxX (1.0f) follows MinX

	Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(xBytes.data()), u32(xBytes.size()));
	u32 u = 0;
	f32 f = 0;
	u16 us = 0;
	s16 s = 0;
	char16_t wc = 0;
	u8 uc = 0;
	bool b = false;
	char c = 0;
	Kelvo_Vector_3 v(0, 0, 0);
	Kelvo_Bounding_Box xBox(0, 0, 0, 0, 0, 0);
	xIn >> u >> f >> us >> s >> wc >> uc >> b >> c >> v >> xBox;
	EXPECT_EQ(u, 0x01020304u);
	EXPECT_EQ(f, 1.0f);
	EXPECT_EQ(us, 0x1234);
	EXPECT_EQ(s, -1);
	EXPECT_EQ(wc, u'A');
	EXPECT_EQ(uc, 9);
	EXPECT_TRUE(b);
	EXPECT_EQ(c, 'c');
	EXPECT_EQ(v.z, -2.0f);
	EXPECT_EQ(xBox.MaxZ, 5.0f);
	// Past the end: the target keeps its value and the stream is marked.
	u = 77;
	xIn >> u;
	EXPECT_EQ(u, 77u);
	EXPECT_TRUE(xIn.HasReadFailed());
}

TEST(Kelvo_Chunk_StreamTest, StringsArePaddedToFourBytesAndTheNullStringIsMarked)
{
	Kelvo_String xNull, xEmpty(""), xAbc("abc"), xAbcd("abcd");
	Kelvo_Chunk_Memory_Stream xOut(4u);
	xOut << xNull << xEmpty << xAbc << xAbcd;
	// The null string is a four-byte mark of its own, while the empty string is a terminator
	// padded to four zeros. "abc" with its terminator fills four bytes exactly; "abcd" needs five
	// and is padded to eight.
	const std::vector<u8> xExpected = {0x00, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 'a', 'b', 'c', 0,
									   'a', 'b', 'c', 'd', 0, 0, 0, 0};
	EXPECT_EQ(Written(xOut), xExpected);

	Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(xExpected.data()), u32(xExpected.size()));
	// The first two start with old text, so the test shows that reading a null or an empty string
	// replaces what was there.
	Kelvo_String axRead[4] = {Kelvo_String("old"), Kelvo_String("old"), Kelvo_String(), Kelvo_String()};
	for (Kelvo_String& rxRead : axRead)
		EXPECT_TRUE(xIn.ReadString(&rxRead));
	EXPECT_EQ(axRead[0].Buffer, nullptr);
	EXPECT_EQ(axRead[0].MemoryAllocatedInBytes, 0u);
	ASSERT_NE(axRead[1].Buffer, nullptr);
	EXPECT_STREQ(axRead[1].Buffer, "");
	EXPECT_STREQ(axRead[2].Buffer, "abc");
	EXPECT_STREQ(axRead[3].Buffer, "abcd");
	// Four characters and the terminator: the padding in the stream is not part of the allocation.
	EXPECT_EQ(axRead[3].MemoryAllocatedInBytes, 5u);
}

TEST(Kelvo_Chunk_StreamTest, AStringLongerThanTheBufferIsCutAndSkippedWhole)
{
	// The length is given because the data holds zeros, at which a plain C string would end.
	const std::string xData("abcdefgh\0\0\0\0WXY\0", 16);
	Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(xData.data()), u32(xData.size()));
	char acBuffer[8];
	EXPECT_TRUE(xIn.ReadString(acBuffer, sizeof(acBuffer)));
	EXPECT_STREQ(acBuffer, "abcdefg");
	// The string takes 9 bytes with its terminator, padded to 12. The position must move by the
	// stored length, not by the 7 characters kept, or the next read would begin inside this
	// string.
	EXPECT_EQ(xIn.GetPosition(), 12u);
	EXPECT_TRUE(xIn.ReadString(acBuffer, sizeof(acBuffer)));
	EXPECT_STREQ(acBuffer, "WXY");
	EXPECT_FALSE(xIn.ReadString(acBuffer, sizeof(acBuffer))); // the data has ended
}

// A 24-byte header of Size 40 leaves 16 body bytes: a reader that leaves 4 has them skipped; one that
// reads 4 too many ends the stream.
TEST(Kelvo_Chunk_StreamTest, ReadingPastAChunkEndsTheStreamForGood)
{
	Test_Disc xDisc;
	for (u32 uBodyRead : {12u, 20u})
	{
		Kelvo_Chunk_Memory_Stream xOut(64u);
		xOut << u32(KELVO_CHUNK_ENTITY) << u32(40) << s32(0) << u32(0) << u32(1) << u32(2);
		xOut.WritePadding(16, 0xEE);
		// This ID brings the data to 44 bytes, so skipping 20 body bytes from 24 still lies inside
		// the data. It is the chunk's end at 40 that is overrun, not the end of the stream.
		xOut << u32(KELVO_CHUNK_FILEINFO);
		const std::vector<u8> xBytes = Written(xOut);
		Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(xBytes.data()), u32(xBytes.size()));
		Header24 xHeader;
		ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
		ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, sizeof(xHeader)));
		EXPECT_EQ(xHeader.m_auMore[1].Get(), 2u);
		EXPECT_EQ(xIn.GetExpectedEndPosition(), 40);
		xIn.SkipPadding(uBodyRead);
		const bool bEnded = xIn.ReadChunk_End();
		EXPECT_EQ(bEnded, uBodyRead == 12u);
		EXPECT_EQ(xIn.GetState(), uBodyRead == 12u ? STREAM_READY : STREAM_ERROR);
		// After the 12-byte read, ending the chunk moves from 36 to 40, where the next ID is
		// found. After the overrun no further ID is given, which stops a loop over chunks.
		EXPECT_EQ(xIn.ReadChunk_GetNextID(xHeader), uBodyRead == 12u);
	}
	EXPECT_NE(xDisc.LoadLog().find("memory: chunk ENTI: its reader went 4 bytes past its end"), std::string::npos);
}

TEST(Kelvo_Chunk_StreamTest, BadHeadersEndTheStreamWithALogLine)
{
	Test_Disc xDisc;
	// The sizes lie just outside what is allowed: 12 is less than the 16-byte header, and 21 is
	// one more than the 20 bytes present. 0xFFFFFFF0 would be -16 if taken as signed, so the log
	// must show it unsigned.
	const struct
	{
		std::vector<u8> m_xBytes;
		const char* m_szLogged;
	} axCases[] = {
		{{'O', 'F', 'N', 'F', 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0}, "chunk FNFO: size 12 below its header length 16"},
		{{'O', 'F', 'N', 'F', 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, "chunk FNFO: size 21 passes the end"},
		{{'O', 'F', 'N', 'F', 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0}, "size 4294967280 passes the end"},
		{{'O', 'F', 'N', 'F', 0, 0, 0, 16, 0, 0}, "chunk FNFO: header cut short"},
		{{'O', 'F'}, "the data ends without its terminating chunk"},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(rxCase.m_xBytes.data()), u32(rxCase.m_xBytes.size()));
		Kelvo_Chunk_Header xHeader;
		// A header is asked for only once an ID was read; with two bytes of data there is not even
		// a whole ID.
		if (xIn.ReadChunk_GetNextID(xHeader))
		{
			EXPECT_FALSE(xIn.ReadChunk_GetNextHeader(xHeader));
		}
		EXPECT_EQ(xIn.GetState(), STREAM_ERROR) << rxCase.m_szLogged;
		EXPECT_FALSE(xIn.ReadChunk_End());
		EXPECT_NE(xDisc.LoadLog().find(rxCase.m_szLogged), std::string::npos) << rxCase.m_szLogged;
	}
}

TEST(Kelvo_Chunk_StreamTest, AnOwnedMemoryBlockGrowsByDoublingAndACallersBlockNever)
{
	const std::vector<u8> x40(40, 1);
	const struct
	{
		// What doubles is the amount added to the 16-byte block. For 40 bytes, 16 + 16 is too
		// small and 16 + 32 = 48 fits; for 100 bytes, 16 + 64 = 80 is too small and 16 + 128 = 144
		// fits.
		u32 m_uWrite, m_uGrownSize;
	} axCases[] = {{16, 16}, {20, 32}, {40, 48}, {100, 144}};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Chunk_Memory_Stream xStream(16u);
		std::vector<u8> xData(rxCase.m_uWrite, 0x5A);
		EXPECT_EQ(xStream.Write(rxCase.m_uWrite, xData.data()), rxCase.m_uWrite);
		EXPECT_EQ(xStream.GetSizeOfBlock(), rxCase.m_uGrownSize) << rxCase.m_uWrite;
		EXPECT_EQ(Written(xStream), xData);
	}
	u8 aucCallers[8] = {};
	// The cast picks the constructor: a void pointer gives a writable block of fixed size, a const
	// void pointer a read-only one.
	Kelvo_Chunk_Memory_Stream xFixed(static_cast<void*>(aucCallers), 8u);
	EXPECT_EQ(xFixed.Write(6, x40.data()), 6u);
	// 6 + 4 passes the 8 bytes, and the write is refused whole instead of being cut to the 2 that
	// fit.
	EXPECT_EQ(xFixed.Write(4, x40.data()), 0u);
	// The third argument is the position to write at: 6 + 2 ends exactly at 8, while 7 + 2 on the
	// next line would pass it.
	EXPECT_EQ(xFixed.Write(2, x40.data(), 6), 2u);
	EXPECT_EQ(xFixed.Write(2, x40.data(), 7), 0u);
	Kelvo_Chunk_Memory_Stream xReadOnly(static_cast<const void*>(aucCallers), 8u);
	EXPECT_EQ(xReadOnly.Write(1, x40.data()), 0u);
	EXPECT_EQ(xReadOnly.Skip(9), 0u);
	EXPECT_EQ(xReadOnly.GetPosition(), 0u);
	EXPECT_EQ(xReadOnly.Skip(8), 8u);
}

TEST(Kelvo_Chunk_StreamTest, AChunkBufferStreamMovesTheCallersCursorAndStopsAtItsEnd)
{
	const u8 aucData[] = {0, 0, 0, 5, 0xAA, 0xBB};
	Kelvo_BE_Cursor xCursor(aucData, sizeof(aucData));
	{
		Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
		u32 u = 0;
		u16 us = 0;
		xStream >> u;
		EXPECT_EQ(u, 5u);
		EXPECT_EQ(xCursor.Offset(), 4u);
		u = 99;
		xStream >> u; // only 2 bytes are left
		EXPECT_EQ(u, 99u);
		EXPECT_TRUE(xStream.HasReadFailed());
		EXPECT_EQ(xCursor.Offset(), 4u);
		// The refused read moved nothing, so a read that fits the two remaining bytes still works
		// although the stream stays marked.
		xStream >> us;
		EXPECT_EQ(us, 0xAABB);
		EXPECT_EQ(xStream.GetPosition(), 6u);
		EXPECT_EQ(xStream.Write(1, aucData), 0u); // read-only
	}
	EXPECT_TRUE(xCursor.AtEnd());
	// The four-byte read that did not fit marked the stream alone; the caller's cursor never saw a
	// failure.
	EXPECT_FALSE(xCursor.Failed());

	char acBuffer[6] = {};
	char* pcAt = acBuffer;
	Kelvo_Chunk_ChunkBuffer_Stream xWriter(pcAt, sizeof(acBuffer));
	// These are the ASCII codes of "abcd", and the caller's own pointer moves on by four.
	xWriter << u32(0x61626364);
	EXPECT_EQ(pcAt, acBuffer + 4);
	EXPECT_EQ(xWriter.Write(4, aucData), 0u); // beyond the caller's capacity
	// Overwrites positions 1 and 2 of the four bytes written, turning "abcd" into "azzd".
	EXPECT_EQ(xWriter.Write(2, "zz", 1), 2u);
	EXPECT_EQ(xWriter.Write(2, "zz", 5), 0u); // not yet written
	EXPECT_EQ(std::string(acBuffer, 4), "azzd");
}
