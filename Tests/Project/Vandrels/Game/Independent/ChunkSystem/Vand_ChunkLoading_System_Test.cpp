// The game's chunk parser and its chunks: the four IDs taken by their headers, "stat" (timer and
// deaths) read and written, "ignr" skipped whole, and every other chunk left to the loader; level
// files with bad sizes, short bodies and versions not read (each with a line in the load log).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_GameStats.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Tests/Support/Test_ScopedParser.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"

namespace
{
// "stat" (stored reversed), version 1: 90.5 seconds and 3 deaths, as laid out by hand.
const std::vector<u8> kaucStatChunk = {
	't', 'a', 't', 's', 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
	0x42, 0xB5, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
};

class Vand_ChunkLoading_System_Test : public ::testing::Test
{
protected:
	Vand_ChunkLoading_System_Test() { SetStatistics(-1.0f, 77); }
	~Vand_ChunkLoading_System_Test() override { SetStatistics(0.0f, 0); }
	static void SetStatistics(f32 fTimer, u32 uDeaths)
	{
		Vand_Game_Core::s_fLevelTimer = fTimer;
		Vand_Game_Core::s_uNumDeaths = uDeaths;
	}
	void Load(const std::vector<u8>& aucFile)
	{
		m_xDisc.Write("envs/level.wii", aucFile);
		LoadKelvoFile("envs\\level.wii");
	}

	Test_Disc m_xDisc;
	// As the game installs it.
	Test_ScopedParser m_xParser{Vand_ChunkLoading_System::ParseChunk, Vand_ChunkLoading_System::ParseChunkInPlace};
};

// Chunk IDs are stored reversed: the ID word of "stat" is 0x74617473, stored "tats".
TEST_F(Vand_ChunkLoading_System_Test, TheFourIDsAreTakenByTheirHeadersAndTheRestLeftUnread)
{
	EXPECT_EQ(VAND_CHUNK_PLAYERPROFILE, 0x72706C70u);
	EXPECT_EQ(VAND_CHUNK_IGNORED, 0x726E6769u);
	EXPECT_EQ(VAND_CHUNK_PLAYERUPGRADES, 0x67756C70u);
	EXPECT_EQ(VAND_CHUNK_GAMESTATS, 0x74617473u);
	const struct
	{
		const char* m_szID;
		bool m_bTaken;
		u32 m_uPositionAfter; // the readers stop with the 8-byte body
	} axCases[] = {{"plpr", true, 32}, {"ignr", true, 32}, {"plug", true, 32}, {"stat", true, 32},
				   {"STAT", false, 12}, {"lshd", false, 12}, {"zzzz", false, 12}};
	for (const auto& c : axCases)
	{
		Tool_ChunkWriter xFile;
		m_xDisc.Write("game.klv", xFile.Begin(c.m_szID, 1).U32(7).U32(8).End().Terminator().Data());
		const int iHandle = Kelvo_FileAccess::Open("game.klv");
		Kelvo_FileAccess::SkipData(iHandle, 8);
		Kelvo_Chunk_File_Stream xStream(iHandle);
		Kelvo_Chunk_Header xHeader;
		ASSERT_TRUE(xStream.ReadChunk_GetNextID(xHeader));
		EXPECT_EQ(Vand_ChunkLoading_System::ParseChunk(&xHeader, xStream), c.m_bTaken) << c.m_szID;
		EXPECT_EQ(xStream.GetState(), c.m_bTaken ? STREAM_READ_HEADER : STREAM_READ_ID) << c.m_szID;
		EXPECT_EQ(xStream.GetPosition(), c.m_uPositionAfter) << c.m_szID;
		Kelvo_FileAccess::Close(iHandle);

		// In place: the loader has taken the 16-byte header from the file's buffer.
		const int iInPlace = Kelvo_FileAccess::Open("game.klv");
		Kelvo_FileAccess::SkipData(iInPlace, 8);
		const u8* pucHeader = Kelvo_FileAccess::TakeWithinWindow(iInPlace, Kelvo_Chunk_Header::STANDARD_SIZE);
		ASSERT_NE(pucHeader, nullptr);
		EXPECT_EQ(Vand_ChunkLoading_System::ParseChunkInPlace(pucHeader, iInPlace), c.m_bTaken) << c.m_szID;
		EXPECT_EQ(Kelvo_FileAccess::GetFilePosition(iInPlace), c.m_bTaken ? c.m_uPositionAfter : 24u) << c.m_szID;
		Kelvo_FileAccess::Close(iInPlace);
	}
}

TEST_F(Vand_ChunkLoading_System_Test, StatIsReadFromALevelFileAndWrittenByteForByte)
{
	// The hand-laid chunk between the writer's file header and terminator.
	Tool_ChunkWriter xFile;
	xFile.Bytes(kaucStatChunk.data(), u32(kaucStatChunk.size())).Terminator();
	Load(xFile.Data());
	EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, 90.5f);
	EXPECT_EQ(Vand_Game_Core::s_uNumDeaths, 3u);
	EXPECT_EQ(m_xDisc.LoadLog(), "");

