// The resource chunk's sound tables: sound properties (kind 4) written into the records of loaded
// sounds, and sound ID mappings (kind 5) by version; bad tables refused with a load-log line before
// anything changes, the chunks after them read on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Sound.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

namespace
{
typedef Tool_ResourceChunkWriter ResourceWriter;
const u32 kuSoundProperties = 4, kuSoundIDMappings = 5;

class Kelvo_Chunk_ResourceFileSound : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xDisc.Write("Sounds/GmSnd.klvBE", Test_SoundBank({})); // no core sounds
		Kelvo_Sound_System::Initialise();
		m_iStep = Kelvo_Sound_System::TakeLoadedIndex(100); // stand-ins for loaded samples
		m_iJump = Kelvo_Sound_System::TakeLoadedIndex(200);
	}
	void TearDown() override { Kelvo_Sound_System::Shutdown(); }

	// Loads a file of one resource chunk of the kind and data, then an FNFO chunk to show that the
	// chunks after it are read; true when the FNFO chunk was read.
	bool LoadTable(u32 uKind, const std::vector<u8>& xData)
	{
		Tool_ChunkWriter xFile;
		ResourceWriter::WriteResourceFile(xFile, uKind, 0, "sounds\\table", xData);
		ResourceWriter::WriteFileInfo(xFile, false, 777);
		xFile.EndID();
		m_xDisc.Write("table.klv", xFile.Data());
		Kelvo_ChunkLoading_System::SetFileSize(0);
		return LoadKelvoFile("table.klv") && Kelvo_ChunkLoading_System::GetUncompressedFileSize() == 777.0f;
	}
	static const Kelvo_SoundProperties& Properties(u32 uSoundID)
	{
		static const Kelvo_SoundProperties s_xNone{-2, 0, -2, -2, -2, -2};
		const Kelvo_SoundProperties* px = Kelvo_Sound_System::GetSoundPropertiesByID(uSoundID);
		return px ? *px : s_xNone;
	}

	Test_Disc m_xDisc;
	s32 m_iStep = -1, m_iJump = -1;
};
} // namespace

