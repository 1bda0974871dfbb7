// File access over the disc folder: handles, buffered reads and skips, padded strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
std::vector<u8> Pattern(size_t uSize)
{
	std::vector<u8> xData(uSize);
	for (size_t i = 0; i < uSize; ++i)
		xData[i] = u8(i * 7 % 251);
	return xData;
}

std::vector<u8> Bytes_FileAccess(const std::string& xText) { return std::vector<u8>(xText.begin(), xText.end()); }
} // namespace

TEST(Kelvo_FileAccessTest, TwoHandlesAtMostAndTheLastReleasedIsTakenNext)
{
	Test_Disc xDisc;
	xDisc.Write("a.bin", {1});
	const int iFirst = Kelvo_FileAccess::Open("a.bin");
	const int iSecond = Kelvo_FileAccess::Open("A.BIN");
	EXPECT_EQ(iFirst, 0);
	EXPECT_EQ(iSecond, 1);
	EXPECT_EQ(Kelvo_FileAccess::Open("a.bin"), -1);
	Kelvo_FileAccess::Close(iFirst);
	EXPECT_EQ(Kelvo_FileAccess::Open("a.bin"), 0);
	EXPECT_STREQ(Kelvo_FileAccess::GetFilename(1), "A.BIN");
	Kelvo_FileAccess::Close(0);
	EXPECT_EQ(Kelvo_FileAccess::Open("missing.bin"), -1);
	EXPECT_EQ(Kelvo_FileAccess::Open("a.bin"), 0); // the failed open gave its handle back
}

TEST(Kelvo_FileAccessTest, NamesThatDoNotFitFailToOpen)
{
	Test_Disc xDisc;
	const std::string xLong(255, 'n');
	xDisc.Write(xLong, {1});
	const int iHandle = Kelvo_FileAccess::Open(xLong.c_str());
	EXPECT_GE(iHandle, 0);
	Kelvo_FileAccess::Close(iHandle);
	for (size_t uLength : {256u, 259u, 260u, 4000u})
		EXPECT_EQ(Kelvo_FileAccess::Open(std::string(uLength, 'n').c_str()), -1) << uLength;
}

// Reads and skips across the 32 KB buffer's edges and up to the end of a 70,000-byte file.
TEST(Kelvo_FileAccessTest, ReadsAndSkipsStopExactlyAtTheEndOfTheFile)
{
	Test_Disc xDisc;
	const std::vector<u8> xData = Pattern(70000);
	xDisc.Write("data.bin", xData);
	struct Step
	{
		bool m_bSkip;
		int m_iBytes;
		bool m_bSucceeds;
	};
	const std::vector<std::vector<Step>> axCases = {
		{{false, 32768, true}, {false, 1, true}},		  // a read ending at the buffer's end, then the next
		{{true, 32768, true}, {false, 4, true}},
		{{true, 32767, true}, {false, 2, true}},		  // a read across the edge
		{{true, 65546, true}, {false, 100, true}},		  // whole blocks skipped by seeking
		{{true, 65536, true}, {false, 4464, true}, {false, 1, false}, {true, 1, false}, {true, 0, true}},
		{{false, 70000, true}, {false, 1, false}},
		{{true, 70001, false}, {false, 70000, true}},	  // a refused skip moves nothing
		{{false, 0, false}, {false, -4, false}, {true, -4, false}},
	};
	for (size_t c = 0; c < axCases.size(); ++c)
	{
		const int iHandle = Kelvo_FileAccess::Open("data.bin");
		ASSERT_GE(iHandle, 0);
		u32 uPosition = 0;
		for (const Step& rxStep : axCases[c])
		{
			std::vector<u8> xRead(rxStep.m_iBytes > 0 ? rxStep.m_iBytes : 1);
			const bool bDone = rxStep.m_bSkip ? Kelvo_FileAccess::SkipData(iHandle, rxStep.m_iBytes)
											  : Kelvo_FileAccess::ReadData(iHandle, xRead.data(), rxStep.m_iBytes);
			EXPECT_EQ(bDone, rxStep.m_bSucceeds) << "case " << c;
			if (bDone && !rxStep.m_bSkip)
			{
				EXPECT_TRUE(std::equal(xRead.begin(), xRead.end(), xData.begin() + uPosition)) << "case " << c;
			}
			if (bDone)
				uPosition += u32(rxStep.m_iBytes);
			EXPECT_EQ(Kelvo_FileAccess::GetFilePosition(iHandle), uPosition) << "case " << c;
		}
		Kelvo_FileAccess::Close(iHandle);
	}
}

