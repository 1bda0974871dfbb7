// The client player's dynamics and motion animations: the heading's turn (and while strafing towards
// the targets), the velocity from the move or the playing animation, the body's kind and set-up while
// moves take it over, free flight, the drawn pose, the body's change of kind, teleports, the choice of
// idle, walk, run and strafe directions, and the idle and move fidgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_AnimRecordingPlayer.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Vand_ClientEntity_Player P;
typedef Kelvo_Physics_Object PO;
// The top of the engine's heading range [0, 2pi): its 2pi rounded to 6.28319.
constexpr f32 kfHeadingTop = 6.28319f;
constexpr u32 kuCharacter = 2000;

Kelvo_Vector_3 V_ClientEntityPlayerDynamics(f32 x, f32 y, f32 z) { return Kelvo_Vector_3(x, y, z); }

Kelvo_Matrix_3x3 Yaw(f32 fHeading, f32 fPitch = 0.0f)
{
	Kelvo_Matrix_3x3 x;
	Kelvo_Euler_3(fPitch, fHeading, 0.0f).ToMatrix(x);
	return x;
}

// A move whose melee kind and fidget the test sets.
class TestMove : public Vand_Move
{
public:
	explicit TestMove(Vand_Movement_System* pxParent) : Vand_Move(pxParent, Kelvo_GetHashID("Test_Move")) {}
	bool IsMeleeMove() const override { return m_bMelee; }
	u32 GetFidgetAnim() const override { return m_uFidget; }
	bool m_bMelee = false;
	u32 m_uFidget = 0;
};

// A player whose animations are recorded instead of played, and whose current move the test sets
// together with what the movement system publishes for it.
class DynamicsPlayer : public Vand_AnimRecordingPlayer
{
public:
	explicit DynamicsPlayer(u32 uGuid)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_AnimRecordingPlayer(uGuid)
	{
		m_pxMovementSystem = new Vand_Movement_System(this);
	}
	// A body of the kind with the unit cube's volume.
	PO* GiveBody(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Vector_3& xPosition = V_ClientEntityPlayerDynamics(0, 0, 0))
	{
		m_pxDynamicObject = PO::Create(eType);
		m_pxDynamicObject->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
		m_pxDynamicObject->TeleportTo(xPosition);
		return m_pxDynamicObject;
	}
	// The move made current with its published velocity, place and facing; null clears it.
	TestMove* SetMove(bool bVelocityBased, bool bUseOwnerOri = true, const Kelvo_Vector_3& xVelocity = V_ClientEntityPlayerDynamics(0, 0, 0),
					  const Kelvo_Vector_3& xPosition = V_ClientEntityPlayerDynamics(0, 0, 0), f32 fHeading = 0.0f)
	{
		if (!m_pxMove)
			m_pxMove = new TestMove(m_pxMovementSystem);
		m_pxMove->SetMoveFlag(Vand_Move::kuUseVelocity, bVelocityBased);
		m_pxMove->SetMoveFlag(Vand_Move::kuUseOwnerOri, bUseOwnerOri);
		m_pxMovementSystem->m_pxCurrentMove = m_pxMove;
		m_pxMovementSystem->m_xMoveVelocity = xVelocity;
		m_pxMovementSystem->m_xMovePosition = xPosition;
		m_pxMovementSystem->m_xMoveOrientation = Yaw(fHeading);
		return m_pxMove;
	}
	void ClearMove() { m_pxMovementSystem->m_pxCurrentMove = nullptr; }
	// A velocity-driven move playing an animation of its own, with the fidget entry given (0: none).
	TestMove* SetFidgetMove(u32 uFidget)
	{
		TestMove* pxMove = SetMove(true);
		pxMove->m_uAnimID = 5;
		pxMove->SetMoveFlag(Vand_Move::kuSecondaryAnim, false);
		pxMove->m_uFidget = uFidget;
		return pxMove;
	}

	TestMove* m_pxMove = nullptr;
};

// A character whose body set-up swaps the kind by the flag, as the characters that override it do,
// and records each call.
class SwappingPlayer : public DynamicsPlayer
{
public:
	explicit SwappingPlayer(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), DynamicsPlayer(uGuid) {}
	void UseExternalControlObject(bool bExternal) override
	{
		m_abCalls.push_back(bExternal);
		SetPhysicsObjectType(bExternal ? KELVO_PHYSICS_OBJECT_EXTERNALCONTROL : KELVO_PHYSICS_OBJECT_ACTOR, true);
	}
	std::vector<bool> m_abCalls;
};

class Vand_PlayerDynamics : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		m_fSavedFrameTime = Kelvo_Timers::s_fFrameTime;
		P::s_bUseSphereStack = true;
		P::s_bFlyPlayer = P::s_bFlyPlayerWithoutCollisions = false;
		m_fSavedFlySpeed = P::s_fFlySpeed;
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		m_pxPlayer = std::make_unique<DynamicsPlayer>(kuCharacter);
	}
	void TearDown() override
	{
		m_pxPlayer.reset();
		P::s_bUseSphereStack = true;
		P::s_bFlyPlayer = P::s_bFlyPlayerWithoutCollisions = false;
		P::s_fFlySpeed = m_fSavedFlySpeed;
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_Timers::s_fFrameTime = m_fSavedFrameTime;
		Kelvo_PhysicalObjectTest::TearDown();
	}
	static Kelvo_Vector_3 Velocity(const PO& rxBody)
	{
		Kelvo_Vector_3 xLinear, xAngular;
		rxBody.GetVelocities(xLinear, xAngular);
		return xLinear;
	}

	std::unique_ptr<DynamicsPlayer> m_pxPlayer;
	f32 m_fSavedGameTime = 0.0f, m_fSavedFrameTime = 0.0f, m_fSavedFlySpeed = 0.0f;
};

