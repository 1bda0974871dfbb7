// Compressed files: the code table, the bit order, decoding in pieces, and refused tables and data.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/FileAccess/Kelvo_Huffman_Decoder.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_KelvoCmpWriter.h"

namespace
{
// The worked example by hand: "abc" with a = 0, b = 10, c = 11; the bits 0, 1, 0, 1, 1 from bit 0 of
// one word give 0x0000001A.
std::vector<u8> AbcFile()
{
	std::vector<u8> xFile = {'K', 'e', 'l', 'v', 'o', 'C', 'm', 'p', 0, 0, 0, 4, 0, 0, 0, 3,
							 0, 0, 0, 1, 0, 0, 0, 2};
	xFile.resize(16 + 44 + 256);
	xFile[60 + 255] = 'a';
	xFile[60 + 254] = 'b';
	xFile[60 + 253] = 'c';
	xFile.insert(xFile.end(), {0x00, 0x00, 0x00, 0x1A});
	return xFile;
}

// Opens a compressed file, reads its magic and starts its decoder.
int OpenCompressed(const char* szName)
{
	const int iHandle = Kelvo_FileAccess::Open(szName);
	char acMagic[8];
	if (iHandle < 0 || !Kelvo_FileAccess::ReadData(iHandle, acMagic, 8) || !Kelvo_FileAccess::SetCompressed(iHandle))
	{
		Kelvo_FileAccess::Close(iHandle);
		return -1;
	}
	return iHandle;
}

std::string ReadInPieces(const char* szName, const std::vector<int>& aiPieces)
{
	const int iHandle = OpenCompressed(szName);
	std::string xText;
	for (int iPiece : aiPieces)
	{
		std::string xPiece(size_t(iPiece), '\0');
		EXPECT_TRUE(Kelvo_FileAccess::ReadData(iHandle, xPiece.data(), iPiece));
		xText += xPiece;
	}
	Kelvo_FileAccess::Close(iHandle);
	return xText;
}
} // namespace

TEST(Kelvo_Huffman_DecoderTest, TheWorkedExampleDecodesInAnyPieces)
{
	Test_Disc xDisc;
	xDisc.Write("abc.cmp", AbcFile());
	EXPECT_EQ(ReadInPieces("abc.cmp", {3}), "abc");
	EXPECT_EQ(ReadInPieces("abc.cmp", {1, 1, 1}), "abc");

	// The writer builds the same bytes from the same code lengths.
	std::array<u8, 256> aucLengths{};
	aucLengths['a'] = 1;
	aucLengths['b'] = aucLengths['c'] = 2;
	const Tool_HuffmanCode xCode = Tool_KelvoCmpWriter::MakeCode(aucLengths);
	const u8 aucText[] = {'a', 'b', 'c'};
	EXPECT_EQ(Tool_KelvoCmpWriter::Assemble(xCode, Tool_KelvoCmpWriter::Encode(xCode, aucText, 3), 3), AbcFile());
}

// The coded data of "abc" is one word: 5 bits of codes and 27 zero bits, which decode as 27 more 'a'.
// Past them the data has ended and a read fails instead of repeating a byte for ever.
TEST(Kelvo_Huffman_DecoderTest, DecodingStopsAtTheEndOfTheCodedData)
{
	Test_Disc xDisc;
	xDisc.Write("abc.cmp", AbcFile());
	EXPECT_EQ(ReadInPieces("abc.cmp", {30}), "abc" + std::string(27, 'a'));
	const int iHandle = OpenCompressed("abc.cmp");
	char acBuffer[64];
	EXPECT_FALSE(Kelvo_FileAccess::ReadData(iHandle, acBuffer, 31));
	EXPECT_EQ(Kelvo_FileAccess::GetFilePosition(iHandle), 8u + 30u);
	EXPECT_FALSE(Kelvo_FileAccess::ReadData(iHandle, acBuffer, 1));
	Kelvo_FileAccess::Close(iHandle);

	// A coded size beyond the file: the data ends with the file.
	std::vector<u8> xCut = AbcFile();
	xCut[11] = 40;
	xDisc.Write("cut.cmp", xCut);
	EXPECT_EQ(ReadInPieces("cut.cmp", {30}).size(), 30u);
	const int iCut = OpenCompressed("cut.cmp");
	EXPECT_FALSE(Kelvo_FileAccess::ReadData(iCut, acBuffer, 31));
	Kelvo_FileAccess::Close(iCut);
}

TEST(Kelvo_Huffman_DecoderTest, SkipsDecodeAndDiscard)
{
	Test_Disc xDisc;
	std::vector<u8> xPlain(4000);
	for (size_t i = 0; i < xPlain.size(); ++i)
		xPlain[i] = u8((i * i) % 97);
	xDisc.Write("data.cmp", Tool_KelvoCmpWriter::Compress(xPlain));
	const int iHandle = OpenCompressed("data.cmp");
	EXPECT_TRUE(Kelvo_FileAccess::SkipData(iHandle, 3000));
	EXPECT_EQ(Kelvo_FileAccess::GetFilePosition(iHandle), 8u + 3000u);
	u8 aucNext[2];
	EXPECT_TRUE(Kelvo_FileAccess::ReadData(iHandle, aucNext, 2));
	EXPECT_EQ(aucNext[0], xPlain[3000]);
	EXPECT_EQ(aucNext[1], xPlain[3001]);
	Kelvo_FileAccess::Close(iHandle);
}

