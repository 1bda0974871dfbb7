// The second character's wall climb: which wall attractor he can take, the ways onto the wall and the
// slide that puts his climb marker on it, the climb's animation, room and hand-over from one wall
// attractor to the next, the step off at the foot, the way down from a ledge, and what every end gives
// back (gravity, the polygon mask, the camera).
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
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_WallClimb.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_NameForHash.h"

namespace
{
typedef Vand_ClientEntity_Jorv Jorv;
typedef Vand_Jorv_Move_WallClimb Wall;
typedef Kelvo_Vector_3 V;
constexpr u32 kuWallClimbJorvGuid = 2101;
constexpr u32 kuWallID = 21, kuNextWallID = 22;
// The climb marker in model space: 1.2 m up and 0.3 m ahead.
const V kxMarker(0.0f, -1.2f, 0.3f);
const Kelvo_Matrix_3x3 kxIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);

// An upright wall attractor 2 m wide (radius 1) in the plane z = fZ facing -Z (towards him at the origin
// facing +Z), from the floor 4 m up, its axis at x = fX.
Kelvo_Attractor_Compiled WallAt(u32 uID, f32 fZ, f32 fX = 0.0f)
{
	Kelvo_Attractor_Compiled x;
	x.m_uID = uID;
	x.m_xType = Wall::kuWallAttractorType;
	x.m_fRadius = 1.0f;
	x.m_xNormal = V(0, 0, -1);
	x.m_axNodes[0].m_xPosition = V(fX, 0, fZ);
	x.m_axNodes[1].m_xPosition = V(fX, -4, fZ);
	return x;
}

void ExpectNear(const V& xGot, const V& xWant, const char* sz)
{
	EXPECT_NEAR(xGot.x, xWant.x, 1e-4f) << sz;
	EXPECT_NEAR(xGot.y, xWant.y, 1e-4f) << sz;
	EXPECT_NEAR(xGot.z, xWant.z, 1e-4f) << sz;
}

