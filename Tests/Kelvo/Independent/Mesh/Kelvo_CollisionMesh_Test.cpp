// Collision meshes: the stored form by version, flag upgrades of old data, material conversion, rays
// against polygons (quads, back faces, box and sphere answers), triangles for physics, and refusal of
// bad meshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Poly.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"

namespace
{
typedef Tool_CollisionMeshWriter MeshWriter;

// A unit quad in the plane z = 0 (vertices 0..3, normal of its first triangle along +Z) and a
// triangle in the plane z = 2.
MeshWriter::Mesh QuadAndTriangle(s32 iVersion)
{
	// Four vertices at z = 0 and three at z = 2 make indices 0 to 6 valid, so 7 is the first one
	// the refusal test can use as out of range.
	MeshWriter::Mesh x;
	x.m_iVersion = iVersion;
	x.m_xBox = Kelvo_Bounding_Box(0, 1, 0, 1, 0, 2);
	// The box has half-extents 0.5, 0.5 and 1, a half-diagonal of about 1.22. Storing 1.5 instead
	// lets a test tell the stored radius from one worked out from the box.
	x.m_fRadius = 1.5f;
	x.m_axVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}};
	// 0xFFFF in the fourth corner marks a polygon as a triangle; another value there makes it a
	// quad.
	x.m_axPolys = {MeshWriter::Poly{{0, 1, 2, 3}}, MeshWriter::Poly{{4, 5, 6, 0xFFFF}}};
	return x;
}

// Brings up the texture and material systems around each test and takes them down in reverse
// order. Loading a mesh converts its material indices through the material system, so that must be
// running before Read is called.
class Kelvo_CollisionMeshTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_Texture_Management::Initialise();
		Kelvo_Material_System::Initialise();
	}
	void TearDown() override
	{
		Kelvo_Material_System::Shutdown();
		Kelvo_Texture_Management::Shutdown();
	}
	// Writes the mesh, adds a marker word after it and reads the result back. uCut shortens the
	// bytes from the end, and the marker's 4 bytes go first, so a cut has to exceed 4 to reach the
	// mesh itself.
	static bool Read(Kelvo_CollisionMesh& rxMesh, const MeshWriter::Mesh& xStored, size_t uCut = 0)
	{
		Tool_ChunkWriter xOut;
		MeshWriter::Write(xOut, xStored);
		xOut.U32(0xC0FFEE); // what follows the mesh in its chunk
		const Test_Written xBytes(xOut);
		Kelvo_BE_Cursor xCursor = xBytes.Cursor(uCut);
		const bool bRead = rxMesh.ReadFromChunkStream(xCursor);
		// The marker is read only after a successful load, because a refused mesh makes no promise
		// about where the cursor stands. A reader that took one word too many or too few would
		// miss 0xC0FFEE here.
		EXPECT_TRUE(!bRead || xCursor.ReadU32() == 0xC0FFEE) << "the cursor stands after the mesh";
		return bRead;
	}
	// Builds a ray of length 100. uIgnore is a mask of polygon flags the ray passes through: the
	// default 8 touches none of the polygons used here, while 4 skips those whose effective flags
	// hold 4.
	static Kelvo_LOS_InputData Ray(const Kelvo_Vector_3& o, const Kelvo_Vector_3& d, u32 uFlags = 0, u32 uIgnore = 8)
	{
		Kelvo_LOS_InputData x;
		x.Initialise(o, d, 999, 100.0f, false, uIgnore);
		// Set after Initialise so that this value is the one that stands.
		x.m_uFlags = uFlags;
		return x;
	}

	Test_LogCapture m_xLog;
};

