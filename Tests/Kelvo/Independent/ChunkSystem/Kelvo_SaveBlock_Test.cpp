// Save blocks and the stream that writes chunks into them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

TEST(Kelvo_SaveBlockTest, UsedSizesFollowTheHeaderTheTerminatorAndRefusedData)
{
	// The constructor writes the 8-byte file header, so the block counts 8 of its 100 bytes as
	// used before anything is added.
	Kelvo_StaticSaveBlock xBlock(100);
	EXPECT_EQ(xBlock.GetSpaceUsed(), 8u);
	EXPECT_EQ(std::memcmp(xBlock.GetStart(), "Kelvo   ", 8), 0);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(xBlock.GetStart()) % 16, 0u);
	EXPECT_TRUE(xBlock.AddKelvoTerminator());
	EXPECT_EQ(xBlock.GetSpaceUsed(), 24u);
	const std::vector<u8> x77(77, 1);
	// 100 - 24 leaves 76 bytes, so 77 is one too many; the used size must stay at 24, with no
	// partial copy counted.
	EXPECT_FALSE(xBlock.AddData(x77.data(), 77));
	EXPECT_EQ(xBlock.GetSpaceUsed(), 24u);
	EXPECT_EQ(xBlock.GetSpaceLeft(), 76u);
	EXPECT_TRUE(xBlock.AddData(x77.data(), 76));
	EXPECT_FALSE(xBlock.AddKelvoTerminator());
	// A signed room check alone would pass -1 even in this full block, as 100 - 1 is below 100.
	EXPECT_FALSE(xBlock.AddData(x77.data(), -1));
	EXPECT_EQ(xBlock.GetAccessPointer(-1), nullptr);
	// The flag decides whether the header is written again after emptying.
	xBlock.Clear(false);
	EXPECT_EQ(xBlock.GetSpaceUsed(), 0u);
	xBlock.Clear(true);
	EXPECT_EQ(xBlock.GetSpaceUsed(), 8u);
}

// A save written through a save-block stream reads back as a chunk file through a memory stream.
TEST(Kelvo_SaveBlockTest, ChunksWrittenIntoABlockReadBackFromItsBytes)
{
	Kelvo_StaticSaveBlock xBlock(64);
	Kelvo_Chunk_SaveBlock_Stream xStream(&xBlock);
	Tool_ChunkWriter xWriter(xStream);
	xWriter.Begin("stat", 1).F32(2.5f).U32(3).End().Terminator();
	EXPECT_EQ(xStream.GetPosition(), 8u + 24u + 16u);
	// The ID is stored with its letters reversed, the size of 24 counts the 16-byte chunk header
	// plus 8 bytes of body, and numbers are big-endian.
	const std::vector<u8> xExpected = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ', 't', 'a', 't', 's', 0, 0, 0, 24,
									   0, 0, 0, 1, 0, 0, 0, 0, 0x40, 0x20, 0, 0, 0, 0, 0, 3};
	EXPECT_TRUE(std::equal(xExpected.begin(), xExpected.end(), reinterpret_cast<const u8*>(xBlock.GetStart())));

	// The chunk reader starts past the file header, with 48 - 8 = 40 bytes to read.
	Kelvo_Chunk_Memory_Stream xIn(static_cast<const void*>(xBlock.GetStart() + 8), xBlock.GetSpaceUsed() - 8);
	Kelvo_Chunk_Header xHeader;
	ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
	EXPECT_EQ(xHeader.ID.Get(), Kelvo_ChunkID("stat"));
	ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader));
	f32 fTimer = 0;
	xIn >> fTimer;
	EXPECT_EQ(fTimer, 2.5f);
	// Only 4 of the 8 body bytes were read; ending the chunk must still move past the rest, or the
	// next call would not find the terminator.
	EXPECT_TRUE(xIn.ReadChunk_End());
	EXPECT_FALSE(xIn.ReadChunk_GetNextID(xHeader));
	EXPECT_EQ(xIn.GetState(), STREAM_READ_END);

	// A full block refuses a write whole and counts nothing.
	const s32 iChunkSize = xStream.GetChunkSize();
	// 48 of 64 bytes are used, so 17 is one more than fits.
	const std::vector<u8> xTooMuch(17, 0);
	EXPECT_EQ(xStream.Write(17, xTooMuch.data()), 0u);
	EXPECT_EQ(xStream.GetChunkSize(), iChunkSize);
	EXPECT_EQ(xStream.Write(4, xTooMuch.data(), 62), 0u); // not yet written
	EXPECT_EQ(xStream.Read(1, nullptr), 0u);
}
