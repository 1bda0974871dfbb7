// The second character's zip wires: which cached wire the grab point takes (those holding it first,
// then the nearest, equal ones in cache order), the catch from the air and its first 0.4 s, the slide,
// the brake, the turns, the drop, the end regions, and the handle shown and hidden with every move.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_WireGrab.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_NameForHash.h"

namespace
{
typedef Vand_ClientEntity_Jorv Jorv;
typedef Vand_Jorv_Move_WireGrab Wire;
typedef Kelvo_Vector_3 V;
constexpr u32 kuWireGrabJorvGuid = 2201;
// The grab marker in model space: the raised hand, 2 m up and 0.2 m ahead.
const V kxHand_JorvMoveWireGrab(0.0f, -2.0f, 0.2f);
const Kelvo_Matrix_3x3 kxIdentity_JorvMoveWireGrab(1, 0, 0, 0, 1, 0, 0, 0, 1);

// A wire of radius 0.5 from a to b.
Kelvo_Attractor_Compiled WireFrom(u32 uID, const V& a, const V& b)
{
	Kelvo_Attractor_Compiled x;
	x.m_uID = uID;
	x.m_xType = Wire::kuWireAttractorType;
	x.m_fRadius = 0.5f;
	x.m_axNodes[0].m_xPosition = a;
	x.m_axNodes[1].m_xPosition = b;
	return x;
}
// A wire along X through the hand of him standing at the origin, 10 m long.
Kelvo_Attractor_Compiled WireThroughHand(u32 uID = 31) { return WireFrom(uID, V(-5, -2, 0.2f), V(5, -2, 0.2f)); }

void ExpectNear_JorvMoveWireGrab(const V& xGot, const V& xWant, const char* sz)
{
	EXPECT_NEAR(xGot.x, xWant.x, 1e-4f) << sz;
	EXPECT_NEAR(xGot.y, xWant.y, 1e-4f) << sz;
	EXPECT_NEAR(xGot.z, xWant.z, 1e-4f) << sz;
}

class Vand_JorvWireGrab : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, Test_AnimationRig::kszSkin,
												{{kxHand_JorvMoveWireGrab, kxIdentity_JorvMoveWireGrab, -1, Tool_NameForHash::Make("grab", Wire::kuGrabMarker)}});
		m_xMarkers.Load(xFile);
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags |= PlayerUpgradeFlagsUnion::kuJorvmanPermitted;
		m_pxJorv = std::make_unique<Jorv>(kuWireGrabJorvGuid);
		m_pxJorv->m_bClientControlsShapeSkinAndAnim = true;
		m_pxJorv->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable + 3, 208, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->m_uNoOfWeaponStates = 1;
		for (u32 i = 0; i < 208; ++i)
			pxTable->WriteEntry(0, i, 0, Kelvo_GetHashID("idle"));
		// The slide's root motion: the walk, 2 m/s ahead.
		pxTable->WriteEntry(0, Vand_Jorv_Move_WireGrab_Forward::kuAnimEntry, 0, Kelvo_GetHashID("walk"));
		m_pxJorv->m_pxAnimTable = pxTable;
		m_pxJorv->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		ASSERT_NE(m_pxJorv->m_pxDynamicObject, nullptr);
		Kelvo_Timers::s_fGameTime = 0.05f;
		Place(V(0, 0, 0));
		SetTable({WireThroughHand()});
	}
	void TearDown() override
	{
		if (m_pxJorv)
		{
			Kelvo_Physics_Object::Destroy(m_pxJorv->m_pxDynamicObject);
			m_pxJorv->m_pxDynamicObject = nullptr;
		}
		m_pxJorv.reset();
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Vand_MoveTest::TearDown();
	}
	void Place(const V& xAt, f32 fHeading = 0.0f)
	{
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(xFacing);
		m_pxJorv->TeleportTo(xAt, xFacing);
		Moves().m_xMovePosition = xAt;
		Moves().m_xMoveOrientation = xFacing;
		Kelvo_Animation* pxModel = m_pxJorv->GetModelAnimation();
		ASSERT_NE(pxModel, nullptr);
		Kelvo_Hierarchy_Tween& rxStore = *pxModel->GetTweenStore();
		if (rxStore.GetNumberOfBones() != u32(Test_AnimationRig::kiBones))
			rxStore.SetNumberOfBones(u32(Test_AnimationRig::kiBones));
		for (s32 i = 0; i < Test_AnimationRig::kiBones; ++i)
			rxStore.m_pxPosition[i] = {Test_AnimationRig::RestOffset(i), Kelvo_Quat(0, 0, 0, 1)};
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, false);
		pxModel->m_xPosition = xAt;
		pxModel->m_xOrient.FromMatrix(xFacing);
	}
	// The wires of the level, all of them in his cache in this order.
	void SetTable(const std::vector<Kelvo_Attractor_Compiled>& axTable)
	{
		m_axTable = axTable;
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axTable.data(), u32(m_axTable.size()));
		Moves().m_uNumCachedAttractors = 0;
		for (const Kelvo_Attractor_Compiled& rx : m_axTable)
			Moves().m_apxCachedAttractors[Moves().m_uNumCachedAttractors++] =
				Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(rx.m_uID);
	}
	// The body's velocity over the last step.
	void SetBodyVelocity(const V& xVelocity)
	{
		Body().m_pxRigidBodyInstance->m_xLinearVelocity = Kelvo_AVector3(xVelocity * Kelvo_Physics_System::GetTimeSlice());
	}
	// The push of the stick in the world (its length also the stick's).
	void Push(const V& xDirection, f32 fSpeed = 1.0f)
	{
		m_pxJorv->m_xWorldspaceControlDir = xDirection;
		m_pxJorv->m_fControlSpeed = fSpeed;
		m_pxJorv->m_xMovementStickDirection = Kelvo_Vector_2(0.0f, fSpeed);
	}
	template <class T = Vand_Move>
	T* Move(const char* szName)
	{
		T* pxMove = dynamic_cast<T*>(Moves().GetMove(Kelvo_GetHashID(szName)));
		EXPECT_NE(pxMove, nullptr) << szName;
		return pxMove;
	}
	Kelvo_AnimationController_Animation* ControllerOf(const Vand_Move& rxMove) const
	{
		auto* const* ppx =
			m_pxJorv->GetModelAnimation()->m_xControllerAnimationContainer.GetDataByHash(rxMove.m_uControllerAnimationHash, false);
		return ppx ? *ppx : nullptr;
	}
	bool HandleOut() const { return m_pxJorv->HasJorvFlag(Jorv::kuHasWireGrabObjectOut); }
	Vand_Movement_System& Moves() { return *m_pxJorv->m_pxMovementSystem; }
	Kelvo_Physics_Object& Body() { return *m_pxJorv->m_pxDynamicObject; }

	Test_HierarchyLoad m_xMarkers;
	std::unique_ptr<Jorv> m_pxJorv;
	std::vector<Kelvo_Attractor_Compiled> m_axTable;
	u32 m_uSavedUpgrades = 0;
};
} // namespace