// The bytes of the layout, by hand: a word not used, the count, then ID and four floats per record.
TEST_F(Kelvo_Chunk_ResourceFileSound, PropertiesAreWrittenIntoLoadedSoundsWhereTheyAreNotBelowZero)
{
	const std::vector<u8> xData = {
		0, 0, 0, 0,		   0, 0, 0, 3,																	// count 3
		0, 0, 0, 100,	   0x40, 0, 0, 0,	 0x3F, 0, 0, 0,	   0xBF, 0x80, 0, 0,  0x41, 0xF0, 0, 0, // 2, 0.5, -1, 30
		0, 0, 0x03, 0xE7,  0x40, 0, 0, 0,	 0x40, 0, 0, 0,	   0x40, 0, 0, 0,	  0x40, 0, 0, 0,	// ID 999: not loaded
		0, 0, 0, 200,	   0xBF, 0x80, 0, 0, 0x7F, 0xC0, 0, 0, 0, 0, 0, 0,		  0x3F, 0x80, 0, 0, // -1, NaN, 0, 1
	};
	EXPECT_EQ(xData, ResourceWriter::SoundPropertiesData({{100, 2.0f, 0.5f, -1.0f, 30.0f},
											 {999, 2.0f, 2.0f, 2.0f, 2.0f},
											 {200, -1.0f, std::nanf(""), 0.0f, 1.0f}}));
	ASSERT_TRUE(LoadTable(kuSoundProperties, xData));
	const Kelvo_SoundProperties& rxStep = Properties(100);
	EXPECT_EQ(rxStep.m_fPitchScale, 2.0f);
	EXPECT_EQ(rxStep.m_fVolumeScale, 0.5f);
	EXPECT_EQ(rxStep.m_fDefaultInnerRadius, 1.0f) << "a value below zero leaves the default";
	EXPECT_EQ(rxStep.m_fDefaultOuterRadius, 30.0f);
	const Kelvo_SoundProperties& rxJump = Properties(200);
	EXPECT_EQ(rxJump.m_fPitchScale, 1.0f);
	EXPECT_EQ(rxJump.m_fVolumeScale, 1.0f) << "NaN is not 0 or more";
	EXPECT_EQ(rxJump.m_fDefaultInnerRadius, 0.0f);
	EXPECT_EQ(rxJump.m_fDefaultOuterRadius, 1.0f);
	EXPECT_EQ(Kelvo_Sound_System::GetSoundPropertiesByID(999), nullptr);
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

TEST_F(Kelvo_Chunk_ResourceFileSound, MappingsPlayTheRealSampleByVersion)
{
	// Version 0: two words a record.
	ASSERT_TRUE(LoadTable(kuSoundIDMappings, ResourceWriter::SoundIDMappingsData(0, {{300, 100, 0}, {301, 300, 0}, {302, 555, 0}})));
	EXPECT_EQ(Properties(300).m_iLoadedSoundIndexMapping, m_iStep);
	EXPECT_EQ(Properties(301).m_iLoadedSoundIndexMapping, m_iStep) << "a mapping of a mapping plays the real sample";
	EXPECT_EQ(Kelvo_Sound_System::GetSoundPropertiesByID(302), nullptr) << "the target is not loaded";
	// Version 1: a third word, the target's file-name hash when it is not 0.
	const std::vector<u8> xV1 = ResourceWriter::SoundIDMappingsData(1, {{400, 200, 0}, {401, 200, 0x12345678}, {300, 200, 0}});
	ASSERT_EQ(xV1.size(), 8u + 3 * 12);
	ASSERT_TRUE(LoadTable(kuSoundIDMappings, xV1));
	EXPECT_EQ(Properties(400).m_iLoadedSoundIndexMapping, m_iJump);
	EXPECT_EQ(Kelvo_Sound_System::GetSoundPropertiesByID(401), nullptr) << "no sound has that hash";
	EXPECT_EQ(Properties(300).m_iLoadedSoundIndexMapping, m_iStep) << "a known ID keeps its mapping";
	EXPECT_EQ(Properties(400).m_fDefaultOuterRadius, 20.0f) << "a mapping's own properties start as the defaults";
	EXPECT_EQ(m_xDisc.LoadLog(), "");

	// A level reset unloads the level's samples and mappings.
	Kelvo_Sound_System::Reset();
	for (const u32 uSoundID : {100u, 200u, 300u, 301u, 400u})
		EXPECT_EQ(Kelvo_Sound_System::GetSoundPropertiesByID(uSoundID), nullptr) << uSoundID;
	EXPECT_GE(Kelvo_Sound_System::TakeLoadedIndex(100), 0) << "the slots are free again";
}

// A table whose counts and records its data cannot hold is refused with a load-log line, nothing of
// it applied, and the chunk after it is read.
TEST_F(Kelvo_Chunk_ResourceFileSound, BadTablesAreRefusedWholeAndTheNextChunkIsRead)
{
	std::vector<u8> xCut = ResourceWriter::SoundPropertiesData({{100, 5.0f, 5.0f, 5.0f, 5.0f}});
	xCut.pop_back();
	std::vector<u8> xNegative = ResourceWriter::SoundPropertiesData({{100, 5.0f, 5.0f, 5.0f, 5.0f}});
	xNegative[4] = 0xFF; // count -16,777,215
	std::vector<u8> xV1AsV0 = ResourceWriter::SoundIDMappingsData(0, {{300, 100, 0}, {301, 100, 0}, {302, 100, 0}});
	xV1AsV0[3] = 1; // three 12-byte records claimed in 24 bytes
	const struct
	{
		const char* m_szWhat;
		u32 m_uKind;
		std::vector<u8> m_xData;
		const char* m_szLog;
	} axCases[] = {
		{"properties with no count", kuSoundProperties, {0, 0, 0, 0, 0, 0, 0}, "sound properties of 7 bytes have no count"},
		{"a cut property record", kuSoundProperties, xCut, "1 sound properties records do not fit its 27 bytes"},
		{"a negative property count", kuSoundProperties, xNegative, "-16777215 sound properties records do not fit"},
		{"mappings with no count", kuSoundIDMappings, {}, "sound ID mappings of 0 bytes have no count"},
		{"version 1 records in version 0 room", kuSoundIDMappings, xV1AsV0, "3 sound ID mappings records do not fit its 32 bytes"},
	};
	for (const auto& rxCase : axCases)
	{
		EXPECT_TRUE(LoadTable(rxCase.m_uKind, rxCase.m_xData)) << rxCase.m_szWhat;
		EXPECT_NE(m_xDisc.LoadLog().find(std::string("table.klv: chunk RSCF: ") + rxCase.m_szLog), std::string::npos)
			<< rxCase.m_szWhat << "\n" << m_xDisc.LoadLog();
	}
	EXPECT_EQ(Properties(100).m_fPitchScale, 1.0f);
	EXPECT_EQ(Kelvo_Sound_System::GetSoundPropertiesByID(300), nullptr);
}