class Vand_JorvWallClimb : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, Test_AnimationRig::kszSkin,
												{{kxMarker, kxIdentity, -1, Tool_NameForHash::Make("climb", Wall::kuClimbMarker)}});
		m_xMarkers.Load(xFile);
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags |= PlayerUpgradeFlagsUnion::kuJorvmanPermitted;
		m_pxJorv = std::make_unique<Jorv>(kuWallClimbJorvGuid);
		m_pxJorv->m_bClientControlsShapeSkinAndAnim = true;
		m_pxJorv->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable + 2, 208, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->m_uNoOfWeaponStates = 1;
		for (u32 i = 0; i < 208; ++i)
			pxTable->WriteEntry(0, i, 0, Kelvo_GetHashID("idle"));
		m_pxJorv->m_pxAnimTable = pxTable;
		m_pxJorv->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		ASSERT_NE(m_pxJorv->m_pxDynamicObject, nullptr);
		// A body 0.6 m square and 1.8 m tall standing on its origin.
		m_xShape.m_xBoundingBox = Kelvo_Bounding_Box(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f);
		m_pxJorv->m_pxDynamicObject->m_pxCollisionObject = &m_xShape;
		Kelvo_Timers::s_fGameTime = 0.05f;
		Place(V(0, 0, 0));
		SetTable({WallAt(kuWallID, 0.4f)});
	}
	void TearDown() override
	{
		if (m_pxJorv)
		{
			m_pxJorv->m_pxDynamicObject->m_pxCollisionObject = nullptr;
			Kelvo_Physics_Object::Destroy(m_pxJorv->m_pxDynamicObject);
			m_pxJorv->m_pxDynamicObject = nullptr;
		}
		m_pxJorv.reset();
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Vand_MoveTest::TearDown();
	}
	// Puts him there facing along xFacing's third column, his model posed there as the last render
	// would have, his body there too.
	void Place(const V& xAt, const Kelvo_Matrix_3x3& xFacing = kxIdentity)
	{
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
		// The ground below is looked for again, as after a render at a new place.
		pxModel->m_usAllBitFlags &= u16(~Kelvo_Animation::kusHeightAboveGroundValid);
		Kelvo_Physics_RigidBodyInstance& rxBody = *Body().m_pxRigidBodyInstance;
		rxBody.m_xCentreOfMass = Kelvo_AVector3(xAt);
		rxBody.m_xPreviousCentreOfMass = rxBody.m_xCentreOfMass;
	}
	// The wall attractors of the level, all of them in his cache.
	void SetTable(const std::vector<Kelvo_Attractor_Compiled>& axTable)
	{
		m_axTable = axTable;
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axTable.data(), u32(m_axTable.size()));
		Moves().m_uNumCachedAttractors = 0;
		for (const Kelvo_Attractor_Compiled& rx : m_axTable)
			Moves().m_apxCachedAttractors[Moves().m_uNumCachedAttractors++] =
				Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(rx.m_uID);
	}
	void Stick(f32 x, f32 y) { m_pxJorv->m_xMovementStickDirection = Kelvo_Vector_2(x, y); }
	// The body's speed over the last step up the wall, as the physics step would have left it.
	void SetBodySpeed(f32 fSpeed)
	{
		Kelvo_Physics_RigidBodyInstance& rxBody = *Body().m_pxRigidBodyInstance;
		rxBody.m_xPreviousCentreOfMass =
			rxBody.m_xCentreOfMass - Kelvo_AVector3(V(0, -fSpeed * Kelvo_Physics_System::GetTimeSlice(), 0));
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
	Vand_Movement_System& Moves() { return *m_pxJorv->m_pxMovementSystem; }
	Kelvo_Physics_Object& Body() { return *m_pxJorv->m_pxDynamicObject; }
	bool CameraLocked() const { return m_pxJorv->GetLockCameraBehind(); }
	bool Usable(u32 uID)
	{
		Moves().m_uNumCachedAttractors = 0;
		Moves().m_apxCachedAttractors[Moves().m_uNumCachedAttractors++] = Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(uID);
		return Moves().GetBestCachedAttractor(Wall::kuWallAttractorType, Wall::AttractorCanBeUsed_Front, nullptr) != nullptr;
	}

	Test_HierarchyLoad m_xMarkers;
	std::unique_ptr<Jorv> m_pxJorv;
	std::vector<Kelvo_Attractor_Compiled> m_axTable;
	Kelvo_Collision_Object m_xShape;
	u32 m_uSavedUpgrades = 0;
};
} // namespace

// The stick's step: components of at most 0.1 are no push, beyond it a whole one; 0.2 m an axis in his
// own frame, up being -Y, turned by his facing.
TEST_F(Vand_JorvWallClimb, TheStickStepIsAWholePushBeyondTheDeadBandTurnedByHisFacing)
{
	const struct
	{
		f32 x, y;
		bool m_bStep;
		V m_xStep;
	} axCases[] = {
		{0.05f, 0.05f, false, V()}, {0.1f, 0.1f, false, V()},		 {0.11f, 0.0f, true, V(0.2f, 0, 0)},
		{0.0f, 0.5f, true, V(0, -0.2f, 0)}, {-1.0f, -1.0f, true, V(-0.2f, 0.2f, 0)},
	};
	for (const auto& c : axCases)
	{
		Stick(c.x, c.y);
		V xStep(9, 9, 9);
		EXPECT_EQ(Wall::GetPlayerMovementOffset(xStep, m_pxJorv.get()), c.m_bStep) << c.x << ", " << c.y;
		if (c.m_bStep)
			ExpectNear(xStep, c.m_xStep, "step");
	}
	// Facing +X, a push to his right is a step along -Z.
	Kelvo_Matrix_3x3 xFacingX;
	Kelvo_Euler_3(0.0f, 1.5707963f, 0.0f).ToMatrix(xFacingX);
	Place(V(0, 0, 0), xFacingX);
	Stick(1.0f, 0.0f);
	V xStep;
	ASSERT_TRUE(Wall::GetPlayerMovementOffset(xStep, m_pxJorv.get()));
	ExpectNear(xStep, V(0, 0, -0.2f), "turned");
	EXPECT_FALSE(Wall::GetPlayerMovementOffset(xStep, nullptr));
}

