// The waypoint graph's queries and route search over small graphs built in memory.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Tests/Support/Test_NavGraph.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Kelvo_AI_Navigation_Handler Handler;
Handler& Graph() { return Kelvo_AI_Navigation_System::s_xHandler; }

int g_iNavGoal = 0;
f32 g_afNavEstimate[8] = {};
bool NavIsGoal(int i) { return i == g_iNavGoal; }
f32 NavEstimate(int i) { return g_afNavEstimate[i]; }
f32 NavZeroEstimate(int) { return 0.0f; }
bool NavAnyLink(u16, u32) { return false; }
bool NavNoJumpLink(u16 usFlags, u32) { return (usFlags & 0x0010) != 0; }

std::vector<u16> Route(u16 usStart, int iGoal, int iBuffer = 16, bool (*pfnLinkTest)(u16, u32) = NavAnyLink,
					   f32 (*pfnEstimate)(int) = NavZeroEstimate)
{
	g_iNavGoal = iGoal;
	std::vector<u16> ausRoute(size_t(iBuffer), 0xEEEE);
	int iLength = -1;
	Graph().FindRouteCustom(ausRoute.data(), iLength, iBuffer, usStart, 0, pfnEstimate,
							Kelvo_AI_Navigation_System::DefaultTraversalCostFunction, NavIsGoal, pfnLinkTest);
	ausRoute.resize(size_t(iLength));
	return ausRoute;
}

// 3 x 3 grid, 2 m apart, linked to its 4-neighbours both ways; 0 is at the origin, 8 at (4, 0, 4).
std::vector<Test_NavGraph::Waypoint> Grid()
{
	std::vector<Test_NavGraph::Waypoint> ax;
	for (int z = 0; z < 3; ++z)
		for (int x = 0; x < 3; ++x)
		{
			Test_NavGraph::Waypoint w{V(f32(2 * x), 0.0f, f32(2 * z)), {}};
			const int i = z * 3 + x;
			if (x > 0)
				w.m_ausLinksTo.push_back(u16(i - 1));
			if (x < 2)
				w.m_ausLinksTo.push_back(u16(i + 1));
			if (z > 0)
				w.m_ausLinksTo.push_back(u16(i - 3));
			if (z < 2)
				w.m_ausLinksTo.push_back(u16(i + 3));
			ax.push_back(w);
		}
	return ax;
}
} // namespace

// Both searches score by the distance to the centre less the radius and skip waypoints without
// links or of another zone; ties go to the first in tree order and to the last index; a position on
// the sphere counts as contained for the tree (score 0.0) but not for the linear pass.
TEST(Kelvo_AI_Navigation_Handler, NearestWaypointTiesZonesAndTheSphereEdge)
{
	Test_NavGraph xGraph({{V(-1, 0, 0), {1}, 0.6f},
						  {V(1, 0, 0), {0}, 0.6f},
						  {V(0, 0, 0.5f), {}, 0.6f},
						  {V(20, 0, 0), {4}, 1.0f, 2},
						  {V(23, 0, 0), {3}, 1.0f, 3}});
	const V xMiddle(0, 0, 0);
	f32 fScore = 1e30f; // the bound to beat
	EXPECT_EQ(Graph().FindNearestWaypoint_TreeSearch(xMiddle, &fScore, Handler::kucAnyZone, false), 0)
		<< "waypoint 2 is nearer but has no links";
	EXPECT_FLOAT_EQ(fScore, 0.4f);
	fScore = 0.3f;
	EXPECT_EQ(Graph().FindNearestWaypoint_TreeSearch(xMiddle, &fScore, Handler::kucAnyZone, false), -1)
		<< "nothing beats the bound given";
	EXPECT_EQ(Graph().FindNearestWaypoint_LinearSearch(xMiddle, nullptr, Handler::kucAnyZone, false), 1);
	EXPECT_EQ(Graph().FindWaypointNearestTo(xMiddle, Handler::kucAnyZone, false), 0);

	const V xOnSphere(21, 0, 0);
	EXPECT_EQ(Graph().FindNearestWaypoint_TreeSearch(xOnSphere, nullptr, 2, true), 3);
	EXPECT_EQ(Graph().FindNearestWaypoint_LinearSearch(xOnSphere, nullptr, 2, true), -1);
	EXPECT_FALSE(Graph().IsPositionInWaypoint(xOnSphere, 3));
	EXPECT_TRUE(Graph().IsPositionInWaypoint(V(20.99f, 0, 0), 3));
	EXPECT_FALSE(Graph().IsPositionInWaypoint(V(20, 0, 0), 5));
	EXPECT_FALSE(Graph().IsPositionInWaypoint(V(20, 0, 0), -1));

	const V xBetween(21.6f, 0, 0); // 0.6 outside 3, 0.4 outside 4
	EXPECT_EQ(Graph().FindWaypointNearestTo(xBetween, 2, false), 3);
	EXPECT_EQ(Graph().FindWaypointNearestTo(xBetween, 3, false), 4);
	EXPECT_EQ(Graph().FindWaypointNearestTo(xBetween, Handler::kucAnyZone, false), 4);
	EXPECT_EQ(Graph().FindWaypointNearestTo(xBetween, 7, false), Handler::kusNoWaypoint);

	// Far from every tree box: the linear pass answers.
	EXPECT_EQ(Graph().FindNearestWaypoint_TreeSearch(V(10, 0, 0), nullptr, Handler::kucAnyZone, false), -1);
	EXPECT_EQ(Graph().FindWaypointNearestTo(V(10, 0, 0), Handler::kucAnyZone, false), 1);
	EXPECT_FALSE(Graph().IsPositionInWaypoint(V(10, 0, 0)));
	EXPECT_TRUE(Graph().IsPositionInWaypoint(V(22.5f, 0, 0)));
}

