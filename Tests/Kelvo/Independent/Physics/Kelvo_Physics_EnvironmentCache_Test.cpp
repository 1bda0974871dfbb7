// The environment cache: its refresh rule, records that survive a refresh while a contact holds them,
// duplicate checks, the ignore mask and faces-only mode, and flushing.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCache.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Tool_PhysicsEnvironmentWriter Writer;

u32 CountFaces(const Kelvo_Physics_EnvironmentCache& xCache)
{
	u32 u = 0;
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext)
		++u;
	return u;
}

u32 CountEdges(const Kelvo_Physics_EnvironmentCache& xCache)
{
	u32 u = 0;
	for (const Kelvo_Physics_EnvironmentCache_Edge* px = xCache.GetEdgeList(); px; px = px->m_pxNext)
		++u;
	return u;
}

// A row of unit floor tiles along X from 0 to 10, each a quad (two triangles), with convex edges
// and corners, plus a tile that polygon flag 4 marks.
class Kelvo_Physics_EnvironmentCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Writer xWorld;
		for (int i = 0; i < 10; ++i)
			xWorld.AddQuad(V3(f32(i), 0, 0), V3(f32(i + 1), 0, 0), V3(f32(i + 1), 0, 1), V3(f32(i), 0, 1), 0, 0, 0xFF);
		xWorld.AddFloor(20, 21, 0, 1, 0, 0x0004);
		ASSERT_TRUE(m_xLevel.Load(xWorld));
	}

	Test_StaticWorld m_xLevel;
};

TEST_F(Kelvo_Physics_EnvironmentCacheTest, ACacheRefreshesOnlyWhenTheBoxItNeedsLeavesTheBoxItHolds)
{
	Kelvo_Physics_EnvironmentCache xCache;
	Kelvo_Physics_EnvironmentCache::s_uNumberOfCacheUpdates = 0;
	const Kelvo_Bounding_Box xBox(0.2f, 0.8f, -1, 0, 0.2f, 0.8f);
	xCache.Update(xBox, 0.0f);
	EXPECT_EQ(Kelvo_Physics_EnvironmentCache::s_uNumberOfCacheUpdates, 1u);
	EXPECT_TRUE(Test_Near(xCache.m_xCacheBoundingBox, xBox)) << "margin 0 holds the box as given";
	EXPECT_EQ(CountFaces(xCache), 2u);
	struct
	{
		const char* m_szName;
		Kelvo_Bounding_Box m_xBox;
		f32 m_fMargin;
		u32 m_uUpdates;
	} axCases[] = {
		{"the same box", xBox, 0.0f, 1},
		{"a box inside", Kelvo_Bounding_Box(0.3f, 0.7f, -0.5f, 0, 0.3f, 0.7f), 0.0f, 1},
		{"one millimetre outside", Kelvo_Bounding_Box(0.2f, 0.801f, -1, 0, 0.2f, 0.8f), 0.5f, 2},
		{"inside the grown box", Kelvo_Bounding_Box(0.0f, 1.2f, -1, 0, 0.0f, 0.8f), 0.0f, 2},
		{"past the grown box", Kelvo_Bounding_Box(5.0f, 6.0f, -1, 0, 0.0f, 0.8f), 0.0f, 3},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		xCache.Update(c.m_xBox, c.m_fMargin);
		EXPECT_EQ(Kelvo_Physics_EnvironmentCache::s_uNumberOfCacheUpdates, c.m_uUpdates);
	}
	// The tile from 5 to 6, both triangles of the next tile (touching at x = 6, z = 0) and one of the
	// tile before (its other triangle meets x = 5 only at z = 1, beyond the box).
	EXPECT_EQ(CountFaces(xCache), 5u);
	xCache.Flush();
	EXPECT_EQ(xCache.GetFaceList(), nullptr);
	EXPECT_EQ(xCache.m_xCacheBoundingBox.MinX, 1e30f);
	xCache.Update(Kelvo_Bounding_Box(5.2f, 5.8f, -1, 0, 0.2f, 0.8f), 0.0f);
	EXPECT_EQ(Kelvo_Physics_EnvironmentCache::s_uNumberOfCacheUpdates, 4u) << "after a flush any box refills";
	EXPECT_EQ(CountFaces(xCache), 2u);
}

