// The climbing moves against level data that can be bad: an attractor switched off or removed while
// used, an attractor whose two nodes are one point, and a start message too short for the attractor
// move's record.
#include <cmath>

#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingMoveSet.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_TraversalTest.h"

namespace
{
constexpr u32 kuClimbingMovesBadInputLadder = 40, kuClimbingMovesBadInputLedge = 41, kuPole = 42;

class Vand_ClimbingMovesBadInput : public Vand_TraversalTest
{
protected:
	static bool Finite(const V& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
	static bool Finite(const Kelvo_Matrix_3x3& m)
	{
		return Finite(m.GetColumn1()) && Finite(m.GetColumn2()) && Finite(m.GetColumn3()) && m.GetColumn3().MagnitudeSquared() > 0.5f;
	}
};
} // namespace

// Each family's resting move, started on its attractor, is over as soon as the attractor is switched
// off or the level's table no longer holds it.
TEST_F(Vand_ClimbingMovesBadInput, AnAttractorSwitchedOffOrRemovedEndsTheMove)
{
	for (bool bRemove : {false, true})
	{
		SetTable({Tool_AttractorBuilder::Ladder(kuClimbingMovesBadInputLadder),
				  Tool_AttractorBuilder::Make(kuClimbingMovesBadInputLedge, Vand_Move_Ledge::kuLedgeType, V(-1, -2.5f, 2), V(1, -2.5f, 2), 0.5f, V(0, 0, -1)),
				  Tool_AttractorBuilder::Make(kuPole, Vand_Move_Pole::kuPoleType, V(0, 0, 2), V(0, -5, 2), 0.3f, V(0, 0, -1))});
		Player xPlayer = MakePlayer();
		Vand_ClimbingMoveSet xSet(*xPlayer.m_pxEntity);
		const struct
		{
			Vand_Move_Attractor* m_pxMove;
			u32 m_uAttractor;
			V m_xAt;
		} axRuns[] = {{xSet.m_pxLadderRest, kuClimbingMovesBadInputLadder, V(0, -1, 1.7f)},
					  {xSet.m_pxLedgeRest, kuClimbingMovesBadInputLedge, V(0, -2.5f - kfGrabY, 2 - kfGrabZ)},
					  {xSet.m_pxPoleRest, kuPole, V(0, -1, 2 - kfPoleZ)}};
		for (const auto& rxRun : axRuns)
		{
			Place(xPlayer, rxRun.m_xAt);
			Cache(xPlayer, {rxRun.m_uAttractor});
			ASSERT_TRUE(rxRun.m_pxMove->ShouldStart(nullptr)) << rxRun.m_uAttractor;
			ASSERT_TRUE(rxRun.m_pxMove->Start(nullptr));
			EXPECT_FALSE(rxRun.m_pxMove->HasFinished()) << rxRun.m_uAttractor;
		}
		if (bRemove)
			Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(nullptr, 0);
		else
			for (Kelvo_Attractor_Compiled& rxAttractor : m_axTable)
				rxAttractor.m_uFlags = 0;
		for (const auto& rxRun : axRuns)
		{
			EXPECT_TRUE(rxRun.m_pxMove->HasFinished()) << rxRun.m_uAttractor << (bRemove ? " removed" : " off");
			V p;
			Kelvo_Matrix_3x3 m = xPlayer.m_pxEntity->GetCurrentOrientation();
			rxRun.m_pxMove->GetPosition(p);
			rxRun.m_pxMove->GetOrient(m);
			EXPECT_TRUE(Finite(p) && Finite(m));
			rxRun.m_pxMove->Finish();
		}
	}
}

// Attractors whose nodes are one point: the catches, the hang target and the turns still give finite
// places and proper facings.
TEST_F(Vand_ClimbingMovesBadInput, AttractorsWithoutLengthGiveFinitePoses)
{
	// The ladder is a ball of radius 1: the lowered marker 0.6 below it is inside.
	SetTable({Tool_AttractorBuilder::Make(kuClimbingMovesBadInputLadder, Vand_Move_Ladder::kuLadderType, V(0, -1, 2), V(0, -1, 2), 1.0f, V(0, 0, -1)),
			  Tool_AttractorBuilder::Make(kuClimbingMovesBadInputLedge, Vand_Move_Ledge::kuLedgeType, V(0, -2.5f, 2), V(0, -2.5f, 2), 0.5f, V(0, 0, -1)),
			  Tool_AttractorBuilder::Make(kuPole, Vand_Move_Pole::kuPoleType, V(0, -1.2f, 2), V(0, -1.2f, 2), 0.5f, V(0, 0, -1))});
	Player xPlayer = MakePlayer();
	Vand_ClimbingMoveSet xSet(*xPlayer.m_pxEntity);
	Stick(xPlayer, -1, 0);
	const struct
	{
		Vand_Move_Attractor* m_pxMove;
		u32 m_uAttractor;
		V m_xAt;
	} axRuns[] = {{xSet.m_pxLadderEnterJump, kuClimbingMovesBadInputLadder, V(0, 0.6f, 1.7f)},
				  {xSet.m_pxLedgeEnterJump, kuClimbingMovesBadInputLedge, V(0, -2.5f - kfGrabY, 2 - kfGrabZ)},
				  {xSet.m_pxPoleTurnLeft, kuPole, V(0, 0, 2 - kfPoleZ)}};
	for (const auto& rxRun : axRuns)
	{
		Place(xPlayer, rxRun.m_xAt);
		Cache(xPlayer, {rxRun.m_uAttractor});
		ASSERT_TRUE(rxRun.m_pxMove->ShouldStart(nullptr)) << rxRun.m_uAttractor;
		ASSERT_TRUE(rxRun.m_pxMove->Start(nullptr));
		V p;
		Kelvo_Matrix_3x3 m = xPlayer.m_pxEntity->GetCurrentOrientation();
		rxRun.m_pxMove->GetPosition(p);
		rxRun.m_pxMove->GetOrient(m);
		EXPECT_TRUE(Finite(p) && Finite(m) && Finite(rxRun.m_pxMove->m_xTargetPosition)) << rxRun.m_uAttractor;
		rxRun.m_pxMove->Finish();
	}
}

// A start message naming a climbing move must carry the attractor move's 44 bytes: 40 start nothing.
TEST_F(Vand_ClimbingMovesBadInput, AStartMessageTooShortForItsRecordStartsNothing)
{
	SetTable({Tool_AttractorBuilder::Ladder(kuClimbingMovesBadInputLadder)});
	Player xPlayer = MakePlayer();
	Vand_ClimbingMoveSet xSet(*xPlayer.m_pxEntity);
	Place(xPlayer, V(0, -1, 1.7f));
	Cache(xPlayer, {kuClimbingMovesBadInputLadder});
	EXPECT_TRUE(Deliver(*xPlayer.m_pxEntity, Vand_Move::MSG_MOVE_START, AttractorStart(Vand_Move_LadderRest::kuID, kuClimbingMovesBadInputLadder, 40)));
	EXPECT_EQ(xPlayer.Moves().GetCurrentMove(), nullptr);
	EXPECT_TRUE(Deliver(*xPlayer.m_pxEntity, Vand_Move::MSG_MOVE_START, AttractorStart(Vand_Move_LadderRest::kuID, kuClimbingMovesBadInputLadder, 44)));
	EXPECT_EQ(xPlayer.Moves().GetCurrentMove(), xSet.m_pxLadderRest);
	EXPECT_EQ(xSet.m_pxLadderRest->m_uAttractorID, kuClimbingMovesBadInputLadder);
}