TEST_F(Kelvo_CollisionMeshTest, VersionsAndTheirFlagRules)
{
	// Stored flags and what they must become. Version 3 is translated bit by bit: 0x400 gives 1,
	// 0x200 gives 2, 0x20 gives 4 and 0x40 gives 8, so 0x260 becomes 2 + 4 + 8 = 14, while 0x80
	// gives nothing. In the version 4 row the overall flags stay and the polygon flags gain 0x300,
	// so 0x0030 becomes 0x0330. The rows from version 5 on come through unchanged.
	struct Case
	{
		s32 iVersion;
		u16 usStoredOverall, usStoredPoly;
		u16 usOverall, usPoly;
	} axCases[] = {
		{3, 0x600, 0x600, 3, 3},
		{3, 0x260, 0x0400, 14, 1},
		{3, 0x200, 0x0080, 2, 0},
		{4, 0x600, 0x0030, 0x600, 0x0330},
		{5, 0x600, 0x0030, 0x600, 0x0030},
		{8, 0x11, 0x22, 0x11, 0x22},
		{9, 0x11, 0x22, 0x11, 0x22},
	};
	for (const Case& c : axCases)
	{
		MeshWriter::Mesh xStored = QuadAndTriangle(c.iVersion);
		xStored.m_usOverallFlags = c.usStoredOverall;
		xStored.m_ausFlags = {c.usStoredPoly, c.usStoredPoly};
		// Responses are set in all the cases, yet only the version 9 row may end up with them; in
		// the older rows the array must stay null and the overall response 0.
		xStored.m_auResponses = {0x1111, 0x2222};
		xStored.m_uOverallMaterialResponse = 0x3333;
		Kelvo_CollisionMesh xMesh;
		ASSERT_TRUE(Read(xMesh, xStored)) << c.iVersion;
		EXPECT_EQ(xMesh.m_uNumberOfVertices, 7u);
		EXPECT_EQ(xMesh.m_uNumberOfPolys, 2u);
		EXPECT_EQ(xMesh.m_usOverallFlags, c.usOverall) << c.iVersion;
		EXPECT_EQ(xMesh.m_pusPolygonFlags[1], c.usPoly) << c.iVersion;
		EXPECT_EQ(xMesh.m_puMaterialResponseHashIDs != nullptr, c.iVersion >= 9) << c.iVersion;
		EXPECT_EQ(xMesh.m_uOverallMaterialResponse, c.iVersion >= 9 ? 0x3333u : 0u) << c.iVersion;
		EXPECT_EQ(xMesh.GetMesh(), &xMesh);
	}
	Kelvo_CollisionMesh xOld;
	// Only the version word is there, so the read can succeed only if it stops right after the
	// version. Reading a vertex count would run off the end.
	const u8 aucVersion2[] = {0, 0, 0, 2};
	Kelvo_BE_Cursor xCursor(aucVersion2, sizeof(aucVersion2));
	EXPECT_TRUE(xOld.ReadFromChunkStream(xCursor)) << "below version 3 the mesh stays empty";
	EXPECT_EQ(xOld.m_uNumberOfPolys, 0u);
	EXPECT_EQ(xOld.m_sOverallMaterial, -1);
}

// A version-3 mesh written out by hand: no response words, no trailing words; one triangle.
TEST_F(Kelvo_CollisionMeshTest, AVersion3MeshReadsFromHandMadeBytes)
{
	// These bytes do not pass through MeshWriter, so a layout mistake shared by the writer and the
	// reader cannot cancel itself out here.
	const u8 aucStored[] = {
		0, 0, 0, 3,	   // version
		0, 0, 0, 3,	   // vertices
		0, 0, 0, 1,	   // polygons
		0, 0, 0, 1,	   // per-polygon flags follow
		0, 0, 0, 0,	   // no material IDs
		0x02, 0x20,	   // overall flags 0x220: 0x200 gives 2, 0x20 adds 4
		0xFF, 0xFF,	   // overall material -1
		0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, // X 0..1
		0x00, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, // Y 0..1
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // Z 0..0, widened
		0x3F, 0x80, 0x00, 0x00,							// radius 1
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,				// (0, 0, 0)
		0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,		// (1, 0, 0)
		0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0,		// (0, 1, 0)
		0, 0, 0, 1, 0, 2, 0xFF, 0xFF,					// triangle 0 1 2
		0x04, 0x00,										// its flags: 0x400 gives 1
	};
	Kelvo_BE_Cursor xCursor(aucStored, sizeof(aucStored));
	Kelvo_CollisionMesh xMesh(xCursor);
	// Nothing may be left over: a version 3 mesh ends with its polygon flags.
	EXPECT_TRUE(xCursor.AtEnd());
	ASSERT_EQ(xMesh.m_uNumberOfPolys, 1u);
	EXPECT_EQ(xMesh.m_usOverallFlags, 6);
	EXPECT_EQ(xMesh.m_pusPolygonFlags[0], 1);
	// A zero in the material word means that no array exists at all, so code using the IDs has to
	// test the pointer first.
	EXPECT_EQ(xMesh.m_psMaterialIDs, nullptr);
	EXPECT_FALSE(xMesh.m_pxPolys[0].IsQuad());
	EXPECT_TRUE(Test_Near(xMesh.m_pxVertices[1], Kelvo_Vector_3(1, 0, 0), 0.0f));
	// The stored Z range is 0 to 0; loading moves the maximum up by 0.001 so that the box has some
	// thickness.
	EXPECT_FLOAT_EQ(xMesh.m_xBoundingBox.MaxZ, 0.001f);
	EXPECT_EQ(xMesh.m_fBoundingRadius, 1.0f);
}