void ExpectNear(const Kelvo_Vector_3& xGot, const Kelvo_Vector_3& xWanted, const std::string& xWhat)
{
	EXPECT_NEAR(xGot.x, xWanted.x, 1e-4f) << xWhat;
	EXPECT_NEAR(xGot.y, xWanted.y, 1e-4f) << xWhat;
	EXPECT_NEAR(xGot.z, xWanted.z, 1e-4f) << xWhat;
}
} // namespace

// The heading closes min(1, 20 x step) of its gap, the gap taken in [-pi, pi), the result kept in
// [0, 2pi); a strafing character does not turn to the input.
TEST_F(Vand_PlayerDynamics, TheHeadingClosesItsShareOfTheWrappedGap)
{
	const struct
	{
		f32 m_fStep, m_fFrom, m_fTo;
		bool m_bStrafing;
		f32 m_fWanted;
		const char* m_szWhat;
	} axCases[] = {
		{0.05f, 1.0f, 2.0f, false, 2.0f, "0.05 s closes the whole gap"},
		{0.2f, 1.0f, 2.0f, false, 2.0f, "longer steps too, never beyond"},
		{0.025f, 1.0f, 2.0f, false, 1.5f, "0.025 s closes half"},
		{0.0f, 1.0f, 2.0f, false, 1.0f, "no time, no turn"},
		{0.025f, 0.0f, kfTestPi, false, 1.5f * kfTestPi, "a gap of exactly pi turns through -pi"},
		{0.025f, 0.2f, 2.0f * kfTestPi - 0.2f, false, 2.0f * kfTestPi - 0.0f, "across 0 downwards"},
		{0.025f, 2.0f * kfTestPi - 0.2f, 0.2f, false, 0.0f, "across 0 upwards"},
		{0.05f, 1.0f, 2.0f, true, 1.0f, "strafing does not follow the input"},
	};
	for (const auto& c : axCases)
	{
		Kelvo_Timers::s_fGameTime = c.m_fStep;
		m_pxPlayer->m_fOrientY = c.m_fFrom;
		m_pxPlayer->m_fControlOrientY = c.m_fTo;
		m_pxPlayer->m_uLockedGuid = c.m_bStrafing ? 77u : P::NO_GUID;
		m_pxPlayer->m_fTargetAngle = c.m_fFrom; // a lock straight ahead
		m_pxPlayer->UpdateDynamics();
		const f32 fGot = m_pxPlayer->m_fOrientY;
		EXPECT_GE(fGot, 0.0f) << c.m_szWhat;
		EXPECT_LT(fGot, kfHeadingTop) << c.m_szWhat;
		// 0 and 2pi are the same heading.
		EXPECT_NEAR(std::remainder(fGot - c.m_fWanted, 2.0f * kfTestPi), 0.0f, 1e-5f) << c.m_szWhat << ": " << fGot;
	}
}

// A move gives its velocity (and, unless it keeps the owner's, its heading); a position-driven move
// puts the body at its place, still; a cutscene that holds the camera stops a walking character.
TEST_F(Vand_PlayerDynamics, TheBodyTakesTheMovesVelocityOrPlace)
{
	PO* pxBody = m_pxPlayer->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V_ClientEntityPlayerDynamics(1, 0, 1));
	m_pxPlayer->m_fOrientY = m_pxPlayer->m_fControlOrientY = 0.5f;

	m_pxPlayer->SetMove(true, true, V_ClientEntityPlayerDynamics(3, -1, 4));
	m_pxPlayer->UpdateDynamics();
	ExpectNear(Velocity(*pxBody), V_ClientEntityPlayerDynamics(3, -1, 4), "the move's velocity");
	ExpectNear(m_pxPlayer->m_xLastActorLinVelocity, V_ClientEntityPlayerDynamics(3, -1, 4), "kept as the last velocity");
	EXPECT_FLOAT_EQ(m_pxPlayer->m_fOrientY, 0.5f) << "the move keeps the owner's heading";

	m_pxPlayer->SetMove(true, false, V_ClientEntityPlayerDynamics(0, 0, 2), V_ClientEntityPlayerDynamics(0, 0, 0), 2.5f);
	m_pxPlayer->UpdateDynamics();
	EXPECT_NEAR(m_pxPlayer->m_fOrientY, 2.5f, 1e-5f) << "the move's heading";

	Kelvo_Render::s_bCutsceneHasCameraControl = true;
	m_pxPlayer->UpdateDynamics();
	ExpectNear(Velocity(*pxBody), V_ClientEntityPlayerDynamics(0, 0, 0), "a cutscene holds the camera");
	ExpectNear(m_pxPlayer->m_xLastActorLinVelocity, V_ClientEntityPlayerDynamics(0, 0, 0), "a cutscene holds the camera");
	Kelvo_Render::s_bCutsceneHasCameraControl = false;

	// The swap to an externally controlled body is the character's; the player's own set-up keeps an
	// actor body, which a place teleports.
	m_pxPlayer->m_xLastActorLinVelocity = V_ClientEntityPlayerDynamics(7, 7, 7);
	m_pxPlayer->SetMove(false, true, V_ClientEntityPlayerDynamics(9, 9, 9), V_ClientEntityPlayerDynamics(4, -2, 6));
	m_pxPlayer->UpdateDynamics();
	ASSERT_EQ(m_pxPlayer->m_pxDynamicObject, pxBody) << "changed in place";
	ExpectNear(pxBody->GetPosition(), V_ClientEntityPlayerDynamics(4, -2, 6), "the move's place");
	ExpectNear(Velocity(*pxBody), V_ClientEntityPlayerDynamics(0, 0, 0), "a position-driven move stands still between its places");
	ExpectNear(m_pxPlayer->m_xLastActorLinVelocity, V_ClientEntityPlayerDynamics(7, 7, 7), "not a velocity handed over");
}

