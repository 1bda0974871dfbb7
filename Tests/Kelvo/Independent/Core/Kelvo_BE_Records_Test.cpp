// Arrays of big-endian records read whole from a cursor: words, vectors and quaternions are read in
// bulk, and every count (the bulk's rows of four words and the words left over), every offset of the
// source and a short range must give exactly what reading the records one at a time gives.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"

namespace
{
// Bytes that no swap of another width or order reproduces: byte i is 0x11 * (i % 15) + i / 15.
std::vector<u8> Image(size_t uBytes)
{
	std::vector<u8> aucBytes(uBytes);
	for (size_t i = 0; i < uBytes; ++i)
		aucBytes[i] = u8(0x11 * (i % 15) + i / 15);
	return aucBytes;
}

template <typename T> std::vector<u32> RecordBits(const std::vector<T>& axValues)
{
	std::vector<u32> auBits(axValues.size() * sizeof(T) / 4);
	if (!auBits.empty())
		std::memcpy(auBits.data(), axValues.data(), auBits.size() * 4);
	return auBits;
}

// Reads uCount records at uOffset both ways and compares the bits; one byte after them stays unread.
template <typename Record, typename T> void ExpectBulkMatchesOneByOne(size_t uOffset, size_t uCount)
{
	const std::vector<u8> aucImage = Image(uOffset + uCount * sizeof(Record) + 1);
	Kelvo_BE_Cursor xBulk(aucImage.data(), aucImage.size());
	ASSERT_TRUE(xBulk.Skip(uOffset));
	std::vector<T> axBulk(uCount);
	ASSERT_TRUE(xBulk.ReadRecords<Record>(axBulk.data(), uCount));
	EXPECT_EQ(xBulk.Remaining(), 1u);
	std::vector<T> axOneByOne(uCount);
	for (size_t i = 0; i < uCount; ++i)
		axOneByOne[i] = reinterpret_cast<const Record*>(aucImage.data() + uOffset + i * sizeof(Record))->Get();
	EXPECT_EQ(RecordBits(axBulk), RecordBits(axOneByOne)) << uCount << " records at offset " << uOffset;
}

TEST(Kelvo_BE_Records, BulkReadsGiveTheBitsOfReadingOneAtATime)
{
	for (const size_t uOffset : {0u, 1u, 3u})
		for (const size_t uCount : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 17u, 50u})
		{
			ExpectBulkMatchesOneByOne<Kelvo_BE<f32>, f32>(uOffset, uCount);
			ExpectBulkMatchesOneByOne<Kelvo_BE<s32>, s32>(uOffset, uCount);
			ExpectBulkMatchesOneByOne<Kelvo_BE<u32>, u32>(uOffset, uCount);
			ExpectBulkMatchesOneByOne<Kelvo_BE_Vector_3, Kelvo_Vector_3>(uOffset, uCount);
			ExpectBulkMatchesOneByOne<Kelvo_BE_Quat, Kelvo_Quat>(uOffset, uCount);
		}
}

TEST(Kelvo_BE_Records, AWordReadsAsTheNumberItsBytesSpellBigEndian)
{
	const u8 aucBytes[] = {0x3F, 0x80, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0xC0, 0x00, 0x00, 0x00,
						   0xDE, 0xAD, 0xBE, 0xEF, 0x40, 0x40, 0x00, 0x00};
	Kelvo_BE_Cursor xCursor(aucBytes, sizeof(aucBytes));
	u32 auWords[5] = {};
	ASSERT_TRUE(xCursor.ReadRecords<Kelvo_BE<u32>>(auWords, 5));
	EXPECT_EQ(auWords[0], std::bit_cast<u32>(1.0f));
	EXPECT_EQ(auWords[1], 0x12345678u);
	EXPECT_EQ(auWords[2], std::bit_cast<u32>(-2.0f));
	EXPECT_EQ(auWords[3], 0xDEADBEEFu);
	EXPECT_EQ(auWords[4], std::bit_cast<u32>(3.0f));
}

// A count the range cannot hold fails the cursor and writes nothing.
TEST(Kelvo_BE_Records, ACountPastTheRangeReadsNothing)
{
	const std::vector<u8> aucImage = Image(4 * 12 + 11);
	Kelvo_BE_Cursor xCursor(aucImage.data(), aucImage.size());
	std::vector<Kelvo_Vector_3> axOut(5, Kelvo_Vector_3(7.0f, 7.0f, 7.0f));
	EXPECT_FALSE(xCursor.ReadRecords<Kelvo_BE_Vector_3>(axOut.data(), 5));
	EXPECT_FALSE(xCursor.Ok());
	for (const Kelvo_Vector_3& rx : axOut)
		EXPECT_EQ(rx, Kelvo_Vector_3(7.0f, 7.0f, 7.0f));
}
} // namespace
