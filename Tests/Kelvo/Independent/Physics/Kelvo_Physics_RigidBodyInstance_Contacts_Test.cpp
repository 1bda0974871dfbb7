// A body's contacts with the static world: clusters filled by AddContactPosition, and the four
// contact tests over small worlds written with the fixture writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCollisionReport.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"
#include "Tests/Support/Test_RigidBodies.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
// Checks what the static-contact code leaves in a rigid body: clusters of contacts sharing a
// normal, the hit and floor flags, and collision reports. The first tests feed AddContactPosition
// by hand on bare bodies. The later ones write a tiny world, load it, refresh the body's test box
// and cache, run a contact test and then read the body's cluster list. Y grows downwards, so a
// floor's normal is (0, -1, 0) and a body sinks by gaining Y. A cluster's plane constant is depth
// plus centre of mass dot normal, so the tests subtract that dot product to get the depth back.
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;
typedef Kelvo_Physics_ContactCluster Cluster;

class Kelvo_Physics_RigidBodyInstance_Contacts : public Test_RigidBodies
{
protected:
	// Walks the list from its head, so index 0 is the most recently opened cluster. The pointers
	// are borrowed from the body and must not be used once its clusters are destroyed.
	static std::vector<const Cluster*> Clusters(const Body* px)
	{
		std::vector<const Cluster*> apx;
		for (const Cluster* pxCluster = px->m_xContactClusterList.GetFirstCluster(); pxCluster;
			 pxCluster = pxCluster->GetNextCluster())
			apx.push_back(pxCluster);
		return apx;
	}
	// Loads the world and refreshes the body's cache around its test box.
	void Load(const Tool_PhysicsEnvironmentWriter& xWriter, Body* px)
	{
		// The world has to be in place before the cache is refreshed, or the cache would be
		// gathered from the world loaded before. A failed ASSERT here leaves Load alone: the
		// calling test is marked failed but still runs on.
		ASSERT_TRUE(m_xWorld.Load(xWriter));
		px->SetCollisionTestAABB(true);
	}

