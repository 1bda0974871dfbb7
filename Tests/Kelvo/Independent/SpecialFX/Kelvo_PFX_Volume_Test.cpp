// The emission volume's record: read from and written to chunk buffers and streams for each type, the
// cursor moved by the record's size, a record cut short refused, and a type outside the four read and
// written as its 8-byte head.
#include <gtest/gtest.h>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

namespace
{
typedef Tool_ParticleEffectWriter W;
typedef std::vector<u8> Bytes;

Bytes Filled(const Kelvo_PFX_Volume& rxVolume)
{
	Bytes aucOut(rxVolume.GetChunkBufferSize() + 4, 0xEE);
	char* pcCursor = reinterpret_cast<char*>(aucOut.data());
	rxVolume.FillInChunkBuffer(pcCursor);
	aucOut.resize(size_t(pcCursor - reinterpret_cast<char*>(aucOut.data())));
	return aucOut;
}

Bytes Streamed(const Kelvo_PFX_Volume& rxVolume)
{
	Bytes aucOut(64, 0);
	char* pcCursor = reinterpret_cast<char*>(aucOut.data());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(pcCursor, 64);
	rxVolume.WriteToChunkStream(xStream);
	aucOut.resize(xStream.GetPosition());
	return aucOut;
}
} // namespace

TEST(Kelvo_PFX_VolumeTest, EachTypeReadsAndWritesItsRecord)
{
	EXPECT_EQ(Kelvo_PFX_Volume().m_eType, Kelvo_Volume_Point);
	EXPECT_EQ(Kelvo_PFX_Volume().m_uFlags, 0u);
	const u32 auSizes[] = {8, 32, 12, 20, 8, 8};
	const s32 aiTypes[] = {0, 1, 2, 3, 4, -1};
	for (int i = 0; i < 6; ++i)
	{
		W::Volume xWritten;
		xWritten.m_iType = aiTypes[i];
		xWritten.m_uFlags = W::kuSpawnOnSurface | W::kuUseOrientation;
		for (int k = 0; k < 6; ++k)
			xWritten.m_afShape[k] = f32(k + 1) * 0.5f;
		Bytes aucRecord = W::VolumeRecord(xWritten);
		aucRecord.push_back(0x77);
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		Kelvo_PFX_Volume xVolume;
		xVolume.ProcessFromChunkBuffer(xCursor);
		ASSERT_TRUE(xCursor.Ok()) << aiTypes[i];
		EXPECT_EQ(xCursor.Remaining(), 1u) << "the cursor moved past the record";
		EXPECT_EQ(xVolume.m_eType, Kelvo_Volume_Type(aiTypes[i]));
		EXPECT_TRUE(xVolume.SpawnsOnSurface() && xVolume.UsesOrientation());
		EXPECT_EQ(xVolume.GetChunkBufferSize(), auSizes[i]) << aiTypes[i];
		aucRecord.pop_back();
		EXPECT_EQ(Filled(xVolume), aucRecord) << aiTypes[i];
		EXPECT_EQ(Streamed(xVolume), aucRecord) << aiTypes[i];
	}
	Kelvo_PFX_Volume xSphere;
	xSphere.m_eType = Kelvo_Volume_Sphere;
	xSphere.m_xSphereDesc.m_fRadius = 2.0f;
	Kelvo_PFX_Volume xSpheroid;
	xSpheroid.m_eType = Kelvo_Volume_Spheroid;
	xSpheroid.m_xSpheroidDesc = {1.0f, 2.0f, 3.0f};
	Kelvo_PFX_Volume xBox;
	xBox.m_eType = Kelvo_Volume_Cuboid;
	xBox.m_xCuboidDesc.m_xBB = Kelvo_Bounding_Box(-1, 1, 0, 4, 5, 6);
	W::Volume xExpected;
	xExpected.m_iType = 2;
	xExpected.m_afShape[0] = 2.0f;
	EXPECT_EQ(Filled(xSphere), W::VolumeRecord(xExpected));
	xExpected.m_iType = 3;
	xExpected.m_afShape[0] = 1.0f;
	xExpected.m_afShape[1] = 2.0f;
	xExpected.m_afShape[2] = 3.0f;
	EXPECT_EQ(Filled(xSpheroid), W::VolumeRecord(xExpected));
	const f32 afBox[6] = {-1, 1, 0, 4, 5, 6};
	xExpected.m_iType = 1;
	for (int k = 0; k < 6; ++k)
		xExpected.m_afShape[k] = afBox[k];
	EXPECT_EQ(Filled(xBox), W::VolumeRecord(xExpected));
}

TEST(Kelvo_PFX_VolumeTest, ARecordCutShortFailsAndChangesNothing)
{
	W::Volume xWritten;
	xWritten.m_iType = 3;
	xWritten.m_uFlags = W::kuSpawnOnSurface;
	for (const size_t uCut : {size_t(4), size_t(8), size_t(19)})
	{
		Bytes aucRecord = W::VolumeRecord(xWritten);
		aucRecord.resize(uCut);
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		Kelvo_PFX_Volume xVolume;
		xVolume.ProcessFromChunkBuffer(xCursor);
		EXPECT_TRUE(xCursor.Failed()) << uCut;
		EXPECT_EQ(xVolume.m_eType, Kelvo_Volume_Point) << uCut;
		EXPECT_EQ(xVolume.m_uFlags, 0u) << uCut;
	}
}
