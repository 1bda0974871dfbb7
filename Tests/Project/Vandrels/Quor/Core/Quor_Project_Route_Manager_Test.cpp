// The route manager: its route pools, the search callbacks, keeping an actor's waypoint, arrival,
// cut-off waypoints and pruning routes, over small graphs built in memory.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Support/Test_NavGraph.h"

namespace
{
typedef Quor_Project_Route_Manager Routes;
typedef Kelvo_Vector_3 V;

bool IsCutOff(u16 usWaypoint)
{
	return (Kelvo_AI_Navigation_System::s_xHandler.m_pxWaypointStorage[usWaypoint].m_usFlags &
			Routes::kusWaypointFlagBlocked) != 0;
}
void Block(u16 usWaypoint, u16 usConnection, bool bBlock)
{
	Kelvo_AI_Navigation_System::s_xHandler.MarkConnectionAsBlocked({usWaypoint, usConnection}, bBlock);
}

// A straight corridor of five waypoints 1 m apart along x, radius 1, linked both ways.
std::vector<Test_NavGraph::Waypoint> Corridor(u16 usFirstFlags = 0)
{
	return {{V(0, 0, 0), {1}, 1.0f, 0, usFirstFlags},
			{V(1, 0, 0), {0, 2}, 1.0f, 0, usFirstFlags},
			{V(2, 0, 0), {1, 3}, 1.0f},
			{V(3, 0, 0), {2, 4}, 1.0f},
			{V(4, 0, 0), {3}, 1.0f}};
}

std::vector<u16> Pruned(std::vector<u16> ausRoute)
{
	int iLength = int(ausRoute.size());
	Routes::RemoveRedundantWaypointsFromRoute(ausRoute.data(), iLength);
	ausRoute.resize(size_t(iLength));
	return ausRoute;
}

class Quor_RouteManagerTest : public ::testing::Test
{
protected:
	void SetUp() override { Routes::InitialiseRouteMempool(); }
	void TearDown() override { Routes::ShutdownRouteMempool(); }
};
} // namespace

// A waypoint is cut off exactly when every link it has is blocked, or when it has none.
TEST(Quor_Project_Route_Manager, AWaypointIsCutOffExactlyWhenAllItsLinksAreBlocked)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1, 2}}, {V(2, 0, 0), {0}}, {V(0, 0, 2), {0}}, {V(9, 0, 9), {}}});
	Routes::MarkWaypointAsBlocked(0);
	EXPECT_FALSE(IsCutOff(0));
	Block(0, 0, true);
	Routes::MarkWaypointAsBlocked(0);
	EXPECT_FALSE(IsCutOff(0)) << "one link still open";
	Block(0, 1, true);
	Routes::MarkWaypointAsBlocked(0);
	EXPECT_TRUE(IsCutOff(0));
	EXPECT_FALSE(IsCutOff(1)) << "only the waypoint named is looked at";
	Block(0, 1, false);
	Routes::MarkWaypointAsBlocked(0);
	EXPECT_FALSE(IsCutOff(0)) << "one link open again";
	Routes::MarkWaypointAsBlocked(3);
	EXPECT_TRUE(IsCutOff(3)) << "no links at all";
	Routes::MarkWaypointAsBlocked(4);
	Routes::MarkWaypointAsBlocked(0xFFFF);
	for (u16 w : {1, 2})
		EXPECT_FALSE(IsCutOff(w)) << "an index outside the graph touches nothing";
}

// Blocks come from the pool of the route's length, with no fall-back to a larger pool; freeing goes
// by address, and a freed block is taken again.
TEST_F(Quor_RouteManagerTest, RouteBlocksComeFromThePoolOfTheirLength)
{
	const struct
	{
		int m_iWaypoints;
		int m_iSize;
		Kelvo_Mempool* const* m_ppxPool;
	} axCases[] = {{1, 32, &Routes::s_pxShortRouteMempool},	  {16, 32, &Routes::s_pxShortRouteMempool},
				   {17, 64, &Routes::s_pxMediumRouteMempool}, {32, 64, &Routes::s_pxMediumRouteMempool},
				   {33, 128, &Routes::s_pxLongRouteMempool},  {64, 128, &Routes::s_pxLongRouteMempool},
				   {65, 0, nullptr}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_iWaypoints);
		int iSize = -1;
		void* p = Routes::AllocateMemory(c.m_iWaypoints, iSize);
		EXPECT_EQ(iSize, c.m_iSize);
		EXPECT_EQ(p != nullptr, c.m_ppxPool != nullptr);
		if (c.m_ppxPool)
		{
			EXPECT_TRUE((*c.m_ppxPool)->Contains(p));
		}
		Routes::DeallocateMemory(p);
	}

	std::vector<void*> apShort;
	int iSize = 0;
	for (int i = 0; i < Routes::s_iNumShortMempools; ++i)
		apShort.push_back(Routes::AllocateMemory(4, iSize));
	EXPECT_EQ(std::count(apShort.begin(), apShort.end(), nullptr), 0);
	EXPECT_EQ(Routes::AllocateMemory(4, iSize), nullptr) << "the 41st short route, medium blocks free";
	EXPECT_EQ(iSize, 32);
	EXPECT_EQ(Routes::s_pxMediumRouteMempool->GetNumAllocated(), 0);
	int iLocal = 0;
	Routes::DeallocateMemory(&iLocal);
	Routes::DeallocateMemory(Routes::s_pxPreAllocatedRouteBuffer);
	EXPECT_EQ(Routes::s_pxShortRouteMempool->GetNumAllocated(), 40) << "foreign addresses are ignored";
	Routes::DeallocateMemory(apShort[7]);
	EXPECT_EQ(Routes::AllocateMemory(16, iSize), apShort[7]);
	EXPECT_NE(Routes::s_pxPreAllocatedRouteBuffer, nullptr);
	EXPECT_EQ(Routes::s_pxPreAllocatedRouteMempool->GetSizeOfElement(), 128);
}

