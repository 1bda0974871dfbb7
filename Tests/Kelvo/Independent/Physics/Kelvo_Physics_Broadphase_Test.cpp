// The broadphase: cells and their hashes, entering bodies and asking for pairings, the 60-unit rule,
// the oriented-box tests, box queries, and hashes that grow instead of dropping entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Physics/Kelvo_OBB.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_Query.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Island.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
typedef Kelvo_Vector_3 V3_PhysicsBroadphase;
typedef Kelvo_Physics_RigidBodyInstance Body;
typedef Kelvo_Physics_Broadphase_System Broadphase;
typedef Kelvo_Physics_SpatialHash PhysicsBroadphaseHash;

class Kelvo_Physics_Broadphase : public Test_PhysicsWorld
{
protected:
	Body* Make(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Collision_Box& rxShape, const V3_PhysicsBroadphase& xPosition)
	{
		return &BodyOf(MakeObject(eType, rxShape, xPosition));
	}
	static u32 Pairings() { return Kelvo_Physics_Pairing::s_uNumberOfActivePairings; }
	static Kelvo_OBB UnitBoxAt(const V3_PhysicsBroadphase& xCentre)
	{
		Kelvo_AMatrix3x3 I;
		I.Identity();
		return Kelvo_OBB(Kelvo_AVector3(0.5f, 0.5f, 0.5f), Kelvo_AVector3(xCentre), I);
	}
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

TEST_F(Kelvo_Physics_Broadphase, CellsRoundHalvesAwayFromZeroAndHashIntoThirtyOneBuckets)
{
	const struct
	{
		f32 m_fMin, m_fMax;
		s32 m_iFirst, m_iLast;
	} axCases[] = {{-1.9f, 1.9f, 0, 0}, {-2.0f, 2.0f, -1, 1}, {5.9f, 6.1f, 1, 2}, {-6.1f, -5.9f, -2, -1}};
	for (const auto& c : axCases)
	{
		const PhysicsBroadphaseHash::CellRange xCells = PhysicsBroadphaseHash::GetCells(Kelvo_Bounding_Box(c.m_fMin, c.m_fMax, 0, 0, 0, 0));
		EXPECT_EQ(xCells.m_aiMin[0], c.m_iFirst) << c.m_fMin;
		EXPECT_EQ(xCells.m_aiMax[0], c.m_iLast) << c.m_fMax;
	}
	EXPECT_EQ(PhysicsBroadphaseHash::CellHash(1, 1, 1), 7u + 503u + 24847u);
	EXPECT_EQ(PhysicsBroadphaseHash::CellHash(-1, 0, 0), 0xFFFFFFF9u);
	// (0, 0, 0) and (0, 0, 31) share bucket 0 but not their hash: they are two cells.
	EXPECT_EQ(PhysicsBroadphaseHash::Bucket(PhysicsBroadphaseHash::CellHash(0, 0, 31)), 0u);
	Body* pxNear = Make(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V3_PhysicsBroadphase(0, 0, 0));
	Make(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V3_PhysicsBroadphase(0, 0, 124));
	RunSteps(1);
	ASSERT_NE(Broadphase::s_xStaticHash.m_apxFirstNodes[0], nullptr);
	ASSERT_NE(Broadphase::s_xStaticHash.m_apxFirstNodes[0]->m_pxNextEntry, nullptr);
	Kelvo_Physics_Broadphase_Query xQuery;
	xQuery.MakeQuery(Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1), true, false, false, false);
	ASSERT_EQ(xQuery.GetNumberOfEntries(), 1u);
	EXPECT_EQ(xQuery.GetFirstEntry()->GetInstance(), pxNear);
}

TEST_F(Kelvo_Physics_Broadphase, BodiesSharingACellArePairedLowerNumberFirstAndIntoOneIsland)
{
	Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(0, -5, 0));
	Body* pxB = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(0.9f, -5, 0));
	Body* pxFar = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(20, -5, 0));
	Broadphase::ResetDynamicBroadphase();
	Kelvo_Physics_Island::ResetAll();
	Kelvo_Physics_System::s_uPhysicsUpdateCount = 1;
	for (Body* px : {pxB, pxA, pxFar})
		Broadphase::AddObjectToDynamicBroadphase(px, true, true);
	ASSERT_EQ(Pairings(), 1u);
	const Kelvo_Physics_Pairing& rxPairing = Kelvo_Physics_Pairing::s_xPairingsList.GetHead()->m_xData;
	EXPECT_EQ(rxPairing.m_pxInstanceA, pxA);
	EXPECT_EQ(rxPairing.m_pxInstanceB, pxB);
	ASSERT_NE(pxA->m_pxIsland, nullptr);
	EXPECT_EQ(pxA->m_pxIsland, pxB->m_pxIsland);
	EXPECT_EQ(pxFar->m_pxIsland, nullptr);

	// The same body again: no second entry in its cells and no pairing with itself.
	const u32 uEntries = Broadphase::s_xDynamicHash.GetNumberOfEntries();
	Broadphase::AddObjectToDynamicBroadphase(pxA, true, true);
	EXPECT_EQ(Broadphase::s_xDynamicHash.GetNumberOfEntries(), uEntries);
	EXPECT_EQ(Pairings(), 1u);
}