// Wires holding the grab point come first, nearer axes before farther, and wires the comparator finds
// equal (two holding it at one distance, or two not holding it) keep their cache order.
TEST_F(Vand_JorvWireGrab, TheWiresHoldingTheHandComeFirstNearestFirstEqualOnesInCacheOrder)
{
	const V G(0, -2, 0.2f);
	const auto Along = [](u32 uID, f32 fOffsetY) { return WireFrom(uID, V(-5, -2 + fOffsetY, 0.2f), V(5, -2 + fOffsetY, 0.2f)); };
	// 41 and 44 miss the hand; 42 holds it 0.375 m off, 43 and 45 0.25 m off.
	SetTable({Along(41, 3.0f), Along(42, 0.375f), Along(43, 0.25f), Along(44, -3.0f), Along(45, -0.25f)});
	g_xWireGrabPosForSortCallback = G;
	const Kelvo_Attractor_Compiled** ppxSorted = nullptr;
	u32 uCount = 0;
	ASSERT_TRUE(Moves().GetCachedAttractors(Wire::kuWireAttractorType, nullptr, Wire::WireGrabSortCallback, &ppxSorted, &uCount));
	ASSERT_EQ(uCount, 5u);
	std::vector<u32> auOrder;
	for (u32 i = 0; i < uCount; ++i)
		auOrder.push_back(ppxSorted[i]->m_uID);
	EXPECT_EQ(auOrder, (std::vector<u32>{43, 45, 42, 41, 44}));

	const Kelvo_Attractor_Compiled* pxMiss = &m_axTable[0];
	const Kelvo_Attractor_Compiled* pxOtherMiss = &m_axTable[3];
	EXPECT_EQ(Wire::WireGrabSortCallback(&pxMiss, &pxOtherMiss), 0) << "neither holds it";
	EXPECT_EQ(Wire::WireGrabSortCallback(&pxOtherMiss, &pxMiss), 0);
	EXPECT_EQ(Wire::WireGrabSortCallback(&pxMiss, &pxMiss), 0) << "a wire is not after itself";

	// The wire test takes the first: the point on its axis nearest the hand.
	Vand_Move* pxIdle = Move("Vand_Jorv_Move_WireGrab_Idle");
	Moves().m_pxCurrentMove = nullptr;
	ASSERT_TRUE(pxIdle->ShouldStart(nullptr));
	EXPECT_EQ(static_cast<Wire*>(pxIdle)->m_uPendingAttractorID, 43u);
	ExpectNear_JorvMoveWireGrab(static_cast<Wire*>(pxIdle)->m_xAttractorPos, V(0, -1.75f, 0.2f), "nearest point");
}

