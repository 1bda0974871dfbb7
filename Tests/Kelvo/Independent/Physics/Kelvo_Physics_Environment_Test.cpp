// The static collision world read from a level's PHEN chunk through the chunk loader: the chunk's
// layout and padding, refusal of other versions and of every bad count and offset, triangle and
// vertex identifiers, filling caches, and lines of sight.
#include <gtest/gtest.h>

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tests/Support/Test_Written.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Kelvo_AVector3 V;
typedef Tool_PhysicsEnvironmentWriter Writer;

const Kelvo_Physics_Zone& Zone() { return Kelvo_Physics_Environment::s_xZone; }

// The smallest world: one sector holding the triangle (0,0,0) (1,0,0) (0,0,1), front up.
Writer OneTriangle(u8 ucConvexity = 0)
{
	Writer xWorld;
	xWorld.AddTriangle(V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1), 0, 0, ucConvexity);
	return xWorld;
}

TEST(Kelvo_Physics_Environment, TheSmallestChunkHasTheBytesTheLayoutGives)
{
	Tool_ChunkWriter xChunk;
	OneTriangle(0x20).Write(xChunk);
	const u8 aucWanted[] = {
		'N', 'E', 'H', 'P', 0, 0, 0, 176, 0, 0, 0, 6, 0, 0, 0, 0, // header: size 40 + 136, version 6
		0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, // S V F P M D
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,							 // sector: faces 0.., vertices 0.., 1 face, leaf tree
		0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, // its root box
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,										 // flag and material offsets, flags, padding
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // vertices
		0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,								 //
		0, 0, 0, 1, 0, 2, 0xFF, 0xFF,											 // the face
		0x20, 0, 0, 0,															 // its convexity, padded
		0, 0, 0, 0,																 // polygon flags, padded
		0, 0, 0, 0,																 // material indices, padded
		0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, // sectors tree
	};
	EXPECT_EQ(Test_Written(xChunk).Bytes(), std::vector<u8>(aucWanted, aucWanted + sizeof(aucWanted)));

	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(OneTriangle(0x20)));
	EXPECT_EQ(Zone().m_uTotalNumberOfVertices, 3u);
	EXPECT_EQ(Zone().m_pxFaceFlags[0].m_ucFlags, 0x20);
	EXPECT_TRUE(Test_Near(Kelvo_Physics_Environment::GetFaceVertex(0, 1), V(1, 0, 0)));
}

// Face flags, polygon flags and material indices are each padded to 4 bytes; header flag bit 0 puts
// M skipped words before the material indices.
TEST(Kelvo_Physics_Environment, EachBlockIsPaddedToWholeWordsAndTheSkippedBlockIsPassedOver)
{
	struct
	{
		u32 m_uFaces;
		bool m_bSkippedBlock;
		u32 m_uFlagPadding, m_uPolygonFlagPadding, m_uMaterialPadding;
	} axCases[] = {
		{5, false, 3, 2, 2}, // F = 5: 3 bytes after the convexity bytes; P = M = 5: 2 after each
		{4, false, 0, 0, 0},
		{2, true, 2, 0, 0},
		{3, true, 1, 2, 2},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_uFaces);
		Writer xWorld;
		xWorld.m_uFlags = c.m_bSkippedBlock ? 1 : 0;
		for (u32 f = 0; f < c.m_uFaces; ++f)
			xWorld.AddFloor(f32(f), f32(f) + 1, 0, 1, 0, u16(0x10 + f));
		Tool_ChunkWriter xChunk;
		Writer::Layout xLayout;
		xWorld.Write(xChunk, &xLayout);
		EXPECT_EQ(xLayout.m_uPolygonFlags - xLayout.m_uFaceFlags, c.m_uFaces + c.m_uFlagPadding);
		EXPECT_EQ(xLayout.m_uMaterials - xLayout.m_uPolygonFlags,
				  2 * c.m_uFaces + c.m_uPolygonFlagPadding + (c.m_bSkippedBlock ? 4 * c.m_uFaces : 0));
		EXPECT_EQ(xLayout.m_uSectorsTree - xLayout.m_uMaterials, 2 * c.m_uFaces + c.m_uMaterialPadding);

		Test_StaticWorld xLevel;
		ASSERT_TRUE(xLevel.Load(xWorld));
		ASSERT_EQ(Zone().m_uTotalNumberOfPolygonFlags, c.m_uFaces);
		EXPECT_EQ(Zone().m_pusPolygonFlags[c.m_uFaces - 1], 0x10 + c.m_uFaces - 1) << "the blocks line up";
		EXPECT_EQ(Kelvo_Physics_Environment::GetFaceFlags((c.m_uFaces - 1) << 1), 0x10 + c.m_uFaces - 1);
	}
}