// While a position-driven move runs the body is made externally controlled, once; when it ends the
// character's own body comes back, once. The player's own set-up is an actor body every time.
TEST_F(Vand_PlayerDynamics, PositionDrivenMovesTakeTheBodyOverAndHandItBack)
{
	auto pxSwapping = std::make_unique<SwappingPlayer>(kuCharacter + 1);
	PO* pxBody = pxSwapping->GiveBody(KELVO_PHYSICS_OBJECT_ACTOR, V_ClientEntityPlayerDynamics(2, 0, 3));
	const struct
	{
		bool m_bMove, m_bVelocityBased;
		std::vector<bool> m_abCalls;
		KELVO_PHYSICS_OBJECT_TYPE m_eKind;
	} axFrames[] = {
		{false, true, {}, KELVO_PHYSICS_OBJECT_ACTOR},
		{true, true, {}, KELVO_PHYSICS_OBJECT_ACTOR},
		{true, false, {true}, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL},
		{true, false, {true}, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL},
		{true, true, {true, false}, KELVO_PHYSICS_OBJECT_ACTOR},
		{false, true, {true, false}, KELVO_PHYSICS_OBJECT_ACTOR},
	};
	int iFrame = 0;
	for (const auto& c : axFrames)
	{
		if (c.m_bMove)
			pxSwapping->SetMove(c.m_bVelocityBased, true, V_ClientEntityPlayerDynamics(0, 0, 0), V_ClientEntityPlayerDynamics(2, 0, 3));
		else
			pxSwapping->ClearMove();
		pxSwapping->UpdateDynamics();
		EXPECT_EQ(pxSwapping->m_abCalls, c.m_abCalls) << "frame " << iFrame;
		EXPECT_EQ(pxBody->m_eType, c.m_eKind) << "frame " << iFrame;
		++iFrame;
	}
	EXPECT_EQ(pxSwapping->m_pxDynamicObject, pxBody);

	// The player's own: an axially aligned actor body without friction, of the proxy the console asks.
	for (const bool bSphereStack : {true, false})
	{
		P::s_bUseSphereStack = bSphereStack;
		m_pxPlayer->ClearMove();
		delete m_pxPlayer.release();
		m_pxPlayer = std::make_unique<DynamicsPlayer>(kuCharacter);
		m_pxPlayer->GiveBody(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL)->SetFriction(0.5f);
		m_pxPlayer->UpdateDynamics();
		PO* pxOwn = m_pxPlayer->m_pxDynamicObject;
		ASSERT_NE(pxOwn, nullptr);
		EXPECT_EQ(pxOwn->m_eType, KELVO_PHYSICS_OBJECT_ACTOR) << "handed back";
		EXPECT_EQ(pxOwn->GetFriction(), 0.0f);
		EXPECT_EQ(pxOwn->GetGravityScale(), 3.0f);
		EXPECT_EQ(pxOwn->GetCollisionProxy(), bSphereStack ? PO::COLLISION_PROXY_SPHERESTACK : PO::COLLISION_PROXY_OBB);
		m_pxPlayer->SetMove(false, true, V_ClientEntityPlayerDynamics(0, 0, 0), V_ClientEntityPlayerDynamics(1, 0, 1));
		m_pxPlayer->UpdateDynamics();
		EXPECT_EQ(pxOwn->m_eType, KELVO_PHYSICS_OBJECT_ACTOR) << "the player class ignores the flag";
		ExpectNear(pxOwn->GetPosition(), V_ClientEntityPlayerDynamics(1, 0, 1), "and still follows the move");
	}
}

// Each frame the body gets the proxy the console asks for.
TEST_F(Vand_PlayerDynamics, TheBodysProxyFollowsTheConsole)
{
	PO* pxBody = m_pxPlayer->GiveBody(KELVO_PHYSICS_OBJECT_ACTOR);
	for (const bool bSphereStack : {true, false, true})
	{
		P::s_bUseSphereStack = bSphereStack;
		m_pxPlayer->UpdateDynamics();
		EXPECT_EQ(pxBody->GetCollisionProxy(), bSphereStack ? PO::COLLISION_PROXY_SPHERESTACK : PO::COLLISION_PROXY_OBB);
	}
}

