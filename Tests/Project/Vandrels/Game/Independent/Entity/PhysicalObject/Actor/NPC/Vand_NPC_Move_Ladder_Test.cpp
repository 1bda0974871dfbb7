// The companion's ladder moves: the mount picks its end (strictly nearer the foot climbs up, half-way
// climbs down) and where to stand, the climb chosen by the mount advances one loop of its animation at
// a time to its height limit, and the exit at the end reached.
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderExit.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_NPCMoveTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuNPCLadderEnter = 0xEA7A582Cu;
constexpr const char* kszNPCLadderSkin = "rig_npc_ladder";

class Vand_NPCLadder : public Vand_NPCMoveTest
{
protected:
	void SetUp() override
	{
		Vand_NPCMoveTest::SetUp();
		// The climbing marker ("ladder") a unit up and half a unit in front of the root; the top marker
		// ("ladder_top") half a unit up and a unit in front.
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::RigSkin(kszNPCLadderSkin));
		Tool_HierarchyWriter::Marker xClimb, xTop;
		xClimb.m_xName = "ladder";
		xClimb.m_xPosition = V(0, -1, 0.5f);
		xTop.m_xName = "ladder_top";
		xTop.m_xPosition = V(0, -0.5f, 1);
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, kszNPCLadderSkin, {xClimb, xTop});
		m_xLoad.Load(xFile);
	}
	// An owner with the markers (or the plain rig) and the four moves chained as a companion has them.
	Owner* MakeClimber(bool bMarkers = true)
	{
		Owner* pxOwner = MakeOwner(!bMarkers);
		if (bMarkers)
			pxOwner->SetSkin(Kelvo_GetHashID(kszNPCLadderSkin));
		m_pxEnter = new Vand_NPC_Move_LadderEnter(&pxOwner->Moves());
		m_pxUp = new Vand_NPC_Move_LadderClimbUp(&pxOwner->Moves());
		m_pxDown = new Vand_NPC_Move_LadderClimbDown(&pxOwner->Moves());
		m_pxExit = new Vand_NPC_Move_LadderExit(&pxOwner->Moves());
		m_pxEnter->SetNextMoves({m_pxUp, m_pxDown});
		m_pxUp->SetNextMoves({m_pxExit});
		m_pxDown->SetNextMoves({m_pxExit});
		return pxOwner;
	}
	// The owner's bones posed where it stands, for its markers to be read.
	static void Pose(Owner& rxOwner)
	{
		Kelvo_Animation* pxModel = rxOwner.GetModelAnimation();
		pxModel->UpdateTimers(-1.0f, false);
		pxModel->Render(rxOwner.GetCurrentPosition(), rxOwner.GetCurrentOrientation(),
						Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Hierarchy_System::kuRenderFlagBonesOnly);
	}
	// Where a climbing owner is: the place its current move gives it, which the moves read.
	static void PutClimber(Owner& rxOwner, const V& xAt)
	{
		rxOwner.Place(xAt);
		rxOwner.Moves().m_xMovePosition = xAt;
	}
	static void ExpectNear(const V& a, const V& b, const char* szWhat)
	{
		EXPECT_NEAR((a - b).Magnitude(), 0.0f, 1e-4f) << szWhat << ": " << a.x << " " << a.y << " " << a.z;
	}

	Test_HierarchyLoad m_xLoad;
	Vand_NPC_Move_LadderEnter* m_pxEnter = nullptr;
	Vand_NPC_Move_LadderClimbUp* m_pxUp = nullptr;
	Vand_NPC_Move_LadderClimbDown* m_pxDown = nullptr;
	Vand_NPC_Move_LadderExit* m_pxExit = nullptr;
};
} // namespace