	Test_StaticWorld m_xWorld;
	// Half extents, so the cube is 1 m on a side and its bottom lies 0.5 below its centre.
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, AFullClusterSendsTheSixteenthContactToANewClusterAtTheHead)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	// The positions are 1 apart, so none is dropped as a duplicate, and they share one normal, so
	// nothing but a full cluster can open a second. Contacts 0 to 14 fill the first; number 15
	// goes to the new head.
	for (int i = 0; i < 16; ++i)
		px->AddContactPosition(V(f32(i), 0, 0), V(0, 0, 1), 0.1f);
	const std::vector<const Cluster*> apx = Clusters(px);
	ASSERT_EQ(apx.size(), 2u);
	EXPECT_EQ(apx[0]->GetNumberOfContacts(), 1u);
	EXPECT_EQ(apx[0]->GetContactPosition(0), V(15, 0, 0));
	EXPECT_EQ(apx[1]->GetNumberOfContacts(), 15u);
	EXPECT_FALSE(px->HasContacts()) << "answered false whatever the clusters";
	EXPECT_TRUE(px->m_bHasHitSomething);
	EXPECT_FALSE(px->m_bIsInContactWithFloor) << "a wall's normal";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, ANormalMoreThanAThousandthAwayOpensANewCluster)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	px->AddContactPosition(V(0, 0, 0), V(0, 0, 1), 0.1f);
	px->AddContactPosition(V(1, 0, 0), V(0, 0.0009f, 1), 0.1f);
	EXPECT_EQ(Clusters(px).size(), 1u);
	// The comparison is with the normal the cluster was opened with, (0, 0, 1). Measured from the
	// second contact's 0.0009 the difference would be just 0.0002 and this contact would have
	// joined.
	px->AddContactPosition(V(2, 0, 0), V(0, 0.0011f, 1), 0.1f);
	const std::vector<const Cluster*> apx = Clusters(px);
	ASSERT_EQ(apx.size(), 2u);
	EXPECT_EQ(apx[0]->GetContactNormal(), V(0, 0.0011f, 1));
	EXPECT_EQ(apx[1]->GetNumberOfContacts(), 2u);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, ADuplicatePositionIsKeptOnceButCanDeepenThePlaneAndMarkTheFloor)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	// Centre of mass dot normal is (-1)(-1) = 1, so each plane constant below reads as 1 plus the
	// depth.
	px->m_xCentreOfMass = V(0, -1, 0);
	const V xUp(0, -1, 0);
	px->AddContactPosition(V(0, 0, 0), xUp, 0.1f);
	const Cluster* pxCluster = px->m_xContactClusterList.GetFirstCluster();
	EXPECT_FLOAT_EQ(pxCluster->m_fPlanePenetrationConstant, 1.1f) << "depth + centre of mass . normal";
	// Cleared by hand so that the next call has to set it again, though that call adds no
	// position.
	px->m_bIsInContactWithFloor = false;
	// Half a millimetre from the stored position counts as the same one, so the count stays at 1.
	// The depth is still used: 0.3 + 1 = 1.3 replaces 1.1.
	px->AddContactPosition(V(0.0005f, 0, 0), xUp, 0.3f);
	EXPECT_EQ(pxCluster->GetNumberOfContacts(), 1u);
	EXPECT_FLOAT_EQ(pxCluster->m_fPlanePenetrationConstant, 1.3f);
	EXPECT_TRUE(px->m_bIsInContactWithFloor) << "a floor normal marks the floor even for a duplicate";
	// This would give 0.2 + 1 = 1.2, less than the 1.3 held, and the cluster keeps the larger.
	px->AddContactPosition(V(0, 0, 0), xUp, 0.2f);
	EXPECT_FLOAT_EQ(pxCluster->m_fPlanePenetrationConstant, 1.3f) << "never lowered";

	px->m_bIsInContactWithFloor = false;
	// The upward part of this unit normal is 0.7, just under the cosine of 45 degrees, 0.7071.
	px->AddContactPosition(V(5, 0, 0), V(0, -0.7f, 0.71414284f), 0.1f);
	EXPECT_FALSE(px->m_bIsInContactWithFloor) << "steeper than 45 degrees";
	px->m_bUseOwnGravityDirection = true;
	px->m_xOwnGravityDirection = V(0, 0, -1);
	// Same position as the call before but another normal, so it is no duplicate. The normal
	// points straight against the body's own gravity of (0, 0, -1); under the usual gravity it
	// would be a wall.
	px->AddContactPosition(V(5, 0, 0), V(0, 0, 1), 0.1f);
	EXPECT_TRUE(px->m_bIsInContactWithFloor) << "floor is judged against the body's own gravity";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, AStillCubeSunkIntoAFloorTriangleGetsItsFourLowCornersFromTheCentreTest)
{
	// The bottom face lies at -0.49 + 0.5 = 0.01, that is 0.01 below the floor at y = 0.
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.2f, -0.49f, 0.1f));
	px->m_bReportEnvironmentCollisions = true;
	Tool_PhysicsEnvironmentWriter xWriter;
	// The order of the points sets the facing: the first edge (+X) crossed with the second (+Z)
	// gives -Y, up towards the cube.
	xWriter.AddTriangle(Kelvo_Vector_3(-20, 0, -20), Kelvo_Vector_3(40, 0, -20), Kelvo_Vector_3(-20, 0, 40));
	Load(xWriter, px);
	px->TestForNewContacts_ObjectVertices();
	const std::vector<const Cluster*> apx = Clusters(px);
	ASSERT_EQ(apx.size(), 1u);
	EXPECT_TRUE(Test_Near(apx[0]->GetContactNormal(), V(0, -1, 0)));
	ASSERT_EQ(apx[0]->GetNumberOfContacts(), 4u);
	// The contact is the cube's own corner, still 0.01 below the floor, and not its projection
	// onto the face.
	for (u32 i = 0; i < 4; ++i)
		EXPECT_NEAR(apx[0]->GetContactPosition(i).m_fY, 0.01f, 1e-6f);
	// With the centre at -0.49 the dot product is 0.49, so a constant of 0.50 means a depth of
	// 0.01.
	EXPECT_NEAR(apx[0]->m_fPlanePenetrationConstant - px->m_xCentreOfMass * V(0, -1, 0), 0.01f, 1e-6f);
	EXPECT_TRUE(px->m_bIsInContactWithFloor);
	const Kelvo_Physics_EnvironmentCollisionReport* pxReport = px->m_pxEnvironmentCollisionReports;
	ASSERT_NE(pxReport, nullptr);
	EXPECT_EQ(pxReport->m_pxNextReport, nullptr) << "one report for the face";
	EXPECT_TRUE(Test_Near(pxReport->m_xNormal, V(0, -1, 0)));
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, ACornerThatMovedIntoAFaceIsFoundByTheSweptTest)
{
	// A sliver of floor under one corner only: the line from the centre of mass to the corner
	// passes beside it, the corner's own path over the step goes through it.
	Tool_PhysicsEnvironmentWriter xWriter;
	// The line from the centre (0, -0.49, 0) to the corner (0.5, 0.01, 0.5) meets y = 0 after 0.49
	// / 0.5 = 0.98 of its length, at x = z = 0.49, short of the sliver's 0.495.
	xWriter.AddTriangle(Kelvo_Vector_3(0.495f, 0, 0.495f), Kelvo_Vector_3(0.51f, 0, 0.495f),
						Kelvo_Vector_3(0.495f, 0, 0.51f));
	Body* pxStill = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, -0.49f, 0));
	Load(xWriter, pxStill);
	pxStill->TestForNewContacts_ObjectVertices();
	EXPECT_TRUE(Clusters(pxStill).empty()) << "the centre test alone misses the sliver";

	Body* pxMoving = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, -0.52f, 0));
	// The corner travels from y = -0.02 to y = 0.01 and crosses the floor at (0.5, 0, 0.5), inside
	// the sliver. Creating the body at its final height, as above, gives it no such path.
	pxMoving->SetPosition(V(0, -0.49f, 0));
	pxMoving->SetCollisionTestAABB(true);
	pxMoving->TestForNewContacts_ObjectVertices();
	const std::vector<const Cluster*> apx = Clusters(pxMoving);
	ASSERT_EQ(apx.size(), 1u);
	ASSERT_EQ(apx[0]->GetNumberOfContacts(), 1u);
	EXPECT_TRUE(Test_Near(apx[0]->GetContactPosition(0), V(0.5f, 0.01f, 0.5f)));
}