// The physics pool may have no body to give: the heading still turns, nothing else happens, and the
// drawn place stays where it was.
TEST_F(Vand_PlayerDynamics, WithoutABodyOnlyTheHeadingTurns)
{
	ASSERT_EQ(m_pxPlayer->m_pxDynamicObject, nullptr);
	m_pxPlayer->Kelvo_Entity_Renderable::TeleportTo(V_ClientEntityPlayerDynamics(5, 0, 5), Yaw(0.0f));
	Kelvo_Timers::s_fGameTime = 0.05f;
	m_pxPlayer->m_fControlOrientY = 1.0f;
	m_pxPlayer->m_xLastActorLinVelocity = V_ClientEntityPlayerDynamics(1, 2, 3);
	for (const bool bPositionDriven : {false, true})
	{
		m_pxPlayer->SetMove(!bPositionDriven, true, V_ClientEntityPlayerDynamics(4, 0, 0), V_ClientEntityPlayerDynamics(9, 0, 9));
		m_pxPlayer->UpdateDynamics();
		EXPECT_FLOAT_EQ(m_pxPlayer->m_fOrientY, 1.0f);
		ExpectNear(m_pxPlayer->m_xLastActorLinVelocity, V_ClientEntityPlayerDynamics(1, 2, 3), "no velocity handed over");
		EXPECT_EQ(m_pxPlayer->m_pxDynamicObject, nullptr) << "no body made";
	}
	m_pxPlayer->ClearMove();
	m_pxPlayer->UpdateRenderingPosition();
	ExpectNear(m_pxPlayer->Kelvo_Entity_Renderable::GetCurrentPosition(), V_ClientEntityPlayerDynamics(5, 0, 5), "the drawn place stays");
	ExpectNear(m_pxPlayer->GetShapeInstance().m_xPos, V_ClientEntityPlayerDynamics(5, 0, 5), "the model's place stays");
	ExpectNear(m_pxPlayer->GetShapeInstance().m_xOri.GetColumn3(), Yaw(1.0f).GetColumn3(), "facing the heading");
}

// The drawn pose: a position-driven move's place, else the body's; the move's facing unless it keeps
// the owner's, else the heading.
TEST_F(Vand_PlayerDynamics, TheDrawnPoseComesFromTheMoveOrTheBody)
{
	m_pxPlayer->GiveBody(KELVO_PHYSICS_OBJECT_ACTOR, V_ClientEntityPlayerDynamics(1, -2, 3));
	m_pxPlayer->m_fOrientY = 0.75f;
	const struct
	{
		bool m_bMove, m_bVelocityBased, m_bUseOwnerOri;
		Kelvo_Vector_3 m_xPosition;
		f32 m_fHeading;
	} axCases[] = {
		{false, true, true, V_ClientEntityPlayerDynamics(1, -2, 3), 0.75f},
		{true, true, true, V_ClientEntityPlayerDynamics(1, -2, 3), 0.75f},
		{true, true, false, V_ClientEntityPlayerDynamics(1, -2, 3), 2.0f},
		{true, false, true, V_ClientEntityPlayerDynamics(6, 0, 7), 0.75f},
		{true, false, false, V_ClientEntityPlayerDynamics(6, 0, 7), 2.0f},
	};
	for (const auto& c : axCases)
	{
		const std::string xWhat = std::string(c.m_bMove ? "move" : "none") + (c.m_bVelocityBased ? " velocity" : " position") +
								  (c.m_bUseOwnerOri ? " owner's facing" : " own facing");
		if (c.m_bMove)
			m_pxPlayer->SetMove(c.m_bVelocityBased, c.m_bUseOwnerOri, V_ClientEntityPlayerDynamics(0, 0, 0), V_ClientEntityPlayerDynamics(6, 0, 7), 2.0f);
		else
			m_pxPlayer->ClearMove();
		m_pxPlayer->UpdateRenderingPosition();
		ExpectNear(m_pxPlayer->GetShapeInstance().m_xPos, c.m_xPosition, xWhat);
		ExpectNear(m_pxPlayer->GetShapeInstance().m_xOri.GetColumn3(), Yaw(c.m_fHeading).GetColumn3(), xWhat);
		ExpectNear(m_pxPlayer->Kelvo_Entity_Renderable::GetCurrentPosition(), c.m_xPosition, xWhat + ", reported");
	}
}

// Only the actor, dynamic and externally controlled kinds; the place is kept, and with the velocity
// kept an actor's jump becomes the dynamic body's velocity.
TEST_F(Vand_PlayerDynamics, TheBodyChangesKindKeepingItsPlaceAndWhenAskedItsJump)
{
	for (const int iType : {0, 4, -1})
	{
		m_pxPlayer->SetPhysicsObjectType(iType, false);
		EXPECT_EQ(m_pxPlayer->m_pxDynamicObject, nullptr) << iType;
	}
	m_pxPlayer->SetPhysicsObjectAxisConstraint(2);
	m_pxPlayer->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, true);
	PO* pxBody = m_pxPlayer->m_pxDynamicObject;
	ASSERT_NE(pxBody, nullptr);
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	ExpectNear(pxBody->GetPosition(), V_ClientEntityPlayerDynamics(0, 0, 0), "a new body at the origin");
	EXPECT_EQ(pxBody->GetCollisionProxy(), PO::COLLISION_PROXY_OBB);
	EXPECT_EQ(pxBody->GetFriction(), 0.0f);
	EXPECT_EQ(pxBody->GetGravityScale(), 3.0f);
	pxBody->SetCollisionObject(&Kelvo_PhysicalObjectTest_Object::s_xCube);
	pxBody->TeleportTo(V_ClientEntityPlayerDynamics(1, -2, 3));
	pxBody->SetActorJumpVelocity(V_ClientEntityPlayerDynamics(0, -9, 2));
	for (const int iType : {0, 4})
	{
		m_pxPlayer->SetPhysicsObjectType(iType, true);
		EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_ACTOR) << iType;
	}
	m_pxPlayer->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_DYNAMIC, true);
	EXPECT_EQ(m_pxPlayer->m_pxDynamicObject, pxBody) << "changed in place";
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	ExpectNear(pxBody->GetPosition(), V_ClientEntityPlayerDynamics(1, -2, 3), "kept its place");
	ExpectNear(Velocity(*pxBody), V_ClientEntityPlayerDynamics(0, -9, 2), "the jump carried across");
	m_pxPlayer->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, true);
	EXPECT_EQ(pxBody->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	ExpectNear(pxBody->GetPosition(), V_ClientEntityPlayerDynamics(1, -2, 3), "kept its place");
}