// A wall attractor can be taken when it faces his marker (n . F -0.5 or less), he stands within 0.5 m
// of its plane and it holds the marker or the marker moved by the stick's step.
TEST_F(Vand_JorvWallClimb, AWallIsTakenFacedWithinHalfAMetreAndHoldingTheMarker)
{
	const struct
	{
		const char* m_szCase;
		f32 m_fWallZ, m_fWallX, m_fYaw, m_fStickX;
		bool m_bUsable;
	} axCases[] = {
		{"square on, 0.4 m", 0.4f, 0.0f, 0.0f, 0.0f, true},
		{"0.5 m from the plane", 0.5f, 0.0f, 0.0f, 0.0f, true},
		{"0.51 m from the plane", 0.51f, 0.0f, 0.0f, 0.0f, false},
		{"turned 59 degrees", 0.4f, 0.0f, 1.0297f, 0.0f, true},
		{"turned 61 degrees", 0.4f, 0.0f, 1.0647f, 0.0f, false},
		{"the marker 1.1 m beside the axis", 0.4f, 1.1f, 0.0f, 0.0f, false},
		{"the step towards the axis reaches it", 0.4f, 1.1f, 0.0f, 1.0f, true},
		{"the step away does not", 0.4f, 1.1f, 0.0f, -1.0f, false},
	};
	for (const auto& c : axCases)
	{
		SetTable({WallAt(kuWallID, c.m_fWallZ, c.m_fWallX)});
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Euler_3(0.0f, c.m_fYaw, 0.0f).ToMatrix(xFacing);
		Place(V(0, 0, 0), xFacing);
		Stick(c.m_fStickX, 0.0f);
		EXPECT_EQ(Usable(kuWallID), c.m_bUsable) << c.m_szCase;
	}
	// Without a model there is no marker.
	Jorv xBare(kuWallClimbJorvGuid + 1);
	Place(V(0, 0, 0));
	Stick(0, 0);
	Vand_Movement_System& rxBare = *xBare.m_pxMovementSystem;
	rxBare.m_uNumCachedAttractors = 1;
	rxBare.m_apxCachedAttractors[0] = Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(kuWallID);
	EXPECT_EQ(rxBare.GetBestCachedAttractor(Wall::kuWallAttractorType, Wall::AttractorCanBeUsed_Front, nullptr), nullptr);
}

// From the ground and from a jump he takes the wall only with the upgrade, not rising, with a push of
// 0.1 or more into the wall (walking along it is not enough).
TEST_F(Vand_JorvWallClimb, TheEntersNeedTheUpgradeAFallOrStandAndAPushIntoTheWall)
{
	Vand_Move* pxBottom = Move("Vand_Jorv_Move_WallClimb_EnterBottom");
	Vand_Move* pxJump = Move("Vand_Jorv_Move_WallClimb_EnterJump");
	ASSERT_NE(pxBottom, nullptr);
	ASSERT_NE(pxJump, nullptr);
	const u32 uGranted = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
	const struct
	{
		const char* m_szCase;
		bool m_bUpgrade;
		f32 m_fJumpY, m_fSpeed;
		V m_xPush;
		bool m_bStarts;
	} axCases[] = {
		{"into the wall", true, 0.0f, 1.0f, V(0, 0, 1), true},
		{"falling into it", true, 2.0f, 1.0f, V(0, 0, 1), true},
		{"no upgrade", false, 0.0f, 1.0f, V(0, 0, 1), false},
		{"rising", true, -0.5f, 1.0f, V(0, 0, 1), false},
		{"a push of 0.1", true, 0.0f, 0.1f, V(0, 0, 1), true},
		{"a push of 0.09", true, 0.0f, 0.09f, V(0, 0, 1), false},
		{"along the wall", true, 0.0f, 1.0f, V(1, 0, 0), false},
		{"away from it", true, 0.0f, 1.0f, V(0, 0, -1), false},
	};
	for (const auto& c : axCases)
	{
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = c.m_bUpgrade ? uGranted : uGranted & ~PlayerUpgradeFlagsUnion::kuJorvmanPermitted;
		Body().SetActorJumpVelocity(V(0, c.m_fJumpY, 0));
		m_pxJorv->m_fControlSpeed = c.m_fSpeed;
		m_pxJorv->m_xWorldspaceControlDir = c.m_xPush;
		EXPECT_EQ(pxBottom->ShouldStart(nullptr), c.m_bStarts) << c.m_szCase;
		EXPECT_EQ(pxJump->ShouldStart(nullptr), c.m_bStarts) << c.m_szCase;
	}
}

