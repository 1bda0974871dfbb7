// The effects' sphere: its octant, 38 unit vertices in ring order with their word and texture
// coordinates, and 72 triangles covering it once, every one counter-clockwise seen from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "Kelvo/Independent/SpecialFX/Kelvo_Sphere_Generator.h"

namespace
{
typedef Kelvo_Vector_3 V;

V Position(u32 i) { return V(SphereVertex[i].x, SphereVertex[i].y, SphereVertex[i].z); }
} // namespace

TEST(Kelvo_Sphere_Generator, TheOctantsRowsAndTheRingsInOrder)
{
	Generate_Sphere();
	// Row k at 30k degrees from +Z, its k + 1 vertices from +X towards +Y.
	const V axOctant[10] = {V(0, 0, 1),
							V(0.5f, 0, 0.8660254f), V(0, 0.5f, 0.8660254f),
							V(0.8660254f, 0, 0.5f), V(0.6123724f, 0.6123724f, 0.5f), V(0, 0.8660254f, 0.5f),
							V(1, 0, 0), V(0.8660254f, 0.5f, 0), V(0.5f, 0.8660254f, 0), V(0, 1, 0)};
	for (u32 i = 0; i < 10; ++i)
		EXPECT_LT((OctantVertex[i] - axOctant[i]).Magnitude(), 1e-6f) << i;

	// The poles, then rings of 4, 8, 12, 8, 4 at 30 to 150 degrees, each once round from +X towards +Y.
	struct Ring
	{
		u32 m_uFirst, m_uCount;
		f32 m_fPolarDegrees;
	} axRings[] = {{0, 1, 0}, {1, 4, 30}, {5, 8, 60}, {13, 12, 90}, {25, 8, 120}, {33, 4, 150}, {37, 1, 180}};
	for (const Ring& r : axRings)
		for (u32 j = 0; j < r.m_uCount; ++j)
		{
			const f32 fTheta = r.m_fPolarDegrees * 3.14159265f / 180.0f, fPhi = 6.28318531f * f32(j) / f32(r.m_uCount);
			const V xWanted(std::sin(fTheta) * std::cos(fPhi), std::sin(fTheta) * std::sin(fPhi), std::cos(fTheta));
			const u32 i = r.m_uFirst + j;
			EXPECT_LT((Position(i) - xWanted).Magnitude(), 1e-5f) << "vertex " << i;
			EXPECT_EQ(SphereVertex[i].m_uWord, 0x3FFFFFFFu);
			// Texture coordinates from the stored position (atan2 turns on the sign of a zero z).
			const Kelvo_Sphere_Vertex& rxVertex = SphereVertex[i];
			EXPECT_NEAR(rxVertex.u, 16.0f * (0.5f + std::acos(rxVertex.y) / 6.28318531f), 1e-3f) << i;
			EXPECT_NEAR(rxVertex.v, 16.0f * (0.5f + std::atan2(rxVertex.z, rxVertex.x) / 6.28318531f), 1e-3f) << i;
		}
}

TEST(Kelvo_Sphere_Generator, SeventyTwoOutwardTrianglesCoverTheSphereOnce)
{
	Generate_Sphere();
	// Each edge of a closed surface is walked once each way; every triangle turns counter-clockwise
	// seen from outside, and the 16-bit indices are the faces'.
	std::map<std::pair<u32, u32>, int> xEdges;
	f32 fArea = 0.0f;
	for (u32 f = 0; f < kuSphereFaces; ++f)
	{
		const u32* t = SphereFace[f];
		for (u32 e = 0; e < 3; ++e)
		{
			ASSERT_LT(t[e], kuSphereVertices);
			++xEdges[{t[e], t[(e + 1) % 3]}];
			EXPECT_EQ(SphereIndices[3 * f + e], t[e]) << f;
		}
		const V a = Position(t[0]), b = Position(t[1]), c = Position(t[2]);
		const V n = (b - a) ^ (c - a);
		EXPECT_GT(n * (a + b + c), 0.0f) << "triangle " << f << " faces inwards";
		fArea += 0.5f * n.Magnitude();
	}
	EXPECT_EQ(xEdges.size(), 3u * kuSphereFaces);
	for (const auto& [xEdge, iCount] : xEdges)
	{
		EXPECT_EQ(iCount, 1);
		EXPECT_EQ(xEdges.count({xEdge.second, xEdge.first}), 1u) << xEdge.first << "-" << xEdge.second << " is open";
	}
	// Band by band: the first 4 triangles share the north pole, the last 4 the south pole.
	for (u32 f = 0; f < 4; ++f)
	{
		EXPECT_EQ(SphereFace[f][0], 0u);
		EXPECT_EQ(SphereFace[kuSphereFaces - 1 - f][1], 37u);
	}
	EXPECT_GT(fArea, 10.0f);
	EXPECT_LT(fArea, 4.0f * 3.14159265f);
}
