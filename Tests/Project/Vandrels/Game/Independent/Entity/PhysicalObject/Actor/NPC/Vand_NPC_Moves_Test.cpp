// The non-player characters' moves: what each is made with, the punch and the stun from idle, the
// dash wind-up turning to its target, and the hovering boss's flinches with their dazed reports.
#include <functional>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_BunnyAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackCharge.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackHit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackMiss.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_DashAttackRun.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_FlyDamageMedium.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_HoverDamageHeavy.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_HoverDamageMedium.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_HoverDamageRecover.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Jump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_LadderExit.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Land.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_MobBuild.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Play_Anim.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Punch.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_Stunned.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_NPCMoveTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_Move M;

class Vand_NPCMoves : public Vand_NPCMoveTest
{
};
} // namespace

// Each move files itself under its class name's hash (the jump and the ladder mount under the IDs the
// AI sends), with its animation and the flags it changes from the base's; the name table knows it.
TEST_F(Vand_NPCMoves, EachMoveIsMadeWithItsIdAnimationAndFlags)
{
	Owner* pxOwner = MakeOwner();
	System* s = &pxOwner->Moves();
	constexpr u32 D = M::kuDefaultFlags;
	constexpr u32 kuNone = M::kuNoAnim;
	constexpr u32 kuAttractorFlags = Vand_Move_Attractor::kuCorrectToAttractorLine | Vand_Move_Attractor::kuOrientationOppositeAttractor;
	const struct
	{
		std::function<Vand_Move*()> m_fnMake;
		const char* m_szName;
		u32 m_uID;
		u32 m_uAnim;
		u32 m_uFlags;
		u32 m_uAttractorFlags;
	} axCases[] = {
		{[&] { return new Vand_NPC_Move_Punch(s); }, "Vand_NPC_Move_Punch", 0, 30, D, 0},
		{[&] { return new Vand_NPC_Move_Stunned(s); }, "Vand_NPC_Move_Stunned", 0, 40, D | M::kuLoopAnim, 0},
		{[&] { return new Vand_NPC_Move_Jump(s); }, "Vand_NPC_Move_Jump", 0xE4FED4B8u, kuNone, D, 0},
		{[&] { return new Vand_NPC_Move_Land(s); }, "Vand_NPC_Move_Land", 0, 18, D, 0},
		{[&] { return new Vand_NPC_Move_BunnyAttack(s); }, "Vand_NPC_Move_BunnyAttack", 0, 0x1EC78486u,
		 D | M::kuAlwaysCheckNextMoves | M::kuUsingActualHashID, 0},
		{[&] { return new Vand_NPC_Move_MobAttack(s); }, "Vand_NPC_Move_MobAttack", 0, kuNone, D, 0},
		{[&] { return new Vand_NPC_Move_MobBuild(s); }, "Vand_NPC_Move_MobBuild", 0, kuNone, D, 0},
		{[&] { return new Vand_NPC_Move_Play_Anim(s); }, "Vand_NPC_Move_Play_Anim", 0, 0,
		 (D | M::kuUsingActualHashID) & ~M::kuUseVelocity, 0},
		{[&] { return new Vand_NPC_Move_LadderEnter(s); }, "Vand_NPC_Move_LadderEnter", 0xEA7A582Cu, 0,
		 D & ~(M::kuHoldAnimAtEnd | M::kuUseVelocity), 0},
		{[&] { return new Vand_NPC_Move_LadderClimbUp(s); }, "Vand_NPC_Move_LadderClimbUp", 0, 83,
		 (D | M::kuLoopAnim) & ~M::kuUseVelocity, kuAttractorFlags},
		{[&] { return new Vand_NPC_Move_LadderClimbDown(s); }, "Vand_NPC_Move_LadderClimbDown", 0, 84,
		 (D | M::kuLoopAnim) & ~M::kuUseVelocity, kuAttractorFlags},
		{[&] { return new Vand_NPC_Move_LadderExit(s); }, "Vand_NPC_Move_LadderExit", 0, 0, D & ~M::kuUseVelocity, 0},
		{[&] { return new Vand_NPC_Move_DashAttackCharge(s); }, "Vand_NPC_Move_DashAttackCharge", 0, 147, D | M::kuLoopAnim, 0},
		{[&] { return new Vand_NPC_Move_DashAttackRun(s); }, "Vand_NPC_Move_DashAttackRun", 0, 150, D | M::kuLoopAnim, 0},
		{[&] { return new Vand_NPC_Move_DashAttackHit(s); }, "Vand_NPC_Move_DashAttackHit", 0, 148, D, 0},
		{[&] { return new Vand_NPC_Move_DashAttackMiss(s); }, "Vand_NPC_Move_DashAttackMiss", 0, 149, D, 0},
		{[&] { return new Vand_NPC_Move_HoverDamageHeavy(s); }, "Vand_NPC_Move_HoverDamageHeavy", 0, 0, D | M::kuUsingActualHashID, 0},
		{[&] { return new Vand_NPC_Move_HoverDamageMedium(s); }, "Vand_NPC_Move_HoverDamageMedium", 0, 0, D | M::kuUsingActualHashID, 0},
		{[&] { return new Vand_NPC_Move_FlyDamageMedium(s); }, "Vand_NPC_Move_FlyDamageMedium", 0, 0, D | M::kuUsingActualHashID, 0},
		{[&] { return new Vand_NPC_Move_HoverDamageRecover(s); }, "Vand_NPC_Move_HoverDamageRecover", 0, 0xACE2F5AFu,
		 D | M::kuUsingActualHashID, 0},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		const Vand_Move* pxMove = rxCase.m_fnMake();
		const u32 uID = rxCase.m_uID ? rxCase.m_uID : Kelvo_GetHashID(rxCase.m_szName);
		EXPECT_EQ(pxMove->GetHash(), uID);
		EXPECT_EQ(s->GetMove(uID), pxMove);
		EXPECT_STREQ(pxMove->GetName(), rxCase.m_szName);
		EXPECT_EQ(pxMove->m_uAnimID, rxCase.m_uAnim);
		EXPECT_EQ(pxMove->m_uAllMoveFlags, rxCase.m_uFlags);
		EXPECT_EQ(pxMove->m_fMovementSpeed, 4.0f);
		if (const auto* pxAttractorMove = dynamic_cast<const Vand_Move_Attractor*>(pxMove))
		{
			EXPECT_EQ(pxAttractorMove->m_uAttractorMoveFlags, rxCase.m_uAttractorFlags);
		}
	}
	EXPECT_EQ(static_cast<Vand_NPC_Move_LadderClimbUp*>(s->GetMove(Move("Vand_NPC_Move_LadderClimbUp")))->m_uOffsetMarkerID, 0xBDD14422u);
	EXPECT_EQ(static_cast<Vand_NPC_Move_LadderEnter*>(s->GetMove(0xEA7A582Cu))->m_bClimbingUp, true);
	EXPECT_EQ(static_cast<Vand_NPC_Move_DashAttackCharge*>(s->GetMove(Move("Vand_NPC_Move_DashAttackCharge")))->m_uTargetGuid, 999u);
}

