// The game's save chunks "lshd", "plpr" and "plug": the bytes the game writes pinned to hand-checked
// layouts (and the fixture writer's alike), read back; the profile chunk's three versions; the longest
// names; the save's description; the chunks in level files; and chunks whose versions, bodies or
// texts the readers refuse, each with a line in the load log and nothing changed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_LoadSave_Header.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Tests/Project/Vandrels/Game/Independent/LoadAndSave/Vand_SavedState.h"
#include "Tests/Support/Test_ScopedParser.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"

namespace
{
typedef std::vector<u8> Bytes;

// "lshd" version 6 at the block's offset 8: a zero date, "Ann", 0 percent, "envs\02_Hwy.wii", a
// checkpoint save, three bytes of padding.
const Bytes kaucHeader = {
	'd', 'h', 's', 'l', 0, 0, 0, 0x38, 0, 0, 0, 6, 0, 0, 0, 0,						// header, 56 bytes
	0, 0, 0, 0, 0, 0, 0, 0,															// date and time
	0, 'A', 0, 'n', 0, 'n', 0, 0,													// name
	0, 0, 0, 0,																		// 0.0 percent
	'e', 'n', 'v', 's', '\\', '0', '2', '_', 'H', 'w', 'y', '.', 'w', 'i', 'i', 0, // level file
	1, 0, 0, 0,																		// checkpoint, padding
};

// "plpr" version 3: "Ann" with one bit set near each end of her arrays and her completion words, the
// words falling at unaligned offsets after her 35 bytes of bits; "Bob" at the defaults; two bytes of
// padding.
const Bytes kaucProfiles = {
	'r', 'p', 'l', 'p', 0, 0, 0, 0x80, 0, 0, 0, 3, 0, 0, 0, 0,
	0, 'A', 0, 'n', 0, 'n', 0, 0,
	0x01, 0, 0, 0, 0, 0, 0, 0, 0x80,	// first character: bits 0 and 71
	0, 0x02, 0, 0,						// fourth: bit 9
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80,	// second: bit 79
	0, 0x01, 0, 0, 0, 0, 0,				// third: bit 8
	0, 0, 0, 0, 0x80,					// cliches: bit 39
	0, 0, 0, 5, 0x80, 0, 0, 0, 0, 0, 0, 2, // levels 0 and 2, tutorial 31, last level 2
	0, 'B', 0, 'o', 0, 'b', 0, 0,
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0xE7, // none complete, last level 999
	0, 0,									  // padding
};

// "plug" version 1: the starting flags, mob 2, slingshot 3, glide 1, stun 4.
const Bytes kaucUpgrades = {
	'g', 'u', 'l', 'p', 0, 0, 0, 0x24, 0, 0, 0, 1, 0, 0, 0, 0,
	0x9D, 0x80, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 4,
};

class Vand_SaveChunks : public ::testing::Test
{
protected:
	// The state of the golden chunks above.
	static void SetGoldenState()
	{
		Vand_Settings::s_axPlayerProfile[0].SetProfileName(u"Ann");
		Vand_PlayerProfile& rxAnn = Vand_Settings::s_axPlayerProfile[0];
		for (u32 uBit : {0u, 71u})
			Vand_PlayerProfile::SetBit(rxAnn.m_aucTovik, uBit, Vand_PlayerProfile::kuNumTovikBits);
		Vand_PlayerProfile::SetBit(rxAnn.m_aucHalda, 9, Vand_PlayerProfile::kuNumHaldaBits);
		Vand_PlayerProfile::SetBit(rxAnn.m_aucJorv, 79, Vand_PlayerProfile::kuNumJorvBits);
		Vand_PlayerProfile::SetBit(rxAnn.m_aucWenn, 8, Vand_PlayerProfile::kuNumWennBits);
		Vand_PlayerProfile::SetBit(rxAnn.m_aucCliche, 39, Vand_PlayerProfile::kuNumClicheBits);
		rxAnn.CompleteLevel(0);
		rxAnn.CompleteLevel(2);
		rxAnn.CompleteTutorial(31);
		Vand_Settings::s_axPlayerProfile[1].SetProfileName(u"Bob");
		Vand_PlayerUpgrades::m_uHaldaMobLevel = 2;
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = 3;
		Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = 4;
		Vand_Settings::SetLevelName("envs\\02_Hwy.wii");
		Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = true;
	}