// A teleport sets both headings from the orientation, also looking straight up or down, where the
// orientation's turn about the vertical is the heading.
TEST_F(Vand_PlayerDynamics, ATeleportSetsBothHeadingsAlsoAtThePoles)
{
	PO* pxBody = m_pxPlayer->GiveBody(KELVO_PHYSICS_OBJECT_ACTOR);
	const struct
	{
		f32 m_fHeading, m_fPitch;
		const char* m_szWhat;
	} axCases[] = {
		{0.3f, 0.0f, "level"},
		{-2.0f, 0.4f, "pitched"},
		{0.3f, kfTestPi / 2.0f, "straight up"},
		{0.3f, -kfTestPi / 2.0f, "straight down"},
		{2.5f, kfTestPi / 2.0f, "straight up, turned further"},
	};
	for (const auto& c : axCases)
	{
		const Kelvo_Matrix_3x3 xOrientation = Yaw(c.m_fHeading, c.m_fPitch);
		if (std::fabs(c.m_fPitch) == kfTestPi / 2.0f)
		{
			ASSERT_GE(std::fabs(xOrientation.e23), 1.0f) << c.m_szWhat << ": the pole case";
		}
		m_pxPlayer->TeleportTo(V_ClientEntityPlayerDynamics(3, -1, 2), xOrientation);
		EXPECT_NEAR(m_pxPlayer->m_fOrientY, c.m_fHeading, 1e-5f) << c.m_szWhat;
		EXPECT_NEAR(m_pxPlayer->m_fControlOrientY, c.m_fHeading, 1e-5f) << c.m_szWhat;
		ExpectNear(pxBody->GetPosition(), V_ClientEntityPlayerDynamics(3, -1, 2), c.m_szWhat);
	}
}

// Idle, walk or run by the push, looped with the velocity flag, a 0.1 s tween and priority 16; walking
// and running reset the idle timer and the fidget; idle counts the time; a move's own animation stays.
// The fidget the test leaves has no controller playing it: idle and the move branch drop it.
TEST_F(Vand_PlayerDynamics, TheMotionAnimationFollowsThePush)
{
	const u32 kuAnySecondary = 5;
	const struct
	{
		f32 m_fSpeed;
		bool m_bStrafing;
		int m_iMove; // 0 none, 1 a move with its animation, 2 a move without one, 3 a secondary animation
		int m_iPlayed;
		const char* m_szWhat;
	} axCases[] = {
		{0.0f, false, 0, 0, "still"},		  {0.5f, false, 0, 11, "walk"},
		{0.9f, false, 0, 11, "walk at 0.9"},  {0.91f, false, 0, 12, "run above 0.9"},
		{0.9f, true, 0, 0, "strafing slowly"},  {1.0f, false, 1, -1, "the move's own animation plays"},
		{1.0f, false, 2, 12, "a move without an animation"},
		{0.5f, false, 3, 11, "a move's secondary animation"},
	};
	for (const auto& c : axCases)
	{
		m_pxPlayer->m_axAnims.clear();
		m_pxPlayer->m_fControlSpeed = c.m_fSpeed;
		m_pxPlayer->m_uLockedGuid = c.m_bStrafing ? 77u : P::NO_GUID;
		m_pxPlayer->m_fFidgetTimer = 3.0f;
		m_pxPlayer->m_uFidgetHash = 0x1234;
		if (c.m_iMove == 0)
			m_pxPlayer->ClearMove();
		else
		{
			TestMove* pxMove = m_pxPlayer->SetMove(true);
			pxMove->m_uAnimID = c.m_iMove == 2 ? Vand_Move::kuNoAnim : kuAnySecondary;
			pxMove->SetMoveFlag(Vand_Move::kuSecondaryAnim, c.m_iMove == 3);
		}
		m_pxPlayer->UpdateMotionAnims();
		if (c.m_iPlayed < 0)
		{
			EXPECT_TRUE(m_pxPlayer->m_axAnims.empty()) << c.m_szWhat;
			EXPECT_FLOAT_EQ(m_pxPlayer->m_fFidgetTimer, 3.0f) << c.m_szWhat;
			EXPECT_EQ(m_pxPlayer->m_uFidgetHash, 0u) << c.m_szWhat;
			continue;
		}
		ASSERT_EQ(m_pxPlayer->m_axAnims.size(), 1u) << c.m_szWhat;
		const Vand_PlayedAnim& a = m_pxPlayer->m_axAnims[0];
		EXPECT_EQ(a.m_uAnimID, u32(c.m_iPlayed)) << c.m_szWhat;
		EXPECT_EQ(a.m_uFlags, 0x410000u) << c.m_szWhat;
		EXPECT_FLOAT_EQ(a.m_fTweenTime, 0.1f);
		EXPECT_FALSE(a.m_bActualHash);
		EXPECT_EQ(a.m_uPriority, 16u);
		EXPECT_FALSE(a.m_bForceStart);
		EXPECT_TRUE(a.m_bPrimary);
		EXPECT_FLOAT_EQ(a.m_fTweenOut, -1.0f);
		EXPECT_TRUE(a.m_bAnimatedTween);
		EXPECT_FLOAT_EQ(a.m_fStart, -1.0f);
		EXPECT_FLOAT_EQ(a.m_fEnd, -1.0f);
		EXPECT_FLOAT_EQ(a.m_fDuration, -1.0f);
		EXPECT_FALSE(a.m_bMultiple);
		const f32 fTimer = c.m_iPlayed == 0 ? 3.0f + 1.0f / 60.0f : 0.0f;
		EXPECT_FLOAT_EQ(m_pxPlayer->m_fFidgetTimer, fTimer) << c.m_szWhat << ": idle counts, motion starts again";
		EXPECT_EQ(m_pxPlayer->m_uFidgetHash, 0u) << c.m_szWhat;
	}
}