// What a static-contact test left in a body: its clusters' contacts and planes, its reports, its
// vertices and test box, bit for bit.
std::vector<f32> StaticContactState(const Body* px)
{
	std::vector<f32> afState;
	const auto Put = [&afState](const V& v) { afState.insert(afState.end(), {v.m_fX, v.m_fY, v.m_fZ}); };
	// Values are stored in list order, so the same contacts filed in another order count as a
	// different state.
	for (const Cluster* pxCluster = px->m_xContactClusterList.GetFirstCluster(); pxCluster;
		 pxCluster = pxCluster->GetNextCluster())
	{
		Put(pxCluster->GetContactNormal());
		afState.push_back(pxCluster->m_fPlanePenetrationConstant);
		for (u32 i = 0; i < pxCluster->GetNumberOfContacts(); ++i)
			Put(pxCluster->GetContactPosition(i));
	}
	for (const Kelvo_Physics_EnvironmentCollisionReport* pxReport = px->m_pxEnvironmentCollisionReports; pxReport;
		 pxReport = pxReport->m_pxNextReport)
	{
		Put(pxReport->m_xNormal);
		afState.push_back(f32(pxReport->m_uFaceID));
	}
	for (u32 i = 0; i < 8; ++i)
		Put(px->m_pxObjectVertexPosition[i]);
	const Kelvo_Bounding_Box& b = px->m_xBoundingBox;
	afState.insert(afState.end(), {b.MinX, b.MaxX, b.MinY, b.MaxY, b.MinZ, b.MaxZ});
	return afState;
}

