// Getting to a position over the waypoint graph: planning (a destination in the character's own
// waypoint, one pulled into its waypoint, a blocked start left by a swept link), the walk through its
// states with run or walk flags, jumps and ladders started on the twin with their exact bytes, the
// re-plans, the stuck test and sharp turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Vandrels/Quor/Quor_MoveTest.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
typedef Kelvo_Vector_3 V;
typedef Test_NavGraph::Waypoint W;

// Four waypoints of radius 2 along +X, 3 m apart, and a small one (the graph's 0.25) at x = 11.
std::vector<W> Strip()
{
	return {{V(0, 0, 0), {1}, 2.0f}, {V(3, 0, 0), {0, 2}, 2.0f}, {V(6, 0, 0), {1, 3}, 2.0f}, {V(9, 0, 0), {2, 4}, 2.0f},
			{V(11, 0, 0), {3}}};
}

// A -- J1 == J2 -- B along +X with a pair of waypoints linked by a jump (or ladder) link between,
// and a detour J1 -- C1 -- C2 -- J2 four metres aside for characters that may not take it. J1 and J2
// do not overlap (a gap), and the far side lies fUp metres higher (a ladder's top).
std::vector<W> Gap(u16 usPairFlag, u16 usLinkFlag, f32 fUp)
{
	const f32 y = 0.0f - fUp + 0.0f; // +0.0 on the flat, for the payload's bytes
	return {{V(0, 0, 0), {1}, 2.0f},
			{V(3, 0, 0), {0, 2, 4}, 2.0f, 0, usPairFlag, {0, usLinkFlag, 0}},
			{V(8, y, 0), {1, 3, 5}, 2.0f, 0, usPairFlag, {usLinkFlag, 0, 0}},
			{V(11, y, 0), {2}, 2.0f},
			{V(3, 0, 4), {1, 5}, 2.0f},
			{V(8, y, 4), {4, 2}, 2.0f}};
}

std::vector<u8> Bytes_ProjectBehaviourSharedGetToPosition(std::initializer_list<u32> auWords)
{
	std::vector<u8> auc;
	for (u32 u : auWords)
		for (int i = 3; i >= 0; --i)
			auc.push_back(u8(u >> (8 * i)));
	return auc;
}
u32 F(f32 f)
{
	u32 u;
	std::memcpy(&u, &f, 4);
	return u;
}

class Quor_GetToPosition : public Quor_MoveTest
{
protected:
	// The move starts the twin was sent.
	std::vector<const Kelvo_PhysicalObjectTest_Received*> Starts() const
	{
		std::vector<const Kelvo_PhysicalObjectTest_Received*> ax;
		for (const auto& rx : m_pxTwin->m_axReceived)
			if (rx.m_usMsgID == GetTo::MSG_MOVE_START)
				ax.push_back(&rx);
		return ax;
	}
	// Runs frames; a move start sent puts the character where the move would (the landing, or the
	// waypoint after the ladder) and keeps the move running for ten frames.
	std::vector<u32> RunWithMoves(int iFrames)
	{
		std::vector<u32> auStates;
		size_t uSeen = 0;
		int iMoveFrames = 0;
		for (int i = 0; i < iFrames && !m_pxBehaviour->IsFinished() && !m_pxBehaviour->IsInError(); ++i)
		{
			Frame();
			if (Starts().size() > uSeen)
			{
				uSeen = Starts().size();
				Place(Walker().m_xCurrentDestination);
				iMoveFrames = 10;
			}
			m_pxBrain->m_bMoveInProgress = iMoveFrames-- > 0;
			if (auStates.empty() || auStates.back() != Walker().m_eState)
				auStates.push_back(Walker().m_eState);
		}
		return auStates;
	}

	std::vector<Kelvo_Attractor_Compiled> m_xAttractors;
};
} // namespace

