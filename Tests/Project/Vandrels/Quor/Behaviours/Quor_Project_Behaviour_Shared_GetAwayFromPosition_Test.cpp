// Getting away from a threat: the route to the first waypoint beyond the range (one entry when the
// character's own waypoint already is), each waypoint reached within the default range and run to
// without turning on the spot, and the threat a re-plan flees from.
#include <gtest/gtest.h>

#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetAwayFromPosition.h"
#include "Tests/Project/Vandrels/Quor/Quor_MoveTest.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetAwayFromPosition GetAway;
typedef Kelvo_Vector_3 V;
typedef Test_NavGraph::Waypoint W;

// Seven waypoints of radius 2 along +X, 3 m apart, from x = -9 (index 0) to x = 9 (index 6).
std::vector<W> Corridor()
{
	std::vector<W> ax;
	for (u16 i = 0; i < 7; ++i)
	{
		W w{V(3.0f * f32(i) - 9.0f, 0, 0), {}, 2.0f};
		if (i > 0)
			w.m_ausLinksTo.push_back(u16(i - 1));
		if (i < 6)
			w.m_ausLinksTo.push_back(u16(i + 1));
		ax.push_back(w);
	}
	return ax;
}

class Quor_GetAwayFromPosition : public Quor_MoveTest
{
protected:
	GetAway& Fleer() const { return *static_cast<GetAway*>(m_pxBehaviour); }
};
} // namespace

// A threat 5 m off with a range of 8: the route ends at x = -6, the first waypoint more than 8 m away
// (x = -3 lies exactly 8 m off); a threat 10 m off leaves the character's own waypoint as the route.
TEST_F(Quor_GetAwayFromPosition, FleesToTheFirstWaypointBeyondTheRange)
{
	Graph(Corridor());
	Place(V(0, 0, 0));
	ASSERT_NE(Make(GetAway::TYPE, V(5, 0, 0), 8.0f), nullptr);
	ASSERT_FALSE(Route().empty());
	EXPECT_EQ(Route().front(), 3);
	EXPECT_EQ(Route().back(), 1);
	EXPECT_EQ(Fleer().m_xFinalDestination, V(-6, 0, 0)) << "the last waypoint's centre";
	EXPECT_EQ(Fleer().m_fTargetReachedThreshold, 1.0f) << "not the range";

	ASSERT_NE(Make(GetAway::TYPE, V(10, 0, 0), 8.0f), nullptr);
	EXPECT_EQ(Route(), std::vector<u16>{3});

	ASSERT_EQ(Make(GetAway::TYPE, V(0, 0, 0), 30.0f), nullptr) << "nowhere far enough";
	EXPECT_EQ(Fleer().m_xFinalDestination, V(0, 0, 0)) << "where the character stands";
}

// Facing +Z with its point along -X, the character runs at once (it never turns on the spot), and it
// arrives at the final waypoint's centre within 1 m.
TEST_F(Quor_GetAwayFromPosition, RunsOffAtOnceAndArrivesWithinTheDefaultRange)
{
	Graph(Corridor());
	Place(V(0, 0, 0));
	ASSERT_NE(Make(GetAway::TYPE, V(5, 0, 0), 8.0f), nullptr);
	Frame();
	EXPECT_EQ(m_uLastFlags & 0xE, 0x4u);
	const std::vector<u32> auStates = Run(600);
	EXPECT_TRUE(m_pxBehaviour->IsFinished());
	EXPECT_EQ(auStates.back(), GetAway::UNSET);
	EXPECT_LT((Position() - V(-6, 0, 0)).MagnitudeSquared(), 1.0f);
	EXPECT_GT((Position() - V(-6, 0, 0)).MagnitudeSquared(), 0.8f) << "stopped as soon as it was within range";

	Place(V(0, 0, 0));
	ASSERT_NE(Make(GetAway::TYPE, V(5, 0, 0), 8.0f, 999, false, true), nullptr);
	Frame();
	EXPECT_EQ(m_uLastFlags & 0xE, 0x8u) << "walking when asked";
}

// Heading away from its point after a second, the character plans again away from where the
// threatening entity is now (it has moved too little to be followed by itself), else from the threat
// it had; either way the threat is kept in both fields.
TEST_F(Quor_GetAwayFromPosition, APlanAgainFleesTheThreatWhereItIsNow)
{
	Graph(Corridor());
	Vand_ServerEntity_Actor* pxThreat = MakeActor(301, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(5, 0, 0));
	for (u32 uThreat : {301u, 999u})
	{
		SCOPED_TRACE(uThreat);
		pxThreat->SetPosition(V(5, 0, 0));
		Place(V(0, 0, 0));
		ASSERT_NE(Make(GetAway::TYPE, V(5, 0, 0), 8.0f, uThreat), nullptr);
		Frame();
		pxThreat->SetPosition(V(5, 0, 1));
		Place(V(0, 0, 0), V(5, 0, 0));
		m_pxBehaviour->DoUpdate(1.1f);
		const V xFled = uThreat == 301 ? V(5, 0, 1) : V(5, 0, 0);
		EXPECT_EQ(Fleer().m_fRouteRefreshalTimer, 0.0f) << "planned again";
		EXPECT_EQ(Fleer().m_xAwayFromPosition, xFled);
		EXPECT_EQ(Fleer().m_xInitialTargetPosition, xFled);
	}
	// Moved 1.5 m, the entity is fled from at the next update whatever the character does.
	Place(V(0, 0, 0));
	pxThreat->SetPosition(V(5, 0, 0));
	Make(GetAway::TYPE, V(5, 0, 0), 8.0f, 301);
	pxThreat->SetPosition(V(3.5f, 0, 0));
	m_pxBehaviour->DoUpdate(0.1f);
	EXPECT_EQ(Fleer().m_xAwayFromPosition, V(3.5f, 0, 0));
}
