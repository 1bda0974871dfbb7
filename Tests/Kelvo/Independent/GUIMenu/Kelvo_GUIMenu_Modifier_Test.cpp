// Modifiers: the record of each data kind read into its block (strings with their counts, a texture
// name registered), copying (a texture index copied, not registered again), the state mask, and
// string counts that the record cannot hold.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"

#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"

namespace
{
// Describes one modifier record, writes it to bytes, reads it back through a memory stream, and
// judges the result by the getters and by how many bytes the reader left. The texture registry is
// static, so the fixture starts and stops it around each test. Copies are made from modifiers that
// were read first, which lets the same expected values check both the reader and the assignment.
// Refused string counts are also looked up in the load log on the scratch disc.
typedef Tool_GUIMenuWriter GUIMenuWriter;

// A scratch disc (the load log's folder) and the texture registry.
class Kelvo_GUIMenu_ModifierTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_ModifierTest() { Kelvo_Texture_Management::Initialise(); }
	~Kelvo_GUIMenu_ModifierTest() override { Kelvo_Texture_Management::Shutdown(); }

	// Reads one record written from the description; answers what the reader answered.
	bool Read(const GUIMenuWriter::Modifier& rxRecord, Kelvo_GUIMenu_Modifier& rxModifier, u32* puBytesLeft = nullptr)
	{
		Tool_ChunkWriter xRecord;
		GUIMenuWriter::WriteModifier(xRecord, rxRecord);
		// With this word behind the record, a reader that takes exactly its own bytes leaves 4.
		// Fewer means it ran into the next record, more means it stopped short.
		xRecord.U32(0xEEEEEEEE); // the next record's first word
		const std::vector<u8> aucBytes = xRecord.Body();
		Kelvo_Chunk_Memory_Stream xStream(static_cast<const void*>(aucBytes.data()), u32(aucBytes.size()));
		const bool bRead = rxModifier.ReadFromChunkStream(xStream);
		if (puBytesLeft)
			*puBytesLeft = xStream.GetBytesLeft();
		return bRead;
	}

	// As a member it is built before the constructor's body and destroyed after the destructor's,
	// so the disc is there for the whole life of the texture registry.
	Test_Disc m_xDisc;
};

GUIMenuWriter::Modifier Words_GUIMenuModifier(u32 uDataType, std::vector<u32> auWords)
{
	// Version and state are not set here and keep the description's defaults; callers that need
	// another version change it on the returned record.
	GUIMenuWriter::Modifier xRecord;
	xRecord.m_uModifyType = 2;
	xRecord.m_uDataType = uDataType;
	xRecord.m_auWords = std::move(auWords);
	return xRecord;
}
} // namespace

TEST_F(Kelvo_GUIMenu_ModifierTest, FixedKindsReadIntoTheirBlocks)
{
	// One modifier takes all the reads in turn, so each read must also replace the kind and value
	// left by the one before.
	Kelvo_GUIMenu_Modifier xModifier;
	u32 uLeft = 0;
	ASSERT_TRUE(Read(Words_GUIMenuModifier(DATA_TYPE_UINT, {0x8000FFFF}), xModifier, &uLeft));
	EXPECT_EQ(uLeft, 4u);
	EXPECT_EQ(xModifier.m_eDataType, u32(DATA_TYPE_UINT));
	// The top bit is set, so the value must come back unsigned and whole.
	EXPECT_EQ(xModifier.GetUIntData(), 0x8000FFFFu);
	ASSERT_TRUE(Read(Words_GUIMenuModifier(DATA_TYPE_INT, {u32(-7)}), xModifier));
	EXPECT_EQ(xModifier.GetIntData(), -7);
	ASSERT_TRUE(Read(Words_GUIMenuModifier(DATA_TYPE_FLOAT, {GUIMenuWriter::Bits(0.5f)}), xModifier));
	EXPECT_EQ(xModifier.GetFloatData(), 0.5f);
	// These fractions are exact in binary, so the floats can be compared with plain equality. The
	// components differ, so a swapped order would show.
	ASSERT_TRUE(Read(Words_GUIMenuModifier(DATA_TYPE_RGBA, {GUIMenuWriter::Bits(1.0f), GUIMenuWriter::Bits(0.5f), GUIMenuWriter::Bits(0.25f), GUIMenuWriter::Bits(0.0f)}), xModifier, &uLeft));
	EXPECT_EQ(uLeft, 4u);
	const Kelvo_RGBA xColour = xModifier.GetColourData();
	EXPECT_EQ(xColour.m_fG, 0.5f);
	EXPECT_EQ(xColour.m_fB, 0.25f);
	ASSERT_TRUE(Read(Words_GUIMenuModifier(DATA_TYPE_VECTOR_3, {GUIMenuWriter::Bits(1.0f), GUIMenuWriter::Bits(-2.0f), GUIMenuWriter::Bits(3.0f)}), xModifier));
	EXPECT_EQ(xModifier.GetVector3Data().y, -2.0f);
	EXPECT_EQ(xModifier.GetVector3Data().z, 3.0f);
	ASSERT_TRUE(Read(Words_GUIMenuModifier(DATA_TYPE_UV_SET, {GUIMenuWriter::Bits(0.0f), GUIMenuWriter::Bits(0.25f), GUIMenuWriter::Bits(0.5f), GUIMenuWriter::Bits(1.0f)}), xModifier));
	// The words run u, v of the first corner and then u, v of the second: word 1 (0.25) is xUV0.v
	// and word 2 (0.5) is xUV1.u.
	EXPECT_EQ(xModifier.GetUVSetData()->xUV0.v, 0.25f);
	EXPECT_EQ(xModifier.GetUVSetData()->xUV1.u, 0.5f);
	EXPECT_EQ(xModifier.m_uModifyState, 2u);
	EXPECT_EQ(xModifier.m_uModifyType, 2u);

	// NONE and codes above 9 carry no value.
	for (u32 uType : {0u, 10u, 0xFFFFFFFFu})
	{
		ASSERT_TRUE(Read(Words_GUIMenuModifier(uType, {}), xModifier, &uLeft));
		EXPECT_EQ(uLeft, 4u);
		// On the first turn the modifier still held the UV set, so a null block shows that the
		// read dropped the old value and did not merely skip a new one.
		EXPECT_EQ(xModifier.m_pucData, nullptr);
	}
	GUIMenuWriter::Modifier xVersion1 = Words_GUIMenuModifier(DATA_TYPE_UINT, {5});
	xVersion1.m_uVersion = 1;
	EXPECT_FALSE(Read(xVersion1, xModifier, &uLeft));
	// The value and the extra word make up only 8 of these 20 bytes, so the refusal comes before
	// the value is reached.
	EXPECT_EQ(uLeft, 20u);
}