// The normal road: turning on the spot towards the first point, running from waypoint to waypoint,
// the last waypoint's centre (the destination lies just outside the small end waypoint), the
// destination, finished; walking when the message asks for it. The route block goes back with it.
TEST_F(Quor_GetToPosition, WalksTheNormalRoadThroughEveryStateAndFinishes)
{
	Graph(Strip());
	for (bool bWalk : {false, true})
	{
		SCOPED_TRACE(bWalk ? "walking" : "running");
		Place(V(0, 0, 0));
		m_pxActor->SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		m_pxActor->m_axVelocities.clear();
		ASSERT_NE(Make(GetTo::TYPE, V(20, 0, 0), 1.0f, 999, true, bWalk), nullptr);
		EXPECT_EQ(Route().front(), 0);
		EXPECT_EQ(Route().back(), 4);
		EXPECT_EQ(Walker().m_xFinalDestination, V(10.75f, 0, 0)) << "pulled to the small waypoint's radius - 0.5";
		EXPECT_EQ(Walker().m_xSidewaysVector, V(0, -1, 0));
		EXPECT_EQ(Walker().m_fPathOffset, 0.0f);

		Frame();
		EXPECT_EQ(m_uLastFlags, Quor_Project_Brain::kuCodeAnimIdle) << "facing +Z, turning on the spot first";
		EXPECT_EQ(m_pxBrain->m_xCurrentDestination, V(1.5f, 0, 0)) << "where the line to the next centre leaves";
		const std::vector<u32> auStates = Run(600);
		EXPECT_EQ(auStates, (std::vector<u32>{GetTo::EN_ROUTE, GetTo::IN_FINAL_WAYPOINT, GetTo::MOVING_TO_DESTINATION, GetTo::UNSET}));
		EXPECT_TRUE(m_pxBehaviour->IsFinished());
		EXPECT_FALSE(m_pxBehaviour->IsInError());
		EXPECT_LT((Position() - V(10.75f, 0, 0)).MagnitudeSquared(), 1.0f);
		EXPECT_EQ(m_pxBrain->m_xCurrentDestination, V(0, 0, 0)) << "cleared on arrival";
		EXPECT_EQ(m_pxBrain->m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimIdle) << "stopped at the end";
		ASSERT_FALSE(m_pxActor->m_axVelocities.empty());
		EXPECT_EQ(m_pxActor->m_axVelocities.back(), V(0, 0, 0));
	}
	// Half way a frame's flags show the gait.
	Place(V(0, 0, 0));
	for (bool bWalk : {false, true})
	{
		Make(GetTo::TYPE, V(20, 0, 0), 1.0f, 999, false, bWalk);
		Run(90);
		EXPECT_EQ(m_uLastFlags & 0xC, bWalk ? 0x8u : 0x4u);
		Place(V(0, 0, 0));
	}
	m_pxBrain->DestroyBehaviour(m_pxBehaviour);
	EXPECT_EQ(Quor_Project_Route_Manager::s_pxShortRouteMempool->GetNumAllocated(), 0);
}

