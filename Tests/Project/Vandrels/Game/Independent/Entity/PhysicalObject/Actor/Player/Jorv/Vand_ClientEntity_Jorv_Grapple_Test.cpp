// The second character's grapple points, beam and moves: the cache of grapple attractors refilled
// after a move of more than 5 m along some axis, the choice of the nearest clear end node within 30 m
// and 60 degrees of the facing, the beam from the hand growing to the point, the throws' start and turn,
// and the pull to the point with its ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Grapple.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_NameForHash.h"

namespace
{
typedef Vand_ClientEntity_Jorv Jorv;
typedef Kelvo_Vector_3 V;
constexpr u32 kuGrappleJorvGuid = 2001;
constexpr u32 kuClientEntityJorvGrappleLadder = Kelvo_Attractor_Data::kuTypeLadder;
// The hand's marker in model space: 1.2 m up and 0.3 m ahead.
const V kxHand(0.0f, -1.2f, 0.3f);

Kelvo_Attractor_Compiled Attractor(u32 uID, const V& xNode0, const V& xNode1, u32 uType = Jorv::kuGrappleAttractorType)
{
	Kelvo_Attractor_Compiled x;
	x.m_uID = uID;
	x.m_xType = uType;
	x.m_fRadius = 0.5f;
	x.m_axNodes[0].m_xPosition = xNode0;
	x.m_axNodes[1].m_xPosition = xNode1;
	return x;
}

class Vand_JorvGrapple : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteMarkerPoints(
			xFile, Test_AnimationRig::kszSkin,
			{{kxHand, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), -1, Tool_NameForHash::Make("hand", Jorv::kuGrappleHandMarker)}});
		m_xMarkers.Load(xFile);
		m_pxJorv = std::make_unique<Jorv>(kuGrappleJorvGuid);
		m_pxJorv->m_bClientControlsShapeSkinAndAnim = true;
		m_pxJorv->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		Place(V(0, 0, 0));
	}
	void TearDown() override
	{
		m_pxJorv.reset();
		Kelvo_Beam_System::Reset();
		Vand_MoveTest::TearDown();
	}
	// Puts him there facing +Z, his model posed there as the last render would have.
	void Place(const V& xAt)
	{
		const Kelvo_Matrix_3x3 xFacing(1, 0, 0, 0, 1, 0, 0, 0, 1);
		m_pxJorv->TeleportTo(xAt, xFacing);
		m_pxJorv->m_pxMovementSystem->m_xMovePosition = xAt;
		m_pxJorv->m_pxMovementSystem->m_xMoveOrientation = xFacing;
		if (Kelvo_Animation* pxModel = m_pxJorv->GetModelAnimation())
		{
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
	}
	void SetAttractors(const std::vector<Kelvo_Attractor_Compiled>& axTable)
	{
		m_axAttractors = axTable;
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axAttractors.data(), u32(m_axAttractors.size()));
	}
	// A fresh cache, then one frame's choice.
	void Choose()
	{
		m_pxJorv->m_xLastGrappleAttractorCachePoint = V(1e30f, 1e30f, 1e30f);
		m_pxJorv->UpdateGrappleAttractors();
	}

	Test_HierarchyLoad m_xMarkers;
	std::unique_ptr<Jorv> m_pxJorv;
	std::vector<Kelvo_Attractor_Compiled> m_axAttractors;
};
} // namespace