	// The chunk as the game writes it at a block's offset 8, where the header chunk stands.
	static Bytes Written(void (*pfnWrite)(Kelvo_Chunk_Stream&))
	{
		Kelvo_StaticSaveBlock xBlock(4096);
		Kelvo_Chunk_SaveBlock_Stream xStream(&xBlock);
		pfnWrite(xStream);
		const Bytes aucBlock = Vand_BlockBytes(xBlock);
		return Bytes(aucBlock.begin() + 8, aucBlock.end());
	}

	// The chunk's reader over its body, as a save block hands it over.
	template <class CHUNK> static bool Read(const Bytes& aucChunk)
	{
		CHUNK xChunk;
		std::memcpy(static_cast<void*>(&xChunk), aucChunk.data(), sizeof(Kelvo_Chunk_Header));
		Kelvo_BE_Cursor xBody(aucChunk.data() + 16, aucChunk.size() - 16);
		Kelvo_Chunk_ChunkBuffer_Stream xStream(xBody);
		return xChunk.ReadFromChunkStream(xStream);
	}

	// The fixture writer's chunk, after the file header.
	static Bytes Fixture(const std::function<void(Tool_ChunkWriter&)>& fnWrite)
	{
		Tool_ChunkWriter xFile;
		fnWrite(xFile);
		const Bytes aucFile = xFile.Data();
		return Bytes(aucFile.begin() + 8, aucFile.end());
	}

	std::string NewLogLines()
	{
		const std::string xLog = m_xDisc.LoadLog();
		const std::string xNew = xLog.substr(m_uLogSeen);
		m_uLogSeen = xLog.size();
		return xNew;
	}