// Two bodies of one cell are paired only when their boxes meet, touching faces included: a second
// unit cube one unit off the first along each axis either way touches it; a quarter unit further it
// does not.
TEST_F(Kelvo_Physics_Broadphase, BodiesOfACellArePairedOnlyWhereTheirBoxesMeet)
{
	for (int iAxis = 0; iAxis < 3; ++iAxis)
		for (const f32 fOffset : {1.0f, -1.0f, 1.25f, -1.25f})
		{
			Kelvo_Physics_System::Reset();
			V3_PhysicsBroadphase xAt(0, -5, 0);
			(iAxis == 0 ? xAt.x : iAxis == 1 ? xAt.y : xAt.z) += fOffset;
			Body* pxA = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(0, -5, 0));
			Body* pxB = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, xAt);
			Broadphase::ResetDynamicBroadphase();
			Kelvo_Physics_Island::ResetAll();
			Kelvo_Physics_System::s_uPhysicsUpdateCount = 1;
			for (Body* px : {pxA, pxB})
				Broadphase::AddObjectToDynamicBroadphase(px, true, true);
			EXPECT_EQ(Pairings(), std::fabs(fOffset) == 1.0f ? 1u : 0u) << "axis " << iAxis << ", " << fOffset << " off";
		}
}

// A body meeting more bodies of its cell than are gathered at once is paired with every one, and the
// pairings are made in the order of the cell's entries (the newest first) as each body enters.
TEST_F(Kelvo_Physics_Broadphase, ABodyMeetingManyOfItsCellIsPairedWithEachInTheCellsOrder)
{
	std::vector<Body*> apxBodies;
	for (int i = 0; i < 21; ++i)
		apxBodies.push_back(Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(0.01f * f32(i), -5, 0)));
	Broadphase::ResetDynamicBroadphase();
	Kelvo_Physics_Island::ResetAll();
	Kelvo_Physics_System::s_uPhysicsUpdateCount = 1;
	std::vector<std::pair<const Body*, const Body*>> axExpected;
	for (size_t k = 0; k < apxBodies.size(); ++k)
	{
		Broadphase::AddObjectToDynamicBroadphase(apxBodies[k], true, true);
		for (size_t j = k; j-- > 0;)
		{
			const Body* pxLower = apxBodies[j]->m_iHandle < apxBodies[k]->m_iHandle ? apxBodies[j] : apxBodies[k];
			axExpected.emplace_back(pxLower, pxLower == apxBodies[j] ? apxBodies[k] : apxBodies[j]);
		}
	}
	// The pairing list holds the newest pairing first.
	std::vector<std::pair<const Body*, const Body*>> axMade;
	for (const auto* px = Kelvo_Physics_Pairing::s_xPairingsList.GetHead(); px; px = px->m_pxNext)
		axMade.emplace_back(px->m_xData.m_pxInstanceA, px->m_xData.m_pxInstanceB);
	std::reverse(axMade.begin(), axMade.end());
	EXPECT_EQ(axMade.size(), 21u * 20u / 2u);
	EXPECT_EQ(axMade, axExpected);
}