TEST(Kelvo_AI_Navigation_Handler, AnEmptyGraphAnswersNone)
{
	{
		Test_NavGraph xGraph(Grid());
		EXPECT_EQ(Route(0, 8).size(), 5u);
	}
	Kelvo_AI_Navigation_System::Reset();
	EXPECT_EQ(Graph().FindWaypointNearestTo(V(0, 0, 0), Handler::kucAnyZone, false), Handler::kusNoWaypoint);
	EXPECT_FALSE(Graph().IsPositionInWaypoint(V(0, 0, 0)));
	EXPECT_TRUE(Route(0, 0).empty());
	EXPECT_FALSE(Graph().m_bWaypointsValid);
}

// Routes run start first; a route as long as the buffer is none; the start can be the goal; a link
// the caller's test refuses is walked round; a waypoint's weight steers the route away.
TEST(Kelvo_AI_Navigation_Handler, RoutesOverAGrid)
{
	std::vector<Test_NavGraph::Waypoint> axGrid = Grid();
	axGrid[4].m_ausLinkFlags = {0x0010, 0x0010, 0x0010, 0x0010}; // every way out of the centre is a jump
	Test_NavGraph xGraph(axGrid);
	EXPECT_EQ(Route(4, 4), (std::vector<u16>{4}));
	EXPECT_EQ(Route(0, 2), (std::vector<u16>{0, 1, 2}));
	EXPECT_TRUE(Route(0, 2, 3).empty()) << "a route of three needs a buffer of four";
	EXPECT_EQ(Route(0, 2, 4).size(), 3u);
	EXPECT_EQ(Route(4, 0).size(), 3u);
	EXPECT_TRUE(Route(4, 0, 16, NavNoJumpLink).empty()) << "no way out of the centre";
	EXPECT_TRUE(Route(9, 0).empty()) << "a start outside the graph";
	EXPECT_TRUE(Route(0, 9).empty()) << "a goal no waypoint meets";

	Graph().m_pucWaypointWeights[1] = 1; // 5 m more through waypoint 1
	EXPECT_EQ(Route(0, 2), (std::vector<u16>{0, 3, 4, 5, 2}));
	EXPECT_FLOAT_EQ(Kelvo_AI_Navigation_System::DefaultTraversalCostFunction(1, 0), 5.0f + 2.0f);
}

// The open list pops the earliest of equal totals: with two equal ways the one linked first wins.
TEST(Kelvo_AI_Navigation_Handler, EqualTotalsPopInListOrder)
{
	for (const std::vector<u16>& rausFirstLinks : {std::vector<u16>{1, 2}, std::vector<u16>{2, 1}})
	{
		Test_NavGraph xGraph({{V(0, 0, 0), rausFirstLinks}, {V(1, 0, 1), {3}}, {V(1, 0, -1), {3}}, {V(2, 0, 0), {}}});
		EXPECT_EQ(Route(0, 3), (std::vector<u16>{0, rausFirstLinks[0], 3}));
	}
}