// The nearest clear node within 30 m (30 in, 30.01 out) and 60 degrees of his facing (+Z) wins; a node
// behind him, one of another type or none at all give 0; of two at one distance the first examined
// stays; the second node is chosen when it is the nearer.
TEST_F(Vand_JorvGrapple, TheNearestNodeInRangeAndAheadIsChosen)
{
	const V xFar(0, -40, 100); // out of range and out of sight: a second node that never counts
	const struct
	{
		const char* m_szCase;
		std::vector<Kelvo_Attractor_Compiled> m_axTable;
		u32 m_uBest, m_uNode;
	} axCases[] = {
		{"none", {}, 0, 0},
		{"30 m ahead", {Attractor(11, V(0, 0, 30), xFar)}, 11, 0},
		{"30.01 m ahead", {Attractor(11, V(0, 0, 30.01f), xFar)}, 0, 0},
		{"just inside 60 degrees (dot 0.51)", {Attractor(11, V(8.6015f, 0, 5.1f), xFar)}, 11, 0},
		{"just outside 60 degrees (dot 0.49)", {Attractor(11, V(8.7166f, 0, 4.9f), xFar)}, 0, 0},
		{"behind", {Attractor(11, V(0, 0, -5), xFar)}, 0, 0},
		{"the nearer of two", {Attractor(11, V(0, 0, 12), xFar), Attractor(12, V(0, 0, 8), xFar)}, 12, 0},
		{"equal distances: the first", {Attractor(11, V(6, 0, 8), xFar), Attractor(12, V(-6, 0, 8), xFar)}, 11, 0},
		{"the second node nearer", {Attractor(11, V(0, 0, 20), V(0, -2, 6))}, 11, 1},
		{"a ladder nearer", {Attractor(11, V(0, 0, 20), xFar), Attractor(12, V(0, 0, 5), xFar, kuClientEntityJorvGrappleLadder)}, 11, 0},
	};
	for (const auto& c : axCases)
	{
		SetAttractors(c.m_axTable);
		Choose();
		EXPECT_EQ(m_pxJorv->m_uBestGrappleAttractorID, c.m_uBest) << c.m_szCase;
		if (c.m_uBest != 0)
		{
			EXPECT_EQ(m_pxJorv->m_uGrappleAttractorNode, c.m_uNode) << c.m_szCase;
		}
	}
	EXPECT_EQ(m_pxJorv->m_uNumGrappleAttractors, 1u) << "the ladder never enters the cache";
}

// A wall between his eye and the node hides it; one within the last 0.5 m before the node does not.
TEST_F(Vand_JorvGrapple, AWallInTheSightLineHidesTheNodeButNotInItsLastHalfMetre)
{
	// The node at his eye's height 10 m ahead.
	SetAttractors({Attractor(11, V(0, -0.8f, 10), V(0, -40, 100))});
	for (const auto& [fWallZ, uBest] : {std::pair{9.0f, 0u}, std::pair{9.8f, 11u}})
	{
		Test_StaticWorld xWorld;
		Tool_PhysicsEnvironmentWriter xWalls;
		// Faces on both sides.
		xWalls.AddWall(-3, fWallZ, 3, fWallZ, -5, 0);
		xWalls.AddWall(3, fWallZ, -3, fWallZ, -5, 0);
		ASSERT_TRUE(xWorld.Load(xWalls)) << xWorld.LoadLog();
		Choose();
		EXPECT_EQ(m_pxJorv->m_uBestGrappleAttractorID, uBest) << "a wall at z " << fWallZ;
	}
}

// The cache point starts far away, so the first frame fills the cache; 4.9 m along every axis keeps it
// and 5.1 m along one refills it. It holds the first 16 grapple attractors it is given.
TEST_F(Vand_JorvGrapple, TheCacheIsRefilledAfterMoreThanFiveMetresAndHoldsSixteen)
{
	const V xFar(0, -40, 100);
	std::vector<Kelvo_Attractor_Compiled> axTable = {Attractor(11, V(0, 0, 20), xFar)};
	SetAttractors(axTable);
	ASSERT_EQ(m_pxJorv->m_xLastGrappleAttractorCachePoint, V(1e30f, 1e30f, 1e30f));
	m_pxJorv->UpdateGrappleAttractors();
	EXPECT_EQ(m_pxJorv->m_uBestGrappleAttractorID, 11u) << "the first frame fills the cache";

	axTable.push_back(Attractor(12, V(0, 0, 12), xFar));
	SetAttractors(axTable);
	Place(V(4.9f, -4.9f, 4.9f));
	m_pxJorv->UpdateGrappleAttractors();
	EXPECT_EQ(m_pxJorv->m_uNumGrappleAttractors, 1u) << "4.9 m along each axis: the old cache";
	Place(V(0, 0, 5.1f));
	m_pxJorv->UpdateGrappleAttractors();
	EXPECT_EQ(m_pxJorv->m_uNumGrappleAttractors, 2u) << "5.1 m from the last fill along z";
	EXPECT_EQ(m_pxJorv->m_uBestGrappleAttractorID, 12u);

	axTable.clear();
	for (u32 i = 0; i < 20; ++i)
		axTable.push_back(Attractor(100 + i, V(0, 0, 25.0f - f32(i)), xFar));
	SetAttractors(axTable);
	Place(V(0, 0, 0));
	Choose();
	ASSERT_EQ(m_pxJorv->m_uNumGrappleAttractors, 16u);
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(m_pxJorv->m_auGrappleAttractorIDs[i], 100 + i);
	EXPECT_EQ(m_pxJorv->m_uBestGrappleAttractorID, 115u) << "the nearest of the sixteen held";
}

