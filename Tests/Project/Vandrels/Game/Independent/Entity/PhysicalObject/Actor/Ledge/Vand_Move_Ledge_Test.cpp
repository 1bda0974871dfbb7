// The ledge moves over a client player hanging from a ledge along a wall's top edge, from (-1, -2.5, 2)
// to (1, -2.5, 2) facing (0, 0, -1), with a convex corner at its right end where a second ledge runs
// along the wall's side: the filters, the hang target, the catches, the shimmy's reach, the corner
// turn and the climb-up's input.
#include <cmath>
#include <set>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeCorner.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterJump.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeEnterWallClimb.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeExitTop.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeMove.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_LedgeRest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_TraversalTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
constexpr u32 kuLedge = 20, kuSide = 21, kuShort = 22, kuNear = 23, kuApart = 24, kuFlat_MoveLedge = 25;
constexpr f32 kfTop = -2.5f;
typedef Vand_Move_Ledge Ledge;

class Vand_MoveLedge : public Vand_TraversalTest
{
protected:
	void SetUp() override
	{
		Vand_TraversalTest::SetUp();
		const u32 t = Ledge::kuLedgeType;
		SetTable({Tool_AttractorBuilder::Make(kuLedge, t, V(-1, kfTop, 2), V(1, kfTop, 2), 0.5f, V(0, 0, -1)),
				  Tool_AttractorBuilder::Make(kuSide, t, V(1, kfTop, 2), V(1, kfTop, 4), 0.5f, V(1, 0, 0)),
				  Tool_AttractorBuilder::Make(kuShort, t, V(-0.3f, kfTop, 2), V(0.3f, kfTop, 2), 0.5f, V(0, 0, -1)),
				  // Side ledges whose first node lies 0.0005 and 0.002 from the corner.
				  Tool_AttractorBuilder::Make(kuNear, t, V(1.0005f, kfTop, 2), V(1.0005f, kfTop, 4), 0.5f, V(1, 0, 0)),
				  Tool_AttractorBuilder::Make(kuApart, t, V(1.002f, kfTop, 2), V(1.002f, kfTop, 4), 0.5f, V(1, 0, 0)),
				  Tool_AttractorBuilder::Make(kuFlat_MoveLedge, t, V(-1, kfTop, 2), V(1, kfTop, 2), 0.5f)});
	}
	// Hanging: the grab marker on the ledge's axis at x.
	static V Hanging(f32 x) { return V(x, kfTop - kfGrabY, 2.0f - kfGrabZ); }
	Player HangingFrom(f32 x, u32 uLedge = kuLedge)
	{
		Player xPlayer = MakePlayer();
		Place(xPlayer, Hanging(x));
		Cache(xPlayer, {uLedge});
		return xPlayer;
	}
	static bool Finds(Player& rxPlayer, Vand_Movement_System::FilterCallback pfnFilter)
	{
		return rxPlayer.Moves().GetBestCachedAttractor(Ledge::kuLedgeType, pfnFilter, nullptr) != nullptr;
	}
	// The stick along world x (the player's side axis while it faces +Z).
	static void Sideways(Player& rxPlayer, f32 x) { Stick(rxPlayer, x, 0, 1.0f, V(x, 0, 0)); }
};
} // namespace

