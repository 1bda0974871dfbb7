// The disc library over a host folder, and the data folder's file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Host/DVD/dvd.h"
#include "Host/OS/Host_DataPath.h"
#include "Host/OS/Host_Options.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
class DVDTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xDisc.Write("Graphics/Font.tpl", std::vector<u8>(100, 0xAB));
		m_xDisc.Write("envs/Level1.wii", {1, 2, 3});
		m_xDisc.Write("envs/a_first.wii", {1});
		std::filesystem::create_directories(m_xDisc.HostPath("envs/Sub"));
		// A file beside the disc, and a link on the disc that leads to it.
		m_xOutside = Test_ScratchDir(Test_CurrentTestName() + "-disc-outside");
		Tool_WriteFile(m_xOutside + "/secret.txt", {'x'});
		std::filesystem::create_directory_symlink(m_xOutside, m_xDisc.HostPath("envs/out"));
		std::filesystem::create_symlink(m_xDisc.HostPath("Graphics/Font.tpl"), m_xDisc.HostPath("envs/font_link"));
	}
	Test_Disc m_xDisc;
	std::string m_xOutside;
};

bool Opens(const std::string& xName)
{
	DVDFileInfo xInfo;
	if (!DVDOpen(xName.c_str(), &xInfo))
		return false;
	DVDClose(&xInfo);
	return true;
}
} // namespace

TEST_F(DVDTest, NamesAreFoundIgnoringCaseWithEitherSeparatorAndNeverOutsideTheRoot)
{
	const struct
	{
		std::string m_xName;
		bool m_bOpens;
	} axCases[] = {
		{"/graphics/font.tpl", true},
		{"\\GRAPHICS\\FONT.TPL", true},
		{"graphics\\Font.tpl", true},
		{"graphics/../Graphics/./font.tpl", true},
		{"envs/font_link", true},
		{"graphics", false},					 // a folder is not a file
		{"graphics/missing.tpl", false},
		{"../" + std::filesystem::path(m_xOutside).filename().string() + "/secret.txt", false},
		{"/graphics/../../x", false},
		{m_xOutside + "/secret.txt", false},	 // a host path names nothing on the disc
		{"envs/out/secret.txt", false},			 // a link leading off the disc
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Opens(rxCase.m_xName), rxCase.m_bOpens) << rxCase.m_xName;
}

TEST_F(DVDTest, ReadsCoverTheLengthRoundedTo32BytesAndNoMore)
{
	DVDFileInfo xInfo;
	ASSERT_TRUE(DVDOpen("/graphics/font.tpl", &xInfo));
	EXPECT_EQ(DVDGetLength(&xInfo), 100u);
	std::vector<u8> xBuffer(256, 0xEE);
	EXPECT_EQ(DVDReadPrio(&xInfo, xBuffer.data(), 128, 0, 2), 128);
	EXPECT_EQ(xBuffer[99], 0xAB);
	EXPECT_EQ(xBuffer[100], 0x00); // the sector's padding reads as zeros
	EXPECT_EQ(xBuffer[127], 0x00);
	EXPECT_EQ(DVDReadPrio(&xInfo, xBuffer.data(), 160, 0, 2), -1);
	EXPECT_EQ(DVDReadPrio(&xInfo, xBuffer.data(), 32, 128, 2), -1);
	EXPECT_EQ(DVDReadPrio(&xInfo, xBuffer.data(), 0, 128, 2), 0);
	DVDClose(&xInfo);
}

namespace
{
// A long file's bytes, different for each seed.
std::vector<u8> Pattern(u32 uSeed, u32 uLength)
{
	std::vector<u8> xBytes(uLength);
	for (u32 i = 0; i < uLength; ++i)
		xBytes[i] = u8((i * 2654435761u + uSeed) >> 13);
	return xBytes;
}
} // namespace

