// The animation-table writer's bytes, checked by hand against the layouts.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_AnimTableWriter.h"

TEST(Tool_AnimTableWriterTest, TablesByTheirLayouts)
{
	Tool_ChunkWriter xFile;
	Tool_AnimTableWriter::WriteATBL(xFile, 5, 0x0A, 0x0Bu, 7, {1, 2, {0x21, 48}, {0x80, 0x40}});
	Tool_AnimTableWriter::WriteATEX(xFile, 1, 0x0C, 1, 1, {{1, 1, {0x31}, {0xC0}}});
	const std::vector<u8> xExpected = {
		'K', 'e', 'l', 'v', 'o', ' ', ' ', ' ',
		// ATBL: header with the grid 1 x 2, the table, the inherit word and parent, the state, two
		// hashes, two flag bytes and two of padding
		'L', 'B', 'T', 'A', 0, 0, 0, 52, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2,
		0, 0, 0, 0x0A, 0x06, 0x87, 0x21, 0xD7, 0, 0, 0, 0x0B, 0, 0, 0, 7, 0, 0, 0, 0x21, 0, 0, 0, 48,
		0x80, 0x40, 0, 0,
		// ATEX: header, the table, one page of 1 x 1, its hash, its flag byte and three of padding
		'X', 'E', 'T', 'A', 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1,
		0, 0, 0, 0x0C, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x31, 0xC0, 0, 0, 0};
	EXPECT_EQ(xFile.Data(), xExpected);
}
