// The flash memory over a host folder: files created, written atomically and read back, paths
// checked, buffers required aligned, asynchronous chains reported one step after another, and the
// banner record.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Host/NAND/Host_NAND.h"
#include "Host/NAND/Host_NANDPath.h"
#include "Host/NAND/nand.h"
#include "Tests/Support/Test_NandFolder.h"

namespace
{
alignas(32) u8 g_aucBuffer[256];

class NAND : public ::testing::Test
{
protected:
	s32 WriteFile(const char* szPath, const std::vector<u8>& xBytes)
	{
		NANDFileInfo xInfo;
		if (const s32 iResult = NANDOpen(szPath, &xInfo, NAND_ACCESS_WRITE))
			return iResult;
		std::copy(xBytes.begin(), xBytes.end(), g_aucBuffer);
		const s32 iWritten = NANDWrite(&xInfo, g_aucBuffer, u32(xBytes.size()));
		const s32 iClosed = NANDClose(&xInfo);
		return iWritten < 0 ? iWritten : iClosed;
	}
	Test_NandFolder m_xFolder;
};

TEST_F(NAND, FilesAreCreatedWrittenAndReadBackInTheHomeDirectory)
{
	EXPECT_EQ(NANDCreate("profile0.bin", NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0), NAND_RESULT_OK);
	EXPECT_EQ(NANDCreate("profile0.bin", 0x30, 0), NAND_RESULT_EXISTS);
	EXPECT_EQ(WriteFile("profile0.bin", {1, 2, 3, 4, 5}), NAND_RESULT_OK);
	EXPECT_EQ(m_xFolder.Read("profile0.bin"), (std::vector<u8>{1, 2, 3, 4, 5}));

	char szHome[NAND_MAX_PATH];
	NANDGetHomeDir(szHome);
	const std::string xAbsolute = std::string(szHome) + "/profile0.bin";
	NANDFileInfo xInfo;
	ASSERT_EQ(NANDOpen(xAbsolute.c_str(), &xInfo, NAND_ACCESS_READ), NAND_RESULT_OK);
	u32 uLength = 0;
	EXPECT_EQ(NANDGetLength(&xInfo, &uLength), NAND_RESULT_OK);
	EXPECT_EQ(uLength, 5u);
	EXPECT_EQ(NANDRead(&xInfo, g_aucBuffer, 32), 5) << "a rounded request returns what there is";
	EXPECT_EQ(NANDWrite(&xInfo, g_aucBuffer, 1), NAND_RESULT_ACCESS);
	EXPECT_EQ(NANDClose(&xInfo), NAND_RESULT_OK);
	EXPECT_EQ(NANDClose(&xInfo), NAND_RESULT_INVALID);
	EXPECT_EQ(NANDOpen("missing.bin", &xInfo, NAND_ACCESS_READ), NAND_RESULT_NOEXISTS);
	EXPECT_EQ(NANDChangeDir("/nowhere"), NAND_RESULT_NOEXISTS);
	EXPECT_EQ(NANDChangeDir("/"), NAND_RESULT_OK);
	EXPECT_EQ(NANDOpen("profile0.bin", &xInfo, NAND_ACCESS_READ), NAND_RESULT_NOEXISTS) << "not in the root";
	EXPECT_EQ(NANDChangeDir(szHome), NAND_RESULT_OK);
}

// A rewrite goes to a temporary file that the close renames over the old one: until then the old
// file stands whole, and afterwards the file holds exactly the new data, even when it is shorter.
TEST_F(NAND, RewritesAreAtomicAndLeaveNoStaleBytes)
{
	m_xFolder.Write("save.bin", std::vector<u8>(100, 0xAA));
	NANDFileInfo xInfo;
	ASSERT_EQ(NANDSafeOpen("save.bin", &xInfo, NAND_ACCESS_RW, g_aucBuffer, 16384), NAND_RESULT_OK);
	g_aucBuffer[0] = 0x11;
	g_aucBuffer[1] = 0x22;
	EXPECT_EQ(NANDWrite(&xInfo, g_aucBuffer, 2), 2);
	EXPECT_EQ(m_xFolder.Read("save.bin"), std::vector<u8>(100, 0xAA)) << "nothing changes before the close";
	EXPECT_EQ(NANDSafeClose(&xInfo), NAND_RESULT_OK);
	EXPECT_EQ(m_xFolder.Read("save.bin"), (std::vector<u8>{0x11, 0x22}));
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_xFolder.HomeFile("save.bin").parent_path()),
							std::filesystem::directory_iterator{}),
			  1) << "no temporary file is left behind";

	// A write that never closes (the program stopped), or is abandoned, leaves the old file as it was.
	ASSERT_EQ(NANDOpen("save.bin", &xInfo, NAND_ACCESS_WRITE), NAND_RESULT_OK);
	EXPECT_EQ(NANDWrite(&xInfo, g_aucBuffer, 1), 1);
	close(xInfo.m_iHostFile);
	EXPECT_EQ(m_xFolder.Read("save.bin"), (std::vector<u8>{0x11, 0x22}));
	ASSERT_EQ(NANDOpen("save.bin", &xInfo, NAND_ACCESS_WRITE), NAND_RESULT_OK);
	EXPECT_EQ(NANDWrite(&xInfo, g_aucBuffer, 1), 1);
	EXPECT_EQ(Host_NANDAbandon(&xInfo), NAND_RESULT_OK);
	EXPECT_EQ(m_xFolder.Read("save.bin"), (std::vector<u8>{0x11, 0x22}));
	EXPECT_FALSE(std::filesystem::exists(m_xFolder.HomeFile("save.bin.host-partial")));
}