TEST(Kelvo_Physics_Environment, AChunkOfAnotherVersionIsRefusedAndNoSectorsMeansAnEmptyWorld)
{
	Test_StaticWorld xLevel;
	Writer xWorld = OneTriangle();
	xWorld.m_iVersion = 5;
	EXPECT_FALSE(xLevel.Load(xWorld));
	EXPECT_NE(xLevel.LoadLog().find("PHEN"), std::string::npos) << xLevel.LoadLog();

	EXPECT_FALSE(xLevel.Load(Writer()));
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.Update(Kelvo_Bounding_Box(-100, 100, -100, 100, -100, 100), 0.0f);
	EXPECT_EQ(xCache.GetFaceList(), nullptr);
	Kelvo_LOS_InputData xInput;
	xInput.Initialise(V3(0, -1, 0), V3(0, 1, 0), 999, 10.0f);
	EXPECT_FALSE(Kelvo_LOS::TestAgainstEnvironment(&xInput)->m_bHitEnvironment);
}

// Two sectors with no slack in any table, so that every count or offset made larger points past
// what the chunk holds: a floor and a ramp, then a step (five faces) and a triangle.
std::vector<u8> TightLevel(u32& ruPhen, Writer::Layout& rxLayout)
{
	Writer xWorld;
	xWorld.m_axMaterials.resize(2);
	xWorld.AddFloor(-4, 0, -4, 4, 0);
	xWorld.AddRamp(0, 4, -4, 4, 0, -1);
	xWorld.NewSector();
	xWorld.AddStep(10, 12, 0, 2, -0.5f, 0);
	xWorld.AddTriangle(V3(20, 0, 0), V3(21, 0, 0), V3(20, 0, 1), 0, 1);
	return xWorld.LevelFile(&ruPhen, &rxLayout);
}

void PatchU32(std::vector<u8>& aucBytes, u32 uAt, u32 u)
{
	for (u32 i = 0; i < 4; ++i)
		aucBytes[uAt + i] = u8(u >> (24 - 8 * i));
}

u32 ReadU32(const std::vector<u8>& aucBytes, u32 uAt)
{
	return u32(aucBytes[uAt]) << 24 | u32(aucBytes[uAt + 1]) << 16 | u32(aucBytes[uAt + 2]) << 8 | aucBytes[uAt + 3];
}

TEST(Kelvo_Physics_Environment, EveryCountAndOffsetOffByOneOrAbsurdlyLargeIsRefused)
{
	u32 uPhen = 0;
	Writer::Layout xLayout;
	const std::vector<u8> aucGood = TightLevel(uPhen, xLayout);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.LoadBytes(aucGood));
	ASSERT_EQ(Zone().m_uNumberOfSectors, 2u);

	const u32 uLastSector = uPhen + Writer::kuHeaderSize + Writer::kuSectorRecordSize;
	struct Field
	{
		const char* m_szName;
		u32 m_uAt;
	} axFields[] = {
		{"sectors S", uPhen + 16},
		{"vertices V", uPhen + 20},
		{"faces F", uPhen + 24},
		{"polygon flags P", uPhen + 28},
		{"material IDs M", uPhen + 32},
		{"double nodes D", uPhen + 36},
		{"sector face offset", uLastSector + 0},
		{"sector vertex offset", uLastSector + 4},
		{"sector face count", uLastSector + 8},
		{"face tree node count", uLastSector + 12},
		{"first sector's face tree node count", uPhen + Writer::kuHeaderSize + 12},
		{"sector polygon-flag offset", uLastSector + 40},
		{"sector material offset", uLastSector + 44},
		{"sectors tree node count", uPhen + xLayout.m_uSectorsTree},
	};
	for (const Field& rxField : axFields)
		for (const bool bAbsurd : {false, true})
		{
			SCOPED_TRACE(std::string(rxField.m_szName) + (bAbsurd ? ", absurd" : ", plus one"));
			std::vector<u8> aucBad = aucGood;
			PatchU32(aucBad, rxField.m_uAt, bAbsurd ? 0xFFFFFFF0u : ReadU32(aucGood, rxField.m_uAt) + 1);
			EXPECT_FALSE(xLevel.LoadBytes(aucBad));
			EXPECT_EQ(Zone().m_pxVertices, nullptr);
		}
	// The last face's highest vertex number, and a vertex number far beyond the array.
	const u32 uLastFace = uPhen + xLayout.m_uFaces + 7 * 8;
	for (const u8 ucNumber : {u8(aucGood[uLastFace + 5] + 1), u8(0xFE)})
	{
		std::vector<u8> aucBad = aucGood;
		aucBad[uLastFace + 4] = ucNumber == 0xFE ? 0xFF : 0;
		aucBad[uLastFace + 5] = ucNumber;
		EXPECT_FALSE(xLevel.LoadBytes(aucBad)) << int(ucNumber);
	}
	// One node fewer in the last face tree: its leaves still fit its faces, but the trees no longer
	// add up to D.
	std::vector<u8> aucFewer = aucGood;
	PatchU32(aucFewer, uLastSector + 12, ReadU32(aucGood, uLastSector + 12) - 1);
	EXPECT_FALSE(xLevel.LoadBytes(aucFewer));
	EXPECT_NE(xLevel.LoadLog().find("node count does not match"), std::string::npos);
	EXPECT_NE(xLevel.LoadLog().find("PHEN refused"), std::string::npos) << xLevel.LoadLog();
	// A cut chunk: its size beyond the end of the file.
	std::vector<u8> aucCut(aucGood.begin(), aucGood.begin() + uPhen + 100);
	EXPECT_FALSE(xLevel.LoadBytes(aucCut));
	ASSERT_TRUE(xLevel.LoadBytes(aucGood)) << "the good level still loads";
}