// Files longer than the drive's read-ahead block: requests in order, backwards, across a block's end,
// interleaved between two open files and at the padded end all read the file's bytes, and a file
// rewritten between a close and the next open is read afresh.
TEST_F(DVDTest, LongFilesReadTheirBytesInAnyOrderThroughTheReadAhead)
{
	const u32 kuLength = 600000 + 5; // past two 256 KB blocks, not a multiple of 32
	m_xDisc.Write("envs/long_a.wii", Pattern(1, kuLength));
	m_xDisc.Write("envs/long_b.wii", Pattern(2, kuLength));
	DVDFileInfo xA, xB;
	ASSERT_TRUE(DVDOpen("envs/long_a.wii", &xA));
	ASSERT_TRUE(DVDOpen("envs/long_b.wii", &xB));
	const std::vector<u8> xExpectedA = Pattern(1, kuLength), xExpectedB = Pattern(2, kuLength);
	const struct
	{
		DVDFileInfo* m_pxFile;
		u32 m_uOffset, m_uBytes;
	} axReads[] = {
		{&xA, 0, 32768},	   {&xB, 0, 32768},		 {&xA, 32768, 32768}, {&xA, 262144 - 32, 64},
		{&xB, 524288, 32768}, {&xA, 98304, 65536},	 {&xA, 32, 32},		  {&xB, 32768, 65536},
		{&xA, 599968, 32},	   {&xB, 557056, 42976}, {&xA, 0, 131072},
	};
	for (const auto& rxRead : axReads)
	{
		const std::vector<u8>& rxExpected = rxRead.m_pxFile == &xA ? xExpectedA : xExpectedB;
		std::vector<u8> xBuffer(rxRead.m_uBytes, 0xEE);
		ASSERT_EQ(DVDReadPrio(rxRead.m_pxFile, xBuffer.data(), s32(rxRead.m_uBytes), s32(rxRead.m_uOffset), 2),
				  s32(rxRead.m_uBytes));
		for (u32 i = 0; i < rxRead.m_uBytes; ++i)
		{
			const u32 uAt = rxRead.m_uOffset + i;
			ASSERT_EQ(xBuffer[i], uAt < kuLength ? rxExpected[uAt] : 0) << (rxRead.m_pxFile == &xA ? "a" : "b") << uAt;
		}
	}
	std::vector<u8> xBuffer(32768);
	ASSERT_EQ(DVDReadPrio(&xA, xBuffer.data(), 32768, 0, 2), 32768);
	DVDClose(&xA);
	m_xDisc.Write("envs/long_a.wii", Pattern(3, kuLength));
	ASSERT_TRUE(DVDOpen("envs/long_a.wii", &xA));
	ASSERT_EQ(DVDReadPrio(&xA, xBuffer.data(), 32768, 0, 2), 32768);
	EXPECT_TRUE(std::equal(xBuffer.begin(), xBuffer.end(), Pattern(3, kuLength).begin()));
	DVDClose(&xA);
	DVDClose(&xB);
}

// Reads lent where they lie in the read-ahead keep their bytes while other files read: two files hold
// both blocks lent and a third reads around them from the host; a file's next lend ends its last one.
// Ranges that the read-ahead does not serve are not lent.
TEST_F(DVDTest, LentReadsKeepTheirBytesWhileOtherFilesRead)
{
	const u32 kuLength = 600000 + 5;
	const char* const aszNames[] = {"envs/lend_a.wii", "envs/lend_b.wii", "envs/lend_c.wii"};
	DVDFileInfo axFiles[3];
	std::vector<u8> axExpected[3];
	for (u32 f = 0; f < 3; ++f)
	{
		axExpected[f] = Pattern(f + 10, kuLength);
		m_xDisc.Write(aszNames[f], axExpected[f]);
		ASSERT_TRUE(DVDOpen(aszNames[f], &axFiles[f]));
	}
	const auto LentMatches = [&](const u8* pucLent, u32 f, u32 uOffset, u32 uBytes)
	{ return pucLent && std::equal(pucLent, pucLent + uBytes, axExpected[f].begin() + uOffset); };

	const u8* pucA = Host_DVDLendRead(&axFiles[0], 32768, 32768);
	const u8* pucB = Host_DVDLendRead(&axFiles[1], 32768, 0);
	ASSERT_TRUE(LentMatches(pucA, 0, 32768, 32768));
	ASSERT_TRUE(LentMatches(pucB, 1, 0, 32768));
	std::vector<u8> xBuffer(65536);
	for (const u32 uOffset : {0u, 300000u, 65536u, 524288u, 32u})
	{
		ASSERT_EQ(DVDReadPrio(&axFiles[2], xBuffer.data(), 65536, s32(uOffset), 2), 65536);
		for (u32 i = 0; i < 65536; ++i)
			ASSERT_EQ(xBuffer[i], uOffset + i < kuLength ? axExpected[2][uOffset + i] : 0) << uOffset + i;
		// No lend for the third file while both blocks are lent.
		EXPECT_EQ(Host_DVDLendRead(&axFiles[2], 32768, uOffset), nullptr);
	}
	EXPECT_TRUE(LentMatches(pucA, 0, 32768, 32768));
	EXPECT_TRUE(LentMatches(pucB, 1, 0, 32768));

	// A's next lend, in another block, ends the last; the third file may then have that block. The lend
	// at the file's end refills the block that held A's bytes from 32768: its 27 bytes of padding are
	// zeros, as a read delivers them, not what that fill left there.
	const u8* pucEnd = Host_DVDLendRead(&axFiles[0], 64, 599968);
	const auto EndMatches = [&]
	{ return LentMatches(pucEnd, 0, 599968, 37) && std::all_of(pucEnd + 37, pucEnd + 64, [](u8 c) { return c == 0; }); };
	EXPECT_TRUE(EndMatches());
	EXPECT_EQ(Host_DVDLendRead(&axFiles[2], 32768, 0), nullptr);
	DVDClose(&axFiles[1]);
	EXPECT_TRUE(LentMatches(Host_DVDLendRead(&axFiles[2], 32768, 0), 2, 0, 32768));
	EXPECT_TRUE(EndMatches());

	// Not lent: past the rounded length, at or past the end, larger than the read-ahead serves, a
	// short file, a closed file.
	m_xDisc.Write("envs/short.wii", std::vector<u8>(1000, 7));
	DVDFileInfo xShort;
	ASSERT_TRUE(DVDOpen("envs/short.wii", &xShort));
	EXPECT_EQ(Host_DVDLendRead(&axFiles[0], 96, 599968), nullptr);
	EXPECT_EQ(Host_DVDLendRead(&axFiles[0], 32, 600032), nullptr);
	EXPECT_EQ(Host_DVDLendRead(&axFiles[0], 131072, 0), nullptr);
	EXPECT_EQ(Host_DVDLendRead(&xShort, 32, 0), nullptr);
	DVDClose(&xShort);
	DVDClose(&axFiles[0]);
	EXPECT_EQ(Host_DVDLendRead(&axFiles[0], 32, 0), nullptr);
	DVDClose(&axFiles[2]);
}