// While strafing the character turns to its melee target while meleeing, the input heading following;
// else to its target without a move or behind a velocity-driven one; a position-driven move keeps the
// heading.
TEST_F(Vand_PlayerDynamics, StrafingTurnsToTheMeleeTargetOrTheTarget)
{
	Kelvo_Timers::s_fGameTime = 0.025f;
	const struct
	{
		int m_iMove; // 0 none, 1 velocity-driven, 2 position-driven
		bool m_bMelee;
		f32 m_fHeading, m_fControl;
		const char* m_szWhat;
	} axCases[] = {
		{0, false, 1.5f, 0.3f, "no move: half way to the target"},
		{1, false, 1.5f, 0.3f, "a velocity-driven move: the same"},
		{2, false, 1.0f, 0.3f, "a position-driven move keeps the heading"},
		{1, true, 2.0f, 2.0f, "meleeing: half way to the melee target, the input following"},
		{2, true, 2.0f, 2.0f, "meleeing behind a position-driven move too"},
	};
	for (const auto& c : axCases)
	{
		m_pxPlayer->m_fOrientY = 1.0f;
		m_pxPlayer->m_fControlOrientY = 0.3f;
		m_pxPlayer->m_fTargetAngle = 2.0f;
		m_pxPlayer->m_fMeleeAngle = 3.0f;
		m_pxPlayer->m_uLockedGuid = 77;
		if (c.m_iMove == 0)
			m_pxPlayer->ClearMove();
		else
			m_pxPlayer->SetMove(c.m_iMove == 1, true, V_ClientEntityPlayerDynamics(0, 0, 0), V_ClientEntityPlayerDynamics(0, 0, 0))->m_bMelee = c.m_bMelee;
		m_pxPlayer->UpdateDynamics();
		EXPECT_NEAR(m_pxPlayer->m_fOrientY, c.m_fHeading, 1e-5f) << c.m_szWhat;
		EXPECT_NEAR(m_pxPlayer->m_fControlOrientY, c.m_fControl, 1e-5f) << c.m_szWhat;
	}
}

// In flight the stick moves the character along the camera's view at the fly speed, gravity off: with
// collisions as the body's velocity, without them carried on the real frame time through everything;
// the model faces the camera's way. The first frame after gives gravity and collisions back.
TEST_F(Vand_PlayerDynamics, FlyingFollowsTheStickThroughTheCameraAndLandsAfter)
{
	auto pxLocal = std::make_unique<Vand_Player>(1000);
	pxLocal->SetLocalPlayerIndex(0);
	m_pxPlayer->m_uOwnerGUID = 1000;
	// A dynamic body reports the velocity it is given.
	PO* pxBody = m_pxPlayer->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC, V_ClientEntityPlayerDynamics(1, -1, 1));
	const Kelvo_Matrix_3x3 xCamera = Yaw(kfTestPi / 2.0f); // looking along +X
	m_pxPlayer->m_pxGameCamera->m_xFinalOrientation = xCamera;
	pxLocal->m_xControlData.m_xDirection = Kelvo_Vector_2(0.0f, 0.5f);
	P::s_fFlySpeed = 10.0f;
	Kelvo_Timers::s_fGameTime = 0.0f; // a paused game still flies
	Kelvo_Timers::s_fFrameTime = 0.1f;

	P::s_bFlyPlayer = true;
	m_pxPlayer->UpdateDynamics();
	ExpectNear(Velocity(*pxBody), V_ClientEntityPlayerDynamics(5, 0, 0), "with collisions: the velocity");
	EXPECT_FALSE(pxBody->FeelsGravity());
	EXPECT_FALSE(pxBody->IsIgnore());
	EXPECT_TRUE(m_pxPlayer->HasPlayerFlag(P::kuWasFlying));
	ExpectNear(m_pxPlayer->GetShapeInstance().m_xOri.GetColumn3(), V_ClientEntityPlayerDynamics(1, 0, 0), "facing the camera's way");
	ExpectNear(m_pxPlayer->GetShapeInstance().m_xPos, V_ClientEntityPlayerDynamics(1, -1, 1), "drawn at the body");

	P::s_bFlyPlayerWithoutCollisions = true;
	m_pxPlayer->UpdateDynamics();
	EXPECT_TRUE(pxBody->IsIgnore());
	ExpectNear(pxBody->GetPosition(), V_ClientEntityPlayerDynamics(1.5f, -1, 1), "carried 5 m/s for the 0.1 s frame");
	ExpectNear(m_pxPlayer->GetShapeInstance().m_xPos, V_ClientEntityPlayerDynamics(1.5f, -1, 1), "drawn there");

	// Without control data (the owner gone) the stick is still: it holds its place in the air.
	m_pxPlayer->m_uOwnerGUID = 999;
	m_pxPlayer->UpdateDynamics();
	ExpectNear(pxBody->GetPosition(), V_ClientEntityPlayerDynamics(1.5f, -1, 1), "no control data: held");
	EXPECT_FALSE(pxBody->FeelsGravity());

	P::s_bFlyPlayer = P::s_bFlyPlayerWithoutCollisions = false;
	m_pxPlayer->UpdateDynamics();
	EXPECT_TRUE(pxBody->FeelsGravity()) << "landed";
	EXPECT_FALSE(pxBody->IsIgnore());
	EXPECT_FALSE(m_pxPlayer->HasPlayerFlag(P::kuWasFlying));
	pxBody->SetFeelsGravity(false);
	m_pxPlayer->UpdateDynamics();
	EXPECT_FALSE(pxBody->FeelsGravity()) << "only the first frame after flight restores it";
}