// The beam starts at the hand and grows to the point over 0.2 s; a second create re-aims the one beam
// and restarts the growth; released, it is gone; one the pool dropped is forgotten.
TEST_F(Vand_JorvGrapple, TheBeamGrowsFromTheHandAndIsReAimedNotDoubled)
{
	Kelvo_Beam_System::Reset();
	const s32 iSavedTile = g_xGrappleBeamTemplate.iTileHandle;
	g_xGrappleBeamTemplate.iTileHandle = 0;
	const V xFirst(0, -5, 10), xSecond(4, -5, 10);
	m_pxJorv->CreateGrappleBeam(xFirst);
	const u32 uBeam = m_pxJorv->m_uGrappleBeamID;
	ASSERT_NE(uBeam, 0u);
	const Kelvo_Beam* pxBeam = Kelvo_Beam_System::GetBeamByID(uBeam);
	ASSERT_NE(pxBeam, nullptr);
	EXPECT_EQ(pxBeam->m_eTranslucencyMode, KELVO_TRANSLUCENCY_NORMAL);
	const auto Near = [&] { return pxBeam->m_xNearPosition; };
	const auto Far = [&] { return pxBeam->CalcCurFarPos(); };
	const auto Expect = [](const V& xGot, const V& xWant, const char* sz) {
		EXPECT_NEAR(xGot.x, xWant.x, 1e-4f) << sz;
		EXPECT_NEAR(xGot.y, xWant.y, 1e-4f) << sz;
		EXPECT_NEAR(xGot.z, xWant.z, 1e-4f) << sz;
	};
	Kelvo_Timers::s_fGameTime = 0.05f;
	m_pxJorv->UpdateGrappleBeam();
	Expect(Near(), kxHand, "from the hand");
	Expect(Far(), kxHand + (xFirst - kxHand) * 0.25f, "a quarter of the way at 0.05 s");
	m_pxJorv->UpdateGrappleBeam();
	m_pxJorv->UpdateGrappleBeam();
	m_pxJorv->UpdateGrappleBeam();
	Expect(Far(), xFirst, "the whole way at 0.2 s");

	m_pxJorv->CreateGrappleBeam(xSecond);
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, uBeam);
	EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 1u) << "no second beam";
	m_pxJorv->UpdateGrappleBeam();
	Expect(Far(), kxHand + (xSecond - kxHand) * 0.25f, "re-aimed, growing again");

	m_pxJorv->DestroyGrappleBeam();
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, 0u);
	EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 0u);

	m_pxJorv->CreateGrappleBeam(xFirst);
	ASSERT_NE(m_pxJorv->m_uGrappleBeamID, 0u);
	Kelvo_Beam_System::DeallocateBeam(m_pxJorv->m_uGrappleBeamID);
	m_pxJorv->UpdateGrappleBeam();
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, 0u) << "a beam the pool dropped is forgotten";
	g_xGrappleBeamTemplate.iTileHandle = iSavedTile;
}

// Without a model there is no hand marker, and no beam is made.
TEST_F(Vand_JorvGrapple, NoHandNoBeam)
{
	Kelvo_Beam_System::Reset();
	const s32 iSavedTile = g_xGrappleBeamTemplate.iTileHandle;
	g_xGrappleBeamTemplate.iTileHandle = 0;
	Jorv xBare(kuGrappleJorvGuid + 1); // no model, so no hand
	xBare.CreateGrappleBeam(V(0, -5, 10));
	EXPECT_EQ(xBare.m_uGrappleBeamID, 0u);
	EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 0u);
	g_xGrappleBeamTemplate.iTileHandle = iSavedTile;
}