	Vand_SavedState m_xState;
	Test_Disc m_xDisc;
	size_t m_uLogSeen = 0;
};

// Chunk IDs are stored reversed: "lshd" is the word 0x6468736C, stored "dhsl".
TEST_F(Vand_SaveChunks, TheGameWritesTheChunksByteForByteAndReadsThemBack)
{
	EXPECT_EQ(VAND_CHUNK_LOADSAVEHEADER, 0x6468736Cu);
	SetGoldenState();
	EXPECT_EQ(Written(Vand_Chunk_LoadSave_Header::WriteToChunkStream), kaucHeader);
	EXPECT_EQ(Written(Vand_Chunk_PlayerProfile::WriteToChunkStream), kaucProfiles);
	EXPECT_EQ(Written(Vand_Chunk_PlayerUpgrades::WriteToChunkStream), kaucUpgrades);
	const std::string xGolden = Vand_SavedState::State();

	EXPECT_EQ(Fixture([](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WriteSaveHeader(rx, u"Ann", 0.0f, "envs\\02_Hwy.wii", true); }),
			  kaucHeader);
	Tool_SavedProfile xAnn{u"Ann", {0x01, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80,
									0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80},
						   5, 0x80000000u, 2};
	EXPECT_EQ(Fixture([&](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WritePlayerProfiles(rx, xAnn, {u"Bob", {}}); }),
			  kaucProfiles);
	EXPECT_EQ(Fixture([](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WritePlayerUpgrades(rx, {0x9D800000u, 2, 3, 1, 4}); }),
			  kaucUpgrades);

	Vand_SavedState::Reset();
	Vand_Settings::SetLevelName("envs\\02_Hwy.wii"); // the running level is not in a save
	EXPECT_TRUE(Read<Vand_Chunk_LoadSave_Header>(kaucHeader));
	EXPECT_TRUE(Read<Vand_Chunk_PlayerProfile>(kaucProfiles));
	EXPECT_TRUE(Read<Vand_Chunk_PlayerUpgrades>(kaucUpgrades));
	Vand_LoadAndSave::SetLevelFileName("");
	Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = true;
	EXPECT_EQ(Vand_SavedState::State(), xGolden);
	EXPECT_EQ(NewLogLines(), "");
}

// The header read sets the level file and the kind of the save.
TEST_F(Vand_SaveChunks, TheHeaderSetsTheLevelFileAndTheKindOfSave)
{
	for (bool bCheckpoint : {true, false})
	{
		Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = !bCheckpoint;
		const Bytes aucChunk = Fixture([&](Tool_ChunkWriter& rx) {
			Tool_GameChunkWriter::WriteSaveHeader(rx, u"Cy", 40.0f, "envs\\05_Grda.wii", bCheckpoint);
		});
		EXPECT_TRUE(Read<Vand_Chunk_LoadSave_Header>(aucChunk));
		EXPECT_STREQ(Vand_LoadAndSave::s_szLevelFileName, "envs\\05_Grda.wii");
		EXPECT_EQ(Vand_LoadAndSave::s_bSaveReturnsToCheckpoint, bCheckpoint);
	}
	// A level file of 100 characters is read whole and kept to 63.
	const std::string xLong = "envs\\" + std::string(95, 'x');
	EXPECT_TRUE(Read<Vand_Chunk_LoadSave_Header>(
		Fixture([&](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WriteSaveHeader(rx, u"Cy", 0.0f, xLong, true); })));
	EXPECT_EQ(std::string(Vand_LoadAndSave::s_szLevelFileName), xLong.substr(0, 63));
	EXPECT_EQ(NewLogLines(), "");
}

TEST_F(Vand_SaveChunks, TheDescriptionNamesTheLevelFileAndTheWholePercent)
{
	const struct
	{
		const char* m_szLevelFile;
		f32 m_fPercent;
		std::string m_xDescription;
	} axCases[] = {
		{"envs\\02_Hwy.wii", 0.0f, "02_Hwy.wii\n0 percent complete"},
		{"Demo.wii", 37.6f, "Demo.wii\n38 percent complete"},
		{"a\\b\\c.wii", 100.0f, "c.wii\n100 percent complete"},
		{"", 5.0f, "\n5 percent complete"},
		{"envs\\", 1.0f, "\n1 percent complete"},
	};
	for (const auto& c : axCases)
	{
		char16_t wszDescription[Vand_Chunk_LoadSave_Header::kuMaxDescriptionChars];
		Vand_Chunk_LoadSave_Header::MakeDescription(c.m_szLevelFile, c.m_fPercent, wszDescription);
		EXPECT_EQ(Test_Narrow(wszDescription), c.m_xDescription) << c.m_szLevelFile;
	}
	const std::string xLong(70, 'y');
	char16_t wszDescription[Vand_Chunk_LoadSave_Header::kuMaxDescriptionChars];
	Vand_Chunk_LoadSave_Header::MakeDescription(xLong.c_str(), 0.0f, wszDescription);
	EXPECT_EQ(Test_Narrow(wszDescription), xLong.substr(0, 63));
}

// Version 1 holds the bits, version 2 adds the names (which mark their profiles changed), version 3
// the completion words; versions 0 and 4 are not read.
TEST_F(Vand_SaveChunks, TheProfileChunkIsReadByItsVersion)
{
	const Tool_SavedProfile xCy{u"Cy", Bytes(35, 0x5A), 7, 8, 3}, xDi{u"Di", Bytes(35, 0xA5), 9, 10, 4};
	// The five arrays (9, 4, 10, 7 and 5 bytes) of one repeated byte, as State() shows them.
	const auto Bits = [](const std::string& xByte) {
		std::string x;
		for (int iCount : {9, 4, 10, 7, 5})
		{
			for (int i = 0; i < iCount; ++i)
				x += xByte;
			x += ".";
		}
		x.pop_back();
		return x;
	};
	const std::string xBits1 = Bits("5A"), xBits2 = Bits("A5"), xNoBits = Bits("00");
	const std::string xRest = "upgrades 2642411520/1/1/1/1; level file ; stats 0.000000/0";
	const struct
	{
		s32 m_iVersion;
		std::string m_xProfiles;
		bool m_bLogged;
	} axCases[] = {
		{1, "Player 1 " + xBits1 + " 0/0/999; Player 2 " + xBits2 + " 0/0/999; ", false},
		{2, "Cy* " + xBits1 + " 0/0/999; Di* " + xBits2 + " 0/0/999; ", false},
		{3, "Cy* " + xBits1 + " 7/8/3; Di* " + xBits2 + " 9/10/4; ", false},
		{0, "Player 1 " + xNoBits + " 0/0/999; Player 2 " + xNoBits + " 0/0/999; ", true},
		{4, "Player 1 " + xNoBits + " 0/0/999; Player 2 " + xNoBits + " 0/0/999; ", true},
	};
	for (const auto& c : axCases)
	{
		Vand_SavedState::Reset();
		for (Vand_PlayerProfile& rx : Vand_Settings::s_axPlayerProfile)
			rx.m_bIsChanged = false;
		const Bytes aucChunk =
			Fixture([&](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WritePlayerProfiles(rx, xCy, xDi, c.m_iVersion); });
		EXPECT_EQ(Read<Vand_Chunk_PlayerProfile>(aucChunk), !c.m_bLogged) << c.m_iVersion;
		EXPECT_EQ(Vand_SavedState::State(), c.m_xProfiles + xRest) << c.m_iVersion;
		const std::string xLog = NewLogLines();
		EXPECT_EQ(xLog.find("chunk plpr of version " + std::to_string(c.m_iVersion) +
							" is not read: this game reads versions 1 to 3") != std::string::npos,
				  c.m_bLogged)
			<< xLog;
	}
}

// A first name of 15 characters, the longest kept, comes back with the second profile whole, whatever
// the second name's length.
TEST_F(Vand_SaveChunks, TheLongestNamesComeBackWithBothProfilesWhole)
{
	const std::u16string xLongest = u"ABCDEFGHIJKLMNO";
	for (size_t uSecond = 0; uSecond <= xLongest.size(); ++uSecond)
	{
		Vand_SavedState::Reset();
		Vand_SavedState::FillProfile(0, xLongest.c_str(), 1);
		Vand_SavedState::FillProfile(1, xLongest.substr(0, uSecond).c_str(), 50);
		const std::string xBefore = Vand_SavedState::State();
		const Bytes aucChunk = Written(Vand_Chunk_PlayerProfile::WriteToChunkStream);
		EXPECT_EQ(aucChunk.size() % 4, 0u);
		Vand_SavedState::Reset();
		EXPECT_TRUE(Read<Vand_Chunk_PlayerProfile>(aucChunk));
		EXPECT_EQ(Vand_SavedState::State(), xBefore) << uSecond;
	}
}

// Each refused chunk leaves everything as it was and says why in the load log.
TEST_F(Vand_SaveChunks, RefusedChunksChangeNothing)
{
	const std::u16string x64(64, u'n');
	const std::string x128(128, 'l');
	Bytes aucCutHeader = Fixture(
		[](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WriteSaveHeader(rx, u"Cy", 1.0f, "envs\\05_Grda.wii", true); });
	aucCutHeader.resize(16 + 8 + 6 + 4 + 6);
	Bytes aucCutProfiles = kaucProfiles;
	aucCutProfiles.resize(kaucProfiles.size() - 20);
	Bytes aucCutUpgrades = kaucUpgrades;
	aucCutUpgrades.resize(32);
	const struct
	{
		const char* m_szCase;
		bool (*m_pfnRead)(const Bytes&);
		Bytes m_aucChunk;
		const char* m_szLogged;
	} axCases[] = {
		{"a header of version 5", Read<Vand_Chunk_LoadSave_Header>,
		 Fixture([](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WriteSaveHeader(rx, u"Cy", 1.0f, "envs\\a.wii", true, 5); }),
		 "chunk lshd of version 5 is not read: this game reads version 6"},
		{"a name of 64 characters without its terminator", Read<Vand_Chunk_LoadSave_Header>,
		 Fixture([&](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WriteSaveHeader(rx, x64, 1.0f, "envs\\a.wii", true); }),
		 "the profile name has no terminator within 64 characters"},
		{"a level file of 128 characters without its terminator", Read<Vand_Chunk_LoadSave_Header>,
		 Fixture([&](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WriteSaveHeader(rx, u"Cy", 1.0f, x128, true); }),
		 "the level file has no terminator within 128 characters"},
		{"a header cut inside its level file", Read<Vand_Chunk_LoadSave_Header>, aucCutHeader,
		 "chunk lshd of version 6 is not read: its body is cut short"},
		{"profiles of version 2 with a name of 16 characters", Read<Vand_Chunk_PlayerProfile>,
		 Fixture([](Tool_ChunkWriter& rx) {
			 Tool_GameChunkWriter::WritePlayerProfiles(rx, {u"Cy", {}}, {u"ABCDEFGHIJKLMNOP", {}}, 2);
		 }),
		 "a name has no terminator within 16 characters"},
		{"profiles cut inside the second", Read<Vand_Chunk_PlayerProfile>, aucCutProfiles,
		 "chunk plpr of version 3 is not read: its body is cut short"},
		{"upgrades of version 2", Read<Vand_Chunk_PlayerUpgrades>,
		 Fixture([](Tool_ChunkWriter& rx) { Tool_GameChunkWriter::WritePlayerUpgrades(rx, {1, 2, 3, 4, 5}, 2); }),
		 "chunk plug of version 2 is not read: this game reads version 1"},
		{"upgrades cut short", Read<Vand_Chunk_PlayerUpgrades>, aucCutUpgrades,
		 "chunk plug of version 1 is not read: its body is cut short"},
	};
	for (const auto& c : axCases)
	{
		Vand_SavedState::Reset();
		Vand_LoadAndSave::SetLevelFileName("envs\\before.wii");
		const std::string xBefore = Vand_SavedState::State();
		EXPECT_FALSE(c.m_pfnRead(c.m_aucChunk)) << c.m_szCase;
		EXPECT_EQ(Vand_SavedState::State(), xBefore) << c.m_szCase;
		const std::string xLog = NewLogLines();
		EXPECT_NE(xLog.find(c.m_szLogged), std::string::npos) << c.m_szCase << ": " << xLog;
	}
}

// Level files carry the profile and upgrade chunks too; the loader reads them where they stand.
TEST_F(Vand_SaveChunks, LevelFilesCarryProfilesAndUpgrades)
{
	const Test_ScopedParser xParser(Vand_ChunkLoading_System::ParseChunk);
	Tool_ChunkWriter xFile;
	Tool_GameChunkWriter::WritePlayerUpgrades(xFile, {0x80000000u, 3, 2, 2, 1});
	Tool_GameChunkWriter::WritePlayerProfiles(xFile, {u"Eve", Bytes(35, 1), 1, 2, 0}, {u"Fay", Bytes(35, 2), 3, 4, 1});
	m_xDisc.Write("envs/level.wii", xFile.Terminator().Data());
	LoadKelvoFile("envs\\level.wii");
	EXPECT_EQ(Vand_SavedState::State(),
			  "Eve* 010101010101010101.01010101.01010101010101010101.01010101010101.0101010101 1/2/0; "
			  "Fay* 020202020202020202.02020202.02020202020202020202.02020202020202.0202020202 3/4/1; "
			  "upgrades 2147483648/3/2/2/1; level file ; stats 0.000000/0");
	EXPECT_EQ(NewLogLines(), "");
}
} // namespace