// The grab point must lie 0.4 m or more inside both ends and within the radius; a wire of length 0
// never holds it; the direction along the wire follows his facing, and facing straight across it
// gives none.
TEST_F(Vand_JorvWireGrab, TheWireTestNeedsTheHandWellInsideTheWire)
{
	auto* pxIdle = Move<Wire>("Vand_Jorv_Move_WireGrab_Idle");
	Moves().m_pxCurrentMove = nullptr;
	const u32 uGranted = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
	const struct
	{
		const char* m_szCase;
		Kelvo_Attractor_Compiled m_xWire;
		bool m_bUpgrade, m_bTaken;
	} axCases[] = {
		{"through the hand", WireThroughHand(), true, true},
		{"no upgrade", WireThroughHand(), false, false},
		{"0.4 m from its start", WireFrom(31, V(-0.4f, -2, 0.2f), V(5, -2, 0.2f)), true, true},
		{"0.39 m from its start", WireFrom(31, V(-0.39f, -2, 0.2f), V(5, -2, 0.2f)), true, false},
		{"0.39 m from its end", WireFrom(31, V(-5, -2, 0.2f), V(0.39f, -2, 0.2f)), true, false},
		{"0.5 m off its axis", WireFrom(31, V(-5, -2.5f, 0.2f), V(5, -2.5f, 0.2f)), true, true},
		{"0.51 m off its axis", WireFrom(31, V(-5, -2.51f, 0.2f), V(5, -2.51f, 0.2f)), true, false},
		{"length 0", WireFrom(31, V(0, -2, 0.2f), V(0, -2, 0.2f)), true, false},
		{"another type", [] { auto x = WireThroughHand(); x.m_xType = Kelvo_Attractor_Data::kuTypeLadder; return x; }(), true, false},
	};
	for (const auto& c : axCases)
	{
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = c.m_bUpgrade ? uGranted : uGranted & ~PlayerUpgradeFlagsUnion::kuJorvmanPermitted;
		SetTable({c.m_xWire});
		EXPECT_EQ(pxIdle->ShouldStart(nullptr), c.m_bTaken) << c.m_szCase;
	}
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = uGranted;

	SetTable({WireThroughHand()});
	for (const auto& [fHeading, xDir] : {std::pair{1.2f, V(1, 0, 0)}, std::pair{-1.2f, V(-1, 0, 0)}, std::pair{0.0f, V(0, 0, 0)}})
	{
		Place(V(0, 0, 0), fHeading);
		// The hand turns with him: the wire along his new sideways place.
		Kelvo_Vector_3 G;
		ASSERT_TRUE(Vand_Move_Attractor::GetActorMarker(m_pxJorv.get(), Wire::kuGrabMarker, G, true));
		SetTable({WireFrom(31, G - V(5, 0, 0), G + V(5, 0, 0))});
		ASSERT_TRUE(pxIdle->ShouldStart(nullptr)) << fHeading;
		ExpectNear_JorvMoveWireGrab(pxIdle->m_xAttractorDir, xDir, "along the wire his way");
	}
}

