// The engine's flash files, in both modes: sizes at and past the buffer, aligned and unaligned
// buffers, pieces through the bounce buffer, overwrite refusal, names, and outcomes that an
// asynchronous failure no longer hides.
#include <gtest/gtest.h>

#include <numeric>

#include "Kelvo/Wii/LoadAndSave/Kelvo_Wii_NAND.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_NandFolder.h"

namespace
{
class Kelvo_Wii_NANDTest : public ::testing::TestWithParam<bool>
{
protected:
	bool Async() const { return GetParam(); }
	static std::vector<u8> Pattern(size_t uSize)
	{
		std::vector<u8> x(uSize);
		for (size_t i = 0; i < uSize; ++i)
			x[i] = u8(i * 13 + i / 256);
		return x;
	}
	// Starts an operation and, when asynchronous, checks that it has ended.
	bool Finish(bool bStarted)
	{
		if (Async() && bStarted)
		{
			EXPECT_EQ(Kelvo_Wii_NAND::s_eState, KELVO_WII_NAND_IDLE);
			return Kelvo_Wii_NAND::GetLastResult() == KELVO_WII_NAND_RESULT_OK;
		}
		return bStarted;
	}
	bool Read(const char* szName, void* pBuffer, u32 uSize)
	{
		return Finish(Kelvo_Wii_NAND::ReadFile(szName, pBuffer, uSize, Async()));
	}
	bool Write(const char* szName, const void* pData, u32 uSize, bool bOverwrite)
	{
		return Finish(Kelvo_Wii_NAND::WriteFile(szName, pData, uSize, bOverwrite, Async()));
	}

