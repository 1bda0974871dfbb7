// Navigation link blocking over hand-built graphs and boxes: which connections a body's box blocks
// (the four ray heights, the connection's length, the reverse of a connection leaving the box, the
// 255 cap), when a calculation answers that the list changed, and how the flags mark the list in
// the navigation handler.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Tests/Support/Test_NavGraph.h"

namespace
{
typedef Kelvo_ServerEntity_PhysicalObject PO;
typedef Kelvo_AI_NavConnection_Index Link;
typedef std::vector<Link> Links;
typedef Kelvo_Vector_3 V;

class Kelvo_PhysicalObjectLinkBlocking : public Kelvo_PhysicalObjectTest
{
protected:
	void TearDown() override
	{
		PO::ShutdownWaypointLinkBlockCalculations();
		Kelvo_PhysicalObjectTest::TearDown();
	}
	// An object whose body's box is the one given, blocking links.
	static Kelvo_PhysicalObjectTest_Object* Blocker(const Kelvo_Collision_Box& rxBox)
	{
		Kelvo_PhysicalObjectTest_Object* pxObject = MakeObject();
		pxObject->GiveBody(KELVO_PHYSICS_OBJECT_STATIC)->SetCollisionObject(&rxBox);
		pxObject->m_uPhysicalObjectFlags = PO::kuFlagBlockWaypointLinks;
		return pxObject;
	}
	// The work list after a test from the waypoints given as collected.
	static Links WorkList(PO& rxObject, const std::vector<u16>& ausCollected)
	{
		PO::s_usNumWaypoints = 0;
		for (u16 us : ausCollected)
			PO::s_pusWaypoints[PO::s_usNumWaypoints++] = us;
		rxObject.TestForBlockedLinks();
		return Links(PO::s_pxLinksToBlock, PO::s_pxLinksToBlock + PO::s_ucNumLinksToBlock);
	}
	static Links ListOf(const PO& rxObject)
	{
		return Links(rxObject.m_pxLinksToBlock, rxObject.m_pxLinksToBlock + rxObject.m_ucNumLinksToBlock);
	}
	static void SetList(PO& rxObject, const Links& axLinks)
	{
		delete[] rxObject.m_pxLinksToBlock;
		rxObject.m_pxLinksToBlock = new Link[axLinks.size()];
		std::copy(axLinks.begin(), axLinks.end(), rxObject.m_pxLinksToBlock);
		rxObject.m_ucNumLinksToBlock = u8(axLinks.size());
	}
};
} // namespace

// A connection from waypoint 0 at the origin to waypoint 1 4 m along X is blocked at the first ray
// height (0, 0.5, 1.0 or 1.5 m up) that meets the box no further than the far waypoint.
TEST_F(Kelvo_PhysicalObjectLinkBlocking, ConnectionsAreBlockedByTheFirstRayThatMeetsTheBoxWithinTheirLength)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(4, 0, 0), {}}});
	PO::InitialiseWaypointLinkBlockCalculations(255);
	const struct
	{
		const char* m_szCase;
		Kelvo_Collision_Box m_xBox;
		bool m_bBlocked;
	} axCases[] = {
		{"standing on the ground", {1.5f, 2.5f, -1.0f, 0.0f, -0.5f, 0.5f}, true},
		{"met only by the ray 1.5 m up", {1.5f, 2.5f, -1.7f, -1.3f, -0.5f, 0.5f}, true},
		{"between the rays", {1.5f, 2.5f, -1.4f, -1.1f, -0.5f, 0.5f}, false},
		{"above the rays", {1.5f, 2.5f, -3.0f, -2.5f, -0.5f, 0.5f}, false},
		{"beyond the far waypoint", {4.5f, 5.5f, -1.0f, 0.0f, -0.5f, 0.5f}, false},
		{"reaching the far waypoint", {4.0f, 5.0f, -1.0f, 0.0f, -0.5f, 0.5f}, true},
		{"touching the connection from the side", {1.5f, 2.5f, -1.0f, 0.0f, 0.0f, 1.0f}, true},
		{"beside the connection", {1.5f, 2.5f, -1.0f, 0.0f, 0.1f, 1.0f}, false},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_PhysicalObjectTest_Object* pxObject = Blocker(rxCase.m_xBox);
		// Blocked once, however many heights would meet the box.
		EXPECT_EQ(WorkList(*pxObject, {0}), (rxCase.m_bBlocked ? Links{{0, 0}} : Links{})) << rxCase.m_szCase;
		pxObject->SetAsDestroyed();
		Kelvo_Entity_System::FlushDestroyList();
	}
}