TEST_F(Kelvo_CollisionMeshTest, AFlatStoredBoxIsWidenedAndMaterialsConverted)
{
	// Makes two conversion slots and fills only slot 1. The mesh's index 1 then becomes the global
	// ID 1000, index 0 finds an empty slot and becomes -1, and 1207 is already global. The list
	// must be ready before Read, since the conversion happens while loading.
	Kelvo_Material_System::NewConversionList(2);
	Kelvo_Material_System::CreateMaterial(1);
	MeshWriter::Mesh xStored = QuadAndTriangle(9);
	xStored.m_xBox = Kelvo_Bounding_Box(0, 1, 0, 1, 0, 0);
	xStored.m_sOverallMaterial = 1;
	xStored.m_asMaterials = {0, 1207};
	Kelvo_CollisionMesh xMesh;
	ASSERT_TRUE(Read(xMesh, xStored));
	EXPECT_FLOAT_EQ(xMesh.m_xBoundingBox.MaxZ, 0.001f);
	EXPECT_EQ(xMesh.m_fBoundingRadius, 1.5f) << "the stored radius stays";
	EXPECT_EQ(xMesh.m_sOverallMaterial, 1000);
	EXPECT_EQ(xMesh.m_psMaterialIDs[0], -1) << "an index without an entry";
	EXPECT_EQ(xMesh.m_psMaterialIDs[1], 1207) << "global IDs stay";
}

