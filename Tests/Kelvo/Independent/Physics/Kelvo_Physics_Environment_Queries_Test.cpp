// Queries of the static collision world: lines of sight with one- and two-sided faces and the
// polygon filters, the cache fill's convex edges and corners, material bits in the effective flags,
// and the box tests of faces and edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Kelvo_AVector3 V;
typedef Tool_PhysicsEnvironmentWriter Writer;

// A ray from fY above (or below) the point (x, z), straight at the plane y = 0.
Kelvo_LOS_OutputData CastAt(f32 x, f32 z, f32 fY, u32 uFlags = 0, u32 uIgnore = 8, u32 uTestFor = 0xFFFFFFFFu)
{
	Kelvo_LOS_InputData xInput;
	xInput.Initialise(V3(x, fY, z), V3(0, fY < 0 ? 1.0f : -1.0f, 0), 999, 100.0f, false, uIgnore);
	xInput.m_uFlags = uFlags;
	xInput.m_uPolyFlagsToTestFor = uTestFor;
	return *Kelvo_LOS::TestAgainstEnvironment(&xInput);
}

TEST(Kelvo_Physics_Environment, ALineOfSightHitsAOneSidedFaceFromTheFrontOnlyAndATwoSidedOneFromBoth)
{
	Writer xWorld;
	xWorld.AddFloor(0, 2, 0, 2, 0);
	xWorld.AddFloor(4, 6, 0, 2, 0, Kelvo_Physics_Environment::kusTwoSided);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	struct
	{
		const char* m_szName;
		f32 x, fY;
		u32 uFlags;
		bool m_bHit;
	} axCases[] = {
		{"one-sided, from above", 1, -3, 0, true},
		{"one-sided, from below", 1, 3, 0, false},
		{"one-sided, from below, back faces asked for", 1, 3, Kelvo_LOS_InputData::kuIncludeBackfacing, true},
		{"two-sided, from above", 5, -3, 0, true},
		{"two-sided, from below", 5, 3, 0, true},
		{"between the floors", 3, -3, 0, false},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		const Kelvo_LOS_OutputData xOut = CastAt(c.x, 0.5f, c.fY, c.uFlags);
		ASSERT_EQ(xOut.m_bHitEnvironment, c.m_bHit);
		if (!c.m_bHit)
			continue;
		EXPECT_FLOAT_EQ(xOut.m_fDistanceToIntersection, 3.0f);
		EXPECT_TRUE(Test_Near(xOut.m_xNormal, V3(0, -1, 0))) << "a floor faces up, -Y";
	}
}

TEST(Kelvo_Physics_Environment, ALineOfSightThroughAQuadsSecondTriangleReportsTheFirstTriangle)
{
	Writer xWorld;
	xWorld.AddFloor(-9, -8, 0, 1, 0);
	xWorld.AddRamp(0, 2, 0, 2, 0, -2);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	// (0.2, 1.8) lies in the second triangle (c2, c3, c0) of the ramp, face 1 of sector 0.
	const Kelvo_LOS_OutputData xOut = CastAt(0.2f, 1.8f, -5);
	ASSERT_TRUE(xOut.m_bHitEnvironment);
	EXPECT_EQ(xOut.m_uEnvironmentFaceIndex, 2u);
	EXPECT_NEAR(xOut.m_fDistanceToIntersection, 5.0f - 1.8f, 1e-5f);
	EXPECT_TRUE(Test_Near(xOut.m_xNormal, V3(0, -0.70710678f, -0.70710678f)));
}

TEST(Kelvo_Physics_Environment, TheLineOfSightsPolygonFiltersReadTheFlagsWidenedAsSigned)
{
	Writer xWorld;
	xWorld.AddFloor(0, 2, 0, 2, 0, 0x0020);
	xWorld.AddFloor(4, 6, 0, 2, 0, 0x8000);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	EXPECT_TRUE(CastAt(1, 1, -3, 0, 8, 0xFFFFFFFFu).m_bHitEnvironment) << "all faces tested";
	EXPECT_TRUE(CastAt(1, 1, -3, 0, 8, 0x0020).m_bHitEnvironment);
	EXPECT_FALSE(CastAt(1, 1, -3, 0, 8, 0x0040).m_bHitEnvironment);
	EXPECT_FALSE(CastAt(1, 1, -3, 0, 0x0020).m_bHitEnvironment) << "ignored";
	// Flag 0x8000 widens to 0xFFFF8000 and so meets the upper filter bits.
	EXPECT_FALSE(CastAt(5, 1, -3, 0, 0x00010000u).m_bHitEnvironment);
	EXPECT_TRUE(CastAt(5, 1, -3, 0, 8, 0x00010000u).m_bHitEnvironment);
	const Kelvo_LOS_OutputData xOut = CastAt(5, 1, -3);
	EXPECT_EQ(xOut.m_usPolyFlags, 0x8000);
}