// The catch needs him moving (0.01 m/s) towards the wire (d . v above 0.01) with the hand 0.1 m or more
// from it: falling straight down past a wire ahead of the hand, or a hand already on it, does not catch.
TEST_F(Vand_JorvWireGrab, TheCatchNeedsHimMovingTowardsAWireAwayFromTheHand)
{
	Vand_Move* pxMount = Move("Vand_Jorv_Move_WireGrab_Mount");
	const struct
	{
		const char* m_szCase;
		V m_xWireOffset, m_xVelocity;
		bool m_bCatches;
	} axCases[] = {
		{"rising to a wire 0.3 m above", V(0, -0.3f, 0), V(0, -2, 0), true},
		{"falling away from it", V(0, -0.3f, 0), V(0, 2, 0), false},
		{"falling straight down past a wire ahead", V(0, 0, 0.3f), V(0, 2, 0), false},
		{"moving towards the one ahead", V(0, 0, 0.3f), V(0, 2, 1), true},
		{"the hand 0.05 m from it", V(0, -0.05f, 0), V(0, -2, 0), false},
		{"too slow: 0.005 m/s", V(0, -0.3f, 0), V(0, -0.005f, 0), false},
	};
	for (const auto& c : axCases)
	{
		SetTable({WireFrom(31, V(-5, -2, 0.2f) + c.m_xWireOffset, V(5, -2, 0.2f) + c.m_xWireOffset)});
		SetBodyVelocity(c.m_xVelocity);
		EXPECT_EQ(pxMount->ShouldStart(nullptr), c.m_bCatches) << c.m_szCase;
	}
}

// The catch places him with the hand on the wire and faces him along it over the first tenth of its
// animation, with the handle out; a jump in its first 0.4 s does not end it, one after does.
TEST_F(Vand_JorvWireGrab, TheCatchPutsTheHandOnTheWireAndIgnoresAJumpForFourTenths)
{
	Place(V(0, 0, 0), 0.3f);
	// A wire along X 0.3 m above where the hand is now.
	Kelvo_Vector_3 G;
	ASSERT_TRUE(Vand_Move_Attractor::GetActorMarker(m_pxJorv.get(), Wire::kuGrabMarker, G, true));
	SetTable({WireFrom(31, V(-5, G.y - 0.3f, G.z), V(5, G.y - 0.3f, G.z))});
	SetBodyVelocity(V(0, -2, 0));
	auto* pxMount = Move<Vand_Jorv_Move_WireGrab_Mount>("Vand_Jorv_Move_WireGrab_Mount");
	ASSERT_TRUE(pxMount->ShouldStart(nullptr));
	ASSERT_TRUE(pxMount->Start(nullptr));
	EXPECT_TRUE(HandleOut());
	EXPECT_TRUE(m_pxJorv->IsJorvman());
	EXPECT_FALSE(Body().FeelsGravity());
	// Facing +X along the wire, the hand 0.2 m ahead of him and 2 m up lands on its axis.
	ExpectNear_JorvMoveWireGrab(pxMount->m_xTargetPosition, V(G.x - 0.2f, G.y - 0.3f + 2.0f, G.z), "hand on the wire");
	Kelvo_AnimationController_Animation* pxClip = ControllerOf(*pxMount);
	ASSERT_NE(pxClip, nullptr);
	pxClip->m_fParametricTimer = 0.05f;
	V p;
	pxMount->GetPosition(p);
	ExpectNear_JorvMoveWireGrab(p, pxMount->m_xTargetPosition * 0.5f, "halfway at a twentieth");
	pxClip->m_fParametricTimer = 0.1f;
	Kelvo_Matrix_3x3 m;
	pxMount->GetOrient(m);
	ExpectNear_JorvMoveWireGrab(m.GetColumn3(), V(1, 0, 0), "along the wire at a tenth");

	m_pxJorv->SetActorFlag(Jorv::kuJumpRequested, true);
	Moves().m_pxCurrentMove = pxMount;
	Kelvo_Timers::s_fGameTime = 0.1f;
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(pxMount->Update(), pxMount) << "at " << pxMount->m_fCheckNextMovesTimer << " s";
		EXPECT_FALSE(pxMount->HasFinished());
	}
	pxMount->m_fCheckNextMovesTimer = 0.35f;
	Vand_Move* pxNext = pxMount->Update();
	EXPECT_TRUE(pxMount->HasMoveFlag(Vand_Move::kuAlwaysCheckNextMoves)) << "0.4 s";
	EXPECT_EQ(pxNext, Move("Vand_Jorv_Move_WireGrab_ExitDrop")) << "the jump drops him";
	EXPECT_FALSE(HandleOut());
}