TEST_F(Kelvo_CollisionMeshTest, RaysHitPolygonsFromEitherSide)
{
	Kelvo_CollisionMesh xMesh;
	ASSERT_TRUE(Read(xMesh, QuadAndTriangle(9)));
	const Kelvo_Vector_3 P(0, 0, 0);
	const Kelvo_Matrix_3x3& I = Kelvo_Maths::IdentityMatrix3x3;
	// Only the quad's second triangle (2, 3, 0) lies under (0.2, 0.8): its first triangle's normal is
	// reported.
	Kelvo_LOS_OutputData xOut;
	// Reset puts the nearest distance back to the ray's full length. It is repeated before each
	// cast because xOut still holds the previous hit.
	xOut.Reset(100.0f);
	ASSERT_TRUE(xMesh.LOSTest(P, I, Ray(Kelvo_Vector_3(0.2f, 0.8f, -1), Kelvo_Vector_3(0, 0, 1)), xOut));
	EXPECT_FLOAT_EQ(xOut.m_fDistanceToIntersection, 1.0f);
	// The ray travels along +Z, the same way as the normal, so it strikes the back of the quad.
	// The normal is reported as it is, not turned to face the ray.
	EXPECT_TRUE(Test_Near(xOut.m_xNormal, Kelvo_Vector_3(0, 0, 1), 0.0f));
	EXPECT_EQ(xOut.m_sMaterialID, -1);
	// From behind (+Z side towards the triangle at z = 2, whose front faces +Z too): still a hit.
	xOut.Reset(100.0f);
	// The start at z = 1 has the quad behind it and the triangle ahead at z = 2, so the distance
	// is 2 - 1 = 1.
	ASSERT_TRUE(xMesh.LOSTest(P, I, Ray(Kelvo_Vector_3(0.2f, 0.2f, 1), Kelvo_Vector_3(0, 0, 1)), xOut));
	EXPECT_FLOAT_EQ(xOut.m_fDistanceToIntersection, 1.0f);
	// Both sphere-only and box-only: the sphere answers (radius 1.5 about the box centre).
	xOut.Reset(100.0f);
	// The sphere's centre is (0.5, 0.5, 1), so its near side is at z = 1 - 1.5 = -0.5, which is
	// 4.5 from the start at -5. The box begins at z = 0 and would give 5, so the distance shows
	// which shape answered.
	ASSERT_TRUE(xMesh.LOSTest(P, I,
							  Ray(Kelvo_Vector_3(0.5f, 0.5f, -5), Kelvo_Vector_3(0, 0, 1),
								  Kelvo_LOS_InputData::kuBoundingBoxOnly | Kelvo_LOS_InputData::kuBoundingSphereOnly),
							  xOut));
	EXPECT_FLOAT_EQ(xOut.m_fDistanceToIntersection, 4.5f);
	xOut.Reset(100.0f);
	ASSERT_TRUE(xMesh.LOSTest(P, I, Ray(Kelvo_Vector_3(0.5f, 0.5f, -5), Kelvo_Vector_3(0, 0, 1),
										Kelvo_LOS_InputData::kuBoundingBoxOnly),
							  xOut));
	EXPECT_FLOAT_EQ(xOut.m_fDistanceToIntersection, 5.0f);
	// A ray through the box that meets no polygon.
	xOut.Reset(100.0f);
	EXPECT_FALSE(xMesh.LOSTest(P, I, Ray(Kelvo_Vector_3(-1, 0.5f, 1), Kelvo_Vector_3(1, 0, 0)), xOut));
	// A miss must leave the output as Reset set it, so that one output can gather the nearest hit
	// over several meshes.
	EXPECT_EQ(xOut.m_fDistanceToIntersection, 100.0f);
}

TEST_F(Kelvo_CollisionMeshTest, MaterialFlagsShapeTrianglesAndRays)
{
	Kelvo_Material_System::NewConversionList(1);
	Kelvo_Material_System::CreateMaterial(0);
	// This material flag makes the polygons using the material carry the effective flag 4, which
	// leaves them out of the physics triangles but not out of the rays.
	Kelvo_Material_System::GetMaterial(1000)->m_uMaterialFlags = 0x200000;
	MeshWriter::Mesh xStored = QuadAndTriangle(9);
	xStored.m_asMaterials = {0, -1};
	Kelvo_CollisionMesh xMesh;
	ASSERT_TRUE(Read(xMesh, xStored));
	EXPECT_EQ(xMesh.GetEffectivePolyFlags(0), 4);
	Kelvo_Collision_Poly axPolys[4];
	// FillPolyArray gets the address of this pointer, so it is set back to the start of the array
	// before each later call.
	Kelvo_Collision_Poly* pxCursor = axPolys;
	EXPECT_EQ(xMesh.FillPolyArray(4, &pxCursor, Kelvo_Vector_3(0, 10, 0), nullptr), 1) << "the quad is left out";
	// The offset (0, 10, 0) is added to the vertices: the triangle's first vertex (0, 0, 2) comes
	// out as (0, 10, 2).
	EXPECT_TRUE(Test_Near(axPolys[0].Vertex[0], Kelvo_Vector_3(0, 10, 2), 0.0f));
	Kelvo_LOS_OutputData xOut;
	xOut.Reset(100.0f);
	ASSERT_TRUE(xMesh.LOSTest(Kelvo_Vector_3(0, 0, 0), Kelvo_Maths::IdentityMatrix3x3,
							  Ray(Kelvo_Vector_3(0.2f, 0.2f, -1), Kelvo_Vector_3(0, 0, 1)), xOut));
	EXPECT_EQ(xOut.m_usPolyFlags, 4) << "rays still meet it";
	EXPECT_EQ(xOut.m_sMaterialID, 1000);
	xOut.Reset(100.0f);
	ASSERT_TRUE(xMesh.LOSTest(Kelvo_Vector_3(0, 0, 0), Kelvo_Maths::IdentityMatrix3x3,
							  Ray(Kelvo_Vector_3(0.2f, 0.2f, -1), Kelvo_Vector_3(0, 0, 1), 0, 4), xOut));
	// With the quad skipped, the ray goes on from z = -1 to the triangle at z = 2, a distance of
	// 3.
	EXPECT_FLOAT_EQ(xOut.m_fDistanceToIntersection, 3.0f) << "unless 4 is ignored";

	// The mesh is not loaded again, so the quad's return below shows that material flags are
	// looked up when triangles are asked for, not stored at load time.
	Kelvo_Material_System::GetMaterial(1000)->m_uMaterialFlags = 0;
	pxCursor = axPolys;
	// The quad alone yields two triangles and fills the room for 2, so the triangle at z = 2 is
	// left off. With room for 4, the call further down returns all 3.
	EXPECT_EQ(xMesh.FillPolyArray(2, &pxCursor, Kelvo_Vector_3(0, 0, 0), nullptr), 2);
	// The second half of the quad is (2, 3, 0), so its middle corner is vertex 3 at (0, 1, 0).
	EXPECT_TRUE(Test_Near(axPolys[1].Vertex[1], Kelvo_Vector_3(0, 1, 0), 0.0f)) << "the quad's second triangle";
	pxCursor = axPolys;
	EXPECT_EQ(xMesh.FillPolyArray(4, &pxCursor, Kelvo_Vector_3(0, 0, 0), nullptr), 3);
}

