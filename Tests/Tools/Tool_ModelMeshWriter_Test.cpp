// The tube and the ball of the smooth-skin writer: rings of vertices at the radius with outward
// normals, and one strip that covers every stretch between rings with triangles facing out; the ball's
// points in the skeleton's order and its skin round them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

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
// The ball's 42 points lie on its sphere, the top pole first; its 120 edges (points under 0.7 of the
// radius apart) join exactly the pairs the soft ball's springs name, and the twelve icosahedron
// corners are the points with five neighbours.
TEST(Tool_ModelMeshWriter, TheBallPointsAreTheSubdividedIcosahedronInTheSkeletonsOrder)
{
	const f32 fRadius = 0.4f;
	const std::vector<Kelvo_Vector_3> axPoints = Tool_ModelMeshWriter::BallPoints(fRadius);
	ASSERT_EQ(axPoints.size(), 42u);
	for (const Kelvo_Vector_3& rx : axPoints)
		EXPECT_NEAR(rx.Magnitude(), fRadius, 1e-5f);
	const f32 fSin = 1.0f / std::sqrt(5.0f), fCos = 2.0f / std::sqrt(5.0f); // the corners' latitude
	EXPECT_TRUE(Test_Near(axPoints[0], Kelvo_Vector_3(0, -fRadius, 0)));
	EXPECT_TRUE(Test_Near(axPoints[7], Kelvo_Vector_3(fRadius * fCos, -fRadius * fSin, 0)));		   // 8
	EXPECT_TRUE(Test_Near(axPoints[26], Kelvo_Vector_3(fRadius * fCos * std::cos(0.6283185f),	   // 27
													   fRadius * fSin, -fRadius * fCos * std::sin(0.6283185f))));
	EXPECT_TRUE(Test_Near(axPoints[41], Kelvo_Vector_3(0, fRadius, 0)));
	Kelvo_Vector_3 xMiddle = axPoints[0] + axPoints[7]; // 2: the middle of the pole and corner 8
	xMiddle.Normalise();
	EXPECT_TRUE(Test_Near(axPoints[1], xMiddle * fRadius));

	const char* const szSprings =
		"41-42 40-42 39-42 38-42 37-42 40-41 37-41 36-41 35-41 34-41 39-40 36-40 28-40 27-40 38-39 30-39 29-39 "
		"28-39 37-38 32-38 31-38 30-38 34-37 33-37 32-37 35-36 27-36 26-36 17-36 34-35 26-35 25-35 33-34 25-34 "
		"24-34 32-33 24-33 23-33 31-32 23-32 22-32 30-31 22-31 21-31 29-30 21-30 20-30 28-29 20-29 19-29 27-28 "
		"19-28 18-28 18-27 17-27 25-26 17-26 16-26 15-26 24-25 15-25 14-25 23-24 14-24 13-24 22-23 13-23 12-23 "
		"21-22 12-22 11-22 20-21 11-21 10-21 19-20 10-20 9-20 18-19 9-19 8-19 17-18 8-18 7-18 16-17 7-17 15-16 7-16 "
		"6-16 14-15 6-15 5-15 13-14 5-14 12-13 5-13 4-13 11-12 4-12 10-11 4-11 3-11 9-10 3-10 8-9 3-9 2-9 7-8 2-8 "
		"6-7 2-7 5-6 2-6 1-6 4-5 1-5 3-4 1-4 2-3 1-3 1-2";
	std::set<std::pair<int, int>> xSprings;
	std::istringstream xIn(szSprings);
	for (std::string xPair; xIn >> xPair;)
	{
		const size_t uDash = xPair.find('-');
		xSprings.insert({std::stoi(xPair.substr(0, uDash)), std::stoi(xPair.substr(uDash + 1))});
	}
	ASSERT_EQ(xSprings.size(), 120u);
	std::set<std::pair<int, int>> xEdges;
	std::vector<int> aiNeighbours(43, 0);
	for (int a = 1; a <= 42; ++a)
		for (int b = a + 1; b <= 42; ++b)
			if ((axPoints[size_t(a - 1)] - axPoints[size_t(b - 1)]).Magnitude() < 0.7f * fRadius)
			{
				xEdges.insert({a, b});
				++aiNeighbours[size_t(a)], ++aiNeighbours[size_t(b)];
			}
	EXPECT_EQ(xEdges, xSprings);
	const std::set<int> xCorners = {1, 8, 10, 12, 14, 16, 27, 29, 31, 33, 35, 42};
	for (int p = 1; p <= 42; ++p)
		EXPECT_EQ(aiNeighbours[size_t(p)], xCorners.count(p) ? 5 : 6) << p;
}