// A sector's face tree leaf beyond its faces, and a sector without faces, whose one-leaf tree reports
// leaf 0: the face lookups check the leaf.
TEST(Kelvo_Physics_Environment, ASectorWithoutFacesIsAcceptedAndItsLeafFindsNothing)
{
	Writer xWorld;
	xWorld.NewSector();
	xWorld.NewSector();
	xWorld.AddFloor(-1, 1, -1, 1, 0);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	EXPECT_EQ(Zone().m_pxSectors[0].m_uNumberOfFaces, 0u);
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.Update(Kelvo_Bounding_Box(-2, 2, -2, 2, -2, 2), 0.0f);
	u32 uFaces = 0;
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext, ++uFaces)
		EXPECT_EQ(px->m_uFaceID >> 16, 1u);
	EXPECT_EQ(uFaces, 2u);
}

std::vector<u32> CachedFaceIDs(const Kelvo_Physics_EnvironmentCache& xCache)
{
	std::vector<u32> auIDs;
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext)
		auIDs.push_back(px->m_uFaceID);
	std::sort(auIDs.begin(), auIDs.end());
	return auIDs;
}

TEST(Kelvo_Physics_Environment, AQuadsSecondTriangleIsTheFirstsIdentifierPlusOneWithCornersC2C3C0)
{
	Writer xWorld;
	xWorld.NewSector();
	xWorld.AddQuad(V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1));
	xWorld.NewSector();
	xWorld.AddTriangle(V3(5, 0, 0), V3(6, 0, 0), V3(5, 0, 1));
	xWorld.AddQuad(V3(7, 0, 0), V3(8, 0, 0), V3(8, 0, 1), V3(7, 0, 1));
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.Update(Kelvo_Bounding_Box(-10, 10, -1, 1, -10, 10), 0.0f);
	const std::vector<u32> auIDs = CachedFaceIDs(xCache);
	// Sector 0: the quad's two triangles; sector 1: the triangle alone, then the quad (face 1).
	const std::vector<u32> auWanted = {0x00000, 0x00001, 0x10000, 0x10002, 0x10003};
	EXPECT_EQ(auIDs, auWanted);
	EXPECT_TRUE(Test_Near(Kelvo_Physics_Environment::GetFaceVertex(1, 0), V(1, 0, 1)));
	EXPECT_TRUE(Test_Near(Kelvo_Physics_Environment::GetFaceVertex(1, 1), V(0, 0, 1)));
	EXPECT_TRUE(Test_Near(Kelvo_Physics_Environment::GetFaceVertex(1, 2), V(0, 0, 0)));
	EXPECT_TRUE(Test_Near(Kelvo_Physics_Environment::GetVertex(0x10001), V(6, 0, 0)));
}
} // namespace
