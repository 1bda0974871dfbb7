// The ladder moves over a client player on a ladder from (0, 0, 2) up to (0, -4, 2), facing (0, 0, -1):
// which ladders the filters admit, the height limits and their exact edges, the climb input, the
// mounts' targets and reports, the rung snap, the climb's loops, the slide's speed, the fidgets, and
// what a ladder without a normal does to the facing.
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderClimbUp.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnterJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderEnterTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderExitBottom.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderExitTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderRest.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderSlideDown.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ladder/Vand_Move_LadderSlideStop.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_TraversalTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
constexpr u32 kuLadder = 7, kuFlat = 8, kuHigh = 9;

class Vand_MoveLadder : public Vand_TraversalTest
{
protected:
	void SetUp() override
	{
		Vand_TraversalTest::SetUp();
		SetTable({Tool_AttractorBuilder::Ladder(kuLadder),
				  // Without a normal, as older level files give it.
				  Tool_AttractorBuilder::Make(kuFlat, Vand_Move_Ladder::kuLadderType, V(0, 0, 2), V(0, -4, 2), 0.5f),
				  // Its bottom node at y = 10.
				  Tool_AttractorBuilder::Make(kuHigh, Vand_Move_Ladder::kuLadderType, V(0, 10, 2), V(0, 6, 2), 0.5f, V(0, 0, -1))});
	}
	// The player at the foot of the ladder facing it, the ladder cached.
	Player AtLadder(const V& xAt = V(0, 0, 1.7f), u32 uLadder = kuLadder)
	{
		Player xPlayer = MakePlayer();
		Place(xPlayer, xAt);
		Cache(xPlayer, {uLadder});
		return xPlayer;
	}
};
} // namespace

// The ladder marker 0.5 lower must lie in the ladder's capsule (surface and ends included) with the
// player not facing away from the climbing face; a skin without the marker finds no ladder.
TEST_F(Vand_MoveLadder, TheFrontFilterTakesLaddersInFrontWithinTheCapsule)
{
	const struct
	{
		V m_xAt;
		f32 m_fHeading;
		bool m_bAccepted;
		const char* m_szWhy;
	} axCases[] = {
		{V(0, 0, 1.7f), 0.0f, true, "facing the ladder"},
		{V(0, 0, 1.7f), 1.5707963f, true, "sideways"},
		{V(0, 0, 1.7f), 3.1415927f, false, "facing away"},
		{V(0.5f, 0, 1.7f), 0.0f, true, "on the capsule's surface"},
		{V(0.51f, 0, 1.7f), 0.0f, false, "just outside"},
		{V(0, 1.0f, 1.7f), 0.0f, true, "the lowered marker on the bottom node"},
		{V(0, 1.01f, 1.7f), 0.0f, false, "below the bottom node"},
	};
	Player xPlayer = MakePlayer();
	for (const auto& rxCase : axCases)
	{
		Place(xPlayer, rxCase.m_xAt, Facing(rxCase.m_fHeading));
		Cache(xPlayer, {kuLadder});
		const bool bFound = xPlayer.Moves().GetBestCachedAttractor(Vand_Move_Ladder::kuLadderType,
																   Vand_Move_Ladder::AttractorCanBeUsed_Front, nullptr) != nullptr;
		EXPECT_EQ(bFound, rxCase.m_bAccepted) << rxCase.m_szWhy;
	}
	Player xBare = MakePlayer(false);
	Place(xBare, V(0, 0, 1.7f));
	Cache(xBare, {kuLadder});
	EXPECT_EQ(xBare.Moves().GetBestCachedAttractor(Vand_Move_Ladder::kuLadderType, Vand_Move_Ladder::AttractorCanBeUsed_Front, nullptr),
			  nullptr);
	EXPECT_FALSE((new Vand_Move_LadderRest(&xBare.Moves()))->ShouldStart(nullptr));
}

