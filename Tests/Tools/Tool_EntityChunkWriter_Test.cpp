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