	Test_NandFolder m_xFolder;
	Test_Disc m_xDisc; // for the load log
	alignas(32) u8 m_aucBuffer[40000];
};

// An aligned buffer is read into directly and must hold the rounded length; any other buffer only
// the length.
TEST_P(Kelvo_Wii_NANDTest, FilesAtAndPastTheBuffer)
{
	const struct
	{
		u32 m_uFile, m_uOffset, m_uBuffer;
		KELVO_WII_NAND_RESULT m_eResult;
	} axCases[] = {
		{256, 0, 256, KELVO_WII_NAND_RESULT_OK},		  {257, 0, 256, KELVO_WII_NAND_RESULT_TOO_LARGE},
		{250, 0, 256, KELVO_WII_NAND_RESULT_OK},		  {250, 0, 250, KELVO_WII_NAND_RESULT_BAD_BUFFER},
		{250, 1, 250, KELVO_WII_NAND_RESULT_OK},		  {251, 1, 250, KELVO_WII_NAND_RESULT_TOO_LARGE},
		{16400, 1, 16400, KELVO_WII_NAND_RESULT_OK},	  {32768, 3, 32768, KELVO_WII_NAND_RESULT_OK},
		{0, 1, 0, KELVO_WII_NAND_RESULT_OK},
	};
	for (const auto& rxCase : axCases)
	{
		const std::vector<u8> xFile = Pattern(rxCase.m_uFile);
		m_xFolder.Write("file.bin", xFile);
		std::fill(std::begin(m_aucBuffer), std::end(m_aucBuffer), 0xEE);
		u8* pucBuffer = m_aucBuffer + rxCase.m_uOffset;
		const size_t uLogged = m_xDisc.LoadLog().size();
		const bool bRead = Read("file.bin", pucBuffer, rxCase.m_uBuffer);
		const std::string xLog = m_xDisc.LoadLog().substr(uLogged);
		const bool bOk = rxCase.m_eResult == KELVO_WII_NAND_RESULT_OK;
		EXPECT_EQ(bRead, bOk) << rxCase.m_uFile << " into " << rxCase.m_uBuffer;
		EXPECT_EQ(Kelvo_Wii_NAND::GetLastResult(), rxCase.m_eResult) << rxCase.m_uFile << " into " << rxCase.m_uBuffer;
		if (bOk)
			EXPECT_EQ(std::vector<u8>(pucBuffer, pucBuffer + rxCase.m_uFile), xFile) << rxCase.m_uFile;
		else
			EXPECT_NE(xLog.find("file.bin: flash file of"), std::string::npos) << xLog;
		EXPECT_EQ(pucBuffer[rxCase.m_uBuffer], 0xEE) << "nothing past the buffer";
	}
}

TEST_P(Kelvo_Wii_NANDTest, AnExistingFileIsOverwrittenOnlyWhenAskedAndThenExactly)
{
	const std::vector<u8> xFirst = Pattern(30000), xSecond(100, 0x42);
	EXPECT_TRUE(Write("profile0.bin", xFirst.data() + 1, 29999, false));
	EXPECT_EQ(m_xFolder.Read("profile0.bin"), std::vector<u8>(xFirst.begin() + 1, xFirst.end()));
	EXPECT_FALSE(Write("profile0.bin", xSecond.data(), 100, false));
	EXPECT_EQ(Kelvo_Wii_NAND::GetLastResult(), KELVO_WII_NAND_RESULT_EXISTS);
	EXPECT_EQ(m_xFolder.Read("profile0.bin").size(), 29999u) << "left as it was";
	std::copy(xSecond.begin(), xSecond.end(), m_aucBuffer);
	EXPECT_TRUE(Write("profile0.bin", m_aucBuffer, 100, true));
	EXPECT_EQ(m_xFolder.Read("profile0.bin"), xSecond) << "no bytes of the longer file are left";
	EXPECT_EQ(Kelvo_Wii_NAND::GetFileSize("profile0.bin"), 100);
	EXPECT_TRUE(Read("profile0.bin", m_aucBuffer + 5, 100));
	EXPECT_EQ(m_aucBuffer[5 + 99], 0x42);
}

TEST_P(Kelvo_Wii_NANDTest, NamesAreBoundedAndFailuresAreReported)
{
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Kelvo_Wii_NAND::WriteFile("thirteen.char", m_aucBuffer, 4, true, Async()));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("thirteen.char"), std::string::npos);
	EXPECT_EQ(Kelvo_Wii_NAND::GetLastResult(), KELVO_WII_NAND_RESULT_BAD_NAME);
	EXPECT_FALSE(Kelvo_Wii_NAND::ReadFile(nullptr, m_aucBuffer, 4, Async()));
	EXPECT_TRUE(Write("twelve.chars", m_aucBuffer, 4, true));

	// A missing file: the asynchronous read starts, and its failure shows in the outcome.
	EXPECT_EQ(Kelvo_Wii_NAND::ReadFile("missing.bin", m_aucBuffer, 64, Async()), Async());
	EXPECT_EQ(Kelvo_Wii_NAND::GetLastResult(), KELVO_WII_NAND_RESULT_NOT_FOUND);
	EXPECT_EQ(Kelvo_Wii_NAND::s_eState, KELVO_WII_NAND_IDLE);
	EXPECT_EQ(Kelvo_Wii_NAND::GetFileSize("missing.bin"), -1);

	// While an operation is under way, another is refused rather than overwriting its record.
	Kelvo_Wii_NAND::s_eState = KELVO_WII_NAND_WRITE;
	EXPECT_FALSE(Kelvo_Wii_NAND::ReadFile("twelve.chars", m_aucBuffer, 64, Async()));
	EXPECT_EQ(Kelvo_Wii_NAND::GetLastResult(), KELVO_WII_NAND_RESULT_BUSY);
	Kelvo_Wii_NAND::s_eState = KELVO_WII_NAND_IDLE;
}

INSTANTIATE_TEST_SUITE_P(Modes, Kelvo_Wii_NANDTest, ::testing::Values(false, true),
						 [](const ::testing::TestParamInfo<bool>& rxInfo) {
							 return rxInfo.param ? "Asynchronous" : "Synchronous";
						 });
}