// Where the route starts and ends: inside the character's own waypoint one entry and no search; 3 m
// outside a waypoint of radius 2 pulled to 1.5 m from its centre at its height; a blocked nearest
// waypoint left for the first link the sweep reaches, and kept at the route's head.
TEST_F(Quor_GetToPosition, PlansFromTheOwnWaypointPullsTheDestinationInAndSweepsAroundABlockedStart)
{
	Graph(Strip());
	ASSERT_NE(Make(GetTo::TYPE, V(1, 0, 0.5f)), nullptr);
	EXPECT_EQ(Route(), std::vector<u16>{0});
	EXPECT_EQ(Walker().m_xFinalDestination, V(1, 0, 0.5f)) << "left as given";
	EXPECT_TRUE(s_axSweeps.empty());

	ASSERT_NE(Make(GetTo::TYPE, V(9, -0.5f, 5)), nullptr);
	EXPECT_EQ(Walker().m_usDestWaypoint, 3);
	EXPECT_EQ(Route().back(), 3);
	EXPECT_NEAR(Walker().m_xFinalDestination.x, 9.0f, 1e-5f);
	EXPECT_EQ(Walker().m_xFinalDestination.y, 0.0f) << "the waypoint's height";
	EXPECT_NEAR(Walker().m_xFinalDestination.z, 1.5f * 5.0f / std::sqrt(25.25f), 1e-5f);

	// The nearest waypoint 0 is blocked; its first link (1) is walled off, its second (2) reached.
	Graph({{V(0, 0, 0), {1, 2}, 2.0f, 0, Quor_Project_Route_Manager::kusWaypointFlagBlocked},
		   {V(0, 0, 3), {0}, 2.0f},
		   {V(3, 0, 0), {0, 3}, 2.0f},
		   {V(6, 0, 0), {2}, 2.0f}});
	s_axBlockedTargets = {V(0, 0, 3)};
	Place(V(0.5f, 0, 0));
	ASSERT_NE(Make(GetTo::TYPE, V(6, 0, 0)), nullptr);
	EXPECT_EQ(Route(), (std::vector<u16>{0, 2, 3}));
	EXPECT_EQ(Walker().m_usStartWaypoint, 0);
	ASSERT_EQ(s_axSweeps.size(), 2u);
	const Kelvo_Physics_MovementQuery& rxSweep = s_axSweeps[0];
	EXPECT_EQ(rxSweep.GetStartPosition().ToVector3(), V(0.5f, -0.1f, 0)) << "0.1 m up";
	EXPECT_EQ(rxSweep.GetDisplacement().ToVector3(), V(-0.5f, 0.1f, 3));
	EXPECT_EQ(rxSweep.GetOBB().m_xHalfExtents.ToVector3(), V(0.01f, 0.01f, 0.01f));
	EXPECT_EQ(rxSweep.m_usFlags, Kelvo_Physics_MovementQuery::kusStopAtFirstCollision |
									 Kelvo_Physics_MovementQuery::kusCollideWithStaticObjects |
									 Kelvo_Physics_MovementQuery::kusCollideWithExternalControlObjects |
									 Kelvo_Physics_MovementQuery::kusCollideWithEnvironment);

	s_axBlockedTargets = {V(0, 0, 3), V(3, 0, 0)};
	EXPECT_EQ(Make(GetTo::TYPE, V(6, 0, 0)), nullptr) << "no start reachable";
	EXPECT_EQ(Walker().m_iRouteLength, 0);
}

// The same start taken through the world's own sweep: a block of the level between the character and
// the blocked waypoint's first link stops the cube, the second link is open.
TEST_F(Quor_GetToPosition, TheSweepToAStartWaypointStopsAtTheLevelsWalls)
{
	Test_StaticWorld xWorld;
	Tool_PhysicsEnvironmentWriter xLevel;
	xLevel.AddStep(-1.0f, 1.0f, 1.2f, 1.6f, -2.0f, 0.5f);
	ASSERT_TRUE(xWorld.Load(xLevel));
	GetTo::s_pfnSweep = GetTo::Sweep;
	Graph({{V(0, 0, 0), {1, 2}, 2.0f, 0, Quor_Project_Route_Manager::kusWaypointFlagBlocked},
		   {V(0, 0, 3), {0}, 2.0f},
		   {V(3, 0, 0), {0, 3}, 2.0f},
		   {V(6, 0, 0), {2}, 2.0f}});
	Place(V(0.5f, 0, 0));
	ASSERT_NE(Make(GetTo::TYPE, V(6, 0, 0)), nullptr);
	EXPECT_EQ(Route(), (std::vector<u16>{0, 2, 3}));
	ASSERT_NE(Make(GetTo::TYPE, V(0, 0, 3.5f)), nullptr);
	EXPECT_EQ(Route(), (std::vector<u16>{0, 2, 0, 1})) << "round by the open link";
}

