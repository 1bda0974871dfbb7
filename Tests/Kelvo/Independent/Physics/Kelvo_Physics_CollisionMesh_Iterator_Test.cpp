// The triangle walk over a collision mesh: one triangle per triangle polygon, two per quad, and the
// polygon's flags or the mesh's overall flags.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionMesh_Iterator.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"

namespace
{
// Builds a small mesh in memory, writes it out as chunk bytes, reads it back through the mesh's
// own loader and then walks the result, so the walk runs on loaded data. The loop relies on
// GetCurrentTri returning false past the last triangle, and flags are read at the same position as
// the triangle.
typedef Kelvo_AVector3 V;

// Returns void because ASSERT_TRUE leaves the function without a value when it fails; that ends
// this helper only, not the test that called it.
void ReadMesh(Kelvo_CollisionMesh& rxMesh, const std::vector<u16>& ausFlags)
{
	Tool_CollisionMeshWriter::Mesh xMesh;
	xMesh.m_usOverallFlags = 0x0040;
	xMesh.m_axVertices = {Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), Kelvo_Vector_3(1, 0, 1),
						  Kelvo_Vector_3(0, 0, 1), Kelvo_Vector_3(5, 5, 5)};
	// A fourth index of 0xFFFF marks a triangle, so these two polygons should give 2 + 1 = 3
	// triangles.
	xMesh.m_axPolys = {{{0, 1, 2, 3}}, {{1, 4, 2, 0xFFFF}}};
	xMesh.m_ausFlags = ausFlags;
	Tool_ChunkWriter xOut;
	Tool_CollisionMeshWriter::Write(xOut, xMesh);
	const Test_Written xBytes(xOut);
	Kelvo_BE_Cursor xCursor = xBytes.Cursor();
	ASSERT_TRUE(rxMesh.ReadFromChunkStream(xCursor));
}

TEST(Kelvo_Physics_CollisionMesh_Iterator, AQuadGivesTwoTrianglesAndATriangleOne)
{
	Kelvo_CollisionMesh xMesh;
	ReadMesh(xMesh, {0x0011, 0x0022});
	Kelvo_Physics_CollisionMesh_Iterator it(&xMesh);
	std::vector<Kelvo_Physics_Tri> axTris;
	std::vector<u16> ausFlags;
	Kelvo_Physics_Tri xTri;
	for (it.AccessFirstTri(); it.GetCurrentTri(xTri); it.AccessNextTri())
	{
		axTris.push_back(xTri);
		ausFlags.push_back(it.GetFlagsOfCurrentTri());
	}
	ASSERT_EQ(axTris.size(), 3u);
	// The quad 0, 1, 2, 3 splits into 0, 1, 2 and 2, 3, 0: the second half starts at the corner
	// where the first ended.
	EXPECT_TRUE(Test_Near(axTris[0].m_xV[2], V(1, 0, 1)));
	EXPECT_TRUE(Test_Near(axTris[1].m_xV[0], V(1, 0, 1)));
	EXPECT_TRUE(Test_Near(axTris[1].m_xV[1], V(0, 0, 1)));
	EXPECT_TRUE(Test_Near(axTris[1].m_xV[2], V(0, 0, 0)));
	EXPECT_TRUE(Test_Near(axTris[2].m_xV[1], V(5, 5, 5)));
	EXPECT_EQ(ausFlags, (std::vector<u16>{0x0011, 0x0011, 0x0022}));
	// Past the end nothing moves and the flags read 0.
	it.AccessNextTri();
	EXPECT_FALSE(it.GetCurrentTri(xTri));
	EXPECT_EQ(it.GetFlagsOfCurrentTri(), 0);

	Kelvo_CollisionMesh xOverall;
	// With no flags per polygon, the walk falls back on the mesh's 0x0040.
	ReadMesh(xOverall, {});
	Kelvo_Physics_CollisionMesh_Iterator itOverall(&xOverall);
	itOverall.AccessFirstTri();
	EXPECT_EQ(itOverall.GetFlagsOfCurrentTri(), 0x0040) << "a mesh without per-polygon flags";
}
} // namespace
