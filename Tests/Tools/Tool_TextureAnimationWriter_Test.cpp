// The texture-animation writer's bytes, checked by hand against the layout.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_TextureAnimationWriter.h"

TEST(Tool_TextureAnimationWriterTest, ASequenceByTheLayout)
{
	Tool_ChunkWriter xFile;
	Tool_TextureAnimationWriter::WriteTXAN(xFile, 1, "ab", {{1.0f, 0x80000000u, {{0.5f, 0.0f, 0.0f, 1, 2}}}});
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		// header, the padded name, one sequence: duration 1.0, looping, one frame: U 0.5, V 0, time 0,
		// flags added 1 and removed 2
		'N', 'A', 'X', 'T', 0, 0, 0, 56, 0, 0, 0, 1, 0, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 1,
		0x3F, 0x80, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 1,
		0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2};
	EXPECT_EQ(xFile.Data(), xExpected);
}

TEST(Tool_TextureAnimationWriterTest, TheControlRecordByItsLayout)
{
	const std::vector<u8> xExpected = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 2, 0x3F, 0xC0, 0, 0};
	EXPECT_EQ(Tool_TextureAnimationWriter::ControlRecord(0x12345678, 2, 1.5f), xExpected);
}