struct CachedFeatures
{
	u32 m_uFaces = 0;
	std::vector<std::pair<V, V>> m_axEdges;
	std::vector<V> m_axCorners;
};

CachedFeatures Fill(const Kelvo_Bounding_Box& xBox, bool bFacesOnly = false)
{
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.m_bFacesOnly = bFacesOnly;
	xCache.Update(xBox, 0.0f);
	CachedFeatures x;
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext)
		++x.m_uFaces;
	for (const Kelvo_Physics_EnvironmentCache_Edge* px = xCache.GetEdgeList(); px; px = px->m_pxNext)
		x.m_axEdges.push_back({Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex0ID),
							   Kelvo_Physics_Environment::GetVertex(px->m_uEdgeVertex1ID)});
	for (const Kelvo_Physics_EnvironmentCache_Vertex* px = xCache.GetVertexList(); px; px = px->m_pxNext)
		x.m_axCorners.push_back(Kelvo_Physics_Environment::GetVertex(px->m_uVertexID));
	return x;
}

const Kelvo_Bounding_Box kxEverything(-50, 50, -50, 50, -50, 50);

TEST(Kelvo_Physics_Environment, TheCacheFillAddsConvexEdgesAndCornersInTheOrderOfTheFlagBits)
{
	struct
	{
		const char* m_szName;
		u8 m_ucFlags;
		u32 m_uEdges, m_uCorners;
	} axCases[] = {
		{"no convexity: the triangle only", 0x00, 0, 0},
		{"edge 2 of a triangle closes it: c2 to c0", 0x20, 1, 0},
		{"all three edges and corners", 0xEE, 3, 3},
		// A triangle has no fourth corner: its edge-3 and corner-3 bits mean nothing.
		{"edge 3 and corner 3 on a triangle", 0x11, 0, 0},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		Writer xWorld;
		xWorld.AddTriangle(V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1), 0, 0, c.m_ucFlags);
		Test_StaticWorld xLevel;
		ASSERT_TRUE(xLevel.Load(xWorld));
		const CachedFeatures x = Fill(kxEverything);
		EXPECT_EQ(x.m_uFaces, 1u);
		EXPECT_EQ(x.m_axEdges.size(), c.m_uEdges);
		EXPECT_EQ(x.m_axCorners.size(), c.m_uCorners);
		if (c.m_ucFlags == 0x20)
		{
			EXPECT_TRUE(Test_Near(x.m_axEdges[0].first, V(0, 0, 1)));
			EXPECT_TRUE(Test_Near(x.m_axEdges[0].second, V(0, 0, 0)));
		}
		EXPECT_EQ(Fill(kxEverything, true).m_axEdges.size(), 0u) << "a faces-only cache";
	}
}

TEST(Kelvo_Physics_Environment, AStepsRimIsCachedAsConvexEdgesOnlyWhereTheyTouchTheBox)
{
	Writer xWorld;
	xWorld.AddStep(0, 2, 0, 2, -1, 0);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	CachedFeatures x = Fill(kxEverything);
	EXPECT_EQ(x.m_uFaces, 10u);
	EXPECT_EQ(x.m_axEdges.size(), 4u);
	EXPECT_EQ(x.m_axCorners.size(), 4u);
	// A box over the top's -X half holds the top and the -X side, but only three rim edges reach it.
	x = Fill(Kelvo_Bounding_Box(-0.5f, 0.5f, -1.5f, -0.5f, -0.5f, 2.5f));
	EXPECT_EQ(x.m_axEdges.size(), 3u);
	EXPECT_EQ(x.m_axCorners.size(), 4u) << "corners are not tested against the box";
}