// The limits come from the chosen ladder: the bottom node less 0.2 and the top node less the marker's
// model-space height. At the top limit + 0.01 the climb refuses and the exit at the top takes over; at the
// lower limit the slide still starts and the exit at the bottom does not. The stick counts from a push of
// 0.9 and only when one axis is the greater.
TEST_F(Vand_MoveLadder, HeightLimitsAndTheClimbInputHaveExactEdges)
{
	Player xPlayer = AtLadder();
	auto* pxClimb = new Vand_Move_LadderClimbUp(&xPlayer.Moves());
	auto* pxExitTop = new Vand_Move_LadderExitTop(&xPlayer.Moves());
	auto* pxSlide = new Vand_Move_LadderSlideDown(&xPlayer.Moves());
	auto* pxExitBottom = new Vand_Move_LadderExitBottom(&xPlayer.Moves());
	Stick(xPlayer, 0, 1);
	ASSERT_TRUE(pxClimb->ShouldStart(nullptr));
	EXPECT_FLOAT_EQ(pxClimb->m_fLowerHeightLimit, -0.2f);
	EXPECT_FLOAT_EQ(pxClimb->m_fUpperHeightLimit, -4.0f - kfLadderMarkerY);
	EXPECT_EQ(pxClimb->m_uPendingAttractorID, kuLadder);

	const f32 fTopEdge = pxClimb->m_fUpperHeightLimit + Vand_Move_Ladder::kfTopMargin;
	Place(xPlayer, V(0, fTopEdge, 1.7f));
	EXPECT_FALSE(pxClimb->ShouldStart(nullptr)) << "at the top edge";
	EXPECT_TRUE(pxExitTop->ShouldStart(nullptr)) << "at the top edge";
	Place(xPlayer, V(0, fTopEdge + 0.001f, 1.7f));
	EXPECT_TRUE(pxClimb->ShouldStart(nullptr));
	EXPECT_FALSE(pxExitTop->ShouldStart(nullptr));

	Stick(xPlayer, 0, -1);
	Place(xPlayer, V(0, -0.2f, 1.7f));
	EXPECT_TRUE(pxSlide->ShouldStart(nullptr)) << "at the lower limit";
	EXPECT_FALSE(pxExitBottom->ShouldStart(nullptr)) << "at the lower limit";
	Place(xPlayer, V(0, -0.19f, 1.7f));
	EXPECT_FALSE(pxSlide->ShouldStart(nullptr));
	EXPECT_TRUE(pxExitBottom->ShouldStart(nullptr));

	Place(xPlayer, V(0, -1.0f, 1.7f));
	const struct
	{
		f32 x, y, c;
		bool m_bUp;
	} axSticks[] = {{0, 1, 0.9f, true}, {0, 1, 0.89f, false}, {0.5f, 0.5f, 1, false}, {0.5f, 0.51f, 1, true}, {-0.5f, 0.51f, 1, true}};
	for (const auto& rxStick : axSticks)
	{
		Stick(xPlayer, rxStick.x, rxStick.y, rxStick.c);
		EXPECT_EQ(pxClimb->ShouldStart(nullptr), rxStick.m_bUp) << rxStick.x << ", " << rxStick.y << " at " << rxStick.c;
	}
}