// The punch starts from idle only on a punch request, and takes it: one request, one punch. The stun
// loops from idle while the stun time lasts and ends the frame it runs out. Without an owner neither
// starts.
TEST_F(Vand_NPCMoves, PunchTakesItsRequestAndTheStunLastsAsLongAsItsTime)
{
	Owner* pxOwner = MakeOwner();
	auto* pxPunch = new Vand_NPC_Move_Punch(&pxOwner->Moves());
	auto* pxStun = new Vand_NPC_Move_Stunned(&pxOwner->Moves());
	pxOwner->Moves().AddInitialMove(pxStun);
	pxOwner->Moves().AddInitialMove(pxPunch);

	Frames(*pxOwner, 1);
	EXPECT_STREQ(Current(*pxOwner), "-") << "nothing asked for";
	pxOwner->RequestPunch(true);
	Frames(*pxOwner, 1);
	EXPECT_STREQ(Current(*pxOwner), "Vand_NPC_Move_Punch");
	EXPECT_FALSE(pxOwner->IsPunchRequested()) << "the request is taken";
	Frames(*pxOwner, 7);
	EXPECT_STREQ(Current(*pxOwner), "-") << "the punch's half second is over and no second punch starts";

	pxOwner->m_fStunTimer = 1.0f;
	Frames(*pxOwner, 1);
	EXPECT_STREQ(Current(*pxOwner), "Vand_NPC_Move_Stunned");
	Frames(*pxOwner, 10);
	EXPECT_STREQ(Current(*pxOwner), "Vand_NPC_Move_Stunned") << "the loop outlasts its clip";
	EXPECT_FALSE(pxStun->HasFinished());
	pxOwner->m_fStunTimer = 0.0f;
	EXPECT_TRUE(pxStun->HasFinished());
	Frames(*pxOwner, 1);
	EXPECT_STREQ(Current(*pxOwner), "-");

	Vand_NPC_Move_Punch xLonePunch(nullptr);
	Vand_NPC_Move_Stunned xLoneStun(nullptr);
	EXPECT_FALSE(xLonePunch.ShouldStart(nullptr));
	EXPECT_FALSE(xLoneStun.ShouldStart(nullptr));
}