namespace
{
// The grapple moves over his own move graph: a body, the upgrade granted, a table with the throw and
// pull entries, the one-shot sounds recorded.
class Vand_JorvGrappleMoves : public Vand_JorvGrapple
{
protected:
	void SetUp() override
	{
		Vand_JorvGrapple::SetUp();
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags |= PlayerUpgradeFlagsUnion::kuGrapplePermitted;
		m_iSavedTile = g_xGrappleBeamTemplate.iTileHandle;
		g_xGrappleBeamTemplate.iTileHandle = 0;
		Kelvo_Beam_System::Reset();
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable + 1, 208, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->m_uNoOfWeaponStates = 1;
		for (u32 i = 0; i < 208; ++i)
			pxTable->WriteEntry(0, i, 0, Kelvo_GetHashID("idle"));
		m_pxJorv->m_pxAnimTable = pxTable;
		m_pxJorv->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		ASSERT_NE(m_pxJorv->m_pxDynamicObject, nullptr);
		Kelvo_Timers::s_fGameTime = 0.05f;
		m_pxThrow = Moves().GetMove(Kelvo_GetHashID("Vand_Jorv_Move_GrappleThrow"));
		m_pxThrowFall = Moves().GetMove(Kelvo_GetHashID("Vand_Jorv_Move_GrappleThrowFall"));
		m_pxFly = dynamic_cast<Vand_Jorv_Move_GrappleFly*>(Moves().GetMove(Kelvo_GetHashID("Vand_Jorv_Move_GrappleFly")));
		ASSERT_NE(m_pxThrow, nullptr);
		ASSERT_NE(m_pxThrowFall, nullptr);
		ASSERT_NE(m_pxFly, nullptr);
	}
	void TearDown() override
	{
		if (m_pxJorv)
		{
			Kelvo_Physics_Object::Destroy(m_pxJorv->m_pxDynamicObject);
			m_pxJorv->m_pxDynamicObject = nullptr;
		}
		g_xGrappleBeamTemplate.iTileHandle = m_iSavedTile;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Vand_JorvGrapple::TearDown();
	}
	Vand_Movement_System& Moves() { return *m_pxJorv->m_pxMovementSystem; }
	Kelvo_Physics_Object& Body() { return *m_pxJorv->m_pxDynamicObject; }
	// The body's speed over the last step, as the physics step would have left it.
	void SetBodySpeed(f32 fSpeed)
	{
		Kelvo_Physics_RigidBodyInstance& rxBody = *Body().m_pxRigidBodyInstance;
		rxBody.m_xPreviousCentreOfMass =
			rxBody.m_xCentreOfMass - Kelvo_AVector3(V(0, 0, fSpeed * Kelvo_Physics_System::GetTimeSlice()));
	}
	// A grapple point 10 m ahead at his height, chosen.
	void ChoosePointAhead(const V& xPoint = V(0, 0, 10))
	{
		SetAttractors({Attractor(11, xPoint, V(0, -40, 100))});
		Choose();
		ASSERT_EQ(m_pxJorv->m_uBestGrappleAttractorID, 11u);
	}
	std::vector<u32> EventsPlayed() const
	{
		std::vector<u32> au;
		for (const Test_SoundRequests::Played& rx : m_xSounds.m_axPlayed)
			if (rx.m_bEvent)
				au.push_back(rx.m_uID);
		return au;
	}

	Test_SoundRequests m_xSounds;
	u32 m_uSavedUpgrades = 0;
	s32 m_iSavedTile = -1;
	Vand_Move* m_pxThrow = nullptr;
	Vand_Move* m_pxThrowFall = nullptr;
	Vand_Jorv_Move_GrappleFly* m_pxFly = nullptr;
};
} // namespace