// Walking in: the stick must point towards the ladder or across it with some push; the player is taken
// onto the axis by its marker, faces the climbing face, reports the ladder and ignores ladder polygons
// without gravity until the move ends.
TEST_F(Vand_MoveLadder, TheMountFromTheBottomWalksOntoTheAxisAndReportsTheLadder)
{
	Player xPlayer = AtLadder(V(0, 0, 1.5f));
	auto* pxEnter = new Vand_Move_LadderEnter(&xPlayer.Moves());
	Stick(xPlayer, 0, -1, 1.0f, V(0, 0, -1));
	EXPECT_FALSE(pxEnter->ShouldStart(nullptr)) << "walking away";
	Stick(xPlayer, 0, 1, 0.09f, V(0, 0, 1));
	EXPECT_FALSE(pxEnter->ShouldStart(nullptr)) << "too little push";
	Stick(xPlayer, 1, 0, 0.1f, V(1, 0, 0));
	EXPECT_TRUE(pxEnter->ShouldStart(nullptr)) << "across the ladder";
	Place(xPlayer, V(0, -2.6f, 1.5f));
	EXPECT_FALSE(pxEnter->ShouldStart(nullptr)) << "above the top limit";
	Place(xPlayer, V(0.2f, 0, 1.5f));
	Stick(xPlayer, 0, 1, 1.0f, V(0, 0, 1));
	ASSERT_TRUE(pxEnter->ShouldStart(nullptr));

	Kelvo_Physics_Object* pxBody = xPlayer.m_pxEntity->m_pxDynamicObject;
	pxBody->SetFlagsOfPolysToIgnore(0x0001);
	ASSERT_TRUE(pxEnter->Start(nullptr));
	EXPECT_TRUE(Test_Near(pxEnter->m_xTargetPosition, V(0, 0, 2.0f - kfLadderMarkerZ), 1e-5f));
	Kelvo_Matrix_3x3 xTarget;
	pxEnter->m_xTargetOrient.ToMatrix(xTarget);
	EXPECT_TRUE(Test_Near(xTarget.GetColumn3(), V(0, 0, 1), 1e-5f)) << "facing the climbing face";
	EXPECT_EQ(s_auInteractions, std::vector<u32>{VAND_INTERACTION_PLAYER_LADDER});
	EXPECT_EQ(pxBody->GetFlagsOfPolysToIgnore(), 0x0801);
	EXPECT_FALSE(pxBody->FeelsGravity());
	pxEnter->Finish();
	EXPECT_EQ(pxBody->GetFlagsOfPolysToIgnore(), 0x0001);
	EXPECT_TRUE(pxBody->FeelsGravity());

	ASSERT_TRUE(pxEnter->ShouldStart(nullptr));
	ASSERT_TRUE(pxEnter->Start(nullptr));
	pxEnter->Abort();
	EXPECT_EQ(pxBody->GetFlagsOfPolysToIgnore(), 0x0001) << "restored by an abort too";
	EXPECT_TRUE(pxBody->FeelsGravity());

	// Without a body the start fails after the attractor start.
	Kelvo_Physics_Object::Destroy(pxBody);
	xPlayer.m_pxEntity->m_pxDynamicObject = nullptr;
	ASSERT_TRUE(pxEnter->ShouldStart(nullptr));
	EXPECT_FALSE(pxEnter->Start(nullptr));
}

// A falling jump catches the ladder with the marker snapped down onto the 0.25 grid counted from the
// bottom node (bottom 10, marker 8.6: 8.75); a rising one passes it by. The catch ends once there.
TEST_F(Vand_MoveLadder, TheCatchFromAJumpSnapsToARungWhileFalling)
{
	Player xPlayer = AtLadder(V(0, 8.6f - kfLadderMarkerY, 1.7f), kuHigh);
	auto* pxCatch = new Vand_Move_LadderEnterJump(&xPlayer.Moves());
	Kelvo_Physics_Object* pxBody = xPlayer.m_pxEntity->m_pxDynamicObject;
	pxBody->SetActorJumpVelocity(V(0, -3, 0));
	EXPECT_FALSE(pxCatch->ShouldStart(nullptr)) << "still rising";
	pxBody->SetActorJumpVelocity(V(0, 0, 0));
	ASSERT_TRUE(pxCatch->ShouldStart(nullptr));
	EXPECT_FLOAT_EQ(pxCatch->m_fLowerHeightLimit, 9.8f);
	ASSERT_TRUE(pxCatch->Start(nullptr));
	EXPECT_NEAR(pxCatch->m_xTargetPosition.y + kfLadderMarkerY, 8.75f, 1e-5f);
	EXPECT_NEAR(pxCatch->m_xTargetPosition.z, 2.0f - kfLadderMarkerZ, 1e-5f);
	EXPECT_EQ(s_auInteractions, std::vector<u32>{VAND_INTERACTION_PLAYER_LADDER});
	EXPECT_FALSE(pxCatch->HasFinished());
	Kelvo_Matrix_3x3 xTarget;
	pxCatch->m_xTargetOrient.ToMatrix(xTarget);
	Place(xPlayer, pxCatch->m_xTargetPosition, xTarget);
	EXPECT_TRUE(pxCatch->HasFinished()) << "there and turned, the looping animation not waited for";
}