// From the front: the grab marker within 0.5 of the axis, facing the wall within 60 degrees, the player
// strictly in front of the ledge line and less than 1.0 from it. From the top: within 1.0 of the axis,
// facing out over the edge or sideways, just past the edge line. A ledge without a normal fails both.
TEST_F(Vand_MoveLedge, TheFiltersTakeLedgesToHangFromAndToDropOnto)
{
	const struct
	{
		V m_xAt;
		f32 m_fHeading;
		bool m_bFront;
		const char* m_szWhy;
	} axFront[] = {
		{Hanging(0), 0.0f, true, "hanging"},
		{Hanging(0) + V(0, 0.5f, 0), 0.0f, true, "the marker 0.5 below the axis"},
		{Hanging(0) + V(0, 0.51f, 0), 0.0f, false, "0.51 below"},
		{Hanging(0), 1.047f, true, "turned just under 60 degrees"},
		{Hanging(0), 1.07f, false, "turned further"},
		{V(0, kfTop - kfGrabY, 2.0f), 0.0f, false, "on the ledge line"},
		{V(0, kfTop - kfGrabY, 1.999f), 0.0f, true, "just in front"},
	};
	Player xPlayer = MakePlayer();
	for (const auto& rxCase : axFront)
	{
		Place(xPlayer, rxCase.m_xAt, Facing(rxCase.m_fHeading));
		Cache(xPlayer, {kuLedge});
		EXPECT_EQ(Finds(xPlayer, Ledge::AttractorCanBeUsed_Front), rxCase.m_bFront) << rxCase.m_szWhy;
	}
	const struct
	{
		V m_xAt;
		f32 m_fHeading;
		bool m_bTop;
		const char* m_szWhy;
	} axTop[] = {
		{V(0, kfTop, 1.9f), 3.1415927f, true, "out over the edge"},
		{V(0, kfTop, 1.9f), 1.5707963f, true, "sideways"},
		{V(0, kfTop, 1.9f), 0.0f, false, "facing the wall"},
		{V(0, kfTop, 2.1f), 3.1415927f, false, "still on top"},
		{V(0, kfTop + 1.01f, 1.9f), 3.1415927f, false, "more than 1.0 from the axis"},
	};
	for (const auto& rxCase : axTop)
	{
		Place(xPlayer, rxCase.m_xAt, Facing(rxCase.m_fHeading));
		Cache(xPlayer, {kuLedge});
		EXPECT_EQ(Finds(xPlayer, Ledge::AttractorCanBeUsed_Top), rxCase.m_bTop) << rxCase.m_szWhy;
	}
	for (f32 fHeading : {0.0f, 3.1415927f})
	{
		Place(xPlayer, fHeading ? V(0, kfTop, 1.9f) : Hanging(0), Facing(fHeading));
		Cache(xPlayer, {kuFlat_MoveLedge});
		EXPECT_FALSE(Finds(xPlayer, Ledge::AttractorCanBeUsed_Front));
		EXPECT_FALSE(Finds(xPlayer, Ledge::AttractorCanBeUsed_Top));
	}
	Player xBare = MakePlayer(false);
	Place(xBare, Hanging(0));
	Cache(xBare, {kuLedge});
	EXPECT_FALSE(Finds(xBare, Ledge::AttractorCanBeUsed_Front)) << "no grab marker";
}

// The catch: not while an actor body rises; it resets the jump count, reports the ledge and sets the
// target that puts the grab marker on the axis 0.4 from the ends (a ledge shorter than 0.8 clamps to
// 0.4 from node 0 when the player is nearer than that, else to L - 0.4). The follow-ups are tried
// every frame once 0.4 s have passed.
TEST_F(Vand_MoveLedge, TheCatchHangsAtTheTargetKeptFromTheEnds)
{
	const struct
	{
		u32 m_uLedge;
		f32 m_fAt, m_fTarget;
	} axCases[] = {{kuLedge, 0.0f, 0.0f}, {kuLedge, 0.9f, 0.6f}, {kuLedge, -0.95f, -0.6f}, {kuShort, 0.0f, 0.1f}, {kuShort, 0.2f, -0.1f}};
	for (const auto& rxCase : axCases)
	{
		Player xPlayer = HangingFrom(rxCase.m_fAt, rxCase.m_uLedge);
		Place(xPlayer, Hanging(rxCase.m_fAt) + V(0, 0.2f, -0.1f));
		auto* pxCatch = new Vand_Move_LedgeEnterJump(&xPlayer.Moves());
		xPlayer.m_pxEntity->m_uJumpCount = 2;
		ASSERT_TRUE(pxCatch->ShouldStart(nullptr)) << rxCase.m_fAt;
		ASSERT_TRUE(pxCatch->Start(nullptr));
		EXPECT_TRUE(Test_Near(pxCatch->m_xTargetPosition, Hanging(rxCase.m_fTarget), 1e-5f)) << rxCase.m_fAt << " on " << rxCase.m_uLedge;
		EXPECT_EQ(xPlayer.m_pxEntity->m_uJumpCount, 0u);
	}
	EXPECT_EQ(s_auInteractions, std::vector<u32>(5, VAND_INTERACTION_PLAYER_LEDGE));

	Player xPlayer = HangingFrom(0);
	auto* pxCatch = new Vand_Move_LedgeEnterJump(&xPlayer.Moves());
	xPlayer.m_pxEntity->m_pxDynamicObject->SetActorJumpVelocity(V(0, -1, 0));
	EXPECT_FALSE(pxCatch->ShouldStart(nullptr)) << "rising";
	xPlayer.m_pxEntity->m_pxDynamicObject->SetActorJumpVelocity(V(0, 0.5f, 0));
	ASSERT_TRUE(pxCatch->ShouldStart(nullptr));
	pxCatch->SetMoveFlag(Vand_Move::kuAlwaysCheckNextMoves, true);
	ASSERT_TRUE(pxCatch->Start(nullptr));
	EXPECT_FALSE(pxCatch->HasMoveFlag(Vand_Move::kuAlwaysCheckNextMoves));
	Kelvo_Timers::s_fGameTime = 0.25f;
	pxCatch->Update();
	EXPECT_FALSE(pxCatch->HasMoveFlag(Vand_Move::kuAlwaysCheckNextMoves)) << "0.25 s";
	pxCatch->Update();
	EXPECT_TRUE(pxCatch->HasMoveFlag(Vand_Move::kuAlwaysCheckNextMoves)) << "0.5 s";
}