TEST(Kelvo_Physics_Environment, MaterialBitsJoinTheEffectiveFlagsAndIgnoredFacesStayOutOfCaches)
{
	Writer xWorld;
	xWorld.m_axMaterials.resize(3);
	xWorld.m_axMaterials[1].m_uFlags = 0x200000; // adds polygon flag 4
	xWorld.m_axMaterials[2].m_uFlags = 0x480000; // adds 8 and 2
	xWorld.AddQuad(V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1), 0x0100, 1);
	xWorld.AddQuad(V3(2, 0, 0), V3(3, 0, 0), V3(3, 0, 1), V3(2, 0, 1), 0x0100, 2);
	xWorld.AddQuad(V3(4, 0, 0), V3(5, 0, 0), V3(5, 0, 1), V3(4, 0, 1), 0x0004, 0);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	ASSERT_GE(Kelvo_Material_System::ConvertIndex(2), 0) << "the level's MTRL chunk came before its PHEN chunk";
	EXPECT_EQ(Kelvo_Physics_Environment::GetFaceFlags(0), 0x0104);
	EXPECT_EQ(Kelvo_Physics_Environment::GetFaceFlags(3), 0x010A);
	// The default ignore mask 4 leaves out the first face (by its material) and the third.
	EXPECT_EQ(Fill(kxEverything).m_uFaces, 2u);
	EXPECT_EQ(CastAt(0.5f, 0.5f, -3).m_usPolyFlags, 0x0104);
}