// An estimate that overrates a waypoint lets a worse path close its neighbour first: the better path
// found later reopens it and the route takes the better path.
TEST(Kelvo_AI_Navigation_Handler, AClosedWaypointIsReopenedByABetterPath)
{
	// 0 start; 1 and 2 one step away; 1 reaches 3 in 5 m, 2 in 1 m; 3 reaches the goal 4.
	Test_NavGraph xGraph(
		{{V(0, 0, 0), {1, 2}}, {V(1, 0, 0), {3}}, {V(0, 0, 1), {3}}, {V(1, 0, 5), {4}}, {V(1, 0, 6), {}}});
	// Lengths as centres give them: 0-1 1 m, 0-2 1 m, 1-3 5 m, 2-3 about 4.12 m: set them plainly.
	Graph().m_pxWaypointStorage[2].m_pxConnections[0].m_usLength = 100;
	Graph().m_pxWaypointStorage[3].m_pxConnections[0].m_usLength = 100;
	g_afNavEstimate[0] = g_afNavEstimate[1] = g_afNavEstimate[3] = g_afNavEstimate[4] = 0.0f;
	g_afNavEstimate[2] = 5.5f; // 2's total 6.5 pops after 3's 6 and before the goal's 7
	EXPECT_EQ(Route(0, 4, 16, NavAnyLink, NavEstimate), (std::vector<u16>{0, 2, 3, 4}));
	EXPECT_FLOAT_EQ(Graph().m_pxAStarList[4].m_fCostToHere, 3.0f);
}

// The target form refuses a start and target in different zones before searching.
TEST(Kelvo_AI_Navigation_Handler, TheTargetFormChecksZones)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1}, 0.0f, 1}, {V(2, 0, 0), {0}, 0.0f, 2}});
	g_iNavGoal = 1;
	u16 ausRoute[4];
	int iLength = -1;
	Graph().FindRouteCustom(ausRoute, iLength, 4, 0, 1, 0, NavZeroEstimate,
							Kelvo_AI_Navigation_System::DefaultTraversalCostFunction, NavIsGoal, NavAnyLink);
	EXPECT_EQ(iLength, 0);
	Graph().FindRouteCustom(ausRoute, iLength, 4, 0, 0, NavZeroEstimate,
							Kelvo_AI_Navigation_System::DefaultTraversalCostFunction, NavIsGoal, NavAnyLink);
	EXPECT_EQ(iLength, 2) << "the plain form knows no target";
}

// A connection stays blocked while any blocker holds it; an unblock with none holding it leaves the
// count at 0 instead of wrapping it to 65535.
TEST(Kelvo_AI_Navigation_Handler, BlockingCountsItsBlockers)
{
	Test_NavGraph xGraph({{V(0, 0, 0), {1}}, {V(2, 0, 0), {0}}});
	Handler& rxGraph = Graph();
	rxGraph.MarkConnectionAsBlocked({0, 0}, true);
	EXPECT_TRUE(rxGraph.m_bConnectionChangedThisFrame);
	rxGraph.m_bConnectionChangedThisFrame = false;
	rxGraph.MarkConnectionAsBlocked({0, 0}, true);
	EXPECT_FALSE(rxGraph.m_bConnectionChangedThisFrame) << "the bit was set already";
	rxGraph.MarkConnectionAsBlocked({0, 0}, false);
	EXPECT_TRUE(Test_NavGraph::IsBlocked(0, 0));
	rxGraph.MarkConnectionAsBlocked({0, 0}, false);
	EXPECT_FALSE(Test_NavGraph::IsBlocked(0, 0));
	EXPECT_TRUE(rxGraph.m_bConnectionChangedThisFrame);
	rxGraph.MarkConnectionAsBlocked({0, 0}, false);
	EXPECT_EQ(Test_NavGraph::BlockCount(0, 0), 0);
	rxGraph.MarkConnectionAsBlocked({0, 0}, true);
	rxGraph.MarkConnectionAsBlocked({0, 0}, false);
	EXPECT_FALSE(Test_NavGraph::IsBlocked(0, 0)) << "one block, one unblock";
	rxGraph.MarkConnectionAsBlocked({0, 1}, true);
	rxGraph.MarkConnectionAsBlocked({2, 0}, true);
	EXPECT_TRUE(Test_NavGraph::Blocked().empty()) << "indices outside the graph are ignored";
}