	Kelvo_Chunk_Memory_Stream xStream(1u);
	Vand_Chunk_GameStats::WriteToChunkStream(xStream);
	EXPECT_EQ(std::vector<u8>(xStream.GetBuffer(), xStream.GetBuffer() + xStream.GetPosition()), kaucStatChunk);
}

// Each file holds the chunk under test, then a "stat" chunk of 12.0 seconds and 5 deaths unless the
// case says it is not reached. The loader hands the chunks to the parser's in-place form, and to the
// stream's parser when that is the only one installed: both load the same.
TEST_F(Vand_ChunkLoading_System_Test, LevelFilesWithOddChunksLoadAsTheirSizesAndVersionsSay)
{
	enum LAST
	{
		LAST_READ,		  // the final stat chunk is read
		LAST_NOT_REACHED, // the file is refused at the chunk under test
	};
	const struct
	{
		const char* m_szName;
		const char* m_szID;
		s32 m_iVersion;
		u32 m_uBodyBytes;
		s32 m_iSizeOverride; // -1: the true size
		f32 m_fTimer;		 // after the chunk under test alone
		u32 m_uDeaths;
		LAST m_eLast;
		const char* m_szLogged;
	} axCases[] = {
		{"stat of version 2", "stat", 2, 8, -1, -1.0f, 77, LAST_READ, "chunk stat of version 2 is not read: this game reads version 1"},
		{"stat of version 0", "stat", 0, 8, -1, -1.0f, 77, LAST_READ, "chunk stat of version 0 is not read"},
		{"stat with a short body", "stat", 1, 4, -1, -1.0f, 77, LAST_READ, "chunk stat of version 1 is not read: its body is cut short"},
		{"stat with no body", "stat", 1, 0, -1, -1.0f, 77, LAST_READ, "chunk stat of version 1 is not read: its body is cut short"},
		{"stat with a longer body", "stat", 1, 12, -1, 2.0f, 9, LAST_READ, ""},
		{"ignr with no body", "ignr", 0, 0, -1, -1.0f, 77, LAST_READ, ""},
		{"ignr with an odd body", "ignr", 3, 17, -1, -1.0f, 77, LAST_READ, ""},
		{"ignr with a big body", "ignr", 9, 5000, -1, -1.0f, 77, LAST_READ, ""},
		{"plpr too short for two profiles", "plpr", 1, 40, -1, -1.0f, 77, LAST_READ, "chunk plpr of version 1 is not read: its body is cut short"},
		{"an unknown chunk", "zzzz", 1, 12, -1, -1.0f, 77, LAST_READ, ""},
		{"ignr whose size is below its header", "ignr", 0, 8, 8, -1.0f, 77, LAST_NOT_REACHED, "below its header"},
		{"stat whose size is below its header", "stat", 1, 8, 12, -1.0f, 77, LAST_NOT_REACHED, "below its header"},
		{"ignr whose size passes the file", "ignr", 0, 8, 0x10000, -1.0f, 77, LAST_NOT_REACHED, "passes the end"},
		{"stat whose size passes the file", "stat", 1, 8, 0x7FFFFFF0, -1.0f, 77, LAST_NOT_REACHED, "passes the end"},
	};
	for (const auto& c : axCases)
		for (bool bInPlace : {false, true})
			for (bool bWithLast : {false, true})
			{
				SCOPED_TRACE(std::string(c.m_szName) + (bInPlace ? ", in place" : ", through the stream"));
				const Test_ScopedParser xParser(Vand_ChunkLoading_System::ParseChunk,
												bInPlace ? Vand_ChunkLoading_System::ParseChunkInPlace : nullptr);
				SetStatistics(-1.0f, 77);
				Tool_ChunkWriter xFile;
				xFile.Begin(c.m_szID, c.m_iVersion);
				if (c.m_uBodyBytes >= 8)
					xFile.F32(2.0f).U32(9).Fill(c.m_uBodyBytes - 8, 0xEE);
				else if (c.m_uBodyBytes == 4)
					xFile.F32(2.0f);
				xFile.End();
				if (c.m_iSizeOverride >= 0)
					xFile.PatchU32(12, u32(c.m_iSizeOverride));
				if (bWithLast)
					Tool_GameChunkWriter::WriteGameStats(xFile, 12.0f, 5);
				m_xDisc.Write("envs/level.wii", xFile.Terminator().Data());
				std::remove((m_xDisc.DataRoot() + "/logfiles/loads.txt").c_str());
				LoadKelvoFile("envs\\level.wii");
				const bool bLastRead = bWithLast && c.m_eLast == LAST_READ;
				EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, bLastRead ? 12.0f : c.m_fTimer);
				EXPECT_EQ(Vand_Game_Core::s_uNumDeaths, bLastRead ? 5u : c.m_uDeaths);
				const std::string xLog = m_xDisc.LoadLog();
				if (*c.m_szLogged)
					EXPECT_NE(xLog.find(c.m_szLogged), std::string::npos) << xLog;
				else
					EXPECT_EQ(xLog, "");
			}
}