// An enemy never routes over a jump or ladder link; a playable character driven by the AI does, and
// starts its jump (the landing centre) or ladder mount (the last ladder round it) on its twin, every
// byte of the payload written.
TEST_F(Quor_GetToPosition, OnlyThePlayableCharactersJumpAndClimbStartingTheMovesOnTheTwin)
{
	const u32 kuLadder = 0xBDD14422u;
	m_xAttractors = {Tool_AttractorBuilder::Make(41, kuLadder, V(3, 0, 0), V(3, -4, 0), 1.0f),
					 Tool_AttractorBuilder::Make(42, 0x1234u, V(3, 0, 0), V(3, -4, 0), 1.0f),
					 Tool_AttractorBuilder::Make(43, kuLadder, V(3, 0, 0.2f), V(3, -4, 0.2f), 1.0f)};
	Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_xAttractors.data(), u32(m_xAttractors.size()));
	const struct
	{
		const char* m_szCase;
		u16 m_usPair, m_usLink;
		f32 m_fUp;
		std::vector<u32> m_auMoveStates;
		std::vector<u8> m_aucPayload;
	} axCases[] = {
		{"jump", 0x0100, 0x0010, 0.0f, {GetTo::HEADING_TO_JUMP_NODE, GetTo::START_JUMP, GetTo::JUMPING},
		 Bytes_ProjectBehaviourSharedGetToPosition({0, 0xE4FED4B8u, 0x80000000u, 0, 0, 0, F(8), 0, 0})},
		{"ladder", 0x0200, 0x0200, 4.0f, {GetTo::HEADING_TO_LADDER_NODE, GetTo::GETON_LADDER, GetTo::CLIMBING_LADDER},
		 Bytes_ProjectBehaviourSharedGetToPosition({0, 0xEA7A582Cu, 0x80000000u, 0, 0, 0, 0, 0, 0, 0, 43})},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Graph(Gap(c.m_usPair, c.m_usLink, c.m_fUp));
		const V xEnd(11, -c.m_fUp, 0);
		m_pxActor->m_eCharacterType = VAND_CHARACTER_TYPE_GENERIC_ACTOR;
		Place(V(0, 0, 0));
		ASSERT_NE(Make(GetTo::TYPE, xEnd), nullptr);
		EXPECT_EQ(Route(), (std::vector<u16>{0, 1, 4, 5, 2, 3})) << "round by the detour";

		m_pxActor->m_eCharacterType = VAND_CHARACTER_TYPE_TOVIK;
		m_pxTwin->m_axReceived.clear();
		m_pxBrain->m_pxTacticalSystem->SetUseCharAvoid(true);
		ASSERT_NE(Make(GetTo::TYPE, xEnd), nullptr);
		EXPECT_EQ(Route(), (std::vector<u16>{0, 1, 2, 3}));
		const std::vector<u32> auStates = RunWithMoves(900);
		EXPECT_TRUE(m_pxBehaviour->IsFinished());
		const auto itFirst = std::search(auStates.begin(), auStates.end(), c.m_auMoveStates.begin(), c.m_auMoveStates.end());
		ASSERT_LT(itFirst + 3, auStates.end()) << ::testing::PrintToString(auStates);
		EXPECT_EQ(*(itFirst + 3), GetTo::EN_ROUTE) << "on again once the move runs";
		ASSERT_EQ(Starts().size(), 1u);
		EXPECT_EQ(Starts()[0]->m_aucPayload, c.m_aucPayload);
		EXPECT_EQ(Starts()[0]->m_uFrom, kuSelf);
		EXPECT_TRUE(Starts()[0]->m_bGuaranteed);
		EXPECT_FALSE(m_pxBrain->m_pxTacticalSystem->UseCharAvoid()) << "no steering round characters at the pair";
	}

	// Walking is forced on the way to the ladder; no ladder at the foot is an error.
	Place(V(0, 0, 0));
	Make(GetTo::TYPE, V(11, -4, 0));
	for (int i = 0; i < 300 && Walker().m_eState != GetTo::HEADING_TO_LADDER_NODE; ++i)
		Frame();
	ASSERT_EQ(Walker().m_eState, GetTo::HEADING_TO_LADDER_NODE);
	EXPECT_EQ(m_uLastFlags & 0xC, 0x8u);
	Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(nullptr, 0);
	m_pxTwin->m_axReceived.clear();
	Run(600);
	EXPECT_TRUE(m_pxBehaviour->IsInError());
	EXPECT_TRUE(Starts().empty());
}