namespace
{
s32 s_iResult = 12345;
DVDFileInfo* s_pxCalledWith = nullptr;
void RecordCompletion(s32 iResult, DVDFileInfo* pxInfo)
{
	s_iResult = iResult;
	s_pxCalledWith = pxInfo;
}
} // namespace

TEST_F(DVDTest, AsynchronousRequestsCompleteThroughTheirCallbackBeforeReturning)
{
	DVDFileInfo xInfo;
	ASSERT_TRUE(DVDOpen("envs/level1.wii", &xInfo));
	u8 aucBuffer[32] = {};
	EXPECT_TRUE(DVDReadAsyncPrio(&xInfo, aucBuffer, 32, 0, RecordCompletion, 2));
	EXPECT_EQ(s_iResult, 32);
	EXPECT_EQ(s_pxCalledWith, &xInfo);
	EXPECT_EQ(aucBuffer[2], 3);
	EXPECT_TRUE(DVDReadAsyncPrio(&xInfo, aucBuffer, 64, 0, RecordCompletion, 2));
	EXPECT_EQ(s_iResult, -1);
	EXPECT_TRUE(DVDSeekAsyncPrio(&xInfo, 32, RecordCompletion, 2));
	EXPECT_EQ(s_iResult, 0);
	EXPECT_TRUE(DVDSeekAsyncPrio(&xInfo, 64, RecordCompletion, 2));
	EXPECT_EQ(s_iResult, -1);
	DVDClose(&xInfo);
}

TEST_F(DVDTest, EntryNumbersOpenTheSameFile)
{
	const s32 iEntry = DVDConvertPathToEntrynum("\\Envs\\LEVEL1.wii");
	ASSERT_GE(iEntry, 0);
	EXPECT_EQ(DVDConvertPathToEntrynum("envs/level1.wii"), iEntry);
	EXPECT_EQ(DVDConvertPathToEntrynum("envs/none.wii"), -1);
	DVDFileInfo xInfo;
	ASSERT_TRUE(DVDFastOpen(iEntry, &xInfo));
	EXPECT_EQ(DVDGetLength(&xInfo), 3u);
	DVDClose(&xInfo);
	EXPECT_FALSE(DVDFastOpen(1 << 30, &xInfo));
}

TEST_F(DVDTest, FolderWalksGiveTheDiscsSpellingInNameOrderAndStayOnTheDisc)
{
	DVDDir xDir;
	ASSERT_TRUE(DVDOpenDir("/ENVS", &xDir));
	std::vector<std::pair<std::string, bool>> axEntries;
	DVDDirEntry xEntry;
	while (DVDReadDir(&xDir, &xEntry))
		axEntries.push_back({xEntry.name, xEntry.isDir != FALSE});
	EXPECT_TRUE(DVDCloseDir(&xDir));
	const std::vector<std::pair<std::string, bool>> axExpected = {
		{"a_first.wii", false}, {"font_link", false}, {"Level1.wii", false}, {"Sub", true}};
	EXPECT_EQ(axEntries, axExpected);
	EXPECT_FALSE(DVDOpenDir("/envs/level1.wii", &xDir));
	EXPECT_FALSE(DVDOpenDir("envs/out", &xDir));
	EXPECT_FALSE(DVDOpenDir("..", &xDir));
}

TEST(HostDataPathTest, LogNamesMapUnderTheDataFolderWithTheirFoldersMade)
{
	Test_Disc xDisc;
	char acPath[4096];
	ASSERT_TRUE(Host_MapDataFile("logfiles\\loads.txt", acPath, sizeof(acPath)));
	EXPECT_EQ(std::string(acPath), xDisc.DataRoot() + "/logfiles/loads.txt");
	EXPECT_TRUE(std::filesystem::is_directory(xDisc.DataRoot() + "/logfiles"));
	for (const char* szRefused : {"..\\escape.txt", "\\rooted.txt", "logfiles\\..\\..\\x", "a\\\\b", ""})
		EXPECT_FALSE(Host_MapDataFile(szRefused, acPath, sizeof(acPath))) << szRefused;
	EXPECT_FALSE(Host_MapDataFile("logfiles\\loads.txt", acPath, 8));
}