// Each wrap of the looping climb (forwards, or backwards when reversed) raises the reference height by
// one loop's rise; releasing up lets the loop under way play out.
TEST_F(Vand_MoveLadder, TheClimbCountsItsLoopsOnTheControllersWraps)
{
	Player xPlayer = AtLadder(V(0, -0.5f, 1.7f));
	auto* pxClimb = new Vand_Move_LadderClimbUp(&xPlayer.Moves());
	Stick(xPlayer, 0, 1);
	ASSERT_TRUE(pxClimb->ShouldStart(nullptr));
	ASSERT_TRUE(pxClimb->Start(nullptr));
	EXPECT_FLOAT_EQ(pxClimb->m_fDistanceMovedPerLoop, -kfClimbLoopRise);
	Kelvo_AnimationController_Animation* c = xPlayer.m_pxEntity->GetCurrentAnimationController();
	ASSERT_NE(c, nullptr);
	ASSERT_TRUE(c->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	const f32 fStart = pxClimb->m_xInitialPosition.y;
	const struct
	{
		f32 m_fOld, m_fNow;
		bool m_bReversed;
		int m_iLoops; // counted so far
	} axFrames[] = {{0.2f, 0.4f, false, 0}, {0.9f, 0.1f, false, 1}, {0.1f, 0.3f, false, 1},
					{0.3f, 0.2f, true, 1},	{0.1f, 0.9f, true, 2},	{0.9f, 0.95f, false, 2}};
	for (const auto& rxFrame : axFrames)
	{
		c->m_fOldAnimPlayed = rxFrame.m_fOld;
		c->m_fAnimPlayed = rxFrame.m_fNow;
		if (rxFrame.m_bReversed)
			c->m_uFlags |= KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED;
		else
			c->m_uFlags &= ~u32(KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED);
		EXPECT_EQ(pxClimb->Update(), pxClimb);
		EXPECT_FLOAT_EQ(pxClimb->m_xInitialPosition.y, fStart - kfClimbLoopRise * f32(rxFrame.m_iLoops));
		EXPECT_FLOAT_EQ(pxClimb->m_xTargetPosition.y, pxClimb->m_xInitialPosition.y);
	}
	EXPECT_FALSE(pxClimb->HasFinished());
	EXPECT_TRUE(c->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	Stick(xPlayer, 0, 0, 0);
	EXPECT_FALSE(pxClimb->HasFinished()) << "the loop plays out";
	EXPECT_FALSE(c->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	xPlayer.m_pxEntity->SetActorFlag(Vand_ClientEntity_Actor::kuJumpRequested, true);
	EXPECT_TRUE(pxClimb->HasFinished()) << "a jump request";
}

// Holding down builds the slide's speed over a second (half after 0.5 s); one frame without down drops
// it to nothing, ends the slide, and the stop snaps the player to a rung.
TEST_F(Vand_MoveLadder, TheSlideRampsUpOverASecondAndStopsOnARung)
{
	Player xPlayer = AtLadder(V(0, -2.0f, 1.7f));
	auto* pxSlide = new Vand_Move_LadderSlideDown(&xPlayer.Moves());
	auto* pxStop = new Vand_Move_LadderSlideStop(&xPlayer.Moves());
	Stick(xPlayer, 0, -1);
	EXPECT_FALSE(pxStop->ShouldStart(nullptr)) << "down still held";
	ASSERT_TRUE(pxSlide->ShouldStart(nullptr));
	ASSERT_TRUE(pxSlide->Start(nullptr));
	Kelvo_Timers::s_fGameTime = 0.1f;
	for (int i = 0; i < 5; ++i)
		pxSlide->Update();
	EXPECT_NEAR(pxSlide->m_fCurrentSpeedProportion, 0.5f, 1e-5f);
	EXPECT_FALSE(pxSlide->HasFinished());
	for (int i = 0; i < 10; ++i)
		pxSlide->Update();
	EXPECT_FLOAT_EQ(pxSlide->m_fCurrentSpeedProportion, 1.0f) << "clamped";
	Stick(xPlayer, 0, 0, 0);
	pxSlide->Update();
	EXPECT_EQ(pxSlide->m_fCurrentSpeedProportion, 0.0f);
	V v(9, 9, 9);
	pxSlide->GetVelocity(v);
	EXPECT_EQ(v, V(0, 0, 0));
	EXPECT_TRUE(pxSlide->HasFinished());

	// The marker at -3.3 drops onto the grid counted from the bottom node (y 0), to -3.25.
	Place(xPlayer, V(0, -3.3f - kfLadderMarkerY, 1.7f));
	ASSERT_TRUE(pxStop->ShouldStart(nullptr));
	ASSERT_TRUE(pxStop->Start(nullptr));
	EXPECT_NEAR(pxStop->m_xTargetPosition.y + kfLadderMarkerY, -3.25f, 1e-5f);
	EXPECT_EQ(s_auInteractions.size(), 0u) << "only mounts report";
}

// The rest fidgets with 74 or 75 by bit 0 of the shared generator's drawn value (the step's value shifted
// right once, never twice), both over 16 draws; it waits for the move before it to finish.
TEST_F(Vand_MoveLadder, TheRestWaitsAndFidgetsByTheSharedGenerator)
{
	Player xPlayer = AtLadder(V(0, -1.0f, 1.7f));
	auto* pxRest = new Vand_Move_LadderRest(&xPlayer.Moves());
	auto* pxClimb = new Vand_Move_LadderClimbUp(&xPlayer.Moves());
	bool abSeen[2] = {false, false};
	for (int i = 0; i < 16; ++i)
	{
		Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
		const u32 uExpected = 74 + ((xCopy.NextRaw() >> 1) & 1);
		const u32 uFidget = pxRest->GetFidgetAnim();
		EXPECT_EQ(uFidget, uExpected);
		abSeen[uFidget - 74] = true;
	}
	EXPECT_TRUE(abSeen[0] && abSeen[1]);
	V v(9, 9, 9);
	pxRest->GetVelocity(v);
	EXPECT_EQ(v, V(0, 0, 0));

	Stick(xPlayer, 0, 1);
	ASSERT_TRUE(pxClimb->ShouldStart(nullptr));
	ASSERT_TRUE(pxClimb->Start(nullptr));
	xPlayer.Moves().m_pxCurrentMove = pxClimb;
	EXPECT_FALSE(pxRest->ShouldStart(nullptr)) << "the climb loop has not ended";
	xPlayer.Moves().m_pxCurrentMove = nullptr;
	EXPECT_TRUE(pxRest->ShouldStart(nullptr));
}

// From the top: facing out over the edge with the `ladder_top` marker level with the top node (within
// 0.1) and inside the capsule; the player is set where that marker meets the top node, facing along the
// normal, with no report and the body's mask left alone.
TEST_F(Vand_MoveLadder, TheMountFromTheTopLinesTheTopMarkerUpWithTheTopNode)
{
	Player xPlayer = MakePlayer();
	auto* pxEnterTop = new Vand_Move_LadderEnterTop(&xPlayer.Moves());
	const f32 fOnTop = -4.0f - kfLadderTopY;
	const struct
	{
		V m_xAt;
		f32 m_fHeading;
		bool m_bAccepted;
		const char* m_szWhy;
	} axCases[] = {
		{V(0, fOnTop, 2.0f + kfLadderTopZ), 3.1415927f, true, "out over the edge"},
		{V(0, fOnTop, 2.0f - kfLadderTopZ), 0.0f, false, "facing the climbing face"},
		{V(0, fOnTop + 0.1f, 2.0f + kfLadderTopZ), 3.1415927f, true, "0.1 below the top"},
		{V(0, fOnTop + 0.11f, 2.0f + kfLadderTopZ), 3.1415927f, false, "further below"},
		{V(0, fOnTop - 0.11f, 2.0f + kfLadderTopZ), 3.1415927f, false, "above the end margin"},
	};
	for (const auto& rxCase : axCases)
	{
		Place(xPlayer, rxCase.m_xAt, Facing(rxCase.m_fHeading));
		Cache(xPlayer, {kuLadder});
		EXPECT_EQ(pxEnterTop->ShouldStart(nullptr), rxCase.m_bAccepted) << rxCase.m_szWhy;
	}
	Place(xPlayer, V(0.1f, fOnTop, 2.0f + kfLadderTopZ), Facing(3.1415927f));
	ASSERT_TRUE(pxEnterTop->ShouldStart(nullptr));
	EXPECT_TRUE(Test_Near(pxEnterTop->m_xTargetPosition, V(0, fOnTop, 2.0f + kfLadderTopZ), 1e-5f));
	Kelvo_Matrix_3x3 xTarget;
	pxEnterTop->m_xTargetOrient.ToMatrix(xTarget);
	EXPECT_TRUE(Test_Near(xTarget.GetColumn3(), V(0, 0, -1), 1e-5f)) << "facing along the normal";
	xPlayer.m_pxEntity->m_pxDynamicObject->SetFlagsOfPolysToIgnore(0x0001);
	ASSERT_TRUE(pxEnterTop->Start(nullptr));
	EXPECT_TRUE(Test_Near(pxEnterTop->m_xTargetPosition, V(0, fOnTop, 2.0f + kfLadderTopZ), 1e-5f)) << "kept by the start";
	EXPECT_EQ(pxEnterTop->m_uAttractorID, kuLadder);
	EXPECT_TRUE(s_auInteractions.empty());
	EXPECT_EQ(xPlayer.m_pxEntity->m_pxDynamicObject->GetFlagsOfPolysToIgnore(), 0x0001);
}

// A ladder without a normal (older level files) would face the player along a zero vector: the mounts,
// the catch and the stop keep the player's own facing instead, so no zero matrix reaches the pose.
TEST_F(Vand_MoveLadder, ALadderWithoutANormalKeepsThePlayersFacing)
{
	const Kelvo_Matrix_3x3 xOwn = Facing(0.3f);
	Player xPlayer = AtLadder(V(0, -1.0f, 1.9f), kuFlat);
	Place(xPlayer, V(0, -1.0f, 1.9f), xOwn);
	auto* pxCatch = new Vand_Move_LadderEnterJump(&xPlayer.Moves());
	ASSERT_TRUE(pxCatch->ShouldStart(nullptr));
	ASSERT_TRUE(pxCatch->Start(nullptr));
	Kelvo_Matrix_3x3 m;
	pxCatch->m_xTargetOrient.ToMatrix(m);
	EXPECT_TRUE(Test_Near(m.GetColumn3(), xOwn.GetColumn3(), 1e-5f));
	pxCatch->GetOrient(m);
	EXPECT_NEAR(m.GetColumn3().Magnitude(), 1.0f, 1e-5f);
	for (f32 f : {m.e11, m.e22, m.e33, pxCatch->m_xTargetPosition.x, pxCatch->m_xTargetPosition.y, pxCatch->m_xTargetPosition.z})
		EXPECT_FALSE(std::isnan(f));

	auto* pxEnterTop = new Vand_Move_LadderEnterTop(&xPlayer.Moves());
	// Its top marker on the axis: the player stands off it along its own facing.
	Place(xPlayer, V(-kfLadderTopZ * std::sin(0.3f), -4.0f - kfLadderTopY, 2.0f - kfLadderTopZ * std::cos(0.3f)), xOwn);
	Cache(xPlayer, {kuFlat});
	ASSERT_TRUE(pxEnterTop->ShouldStart(nullptr)) << "a zero normal passes the facing test";
	pxEnterTop->m_xTargetOrient.ToMatrix(m);
	EXPECT_TRUE(Test_Near(m.GetColumn3(), xOwn.GetColumn3(), 1e-5f));
}