// A connection leaving the box towards a waypoint that was not collected is blocked in its reverse
// direction too; a connection between two collected waypoints is found from each end in turn.
TEST_F(Kelvo_PhysicalObjectLinkBlocking, ReverseConnectionsOnlyForWaypointsOutsideTheBox)
{
	// Waypoint 0 in the box, 1 and 2 outside, each linked both ways with 0.
	Test_NavGraph xGraph({{V(0, 0, 0), {1, 2}}, {V(3, 0, 0), {2, 0}}, {V(0, 0, 3), {0}}});
	PO::InitialiseWaypointLinkBlockCalculations(255);
	Kelvo_Collision_Box xBox(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f);
	Kelvo_PhysicalObjectTest_Object* pxObject = Blocker(xBox);
	EXPECT_EQ(WorkList(*pxObject, {0}), (Links{{0, 0}, {1, 1}, {0, 1}, {2, 0}}));
	EXPECT_EQ(WorkList(*pxObject, {0, 1}), (Links{{0, 0}, {0, 1}, {2, 0}, {1, 1}}));
	EXPECT_EQ(WorkList(*pxObject, {1}), (Links{{1, 1}, {0, 0}})) << "1 to 2 misses the box";
	// Waypoints and targets outside the graph are passed over.
	EXPECT_EQ(WorkList(*pxObject, {7}), Links{});
}

// The work list keeps at most 255 connections; further ones are dropped.
TEST_F(Kelvo_PhysicalObjectLinkBlocking, TheWorkListHoldsAtMost255)
{
	std::vector<Test_NavGraph::Waypoint> axWaypoints(201);
	axWaypoints[0].m_xPosition = V(0, 0, 0);
	for (u16 i = 1; i <= 200; ++i)
	{
		const f32 fAngle = f32(i) * 0.0314f;
		axWaypoints[i] = {V(3.0f * std::cos(fAngle), 0, 3.0f * std::sin(fAngle)), {0}};
		axWaypoints[0].m_ausLinksTo.push_back(i);
	}
	Test_NavGraph xGraph(axWaypoints);
	PO::InitialiseWaypointLinkBlockCalculations(255);
	Kelvo_Collision_Box xBox(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f);
	const Links axList = WorkList(*Blocker(xBox), {0});
	ASSERT_EQ(axList.size(), 255u);
	EXPECT_EQ(axList[253], (Link{127, 0}));
	EXPECT_EQ(axList[254], (Link{0, 127}));
}

// The whole calculation: the waypoints in the body's box through the handler's tree (no more than
// the work array holds), the list copied, and the answer whether it changed.
TEST_F(Kelvo_PhysicalObjectLinkBlocking, CalculationsAnswerWhetherTheListChanged)
{
	// Waypoints 0 and 1 in the box, 2 outside; 0-1 and 1-2 linked both ways.
	Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(0.4f, 0, 0), {0, 2}}, {V(3, 0, 0), {1}}});
	Kelvo_Collision_Box xBox(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f);
	Kelvo_PhysicalObjectTest_Object* pxObject = Blocker(xBox);
	EXPECT_FALSE(pxObject->CalculateWaypointLinkBlocks(true)) << "no work arrays";
	EXPECT_EQ(pxObject->m_ucNumLinksToBlock, 0);

	PO::InitialiseWaypointLinkBlockCalculations(255);
	EXPECT_TRUE(pxObject->CalculateWaypointLinkBlocks(false));
	EXPECT_EQ(PO::s_usNumWaypoints, 2);
	const Links axFound = ListOf(*pxObject);
	EXPECT_EQ(axFound, (Links{{0, 0}, {1, 0}, {1, 1}, {2, 0}}));
	EXPECT_FALSE(pxObject->CalculateWaypointLinkBlocks(false)) << "a list is kept unless forced";
	EXPECT_FALSE(pxObject->CalculateWaypointLinkBlocks(true)) << "the same connections in the same order";
	SetList(*pxObject, {axFound[1], axFound[0], axFound[2], axFound[3]});
	EXPECT_TRUE(pxObject->CalculateWaypointLinkBlocks(true)) << "the same connections in another order";
	EXPECT_EQ(ListOf(*pxObject), axFound);

	pxObject->m_uPhysicalObjectFlags = 0;
	EXPECT_TRUE(pxObject->CalculateWaypointLinkBlocks(false)) << "0x200 cleared empties the list";
	EXPECT_EQ(pxObject->m_pxLinksToBlock, nullptr);
	EXPECT_FALSE(pxObject->CalculateWaypointLinkBlocks(true));

	// A second initialisation keeps the arrays; a work array of one waypoint collects one.
	PO::InitialiseWaypointLinkBlockCalculations(1);
	EXPECT_EQ(PO::s_uNumWaypointsToInclude, 255u);
	PO::ShutdownWaypointLinkBlockCalculations();
	PO::InitialiseWaypointLinkBlockCalculations(1);
	pxObject->m_uPhysicalObjectFlags = PO::kuFlagBlockWaypointLinks;
	EXPECT_TRUE(pxObject->CalculateWaypointLinkBlocks(true));
	EXPECT_EQ(PO::s_usNumWaypoints, 1);
	EXPECT_EQ(ListOf(*pxObject), (Links{{0, 0}, {1, 0}}));
}