// Dropping from the top is refused above 3 units a second unless in a small fall, and ends once the
// player hangs at the target; the wall climb's catch needs the stick pushed up by 0.1.
TEST_F(Vand_MoveLedge, TheDropFromTheTopAndTheWallClimbCatchHaveTheirConditions)
{
	Player xPlayer = MakePlayer();
	Place(xPlayer, V(0.2f, kfTop, 1.9f), Facing(3.1415927f));
	Cache(xPlayer, {kuLedge});
	auto* pxDrop = new Vand_Move_LedgeEnterTop(&xPlayer.Moves());
	// A body that keeps the velocity it is given (an actor body's comes from its steps).
	Kelvo_Physics_Object* pxBody = xPlayer.m_pxEntity->m_pxDynamicObject;
	pxBody->ChangeType(KELVO_PHYSICS_OBJECT_DYNAMIC);
	pxBody->SetLinVelocity(V(0, 0, -3.01f));
	EXPECT_FALSE(pxDrop->ShouldStart(nullptr)) << "too fast";
	auto* pxSmallFall = new Vand_Move(&xPlayer.Moves(), Kelvo_GetHashID("Vand_Move_SmallFall"));
	xPlayer.Moves().m_pxCurrentMove = pxSmallFall;
	EXPECT_TRUE(pxDrop->ShouldStart(nullptr)) << "in a small fall";
	xPlayer.Moves().m_pxCurrentMove = nullptr;
	pxBody->SetLinVelocity(V(0, 0, -3.0f));
	ASSERT_TRUE(pxDrop->ShouldStart(nullptr));
	ASSERT_TRUE(pxDrop->Start(nullptr));
	EXPECT_TRUE(Test_Near(pxDrop->m_xTargetPosition, Hanging(0.2f), 1e-5f));
	EXPECT_EQ(s_auInteractions, std::vector<u32>{VAND_INTERACTION_PLAYER_LEDGE});
	EXPECT_FALSE(pxDrop->HasFinished());
	Place(xPlayer, Hanging(0.2f));
	EXPECT_TRUE(pxDrop->HasFinished());

	Player xBare = MakePlayer(false);
	Place(xBare, V(0.2f, kfTop, 1.9f), Facing(3.1415927f));
	Cache(xBare, {kuLedge});
	EXPECT_FALSE((new Vand_Move_LedgeEnterTop(&xBare.Moves()))->ShouldStart(nullptr)) << "no grab marker, no hang target";

	Player xClimber = HangingFrom(0);
	auto* pxWall = new Vand_Move_LedgeEnterWallClimb(&xClimber.Moves());
	xClimber.m_pxEntity->m_xMovementStickDirection = Kelvo_Vector_2(0, 0.09f);
	EXPECT_FALSE(pxWall->ShouldStart(nullptr));
	xClimber.m_pxEntity->m_xMovementStickDirection = Kelvo_Vector_2(0, 0.1f);
	ASSERT_TRUE(pxWall->ShouldStart(nullptr));
	xClimber.m_pxEntity->m_uJumpCount = 1;
	ASSERT_TRUE(pxWall->Start(nullptr));
	EXPECT_EQ(xClimber.m_pxEntity->m_uJumpCount, 0u);
	EXPECT_EQ(s_auInteractions.size(), 2u);
}