// A new file becomes a file only when its first write closes: a first save stopped part-way leaves
// no file at all (not an empty one), once the next start has swept its temporary file away.
TEST_F(NAND, AFirstSaveStoppedPartWayLeavesNoFile)
{
	ASSERT_EQ(NANDCreate("new.bin", 0x30, 0), NAND_RESULT_OK);
	EXPECT_EQ(NANDCreate("new.bin", 0x30, 0), NAND_RESULT_EXISTS);
	EXPECT_FALSE(std::filesystem::exists(m_xFolder.HomeFile("new.bin")));
	NANDFileInfo xInfo;
	ASSERT_EQ(NANDOpen("new.bin", &xInfo, NAND_ACCESS_READ), NAND_RESULT_OK) << "the created file is there, empty";
	u32 uLength = 1;
	EXPECT_EQ(NANDGetLength(&xInfo, &uLength), NAND_RESULT_OK);
	EXPECT_EQ(uLength, 0u);
	EXPECT_EQ(NANDClose(&xInfo), NAND_RESULT_OK);

	ASSERT_EQ(NANDSafeOpen("new.bin", &xInfo, NAND_ACCESS_WRITE, g_aucBuffer, 16384), NAND_RESULT_OK);
	EXPECT_EQ(NANDWrite(&xInfo, g_aucBuffer, 7), 7);
	close(xInfo.m_iHostFile); // the program stops here
	EXPECT_FALSE(std::filesystem::exists(m_xFolder.HomeFile("new.bin")));
	Host_NANDReset(); // the next start
	EXPECT_EQ(NANDOpen("new.bin", &xInfo, NAND_ACCESS_READ), NAND_RESULT_NOEXISTS);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_xFolder.HomeFile("new.bin").parent_path()),
							std::filesystem::directory_iterator{}),
			  0) << "nothing is left";

	ASSERT_EQ(NANDCreate("new.bin", 0x30, 0), NAND_RESULT_OK);
	EXPECT_EQ(WriteFile("new.bin", {9, 8, 7}), NAND_RESULT_OK);
	EXPECT_EQ(m_xFolder.Read("new.bin"), (std::vector<u8>{9, 8, 7}));
	EXPECT_EQ(NANDCreate("new.bin", 0x30, 0), NAND_RESULT_EXISTS);
}

// Temporary files that a stopped run left beside the program's files are removed when the flash
// memory is first used; the program's own files stay (no flash name can end like a temporary file).
TEST_F(NAND, StaleTemporaryFilesAreRemovedAtTheStart)
{
	m_xFolder.Write("keep.bin", {1});
	m_xFolder.Write("save.bin.host-partial", {2});
	m_xFolder.Write("banner.bin.host-partial", {});
	Host_NANDReset();
	EXPECT_EQ(NANDCreate("other.bin", 0x30, 0), NAND_RESULT_OK);
	EXPECT_FALSE(std::filesystem::exists(m_xFolder.HomeFile("save.bin.host-partial")));
	EXPECT_FALSE(std::filesystem::exists(m_xFolder.HomeFile("banner.bin.host-partial")));
	EXPECT_EQ(m_xFolder.Read("keep.bin"), std::vector<u8>{1});
	EXPECT_TRUE(std::filesystem::exists(m_xFolder.HomeFile("other.bin.host-partial")))
		<< "a file created in this run is not swept away until the next start";
}