// Bodies longer than 60 units on a side are left out of the hashes and get no pairing; a side of
// exactly 60 is hashed. The first time such a body is met the debugger output says so, once.
TEST_F(Kelvo_Physics_Broadphase, ABodyLongerThanSixtyUnitsIsNotHashedAndIsReportedOnce)
{
	const Kelvo_Collision_Box xSixty = Box(30.0f, 0.5f, 0.5f), xLonger = Box(30.25f, 0.5f, 0.5f);
	Body* pxSixty = Make(KELVO_PHYSICS_OBJECT_STATIC, xSixty, V3_PhysicsBroadphase(0, 0, 0));
	Body* pxLonger = Make(KELVO_PHYSICS_OBJECT_STATIC, xLonger, V3_PhysicsBroadphase(0, 0, 10));
	Body* pxOnSixty = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(0, -0.9f, 0));
	Body* pxOnLonger = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(0, -0.9f, 10));
	EXPECT_EQ(pxSixty->m_xBoundingBox.MaxX - pxSixty->m_xBoundingBox.MinX, 60.0f);
	::testing::internal::CaptureStderr();
	RunSteps(1);
	RunSteps(1);
	Kelvo_Physics_System::s_bStaticObjectsChanged = true;
	RunSteps(1);
	const std::string xOutput = ::testing::internal::GetCapturedStderr();
	EXPECT_TRUE(Broadphase::DoesOBBIntersectStaticObjects(UnitBoxAt(V3_PhysicsBroadphase(29.9f, 0, 0)), -1));
	EXPECT_FALSE(Broadphase::DoesOBBIntersectStaticObjects(UnitBoxAt(V3_PhysicsBroadphase(0, 0, 10)), -1));
	EXPECT_NE(pxOnSixty->m_pxIsland->m_pxPairingNode, nullptr) << "the box on the 60-unit body is paired with it";
	EXPECT_EQ(pxOnLonger->m_pxIsland->m_pxPairingNode, nullptr) << "the box on the longer one is not";
	const std::string xLine = "Physics: body " + std::to_string(pxLonger->m_iHandle) + " (entity 999) at (0.00, 0.00, 10.00) is "
							  "60.50 units across, more than 60: it is left out of the broadphase and collides with no "
							  "other body\n";
	EXPECT_EQ(xOutput, xLine);
}

TEST_F(Kelvo_Physics_Broadphase, OrientedBoxTestsPassOverTheIgnoredBodies)
{
	Body* pxStatic = Make(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V3_PhysicsBroadphase(0, 0, 0));
	Body* pxExternal = Make(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V3_PhysicsBroadphase(5, 0, 0));
	RunSteps(1);
	const Kelvo_OBB xNearStatic = UnitBoxAt(V3_PhysicsBroadphase(0.99f, 0, 0)), xNearExternal = UnitBoxAt(V3_PhysicsBroadphase(4.01f, 0, 0));
	EXPECT_TRUE(Broadphase::DoesOBBIntersectStaticObjects(xNearStatic, -1));
	EXPECT_TRUE(Broadphase::DoesOBBIntersectStaticObjects(UnitBoxAt(V3_PhysicsBroadphase(1.0f, 0, 0)), -1)) << "touching faces meet";
	EXPECT_FALSE(Broadphase::DoesOBBIntersectStaticObjects(UnitBoxAt(V3_PhysicsBroadphase(1.01f, 0, 0)), -1));
	EXPECT_FALSE(Broadphase::DoesOBBIntersectStaticObjects(xNearStatic, pxStatic->m_iHandle));
	EXPECT_FALSE(Broadphase::DoesOBBIntersectStaticObjects(xNearExternal, -1)) << "a moving body is not static";
	EXPECT_TRUE(Broadphase::DoesOBBIntersectDynamicObjects(xNearExternal, -1));
	EXPECT_FALSE(Broadphase::DoesOBBIntersectDynamicObjects(xNearExternal, pxExternal->m_iHandle));
	pxStatic->m_bIgnore = true;
	EXPECT_FALSE(Broadphase::DoesOBBIntersectStaticObjects(xNearStatic, -1));
	EXPECT_TRUE(Kelvo_Physics_System::DoesOBBIntersectDynamicObjects(xNearExternal, -1));
}