TEST(Quor_Project_Route_Manager, LinkTestRefusesBlockedLinksAndKindsNotAllowed)
{
	const struct
	{
		u16 m_usLink;
		u32 m_uPathfinder;
		bool m_bRefused;
	} axCases[] = {
		{0x0000, 0x0, false},	 {0x0001, 0x10007, true},  {0x0004, 0x1, true},		{0x0004, 0x2, false},
		{0x0002, 0x2, true},	 {0x0002, 0x1, false},	   {0x0010, 0x3, true},		{0x0010, 0x7, false},
		{0x0200, 0x7, true},	 {0x0200, 0x10003, false}, {0x0210, 0x10003, true}, {0x0008, 0x0, false},
	};
	for (const auto& c : axCases)
		EXPECT_EQ(Routes::LinkFlagsTestFunction(c.m_usLink, c.m_uPathfinder), c.m_bRefused)
			<< std::hex << c.m_usLink << " " << c.m_uPathfinder;
}

// Routes over a 3 x 3 grid with a jump pair (0-1) and a ladder pair (1-2) along its first row: only a
// search allowed both takes them.
TEST(Quor_Project_Route_Manager, SearchCallbacksFindRoutesOverTheGrid)
{
	std::vector<Test_NavGraph::Waypoint> axGrid;
	for (int z = 0; z < 3; ++z)
		for (int x = 0; x < 3; ++x)
		{
			const int i = z * 3 + x;
			Test_NavGraph::Waypoint w{V(f32(2 * x), 0.0f, f32(2 * z)), {}, 1.2f};
			for (int n : {i - 1, i + 1, i - 3, i + 3})
				if (n >= 0 && n < 9 && (n / 3 == z || n % 3 == x))
				{
					w.m_ausLinksTo.push_back(u16(n));
					const bool bJump = (i == 0 && n == 1) || (i == 1 && n == 0);
					const bool bLadder = (i == 1 && n == 2) || (i == 2 && n == 1);
					w.m_ausLinkFlags.push_back(bJump ? 0x0010 : bLadder ? 0x0200 : 0);
				}
			axGrid.push_back(w);
		}
	axGrid[0].m_usFlags = axGrid[1].m_usFlags = 0x0100;
	Test_NavGraph xGraph(axGrid);
	Kelvo_AI_Navigation_Handler& rxGraph = *Routes::GetCurrentNavHandler();
	EXPECT_EQ(Routes::SetRouteDestination(2), V(4, 0, 0));
	EXPECT_FLOAT_EQ(Routes::GoalCostEstimateFunction(0), 4.0f);
	const auto Search = [&](u32 uPathfinder) {
		u16 ausRoute[Routes::s_iLargestRouteLength];
		int iLength = 0;
		rxGraph.FindRouteCustom(ausRoute, iLength, Routes::s_iLargestRouteLength, 0, 2, uPathfinder,
								Routes::GoalCostEstimateFunction, Kelvo_AI_Navigation_System::DefaultTraversalCostFunction,
								Routes::GoalAchievedFunction, Routes::LinkFlagsTestFunction);
		return std::vector<u16>(ausRoute, ausRoute + iLength);
	};
	EXPECT_EQ(Search(0x3), (std::vector<u16>{0, 3, 4, 5, 2}));
	EXPECT_EQ(Search(0x10007), (std::vector<u16>{0, 1, 2}));
	Routes::ResetRouteDestination();
	EXPECT_EQ(Routes::s_iDestinationWaypointIndex, -1);
	EXPECT_EQ(Routes::s_pxNavHandler, nullptr);

	Routes::SetThreatPositionAndRequiredRange(V(0, 0, 0), 3.0f);
	EXPECT_FALSE(Routes::AwayFromThreatGoalAchievedFunction(1)) << "2 m away";
	EXPECT_TRUE(Routes::AwayFromThreatGoalAchievedFunction(2));
	EXPECT_FLOAT_EQ(Routes::AwayFromThreatGoalCostEstimate(1), 1.0f);
	EXPECT_FLOAT_EQ(Routes::AwayFromThreatGoalCostEstimate(8), 0.0f);
	Routes::ResetThreatPositionAndRequiredRange();
	Routes::SetRouteDestination(4);
	Routes::SetMobRequiredRangeSq(4.0f);
	EXPECT_FALSE(Routes::MobRangedGoalAchievedFunction(1)) << "exactly 2 m";
	EXPECT_TRUE(Routes::MobRangedGoalAchievedFunction(4));
	Routes::ResetRouteDestination();
}