// The ball's skin: 162 vertices on the sphere with outward normals, each weighed whole to its nearest
// bone, and one strip of 320 triangles facing out that cover the sphere (their area just under the
// sphere's).
TEST(Tool_ModelMeshWriter, ABallSkinCoversItsSphereSkinnedToTheNearestBone)
{
	typedef Tool_ModelMeshWriter W;
	const f32 fRadius = 0.4f;
	std::vector<Kelvo_Vector_3> axBones = {Kelvo_Vector_3(0, 0, 0)};
	for (const Kelvo_Vector_3& rx : W::BallPoints(fRadius))
		axBones.push_back(rx);
	const W::Skin xBall = W::Ball(0x5678, 1, fRadius, axBones);
	EXPECT_EQ(xBall.m_uHash, 0x5678u);
	EXPECT_EQ(xBall.m_iMaterial, 1);
	ASSERT_EQ(xBall.m_axVertices.size(), 162u);
	std::set<u8> xBonesUsed;
	for (size_t v = 0; v < xBall.m_axVertices.size(); ++v)
	{
		const W::SkinVertex& rx = xBall.m_axVertices[v];
		EXPECT_NEAR(rx.m_xPosition.Magnitude(), fRadius, 1e-5f) << v;
		EXPECT_TRUE(Test_Near(rx.m_xNormal * fRadius, rx.m_xPosition)) << v;
		ASSERT_EQ(rx.m_axBones.size(), 1u) << v;
		EXPECT_EQ(rx.m_axBones[0].second, 255) << v;
		const u8 ucBone = rx.m_axBones[0].first;
		ASSERT_LT(ucBone, axBones.size());
		xBonesUsed.insert(ucBone);
		for (const Kelvo_Vector_3& rxOther : axBones)
			EXPECT_LE((axBones[ucBone] - rx.m_xPosition).Magnitude(), (rxOther - rx.m_xPosition).Magnitude() + 1e-6f) << v;
	}
	EXPECT_EQ(xBonesUsed.size(), 42u); // every surface bone, never the root
	EXPECT_EQ(xBonesUsed.count(0), 0u);
	u32 uTriangles = 0;
	f32 fArea = 0.0f;
	const std::vector<u16>& aus = xBall.m_ausStrip;
	for (size_t i = 0; i + 2 < aus.size(); ++i)
	{
		u16 a = aus[i], b = aus[i + 1], c = aus[i + 2];
		if (a == b || b == c || a == c)
			continue;
		if (i % 2)
			std::swap(b, c);
		const Kelvo_Vector_3& p0 = xBall.m_axVertices[a].m_xPosition;
		const Kelvo_Vector_3& p1 = xBall.m_axVertices[b].m_xPosition;
		const Kelvo_Vector_3& p2 = xBall.m_axVertices[c].m_xPosition;
		const Kelvo_Vector_3 n = (p1 - p0) ^ (p2 - p0);
		EXPECT_GT(n * (p0 + p1 + p2), 0.0f) << "triangle at " << i;
		fArea += 0.5f * n.Magnitude();
		++uTriangles;
	}
	EXPECT_EQ(uTriangles, 320u);
	const f32 fSphere = 4.0f * 3.14159265f * fRadius * fRadius;
	EXPECT_GT(fArea, 0.95f * fSphere);
	EXPECT_LT(fArea, fSphere);
}
} // namespace