// The enter move slides him to where the marker touches the wall's plane and turns him to face it over
// the first fifth of its animation; on the wall gravity is off, his body ignores polygons flagged 0x0400
// but no longer 0x0100, the camera stays behind him and the costume is on; an abort gives them back.
TEST_F(Vand_JorvWallClimb, TheEnterPutsTheMarkerOnTheWallAndTheEndGivesEverythingBack)
{
	Kelvo_Matrix_3x3 xAskew;
	Kelvo_Euler_3(0.0f, 0.5f, 0.0f).ToMatrix(xAskew);
	Place(V(0, 0, 0), xAskew);
	Body().SetFlagsOfPolysToIgnore(0x0101);
	m_pxJorv->m_fControlSpeed = 1.0f;
	m_pxJorv->m_xWorldspaceControlDir = V(0, 0, 1);
	Vand_Move* pxEnter = Move("Vand_Jorv_Move_WallClimb_EnterBottom");
	ASSERT_TRUE(pxEnter->ShouldStart(nullptr));
	ASSERT_TRUE(pxEnter->Start(nullptr));
	// 0.4 m from the plane with the marker 0.3 m ahead: 0.1 m closer.
	ExpectNear(pxEnter->m_xTargetPosition, V(0, 0, 0.1f), "target");
	Kelvo_Matrix_3x3 xTarget;
	pxEnter->m_xTargetOrient.ToMatrix(xTarget);
	ExpectNear(xTarget.GetColumn3(), V(0, 0, 1), "facing the wall");
	EXPECT_FALSE(Body().FeelsGravity());
	EXPECT_EQ(Body().GetFlagsOfPolysToIgnore(), 0x0401);
	EXPECT_TRUE(CameraLocked());
	EXPECT_TRUE(m_pxJorv->IsJorvman());

	Kelvo_AnimationController_Animation* pxClip = ControllerOf(*pxEnter);
	ASSERT_NE(pxClip, nullptr);
	for (const auto& [fTime, fShare] : {std::pair{0.0f, 0.0f}, std::pair{0.1f, 0.5f}, std::pair{0.2f, 1.0f}, std::pair{0.7f, 1.0f}})
	{
		pxClip->m_fParametricTimer = fTime;
		V p;
		pxEnter->GetPosition(p);
		EXPECT_NEAR(p.z, 0.1f * fShare, 1e-5f) << "at " << fTime;
		Kelvo_Matrix_3x3 m;
		pxEnter->GetOrient(m);
		EXPECT_NEAR(std::atan2(m.e13, m.e33), 0.5f * (1.0f - fShare), 1e-4f) << "at " << fTime;
	}

	pxEnter->Abort();
	EXPECT_TRUE(Body().FeelsGravity());
	EXPECT_EQ(Body().GetFlagsOfPolysToIgnore(), 0x0101);
	EXPECT_FALSE(CameraLocked());

	// An enter whose wall has gone by its start does not start.
	ASSERT_TRUE(pxEnter->ShouldStart(nullptr));
	SetTable({});
	EXPECT_FALSE(pxEnter->Start(nullptr));
}