TEST(Kelvo_FileAccessTest, PaddedStringsKeepTheFileAligned)
{
	Test_Disc xDisc;
	const std::string xLong(600, 'x');
	std::vector<u8> xFile = Bytes_FileAccess(std::string("ab\0\0abcd\0\0\0\0", 12));
	xFile.insert(xFile.end(), {0x00, 0xFF, 0xFF, 0x00});
	xFile.insert(xFile.end(), xLong.begin(), xLong.end());
	xFile.insert(xFile.end(), {0, 0, 0, 0});
	xFile.insert(xFile.end(), {'W', 'X', 'Y', 0});
	xFile.insert(xFile.end(), {'c', 'u', 't'}); // the file ends inside this string
	xDisc.Write("strings.bin", xFile);
	const int iHandle = Kelvo_FileAccess::Open("strings.bin");
	const struct
	{
		const char* m_szText; // null: the null string
		u32 m_uLength, m_uWords;
	} axExpected[] = {{"ab", 2, 1}, {"abcd", 4, 2}, {nullptr, 0, 1}, {nullptr, 511, 151}, {"WXY", 3, 1}};
	for (const auto& rxExpected : axExpected)
	{
		u32 uLength = 99, uWords = 99;
		bool bFailed = true;
		const char* szRead = Kelvo_FileAccess::ReadString(iHandle, &uLength, &uWords, &bFailed);
		EXPECT_FALSE(bFailed);
		if (rxExpected.m_uLength == 511)
			EXPECT_EQ(std::string(szRead), std::string(511, 'x'));
		else if (rxExpected.m_szText)
			EXPECT_STREQ(szRead, rxExpected.m_szText);
		else
			EXPECT_EQ(szRead, nullptr);
		EXPECT_EQ(uLength, rxExpected.m_uLength);
		EXPECT_EQ(uWords, rxExpected.m_uWords);
	}
	bool bFailed = false;
	EXPECT_EQ(Kelvo_FileAccess::ReadString(iHandle, nullptr, nullptr, &bFailed), nullptr);
	EXPECT_TRUE(bFailed);
	Kelvo_FileAccess::Close(iHandle);
}

TEST(Kelvo_FileAccessTest, FileSizeOfADiscFile)
{
	Test_Disc xDisc;
	xDisc.Write("misc/size.bin", Pattern(1234));
	EXPECT_EQ(Kelvo_FileAccess::Platform_GetFileSize("\\misc\\size.bin"), 1234u);
	EXPECT_EQ(Kelvo_FileAccess::Platform_GetFileSize("misc/none.bin"), 0u);
}

// Every open and close of a handle is traced in the data folder's logfiles/files.txt, not on standard
// error, which keeps what the user must read.
TEST(Kelvo_FileAccessTest, OpensAndClosesAreTracedInTheirLogFile)
{
	Test_Disc xDisc;
	xDisc.Write("sub/a.bin", {1});
	::testing::internal::CaptureStderr();
	const int iHandle = Kelvo_FileAccess::Open("sub\\a.bin");
	ASSERT_EQ(iHandle, 0);
	Kelvo_FileAccess::Close(iHandle);
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(Test_ReadFile(xDisc.DataRoot() + "/logfiles/files.txt"), "Opening sub\\a.bin with handle 0\nClosing filehandle 0\n");
}

