// The soft ball's triangle soups: as many triangles as asked, each facing the point they surround
// from within the shell, the same for a seed and another for another seed.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_TovikballWorlds.h"

namespace
{
typedef Kelvo_Vector_3 V;

// Flattens the soup to positions, three in a row for each face, sector by sector, so triangle t
// fills places 3t to 3t + 2. Looking positions up through the indices lets two worlds be compared
// by shape.
std::vector<V> Corners(const Tool_PhysicsEnvironmentWriter& rxWorld)
{
	std::vector<V> axCorners;
	for (const Tool_PhysicsEnvironmentWriter::Sector& rxSector : rxWorld.m_axSectors)
		for (const Tool_PhysicsEnvironmentWriter::Face& rxFace : rxSector.m_axFaces)
			for (u32 c = 0; c < 3; ++c)
				axCorners.push_back(rxSector.m_axVertices[rxFace.m_ausVertex[c]]);
	return axCorners;
}
} // namespace

TEST(Tool_TovikballWorlds, SoupsFaceTheirCentreFromTheShell)
{
	const V xCentre(3, -1, 2);
	for (const u32 uTriangles : {50u, 200u, 1000u})
	{
		SCOPED_TRACE(uTriangles);
		Tool_PhysicsEnvironmentWriter xWorld;
		Tool_TovikballWorlds::AddTriangleSoup(xWorld, uTriangles, xCentre, 7);
		const std::vector<V> axCorners = Corners(xWorld);
		// Stops the test on a wrong count, since the loop below would index past the end.
		ASSERT_EQ(axCorners.size(), 3u * uTriangles);
		for (size_t t = 0; t < uTriangles; ++t)
		{
			const V& c0 = axCorners[3 * t];
			const V& c1 = axCorners[3 * t + 1];
			const V& c2 = axCorners[3 * t + 2];
			const V xMiddle = (c0 + c1 + c2) * (1.0f / 3.0f);
			const f32 fDistance = (xMiddle - xCentre).Magnitude();
			// The shell bounds the triangle's centroid, not its corners; 1e-4 allows for float
			// rounding.
			EXPECT_GE(fDistance, Tool_TovikballWorlds::kfSoupNearest - 1e-4f) << t;
			EXPECT_LE(fDistance, Tool_TovikballWorlds::kfSoupFarthest + 1e-4f) << t;
			const V xFront = (c1 - c0) ^ (c2 - c0);
			// The cross product's length is twice the area, so slivers of area 0.005 or less fail.
			EXPECT_GT(xFront.Magnitude(), 0.01f) << t;
			// A positive dot product means the normal points towards the centre.
			EXPECT_GT(xFront * (xCentre - xMiddle), 0.0f) << t << ": faces the centre";
		}
		Tool_PhysicsEnvironmentWriter xAgain, xOther;
		Tool_TovikballWorlds::AddTriangleSoup(xAgain, uTriangles, xCentre, 7);
		Tool_TovikballWorlds::AddTriangleSoup(xOther, uTriangles, xCentre, 8);
		EXPECT_EQ(Corners(xAgain), axCorners);
		EXPECT_NE(Corners(xOther), axCorners);
	}
}