// Random triangles about boxes of several sizes against the separating-axis test worked in doubles over
// all thirteen axes (the box's three, the triangle's normal, the nine edge crossings), in vector lanes
// and in plain loops. A triangle that some axis parts from the box, or fails to part, by less than a
// margin that rounding could cross is left out. Among the triangles kept are many that only an edge
// axis parts: the box's axes and the plane alone would take them as overlapping. Then the margin
// itself: triangles lying in the planes of the box's faces.
TEST(Kelvo_Physics_Environment, ATriangleMeetsABoxExactlyWhenNoAxisPartsThem)
{
	u64 uState = 0x9E3779B97F4A7C15ull;
	const auto Next = [&uState](double dLow, double dHigh)
	{
		uState = uState * 6364136223846793005ull + 1442695040888963407ull;
		return dLow + (dHigh - dLow) * double(uState >> 11) * (1.0 / 9007199254740992.0);
	};
	// The largest of the axes' gaps between the triangle's projection and the box's: above zero when
	// one parts them. Whether that axis is an edge axis is told in rbEdgeAxis.
	const auto Gap = [](const double (*v)[3], const double* h, bool& rbEdgeAxis)
	{
		double adAxes[13][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
		double e[3][3];
		for (int q = 0; q < 3; ++q)
			for (int k = 0; k < 3; ++k)
				e[q][k] = v[(q + 1) % 3][k] - v[q][k];
		adAxes[3][0] = e[0][1] * e[1][2] - e[0][2] * e[1][1];
		adAxes[3][1] = e[0][2] * e[1][0] - e[0][0] * e[1][2];
		adAxes[3][2] = e[0][0] * e[1][1] - e[0][1] * e[1][0];
		for (int q = 0; q < 3; ++q)
			for (int k = 0; k < 3; ++k)
			{
				double* a = adAxes[4 + 3 * q + k];
				const double u[3] = {double(k == 0), double(k == 1), double(k == 2)};
				a[0] = u[1] * e[q][2] - u[2] * e[q][1];
				a[1] = u[2] * e[q][0] - u[0] * e[q][2];
				a[2] = u[0] * e[q][1] - u[1] * e[q][0];
			}
		double dGap = -1e30, dBoxAndPlaneGap = -1e30;
		for (int i = 0; i < 13; ++i)
		{
			const double* a = adAxes[i];
			const double p0 = a[0] * v[0][0] + a[1] * v[0][1] + a[2] * v[0][2];
			const double p1 = a[0] * v[1][0] + a[1] * v[1][1] + a[2] * v[1][2];
			const double p2 = a[0] * v[2][0] + a[1] * v[2][1] + a[2] * v[2][2];
			const double r = h[0] * std::fabs(a[0]) + h[1] * std::fabs(a[1]) + h[2] * std::fabs(a[2]);
			const double d = std::max(std::min({p0, p1, p2}) - r, -r - std::max({p0, p1, p2}));
			dGap = std::max(dGap, d);
			if (i < 4)
				dBoxAndPlaneGap = std::max(dBoxAndPlaneGap, d);
		}
		rbEdgeAxis = dGap > 0.0 && !(dBoxAndPlaneGap > 0.0);
		return dGap;
	};
	for (const bool bLanes : {true, false})
	{
		Kelvo_Physics_System::s_bVectorLanes = bLanes;
		int iKept = 0, iMeeting = 0, iEdgeAxisOnly = 0;
		for (int iCase = 0; iCase < 20000; ++iCase)
		{
			const f32 afCentre[3] = {f32(Next(-0.5, 0.5)), f32(Next(-0.5, 0.5)), f32(Next(-0.5, 0.5))};
			const f32 afHalf[3] = {f32(Next(0.1, 1.0)), f32(Next(0.1, 1.0)), f32(Next(0.1, 1.0))};
			f32 aafTri[3][3];
			double v[3][3];
			for (int i = 0; i < 3; ++i)
				for (int k = 0; k < 3; ++k)
				{
					aafTri[i][k] = f32(afCentre[k] + Next(-2.0, 2.0));
					v[i][k] = double(aafTri[i][k]) - double(afCentre[k]);
				}
			const double h[3] = {afHalf[0], afHalf[1], afHalf[2]};
			bool bEdgeAxis = false;
			const double dGap = Gap(v, h, bEdgeAxis);
			if (std::fabs(dGap) < 1e-3)
				continue;
			const Kelvo_Bounding_Box xBox(afCentre[0] - afHalf[0], afCentre[0] + afHalf[0], afCentre[1] - afHalf[1],
										  afCentre[1] + afHalf[1], afCentre[2] - afHalf[2], afCentre[2] + afHalf[2]);
			const bool bMeets = Kelvo_Physics_Environment::DoesFaceIntersectAABB(
				V(aafTri[0][0], aafTri[0][1], aafTri[0][2]), V(aafTri[1][0], aafTri[1][1], aafTri[1][2]),
				V(aafTri[2][0], aafTri[2][1], aafTri[2][2]), xBox);
			ASSERT_EQ(bMeets, dGap < 0.0) << "case " << iCase << (bLanes ? " in lanes" : " in plain loops");
			++iKept;
			iMeeting += bMeets;
			iEdgeAxisOnly += bEdgeAxis;
		}
		EXPECT_GT(iKept, 19000);
		EXPECT_GT(iMeeting, 2000);
		EXPECT_GT(iEdgeAxisOnly, 500);
		// Big triangles in the planes of the box's six faces, wound both ways, touch it (the plane's
		// test alone decides, at a sum of exactly zero); moved out by a hundredth they miss it.
		const Kelvo_Bounding_Box xUnit(0, 1, 0, 1, 0, 1);
		for (int k = 0; k < 3; ++k)
			for (const f32 fPlane : {0.0f, 1.0f, -0.01f, 1.01f})
				for (const bool bFlipped : {false, true})
				{
					f32 aafTri[3][3] = {{-5, -5, 0}, {5, -5, 0}, {-5, 5, 0}};
					if (bFlipped)
						std::swap(aafTri[1], aafTri[2]);
					V axCorners[3];
					for (int i = 0; i < 3; ++i)
					{
						f32 af[3];
						af[k] = fPlane, af[(k + 1) % 3] = aafTri[i][0], af[(k + 2) % 3] = aafTri[i][1];
						axCorners[i] = V(af[0], af[1], af[2]);
					}
					EXPECT_EQ(Kelvo_Physics_Environment::DoesFaceIntersectAABB(axCorners[0], axCorners[1], axCorners[2], xUnit),
							  fPlane == 0.0f || fPlane == 1.0f)
						<< "axis " << k << ", plane at " << fPlane << (bFlipped ? ", wound the other way" : "")
						<< (bLanes ? " in lanes" : " in plain loops");
				}
	}
	Kelvo_Physics_System::s_bVectorLanes = true;
}

TEST(Kelvo_Physics_Environment, FaceAndEdgeTestsAgainstBoxes)
{
	const Kelvo_Bounding_Box xBox(0, 1, 0, 1, 0, 1);
	struct
	{
		V a, b;
		bool m_bHit;
	} axEdges[] = {
		{V(0, 0.5f, -1), V(0, 0.5f, 2), true}, // lying in the box's face
		{V(-1, -1, -1), V(2, 2, 2), true},	   // through the middle
		{V(2, 0, 0), V(3, 3, 3), false},
		{V(-1, 1.5f, 0.5f), V(1.5f, -1, 0.5f), true}, // across a corner region, through the box
		{V(-1, 0.5f, 0.5f), V(0.5f, 2.0f, 0.5f), false}, // past the corner
	};
	for (const auto& c : axEdges)
		EXPECT_EQ(Kelvo_Physics_Environment::DoesEdgeIntersectAABB(c.a, c.b, xBox), c.m_bHit);
	EXPECT_TRUE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(-5, 1, -5), V(5, 1, -5), V(-5, 1, 5), xBox))
		<< "touching the box's face";
	EXPECT_FALSE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(-5, 1.01f, -5), V(5, 1.01f, -5), V(-5, 1.01f, 5), xBox));
	// A big triangle whose plane misses the box though its extent covers it.
	EXPECT_FALSE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(-5, 3, 0), V(5, 3, 0), V(0, -3, 10), xBox));
	// A corner inside the box, the others far out; a corner on the box's face.
	EXPECT_TRUE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(0.5f, 0.5f, 0.5f), V(9, 0.5f, 0.5f), V(0.5f, 9, 3), xBox));
	EXPECT_TRUE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(9, 1, 9), V(0.5f, 1, 0.5f), V(9, 5, -3), xBox));
	// Corners too far out for the plain minimum and maximum, and a corner that is not a number.
	const f32 fFar = 1e19f, fNaN = std::numeric_limits<f32>::quiet_NaN();
	EXPECT_TRUE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(-fFar, 0.5f, -fFar), V(fFar, 0.5f, -fFar),
																 V(0, 0.5f, fFar), xBox));
	EXPECT_FALSE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(-fFar, 1.5f, -fFar), V(fFar, 1.5f, -fFar),
																  V(0, 1.5f, fFar), xBox));
	EXPECT_FALSE(Kelvo_Physics_Environment::DoesFaceIntersectAABB(V(-5, 0.5f, -5), V(5, 0.5f, -5), V(fNaN, 0.5f, 5), xBox));

	Writer xWorld;
	xWorld.AddFloor(-1, 1, -1, 1, 0);
	Test_StaticWorld xLevel;
	ASSERT_TRUE(xLevel.Load(xWorld));
	Kelvo_Collision_Object xObject;
	xObject.m_xBoundingBox = Kelvo_Bounding_Box(-0.25f, 0.25f, -0.5f, 0.0f, -0.25f, 0.25f);
	Kelvo_Matrix_3x3 xTurned(0.70710678f, -0.70710678f, 0, 0.70710678f, 0.70710678f, 0, 0, 0, 1);
	EXPECT_TRUE(Kelvo_Physics_Environment::s_xZone.DoesFaceIntersectOBB(0, xObject, V3(0, 0, 0),
																		 Kelvo_Maths::IdentityMatrix3x3));
	EXPECT_FALSE(Kelvo_Physics_Environment::s_xZone.DoesFaceIntersectOBB(0, xObject, V3(0, -0.01f, 0),
																		  Kelvo_Maths::IdentityMatrix3x3));
	// 0.1 above the floor it misses; turned by 45 degrees about Z its lowest edge reaches the floor.
	EXPECT_FALSE(Kelvo_Physics_Environment::s_xZone.DoesFaceIntersectOBB(0, xObject, V3(0, -0.1f, 0),
																		  Kelvo_Maths::IdentityMatrix3x3));
	EXPECT_TRUE(Kelvo_Physics_Environment::s_xZone.DoesFaceIntersectOBB(0, xObject, V3(0, -0.1f, 0), xTurned));
}
} // namespace