// Strafing above 0.9 plays the strafe entry for the input's wrapped difference from the facing: less
// than pi/6 forwards, then the diagonals (the positive side above 0), backwards from 5pi/6.
TEST_F(Vand_PlayerDynamics, StrafingPlaysTheDirectionsEntry)
{
	m_pxPlayer->m_uLockedGuid = 77;
	const struct
	{
		f32 m_fSpeed, m_fFacing, m_fInput;
		u32 m_uAnim;
		const char* m_szWhat;
	} axCases[] = {
		{0.9f, 0.0f, 0.0f, 0, "at 0.9: idle"},
		{0.91f, 0.0f, 0.0f, 53, "above 0.9: forwards"},
		{1.0f, 0.0f, kfTestPi / 6.0f, 55, "exactly pi/6: diagonal, positive"},
		{1.0f, kfTestPi / 6.0f, 0.0f, 54, "exactly -pi/6: diagonal, negative"},
		{1.0f, 0.0f, kfTestPi / 2.0f, 58, "exactly pi/2: backwards diagonal, positive"},
		{1.0f, kfTestPi / 2.0f, 0.0f, 57, "exactly -pi/2: backwards diagonal, negative"},
		{1.0f, 0.0f, 5.0f * kfTestPi / 6.0f, 56, "5pi/6: backwards"},
		{1.0f, 0.0f, kfTestPi, 56, "pi: backwards"},
		{1.0f, 2.0f * kfTestPi - 0.1f, 0.1f, 53, "across 0: a small difference"},
		{1.0f, 0.1f, 2.0f * kfTestPi - 1.0f, 54, "across 0 the other way: -1.1"},
	};
	for (const auto& c : axCases)
	{
		m_pxPlayer->m_axAnims.clear();
		m_pxPlayer->m_fControlSpeed = c.m_fSpeed;
		m_pxPlayer->m_fOrientY = c.m_fFacing;
		m_pxPlayer->m_fControlOrientY = c.m_fInput;
		m_pxPlayer->m_fFidgetTimer = 3.0f;
		m_pxPlayer->UpdateMotionAnims();
		ASSERT_EQ(m_pxPlayer->m_axAnims.size(), 1u) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_axAnims[0].m_uAnimID, c.m_uAnim) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_axAnims[0].m_uFlags, 0x410000u) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_fFidgetTimer, c.m_uAnim == 0 ? 3.0f + 1.0f / 60.0f : 0.0f) << c.m_szWhat << ": slow strafing keeps counting";
	}
}

// Past 12 s still, a uniform draw from the shared generator above 12 / t starts a fidget: up to twenty
// draws of an entry 1 to 10 until one has an animation, played once with the velocity flag; without
// any the last entry drawn is asked for and the stale hash goes on the next idle frame. Exactly 12 s
// draws nothing.
TEST_F(Vand_PlayerDynamics, ALongIdleDrawsAFidgetFromTheSharedGenerator)
{
	Kelvo_AnimTable xTable(1, 128, 1);
	m_pxPlayer->m_pxAnimTable = &xTable;
	const u32 kuFidgetHash = 0xF1D6E7u;
	Kelvo_RandomGenerator& rxShared = Kelvo_Random::s_xSharedGenerator;
	const struct
	{
		std::vector<u32> m_auFidgets; // entries with an animation
		f32 m_fTimer;
		const char* m_szWhat;
	} axCases[] = {
		{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 12.0f, "exactly 12 s: no draw"},
		{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1e6f, "every entry filled: the first draw"},
		{{7}, 1e6f, "only entry 7"},
		{{}, 1e6f, "none: twenty draws"},
	};
	for (const auto& c : axCases)
	{
		for (u32 uEntry = 1; uEntry <= 10; ++uEntry)
			xTable.WriteEntry(0, uEntry, 0, Kelvo_AnimTable::kuNoAnimation);
		for (const u32 uEntry : c.m_auFidgets)
			xTable.WriteEntry(0, uEntry, 0, kuFidgetHash + uEntry);
		Kelvo_Timers::s_fGameTime = c.m_fTimer == 12.0f ? 0.0f : 1.0f / 60.0f;
		m_pxPlayer->m_fFidgetTimer = c.m_fTimer;
		m_pxPlayer->m_axAnims.clear();
		// What the generator will give: the chance, then the entries drawn until one is filled.
		Kelvo_RandomGenerator xExpected = rxShared;
		const f32 fTimer = c.m_fTimer + Kelvo_Timers::s_fGameTime;
		const bool bStarts = fTimer > 12.0f && xExpected.NextUnit() > 12.0f / fTimer;
		u32 uEntry = 0, uDraws = 0;
		while (bStarts && uDraws < 20)
		{
			uEntry = xExpected.Next() % 10 + 1;
			++uDraws;
			if (std::find(c.m_auFidgets.begin(), c.m_auFidgets.end(), uEntry) != c.m_auFidgets.end())
				break;
		}
		m_pxPlayer->UpdateMotionAnims();
		EXPECT_EQ(rxShared.m_xGenerator.m_iHigh, xExpected.m_xGenerator.m_iHigh) << c.m_szWhat << ": the draws made";
		EXPECT_EQ(rxShared.m_xGenerator.m_iLow, xExpected.m_xGenerator.m_iLow) << c.m_szWhat;
		ASSERT_EQ(m_pxPlayer->m_axAnims.size(), 1u) << c.m_szWhat;
		if (!bStarts)
		{
			EXPECT_EQ(m_pxPlayer->m_axAnims[0].m_uAnimID, 0u) << c.m_szWhat;
			EXPECT_EQ(m_pxPlayer->m_uFidgetHash, 0u) << c.m_szWhat;
			continue;
		}
		EXPECT_EQ(uDraws, c.m_auFidgets.empty() ? 20u : uDraws) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_axAnims[0].m_uAnimID, uEntry) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_axAnims[0].m_uFlags, 0x400000u) << c.m_szWhat << ": once";
		EXPECT_FLOAT_EQ(m_pxPlayer->m_axAnims[0].m_fTweenTime, 0.1f);
		EXPECT_EQ(m_pxPlayer->m_fFidgetTimer, 0.0f) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_uFidgetHash, c.m_auFidgets.empty() ? Kelvo_AnimTable::kuNoAnimation : kuFidgetHash + uEntry)
			<< c.m_szWhat;
		EXPECT_TRUE(m_pxPlayer->PreventPosing()) << c.m_szWhat << ": no posing while a fidget is on";
		// No model plays it here: the next idle frame finds no controller, drops it and idles.
		m_pxPlayer->m_axAnims.clear();
		m_pxPlayer->UpdateMotionAnims();
		EXPECT_EQ(m_pxPlayer->m_uFidgetHash, 0u) << c.m_szWhat;
		ASSERT_EQ(m_pxPlayer->m_axAnims.size(), 1u) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_axAnims[0].m_uAnimID, 0u) << c.m_szWhat;
	}
	m_pxPlayer->m_pxAnimTable = nullptr;
}