TEST_F(Kelvo_CollisionMeshTest, BadMeshesAreRefusedWithALogLine)
{
	// A usVertex of 0 means that no index is changed and only the cut applies. The first 4 in each
	// uCut covers the marker word that Read adds behind the mesh.
	struct Case
	{
		const char* szWhat;
		u16 usVertex;
		int iCorner;
		size_t uCut;
	} axCases[] = {
		{"a vertex index beyond the vertices", 7, 1, 0},
		{"a quad's fourth index beyond them", 9, 3, 0},
		{"cut inside the polygons", 0, 0, 4 + 4 + 8 + 8},
		{"cut in the trailing count", 0, 0, 4 + 2},
	};
	for (const Case& c : axCases)
	{
		MeshWriter::Mesh xStored = QuadAndTriangle(9);
		// Corner 3 is tried on the quad, since in the triangle that place holds the 0xFFFF mark;
		// the other corner is tried on the triangle.
		if (c.usVertex)
			xStored.m_axPolys[c.iCorner == 3 ? 0 : 1].m_ausVertex[c.iCorner] = c.usVertex;
		// Drops lines left by the previous case, so that the check for exactly one line counts
		// this refusal alone.
		m_xLog.Clear();
		Kelvo_CollisionMesh xMesh;
		EXPECT_FALSE(Read(xMesh, xStored, c.uCut)) << c.szWhat;
		// A refused mesh has to be as empty as a new one, with no half-read arrays or counts left
		// for later calls to walk over.
		EXPECT_EQ(xMesh.m_uNumberOfPolys, 0u) << c.szWhat;
		EXPECT_EQ(xMesh.m_pxVertices, nullptr) << c.szWhat;
		ASSERT_EQ(m_xLog.Lines().size(), 1u) << c.szWhat;
		EXPECT_NE(m_xLog.Lines()[0].find("Collision mesh refused"), std::string::npos);
	}
	// Counts far beyond the bytes left: refused before anything is allocated.
	Tool_ChunkWriter xOut;
	MeshWriter::Write(xOut, QuadAndTriangle(9));
	// Overwrites the vertex count, which follows the 4-byte version. At 12 bytes a vertex,
	// 0x40000000 vertices need 3 * 2^32 bytes, which wraps to 0 in 32 bits, so the count must be
	// checked without such a product.
	xOut.PatchU32(Test_Written::kuFileHeader + 4, 0x40000000u);
	const Test_Written xBytes(xOut);
	Kelvo_BE_Cursor xCursor = xBytes.Cursor();
	Kelvo_CollisionMesh xMesh;
	EXPECT_FALSE(xMesh.ReadFromChunkStream(xCursor));
}
} // namespace
