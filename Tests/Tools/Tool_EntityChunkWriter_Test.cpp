// The entity data writer's bytes, checked by hand against the layout.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"

TEST(Tool_EntityChunkWriterTest, TheServerHeadIsTheVersionWordTheCountAndTheRows)
{
	Tool_ChunkWriter xFile;
	Tool_EntityChunkWriter::WriteServerHead(xFile, {{3, 0x0102}, {0x8001, 0xFFFF}});
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		0, 0, 0, 0,			   // version word
		0, 0, 0, 2,			   // two rows
		0, 3, 0x01, 0x02,	   // event 3, block 0x102
		0x80, 0x01, 0xFF, 0xFF // event 0x8001, no block
	};
	EXPECT_EQ(xFile.Data(), xExpected);
}

TEST(Tool_EntityChunkWriterTest, EntityAndToolsChunksByTheirLayouts)
{
	Tool_ChunkWriter xFile;
	Tool_EntityChunkWriter::WriteEntity(xFile, 250000, 0x8030, 2, Tool_EntityChunkWriter::ServerBuffer({{1, 7}}, {0xAB}));
	Tool_EntityChunkWriter::WriteToolsData(xFile, {9});
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		// ENTI: size 24 + 13, version 0, flags 2 (no client entity)
		'I', 'T', 'N', 'E', 0, 0, 0, 37, 0, 0, 0, 0, 0, 0, 0, 2,
		0, 0x03, 0xD0, 0x90, // GUID 250000
		0x80, 0x30, 0, 0,	 // classification, padding
		0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 7, // the head: one row, event 1, block 7
		0xAB,				 // the class's record
		// ENTT: 32-byte header, one byte of body
		'T', 'T', 'N', 'E', 0, 0, 0, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
	EXPECT_EQ(xFile.Data(), xExpected);
}