// The bunny's attack needs the bunny's client half: an owner that is no bunny plays the common attack
// and never starts, even on a punch request. Its finish holds the owner where it stands, facing
// as it faces; without an owner only the melee finish runs.
TEST_F(Vand_NPCMoves, BunnyAttackHoldsTheOwnerWhereTheAttackLeftIt)
{
	Owner* pxOwner = MakeOwner();
	auto* pxAttack = new Vand_NPC_Move_BunnyAttack(&pxOwner->Moves());
	pxOwner->RequestPunch(true);
	EXPECT_FALSE(pxAttack->ShouldStart(nullptr)) << "no bunny found";
	EXPECT_TRUE(pxOwner->IsPunchRequested());
	EXPECT_EQ(Vand_NPC_Move_BunnyAttack::FindBunny(kuOwner), nullptr);

	Kelvo_Matrix_3x3 xFacing;
	Kelvo_Euler_3(0.0f, 2.0f, 0.0f).ToMatrix(xFacing);
	pxOwner->Place(V(2, -1, 3), xFacing);
	pxAttack->Finish();
	EXPECT_TRUE(pxAttack->HasMoveFlag(M::kuFinished));
	EXPECT_NEAR((pxAttack->m_xTargetPosition - V(2, -1, 3)).Magnitude(), 0.0f, 1e-6f);
	Kelvo_Matrix_3x3 xHeld;
	pxAttack->m_xTargetOrient.ToMatrix(xHeld);
	EXPECT_NEAR(xHeld.Heading(), 2.0f, 1e-5f);

	Vand_NPC_Move_BunnyAttack xLone(nullptr);
	EXPECT_EQ(xLone.m_uAnimID, Vand_NPC_Move_BunnyAttack::kuAnimCommon);
	EXPECT_FALSE(xLone.ShouldStart(nullptr));
	xLone.Finish();
	EXPECT_TRUE(xLone.HasMoveFlag(M::kuFinished));
	EXPECT_EQ(xLone.m_xTargetPosition, V(0, 0, 0));
}

// The dash wind-up starts only from its AI's message, whose word at byte 36 names the target; while it
// runs the owner turns on the spot to face the target across the floor (its height ignored), and keeps
// facing as it is when the target is none or gone.
TEST_F(Vand_NPCMoves, DashWindUpTurnsOnTheSpotToItsTarget)
{
	constexpr u32 kuTarget = 4200;
	Owner* pxOwner = MakeOwner();
	auto* pxTarget = new Owner(kuTarget);
	auto* pxCharge = new Vand_NPC_Move_DashAttackCharge(&pxOwner->Moves());
	const u32 uCharge = Move("Vand_NPC_Move_DashAttackCharge");
	EXPECT_FALSE(pxCharge->Start(nullptr)) << "no message";

	std::vector<u8> aucShort = StartWithTarget(uCharge, kuTarget);
	aucShort.resize(36);
	ASSERT_TRUE(Send(*pxOwner, M::MSG_MOVE_START, aucShort));
	EXPECT_STREQ(Current(*pxOwner), "-") << "a start without the target's word";

	const struct
	{
		const char* m_szWhat;
		u32 m_uTarget;
		V m_xTargetAt;
		f32 m_fHeading;
	} axCases[] = {
		{"to +X, higher up", kuTarget, {3, -2, 0}, 1.5707963f},
		{"behind", kuTarget, {0, 0, -5}, 3.1415927f},
		{"no target", 999, {3, 0, 0}, 0.0f},
		{"an unknown GUID", 4201, {3, 0, 0}, 0.0f},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		pxOwner->Moves().AbortCurrentMove(true);
		pxOwner->Place(V(0, 0, 0));
		pxTarget->Place(rxCase.m_xTargetAt);
		ASSERT_TRUE(Send(*pxOwner, M::MSG_MOVE_START, StartWithTarget(uCharge, rxCase.m_uTarget)));
		ASSERT_EQ(pxOwner->Moves().GetCurrentMove(), pxCharge);
		EXPECT_EQ(pxCharge->m_uTargetGuid, rxCase.m_uTarget);
		Frames(*pxOwner, 1);
		ASSERT_EQ(pxOwner->Moves().GetCurrentMove(), pxCharge) << "the wind-up loops";
		Kelvo_Matrix_3x3 xTarget;
		pxCharge->m_xTargetOrient.ToMatrix(xTarget);
		EXPECT_NEAR(std::fabs(xTarget.Heading()), rxCase.m_fHeading, 1e-4f);
		EXPECT_NEAR(xTarget.e23, 0.0f, 1e-6f) << "upright";
		EXPECT_NEAR((pxCharge->m_xTargetPosition - V(0, 0, 0)).Magnitude(), 0.0f, 1e-6f) << "on the spot";
	}
}

