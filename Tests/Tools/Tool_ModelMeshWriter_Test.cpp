// The tube of the smooth-skin writer: rings of vertices at the radius with outward normals, and one
// strip that covers every stretch between rings with triangles facing out.
#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"

namespace
{
TEST(Tool_ModelMeshWriter, ATubeIsRingsOfVerticesAndOneStripFacingOut)
{
	typedef Tool_ModelMeshWriter W;
	// Three stretches that bend: down, then along x, then a ring on the last centre again.
	const std::vector<W::TubeRing> axRings = {{Kelvo_Vector_3(0, 0, 0), {{0, 255}}},
											  {Kelvo_Vector_3(0, -1, 0), {{0, 128}, {1, 127}}},
											  {Kelvo_Vector_3(1, -1, 0), {{1, 255}}},
											  {Kelvo_Vector_3(2, -1.5f, 0.5f), {{1, 255}}}};
	constexpr u32 kuSides = 5;
	const W::Skin xTube = W::Tube(0x1234, 2, axRings, 0.25f, kuSides);
	EXPECT_EQ(xTube.m_uHash, 0x1234u);
	EXPECT_EQ(xTube.m_iMaterial, 2);
	ASSERT_EQ(xTube.m_axVertices.size(), axRings.size() * kuSides);
	for (size_t v = 0; v < xTube.m_axVertices.size(); ++v)
	{
		const W::SkinVertex& rx = xTube.m_axVertices[v];
		const W::TubeRing& rxRing = axRings[v / kuSides];
		EXPECT_TRUE(Test_Near(rx.m_xPosition, rxRing.m_xCentre + rx.m_xNormal * 0.25f)) << v;
		EXPECT_NEAR(rx.m_xNormal.Magnitude(), 1.0f, 1e-5f) << v;
		EXPECT_EQ(rx.m_axBones, rxRing.m_axBones) << v;
	}
	// Every stretch gives 2 x sides triangles, each facing away from the centres of its corners' rings.
	u32 uTriangles = 0;
	const std::vector<u16>& aus = xTube.m_ausStrip;
	for (size_t i = 0; i + 2 < aus.size(); ++i)
	{
		u16 a = aus[i], b = aus[i + 1], c = aus[i + 2];
		if (a == b || b == c || a == c)
			continue;
		if (i % 2)
			std::swap(b, c);
		const Kelvo_Vector_3& p0 = xTube.m_axVertices[a].m_xPosition;
		const Kelvo_Vector_3 n = (xTube.m_axVertices[b].m_xPosition - p0) ^ (xTube.m_axVertices[c].m_xPosition - p0);
		const Kelvo_Vector_3 xOut = xTube.m_axVertices[a].m_xNormal + xTube.m_axVertices[b].m_xNormal +
									xTube.m_axVertices[c].m_xNormal;
		EXPECT_GT(n * xOut, 0.0f) << "triangle at " << i;
		++uTriangles;
	}
	EXPECT_EQ(uTriangles, (axRings.size() - 1) * kuSides * 2);
}
} // namespace