// The shimmy starts at a sideways push of 0.75 either way (not 0.74) with its side's animation, goes
// on while the grab marker stays the reach margin (0.25) short of the end it moves to, and ends on
// release or reversal; the rest after it then shimmies the other way.
TEST_F(Vand_MoveLedge, TheShimmyKeepsTheReachMarginAndEndsOnReleaseOrReversal)
{
	Player xPlayer = HangingFrom(0);
	auto* pxMove = new Vand_Move_LedgeMove(&xPlayer.Moves());
	for (f32 x : {0.74f, -0.74f})
	{
		Sideways(xPlayer, x);
		EXPECT_FALSE(pxMove->ShouldStart(nullptr)) << x;
	}
	Sideways(xPlayer, -0.75f);
	ASSERT_TRUE(pxMove->ShouldStart(nullptr));
	EXPECT_TRUE(pxMove->m_bLeft);
	EXPECT_EQ(pxMove->m_uAnimID, 110u);
	Sideways(xPlayer, 0.75f);
	ASSERT_TRUE(pxMove->ShouldStart(nullptr));
	EXPECT_FALSE(pxMove->m_bLeft);
	EXPECT_EQ(pxMove->m_uAnimID, 111u);

	const f32 k = -kfReachX;
	const Kelvo_Attractor_Compiled* pxLedge = Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(kuLedge);
	const struct
	{
		f32 m_fAt;
		bool m_bLeft, m_bCan;
	} axReach[] = {{1.0f - k, false, true}, {1.0f - k + 0.01f, false, false}, {-1.0f + k, true, true}, {-1.0f + k - 0.01f, true, false}};
	for (const auto& rxCase : axReach)
	{
		Place(xPlayer, Hanging(rxCase.m_fAt));
		pxMove->m_bLeft = rxCase.m_bLeft;
		EXPECT_EQ(pxMove->CanMove(pxLedge), rxCase.m_bCan) << rxCase.m_fAt;
	}

	Place(xPlayer, Hanging(0));
	Sideways(xPlayer, 1.0f);
	ASSERT_TRUE(pxMove->ShouldStart(nullptr));
	ASSERT_TRUE(pxMove->Start(nullptr));
	pxMove->Update();
	EXPECT_FALSE(pxMove->m_bShouldFinish);
	EXPECT_FALSE(pxMove->HasFinished());
	Sideways(xPlayer, -1.0f);
	pxMove->Update();
	EXPECT_TRUE(pxMove->m_bShouldFinish) << "reversed";
	EXPECT_TRUE(pxMove->HasFinished());
	EXPECT_EQ(pxMove->m_uAnimID, 110u) << "the rest that follows shimmies left";
	ASSERT_TRUE(pxMove->ShouldStart(nullptr));
	ASSERT_TRUE(pxMove->Start(nullptr));
	EXPECT_FALSE(pxMove->m_bShouldFinish);
	Sideways(xPlayer, 0);
	pxMove->Update();
	EXPECT_TRUE(pxMove->HasFinished()) << "released";
	Sideways(xPlayer, -1.0f);
	ASSERT_TRUE(pxMove->ShouldStart(nullptr));
	ASSERT_TRUE(pxMove->Start(nullptr));
	Place(xPlayer, Hanging(-1.0f + k - 0.01f));
	EXPECT_TRUE(pxMove->HasFinished()) << "at the reach margin";
	m_axTable[0].m_uFlags = 0;
	Place(xPlayer, Hanging(0));
	EXPECT_TRUE(pxMove->HasFinished()) << "the ledge switched off";
}