TEST_F(Kelvo_Physics_Broadphase, AQueryListsTheChosenKindsWhoseBoxesMeetItsBox)
{
	Body* pxStatic = Make(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V3_PhysicsBroadphase(0, 0, 0));
	Body* pxExternal = Make(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, m_xCube, V3_PhysicsBroadphase(1, 0, 0));
	Body* pxDynamic = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(2, 0, 0));
	Body* pxActor = Make(KELVO_PHYSICS_OBJECT_ACTOR, m_xCube, V3_PhysicsBroadphase(3, 0, 0));
	Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3_PhysicsBroadphase(9, 0, 0));
	for (Body* px : {pxDynamic, pxActor})
		px->m_bFeelsGravity = false;
	RunSteps(1);
	pxDynamic->m_bAsleep = true;
	const Kelvo_Bounding_Box xBox(-1, 3.5f, -1, 1, -1, 1);
	const struct
	{
		bool m_abFlags[4]; // statics, external, actors, dynamics
		std::vector<Body*> m_apxListed;
	} axCases[] = {
		{{true, true, true, true}, {pxActor, pxDynamic, pxStatic, pxExternal}},
		{{true, false, false, false}, {pxStatic}},
		{{false, true, false, false}, {pxExternal}},
		{{false, false, false, true}, {pxDynamic}},
		{{false, false, true, false}, {pxActor}},
		{{false, false, false, false}, {}},
	};
	Kelvo_Physics_Broadphase_Query xQuery;
	for (const auto& c : axCases)
	{
		xQuery.MakeQuery(xBox, c.m_abFlags[0], c.m_abFlags[1], c.m_abFlags[2], c.m_abFlags[3]);
		std::vector<Body*> apxListed;
		for (const Kelvo_Physics_Broadphase_Entry* px = xQuery.GetFirstEntry(); px; px = px->GetNextEntry())
			apxListed.push_back(px->GetInstance());
		EXPECT_EQ(apxListed, c.m_apxListed);
	}
	pxActor->m_bIgnore = true;
	xQuery.MakeQuery(xBox, false, false, true, false);
	EXPECT_EQ(xQuery.GetFirstEntry(), nullptr) << "ignored bodies are left out";
}

// A fill of the dynamic hash far beyond the 10922 entries its first block holds: every body is still
// entered and still finds its neighbours, in the step that overflowed and after the pool settled.
TEST_F(Kelvo_Physics_Broadphase, AFullHashGrowsAndDropsNoEntry)
{
	// 40 rows of 40 overlapping boxes, each box spanning 2 cells on y, 3 on z and 1 or 2 on x. They
	// sleep, so that the solver leaves them where they are.
	const Kelvo_Collision_Box xBox = Box(0.55f, 0.5f, 2.5f);
	std::vector<Body*> apxRows[40];
	for (int iRow = 0; iRow < 40; ++iRow)
		for (int i = 0; i < 40; ++i)
		{
			Body* px = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, xBox, V3_PhysicsBroadphase(i * 1.0f, -2.0f, iRow * 8.0f));
			px->m_bAsleep = true;
			apxRows[iRow].push_back(px);
		}
	for (int iStep = 0; iStep < 2; ++iStep)
	{
		RunSteps(1);
		const PhysicsBroadphaseHash& rxHash = Broadphase::s_xDynamicHash;
		EXPECT_GT(rxHash.GetNumberOfEntries(), PhysicsBroadphaseHash::kuInitialEntries);
		// Each cell's own chain holds what its bucket's chain holds of that cell, in the same order.
		u32 uCellsSeen = 0;
		for (const Kelvo_Physics_SpatialHash_Entry* pxHead : rxHash.m_apxFirstNodes)
			for (const Kelvo_Physics_SpatialHash_Entry* px = pxHead; px; px = px->m_pxNextEntry)
			{
				if (rxHash.FirstInCell(px->m_uHash) != px)
					continue;
				++uCellsSeen;
				const Kelvo_Physics_SpatialHash_Entry* pxInCell = px;
				for (const Kelvo_Physics_SpatialHash_Entry* pxOther = px; pxOther; pxOther = pxOther->m_pxNextEntry)
					if (pxOther->m_uHash == px->m_uHash)
					{
						ASSERT_EQ(pxInCell, pxOther);
						pxInCell = pxInCell->m_pxNextInCell;
					}
				EXPECT_EQ(pxInCell, nullptr);
			}
		EXPECT_GT(uCellsSeen, 1000u);
		for (const std::vector<Body*>& rapxRow : apxRows)
			for (const Body* px : rapxRow)
			{
				EXPECT_EQ(px->m_pxIsland, rapxRow[0]->m_pxIsland) << "a row is one island";
				EXPECT_TRUE(Broadphase::DoesOBBIntersectDynamicObjects(Broadphase::GetBodyOBB(px), -1));
			}
	}
	EXPECT_NE(apxRows[0][0]->m_pxIsland, apxRows[1][0]->m_pxIsland);
	const Kelvo_Physics_MemoryPool& rxPool = Broadphase::s_xDynamicHash.m_xEntryPool;
	EXPECT_EQ(rxPool.m_pucBuffer + rxPool.GetCapacity(), rxPool.m_pucEndOfBuffer) << "one block of the settled size";
}
} // namespace
