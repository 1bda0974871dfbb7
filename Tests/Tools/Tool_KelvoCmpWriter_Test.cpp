// The compressed-file writer: length-limited complete codes, and files the engine decodes back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_KelvoCmpWriter.h"

namespace
{
// Adds up the code lengths in units of 1/2048, so a complete prefix code gives exactly 2048.
// Length 0 marks a value without a code and adds nothing.
u32 KraftSum(const std::array<u8, 256>& aucLengths)
{
	u32 uSum = 0;
	for (u8 ucLength : aucLengths)
		uSum += ucLength ? 2048u >> ucLength : 0;
	return uSum;
}

std::vector<u8> FibonacciData()
{
	std::vector<u8> xData;
	u64 a = 1, b = 1;
	// The pair steps (1, 1), (1, 2), (2, 3), so value v occurs Fibonacci-many times, up to 46368
	// for v = 23. Such counts drive an unlimited Huffman code to 23 bits, which forces the 11-bit
	// limit to act.
	for (int v = 0; v < 24; ++v, b = a + b, a = b - a)
		xData.insert(xData.end(), size_t(a), u8(v));
	return xData;
}

std::vector<u8> RandomData(size_t uSize)
{
	// The fixed seed gives the same bytes on every run.
	std::mt19937 xRandom(5);
	std::vector<u8> xData(uSize);
	for (u8& rucByte : xData)
		rucByte = u8(xRandom() % 7 == 0 ? xRandom() : 'e');
	return xData;
}
} // namespace

TEST(Tool_KelvoCmpWriterTest, CodesAreCompleteAndNoLongerThan11Bits)
{
	const std::vector<std::vector<u8>> axData = {
		FibonacciData(), {}, std::vector<u8>(10, 'z'), RandomData(5000), std::vector<u8>(256 * 4)};
	for (const std::vector<u8>& rxData : axData)
	{
		const std::array<u8, 256> aucLengths = Tool_KelvoCmpWriter::CodeLengths(rxData.data(), rxData.size());
		EXPECT_EQ(KraftSum(aucLengths), 2048u) << rxData.size();
		for (u8 ucValue : rxData)
			EXPECT_NE(aucLengths[ucValue], 0);
		EXPECT_LE(*std::max_element(aucLengths.begin(), aucLengths.end()), 11);
	}
	const std::array<u8, 256> aucOne = Tool_KelvoCmpWriter::CodeLengths(axData[2].data(), axData[2].size());
	EXPECT_EQ(aucOne['z'], 1);
	// A lone value takes only half the code space, so a second, absent value also gets length 1:
	// 1024 + 1024 = 2048.
	EXPECT_EQ(std::count(aucOne.begin(), aucOne.end(), 1), 2);
}

TEST(Tool_KelvoCmpWriterTest, CompressedFilesDecodeBackInAnyPieces)
{
	Test_Disc xDisc;
	const std::vector<std::vector<u8>> axData = {FibonacciData(), std::vector<u8>(3, 'z'), RandomData(70000)};
	for (size_t d = 0; d < axData.size(); ++d)
	{
		const std::vector<u8>& rxPlain = axData[d];
		xDisc.Write("data.cmp", Tool_KelvoCmpWriter::Compress(rxPlain));
		const int iHandle = Kelvo_FileAccess::Open("data.cmp");
		char acMagic[8];
		// The first 8 bytes are read raw, before decoding is switched on.
		ASSERT_TRUE(Kelvo_FileAccess::ReadData(iHandle, acMagic, 8));
		ASSERT_NE(Kelvo_FileAccess::SetCompressed(iHandle), nullptr);
		std::vector<u8> xDecoded;
		// Pieces of 1, 4, 13, 40 and so on make reads stop at varied places, and the last is cut
		// to what remains.
		for (size_t uPiece = 1; xDecoded.size() < rxPlain.size(); uPiece = uPiece * 3 + 1)
		{
			std::vector<u8> xPart(std::min(uPiece, rxPlain.size() - xDecoded.size()));
			ASSERT_TRUE(Kelvo_FileAccess::ReadData(iHandle, xPart.data(), int(xPart.size())));
			xDecoded.insert(xDecoded.end(), xPart.begin(), xPart.end());
		}
		EXPECT_EQ(xDecoded, rxPlain) << d;
		Kelvo_FileAccess::Close(iHandle);
	}
}
