// The route manager's mark of waypoints cut off by blocked links.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Support/Test_NavGraph.h"

namespace
{
typedef Quor_Project_Route_Manager Routes;

bool IsCutOff(u16 usWaypoint)
{
	return (Kelvo_AI_Navigation_System::s_xHandler.m_pxWaypointStorage[usWaypoint].m_usFlags &
			Routes::kusWaypointFlagBlocked) != 0;
}
void Block(u16 usWaypoint, u16 usConnection, bool bBlock)
{
	Kelvo_AI_Navigation_System::s_xHandler.MarkConnectionAsBlocked({usWaypoint, usConnection}, bBlock);
}
} // namespace

// A waypoint is cut off exactly when every link it has is blocked, or when it has none.
TEST(Quor_Project_Route_Manager, AWaypointIsCutOffExactlyWhenAllItsLinksAreBlocked)
{
	typedef Kelvo_Vector_3 V;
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