// The list is marked blocked while 0x200 is set and 0x4 clear, unblocked when forced; a state
// already held marks nothing; the destructor lets go; a connection held by two stays blocked until
// both let go.
TEST_F(Kelvo_PhysicalObjectLinkBlocking, FlagsMarkTheListInTheGraph)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(3, 0, 0), {0}}});
	Kelvo_Collision_Box xBox(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f);
	Kelvo_PhysicalObjectTest_Object* pxFirst = Blocker(xBox);
	Kelvo_PhysicalObjectTest_Object* pxSecond = Blocker(xBox);
	SetList(*pxFirst, {{0, 0}, {1, 0}});
	SetList(*pxSecond, {{0, 0}});

	pxFirst->UpdateWaypointLinkBlocks(false);
	pxFirst->UpdateWaypointLinkBlocks(false);
	pxFirst->BlockLinks(true);
	EXPECT_EQ(Test_NavGraph::BlockCount(0, 0), 1) << "marked once";
	EXPECT_EQ(Test_NavGraph::Blocked(), (Links{{0, 0}, {1, 0}}));
	EXPECT_NE(pxFirst->m_uFlags & PO::kuBlockedLinks, 0u);
	pxFirst->UpdateWaypointLinkBlocks(true);
	EXPECT_EQ(Test_NavGraph::Blocked(), Links{});
	EXPECT_EQ(pxFirst->m_uFlags & PO::kuBlockedLinks, 0u);

	// Collisions off (message 30) unblock whatever is asked; on again (29) blocks.
	pxFirst->UpdateWaypointLinkBlocks(false);
	EXPECT_TRUE(Deliver(*pxFirst, 30));
	EXPECT_EQ(Test_NavGraph::Blocked(), Links{});
	pxFirst->UpdateWaypointLinkBlocks(false);
	EXPECT_EQ(Test_NavGraph::Blocked(), Links{});
	EXPECT_TRUE(Deliver(*pxFirst, 29));
	EXPECT_EQ(Test_NavGraph::Blocked(), (Links{{0, 0}, {1, 0}}));
	pxFirst->m_uPhysicalObjectFlags = 0;
	pxFirst->UpdateWaypointLinkBlocks(false);
	EXPECT_EQ(Test_NavGraph::Blocked(), Links{}) << "0x200 cleared";
	pxFirst->m_uPhysicalObjectFlags = PO::kuFlagBlockWaypointLinks;
	pxFirst->UpdateWaypointLinkBlocks(false);

	pxSecond->UpdateWaypointLinkBlocks(false);
	EXPECT_EQ(Test_NavGraph::BlockCount(0, 0), 2);
	delete pxFirst;
	EXPECT_EQ(Test_NavGraph::Blocked(), (Links{{0, 0}})) << "still held by the second";
	delete pxSecond;
	EXPECT_EQ(Test_NavGraph::Blocked(), Links{});
	EXPECT_EQ(Test_NavGraph::BlockCount(0, 0), 0);
	EXPECT_TRUE(Kelvo_AI_Navigation_System::s_xHandler.m_bConnectionChangedThisFrame);
}

// The handler ignores a waypoint or connection outside the graph, and unblocking an unblocked
// connection leaves its count at 0.
TEST(Kelvo_AI_Navigation_Handler, BlockMarksOutsideTheGraphAreIgnored)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(3, 0, 0), {}}});
	Kelvo_AI_Navigation_Handler& rxHandler = Kelvo_AI_Navigation_System::s_xHandler;
	rxHandler.MarkConnectionAsBlocked({2, 0}, true);
	rxHandler.MarkConnectionAsBlocked({1, 0}, true);
	rxHandler.MarkConnectionAsBlocked({0, 1}, true);
	rxHandler.MarkConnectionAsBlocked({0, 0}, false);
	EXPECT_EQ(Test_NavGraph::Blocked(), Links{});
	EXPECT_EQ(Test_NavGraph::BlockCount(0, 0), 0);
	EXPECT_FALSE(rxHandler.m_bConnectionChangedThisFrame);
}