// The ladder runs from its foot at (0, 0, 2) up to (0, -4, 2) with its normal along -Z. Nearer the foot
// the companion faces the ladder (+Z) with its climbing marker on the ladder's line; half-way or nearer
// the top it faces out along the normal (-Z) with its top marker on the top. A ladder the attractors do
// not hold, a start without the ladder, or a companion without the top marker at the top, mounts nothing.
TEST_F(Vand_NPCLadder, MountPicksItsEndAndWhereToStand)
{
	Owner* pxOwner = MakeClimber();
	const struct
	{
		const char* m_szWhat;
		f32 m_fY;
		bool m_bUp;
		u32 m_uAnim;
		f32 m_fHeading;
		V m_xStand;
	} axCases[] = {
		{"at the foot", -0.5f, true, 76, 0.0f, {0, -0.5f, 1.5f}},
		{"just below half-way", -1.99f, true, 76, 0.0f, {0, -1.99f, 1.5f}},
		{"exactly half-way", -2.0f, false, 77, 3.1415927f, {0, -3.5f, 3}},
		{"at the top", -3.9f, false, 77, 3.1415927f, {0, -3.5f, 3}},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		pxOwner->Moves().AbortCurrentMove(true);
		pxOwner->Place(V(0, rxCase.m_fY, 1));
		Pose(*pxOwner);
		ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, LadderStart(kuNPCLadderEnter, kuLadder)));
		ASSERT_EQ(pxOwner->Moves().GetCurrentMove(), m_pxEnter);
		EXPECT_EQ(m_pxEnter->m_bClimbingUp, rxCase.m_bUp);
		EXPECT_EQ(m_pxEnter->m_uAnimID, rxCase.m_uAnim);
		EXPECT_EQ(m_pxEnter->m_uAttractorID, kuLadder);
		Kelvo_Matrix_3x3 xFacing;
		m_pxEnter->m_xTargetOrient.ToMatrix(xFacing);
		EXPECT_NEAR(std::fabs(xFacing.Heading()), rxCase.m_fHeading, 1e-4f);
		ExpectNear(m_pxEnter->m_xTargetPosition, rxCase.m_xStand, "stands");
	}

	for (const u32 uLadder : {99u, 999u})
	{
		pxOwner->Moves().AbortCurrentMove(true);
		ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, LadderStart(kuNPCLadderEnter, uLadder)));
		EXPECT_STREQ(Current(*pxOwner), "-") << uLadder;
	}
	std::vector<u8> aucNoLadder = LadderStart(kuNPCLadderEnter, kuLadder);
	aucNoLadder.resize(40);
	ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, aucNoLadder));
	EXPECT_STREQ(Current(*pxOwner), "-") << "the start's record is 44 bytes";
	EXPECT_FALSE(m_pxEnter->Start(nullptr));

	Owner* pxPlain = MakeClimber(false);
	pxPlain->Place(V(0, -3.9f, 1));
	Pose(*pxPlain);
	ASSERT_TRUE(Send(*pxPlain, Vand_Move::MSG_MOVE_START, LadderStart(kuNPCLadderEnter, kuLadder)));
	EXPECT_STREQ(Current(*pxPlain), "-") << "no top marker";
	pxPlain->Place(V(0, -0.5f, 1));
	ASSERT_TRUE(Send(*pxPlain, Vand_Move::MSG_MOVE_START, LadderStart(kuNPCLadderEnter, kuLadder)));
	ASSERT_STREQ(Current(*pxPlain), "Vand_NPC_Move_LadderEnter") << "at the foot the climbing marker is not needed";
	ExpectNear(m_pxEnter->m_xTargetPosition, V(0, -0.5f, 2), "the root on the line");
}