// Leaves the body's static contact memo alone, so the next test may still reuse it. A search from
// scratch also needs the memo marked invalid.
void ClearContacts(Body* px)
{
	px->DestroyContactClusters();
	px->ClearCollisionReports();
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, ABodyTestedAgainFindsWhatAFreshSearchFindsWhateverChangedSince)
{
	// A tilted cube sunk into a floor with a ridge: corner, world-corner and edge contacts. Between two
	// tests the body is changed as a contact pass may change it; the second test (which may file the
	// first one's contacts again) must leave exactly what a search from scratch leaves.
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddFloor(-5, 5, -5, 5, 0.0f);
	xWriter.AddTriangle(Kelvo_Vector_3(0.2f, 0, -3), Kelvo_Vector_3(0.25f, -0.1f, 3), Kelvo_Vector_3(0.3f, 0, -3));
	const f32 c = std::cos(0.05f), s = std::sin(0.05f);
	const struct
	{
		const char* m_szChange;
		void (*m_pfnChange)(Body*);
		bool m_bAsFirst; // the second test leaves what the first left
	} axCases[] = {
		{"nothing", [](Body*) {}, true},
		{"the centre moved down", [](Body* px) { px->m_xCentreOfMass += V(0, 0.004f, 0); }, false},
		{"the body turned",
		 [](Body* px)
		 {
			 const f32 c2 = std::cos(0.08f), s2 = std::sin(0.08f);
			 px->m_xInstanceOrientation.SetColumn1(V(c2, s2, 0));
			 px->m_xInstanceOrientation.SetColumn2(V(-s2, c2, 0));
		 },
		 false},
		{"placed elsewhere and moved back unplaced",
		 [](Body* px)
		 {
			 // The centre is restored from a copy because adding and then subtracting 0.01 could
			 // round differently, and the states are compared exactly. The recorded state includes
			 // the vertices and test box, so these too must end up matching the restored centre,
			 // not the detour.
			 const V xWas = px->m_xCentreOfMass;
			 px->m_xCentreOfMass += V(0.01f, 0.01f, 0);
			 px->SetCollisionTestAABB(false);
			 px->m_xCentreOfMass = xWas;
		 },
		 true},
		{"placed where it stands", [](Body* px) { px->SetPosition(px->m_xInstancePosition); }, false},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szChange);
		Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.3f, -0.5f, 0.1f));
		px->m_bReportEnvironmentCollisions = true;
		px->m_xInstanceOrientation.SetColumn1(V(c, s, 0));
		px->m_xInstanceOrientation.SetColumn2(V(-s, c, 0));
		px->SetCollisionTestAABB(false);
		// Gives the corners a path of 0.01 downwards, so the swept test has movement to work with.
		px->SetPosition(px->m_xInstancePosition + V(0, 0.01f, 0));
		Load(xWriter, px);
		px->TestForNewStaticContacts();
		const std::vector<f32> afFirst = StaticContactState(px);
		// The eight vertices (24 values) and the test box (6) are there even without a contact, so
		// more than 30 means a cluster or a report was found.
		ASSERT_GT(afFirst.size(), 30u) << "the first test finds contacts";
		ClearContacts(px);
		rxCase.m_pfnChange(px);
		px->TestForNewStaticContacts();
		const std::vector<f32> afAgain = StaticContactState(px);
		ClearContacts(px);
		// Forces the third run to search afresh; its result is the reference for the second.
		px->m_xStaticContactMemo.m_bValid = false;
		px->TestForNewStaticContacts();
		const std::vector<f32> afFresh = StaticContactState(px);
		ASSERT_EQ(afAgain.size(), afFresh.size());
		// Compares bits, so even 0 and -0 differ. The size check above must come first, as it
		// keeps the read within both arrays.
		EXPECT_EQ(std::memcmp(afAgain.data(), afFresh.data(), afFresh.size() * sizeof(f32)), 0);
		// For the cases marked false this shows that the change really alters the result, so
		// replaying the old contacts would be caught.
		EXPECT_EQ(afAgain == afFirst, rxCase.m_bAsFirst);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, AFaceSeenFromBehindGivesNoCornerContacts)
{
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, -0.49f, 0));
	Tool_PhysicsEnvironmentWriter xWriter;
	// The floor triangle of the earlier test with its last two points swapped, so its normal
	// points down, away from the cube.
	xWriter.AddTriangle(Kelvo_Vector_3(-20, 0, -20), Kelvo_Vector_3(-20, 0, 40), Kelvo_Vector_3(40, 0, -20));
	Load(xWriter, px);
	px->TestForNewContacts_ObjectVertices();
	EXPECT_TRUE(Clusters(px).empty());
	EXPECT_FALSE(px->m_bHasHitSomething);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, AWorldCornerInsideTheBodyPushesAlongTheNearestBodyFace)
{
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddStep(-2, 0, -2, 0, -1.0f, 1.0f); // a block with a convex top corner at (0, -1, 0)
	// The body face nearest to the world corner decides normal and depth. At (0.3, -1.45) the
	// bottom is at -0.95, 0.05 past the corner, and the side at -0.2, 0.2 past it, so the bottom
	// wins. At (0.46, -1.2) the side is 0.04 past and the bottom 0.3, so the side wins.
	const struct
	{
		const char* m_szName;
		V m_xPosition;
		V m_xNormal;
		f32 m_fDepth;
	} axCases[] = {
		{"the corner on the bottom face's plane", V(0.3f, -1.5f, 0.2f), V(0, -1, 0), 0.0f},
		{"on the box's bounds at a bottom edge: the first face wins the tie", V(0.5f, -1.5f, 0.2f), V(1, 0, 0), 0.0f},
		{"sunk 0.05 through the bottom", V(0.3f, -1.45f, 0.2f), V(0, -1, 0), 0.05f},
		{"sunk deeper through the side", V(0.46f, -1.2f, 0.2f), V(1, 0, 0), 0.04f},
	};
	for (const auto& rxCase : axCases)
	{
		Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, rxCase.m_xPosition);
		Load(xWriter, px);
		px->TestForNewContacts_EnvironmentVertices();
		const std::vector<const Cluster*> apx = Clusters(px);
		ASSERT_EQ(apx.size(), 1u) << rxCase.m_szName;
		EXPECT_EQ(apx[0]->GetNumberOfContacts(), 1u) << rxCase.m_szName;
		EXPECT_TRUE(Test_Near(apx[0]->GetContactPosition(0), V(0, -1, 0))) << rxCase.m_szName;
		EXPECT_TRUE(Test_Near(apx[0]->GetContactNormal(), rxCase.m_xNormal)) << rxCase.m_szName;
		EXPECT_NEAR(apx[0]->m_fPlanePenetrationConstant - px->m_xCentreOfMass * rxCase.m_xNormal, rxCase.m_fDepth,
					1e-5f)
			<< rxCase.m_szName;
		Body::Destroy(px->m_iHandle);
	}
	// The bottom is at -1.1, leaving the corner 0.1 below the cube.
	Body* pxAbove = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.3f, -1.6f, 0.2f));
	Load(xWriter, pxAbove);
	pxAbove->TestForNewContacts_EnvironmentVertices();
	EXPECT_TRUE(Clusters(pxAbove).empty()) << "a corner outside the body";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, CrossingEdgesGiveAContactAndParallelEdgesNone)
{
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddStep(-5, 0, -5, 5, 0.0f, 2.0f); // a convex rim along Z at x = 0, y = 0
	// Turned 45 degrees about X, the cube's lowest edge runs along X, 0.01 below the rim.
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0, 0.01f - 0.70710677f, 0));
	px->SetOrientation(Test_TurnAboutX(0.78539816f));
	Load(xWriter, px);
	px->TestForNewContacts_Edges();
	const std::vector<const Cluster*> apx = Clusters(px);
	ASSERT_EQ(apx.size(), 1u);
	ASSERT_EQ(apx[0]->GetNumberOfContacts(), 1u);
	// The point reported lies on the cube's edge, not on the rim 0.01 above it.
	EXPECT_TRUE(Test_Near(apx[0]->GetContactPosition(0), V(0, 0.01f, 0), 1e-5f));
	EXPECT_TRUE(Test_Near(apx[0]->GetContactNormal(), V(0, -1, 0)));
	EXPECT_NEAR(apx[0]->m_fPlanePenetrationConstant - px->m_xCentreOfMass * V(0, -1, 0), 0.01f, 1e-5f);

	// A long box turned about Z instead: its lowest edge runs along Z, alongside the rim and past its
	// ends, and the rim's ends meet no edge inside it.
	const Kelvo_Collision_Box xLong = Box(0.5f, 0.5f, 6.0f);
	// The height is the same as before, so this box also reaches 0.01 below the rim; what differs
	// is the direction of its lowest edge.
	Body* pxParallel = MakeBody(TEST_BODY_DYNAMIC, xLong, V(0, 0.01f - 0.70710677f, 0));
	pxParallel->SetOrientation(Test_TurnAboutZ(0.78539816f));
	Load(xWriter, pxParallel);
	pxParallel->TestForNewContacts_Edges();
	EXPECT_TRUE(Clusters(pxParallel).empty());
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, ASphereCloserThanItsRadiusTouchesTheFaceBelowIt)
{
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(1, -0.45f, 0.5f));
	px->m_eCollisionProxy = COLLISION_PROXY_SPHERE;
	px->m_bReportEnvironmentCollisions = true;
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddFloor(-5, 5, -5, 5, 0.0f);
	Load(xWriter, px);
	px->TestForNewContacts_SphereStack();
	const std::vector<const Cluster*> apx = Clusters(px);
	ASSERT_EQ(apx.size(), 1u);
	ASSERT_EQ(apx[0]->GetNumberOfContacts(), 1u);
	// The contact is the point of the floor straight below the centre, not the lowest point of the
	// sphere, which is at y = 0.05.
	EXPECT_TRUE(Test_Near(apx[0]->GetContactPosition(0), V(1, 0, 0.5f)));
	EXPECT_NEAR(apx[0]->m_fPlanePenetrationConstant - px->m_xCentreOfMass * V(0, -1, 0), 0.05f, 1e-6f)
		<< "0.9 r from the face: depth 0.1 r";
	ASSERT_NE(px->m_pxEnvironmentCollisionReports, nullptr);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, AStackWhoseAxisCrossesAFaceTouchesItAlongTheAxis)
{
	const Kelvo_Collision_Box xLong = Box(1.0f, 0.2f, 0.2f);
	Body* px = MakeBody(TEST_BODY_DYNAMIC, xLong, V(0, -1, 0.3f));
	px->m_eCollisionProxy = COLLISION_PROXY_SPHERESTACK;
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddWall(0.5f, 1, 0.5f, -1, -3.0f, 1.0f); // faces -X, across the stack's axis
	Load(xWriter, px);
	px->TestForNewContacts_SphereStack();
	const std::vector<const Cluster*> apx = Clusters(px);
	ASSERT_EQ(apx.size(), 1u);
	ASSERT_EQ(apx[0]->GetNumberOfContacts(), 1u);
	EXPECT_TRUE(Test_Near(apx[0]->GetContactPosition(0), V(0.5f, -1, 0.3f)));
	EXPECT_TRUE(Test_Near(apx[0]->GetContactNormal(), V(-1, 0, 0)));
	// The centre's x is 0, so the dot product vanishes and the constant is the depth itself: the
	// box reaches x = 1, 0.5 beyond the wall.
	EXPECT_NEAR(apx[0]->m_fPlanePenetrationConstant - px->m_xCentreOfMass * V(-1, 0, 0), 0.5f, 1e-6f);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Contacts, ASphereReachingOverAnEdgeIsPushedAwayFromIt)
{
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddStep(-5, 0, -5, 5, 0.0f, 2.0f);
	// The centre is beyond the rim at x = 0, y = 0, at a distance of 0.3 times root 2, about
	// 0.424. That is inside the radius of 0.5, so the depth is about 0.076, along the line from
	// the rim to the centre.
	Body* px = MakeBody(TEST_BODY_DYNAMIC, m_xCube, V(0.3f, -0.3f, 0));
	px->m_eCollisionProxy = COLLISION_PROXY_SPHERE;
	Load(xWriter, px);
	px->TestForNewContacts_SphereStack();
	const Cluster* pxEdgeCluster = nullptr;
	// Looks the cluster up by its contact on the rim, so the test does not depend on how many
	// clusters there are or on their order.
	for (const Cluster* pxCluster : Clusters(px))
		if (Test_Near(pxCluster->GetContactPosition(0), V(0, 0, 0)))
			pxEdgeCluster = pxCluster;
	ASSERT_NE(pxEdgeCluster, nullptr);
	EXPECT_TRUE(Test_Near(pxEdgeCluster->GetContactNormal(), V(0.70710677f, -0.70710677f, 0)));
	EXPECT_NEAR(pxEdgeCluster->m_fPlanePenetrationConstant - px->m_xCentreOfMass * pxEdgeCluster->GetContactNormal(),
				0.5f - 0.3f * 1.4142135f, 1e-5f);
}
} // namespace