// On the wire the push picks the move: forward slides, straight back turns left (Turn_Left is tried
// first), back and to the right turns right, none after a slide brakes, a jump without a push drops.
TEST_F(Vand_JorvWireGrab, ThePushPicksSlideTurnBrakeOrDrop)
{
	auto* pxIdle = Move<Wire>("Vand_Jorv_Move_WireGrab_Idle");
	Place(V(0, 0, 0), 1.5707963f); // facing +X along the wire
	Kelvo_Vector_3 G;
	ASSERT_TRUE(Vand_Move_Attractor::GetActorMarker(m_pxJorv.get(), Wire::kuGrabMarker, G, true));
	SetTable({WireFrom(31, G - V(5, 0, 0), G + V(5, 0, 0))});
	// His left: minus his side axis.
	V xLeft = -m_pxJorv->GetCurrentOrientation().GetColumn1();
	xLeft.y = 0.0f;
	const struct
	{
		const char* m_szCase;
		V m_xPush;
		f32 m_fSpeed;
		bool m_bJump;
		const char* m_szNext;
	} axCases[] = {
		{"forward", V(1, 0, 0), 1.0f, false, "Vand_Jorv_Move_WireGrab_Forward"},
		{"straight back", V(-1, 0, 0), 1.0f, false, "Vand_Jorv_Move_WireGrab_Turn_Left"},
		{"back and to his left", V(-0.8f, 0, 0) + xLeft * 0.6f, 1.0f, false, "Vand_Jorv_Move_WireGrab_Turn_Left"},
		{"back and to his right", V(-0.8f, 0, 0) - xLeft * 0.6f, 1.0f, false, "Vand_Jorv_Move_WireGrab_Turn_Right"},
		{"a jump without a push", V(0, 0, 0), 0.0f, true, "Vand_Jorv_Move_WireGrab_ExitDrop"},
		{"a jump with a push", V(0, 0, 1), 1.0f, true, "Vand_Jorv_Move_StartJump"},
		{"across the wire", V(0, 0, 1), 1.0f, false, nullptr},
	};
	for (const auto& c : axCases)
	{
		Push(c.m_xPush, c.m_fSpeed);
		m_pxJorv->SetActorFlag(Jorv::kuJumpRequested, false);
		Moves().m_pxCurrentMove = nullptr;
		ASSERT_TRUE(pxIdle->ShouldStart(nullptr)) << c.m_szCase;
		ASSERT_TRUE(pxIdle->Start(nullptr)) << c.m_szCase;
		Moves().m_pxCurrentMove = pxIdle;
		m_pxJorv->SetActorFlag(Jorv::kuJumpRequested, c.m_bJump);
		Vand_Move* pxNext = pxIdle->Update();
		if (c.m_szNext)
			EXPECT_EQ(pxNext, Moves().GetMove(Kelvo_GetHashID(c.m_szNext))) << c.m_szCase << ": " << (pxNext ? pxNext->GetName() : "none");
		else
			EXPECT_EQ(pxNext, pxIdle) << c.m_szCase;
		if (pxNext && pxNext != pxIdle)
			pxNext->Abort();
		else
			pxIdle->Abort();
		Place(V(0, 0, 0), 1.5707963f);
	}

	// Letting go of a slide brakes, and Idle follows the brake.
	auto* pxForward = Move<Vand_Jorv_Move_WireGrab_Forward>("Vand_Jorv_Move_WireGrab_Forward");
	Push(V(1, 0, 0));
	Moves().m_pxCurrentMove = nullptr;
	ASSERT_TRUE(pxForward->ShouldStart(nullptr));
	ASSERT_TRUE(pxForward->Start(nullptr));
	EXPECT_TRUE(HandleOut());
	EXPECT_EQ(pxForward->m_iMoveForwardSoundHandle, -1) << "no sound bank: silent";
	Moves().m_pxCurrentMove = pxForward;
	Push(V(0, 0, 0), 0.0f);
	Vand_Move* pxStop = pxForward->Update();
	EXPECT_EQ(pxStop, Move("Vand_Jorv_Move_WireGrab_Stop"));
	EXPECT_TRUE(HandleOut()) << "shown again by the brake";
	pxStop->Abort();
	EXPECT_FALSE(HandleOut());
	EXPECT_TRUE(Body().FeelsGravity());
}

