// The chunk writer's bytes, checked by hand against the layout.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"

TEST(Tool_ChunkWriterTest, NestedChunksAreCoveredByTheirParentsSize)
{
	Tool_ChunkWriter xFile;
	xFile.Begin("CUTS", 2, 1).U32(0xA).Begin("CTAC").U16(0xBBCC).String("ab").End().End().EndID();
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		'S', 'T', 'U', 'C', 0, 0, 0, 42, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0xA,
		'C', 'A', 'T', 'C', 0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 0, 0xBB, 0xCC, 'a', 'b', 0, 0,
		0, 0, 0, 0};
	EXPECT_EQ(xFile.Data(), xExpected);
}

TEST(Tool_ChunkWriterTest, TextAndResourceChunksByTheirLayouts)
{
	Tool_ChunkWriter xFile;
	Tool_TextChunkWriter::WriteLocalText(xFile, 4, 1, {u"A"});
	Tool_TextChunkWriter::WriteHashedText(xFile, 1, 0x01020304, {{9, u"B"}}, 2);
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 6, 0, "abcd", {7});
	Tool_ResourceChunkWriter::WriteFileInfo(xFile, true, 300, 1);
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		// LTXT: header, count 1, language 1, length 2, 'A', 0
		'T', 'X', 'T', 'L', 0, 0, 0, 32, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 'A', 0, 0,
		// HTXT: header, count 1, page ID, 4 character bytes, hash 9, length 2, 'B', 0, trailer of 2 bytes
		'T', 'X', 'T', 'H', 0, 0, 0, 46, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 4, 0, 0, 0, 4,
		0, 0, 0, 9, 0, 0, 0, 2, 0, 'B', 0, 0, 0, 0, 0, 2, 0, 0,
		// RSCF: header, type 6, sub-type 0, 1 byte of data, "abcd" padded, the data
		'F', 'C', 'S', 'R', 0, 0, 0, 37, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1,
		'a', 'b', 'c', 'd', 0, 0, 0, 0, 7,
		// FNFO version 1 with language variants: the size and 4 more bytes
		'O', 'F', 'N', 'F', 0, 0, 0, 24, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 44, 0, 0, 0, 0};
	EXPECT_EQ(xFile.Data(), xExpected);
}