// The throws need the upgrade, a chosen point, no object in use and the grapple button; the pull (a
// throw's follow-up) needs all but the button.
TEST_F(Vand_JorvGrappleMoves, TheThrowsNeedTheButtonTheUpgradeAPointAndFreeHandsThePullAllButTheButton)
{
	ChoosePointAhead();
	const u32 uGranted = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
	const struct
	{
		const char* m_szCase;
		bool m_bUpgrade, m_bRequest;
		u32 m_uUseGuid, m_uBest;
		bool m_bThrow, m_bFly;
	} axCases[] = {
		{"all there", true, true, Jorv::NO_GUID, 11, true, true},
		{"no button", true, false, Jorv::NO_GUID, 11, false, true},
		{"using an object", true, true, 3001, 11, false, false},
		{"no upgrade", false, true, Jorv::NO_GUID, 11, false, false},
		{"no point", true, true, Jorv::NO_GUID, 0, false, false},
	};
	for (const auto& c : axCases)
	{
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags =
			c.m_bUpgrade ? uGranted : uGranted & ~PlayerUpgradeFlagsUnion::kuGrapplePermitted;
		m_pxJorv->SetActorFlag(Jorv::kuGrappleRequested, c.m_bRequest);
		m_pxJorv->m_uUseGuid = c.m_uUseGuid;
		m_pxJorv->m_uBestGrappleAttractorID = c.m_uBest;
		EXPECT_EQ(m_pxThrow->ShouldStart(nullptr), c.m_bThrow) << c.m_szCase;
		EXPECT_EQ(m_pxThrowFall->ShouldStart(nullptr), c.m_bThrow) << c.m_szCase;
		EXPECT_EQ(m_pxFly->ShouldStart(nullptr), c.m_bFly) << c.m_szCase;
	}
}

// A throw puts the costume on, sounds the start and turns him where he stands to face the point
// across the level (its height left out); with the point gone it plays in place without turning.
TEST_F(Vand_JorvGrappleMoves, AThrowTurnsHimInPlaceToFaceThePoint)
{
	// A point to his right and above him, as if chosen while he faced it.
	SetAttractors({Attractor(11, V(0, -40, 100), V(10, -6, 0))});
	m_pxJorv->m_uBestGrappleAttractorID = 11;
	m_pxJorv->m_uGrappleAttractorNode = 1;
	ASSERT_TRUE(m_pxThrow->Start(nullptr));
	EXPECT_TRUE(m_pxJorv->IsJorvman());
	EXPECT_EQ(EventsPlayed(), std::vector<u32>{Vand_Jorv_Move_Grapple::kuStartSound});
	EXPECT_EQ(m_pxThrow->m_xTargetPosition, V(0, 0, 0));
	Kelvo_Matrix_3x3 xTarget;
	m_pxThrow->m_xTargetOrient.ToMatrix(xTarget);
	const V xFacing(xTarget.e13, xTarget.e23, xTarget.e33);
	EXPECT_NEAR(xFacing.x, 1.0f, 1e-5f);
	EXPECT_NEAR(xFacing.y, 0.0f, 1e-5f) << "level, though the point is above";
	m_pxThrow->Abort();

	m_pxJorv->m_uBestGrappleAttractorID = 999; // gone from the level
	ASSERT_TRUE(m_pxThrowFall->Start(nullptr));
	EXPECT_EQ(m_pxThrowFall->m_xTargetPosition, V(0, 0, 0));
	EXPECT_TRUE(m_pxThrowFall->IsAtTargetOrientation(true)) << "no turn without a point";
	EXPECT_FALSE(m_pxFly->Start(nullptr)) << "and no pull";
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, 0u);
}