// A followed entity that has moved 1.5 m is routed to again at the next update while the character
// stands in a waypoint, 1.4 m is not; a character heading away from its point after a second plans
// again to the same destination.
TEST_F(Quor_GetToPosition, PlansAgainWhenTheTargetMovesOrTheCharacterHeadsAway)
{
	Graph(Strip());
	Vand_ServerEntity_Actor* pxTarget = MakeActor(301, VAND_CHARACTER_TYPE_GENERIC_ACTOR, V(9, 0, 0));
	const struct
	{
		V m_xCharacter, m_xTargetTo;
		bool m_bPlansAgain;
	} axCases[] = {
		{V(0, 0, 0), V(9, 0, 1.5f), true},
		{V(0, 0, 0), V(9, 0, 1.4f), false},
		{V(0, 0, 5), V(9, 0, 1.5f), false}, // not in a waypoint
	};
	for (const auto& c : axCases)
	{
		Place(c.m_xCharacter);
		pxTarget->SetPosition(V(9, 0, 0));
		ASSERT_NE(Make(GetTo::TYPE, V(9, 0, 0), 1.0f, 301), nullptr);
		pxTarget->SetPosition(c.m_xTargetTo);
		m_pxBehaviour->DoUpdate(0.1f);
		EXPECT_EQ(Walker().m_xFinalDestination == c.m_xTargetTo, c.m_bPlansAgain) << c.m_xTargetTo.z;
		EXPECT_EQ(Walker().m_xInitialTargetPosition, c.m_bPlansAgain ? c.m_xTargetTo : V(9, 0, 0));
		EXPECT_FLOAT_EQ(Walker().m_fRouteRefreshalTimer, c.m_bPlansAgain ? 0.0f : 0.1f);
	}

	for (f32 fHeading : {-1.0f, 1.0f})
	{
		Place(V(0, 0, 0));
		Make(GetTo::TYPE, V(9, 0, 0));
		Frame();
		Place(V(0, 0, 0), V(5 * fHeading, 0, 0));
		m_pxBehaviour->DoUpdate(1.1f);
		EXPECT_EQ(Walker().m_fRouteRefreshalTimer == 0.0f, fHeading < 0.0f);
		EXPECT_EQ(Walker().m_eState, fHeading < 0.0f ? GetTo::BEGINNING_ROUTE : GetTo::EN_ROUTE);
	}
}

// The stuck test looks every 2.5 s: its first look has nothing to compare with, its second finds a
// character that has not moved and fails.
TEST_F(Quor_GetToPosition, ACharacterThatDoesNotMoveForTwoLooksIsStuck)
{
	Graph(Strip());
	Make(GetTo::TYPE, V(9, 0, 0));
	m_bFrozen = true;
	Run(int(5.0f / kfFrame) - 1);
	EXPECT_FALSE(m_pxBehaviour->IsInError()) << "at 5 s";
	Run(10);
	EXPECT_TRUE(m_pxBehaviour->IsInError());
	EXPECT_EQ(Walker().m_eState, GetTo::UNSET);
	EXPECT_EQ(m_pxBrain->m_uCodeAnimFlags, Quor_Project_Brain::kuCodeAnimIdle);
}

// At a corner the next point counts as reached only within 0.2 (squared) instead of the range.
TEST_F(Quor_GetToPosition, ASharpTurnNeedsTheCornerItself)
{
	Graph({{V(0, 0, 0), {1}, 2.2f}, {V(4, 0, 0), {0, 2}, 2.2f}, {V(4, 0, 4), {1}, 2.2f}});
	Place(V(0, 0, 0));
	ASSERT_NE(Make(GetTo::TYPE, V(4, 0, 4)), nullptr);
	ASSERT_EQ(Route(), (std::vector<u16>{0, 1, 2}));
	Frame();
	Place(m_pxBrain->m_xCurrentDestination);
	m_pxBehaviour->DoPerFrameUpdate(kfFrame);
	EXPECT_EQ(Walker().m_iRoutePositionIndex, 1);
	EXPECT_TRUE(Walker().IsMakingSharpTurn());
	Place(V(3.2f, 0, 0));
	m_pxBehaviour->DoPerFrameUpdate(kfFrame);
	EXPECT_EQ(Walker().m_iRoutePositionIndex, 1) << "0.8 m from the corner";
	Place(V(3.6f, 0, 0));
	m_pxBehaviour->DoPerFrameUpdate(kfFrame);
	EXPECT_EQ(Walker().m_iRoutePositionIndex, 2);
	EXPECT_FALSE(Walker().IsMakingSharpTurn());
}
