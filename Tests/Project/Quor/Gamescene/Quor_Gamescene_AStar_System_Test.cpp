// The gamescene path search: ties going to the lower record, closed records reopened only for a
// strictly cheaper route, a link's target node as the first step, failures (no route, unknown target,
// the start as target), and a second level searched after the records are released, with widgets of
// a level the records were not built for refused rather than indexed.
#include "Tests/Project/Quor/Gamescene/Quor_GamesceneGraphTest.h"

#include "Project/Quor/Gamescene/Quor_Gamescene_AStar_System.h"

namespace
{
typedef Quor_Gamescene_AStar_System AStar;

class Quor_Gamescene_AStar : public Quor_GamesceneGraphTest
{
protected:
	void SetUp() override
	{
		Quor_GamesceneGraphTest::SetUp();
		AStar::Release();
	}
	void TearDown() override
	{
		AStar::Release();
		Quor_GamesceneGraphTest::TearDown();
	}
	// The next widget from the start towards the target, 0 when there is no route.
	static u32 Next(const Kelvo_ServerEntity_Node* pxStart, u32 uTarget)
	{
		u32 uNext = 0;
		return AStar::GetNextLinkToTake(pxStart, uTarget, uNext, false) ? uNext : 0;
	}
};

// A square 1 -> 2 -> 3 and 1 -> 4 -> 3 of equal cost, every step tying: nodes 2 and 4 tie, and node 2,
// filed first, is expanded first, so its onward link reaches 3 first and the route runs by node 2
// whichever of the two links leaving 1 was expanded first.
TEST_F(Quor_Gamescene_AStar, EqualTotalsGoToTheLowerRecord)
{
	struct Case
	{
		u32 uVia2, uVia4, uWant;
	};
	for (const Case& rxCase : {Case{600, 601, 600}, Case{611, 610, 611}})
	{
		GNode* pxStart = MakeNode(1, V(0, 0, 0), {rxCase.uVia2, rxCase.uVia4});
		MakeNode(2, V(10, 0, 0), {700});
		MakeNode(3, V(10, 0, 10), {});
		MakeNode(4, V(0, 0, 10), {701});
		MakeLink(rxCase.uVia2, 1, 2, 10.0f, V(0, 0, 0));
		MakeLink(rxCase.uVia4, 1, 4, 10.0f, V(0, 0, 0));
		MakeLink(700, 2, 3, 10.0f, V(10, 0, 0));
		MakeLink(701, 4, 3, 10.0f, V(0, 0, 10));
		EXPECT_EQ(Next(pxStart, 3), rxCase.uWant) << rxCase.uVia2;
		EXPECT_EQ(AStar::s_uAStarListSize, 8u);
		Kelvo_Entity_System::Reset();
		AStar::Release();
	}
}

// Start 1, goal 3 at x = 100, through node 2 by a long link 600 whose position lies by the goal (so
// it is expanded first and closes node 2 at its cost) or a link 601 whose position lies far away.
// Node 2's onward link also lies far away, so 601 is expanded before the goal is reached: a shorter
// 601 reopens node 2 and the route turns through it; one of equal length leaves the route alone.
TEST_F(Quor_Gamescene_AStar, ClosedRecordsReopenOnlyForALowerCost)
{
	struct Case
	{
		f32 fLength601;
		u32 uWant;
	};
	for (const Case& rxCase : {Case{5.0f, 601}, Case{50.0f, 600}})
	{
		GNode* pxStart = MakeNode(1, V(0, 0, 0), {600, 601});
		MakeNode(2, V(50, 0, 0), {602});
		MakeNode(3, V(100, 0, 0), {});
		MakeLink(600, 1, 2, 50.0f, V(99, 0, 0));
		MakeLink(601, 1, 2, rxCase.fLength601, V(-200, 0, 0));
		MakeLink(602, 2, 3, 50.0f, V(-400, 0, 0));
		EXPECT_EQ(Next(pxStart, 3), rxCase.uWant) << rxCase.fLength601;
		Kelvo_Entity_System::Reset();
		AStar::Release();
	}
}

TEST_F(Quor_Gamescene_AStar, StepsFromNodesAndLinks)
{
	GNode* pxNode1 = MakeNode(1, V(0, 0, 0), {600});
	MakeNode(2, V(10, 0, 0), {601});
	MakeNode(3, V(20, 0, 0), {});
	MakeNode(4, V(30, 0, 0), {}); // nothing leads here
	GLink* pxLink = MakeLink(600, 1, 2, 10.0f, V(0, 0, 0), {602});
	MakeLink(601, 2, 3, 10.0f, V(10, 0, 0));
	MakeLink(602, 2, 3, 30.0f, V(10, 0, 0)); // follows on from 600, dearer than going by node 2

	EXPECT_EQ(Next(pxNode1, 3), 600u);
	// From a link: its target node, which is not a link, when that is the way.
	EXPECT_EQ(Next(pxLink, 3), 2u);
	EXPECT_EQ(Next(pxLink, 2), 2u);
	EXPECT_EQ(Next(pxNode1, 601), 600u);

	EXPECT_EQ(Next(pxNode1, 4), 0u) << "no route";
	EXPECT_EQ(Next(pxNode1, 12345), 0u) << "a target that names no widget";
	EXPECT_EQ(Next(pxNode1, 1), 0u) << "the start as the target";
	EXPECT_EQ(Next(nullptr, 3), 0u) << "no start";
}

TEST_F(Quor_Gamescene_AStar, LockedNodesAreClosedOnlyWhenAsked)
{
	GNode* pxStart = MakeNode(1, V(0, 0, 0), {600, 601});
	GNode* pxLocked = MakeNode(2, V(10, 0, 0), {602});
	MakeNode(3, V(20, 0, 0), {});
	MakeNode(4, V(10, 0, 50), {603});
	MakeLink(600, 1, 2, 10.0f, V(0, 0, 0));
	MakeLink(601, 1, 4, 50.0f, V(0, 0, 0));
	MakeLink(602, 2, 3, 10.0f, V(10, 0, 0));
	MakeLink(603, 4, 3, 50.0f, V(10, 0, 50));
	pxLocked->m_uGamesceneNodeFlags |= GNode::kuFlagLockedDueToShare;

	u32 uNext = 0;
	ASSERT_TRUE(AStar::GetNextLinkToTake(pxStart, 3, uNext, false));
	EXPECT_EQ(uNext, 600u);
	ASSERT_TRUE(AStar::GetNextLinkToTake(pxStart, 3, uNext, true));
	EXPECT_EQ(uNext, 601u);
}

// The records are built at the first search and answer only the widgets they were built for: a widget
// made later has no record and cannot be routed to until the records are released (as the AI's reset
// does between levels) and built again.
TEST_F(Quor_Gamescene_AStar, ALaterLevelIsSearchedAfterTheRelease)
{
	GNode* pxStart = MakeNode(1, V(0, 0, 0), {600});
	MakeNode(2, V(10, 0, 0), {});
	MakeLink(600, 1, 2, 10.0f, V(0, 0, 0));
	EXPECT_EQ(Next(pxStart, 2), 600u);
	EXPECT_EQ(AStar::s_uAStarListSize, 3u);
	EXPECT_EQ(pxStart->m_iAStarIndex, 0);

	Kelvo_Entity_System::Reset();
	GNode* pxNew = MakeNode(20, V(0, 0, 0), {620, 621});
	MakeNode(21, V(5, 0, 0), {});
	MakeNode(22, V(9, 0, 0), {});
	MakeLink(620, 20, 21, 5.0f, V(0, 0, 0));
	MakeLink(621, 20, 22, 9.0f, V(0, 0, 0));
	EXPECT_EQ(pxNew->m_iAStarIndex, -1);
	EXPECT_EQ(Next(pxNew, 22), 0u) << "the next level's widgets have no records yet";

	AStar::Release();
	EXPECT_EQ(Next(pxNew, 22), 621u);
	EXPECT_EQ(AStar::s_uAStarListSize, 5u);
}
} // namespace