// From the foot the mount hands over to the climb up, whose limits are 0.4 above the foot and the top
// less its climbing marker's height; each wrap of its one-second loop moves its reference a loop's
// displacement (a unit) up, and within 0.01 of the upper limit it ends and the exit at the top follows.
// From the top the climb down's upper limit is the top plus the companion's height, and it ends at its
// lower limit with the exit at the foot.
TEST_F(Vand_NPCLadder, ClimbsALoopAtATimeAndGetsOffAtTheEndReached)
{
	Owner* pxOwner = MakeClimber();
	pxOwner->Place(V(0, -0.5f, 1));
	Pose(*pxOwner);
	ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, LadderStart(kuNPCLadderEnter, kuLadder)));
	EXPECT_FALSE(m_pxDown->ShouldStart(nullptr)) << "the mount chose up and is not over";
	EXPECT_FALSE(m_pxUp->ShouldStart(nullptr)) << "the mount is not over";
	pxOwner->Place(m_pxEnter->m_xTargetPosition);
	Frames(*pxOwner, 6);
	ASSERT_STREQ(Current(*pxOwner), "Vand_NPC_Move_LadderClimbUp");
	EXPECT_EQ(m_pxUp->m_uAttractorID, kuLadder);
	EXPECT_NEAR(m_pxUp->m_fLowerHeightLimit, -0.4f, 1e-6f);
	EXPECT_NEAR(m_pxUp->m_fUpperHeightLimit, -3.0f, 1e-6f);
	EXPECT_NEAR(m_pxUp->m_fDistanceMovedPerLoop, -1.0f, 1e-4f);
	const f32 fStart = m_pxUp->m_xInitialPosition.y;
	Frames(*pxOwner, 8);
	EXPECT_EQ(m_pxUp->m_xInitialPosition.y, fStart) << "within the first loop";
	Frames(*pxOwner, 4);
	EXPECT_NEAR(m_pxUp->m_xInitialPosition.y, fStart - 1.0f, 1e-4f) << "one loop on";
	ExpectNear(m_pxUp->m_xTargetPosition, m_pxUp->m_xInitialPosition, "the target follows");
	EXPECT_STREQ(Current(*pxOwner), "Vand_NPC_Move_LadderClimbUp");

	PutClimber(*pxOwner, V(0, -2.98f, 2));
	EXPECT_FALSE(m_pxUp->HasFinished());
	PutClimber(*pxOwner, V(0, -2.995f, 2));
	EXPECT_TRUE(m_pxUp->HasFinished());
	Frames(*pxOwner, 1);
	ASSERT_STREQ(Current(*pxOwner), "Vand_NPC_Move_LadderExit");
	EXPECT_EQ(m_pxExit->m_uAnimID, 79u) << "at the top";
	EXPECT_EQ(m_pxExit->m_uAttractorID, kuLadder);

	pxOwner->Moves().AbortCurrentMove(true);
	pxOwner->Place(V(0, -3.9f, 2.5f));
	Pose(*pxOwner);
	ASSERT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, LadderStart(kuNPCLadderEnter, kuLadder)));
	pxOwner->Place(m_pxEnter->m_xTargetPosition, pxOwner->GetCurrentOrientation());
	Kelvo_Matrix_3x3 xFacing;
	m_pxEnter->m_xTargetOrient.ToMatrix(xFacing);
	pxOwner->Place(m_pxEnter->m_xTargetPosition, xFacing);
	Frames(*pxOwner, 6);
	ASSERT_STREQ(Current(*pxOwner), "Vand_NPC_Move_LadderClimbDown");
	EXPECT_NEAR(m_pxDown->m_fLowerHeightLimit, -0.4f, 1e-6f);
	EXPECT_NEAR(m_pxDown->m_fUpperHeightLimit, -3.0f, 1e-6f) << "the top plus the height (1)";
	EXPECT_NEAR(m_pxDown->m_fDistanceMovedPerLoop, 1.0f, 1e-4f);
	PutClimber(*pxOwner, V(0, -0.41f, 2));
	EXPECT_FALSE(m_pxDown->HasFinished());
	PutClimber(*pxOwner, V(0, -0.4f, 2));
	EXPECT_TRUE(m_pxDown->HasFinished());
	Frames(*pxOwner, 1);
	ASSERT_STREQ(Current(*pxOwner), "Vand_NPC_Move_LadderExit");
	EXPECT_EQ(m_pxExit->m_uAnimID, 80u) << "at the foot";
}
