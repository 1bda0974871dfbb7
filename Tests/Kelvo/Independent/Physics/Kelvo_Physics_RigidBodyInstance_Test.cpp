// The body record: its defaults, kinds, lists and flag word, the pool's handle order, destruction,
// and the collision-group filter.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Pairing.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RestFrame.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_RigidBodies.h"

namespace
{
// Checks the record of a rigid body together with the pool that hands out its slots and the three
// lists, one per kind, that link live bodies. The tests make shapeless bodies, change them through
// their members or by handle, and read the result back from the same pointers, since a slot keeps
// its address when it is released and reused. List heads, pairings, rest frames and the static-set
// flag are static state, so a test that watches the flag first sets it to false. Tests that name
// handles as plain numbers count on starting from an empty pool.
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_RigidBodyInstance_Record : public Test_RigidBodies
{
};

// Follows m_pxNextInstance from the head, so the vector keeps the order of the list; a null head
// gives an empty vector.
std::vector<int> ListHandles(const Body* pxHead)
{
	std::vector<int> aiHandles;
	for (const Body* px = pxHead; px; px = px->m_pxNextInstance)
		aiHandles.push_back(px->m_iHandle);
	return aiHandles;
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, ANewBodyIsAsleepWithTheDefaultMaterialsAndNoShape)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	ASSERT_NE(px, nullptr);
	// The whole word is compared, so a flag set in excess fails here just as a missing one does.
	EXPECT_EQ(px->GetFlags(), Body::kuFlagAsleep | Body::kuFlagFeelsGravity | Body::kuFlagActor_SuperSlidy);
	EXPECT_EQ(px->m_fGravityScale, 1.0f);
	EXPECT_EQ(px->m_fElasticity, 0.5f);
	EXPECT_EQ(px->m_fFriction, 1.0f);
	EXPECT_EQ(px->m_fDrag, 0.999f);
	EXPECT_EQ(px->m_fAngularDrag, 0.99f);
	EXPECT_EQ(px->m_fInvMass, 1.0f);
	EXPECT_EQ(px->m_eCollisionProxy, COLLISION_PROXY_OBB);
	EXPECT_EQ(px->m_uCollisionGroupsBelongedTo, 0xFFFFFFFFu);
	EXPECT_EQ(px->m_uCollisionGroupsToCollideWith, 0xFFFFFFFFu);
	EXPECT_EQ(px->m_uEntityGuid, 999u);
	EXPECT_EQ(px->m_iHandleToIgnore, -1);
	EXPECT_EQ(px->m_xOwnGravityDirection, V(0, 1, 0));
	EXPECT_TRUE(Test_Near(px->m_xInstanceOrientation, Kelvo_Maths::IdentityAMatrix3x3, 0.0f));
	EXPECT_EQ(px->m_pxDefinition, nullptr);
	// The box starts inside out, with its minimum above its maximum, so that growing it by a first
	// point takes that point's coordinates on both sides.
	EXPECT_EQ(px->m_xBoundingBox.MinX, 1e30f);
	EXPECT_EQ(px->m_xBoundingBox.MaxY, -1e30f);
	EXPECT_EQ(px->m_xEnvironmentCache.GetFlagsOfPolysToIgnore(), 4);
	EXPECT_FALSE(px->HasContacts());
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, AReusedSlotStartsWithEveryFlagAsANewBodyHas)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	const int iHandle = px->m_iHandle;
	// Raises every flag, so one that survives the reuse of the slot shows up in the comparison
	// below.
	px->SetFlags(~0u, true);
	px->m_fTimeMotionless = 3.0f;
	Body::Destroy(iHandle);
	Body* pxAgain = MakeBareBody(TEST_BODY_DYNAMIC);
	// Without the same slot the test would prove nothing about leftovers. It holds because the
	// pool gives back the handle released last.
	ASSERT_EQ(pxAgain, px);
	EXPECT_EQ(pxAgain->GetFlags(), Body::kuFlagAsleep | Body::kuFlagFeelsGravity | Body::kuFlagActor_SuperSlidy);
	EXPECT_EQ(pxAgain->m_fTimeMotionless, 0.0f);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, TheFlagWordHasTheFirstFlagInItsTopBit)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	// Clears the word first: a new body already has flags up, and they would mix with the two set
	// next.
	px->SetFlags(~0u, false);
	px->SetFlags(Body::kuFlagActor | Body::kuFlagAxiallyAligned, true);
	EXPECT_TRUE(px->m_bActor);
	EXPECT_TRUE(px->m_bAxiallyAligned);
	EXPECT_EQ(px->GetFlags(), 0x02040000u);
	// A pointer to member cannot name a bit-field, so these flags are separate bools that GetFlags
	// gathers into one word. Counted from zero, flag n has the mask 0x80000000 >> n: m_bStatic is
	// number 4, giving 0x08000000, and m_bOwnsRestFrame is number 9, giving 0x00400000.
	const struct
	{
		bool Body::*m_pbFlag;
		u32 m_uMask;
	} axCases[] = {{&Body::m_bAsleep, 0x80000000u},
				   {&Body::m_bStatic, 0x08000000u},
				   {&Body::m_bOwnsRestFrame, 0x00400000u},
				   {&Body::m_bIsInContactWithFloor, 0x00001000u},
				   {&Body::m_bActor_TreatSteepSlopesAsVertical, 0x40u}};
	for (const auto& rxCase : axCases)
	{
		px->SetFlags(~0u, false);
		// Writes the bool itself rather than calling SetFlags, so a wrong mask that SetFlags and
		// GetFlags had in common would still be caught.
		px->*rxCase.m_pbFlag = true;
		EXPECT_EQ(px->GetFlags(), rxCase.m_uMask);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, EachKindHasItsFlagAndItsListNewestFirst)
{
	// Put down by hand, because the flag may still be up from earlier work and the next check
	// needs to see that a dynamic body leaves it alone.
	Kelvo_Physics_System::s_bStaticObjectsChanged = false;
	Body* pxDynamicA = MakeBareBody(TEST_BODY_DYNAMIC);
	EXPECT_FALSE(Kelvo_Physics_System::s_bStaticObjectsChanged);
	Body* pxStatic = MakeBareBody(TEST_BODY_STATIC);
	EXPECT_TRUE(Kelvo_Physics_System::s_bStaticObjectsChanged) << "a new static body changes the static set";
	Body* pxExternal = MakeBareBody(TEST_BODY_EXTERNAL);
	Body* pxDynamicB = MakeBareBody(TEST_BODY_DYNAMIC);

	EXPECT_TRUE(pxStatic->IsStatic());
	EXPECT_FALSE(pxStatic->IsExternallyControlled());
	EXPECT_TRUE(pxExternal->IsExternallyControlled());
	EXPECT_TRUE(pxDynamicA->IsDynamic());
	// B was made after A and comes first: a new body is linked in at the head. The static and
	// external bodies made between them do not appear here.
	EXPECT_EQ(ListHandles(Body::s_pxDynamicList), (std::vector<int>{pxDynamicB->m_iHandle, pxDynamicA->m_iHandle}));
	EXPECT_EQ(ListHandles(Body::s_pxStaticList), std::vector<int>{pxStatic->m_iHandle});
	EXPECT_EQ(ListHandles(Body::s_pxExternallyControlledList), std::vector<int>{pxExternal->m_iHandle});

	Body::Reset();
	EXPECT_EQ(Body::s_pxDynamicList, nullptr);
	EXPECT_EQ(Body::s_pxStaticList, nullptr);
	EXPECT_EQ(Body::s_pxExternallyControlledList, nullptr);
	EXPECT_EQ(Body::GetInstance(0), nullptr);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, DestroyingABodyUnlinksItFromAnywhereInItsList)
{
	Body* pxA = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxB = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxC = MakeBareBody(TEST_BODY_DYNAMIC);
	// The list runs C, B, A. Taking out B tests the middle, where C must be joined to A; then C
	// tests the head, where the list's start must move; then A empties the list.
	Body::Destroy(pxB->m_iHandle);
	EXPECT_EQ(ListHandles(Body::s_pxDynamicList), (std::vector<int>{pxC->m_iHandle, pxA->m_iHandle}));
	Body::Destroy(pxC->m_iHandle);
	EXPECT_EQ(ListHandles(Body::s_pxDynamicList), std::vector<int>{pxA->m_iHandle});
	Body::Destroy(pxA->m_iHandle);
	EXPECT_EQ(Body::s_pxDynamicList, nullptr);
	// Neither handle names a live body, one being out of range and the other already released.
	// Destroy has to accept both.
	Body::Destroy(-1);
	Body::Destroy(pxA->m_iHandle);
	EXPECT_EQ(Body::GetInstance(pxA->m_iHandle), nullptr);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, HandlesComeFromBlocksOfEightWithTheNewestBlockSearchedFirst)
{
	std::vector<int> aiHandles;
	// Eight bodies fill the first block with handles 0 to 7, and the ninth opens a second block
	// that begins at 8.
	for (int i = 0; i < 9; ++i)
		aiHandles.push_back(Body::CreateDynamicInstance());
	EXPECT_EQ(aiHandles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

	Body::Destroy(8);
	EXPECT_EQ(Body::CreateDynamicInstance(), 8) << "the handle released last in a block comes back first";
	// Leaves a hole in the first block. The second block is searched before it and still has seven
	// free slots, so the next handle is 9 and not 3.
	Body::Destroy(3);
	EXPECT_EQ(Body::CreateDynamicInstance(), 9) << "the second block, at the head, still has room";
	// Static bodies draw from the same pool as dynamic ones, so the numbering simply goes on.
	EXPECT_EQ(Body::CreateStaticInstance(), 10);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, DestroyingAStaticBodyMarksTheStaticSetChangedAndADynamicOneDoesNot)
{
	Body* pxStatic = MakeBareBody(TEST_BODY_STATIC);
	Body* pxDynamic = MakeBareBody(TEST_BODY_DYNAMIC);
	// Cleared after both bodies exist, since making the static one raises it. The dynamic body is
	// destroyed first, while the flag is still down.
	Kelvo_Physics_System::s_bStaticObjectsChanged = false;
	Body::Destroy(pxDynamic->m_iHandle);
	EXPECT_FALSE(Kelvo_Physics_System::s_bStaticObjectsChanged);
	Body::Destroy(pxStatic->m_iHandle);
	EXPECT_TRUE(Kelvo_Physics_System::s_bStaticObjectsChanged);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, DestroyingABodyRemovesItsPairingsAndWakesTheOtherBody)
{
	Body* pxA = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxB = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxC = MakeBareBody(TEST_BODY_DYNAMIC);
	const Body* apxPairs[][2] = {{pxA, pxB}, {pxB, pxC}, {pxA, pxC}};
	for (const auto& rxPair : apxPairs)
	{
		// The key has the second body's handle in its upper 16 bits and the first one's in its
		// lower. With handles 0, 1 and 2 for A, B and C, the three keys are 0x10000, 0x20001 and
		// 0x20000.
		Kelvo_Physics_Pairing& rxPairing =
			Kelvo_Physics_Pairing::s_xPairingsList.Add((rxPair[1]->m_iHandle << 16) + rxPair[0]->m_iHandle)->m_xData;
		rxPairing.m_pxInstanceA = const_cast<Body*>(rxPair[0]);
		rxPairing.m_pxInstanceB = const_cast<Body*>(rxPair[1]);
		// Adding a node does not count it, so the counter has to be raised beside each Add.
		// Destroying B then brings it from 3 down to 1.
		++Kelvo_Physics_Pairing::s_uNumberOfActivePairings;
	}
	Body::Destroy(pxB->m_iHandle);
	EXPECT_EQ(Kelvo_Physics_Pairing::s_uNumberOfActivePairings, 1u);
	const Kelvo_MempoolHashListTemplate_Node<Kelvo_Physics_Pairing>* pxLeft =
		Kelvo_Physics_Pairing::s_xPairingsList.GetHead();
	ASSERT_NE(pxLeft, nullptr);
	EXPECT_EQ(pxLeft->m_pxNext, nullptr);
	EXPECT_EQ(pxLeft->m_xData.m_pxInstanceB, pxC);
	// Bare bodies start asleep, so finding A and C awake shows that the removal of their pairings
	// with B woke them.
	EXPECT_FALSE(pxA->m_bAsleep);
	EXPECT_FALSE(pxC->m_bAsleep);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, DestroyingAFrameOwnerGivesTheFrameUpAndDestroyingARiderOnlyUnlinksIt)
{
	Body* pxLift = MakeBareBody(TEST_BODY_EXTERNAL);
	Body* pxRider = MakeBareBody(TEST_BODY_DYNAMIC);
	pxLift->SetUseAsRestFrame(true);
	Kelvo_Physics_RestFrame* pxFrame = pxLift->m_pxRestFrame;
	ASSERT_NE(pxFrame, nullptr);
	pxRider->LinkToRestFrame(pxFrame);
	// The count is of riders: the lift that owns the frame is not in it.
	EXPECT_EQ(pxFrame->m_uReferenceCount, 1u);
	Body::Destroy(pxRider->m_iHandle);
	EXPECT_EQ(pxFrame->m_uReferenceCount, 0u);
	EXPECT_EQ(pxFrame->m_pxParentObject, pxLift);
	Body::Destroy(pxLift->m_iHandle);
	// The frame outlives its owner for a while: Destroy only clears the parent, and the memory
	// goes in UpdateAll. After that call pxFrame must not be read.
	EXPECT_EQ(pxFrame->m_pxParentObject, nullptr);
	Kelvo_Physics_RestFrame::UpdateAll();
	EXPECT_EQ(Kelvo_Physics_RestFrame::s_pxHeadOfList, nullptr) << "the given-up frame is freed";
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, BodiesCollideOnlyWhenTheGroupsMatchBothWays)
{
	Body* pxA = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxB = MakeBareBody(TEST_BODY_DYNAMIC);
	// A pair is allowed when each body's collide mask shares a bit with the other's own groups. In
	// the second case A is in group 1, which B collides with, and B is in group 2, which A
	// collides with.
	const struct
	{
		u32 m_uABelongs, m_uACollides, m_uBBelongs, m_uBCollides;
		bool m_bAllowed;
	} axCases[] = {
		{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, true},
		{1, 2, 2, 1, true},
		{1, 2, 2, 4, false}, // A collides with B's group, but B does not collide with A's
		{1, 4, 2, 1, false}, // the other way round
		{3, 3, 4, 4, false},
	};
	for (const auto& rxCase : axCases)
	{
		pxA->m_uCollisionGroupsBelongedTo = rxCase.m_uABelongs;
		pxA->m_uCollisionGroupsToCollideWith = rxCase.m_uACollides;
		pxB->m_uCollisionGroupsBelongedTo = rxCase.m_uBBelongs;
		pxB->m_uCollisionGroupsToCollideWith = rxCase.m_uBCollides;
		// Asked from both sides, because the answer must not depend on which body of a pair comes
		// first.
		EXPECT_EQ(pxA->CollisionGroupsAllowCollision(pxB), rxCase.m_bAllowed);
		EXPECT_EQ(pxB->CollisionGroupsAllowCollision(pxA), rxCase.m_bAllowed);
	}
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, WakingClearsTheStillTimeOfAnyBodyButAStaticOne)
{
	Body* pxDynamic = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxStatic = MakeBareBody(TEST_BODY_STATIC);
	// Both get the same still time, so the difference afterwards can come only from the kind of
	// body.
	pxDynamic->m_fTimeMotionless = pxStatic->m_fTimeMotionless = 0.5f;
	pxDynamic->WakeUp();
	pxStatic->WakeUp();
	EXPECT_FALSE(pxDynamic->m_bAsleep);
	EXPECT_EQ(pxDynamic->m_fTimeMotionless, 0.0f);
	EXPECT_TRUE(pxStatic->m_bAsleep);
	EXPECT_EQ(pxStatic->m_fTimeMotionless, 0.5f);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Record, ResetDiscardsLiveBodiesWithTheirShapesAndClusters)
{
	const Kelvo_Collision_Box xBox = Box(0.5f, 0.5f, 0.5f);
	Body* px = MakeBody(TEST_BODY_DYNAMIC, xBox, V(0, -3, 0));
	Kelvo_Physics_ContactCluster* pxCluster = Kelvo_Physics_ContactCluster::Create();
	// Hung on the body by hand, with no collision step needed. The test frees neither the body nor
	// the cluster itself, so an empty pool afterwards is the work of Reset.
	px->m_xContactClusterList.m_pxClusterHead = pxCluster;
	Body::Reset();
	// The sanitiser's leak check covers the definition and vertex arrays; the cluster pool is visible.
	EXPECT_EQ(Kelvo_Physics_ContactCluster::GetPool().GetHeadOfPoolList(), nullptr);
}
} // namespace