// At the convex corner: the next ledge must face along the way of travel, share an end node with the
// ledge hung from (0.0005 apart counts, 0.002 does not) and hold the hands' reach point in front of its
// face; the turn runs on the old ledge and cannot be broken off.
TEST_F(Vand_MoveLedge, TheCornerTurnNeedsASharedNodeAndTheReachPointInFront)
{
	Player xPlayer = HangingFrom(0.8f);
	auto* pxRest = new Vand_Move_LedgeRest(&xPlayer.Moves());
	auto* pxCorner = new Vand_Move_LedgeCorner(&xPlayer.Moves());
	ASSERT_TRUE(pxRest->ShouldStart(nullptr));
	ASSERT_TRUE(pxRest->Start(nullptr));
	xPlayer.Moves().m_pxCurrentMove = pxRest;
	const struct
	{
		u32 m_uNext;
		f32 m_fAt, m_fStick;
		bool m_bTurns;
		const char* m_szWhy;
	} axCases[] = {
		{kuSide, 0.8f, 1.0f, true, "shared node"},
		{kuNear, 0.8f, 1.0f, true, "nodes 0.0005 apart"},
		{kuApart, 0.8f, 1.0f, false, "nodes 0.002 apart"},
		{kuSide, 0.8f, -1.0f, false, "the other way"},
		{kuSide, 0.65f, 1.0f, false, "the reach point behind the side face"},
		{kuSide, 0.8f, 0.5f, false, "too little push"},
	};
	for (const auto& rxCase : axCases)
	{
		Place(xPlayer, Hanging(rxCase.m_fAt));
		Cache(xPlayer, {kuLedge, rxCase.m_uNext});
		Sideways(xPlayer, rxCase.m_fStick);
		EXPECT_EQ(pxCorner->ShouldStart(nullptr), rxCase.m_bTurns) << rxCase.m_szWhy;
	}
	Place(xPlayer, Hanging(0.8f));
	Cache(xPlayer, {kuLedge, kuSide});
	Sideways(xPlayer, 1.0f);
	ASSERT_TRUE(pxCorner->ShouldStart(nullptr));
	EXPECT_FALSE(pxCorner->m_bLeft);
	EXPECT_EQ(pxCorner->m_uAnimID, 113u);
	EXPECT_EQ(pxCorner->m_uPendingAttractorID, kuLedge) << "the turn runs on the ledge hung from";
	EXPECT_FALSE(pxCorner->CanBeAborted());
	EXPECT_TRUE(pxRest->CanBeAborted());
	xPlayer.Moves().m_pxCurrentMove = pxCorner;
	EXPECT_FALSE(pxCorner->ShouldStart(nullptr)) << "a turn under way";
	xPlayer.Moves().m_pxCurrentMove = nullptr;
}

// The climb-up needs a push of 0.9 whose direction meets the wall's inward normal by 0.75 or more, and
// room for the collision shape where the climb leaves the player; the rest fidgets with 102 to 105.
TEST_F(Vand_MoveLedge, TheClimbUpNeedsThePushIntoTheWallAndRoom)
{
	Player xPlayer = HangingFrom(0);
	xPlayer.m_pxEntity->SetBBType(VAND_BB_TYPE_FAT_ADULT);
	auto* pxClimb = new Vand_Move_LedgeExitTop(&xPlayer.Moves());
	const f32 fSide075 = std::sqrt(1.0f - 0.75f * 0.75f), fSide074 = std::sqrt(1.0f - 0.74f * 0.74f);
	const struct
	{
		V m_xDirection;
		f32 m_fPush;
		bool m_bClimbs;
	} axCases[] = {{V(0, 0, 1), 1.0f, true}, {V(0, 0, 1), 0.89f, false}, {V(fSide075, 0, 0.75f), 0.9f, true}, {V(fSide074, 0, 0.74f), 1.0f, false}};
	for (const auto& rxCase : axCases)
	{
		Stick(xPlayer, 0, 1, rxCase.m_fPush, rxCase.m_xDirection);
		EXPECT_EQ(pxClimb->ShouldStart(nullptr), rxCase.m_bClimbs) << rxCase.m_xDirection.x << " at " << rxCase.m_fPush;
	}
	Stick(xPlayer, 0, 1, 1.0f, V(0, 0, 1));
	const Kelvo_Collision_Object* pxShape = xPlayer.m_pxEntity->m_pxDynamicObject->m_pxCollisionObject;
	xPlayer.m_pxEntity->m_pxDynamicObject->m_pxCollisionObject = nullptr;
	EXPECT_FALSE(pxClimb->ShouldStart(nullptr)) << "no collision shape";
	xPlayer.m_pxEntity->m_pxDynamicObject->m_pxCollisionObject = pxShape;

	auto* pxRest = new Vand_Move_LedgeRest(&xPlayer.Moves());
	// The fidget: 102 to 105 by the low two bits of the drawn value (the step's value shifted once).
	std::set<u32> xSeen;
	for (int i = 0; i < 16; ++i)
	{
		Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
		const u32 uFidget = pxRest->GetFidgetAnim();
		EXPECT_EQ(uFidget, 102 + ((xCopy.NextRaw() >> 1) & 3));
		xSeen.insert(uFidget);
	}
	EXPECT_EQ(xSeen, (std::set<u32>{102, 103, 104, 105}));
}