// The pull: the beam to the point, gravity off, 10 m/s towards the point and 10 (0.01 + d)^2 within
// its last metre; reaching within 0.5 m finishes it with the end sound, the beam gone, gravity back and
// the fall next.
TEST_F(Vand_JorvGrappleMoves, ThePullFliesHimToThePointAndFinishesWithinHalfAMetre)
{
	ChoosePointAhead();
	ASSERT_TRUE(m_pxFly->Start(nullptr));
	EXPECT_NE(m_pxJorv->m_uGrappleBeamID, 0u);
	EXPECT_EQ(m_pxJorv->m_xGrappleTarget, V(0, 0, 10));
	EXPECT_FALSE(Body().FeelsGravity());
	EXPECT_FLOAT_EQ(m_pxFly->m_fLastDistanceToAttractorSquared, 100.0f);
	V xVelocity;
	m_pxFly->GetVelocity(xVelocity);
	EXPECT_NEAR(xVelocity.z, 10.0f, 1e-4f);
	Place(V(0, 0, 9.5f));
	m_pxFly->GetVelocity(xVelocity);
	EXPECT_NEAR(xVelocity.z, 10.0f * 0.51f * 0.51f, 1e-4f) << "2.6 m/s half a metre out";
	EXPECT_FALSE(m_pxFly->HasFinished()) << "0.5 m is not within 0.5 m";

	Place(V(0, 0, 9.6f));
	SetBodySpeed(3.0f);
	m_xSounds.m_axPlayed.clear();
	Moves().m_pxCurrentMove = m_pxFly;
	Vand_Move* pxNext = m_pxFly->Update();
	EXPECT_NE(pxNext, m_pxFly);
	EXPECT_EQ(EventsPlayed(), std::vector<u32>{Vand_Jorv_Move_Grapple::kuEndSound});
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, 0u);
	EXPECT_TRUE(Body().FeelsGravity());
	EXPECT_EQ(m_pxFly->m_iJorvmanGrappleSoundLoopHandle, -1);
}

// The pull ends after 0.1 s in all slower than 0.02 m/s (against a wall), or in a frame that leaves him
// farther from the point than ever (pushed away); a pull begun 0.4 m out ends at its first test.
TEST_F(Vand_JorvGrappleMoves, ThePullEndsWhenStuckPushedAwayOrStartedClose)
{
	ChoosePointAhead();
	const auto Run = [&](u32 uFrames, f32 fSpeed) {
		for (u32 i = 0; i < uFrames; ++i)
		{
			SetBodySpeed(fSpeed);
			Moves().m_pxCurrentMove = m_pxFly;
			if (m_pxFly->Update() != m_pxFly)
				return i + 1;
		}
		return 0u;
	};
	ASSERT_TRUE(m_pxFly->Start(nullptr));
	EXPECT_EQ(Run(1, 0.019f), 0u) << "0.05 s stuck";
	EXPECT_EQ(Run(1, 0.5f), 0u) << "moving again: the stuck time starts over";
	EXPECT_EQ(Run(5, 0.0f), 2u) << "at 0.1 s stuck";
	EXPECT_TRUE(Body().FeelsGravity());
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, 0u);

	Place(V(0, 0, 0));
	ASSERT_TRUE(m_pxFly->Start(nullptr));
	Place(V(0, 0, 3));
	EXPECT_EQ(Run(1, 5.0f), 0u);
	Place(V(0, 0, 2.9f)); // knocked back 0.1 m
	EXPECT_EQ(Run(1, 5.0f), 1u) << "farther than ever before";

	Place(V(0, 0, 9.6f));
	ASSERT_TRUE(m_pxFly->Start(nullptr));
	EXPECT_TRUE(m_pxFly->HasFinished()) << "started 0.4 m out";
}

// An abort (or a pull that has lost its body) removes the beam and the loop and turns gravity back
// on, without the end sound.
TEST_F(Vand_JorvGrappleMoves, AnAbortOrALostBodyEndsThePullWithoutTheEndSound)
{
	ChoosePointAhead();
	ASSERT_TRUE(m_pxFly->Start(nullptr));
	m_xSounds.m_axPlayed.clear();
	m_pxFly->Abort();
	EXPECT_TRUE(EventsPlayed().empty());
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, 0u);
	EXPECT_TRUE(Body().FeelsGravity());

	ASSERT_TRUE(m_pxFly->Start(nullptr));
	ASSERT_NE(m_pxJorv->m_uGrappleBeamID, 0u);
	Kelvo_Physics_Object* pxBody = m_pxJorv->m_pxDynamicObject;
	m_pxJorv->m_pxDynamicObject = nullptr;
	m_xSounds.m_axPlayed.clear();
	EXPECT_EQ(m_pxFly->Update(), nullptr);
	EXPECT_EQ(m_pxJorv->m_uGrappleBeamID, 0u) << "the beam goes with the pull";
	EXPECT_TRUE(EventsPlayed().empty());
	m_pxJorv->m_pxDynamicObject = pxBody;
}