// The climb's animation by stick band: the eight directions beyond 0.1, the rest (139) between them,
// as for (0.1, 0.1).
TEST_F(Vand_JorvWallClimb, TheClimbPlaysTheStickBandsAnimation)
{
	const struct
	{
		f32 x, y;
		u32 m_uEntry;
	} axCases[] = {
		{0.0f, 1.0f, 150},	{0.0f, -1.0f, 153}, {-1.0f, 0.0f, 156}, {1.0f, 0.0f, 157},	 {-1.0f, 1.0f, 151},
		{1.0f, 1.0f, 152},	{-1.0f, -1.0f, 154}, {1.0f, -1.0f, 155}, {0.1f, 0.1f, 139},	 {0.05f, 0.5f, 150},
		{0.11f, 0.5f, 152},	{0.0f, 0.0f, 139},
	};
	for (const auto& c : axCases)
		EXPECT_EQ(Vand_Jorv_Move_WallClimb_Climb::GetClimbAnim(c.x, c.y), c.m_uEntry) << c.x << ", " << c.y;

	// A running climb changes its animation when the stick moves to another band.
	Place(V(0, 0, 0.1f));
	auto* pxClimb = Move<Vand_Jorv_Move_WallClimb_Climb>("Vand_Jorv_Move_WallClimb_Climb");
	Stick(0.0f, 1.0f);
	Moves().m_pxCurrentMove = nullptr;
	ASSERT_TRUE(pxClimb->ShouldStart(nullptr));
	ASSERT_TRUE(pxClimb->Start(nullptr));
	Moves().m_pxCurrentMove = pxClimb;
	Stick(1.0f, 0.0f);
	SetBodySpeed(1.0f);
	EXPECT_EQ(pxClimb->Update(), pxClimb);
	EXPECT_EQ(pxClimb->m_uAnimID, 157u);
	pxClimb->Abort();
}

// The climb goes on while the stick is pushed 0.1 or more: (0.05, 0.05) ends it; (0.1, 0.1) keeps a
// running climb going though it could not start one. A body that has stopped ends it, unless he climbs
// down with the floor within reach; so does a marker outside the wall with no step back onto it.
TEST_F(Vand_JorvWallClimb, TheClimbEndsWhenTheStickOrTheBodyStops)
{
	Place(V(0, 0, 0.1f));
	auto* pxClimb = Move<Vand_Jorv_Move_WallClimb_Climb>("Vand_Jorv_Move_WallClimb_Climb");
	Stick(0.0f, 1.0f);
	pxClimb->SetPendingAttractor(kuWallID);
	ASSERT_TRUE(pxClimb->Start(nullptr));
	SetBodySpeed(1.0f);
	EXPECT_FALSE(pxClimb->HasFinished()) << "climbing";
	Stick(0.1f, 0.1f);
	EXPECT_FALSE(pxClimb->HasFinished()) << "(0.1, 0.1) keeps it going";
	EXPECT_FALSE(pxClimb->ShouldStart(nullptr)) << "but cannot start it";
	Stick(0.05f, 0.05f);
	EXPECT_TRUE(pxClimb->HasFinished()) << "(0.05, 0.05) ends it";
	Stick(0.0f, 1.0f);
	SetBodySpeed(0.05f);
	EXPECT_TRUE(pxClimb->HasFinished()) << "stopped below 0.1 m/s";

	Test_StaticWorld xWorld;
	Tool_PhysicsEnvironmentWriter xFloor;
	xFloor.AddFloor(-5, 5, -5, 5, 0.3f); // 0.3 m below his feet
	ASSERT_TRUE(xWorld.Load(xFloor)) << xWorld.LoadLog();
	Stick(0.0f, -1.0f);
	EXPECT_FALSE(pxClimb->HasFinished()) << "climbing down with the floor 0.3 m below";

	SetTable({WallAt(kuWallID, 0.4f, 1.5f)}); // the marker 1.5 m beside the axis
	SetBodySpeed(1.0f);
	Stick(0.0f, 1.0f);
	EXPECT_TRUE(pxClimb->HasFinished()) << "off the wall";
	pxClimb->Abort();
}

