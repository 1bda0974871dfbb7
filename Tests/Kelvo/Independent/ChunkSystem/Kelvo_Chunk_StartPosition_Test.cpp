// Start positions: STPS chunks of versions 1 to 3 into the current environment's table, the table
// growing with the entries read earlier kept, and bad chunks refused.
#include <gtest/gtest.h>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_StartPositionChunkWriter.h"

namespace
{
const f32 kafTurned[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};

class Kelvo_StartPositions : public ::testing::Test
{
protected:
	void SetUp() override { Kelvo_Environment_System::CreateEnvironment("level"); }
	void TearDown() override { Kelvo_Environment_System::Shutdown(); }

	// True when the chunk loaded without a line in the load log.
	bool Load(s32 iVersion, s32 iIndex, s32 iTeam, f32 fX = 1.0f, size_t uCut = 0)
	{
		Tool_ChunkWriter xFile;
		Tool_StartPositionChunkWriter::Write(xFile, iVersion, kafTurned, {fX, 2.0f, 3.0f}, iIndex, iTeam);
		std::vector<u8> aucFile = xFile.EndID().Data();
		if (uCut)
		{
			aucFile.erase(aucFile.end() - 4 - uCut, aucFile.end() - 4);
			Kelvo_Endian::Store<u32>(&aucFile[12], Kelvo_Endian::Load<u32>(&aucFile[12]) - u32(uCut));
		}
		return m_xDisc.LoadChunkFile("envs/stps.wii", aucFile);
	}
	static const Kelvo_Environment& Env() { return *Kelvo_Environment_System::s_pxCurrentEnvironment; }

	Test_Disc m_xDisc;
};

// Version 1 always writes entry 0; version 3 at index 4 of a table of 2 grows it to 5 keeping the
// entries read before (the others fresh); version 2 leaves the entry's team as it was.
TEST_F(Kelvo_StartPositions, EachVersionFillsItsEntryAndTheTableGrowsKeepingEarlierEntries)
{
	ASSERT_TRUE(Load(1, 7, 9, 10.0f));
	ASSERT_EQ(Env().NumberOfStartPositions, 1);
	EXPECT_EQ(Env().StartPositions[0].Position.x, 10.0f);
	EXPECT_EQ(Env().StartPositions[0].Orientation.e13, 1.0f);
	EXPECT_EQ(Env().StartPositions[0].Orientation.e31, -1.0f);
	EXPECT_EQ(Env().StartPositions[0].TeamNumber, 0);
	ASSERT_TRUE(Load(3, 1, 6, 11.0f));
	ASSERT_TRUE(Load(3, 4, 8, 14.0f));
	ASSERT_EQ(Env().NumberOfStartPositions, 5);
	EXPECT_EQ(Env().StartPositions[0].Position.x, 10.0f) << "kept";
	EXPECT_EQ(Env().StartPositions[1].TeamNumber, 6) << "kept";
	EXPECT_EQ(Env().StartPositions[4].Position.x, 14.0f);
	EXPECT_EQ(Env().StartPositions[4].TeamNumber, 8);
	for (int i : {2, 3})
	{
		EXPECT_EQ(Env().StartPositions[i].Position.y, -0.2f) << "fresh";
		EXPECT_EQ(Env().StartPositions[i].Orientation.e11, 1.0f) << "fresh";
		EXPECT_EQ(Env().StartPositions[i].TeamNumber, 0) << "fresh";
	}
	ASSERT_TRUE(Load(2, 4, 99, 15.0f));
	EXPECT_EQ(Env().StartPositions[4].Position.x, 15.0f);
	EXPECT_EQ(Env().StartPositions[4].TeamNumber, 8) << "version 2 leaves the team";
	Kelvo_Environment_System::Reset();
	EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, nullptr) << "the table goes with the environment";
}

TEST_F(Kelvo_StartPositions, BadChunksAreRefused)
{
	const struct
	{
		const char* m_szCase;
		s32 m_iVersion, m_iIndex;
		size_t m_uCut;
	} axCases[] = {
		{"a negative index", 2, -1, 0},
		{"index 256", 3, 256, 0},
		{"a huge index", 3, 0x7FFFFFFF, 0},
		{"version 3 without its team", 3, 1, 4},
		{"version 2 without its index", 2, 1, 4},
	};
	for (const auto& rxCase : axCases)
	{
		EXPECT_FALSE(Load(rxCase.m_iVersion, rxCase.m_iIndex, 0, 1.0f, rxCase.m_uCut)) << rxCase.m_szCase;
		EXPECT_NE(m_xDisc.LoadLog().rfind("chunk STPS refused"), std::string::npos) << rxCase.m_szCase;
		EXPECT_EQ(Env().NumberOfStartPositions, 0) << rxCase.m_szCase;
	}
	EXPECT_TRUE(Load(3, 255, 0));
	EXPECT_EQ(Env().NumberOfStartPositions, 256);
	Kelvo_Environment_System::Shutdown();
	EXPECT_FALSE(Load(1, 0, 0)) << "no current environment";
}
} // namespace