// The file's characters are 16-bit whatever the host's wide type; the string stops at a zero.
TEST_F(Kelvo_GUIMenu_ModifierTest, StringsKeepTheirCharactersUpToTheFirstZero)
{
	// The strings with a zero inside are built with an explicit length of 5, since a construction
	// from the pointer alone would end at that zero and the record would lose the characters after
	// it.
	const struct
	{
		u32 m_uDataType;
		std::u16string m_awcChars;
		std::string m_xChars;
		std::u16string m_awcExpected;
		std::string m_xExpected;
	} axCases[] = {
		{DATA_TYPE_UNICODE_STRING, u"", "", u"", ""},
		{DATA_TYPE_UNICODE_STRING, u"Paused", "", u"Paused", ""},
		{DATA_TYPE_UNICODE_STRING, std::u16string(u"ab\0cd", 5), "", u"ab", ""},
		{DATA_TYPE_UNICODE_STRING, u"\u00E9t\u00E9", "", u"\u00E9t\u00E9", ""},
		{DATA_TYPE_CHAR_STRING, u"", "", u"", ""},
		{DATA_TYPE_CHAR_STRING, u"", "Big", u"", "Big"},
		{DATA_TYPE_CHAR_STRING, u"", std::string("Fo\0nt", 5), u"", "Fo"},
	};
	for (const auto& rxCase : axCases)
	{
		GUIMenuWriter::Modifier xRecord;
		xRecord.m_uModifyType = 6;
		xRecord.m_uDataType = rxCase.m_uDataType;
		xRecord.m_awcChars = rxCase.m_awcChars;
		xRecord.m_xChars = rxCase.m_xChars;
		Kelvo_GUIMenu_Modifier xModifier;
		u32 uLeft = 0;
		ASSERT_TRUE(Read(xRecord, xModifier, &uLeft));
		// The whole count is consumed even when the string ends early: "ab", a zero and "cd" take
		// five characters from the stream though only two are kept. Otherwise the next record
		// would be read from the wrong place.
		EXPECT_EQ(uLeft, 4u);
		if (rxCase.m_uDataType == DATA_TYPE_UNICODE_STRING)
			EXPECT_EQ(std::u16string(xModifier.GetUnicodeCharStringData()), rxCase.m_awcExpected);
		else
			EXPECT_EQ(std::string(xModifier.GetCharStringData()), rxCase.m_xExpected);

		// Assigning to a modifier that has no value yet must bring over the data kind together
		// with the characters, including an empty string.
		Kelvo_GUIMenu_Modifier xCopy;
		xCopy = xModifier;
		if (rxCase.m_uDataType == DATA_TYPE_UNICODE_STRING)
			EXPECT_EQ(std::u16string(xCopy.GetUnicodeCharStringData()), rxCase.m_awcExpected);
		else
			EXPECT_EQ(std::string(xCopy.GetCharStringData()), rxCase.m_xExpected);
	}
}