// The climb starts only where the body's box has room for the step; a step down blocked by the floor
// still starts with the floor within 0.5 m, so that he can step off at the foot.
TEST_F(Vand_JorvWallClimb, TheClimbNeedsRoomForTheStepExceptDownOntoTheFloor)
{
	Place(V(0, -0.05f, 0.1f));
	Vand_Move* pxClimb = Move("Vand_Jorv_Move_WallClimb_Climb");
	Test_StaticWorld xWorld;
	Tool_PhysicsEnvironmentWriter xLevel;
	xLevel.AddFloor(-5, 5, -5, 5, 0.0f);
	// A wall 0.02 m to the right of his box, facing him.
	xLevel.AddWall(0.32f, 5, 0.32f, -5, -5, 0);
	ASSERT_TRUE(xWorld.Load(xLevel)) << xWorld.LoadLog();
	const struct
	{
		const char* m_szCase;
		f32 x, y;
		bool m_bStarts;
	} axCases[] = {
		{"room up", 0.0f, 1.0f, true},
		{"room to the left", -1.0f, 0.0f, true},
		{"the wall to the right", 1.0f, 0.0f, false},
		{"down onto the floor 0.05 m below", 0.0f, -1.0f, true},
	};
	for (const auto& c : axCases)
	{
		Stick(c.x, c.y);
		EXPECT_EQ(pxClimb->ShouldStart(nullptr), c.m_bStarts) << c.m_szCase;
	}
	Body().m_pxCollisionObject = nullptr;
	Stick(0.0f, 1.0f);
	EXPECT_FALSE(pxClimb->ShouldStart(nullptr)) << "no collision shape";
	Body().m_pxCollisionObject = &m_xShape;
}

// A step off one wall attractor onto a neighbour holding the marker goes on there; with none the climb
// finishes without a new animation. Losing the attractor ends the climb through its abort.
TEST_F(Vand_JorvWallClimb, TheClimbHandsOverToTheNextWallAndEndsCleanlyWithoutOne)
{
	// His marker at x = 0.9 on the first wall (axis x = 0, radius 1); the next one's axis at x = 1.8.
	Place(V(0.9f, 0, 0.1f));
	SetTable({WallAt(kuWallID, 0.4f, 0.0f), WallAt(kuNextWallID, 0.4f, 1.8f)});
	auto* pxClimb = Move<Vand_Jorv_Move_WallClimb_Climb>("Vand_Jorv_Move_WallClimb_Climb");
	Stick(1.0f, 0.0f);
	Moves().m_pxCurrentMove = nullptr;
	pxClimb->SetPendingAttractor(kuWallID);
	ASSERT_TRUE(pxClimb->Start(nullptr));
	ASSERT_EQ(pxClimb->m_uAttractorID, kuWallID);
	Moves().m_pxCurrentMove = pxClimb;
	Place(V(1.1f, 0, 0.1f)); // the marker past the first wall's edge, inside the next
	SetBodySpeed(1.0f);
	EXPECT_EQ(pxClimb->Update(), pxClimb);
	EXPECT_EQ(pxClimb->m_uAttractorID, kuNextWallID) << "handed over";
	EXPECT_EQ(pxClimb->m_uAnimID, 157u);

	// Without a neighbour the step off the wall finishes the climb.
	SetTable({WallAt(kuWallID, 0.4f, 0.0f)});
	pxClimb->m_uAttractorID = kuWallID;
	Stick(0.0f, 1.0f);
	EXPECT_EQ(pxClimb->Update(), nullptr) << "no neighbour: finished";
	EXPECT_EQ(pxClimb->m_uAnimID, 157u) << "no new animation";
	EXPECT_TRUE(Body().FeelsGravity());

	Moves().m_pxCurrentMove = nullptr;
	Place(V(0, 0, 0.1f));
	Body().SetFlagsOfPolysToIgnore(0x0101);
	pxClimb->SetPendingAttractor(kuWallID);
	ASSERT_TRUE(pxClimb->Start(nullptr));
	ASSERT_FALSE(Body().FeelsGravity());
	ASSERT_EQ(Body().GetFlagsOfPolysToIgnore(), 0x0401);
	Moves().m_pxCurrentMove = pxClimb;
	SetTable({});
	EXPECT_EQ(pxClimb->Update(), nullptr) << "the wall has gone";
	EXPECT_TRUE(Body().FeelsGravity());
	EXPECT_EQ(Body().GetFlagsOfPolysToIgnore(), 0x0101);
	EXPECT_FALSE(CameraLocked());
}