TEST_F(Kelvo_Physics_EnvironmentCacheTest, ARecordWithAContactSurvivesARefreshAndIsNotListedTwice)
{
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.Update(Kelvo_Bounding_Box(0.2f, 0.8f, -1, 0, 0.2f, 0.8f), 0.0f);
	Kelvo_Physics_EnvironmentCache_Face* pxKept = xCache.GetFaceList();
	const u32 uKeptID = pxKept->m_uFaceID;
	pxKept->m_pxContact = reinterpret_cast<Kelvo_Physics_Contact*>(pxKept);
	pxKept->m_uLastSeparationPlane = 7;
	// Far away: only the kept record and the new tile's two triangles.
	xCache.Update(Kelvo_Bounding_Box(8.2f, 8.8f, -1, 0, 0.2f, 0.8f), 0.0f);
	EXPECT_EQ(CountFaces(xCache), 3u);
	bool bFound = false;
	for (const Kelvo_Physics_EnvironmentCache_Face* px = xCache.GetFaceList(); px; px = px->m_pxNext)
		bFound |= px == pxKept && px->m_uFaceID == uKeptID && px->m_uLastSeparationPlane == 7;
	EXPECT_TRUE(bFound);
	// Back over it: the triangle is found again but not listed twice.
	xCache.Update(Kelvo_Bounding_Box(0.2f, 0.8f, -1, 0, 0.2f, 0.8f), 0.0f);
	EXPECT_EQ(CountFaces(xCache), 2u);
	pxKept->m_pxContact = nullptr;
}

TEST_F(Kelvo_Physics_EnvironmentCacheTest, EdgesAreListedOnceEitherWayRoundAndOnlyWhenTheyTouchTheBox)
{
	Kelvo_Physics_EnvironmentCache xCache;
	xCache.m_xCacheBoundingBox = Kelvo_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
	// Vertices 0 (0,0,0) and 1 (1,0,0) of sector 0; vertex 2 is (1,0,1).
	xCache.AddEdgeToCache(1, 0);
	xCache.AddEdgeToCache(0, 1);
	EXPECT_EQ(CountEdges(xCache), 1u);
	EXPECT_EQ(xCache.GetEdgeList()->m_uEdgeVertex0ID, 1u) << "kept in the order given";
	xCache.AddEdgeToCache(1, 2);
	EXPECT_EQ(CountEdges(xCache), 1u) << "the edge from (1,0,0) to (1,0,1) misses the box";
	xCache.AddVertexToCache(2);
	xCache.AddVertexToCache(2);
	ASSERT_NE(xCache.GetVertexList(), nullptr);
	EXPECT_EQ(xCache.GetVertexList()->m_pxNext, nullptr);
}

TEST_F(Kelvo_Physics_EnvironmentCacheTest, TheIgnoreMaskStartsAtFourAndAFacesOnlyCacheHoldsFacesOnly)
{
	Kelvo_Physics_EnvironmentCache xCache;
	EXPECT_EQ(xCache.GetFlagsOfPolysToIgnore(), 4);
	const Kelvo_Bounding_Box xAroundFlagged(19.5f, 21.5f, -1, 1, -0.5f, 1.5f);
	xCache.Update(xAroundFlagged, 0.0f);
	EXPECT_EQ(CountFaces(xCache), 0u);
	xCache.SetFlagsOfPolysToIgnore(0);
	xCache.Flush();
	xCache.Update(xAroundFlagged, 0.0f);
	EXPECT_EQ(CountFaces(xCache), 2u);
	xCache.Reset();
	EXPECT_EQ(xCache.GetFlagsOfPolysToIgnore(), 4);

	const Kelvo_Bounding_Box xAroundTiles(-1, 11, -1, 1, -1, 2);
	xCache.Update(xAroundTiles, 0.0f);
	EXPECT_EQ(CountFaces(xCache), 20u);
	EXPECT_EQ(CountEdges(xCache), 31u) << "each tile's four convex edges, shared sides once";
	xCache.Flush();
	xCache.m_bFacesOnly = true;
	xCache.Update(xAroundTiles, 0.0f);
	EXPECT_EQ(CountFaces(xCache), 20u);
	EXPECT_EQ(xCache.GetEdgeList(), nullptr);
	EXPECT_EQ(xCache.GetVertexList(), nullptr);
}
} // namespace