// The slide carries the walk's root motion along the wire the way he faces, and sliding into the last
// 0.4 m of the wire ends it with no wire move to follow.
TEST_F(Vand_JorvWireGrab, TheSlideRunsAlongTheWireAndEndsInItsLastFourTenths)
{
	Place(V(0, 0, 0), -1.5707963f); // facing -X
	Kelvo_Vector_3 G;
	ASSERT_TRUE(Vand_Move_Attractor::GetActorMarker(m_pxJorv.get(), Wire::kuGrabMarker, G, true));
	SetTable({WireFrom(31, G + V(5, 0, 0), G - V(0.5f, 0, 0))});
	auto* pxForward = Move<Vand_Jorv_Move_WireGrab_Forward>("Vand_Jorv_Move_WireGrab_Forward");
	Push(V(-1, 0, 0));
	Moves().m_pxCurrentMove = nullptr;
	ASSERT_TRUE(pxForward->ShouldStart(nullptr));
	ExpectNear_JorvMoveWireGrab(pxForward->m_xAttractorDir, V(-1, 0, 0), "his way along the wire");
	ASSERT_TRUE(pxForward->Start(nullptr));
	Moves().m_pxCurrentMove = pxForward;
	Kelvo_Timers::s_fGameTime = 0.1f;
	m_pxJorv->GetModelAnimation()->Update(m_pxJorv->GetCurrentPosition(), m_pxJorv->GetCurrentOrientation(), 0.1f, 0);
	V v;
	pxForward->GetVelocity(v);
	EXPECT_LT(v.x, -0.5f) << "along -X";
	EXPECT_NEAR(v.z, 0.0f, 1e-3f) << "none across";
	EXPECT_FALSE(pxForward->HasFinished());

	// 0.39 m before the wire's end.
	Place(V(-0.11f, 0, 0), -1.5707963f);
	EXPECT_TRUE(pxForward->HasFinished());
	EXPECT_EQ(pxForward->Update(), nullptr) << "no wire move can follow there";
	EXPECT_FALSE(HandleOut());
}

// Idle fidgets with 159 to 162 by the low two bits of the shared generator's drawn value (the step's
// value shifted once), each over 16 draws.
TEST_F(Vand_JorvWireGrab, IdleFidgetsFromTheSharedGenerator)
{
	Vand_Move* pxIdle = Move("Vand_Jorv_Move_WireGrab_Idle");
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	std::set<u32> xSeen;
	for (int i = 0; i < 16; ++i)
	{
		const u32 uFidget = pxIdle->GetFidgetAnim();
		EXPECT_EQ(uFidget, 159 + ((xCopy.NextRaw() >> 1) & 3));
		xSeen.insert(uFidget);
	}
	EXPECT_EQ(xSeen, (std::set<u32>{159, 160, 161, 162}));
}
