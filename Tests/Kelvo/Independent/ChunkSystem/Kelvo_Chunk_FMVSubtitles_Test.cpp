// The movies' subtitle table: read into the store, emptied by a count of 0, and refused (the table in
// force kept, a load-log line) for a newer version or a count whose records run past the chunk.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Sound/Kelvo_FMVSubtitles.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_FMVSubtitlesChunkWriter.h"

namespace
{
typedef Tool_FMVSubtitlesChunkWriter SubtitleWriter;

class Kelvo_Chunk_FMVSubtitlesTest : public ::testing::Test
{
protected:
	~Kelvo_Chunk_FMVSubtitlesTest() override { Kelvo_FMVSubtitles::Shutdown(); }
	// The chunk loaded; true when the load log gained no line.
	bool Load(const std::vector<SubtitleWriter::Record>& axRecords, s32 iVersion = 0, s64 iCount = -1)
	{
		Tool_ChunkWriter xFile;
		SubtitleWriter::Write(xFile, axRecords, iVersion, iCount < 0 ? u32(axRecords.size()) : u32(iCount));
		return m_xDisc.LoadChunkFile("Envs/subtitles.wii", xFile.Terminator().Data());
	}
	Test_Disc m_xDisc;
};
} // namespace

TEST_F(Kelvo_Chunk_FMVSubtitlesTest, ATableIsReadAndACountOfZeroEmptiesIt)
{
	ASSERT_TRUE(Load({{0.5f, 2.5f, 7001}, {3.0f, 4.25f, 7002}}));
	ASSERT_EQ(Kelvo_FMVSubtitles::s_iNumSubtitles, 2);
	EXPECT_EQ(Kelvo_FMVSubtitles::s_pxSubtitles[0].m_fStartTime, 0.5f);
	EXPECT_EQ(Kelvo_FMVSubtitles::s_pxSubtitles[0].m_fEndTime, 2.5f);
	EXPECT_EQ(Kelvo_FMVSubtitles::s_pxSubtitles[1].m_uTextID, 7002u);
	EXPECT_EQ(Kelvo_FMVSubtitles::s_pxSubtitles[1].m_fEndTime, 4.25f);
	ASSERT_TRUE(Load({}));
	EXPECT_EQ(Kelvo_FMVSubtitles::s_iNumSubtitles, 0);
	EXPECT_EQ(Kelvo_FMVSubtitles::s_pxSubtitles, nullptr) << "nothing allocated";
}

TEST_F(Kelvo_Chunk_FMVSubtitlesTest, ANewerVersionOrRecordsPastTheChunkKeepTheTableInForce)
{
	ASSERT_TRUE(Load({{1.0f, 2.0f, 9}}));
	const struct
	{
		const char* m_szCase;
		s32 m_iVersion;
		s64 m_iCount;
		const char* m_szLogged;
	} axCases[] = {
		{"version 1", 1, -1, "version 1 is newer than 0"},
		{"one record too many", 0, 3, "its 3 records do not fit"},
		{"a count that would wrap", 0, 0x15555556, "records do not fit"},
		{"the largest count", 0, 0xFFFFFFFF, "records do not fit"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		EXPECT_FALSE(Load({{5.0f, 6.0f, 1}, {7.0f, 8.0f, 2}}, rxCase.m_iVersion, rxCase.m_iCount));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("Envs\\subtitles.wii: chunk SUBT refused: ", {rxCase.m_szLogged}))
			<< m_xDisc.LoadLog();
		ASSERT_EQ(Kelvo_FMVSubtitles::s_iNumSubtitles, 1);
		EXPECT_EQ(Kelvo_FMVSubtitles::s_pxSubtitles[0].m_uTextID, 9u);
	}
}