// Files longer than the drive's read-ahead, on both handles at once as a nested load reads them: the
// bytes that one handle's buffer holds stay as they are while the other reads through several blocks,
// and reads, skips past whole blocks and the file's end give the file's bytes on both.
TEST(Kelvo_FileAccessTest, LongFilesOnBothHandlesKeepEachOnesBuffer)
{
	Test_Disc xDisc;
	const std::vector<u8> xOuter = Pattern(600005);
	std::vector<u8> xInner = Pattern(400003);
	std::reverse(xInner.begin(), xInner.end());
	xDisc.Write("outer.bin", xOuter);
	xDisc.Write("inner.bin", xInner);
	const int iOuter = Kelvo_FileAccess::Open("outer.bin");
	ASSERT_GE(iOuter, 0);
	ASSERT_TRUE(Kelvo_FileAccess::SkipData(iOuter, 40000));
	const u8* pucHeld = Kelvo_FileAccess::TakeWithinWindow(iOuter, 1000);
	ASSERT_NE(pucHeld, nullptr);

	const int iInner = Kelvo_FileAccess::Open("inner.bin");
	ASSERT_GE(iInner, 0);
	std::vector<u8> xPiece(7001);
	u32 uInner = 0;
	for (; uInner + xPiece.size() <= xInner.size(); uInner += u32(xPiece.size()))
	{
		ASSERT_TRUE(Kelvo_FileAccess::ReadData(iInner, xPiece.data(), int(xPiece.size())));
		ASSERT_TRUE(std::equal(xPiece.begin(), xPiece.end(), xInner.begin() + uInner)) << uInner;
	}
	ASSERT_TRUE(Kelvo_FileAccess::ReadData(iInner, xPiece.data(), int(xInner.size() - uInner)));
	EXPECT_TRUE(std::equal(xPiece.begin(), xPiece.begin() + (xInner.size() - uInner), xInner.begin() + uInner));
	EXPECT_FALSE(Kelvo_FileAccess::ReadData(iInner, xPiece.data(), 1));
	Kelvo_FileAccess::Close(iInner);
	EXPECT_TRUE(std::equal(pucHeld, pucHeld + 1000, xOuter.begin() + 40000));

	// The rest of the outer file: pieces across the buffer's and the read-ahead's edges, a skip past
	// whole blocks, the last bytes, and nothing past them.
	u32 uOuter = 41000;
	for (const int iStep : {30000, 100000, -300000, 65536, 1, 30000})
	{
		if (iStep < 0)
		{
			ASSERT_TRUE(Kelvo_FileAccess::SkipData(iOuter, -iStep));
			uOuter += u32(-iStep);
			continue;
		}
		std::vector<u8> xRead(iStep);
		ASSERT_TRUE(Kelvo_FileAccess::ReadData(iOuter, xRead.data(), iStep)) << uOuter;
		ASSERT_TRUE(std::equal(xRead.begin(), xRead.end(), xOuter.begin() + uOuter)) << uOuter;
		uOuter += u32(iStep);
	}
	std::vector<u8> xLast(xOuter.size() - uOuter);
	ASSERT_TRUE(Kelvo_FileAccess::ReadData(iOuter, xLast.data(), int(xLast.size())));
	EXPECT_TRUE(std::equal(xLast.begin(), xLast.end(), xOuter.begin() + uOuter));
	EXPECT_FALSE(Kelvo_FileAccess::SkipData(iOuter, 1));
	Kelvo_FileAccess::Close(iOuter);
}

// A long file read to its end through a handle: its last block lies in the drive's read-ahead, in a
// block that held the file's first bytes before, and the handle's buffer holds it as a disc read
// gives it, the file's bytes followed by zeros up to the length rounded to 32.
TEST(Kelvo_FileAccessTest, ALongFilesLastBlockEndsInZerosToTheRoundedLength)
{
	Test_Disc xDisc;
	const std::vector<u8> xFile = Pattern(600005);
	xDisc.Write("long.bin", xFile);
	const int iHandle = Kelvo_FileAccess::Open("long.bin");
	ASSERT_GE(iHandle, 0);
	std::vector<u8> xPiece(30000);
	u32 uDone = 0;
	for (; uDone + xPiece.size() < xFile.size(); uDone += u32(xPiece.size()))
	{
		ASSERT_TRUE(Kelvo_FileAccess::ReadData(iHandle, xPiece.data(), int(xPiece.size())));
		ASSERT_TRUE(std::equal(xPiece.begin(), xPiece.end(), xFile.begin() + uDone)) << uDone;
	}
	const u32 uLast = u32(xFile.size()) - uDone;
	const u8* pucLast = Kelvo_FileAccess::TakeWithinWindow(iHandle, uLast);
	ASSERT_NE(pucLast, nullptr);
	EXPECT_TRUE(std::equal(pucLast, pucLast + uLast, xFile.begin() + uDone));
	EXPECT_EQ(std::vector<u8>(pucLast + uLast, pucLast + uLast + 27), std::vector<u8>(27, 0));
	Kelvo_FileAccess::Close(iHandle);
}