// Counts that do not form a complete prefix code are refused before the table is built.
TEST(Kelvo_Huffman_DecoderTest, IncompleteOverFullAndNegativeTablesAreRefused)
{
	const struct
	{
		std::vector<s32> m_aiCounts;
		bool m_bAccepted;
	} axCases[] = {
		{{1, 2}, true},
		{{2}, true},
		{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2048}, true},
		{{2, 99, -5}, true},			 // counts after the code space is used up are not read
		{{1}, false},					 // incomplete
		{{1, 1}, false},				 // incomplete
		{{}, false},					 // no codes at all
		{{3}, false},					 // over-full within length 1
		{{1, 3}, false},				 // over-full within length 2
		{{-1, 4}, false},				 // a negative count
		{{0, 0x7FFFFFFF}, false},
		{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2049}, false},
	};
	u8 aucAssignment[256] = {};
	Kelvo_Huffman_TableEntry axTable[Kelvo_Huffman_Decoder::TABLE_SIZE];
	for (const auto& rxCase : axCases)
	{
		s32 aiCounts[11] = {};
		for (size_t i = 0; i < rxCase.m_aiCounts.size(); ++i)
			aiCounts[i] = rxCase.m_aiCounts[i];
		EXPECT_EQ(Kelvo_Huffman_Decoder::Decode_MakeDecodeTable(aiCounts, aucAssignment, axTable), rxCase.m_bAccepted)
			<< ::testing::PrintToString(rxCase.m_aiCounts);
	}
}

TEST(Kelvo_Huffman_DecoderTest, ARefusedTableFailsTheSwitchToTheDecoder)
{
	Test_Disc xDisc;
	std::vector<u8> xFile = AbcFile();
	xFile[23] = 1; // counts 1, 1: incomplete
	xDisc.Write("bad.cmp", xFile);
	EXPECT_EQ(OpenCompressed("bad.cmp"), -1);
	xFile = AbcFile();
	xFile.resize(100); // the header cut short
	xDisc.Write("short.cmp", xFile);
	EXPECT_EQ(OpenCompressed("short.cmp"), -1);
}

// The fast path (two short codes a lookup, after a refill of 56 bits) against the plain one (a byte a
// read): files of skewed and of flat bytes (long codes, no pairs), whose lengths cross the staging
// block and end a word or a few bytes into it, decode to their bytes either way; the fast path's
// table meets the end of the coded data exactly as the plain one does.
TEST(Kelvo_Huffman_DecoderTest, TheFastPathDecodesAsThePlainOne)
{
	Test_Disc xDisc;
	std::mt19937 xRandom(5);
	for (const size_t uSize : {1u, 9u, 10u, 37u, 16384u, 16390u, 70001u})
		for (const bool bSkewed : {true, false})
		{
			std::vector<u8> xPlain(uSize);
			for (u8& ruc : xPlain)
				ruc = bSkewed ? u8("\0\0\0\0\x01\x01\x02\x7F"[xRandom() % 8] + (xRandom() % 16 == 0 ? xRandom() % 256 : 0))
							  : u8(xRandom());
			const std::vector<u8> xFile = Tool_KelvoCmpWriter::Compress(xPlain);
			xDisc.Write("data.cmp", xFile);
			const std::string xExpected(xPlain.begin(), xPlain.end());
			EXPECT_EQ(ReadInPieces("data.cmp", {int(uSize)}), xExpected) << uSize << " " << bSkewed;
			EXPECT_EQ(ReadInPieces("data.cmp", std::vector<int>(uSize, 1)), xExpected) << uSize << " " << bSkewed;
			// Past the data: the trailing bits of its last word decode, and then a read fails.
			const size_t uMax = (xFile.size() - 8 - 308) * 8;
			const int iHandle = OpenCompressed("data.cmp");
			std::string xAll(uMax + 1, '\0');
			EXPECT_FALSE(Kelvo_FileAccess::ReadData(iHandle, xAll.data(), int(xAll.size())));
			EXPECT_EQ(xAll.substr(0, uSize), xExpected);
			Kelvo_FileAccess::Close(iHandle);
		}
}

// Large reads decode a window of coded data by two chains of lookups, the second starting mid-window
// and joining the first where their code boundaries meet; reads in pieces cut those windows where the
// output ends. Codes of every length from short to 11 bits, over several staging blocks.
TEST(Kelvo_Huffman_DecoderTest, PiecesCuttingTheFastPathsWindowsDecodeAsTheData)
{
	Test_Disc xDisc;
	std::mt19937 xRandom(9);
	std::vector<u8> xPlain(300000);
	for (size_t i = 0; i < xPlain.size(); ++i)
	{
		const u32 uRoll = xRandom() % 64;
		xPlain[i] = uRoll < 40 ? u8(i / 5000 % 3) : uRoll < 60 ? u8(3 + xRandom() % 20) : u8(xRandom());
	}
	xDisc.Write("data.cmp", Tool_KelvoCmpWriter::Compress(xPlain));
	const std::string xExpected(xPlain.begin(), xPlain.end());
	const std::vector<std::vector<int>> aaiPieces = {
		{300000},
		{11, 4096, 4097, 20000, 65536, 206260},
		std::vector<int>(300000 / 1500, 1500),
		std::vector<int>(300000 / 37500, 37500),
	};
	for (const std::vector<int>& raiPieces : aaiPieces)
		EXPECT_EQ(ReadInPieces("data.cmp", raiPieces), xExpected) << raiPieces.size() << " pieces";
}
