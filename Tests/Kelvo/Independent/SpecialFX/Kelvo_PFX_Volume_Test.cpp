// The emission volume's random points, drawn in order from the generator given, and its record: read from and written to chunk buffers and streams for each type, the
// cursor moved by the record's size, a record cut short refused, and a type outside the four read and
// written as its 8-byte head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_RandomGenerator.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

namespace
{
typedef Tool_ParticleEffectWriter EffectWriter;
typedef std::vector<u8> Bytes;

// The buffer is the record's size plus four spare bytes of 0xEE. FillInChunkBuffer moves the
// cursor it is given, and the result is cut to that distance, so a cursor moved too far or too
// little shows up as a wrong length when records are compared.
Bytes Filled(const Kelvo_PFX_Volume& rxVolume)
{
	Bytes aucOut(rxVolume.GetChunkBufferSize() + 4, 0xEE);
	char* pcCursor = reinterpret_cast<char*>(aucOut.data());
	rxVolume.FillInChunkBuffer(pcCursor);
	aucOut.resize(size_t(pcCursor - reinterpret_cast<char*>(aucOut.data())));
	return aucOut;
}

// The 64 zero bytes leave room for the largest record, the box's 32. The cut to the stream's
// position makes the length part of the comparison here too.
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
	// Paired by index with aiTypes: the 8-byte head plus 4 bytes for each float of the shape. A
	// box has six floats (32), a sphere one (12), a spheroid three (20); types 0, 4 and -1 have
	// the head alone.
	const u32 auSizes[] = {8, 32, 12, 20, 8, 8};
	const s32 aiTypes[] = {0, 1, 2, 3, 4, -1};
	for (int i = 0; i < 6; ++i)
	{
		EffectWriter::Volume xWritten;
		xWritten.m_iType = aiTypes[i];
		xWritten.m_uFlags = EffectWriter::kuSpawnOnSurface | EffectWriter::kuUseOrientation;
		// The values run from 0.5 to 3.0 and all differ, so two floats read or written in the
		// wrong order cannot compare equal.
		for (int k = 0; k < 6; ++k)
			xWritten.m_afShape[k] = f32(k + 1) * 0.5f;
		Bytes aucRecord = EffectWriter::VolumeRecord(xWritten);
		// One byte more than the record: the reader must leave exactly this byte unread. It is
		// taken off again before the written records are compared.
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
	// The loop above would still pass if reader and writer mixed up two fields in the same way.
	// Here the fields are set by name and only the writer runs, against a record built separately.
	Kelvo_PFX_Volume xSphere;
	xSphere.m_eType = Kelvo_Volume_Sphere;
	xSphere.m_xSphereDesc.m_fRadius = 2.0f;
	Kelvo_PFX_Volume xSpheroid;
	xSpheroid.m_eType = Kelvo_Volume_Spheroid;
	xSpheroid.m_xSpheroidDesc = {1.0f, 2.0f, 3.0f};
	Kelvo_PFX_Volume xBox;
	xBox.m_eType = Kelvo_Volume_Cuboid;
	// The bounds go in pairs by axis, low then high: x from -1 to 1, y from 0 to 4, z from 5 to 6.
	xBox.m_xCuboidDesc.m_xBB = Kelvo_Bounding_Box(-1, 1, 0, 4, 5, 6);
	EffectWriter::Volume xExpected;
	xExpected.m_iType = 2;
	xExpected.m_afShape[0] = 2.0f;
	EXPECT_EQ(Filled(xSphere), EffectWriter::VolumeRecord(xExpected));
	xExpected.m_iType = 3;
	xExpected.m_afShape[0] = 1.0f;
	xExpected.m_afShape[1] = 2.0f;
	xExpected.m_afShape[2] = 3.0f;
	EXPECT_EQ(Filled(xSpheroid), EffectWriter::VolumeRecord(xExpected));
	const f32 afBox[6] = {-1, 1, 0, 4, 5, 6};
	xExpected.m_iType = 1;
	for (int k = 0; k < 6; ++k)
		xExpected.m_afShape[k] = afBox[k];
	EXPECT_EQ(Filled(xBox), EffectWriter::VolumeRecord(xExpected));
}

TEST(Kelvo_PFX_VolumeTest, ARecordCutShortFailsAndChangesNothing)
{
	EffectWriter::Volume xWritten;
	xWritten.m_iType = 3;
	xWritten.m_uFlags = EffectWriter::kuSpawnOnSurface;
	// A spheroid's record is 20 bytes: 4 ends inside the head, 8 has the whole head but no shape,
	// and 19 lacks just the last byte.
	for (const size_t uCut : {size_t(4), size_t(8), size_t(19)})
	{
		Bytes aucRecord = EffectWriter::VolumeRecord(xWritten);
		aucRecord.resize(uCut);
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		Kelvo_PFX_Volume xVolume;
		xVolume.ProcessFromChunkBuffer(xCursor);
		EXPECT_TRUE(xCursor.Failed()) << uCut;
		// With 8 or 19 bytes the type and flags could be read, yet the volume must keep its
		// constructed values. The reader may therefore store nothing until the whole record has
		// been read.
		EXPECT_EQ(xVolume.m_eType, Kelvo_Volume_Point) << uCut;
		EXPECT_EQ(xVolume.m_uFlags, 0u) << uCut;
	}
}

namespace
{
// The values go in through the box's six floats whatever the type, which relies on the sphere's
// radius and the spheroid's three radii lying over the first of them. At most six values fit.
Kelvo_PFX_Volume Shape(Kelvo_Volume_Type eType, std::initializer_list<f32> afShape, bool bSurface)
{
	Kelvo_PFX_Volume xVolume;
	xVolume.m_eType = eType;
	xVolume.m_uFlags = bSurface ? Kelvo_PFX_Volume::kuSpawnOnSurface : 0u;
	u32 i = 0;
	for (f32 f : afShape)
		xVolume.m_xCuboidDesc.m_xBB.m_fElement[i++] = f;
	return xVolume;
}

// Divides a draw by 2 to the power 31, so a draw of 1073741824 gives 0.5. The replayed points
// match only while the volume scales its draws in the same way.
f32 Unit(Kelvo_RandomGenerator& rxGenerator) { return f32(rxGenerator.Next()) / 2147483648.0f; }
} // namespace

// Spheres and spheroids by rejection: on the surface exactly, or inside; a box's surface with one
// coordinate on a bound, each face about as often; a point (or an unknown type) draws nothing.
TEST(Kelvo_PFX_VolumeTest, PointsLieInOrOnEachVolume)
{
	// Fixed seeds make the samples the same on each run, so the tolerance on the face counts
	// cannot fail by chance now and then.
	Kelvo_RandomGenerator xGenerator(1234, 5678);
	Kelvo_Vector_3 p;
	for (int i = 0; i < 500; ++i)
	{
		Shape(Kelvo_Volume_Sphere, {2.0f}, true).GeneratePointInVolume(xGenerator, p);
		EXPECT_NEAR(std::sqrt(p * p), 2.0f, 1e-5f);
		Shape(Kelvo_Volume_Sphere, {2.0f}, false).GeneratePointInVolume(xGenerator, p);
		EXPECT_LE(std::sqrt(p * p), 2.0f + 1e-6f);
		Shape(Kelvo_Volume_Spheroid, {1.0f, 2.0f, 3.0f}, true).GeneratePointInVolume(xGenerator, p);
		// The spheroid's equation, with 4 and 9 as the squares of the radii 2 and 3: the sum is 1
		// on the surface and less inside.
		EXPECT_NEAR(p.x * p.x + p.y * p.y / 4.0f + p.z * p.z / 9.0f, 1.0f, 1e-5f);
		Shape(Kelvo_Volume_Spheroid, {1.0f, 2.0f, 3.0f}, false).GeneratePointInVolume(xGenerator, p);
		EXPECT_LE(p.x * p.x + p.y * p.y / 4.0f + p.z * p.z / 9.0f, 1.0f + 1e-5f);
	}

	const Kelvo_PFX_Volume xBox = Shape(Kelvo_Volume_Cuboid, {-1.0f, 1.0f, 0.0f, 4.0f, 5.0f, 6.0f}, true);
	int aiFaces[6] = {};
	for (int i = 0; i < 6000; ++i)
	{
		xBox.GeneratePointInVolume(xGenerator, p);
		const f32 afCoord[3] = {p.x, p.y, p.z};
		// A face's index is twice its axis plus 0 for the low or 1 for the high bound, so y = 4 is
		// face 3. The comparison is exact because a surface point must take the bound itself; -1
		// means no face was hit.
		int iOnBound = -1;
		for (int iAxis = 0; iAxis < 3; ++iAxis)
			for (int iEnd = 0; iEnd < 2; ++iEnd)
				if (afCoord[iAxis] == xBox.m_xCuboidDesc.m_xBB.m_fElement[2 * iAxis + iEnd])
					iOnBound = 2 * iAxis + iEnd;
		ASSERT_GE(iOnBound, 0) << p.x << " " << p.y << " " << p.z;
		EXPECT_TRUE(Kelvo_Bounding_Box(-1, 1, 0, 4, 5, 6).Contains(p));
		++aiFaces[iOnBound];
	}
	// 6000 points over six faces give 1000 each, and 150 is about five standard deviations.
	// Choosing faces by area would fail: the z faces would get about 1714 each and the y faces
	// about 429.
	for (int iFace : aiFaces)
		EXPECT_NEAR(iFace, 1000, 150);

	for (Kelvo_Volume_Type eType : {Kelvo_Volume_Point, Kelvo_Volume_Type(7)})
	{
		// The copy keeps the state from before the call, so the next raw values agree only if the
		// call drew nothing. The point starts at 5, 5, 5 to show that the zeros are really
		// written.
		Kelvo_RandomGenerator xCopy = xGenerator;
		p = Kelvo_Vector_3(5, 5, 5);
		Shape(eType, {1.0f, 2.0f, 3.0f}, true).GeneratePointInVolume(xGenerator, p);
		EXPECT_EQ(p, Kelvo_Vector_3(0, 0, 0));
		EXPECT_EQ(xGenerator.NextRaw(), xCopy.NextRaw()) << "no draw";
	}
}

// The draws in their order: a filled box x, y, z; a box surface the face, then the two free axes.
TEST(Kelvo_PFX_VolumeTest, BoxesDrawInTheirOrder)
{
	Kelvo_RandomGenerator xGenerator(99, 7), xReplay = xGenerator;
	Kelvo_Vector_3 p;
	Shape(Kelvo_Volume_Cuboid, {-1.0f, 1.0f, 0.0f, 4.0f, 5.0f, 6.0f}, false).GeneratePointInVolume(xGenerator, p);
	// Separate declarators are evaluated from left to right, which fixes x, y, z as the order of
	// the draws; arguments of one call would have no such guarantee.
	const f32 tx = Unit(xReplay), ty = Unit(xReplay), tz = Unit(xReplay);
	EXPECT_EQ(p, Kelvo_Vector_3(-1.0f + 2.0f * tx, 4.0f * ty, 5.0f + tz));

	Shape(Kelvo_Volume_Cuboid, {-1.0f, 1.0f, 0.0f, 4.0f, 5.0f, 6.0f}, true).GeneratePointInVolume(xGenerator, p);
	const u32 uFace = xReplay.Next() % 6;
	const f32 t1 = Unit(xReplay), t2 = Unit(xReplay);
	const f32 afBounds[6] = {-1.0f, 1.0f, 0.0f, 4.0f, 5.0f, 6.0f};
	f32 afExpected[3];
	f32 afDraws[2] = {t1, t2};
	int iDraw = 0;
	// Only the free axes use up a draw. For face 3 the axis is 1, so y is the bound 4, x is -1 + 2
	// * t1 and z is 5 + t2.
	for (u32 uAxis = 0; uAxis < 3; ++uAxis)
		afExpected[uAxis] = uFace / 2 == uAxis ? afBounds[uFace]
											   : afBounds[2 * uAxis] + (afBounds[2 * uAxis + 1] - afBounds[2 * uAxis]) * afDraws[iDraw++];
	EXPECT_EQ(p, Kelvo_Vector_3(afExpected[0], afExpected[1], afExpected[2]));
	// Equal states after both boxes show that neither took a draw beyond the three replayed for
	// it.
	EXPECT_EQ(xGenerator.NextRaw(), xReplay.NextRaw());
}

// The file reader takes the same record as the chunk-buffer reader.
TEST(Kelvo_PFX_VolumeTest, TheFileReaderReadsTheSameRecord)
{
	EffectWriter::Volume xSpec;
	xSpec.m_iType = Kelvo_Volume_Cuboid;
	xSpec.m_uFlags = EffectWriter::kuSpawnOnSurface;
	const f32 afBox[6] = {-1, 1, 0, 4, 5, 6};
	std::copy(afBox, afBox + 6, xSpec.m_afShape);
	const Bytes aucRecord = EffectWriter::VolumeRecord(xSpec);
	Test_Disc xDisc;
	xDisc.Write("volume.bin", aucRecord);
	const int iFile = Kelvo_FileAccess::Open("volume.bin");
	ASSERT_GE(iFile, 0);
	Kelvo_PFX_Volume xFromFile;
	EXPECT_TRUE(xFromFile.ProcessFromFileHandle(iFile));
	// The 8-byte head and the box's 24 bytes, which is the whole file, so the next read has
	// nothing to take.
	EXPECT_EQ(Kelvo_FileAccess::GetFilePosition(iFile), 32u);
	EXPECT_FALSE(xFromFile.ProcessFromFileHandle(iFile)) << "nothing left";
	Kelvo_FileAccess::Close(iFile);
	// Compared after the failed second read, so it also shows that the failure left the volume as
	// it was.
	EXPECT_EQ(Filled(xFromFile), aucRecord);
	EXPECT_TRUE(xFromFile.SpawnsOnSurface());
}