TEST_F(NAND, PathsBuffersAndAccessAreChecked)
{
	const char* aszRefused[] = {"thirteen.name", "../escape", "a//b", "a\\b", ".", "/title/", "",
								"/aaaaaaaaaaaa/bbbbbbbbbbbb/cccccccccccc/dddddddddddd/eeeeeeeeeeee"};
	for (const char* szPath : aszRefused)
		EXPECT_EQ(NANDCreate(szPath, 0x30, 0), NAND_RESULT_INVALID) << szPath;
	EXPECT_EQ(NANDCreate("twelve.chars", 0x30, 0), NAND_RESULT_OK);
	NANDFileInfo xInfo;
	ASSERT_EQ(NANDOpen("twelve.chars", &xInfo, NAND_ACCESS_RW), NAND_RESULT_OK);
	EXPECT_EQ(NANDWrite(&xInfo, g_aucBuffer + 1, 4), NAND_RESULT_INVALID) << "unaligned";
	EXPECT_EQ(NANDRead(&xInfo, g_aucBuffer + 16, 4), NAND_RESULT_INVALID);
	EXPECT_EQ(NANDSafeOpen("twelve.chars", &xInfo, NAND_ACCESS_READ, nullptr, 0), NAND_RESULT_INVALID);
	NANDClose(&xInfo);
}

// A chain whose every callback starts the next request: each step is reported after the one before
// has returned, all before the first request returns, on this thread.
struct Chain
{
	NANDCommandBlock m_xBlock;
	NANDFileInfo m_xInfo;
	u32 m_uLength = 0;
	std::vector<s32> m_aiResults;
	int m_iDepth = 0, m_iDeepest = 0;
};
Chain g_xChain;

void Step(s32 iResult, NANDCommandBlock* pxBlock)
{
	Chain& rxChain = *static_cast<Chain*>(pxBlock->userData);
	rxChain.m_iDeepest = std::max(rxChain.m_iDeepest, ++rxChain.m_iDepth);
	rxChain.m_aiResults.push_back(iResult);
	switch (rxChain.m_aiResults.size())
	{
	case 1:
		NANDGetLengthAsync(&rxChain.m_xInfo, &rxChain.m_uLength, Step, pxBlock);
		break;
	case 2:
		NANDReadAsync(&rxChain.m_xInfo, g_aucBuffer, 64, Step, pxBlock);
		break;
	case 3:
		NANDCloseAsync(&rxChain.m_xInfo, Step, pxBlock);
		break;
	}
	--rxChain.m_iDepth;
}

TEST_F(NAND, AsynchronousChainsRunOneStepAfterAnother)
{
	m_xFolder.Write("chain.bin", std::vector<u8>(40, 3));
	g_xChain = Chain();
	g_xChain.m_xBlock.userData = &g_xChain;
	EXPECT_EQ(NANDOpenAsync("chain.bin", &g_xChain.m_xInfo, NAND_ACCESS_READ, Step, &g_xChain.m_xBlock),
			  NAND_RESULT_OK);
	EXPECT_EQ(g_xChain.m_aiResults, (std::vector<s32>{NAND_RESULT_OK, NAND_RESULT_OK, 40, NAND_RESULT_OK}));
	EXPECT_EQ(g_xChain.m_uLength, 40u);
	EXPECT_EQ(g_xChain.m_iDeepest, 1);
	EXPECT_EQ(NANDOpenAsync("chain.bin", &g_xChain.m_xInfo, NAND_ACCESS_READ, nullptr, &g_xChain.m_xBlock),
			  NAND_RESULT_INVALID);
	g_xChain.m_aiResults = {9, 9, 9}; // a failure is reported through the callback
	EXPECT_EQ(NANDOpenAsync("nothing.bin", &g_xChain.m_xInfo, NAND_ACCESS_READ, Step, &g_xChain.m_xBlock),
			  NAND_RESULT_OK);
	EXPECT_EQ(g_xChain.m_aiResults.back(), NAND_RESULT_NOEXISTS);
}

TEST_F(NAND, BannerRecordHoldsItsSignatureTextsAndIconSpeeds)
{
	static NANDBanner s_xBanner;
	std::u16string xLong(40, u'x');
	NANDInitBanner(&s_xBanner, 16, u"Vandrels", xLong.c_str());
	EXPECT_EQ(u32(s_xBanner.signature), NAND_BANNER_SIGNATURE);
	EXPECT_EQ(u32(s_xBanner.flag), 16u);
	EXPECT_EQ(u16(s_xBanner.iconSpeed), 0xAAAA);
	EXPECT_EQ(s_xBanner.comment[0][0].Bytes()[1], 'V');
	EXPECT_EQ(char16_t(s_xBanner.comment[0][8]), 0);
	EXPECT_EQ(char16_t(s_xBanner.comment[1][30]), u'x');
	EXPECT_EQ(char16_t(s_xBanner.comment[1][31]), 0) << "cut to 31 characters";
	EXPECT_EQ(NAND_BANNER_SIZE(1), 29344u);
}
}