// While a move plays its own animation: a character moving at a squared speed of 0.1 or more starts
// the timer again; a still one past 12 s plays the move's fidget (flags 0, a 0.2 s tween) when the
// move has one and the table an animation for it; a fidget whose controller is gone is dropped.
TEST_F(Vand_PlayerDynamics, AMovesFidgetWaitsForAStillCharacter)
{
	Kelvo_AnimTable xTable(1, 128, 1);
	xTable.WriteEntry(0, 40, 0, 0xABCDu);
	xTable.WriteEntry(0, 41, 0, Kelvo_AnimTable::kuNoAnimation);
	m_pxPlayer->m_pxAnimTable = &xTable;
	PO* pxBody = m_pxPlayer->GiveBody(KELVO_PHYSICS_OBJECT_DYNAMIC);
	// The draws past 12 / 1e6 pass for any but a vanishing share of the generator's values.
	const struct
	{
		f32 m_fSpeed;
		u32 m_uFidget, m_uHashBefore;
		f32 m_fTimer;
		bool m_bPlays;
		f32 m_fTimerAfter;
		u32 m_uHashAfter;
		const char* m_szWhat;
	} axCases[] = {
		{0.32f, 40, 0, 1e6f, false, 0.0f, 0, "moving: the timer starts again"},
		{0.3f, 40, 0, 1e6f, true, 0.0f, 0xABCDu, "still: the move's fidget"},
		{0.3f, 0, 0, 1e6f, false, 1e6f, 0, "a move without a fidget"},
		{0.3f, 41, 0x55u, 1e6f, false, 1e6f, 0, "a fidget gone: dropped first"},
		{0.3f, 41, 0, 1e6f, false, 1e6f, 0, "the table has no animation"},
		{0.3f, 40, 0, 5.0f, false, 5.0f + 1.0f / 60.0f, 0, "too early"},
	};
	for (const auto& c : axCases)
	{
		m_pxPlayer->SetFidgetMove(c.m_uFidget);
		pxBody->SetLinVelocity(V_ClientEntityPlayerDynamics(c.m_fSpeed, 0, 0));
		m_pxPlayer->m_fFidgetTimer = c.m_fTimer;
		m_pxPlayer->m_uFidgetHash = c.m_uHashBefore;
		m_pxPlayer->m_axAnims.clear();
		m_pxPlayer->UpdateMotionAnims();
		if (c.m_bPlays)
		{
			ASSERT_EQ(m_pxPlayer->m_axAnims.size(), 1u) << c.m_szWhat;
			const Vand_PlayedAnim& a = m_pxPlayer->m_axAnims[0];
			EXPECT_EQ(a.m_uAnimID, c.m_uFidget);
			EXPECT_EQ(a.m_uFlags, 0u);
			EXPECT_FLOAT_EQ(a.m_fTweenTime, 0.2f);
			EXPECT_EQ(a.m_uPriority, 16u);
			EXPECT_TRUE(a.m_bPrimary);
		}
		else
			EXPECT_TRUE(m_pxPlayer->m_axAnims.empty()) << c.m_szWhat;
		EXPECT_NEAR(m_pxPlayer->m_fFidgetTimer, c.m_fTimerAfter, 1e-3f) << c.m_szWhat;
		EXPECT_EQ(m_pxPlayer->m_uFidgetHash, c.m_uHashAfter) << c.m_szWhat;
	}
	m_pxPlayer->m_pxAnimTable = nullptr;
}
