// A jump request on a ladder, a ledge or a pole hands over through the movement system to the attractor
// exit jump and, a frame later, to the take-off: the climbing move gives gravity and the polygon mask
// back, the exit jump sets the air-control override and the take-off launches the body.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor_ExitJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_StartJump.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingMoveSet.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_TraversalTest.h"

namespace
{
constexpr u32 kuClimbingMovesExitJumpLadder = 60, kuClimbingMovesExitJumpLedge = 61, kuClimbingMovesExitJumpPole = 62;
typedef Vand_ClientEntity_Player P;

class Vand_ClimbingMovesExitJump : public Vand_TraversalTest
{
};
} // namespace

// From each family's rest: pushed forward more than 1.9 m below the higher node the player jumps up the
// attractor (no flat air velocity), otherwise away from it, backwards; the take-off follows the exit
// jump on the next frame without a second request.
TEST_F(Vand_ClimbingMovesExitJump, ARestHandsOverToTheExitJumpAndTheTakeOff)
{
	SetTable({Tool_AttractorBuilder::Ladder(kuClimbingMovesExitJumpLadder),
			  Tool_AttractorBuilder::Make(kuClimbingMovesExitJumpLedge, Vand_Move_Ledge::kuLedgeType, V(-1, -2.5f, 2), V(1, -2.5f, 2), 0.5f, V(0, 0, -1)),
			  Tool_AttractorBuilder::Make(kuClimbingMovesExitJumpPole, Vand_Move_Pole::kuPoleType, V(0, 0, 2), V(0, -5, 2), 0.3f, V(0, 0, -1))});
	const struct
	{
		const char* m_szName;
		u32 m_uAttractor;
		V m_xAt;
		f32 m_fStickY;
		bool m_bUp;
	} axRuns[] = {
		{"ladder, up", kuClimbingMovesExitJumpLadder, V(0, -1, 1.7f), 1.0f, true},
		// The ladder's top is 1.8 above: too near to jump up it.
		{"ladder, near the top", kuClimbingMovesExitJumpLadder, V(0, -2.2f, 1.7f), 1.0f, false},
		{"ledge, away", kuClimbingMovesExitJumpLedge, V(0, -2.5f - kfGrabY, 2 - kfGrabZ), 0.0f, false},
		{"pole, up", kuClimbingMovesExitJumpPole, V(0, -1, 2 - kfPoleZ), 0.95f, true},
		{"pole, back", kuClimbingMovesExitJumpPole, V(0, -1, 2 - kfPoleZ), -1.0f, false},
	};
	for (const auto& rxRun : axRuns)
	{
		SCOPED_TRACE(rxRun.m_szName);
		Player xPlayer = MakePlayer();
		Vand_ClimbingMoveSet xSet(*xPlayer.m_pxEntity);
		Vand_Move_Attractor_ExitJump* pxExit = xSet.m_pxExitJump;
		Vand_Move_StartJump* pxTakeOff = xSet.m_pxTakeOff;
		Vand_Move_Attractor* pxRest = rxRun.m_uAttractor == kuClimbingMovesExitJumpLadder  ? static_cast<Vand_Move_Attractor*>(xSet.m_pxLadderRest)
									  : rxRun.m_uAttractor == kuClimbingMovesExitJumpLedge ? static_cast<Vand_Move_Attractor*>(xSet.m_pxLedgeRest)
																	  : static_cast<Vand_Move_Attractor*>(xSet.m_pxPoleRest);
		Kelvo_Physics_Object* pxBody = xPlayer.m_pxEntity->m_pxDynamicObject;
		pxBody->SetFlagsOfPolysToIgnore(0x0001);
		Place(xPlayer, rxRun.m_xAt);
		Cache(xPlayer, {rxRun.m_uAttractor});
		ASSERT_TRUE(Deliver(*xPlayer.m_pxEntity, Vand_Move::MSG_MOVE_START, AttractorStart(pxRest->GetHash(), rxRun.m_uAttractor)));
		ASSERT_EQ(xPlayer.Moves().GetCurrentMove(), pxRest);
		EXPECT_FALSE(pxBody->FeelsGravity());

		Stick(xPlayer, 0, rxRun.m_fStickY);
		xPlayer.m_pxEntity->m_xMovementStickDirection = Kelvo_Vector_2(0.0f, rxRun.m_fStickY);
		xPlayer.m_pxEntity->SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, true);
		xPlayer.Moves().Update();
		ASSERT_EQ(xPlayer.Moves().GetCurrentMove(), pxExit);
		Kelvo_Vector_2 xDirection(0, 0);
		EXPECT_TRUE(xPlayer.m_pxEntity->GetAirbourneControlOverride(&xDirection));
		EXPECT_EQ(xPlayer.m_pxEntity->HasPlayerFlag(P::kuJumpingUpAttractor), rxRun.m_bUp);
		// Facing the attractor (+Z): forward when jumping up, else backwards.
		EXPECT_NEAR(xDirection.y, rxRun.m_fStickY >= Vand_Move_Attractor_ExitJump::kfJumpUpStick ? 1.0f : -1.0f, 1e-5f);

		xPlayer.m_pxEntity->SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, false);
		xPlayer.Moves().Update();
		ASSERT_EQ(xPlayer.Moves().GetCurrentMove(), pxTakeOff);
		EXPECT_TRUE(pxBody->FeelsGravity());
		EXPECT_EQ(pxBody->GetFlagsOfPolysToIgnore(), 0x0001);
		EXPECT_LT(pxBody->GetActorJumpVelocity().y, -Vand_Move_StartJump::JumpSpeed(1.0f)) << "launched upwards";
		EXPECT_EQ(xPlayer.m_pxEntity->m_uJumpCount, 1u);
		V v;
		pxTakeOff->GetVelocity(v);
		if (rxRun.m_bUp)
		{
			EXPECT_NEAR(v.x * v.x + v.z * v.z, 0.0f, 1e-6f) << "no flat speed up an attractor";
		}
		xPlayer.Moves().AbortCurrentMove(true);
	}
}
