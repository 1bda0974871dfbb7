// The static-message, blueprint and start-position writers' bytes, checked by hand against the
// layouts.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_StartPositionChunkWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

TEST(Tool_StaticMessageChunkWriterTest, FormatSixWithAPaddedTableAndExtraWords)
{
	Tool_StaticMessageChunkWriter::Message xMessage;
	xMessage.m_usMsgID = 5;
	xMessage.m_uSendTo = 300;
	xMessage.m_aucData = {0xAA, 0xBB};
	xMessage.m_fDelay = 0.5f;
	xMessage.m_fProbability = 1.0f;
	xMessage.m_uFlags = 0x10000;
	Tool_ChunkWriter xFile;
	Tool_StaticMessageChunkWriter::Write(xFile, 6, true, true, 1, {{}, {xMessage}});
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		'G', 'S', 'M', 'S', 0, 0, 0, 56, 0, 1, 0, 6, 0, 0, 0, 1, // version word 0x10006, flags 1
		0, 0, 0, 2,			 // two blocks
		0, 0, 0, 1,			 // the cutscene set
		0, 1, 0, 0,			 // counts 0 and 1, two bytes of padding
		0, 5, 0, 2, 0, 0, 1, 0x2C, // ID 5, two bytes of data, to 300
		0x3F, 0, 0, 0,		 // delay 0.5
		0x3F, 0x80, 0, 0,	 // probability 1.0
		0, 1, 0, 0,			 // flags 0x10000
		0, 0, 0, 0,			 // the extra word
		0xAA, 0xBB, 0, 0};	 // the payload padded to 4
	EXPECT_EQ(xFile.Data(), xExpected);
}

TEST(Tool_StaticMessageChunkWriterTest, ABlueprintChunkOfVersionThree)
{
	typedef Tool_BlueprintChunkWriter W;
	W::Parameter xParameter;
	xParameter.m_uHash = 0x11;
	xParameter.m_xName = "hp";
	xParameter.m_iOverride = 1;
	xParameter.m_uTemplate = 7;
	xParameter.m_axValues = {W::Value::Int(3), W::Value::Hash(0x22, "ab")};
	W::Blueprint xBlueprint;
	xBlueprint.m_iVersion = 3;
	xBlueprint.m_uHash = 0x33;
	xBlueprint.m_uParentHash = 0x44;
	xBlueprint.m_xName = "b";
	xBlueprint.m_axParameters = {xParameter};
	Tool_ChunkWriter xFile;
	W::Write(xFile, {{0x55, "t", {xBlueprint}}});
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		'E', 'U', 'L', 'B', 0, 0, 0, 96, 0, 0, 0, 0, 0, 0, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 1,			// format 0, one type
		0, 0, 0, 0x55, 0, 0, 0, 1, 't', 0, 0, 0, // type hash, one blueprint, its name
		0, 0, 0, 3, 0, 0, 0, 0x33, 0, 0, 0, 0x44, 'b', 0, 0, 0, 0, 0, 0, 1, // version, hashes, name, one parameter
		0, 0, 0, 0x11, 'h', 'p', 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 2, // hash, name, scale, template, two values
		0, 0, 0, 0, 0, 0, 0, 3,			// int 3
		0, 0, 0, 3, 0, 0, 0, 0x22, 'a', 'b', 0, 0}; // hash 0x22 and its source
	EXPECT_EQ(xFile.Data(), xExpected);
}

TEST(Tool_StaticMessageChunkWriterTest, AStartPositionOfVersionThree)
{
	Tool_ChunkWriter xFile;
	Tool_StartPositionChunkWriter::Write(xFile, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {2.0f, 0, 0}, 4, 1);
	std::vector<u8> xExpected = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ', 'S', 'P', 'T', 'S', 0, 0, 0, 72, 0, 0, 0, 3, 0, 0, 0, 0};
	for (int i = 0; i < 9; ++i) // the identity, row by row
		xExpected.insert(xExpected.end(), {u8(i % 4 == 0 ? 0x3F : 0), u8(i % 4 == 0 ? 0x80 : 0), 0, 0});
	xExpected.insert(xExpected.end(), {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1});
	EXPECT_EQ(xFile.Data(), xExpected);
}