// Rest takes over once the move before has finished, fidgeting with 140 + ((r >> 1) & 3); the step off
// at the foot needs the stick down, the feet on the floor and the floor within 0.5 m; from a ledge the
// way down needs the stick mostly down and picks down-left, down-right or straight down.
TEST_F(Vand_JorvWallClimb, RestExitBottomAndEnterTopStartAsTheirRulesSay)
{
	Place(V(0, 0, 0.1f));
	Vand_Move* pxRest = Move("Vand_Jorv_Move_WallClimb_Rest");
	Vand_Move* pxClimb = Move("Vand_Jorv_Move_WallClimb_Climb");
	Moves().m_pxCurrentMove = nullptr;
	EXPECT_TRUE(pxRest->ShouldStart(nullptr)) << "no move running";
	Stick(0.0f, 1.0f);
	ASSERT_TRUE(pxClimb->Start(nullptr));
	SetBodySpeed(1.0f);
	Moves().m_pxCurrentMove = pxClimb;
	EXPECT_FALSE(pxRest->ShouldStart(nullptr)) << "the climb runs";
	Stick(0.0f, 0.0f);
	EXPECT_TRUE(pxRest->ShouldStart(nullptr)) << "the climb has finished";
	pxClimb->Abort();
	Moves().m_pxCurrentMove = nullptr;

	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSharedGenerator;
	// The fidget: 140 to 143 by the low two bits of the drawn value (the step's value shifted once).
	std::set<u32> xSeen;
	for (int i = 0; i < 16; ++i)
	{
		const u32 uFidget = pxRest->GetFidgetAnim();
		EXPECT_EQ(uFidget, 140 + ((xCopy.NextRaw() >> 1) & 3));
		xSeen.insert(uFidget);
	}
	EXPECT_EQ(xSeen, (std::set<u32>{140, 141, 142, 143}));

	Vand_Move* pxExit = Move("Vand_Jorv_Move_WallClimb_ExitBottom");
	Test_StaticWorld xWorld;
	Tool_PhysicsEnvironmentWriter xFloor;
	xFloor.AddFloor(-5, 5, -5, 5, 0.4f);
	ASSERT_TRUE(xWorld.Load(xFloor)) << xWorld.LoadLog();
	const struct
	{
		const char* m_szCase;
		f32 m_fStickY;
		bool m_bOnFloor;
		f32 m_fFeetY;
		bool m_bStarts;
	} axExits[] = {
		{"down, on the floor", -1.0f, true, 0.0f, true},
		{"down 0.1", -0.1f, true, 0.0f, true},
		{"down 0.09", -0.09f, true, 0.0f, false},
		{"not touching", -1.0f, false, 0.0f, false},
		{"the floor 0.6 m below", -1.0f, true, -0.2f, false},
	};
	for (const auto& c : axExits)
	{
		Place(V(0, c.m_fFeetY, 0.1f));
		Body().m_pxRigidBodyInstance->m_bIsInContactWithFloor = c.m_bOnFloor;
		Stick(0.0f, c.m_fStickY);
		EXPECT_EQ(pxExit->ShouldStart(nullptr), c.m_bStarts) << c.m_szCase;
	}

	Place(V(0, 0, 0.1f));
	Vand_Move* pxTop = Move("Vand_Jorv_Move_WallClimb_EnterTop");
	const struct
	{
		f32 x, y;
		bool m_bStarts;
		u32 m_uEntry;
	} axTops[] = {
		{0.0f, -1.0f, true, 153}, {0.5f, -1.0f, true, 155}, {-0.5f, -1.0f, true, 154}, {0.1f, -1.0f, true, 153},
		{1.0f, -1.0f, true, 155}, {1.0f, -0.9f, false, 0},	{0.0f, -0.09f, false, 0},  {0.0f, 1.0f, false, 0},
	};
	for (const auto& c : axTops)
	{
		Stick(c.x, c.y);
		EXPECT_EQ(pxTop->ShouldStart(nullptr), c.m_bStarts) << c.x << ", " << c.y;
		if (c.m_bStarts)
		{
			EXPECT_EQ(pxTop->m_uAnimID, c.m_uEntry) << c.x << ", " << c.y;
		}
	}
}