// The current waypoint stays while the actor is inside it, moves to a linked waypoint it is nearer
// the centre of, and falls back to the nearest waypoint when neither holds it.
TEST(Quor_Project_Route_Manager, UpdateCurrentWaypointLooksAtNeighboursFirst)
{
	Test_NavGraph xGraph(Corridor());
	const struct
	{
		const char* m_szCase;
		V m_xAt;
		u16 m_usCurrent;
		u16 m_usExpected;
	} axCases[] = {
		{"inside, nearer a neighbour", V(1.6f, 0, 0), 1, 2},
		{"inside, nearer its own centre", V(1.4f, 0, 0), 1, 1},
		{"in neither, the nearest", V(3.9f, 0, 0.5f), 0, 4},
		{"no current waypoint", V(2.1f, 0, 0), 0xFFFF, 2},
		{"off the graph", V(1, 9, 0), 0xFFFF, 1},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		u16 usCurrent = c.m_usCurrent;
		Routes::UpdateCurrentWaypoint(c.m_xAt, usCurrent);
		EXPECT_EQ(usCurrent, c.m_usExpected);
	}
}

// The range is compared with the squared horizontal distance; heights 1.5 m apart never arrive.
TEST(Quor_Project_Route_Manager, AtTargetPositionComparesASquaredRange)
{
	EXPECT_TRUE(Routes::AtTargetPosition(V(0.5f, 0, 0), V(0, 0, 0), 0.3f));
	EXPECT_FALSE(Routes::AtTargetPosition(V(0.55f, 0, 0), V(0, 0, 0), 0.3f)) << "0.3025 is not below 0.3";
	EXPECT_TRUE(Routes::AtTargetPosition(V(0, 1.49f, 0.9f), V(0, 0, 0), 1.0f));
	EXPECT_FALSE(Routes::AtTargetPosition(V(0, -1.5f, 0), V(0, 0, 0), 1.0f));
	EXPECT_FALSE(Routes::AtTargetPosition(V(0, 1.5f, 0), V(0, 0, 0), 100.0f));
}

// Pruning keeps both ends and drops what a straight walk cuts across: a short route stays, a
// corridor shrinks to its ends, a jump pair at the start stays whole and a blocked link stops the cut.
TEST(Quor_Project_Route_Manager, PruningCutsAcrossWaypointSpace)
{
	{
		Test_NavGraph xGraph(Corridor());
		EXPECT_EQ(Pruned({0, 1}), (std::vector<u16>{0, 1}));
		EXPECT_EQ(Pruned({0, 1, 2, 3, 4}), (std::vector<u16>{0, 4}));
		EXPECT_EQ(Pruned({4, 3, 2}), (std::vector<u16>{4, 2}));
		EXPECT_EQ(Pruned({2}), (std::vector<u16>{2}));
		const Kelvo_AI_NavVertex* pxWaypoints = Kelvo_AI_Navigation_System::s_xHandler.m_pxWaypointStorage;
		EXPECT_TRUE(Routes::PathStaysInWaypointSpace(0, &pxWaypoints[0], 4, &pxWaypoints[4], 0.3f));
		Block(2, 1, true);
		EXPECT_FALSE(Routes::PathStaysInWaypointSpace(0, &pxWaypoints[0], 4, &pxWaypoints[4], 0.3f));
		EXPECT_EQ(Pruned({0, 1, 2, 3, 4}), (std::vector<u16>{0, 2, 3, 4}));
	}
	{
		Test_NavGraph xBend({{V(0, 0, 0), {1}}, {V(2, 0, 0), {0, 2}}, {V(2, 0, 2), {1}}}, 1.2f);
		EXPECT_EQ(Pruned({0, 1, 2}), (std::vector<u16>{0, 1, 2})) << "the diagonal leaves waypoint space";
	}
	Test_NavGraph xJump(Corridor(0x0100));
	EXPECT_EQ(Pruned({0, 1, 2, 3, 4}), (std::vector<u16>{0, 1, 2, 4}));
	int iLength = 3;
	Routes::RemoveRedundantWaypointsFromRoute(nullptr, iLength);
	EXPECT_EQ(iLength, 3);
}