// The heavy hover flinch picks its side from the hit's direction against the owner's facing turned a
// quarter turn about Y (e33, e23, -e13); the medium and fly flinches have one animation each. Each tells
// the server half the boss is dazed at its start and no longer at its finish; the recovery only at its
// finish. Without an owner nothing starts and nothing is sent.
TEST_F(Vand_NPCMoves, HoverFlinchesPickTheirSideAndReportTheDaze)
{
	Owner* pxOwner = MakeOwner();
	auto* pxTwin = new ServerTwin(kuOwner);
	auto* pxHeavy = new Vand_NPC_Move_HoverDamageHeavy(&pxOwner->Moves());
	new Vand_NPC_Move_HoverDamageMedium(&pxOwner->Moves());
	new Vand_NPC_Move_FlyDamageMedium(&pxOwner->Moves());
	auto* pxRecover = new Vand_NPC_Move_HoverDamageRecover(&pxOwner->Moves());

	const struct
	{
		const char* m_szMove;
		f32 m_fHeading; // of the owner
		V m_xDirection; // of the hit
		u32 m_uAnim;
	} axCases[] = {
		{"Vand_NPC_Move_HoverDamageHeavy", 0.0f, {1, 0, 0}, 0xEEA1A298u},  // side (1, 0, 0)
		{"Vand_NPC_Move_HoverDamageHeavy", 0.0f, {-1, 0, 0}, 0xE5E911ABu},
		{"Vand_NPC_Move_HoverDamageHeavy", 0.0f, {0, 0, 1}, 0xE5E911ABu},	 // square to the side: 0 is not more
		{"Vand_NPC_Move_HoverDamageHeavy", 1.5707963f, {0, 0, -1}, 0xEEA1A298u}, // facing +X: side (0, 0, -1)
		{"Vand_NPC_Move_HoverDamageHeavy", 1.5707963f, {0, 0, 1}, 0xE5E911ABu},
		{"Vand_NPC_Move_HoverDamageMedium", 0.0f, {1, 0, 0}, 0x35EF65E2u},
		{"Vand_NPC_Move_FlyDamageMedium", 0.0f, {1, 0, 0}, 0xEEECDC59u},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(std::string(rxCase.m_szMove) + " " + std::to_string(rxCase.m_xDirection.x) + " " +
					 std::to_string(rxCase.m_fHeading));
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Euler_3(0.0f, rxCase.m_fHeading, 0.0f).ToMatrix(xFacing);
		pxOwner->Place(V(0, -3, 0), xFacing);
		pxTwin->m_axSeen.clear();
		ASSERT_TRUE(Send(*pxOwner, M::MSG_MOVE_START, HitStart(rxCase.m_szMove, rxCase.m_xDirection)));
		const Vand_Move* pxMove = pxOwner->Moves().GetCurrentMove();
		ASSERT_NE(pxMove, nullptr);
		EXPECT_STREQ(pxMove->GetName(), rxCase.m_szMove);
		EXPECT_EQ(pxMove->m_uAnimID, rxCase.m_uAnim);
		EXPECT_EQ(DazedReports(*pxTwin), std::vector<u8>{1});
		pxOwner->Moves().AbortCurrentMove(true);
		const_cast<Vand_Move*>(pxMove)->Finish();
		EXPECT_EQ(DazedReports(*pxTwin), (std::vector<u8>{1, 0}));
	}

	pxTwin->m_axSeen.clear();
	pxOwner->Place(V(0, 0, 0));
	ASSERT_TRUE(pxRecover->Start(nullptr));
	EXPECT_TRUE(DazedReports(*pxTwin).empty()) << "the recovery follows a flinch that dazed";
	pxRecover->Finish();
	EXPECT_EQ(DazedReports(*pxTwin), std::vector<u8>{0});

	const u32 uHeavyAnim = pxHeavy->m_uAnimID;
	pxTwin->m_axSeen.clear();
	ASSERT_TRUE(pxHeavy->Start(nullptr));
	EXPECT_EQ(pxHeavy->m_uAnimID, uHeavyAnim) << "a local start keeps the side it had";

	Vand_NPC_Move_HoverDamageHeavy xLone(nullptr);
	Vand_NPC_Move_HoverDamageRecover xLoneRecover(nullptr);
	EXPECT_FALSE(xLone.Start(nullptr));
	xLone.Finish();
	xLoneRecover.Finish();
	EXPECT_FALSE(xLone.HasMoveFlag(M::kuFinished)) << "without an owner the finish does nothing";
}