// The save's game chunks: "stat" goes into the block as in a level file and comes back from it; a
// stat chunk too short for both values in a block changes neither.
TEST_F(Vand_ChunkLoading_System_Test, StatTravelsThroughASaveBlock)
{
	Kelvo_StaticSaveBlock xBlock(1024);
	xBlock.Clear(true);
	SetStatistics(90.5f, 3);
	ASSERT_TRUE(Kelvo_LoadAndSave::Project_SaveToBuffer(xBlock));
	const u8* pucStat = reinterpret_cast<const u8*>(xBlock.GetStart()) + xBlock.GetSpaceUsed() - kaucStatChunk.size();
	EXPECT_EQ(std::vector<u8>(pucStat, pucStat + kaucStatChunk.size()), kaucStatChunk);

	const auto ReadBack = [](const std::vector<u8>& aucChunk) {
		Kelvo_Chunk_Header xHeader;
		std::memcpy(static_cast<void*>(&xHeader), aucChunk.data(), sizeof(xHeader));
		Kelvo_BE_Cursor xCursor(aucChunk.data() + 4, aucChunk.size() - 4);
		return Kelvo_LoadAndSave::Project_LoadFromBuffer(&xHeader, xCursor, Kelvo_ChunkSource("save block", 40));
	};
	SetStatistics(-1.0f, 77);
	EXPECT_TRUE(ReadBack(kaucStatChunk));
	EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, 90.5f);
	EXPECT_EQ(Vand_Game_Core::s_uNumDeaths, 3u);

	std::vector<u8> aucShort(kaucStatChunk.begin(), kaucStatChunk.end() - 4);
	aucShort[7] = 0x14;
	SetStatistics(-1.0f, 77);
	EXPECT_TRUE(ReadBack(aucShort));
	EXPECT_EQ(Vand_Game_Core::s_fLevelTimer, -1.0f);
	EXPECT_EQ(Vand_Game_Core::s_uNumDeaths, 77u);
}
} // namespace
