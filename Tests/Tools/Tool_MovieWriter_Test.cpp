// The movie writer: a movie of two 4 x 2 frames with four frames of sound, byte for byte; the bar
// frames. The subtitle table's writer: one record, byte for byte.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_FMVSubtitlesChunkWriter.h"
#include "Tools/Lib/Tool_MovieWriter.h"

TEST(Tool_MovieWriter, TwoFramesAndFourSoundFramesArePinnedToTheirBytes)
{
	Tool_MovieWriter::Movie x;
	x.m_uWidth = 4;
	x.m_uHeight = 2;
	x.m_uRate = 30;
	x.m_uDivisor = 1;
	x.m_uSoundRate = 32000;
	x.m_uChannels = 1;
	for (u8 uFrame = 0; uFrame < 2; ++uFrame)
	{
		std::vector<u8> auc;
		for (u8 i = 0; i < 24; ++i)
			auc.push_back(u8(uFrame * 0x80 + i));
		x.m_aaucFrames.push_back(auc);
	}
	x.m_asSound = {1, -1, 0x1234, -32768};
	std::vector<u8> aucExpected = {'B', 'I', 'K', 1, //
								   0, 0, 0, 4,		   // width
								   0, 0, 0, 2,		   // height
								   0, 0, 0, 2,		   // frames
								   0, 0, 0, 30,	   // rate
								   0, 0, 0, 1,		   // divisor
								   0, 0, 0x7D, 0,	   // sound rate 32000
								   0, 0, 0, 1,		   // channels
								   0, 0, 0, 4};	   // sound frames
	for (u8 i = 0; i < 24; ++i)
		aucExpected.push_back(i);
	for (u8 i = 0; i < 24; ++i)
		aucExpected.push_back(u8(0x80 + i));
	for (u8 uc : {0x00, 0x01, 0xFF, 0xFF, 0x12, 0x34, 0x80, 0x00})
		aucExpected.push_back(uc);
	EXPECT_EQ(Tool_MovieWriter::Write(x), aucExpected);
}

TEST(Tool_MovieWriter, ABarCrossesTheFieldFromLeftToRight)
{
	const u8 aucField[3] = {0, 0, 255}, aucBar[3] = {255, 255, 255};
	const std::vector<std::vector<u8>> aa = Tool_MovieWriter::BarFrames(4, 1, 3, aucField, aucBar, 2);
	ASSERT_EQ(aa.size(), 3u);
	auto IsBar = [&](u32 uFrame, u32 x) { return aa[uFrame][x * 3] == 255; };
	EXPECT_TRUE(IsBar(0, 0) && IsBar(0, 1) && !IsBar(0, 2));
	EXPECT_TRUE(!IsBar(1, 0) && IsBar(1, 1) && IsBar(1, 2) && !IsBar(1, 3));
	EXPECT_TRUE(!IsBar(2, 1) && IsBar(2, 2) && IsBar(2, 3));
	EXPECT_EQ(aa[2][2], 255) << "the field's blue";
}

TEST(Tool_FMVSubtitlesChunkWriter, OneRecordIsPinnedToItsBytes)
{
	Tool_ChunkWriter xFile;
	Tool_FMVSubtitlesChunkWriter::Write(xFile, {{0.5f, 2.5f, 7001}});
	const std::vector<u8> aucChunk = xFile.Data();
	const std::vector<u8> aucExpected = {
		'T', 'B', 'U', 'S',		// the ID, stored reversed
		0, 0, 0, 32,			// size: the header, the count and one record
		0, 0, 0, 0,				// version 0
		0, 0, 0, 0,				// flags
		0, 0, 0, 1,				// count
		0x3F, 0x00, 0x00, 0x00, // 0.5
		0x40, 0x20, 0x00, 0x00, // 2.5
		0x00, 0x00, 0x1B, 0x59, // 7001
	};
	ASSERT_GE(aucChunk.size(), 8 + aucExpected.size());
	EXPECT_EQ(std::vector<u8>(aucChunk.begin() + 8, aucChunk.begin() + 8 + std::ptrdiff_t(aucExpected.size())), aucExpected);
}