TEST_F(Kelvo_GUIMenu_ModifierTest, StringCountsBeyondTheRecordAreRefusedWithALoadLogLine)
{
	for (u32 uType : {u32(DATA_TYPE_UNICODE_STRING), u32(DATA_TYPE_CHAR_STRING)})
		for (u32 uCount : {7u, 0x80000000u, 0xFFFFFFFFu})
		{
			GUIMenuWriter::Modifier xRecord;
			xRecord.m_uDataType = uType;
			xRecord.m_awcChars = u"ab";
			xRecord.m_xChars = "ab";
			// Only the written count changes; the record still carries two characters.
			xRecord.m_iCountOverride = uCount;
			Kelvo_GUIMenu_Modifier xModifier;
			EXPECT_FALSE(Read(xRecord, xModifier)) << uType << " " << uCount;
			// A refused read leaves no partly filled block behind.
			EXPECT_EQ(xModifier.m_pucData, nullptr);
			EXPECT_TRUE(m_xDisc.LastLogLineHas("memory", {"modifier refused", std::to_string(uCount).c_str()}));
		}
}

TEST_F(Kelvo_GUIMenu_ModifierTest, TextureNamesAreRegisteredOnceAndCopiedByIndex)
{
	GUIMenuWriter::Modifier xRecord;
	xRecord.m_uModifyType = 13;
	xRecord.m_uDataType = DATA_TYPE_TEXTUREINDEX;
	xRecord.m_xTexture = "menu\\button_off.tpl";
	Kelvo_GUIMenu_Modifier xModifier, xEmpty;
	ASSERT_TRUE(Read(xRecord, xModifier));
	const s32 iIndex = xModifier.GetTextureIndexData();
	ASSERT_GE(iIndex, 0);
	EXPECT_EQ(Kelvo_Texture_Management::TextureFlags[iIndex], 0x6028u);
	// Taken after the first registration; neither the copy nor the empty name below may raise it.
	const int iTextures = Kelvo_Texture_Management::NumberOfTextures;

	Kelvo_GUIMenu_Modifier xCopy;
	xCopy = xModifier;
	EXPECT_EQ(xCopy.GetTextureIndexData(), iIndex);
	EXPECT_EQ(Kelvo_Texture_Management::NumberOfTextures, iTextures);

	// An empty name is a valid record, not a failure: the read succeeds and gives index -1, which
	// stands for no texture.
	xRecord.m_xTexture = "";
	ASSERT_TRUE(Read(xRecord, xEmpty));
	EXPECT_EQ(xEmpty.GetTextureIndexData(), -1);
	EXPECT_EQ(Kelvo_Texture_Management::NumberOfTextures, iTextures);
}

TEST_F(Kelvo_GUIMenu_ModifierTest, CopyingKeepsTheValueOfASourceWithoutOneAndSelfAssignmentChangesNothing)
{
	Kelvo_GUIMenu_Modifier xModifier, xNone;
	ASSERT_TRUE(Read(Words_GUIMenuModifier(DATA_TYPE_FLOAT, {GUIMenuWriter::Bits(2.5f)}), xModifier));
	// An assignment that released its own block before copying from the source would lose the 2.5
	// here.
	xModifier = xModifier;
	EXPECT_EQ(xModifier.GetFloatData(), 2.5f);
	// This modifier was never read, so it has no value; only its state and type are set, by hand.
	xNone.m_uModifyState = 32;
	xNone.m_uModifyType = 4;
	xModifier = xNone;
	EXPECT_EQ(xModifier.m_uModifyState, 32u);
	EXPECT_EQ(xModifier.m_uModifyType, 4u);
	// State and type come from the source, while the data kind and the block stay together as they
	// were. Were the kind alone overwritten, it would no longer describe the 2.5 still held.
	EXPECT_EQ(xModifier.m_eDataType, u32(DATA_TYPE_FLOAT));
	EXPECT_EQ(xModifier.GetFloatData(), 2.5f);
}

// A modifier of state 6 holds in the default (2) and clicked (4) states, not when highlighted (32).
TEST_F(Kelvo_GUIMenu_ModifierTest, StateMaskChoosesTheStatesItHoldsIn)
{
	Kelvo_GUIMenu_Modifier xModifier;
	EXPECT_TRUE(xModifier.ShouldApply(2)) << "the default state by default";
	xModifier.m_uModifyState = 6;
	const struct
	{
		u32 m_uMask;
		bool m_bApplies;
	} axCases[] = {{2, true}, {4, true}, {32, false}, {1, false}, {32 | 4, true}, {0x43F, true}};
	// One shared bit is enough: 6 & (32 | 4) is 4, so it applies, while 6 & 32 and 6 & 1 are 0. An
	// equality test would fail the mixed masks.
	for (const auto& rxCase : axCases)
		EXPECT_EQ(xModifier.ShouldApply(rxCase.m_uMask), rxCase.m_bApplies) << rxCase.m_uMask;
}
