// The default follow camera and the glide camera: starting angles and springs per game type, look
// input and its clamps, the camera locks, a locked target, following travel and slopes, the landing
// correction, the lagging height, the springs against a small static world (a wall, a ceiling, the
// player's own box), the field-of-view table and the console variables registered once.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraFollow.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_JorvWings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Glide.h"
#include "Tests/Project/Vandrels/Game/Independent/Camera/Vand_CameraTest.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_PhysicsEnvironmentWriter WorldWriter;
const f32 kfHeight = 1.8f; // the player's collision box stands 1.8 above its feet

class Vand_CameraMode_Follow_Test : public Vand_CameraTest
{
protected:
	Vand_CameraMode_Follow_Test() : m_rxPlayer(AddPlayer()), m_rxCamera(CameraOf(m_rxPlayer)) {}
	~Vand_CameraMode_Follow_Test() override
	{
		Kelvo_Physics_Object::Destroy(m_rxPlayer.m_pxDynamicObject);
		m_rxPlayer.m_pxDynamicObject = nullptr;
	}

	// The player's character-controller body, with the feet at the player's position.
	void GiveBody()
	{
		Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		pxBody->SetCollisionObject(&m_xShape);
		pxBody->TeleportTo(m_rxPlayer.GetCurrentPosition());
		pxBody->WakeUp();
		m_rxPlayer.m_pxDynamicObject = pxBody;
	}
	void Load(const WorldWriter& rxWorld)
	{
		ASSERT_TRUE(m_xWorld.Load(rxWorld));
		Kelvo_Timers::Platform_GetTicksThisFrame();
	}
	// A frame of game time: the physics world steps and the player stands where its body is, then the
	// mode runs.
	void Step(Vand_CameraMode& rxMode, f32 fGameTime)
	{
		SetFrameTime(fGameTime);
		if (m_rxPlayer.m_pxDynamicObject)
		{
			Kelvo_Physics_System::Update();
			Place(m_rxPlayer, m_rxPlayer.m_pxDynamicObject->GetPosition(), m_rxPlayer.m_fOrientY);
		}
		rxMode.UpdateTargetPosOrient();
		rxMode.Update();
	}
	// The first frame's pose behind a still player at the feet F facing the heading, with nothing in
	// the way: the near spring reaches the aim point, the far spring the rest of the distance.
	static V FirstCameraPosition(const V& F, f32 fHeading, f32 fDistance)
	{
		const V B(-std::sin(fHeading), 0.0f, -std::cos(fHeading));
		return F + V(0, -2.1f, 0) + B * fDistance;
	}

	Vand_CameraTest_Player& m_rxPlayer;
	Vand_GameCamera& m_rxCamera;
	Test_StaticWorld m_xWorld;
	const Kelvo_Collision_Box m_xShape{-0.3f, 0.3f, -kfHeight, 0.0f, -0.3f, 0.3f};
};

TEST_F(Vand_CameraMode_Follow_Test, StartsBehindThePlayerAtTheGameTypesDistance)
{
	struct Case
	{
		VAND_GAMETYPES eType;
		f32 fDistance;
	};
	const Case axCases[] = {{VAND_GAMETYPE_NORMAL, 9.0f},
							{VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, 15.0f},
							{VAND_GAMETYPE_WIIMOMENT_JORVWINGS, 5.0f},
							{VAND_GAMETYPE_CHALLENGE_TIME, 9.0f}};
	GiveBody();
	for (const Case& rxCase : axCases)
	{
		Vand_Settings::s_eGameType = rxCase.eType;
		Place(m_rxPlayer, V(2, -1, 3), 0.6f);
		Vand_CameraMode_Default xDefault(m_rxCamera, true);
		EXPECT_EQ(TYPE_DEFAULT_CAM, xDefault.GetType());
		EXPECT_EQ(0.0f, xDefault.m_fLookOrientX);
		EXPECT_EQ(0.6f, xDefault.m_fLookOrientY);
		EXPECT_EQ(4.0f, xDefault.m_fCurrentOffsetNear);
		EXPECT_EQ(rxCase.fDistance - 4.0f, xDefault.m_fCurrentOffsetFar);
		EXPECT_EQ(1000.0f, xDefault.m_xTrackingPlayerPos.y);
		EXPECT_EQ(1.7f, xDefault.m_xShared.m_fLookAtOffset);
		EXPECT_EQ(u32(ChunkData_Shared::kuOwnFOV), xDefault.m_xShared.m_uFlags);
		xDefault.UpdateTargetPosOrient();
		xDefault.Update();
		EXPECT_EQ(-1.0f, xDefault.m_xTrackingPlayerPos.y); // the tracked height snaps to the feet
		EXPECT_TRUE(Test_Near(FirstCameraPosition(V(2, -1, 3), 0.6f, rxCase.fDistance), xDefault.m_xCameraPosition, 1e-4f))
			<< rxCase.eType;
		EXPECT_TRUE(Test_Near(Kelvo_Euler_3(0, 0.6f, 0), [&] {
			Kelvo_Euler_3 e;
			e.FromMatrix(xDefault.m_xCameraOrientation);
			return e;
		}()));
		// The look-at point is ahead of the camera by the springs' whole length.
		const V xAhead = xDefault.m_xCameraOrientation.GetColumn3() *
						 (xDefault.m_fCurrentOffsetNear + xDefault.m_fCurrentOffsetFar);
		EXPECT_TRUE(Test_Near(xDefault.m_xCameraPosition + xAhead, xDefault.GetLookAtPoint(), 1e-4f));

		Vand_CameraMode_JorvWings xGlide(m_rxCamera, true);
		EXPECT_EQ(TYPE_JORVWINGS_CAM, xGlide.GetType());
		EXPECT_EQ(0.6f, xGlide.m_fLookOrientY);
		EXPECT_EQ(rxCase.fDistance - 4.0f, xGlide.m_fCurrentOffsetFar);
	}
}

TEST_F(Vand_CameraMode_Follow_Test, NotBehindThePlayerItContinuesTheLastView)
{
	Kelvo_Euler_3(-0.4f, 2.0f, 0.0f).ToMatrix(m_rxCamera.m_xFinalOrientation);
	Vand_CameraMode_Default xDefault(m_rxCamera, false);
	EXPECT_NEAR(-0.4f, xDefault.m_fLookOrientX, 1e-6f);
	EXPECT_NEAR(2.0f, xDefault.m_fLookOrientY, 1e-6f);
	Vand_CameraMode_JorvWings xGlide(m_rxCamera, false);
	EXPECT_NEAR(-0.4f, xGlide.m_fLookOrientX, 1e-6f);
}

TEST_F(Vand_CameraMode_Follow_Test, LookInputTurnsWithinThePitchLimits)
{
	struct Case
	{
		f32 fLookV, fLookH, fGameTime, fPitch, fHeading;
	};
	const Case axCases[] = {
		{1.0f, 0.0f, 1.0f, 0.5235988f, 0.0f},		// pi / 2 clamped to 1.2566371, then to 30 degrees up
		{-1.0f, 0.0f, 1.0f, -1.0471976f, 0.0f},		// and 60 degrees down
		{0.5f, 0.0f, 0.1f, 0.05f * kfTestPi / 2.0f, 0.0f}, // pi / 2 a second
		{0.0f, 0.5f, 0.1f, 0.0f, 0.05f * kfTestPi},		// pi a second
		{0.0f, 1.0f, 1.5f, 0.0f, -0.5f * kfTestPi},		// each step is wrapped
	};
	for (const Case& rxCase : axCases)
	{
		Vand_CameraMode_Default xDefault(m_rxCamera, true);
		m_rxPlayer.m_fControlLookVertical = rxCase.fLookV;
		m_rxPlayer.m_fControlLookHorizontal = rxCase.fLookH;
		Step(xDefault, rxCase.fGameTime);
		EXPECT_NEAR(rxCase.fPitch, xDefault.m_fLookOrientX, 1e-5f) << rxCase.fLookV << " " << rxCase.fLookH;
		EXPECT_NEAR(rxCase.fHeading, xDefault.m_fLookOrientY, 1e-5f) << rxCase.fLookV << " " << rxCase.fLookH;
	}
}

TEST_F(Vand_CameraMode_Follow_Test, LocksPullTheCameraBehindThePlayer)
{
	Vand_CameraMode_Default xDefault(m_rxCamera, true);
	m_rxPlayer.m_fOrientY = 1.0f;
	m_rxPlayer.m_fControlLookHorizontal = 1.0f; // the look input still turns first
	m_rxPlayer.m_uPlayerFlags = Vand_ClientEntity_Player::kuHardLockCameraBehind | Vand_ClientEntity_Player::kuLockCameraBehind;
	Step(xDefault, 0.1f);
	EXPECT_EQ(1.0f, xDefault.m_fLookOrientY);
	m_rxPlayer.m_fControlLookHorizontal = 0.0f;
	m_rxPlayer.m_uPlayerFlags = Vand_ClientEntity_Player::kuLockCameraBehind;
	m_rxPlayer.m_fOrientY = 2.0f;
	xDefault.m_fLookOrientX = -0.5f;
	Step(xDefault, 0.1f);
	EXPECT_NEAR(1.0f + 0.2f * 1.0f, xDefault.m_fLookOrientY, 1e-6f);
	EXPECT_NEAR(-0.5f + 0.2f * 0.5f, xDefault.m_fLookOrientX, 1e-6f);
}

TEST_F(Vand_CameraMode_Follow_Test, LockedTargetTurnsTheCameraAndTheLookInputIsIgnored)
{
	Vand_ClientEntity_PhysicalObject xEnemy(5000);
	xEnemy.TeleportTo(V(10, 0, 0), Kelvo_Maths::IdentityMatrix3x3);
	Vand_CameraMode_Default xDefault(m_rxCamera, true);
	m_rxPlayer.m_uLockedGuid = 5000;
	m_rxPlayer.m_fControlLookHorizontal = 1.0f;
	m_rxPlayer.m_fControlLookVertical = 1.0f;
	Step(xDefault, 0.1f);
	// Heading: off by pi / 2, at the most 2 pi a second; pitch: aimed 0.25 down, at 4 x 0.25 pi.
	EXPECT_NEAR(0.1f * kfTestPi * 2.0f, xDefault.m_fLookOrientY, 1e-5f);
	EXPECT_NEAR(-0.1f * kfTestPi * 0.5f, xDefault.m_fLookOrientX, 1e-5f);
	// A locked GUID that names nothing leaves the look input to turn it.
	m_rxPlayer.m_uLockedGuid = 5001;
	const f32 fBefore = xDefault.m_fLookOrientY;
	Step(xDefault, 0.1f);
	EXPECT_NEAR(fBefore + 0.1f * kfTestPi, xDefault.m_fLookOrientY, 1e-5f);
	// More than a radian off in pitch adds 2 pi a second more.
	m_rxPlayer.m_uLockedGuid = 5000;
	xEnemy.TeleportTo(V(0, -10, 0.01f), Kelvo_Maths::IdentityMatrix3x3);
	xDefault.m_fLookOrientX = 0.0f;
	Step(xDefault, 0.01f);
	EXPECT_NEAR(0.01f * kfTestPi * 2.0f + 0.01f * 2.0f * kfTestPi, xDefault.m_fLookOrientX, 1e-4f);
}

TEST_F(Vand_CameraMode_Follow_Test, TravelTurnsTheCameraTheShorterWayAndSlopesTiltIt)
{
	struct Case
	{
		V xVelocity;
		f32 fHeading, fPitch; // after four frames of 0.1 s, from heading 0 and pitch -0.3
	};
	const f32 kfQuarter = kfTestPi / 2.0f;
	const Case axCases[] = {
		{V(0, 0, 0), 0.0f, -0.3f},	  // standing still: no turn, no tilt
		{V(0.09f, 0, 0), 0.0f, -0.3f}, // at most 0.1 m/s on average
		{V(0, 0, -4), 0.0f, -0.3f},	  // straight at the camera: no turn (the pitch levels by rate 4)
	};
	for (const Case& rxCase : axCases)
	{
		Vand_CameraMode_Default xDefault(m_rxCamera, true);
		xDefault.m_fLookOrientX = -0.3f;
		m_rxPlayer.SetVelocity(rxCase.xVelocity);
		for (int i = 0; i < 4; ++i)
			Step(xDefault, 0.1f);
		EXPECT_NEAR(rxCase.fHeading, xDefault.m_fLookOrientY, 1e-6f) << rxCase.xVelocity.x << " " << rxCase.xVelocity.z;
		if (rxCase.xVelocity.z == 0.0f)
		{
			EXPECT_NEAR(rxCase.fPitch, xDefault.m_fLookOrientX, 1e-6f) << rxCase.xVelocity.x;
		}
	}
	// At right angles the camera turns fastest; the first frame averages a quarter of the speed.
	Vand_CameraMode_Default xSide(m_rxCamera, true);
	m_rxPlayer.SetVelocity(V(4, 0, 0));
	Step(xSide, 0.1f);
	EXPECT_NEAR(kfQuarter * 0.1f * 0.2f * 1.0f, xSide.m_fLookOrientY, 1e-6f);
	// Running away at 135 degrees: the difference beyond a quarter turn counts as pi - |d|.
	Vand_CameraMode_Default xBack(m_rxCamera, true);
	m_rxPlayer.SetVelocity(V(std::sqrt(8.0f), 0, -std::sqrt(8.0f)));
	Step(xBack, 0.1f);
	EXPECT_NEAR(kfQuarter / 2.0f * 0.1f * 0.2f * 1.0f, xBack.m_fLookOrientY, 1e-6f);
	// Running at 135 degrees the other way turns it the other way.
	Vand_CameraMode_Default xOther(m_rxCamera, true);
	m_rxPlayer.SetVelocity(V(-std::sqrt(8.0f), 0, -std::sqrt(8.0f)));
	Step(xOther, 0.1f);
	EXPECT_NEAR(-kfQuarter / 2.0f * 0.1f * 0.2f * 1.0f, xOther.m_fLookOrientY, 1e-6f);
	// Down a 30-degree slope at 4 m/s (a full ring): the camera looks down towards 30 degrees at rate
	// 4 with k 0.2; up the slope the same, since the slope pitch is never positive, and k is 0.15
	// from below.
	for (f32 fDown : {1.0f, -1.0f})
	{
		Vand_CameraMode_Default xSlope(m_rxCamera, true);
		m_rxPlayer.SetVelocity(V(0, 2.0f * fDown, 2.0f * std::sqrt(3.0f)));
		for (int i = 0; i < 3; ++i)
			Step(xSlope, 0.0f);
		Step(xSlope, 0.1f);
		EXPECT_NEAR(-0.5235988f * 4.0f * 0.1f * 0.2f, xSlope.m_fLookOrientX, 1e-5f) << fDown;
		xSlope.m_fLookOrientX = -0.8f;
		Step(xSlope, 0.1f);
		EXPECT_NEAR(-0.8f + (0.8f - 0.5235988f) * 4.0f * 0.1f * 0.15f, xSlope.m_fLookOrientX, 1e-5f) << fDown;
	}
}

TEST_F(Vand_CameraMode_Follow_Test, LandingSettlesThePitchUntilTheLookInputMoves)
{
	WorldWriter xWorld;
	xWorld.AddFloor(-20, 20, -20, 20, 0.0f);
	Load(xWorld);
	Place(m_rxPlayer, V(0, -0.5f, 0));
	GiveBody();
	Vand_CameraMode_Default xDefault(m_rxCamera, true);
	f32 fOnFloor = 0.0f;
	for (int i = 0; i < 60 && !m_rxPlayer.m_pxDynamicObject->IsInContactWithFloor(); ++i)
		Step(xDefault, 0.02f);
	ASSERT_TRUE(m_rxPlayer.m_pxDynamicObject->IsInContactWithFloor());
	fOnFloor = xDefault.m_fOnGroundTimer;
	EXPECT_FALSE(xDefault.m_bLanding);
	// Just over 0.35 s on the floor arms it; the camera then looks 0.5 down with the input at 0.
	while (xDefault.m_fOnGroundTimer <= 0.35f)
	{
		xDefault.m_fLookOrientX = -0.5f;
		Step(xDefault, 0.02f);
	}
	EXPECT_TRUE(xDefault.m_bLanding);
	EXPECT_GT(xDefault.m_fOnGroundTimer, fOnFloor);
	xDefault.m_fLookOrientX = -0.5f;
	Step(xDefault, 0.02f);
	const f32 fSpeed = [&] {
		V xVelocity;
		m_rxPlayer.GetCurrentVelocity(xVelocity);
		return xVelocity.Magnitude();
	}();
	ASSERT_LT(fSpeed, 0.1f);
	EXPECT_NEAR(-0.5f + 0.5f * 8.0f * 0.02f * 0.15f, xDefault.m_fLookOrientX, 1e-3f);
	EXPECT_TRUE(xDefault.m_bLanding);
	// Any vertical look input ends it until the next landing.
	m_rxPlayer.m_fControlLookVertical = 0.01f;
	Step(xDefault, 0.02f);
	EXPECT_FALSE(xDefault.m_bLanding);
	m_rxPlayer.m_fControlLookVertical = 0.0f;
	xDefault.m_fLookOrientX = -0.5f;
	Step(xDefault, 0.02f);
	EXPECT_FALSE(xDefault.m_bLanding);
	EXPECT_NEAR(-0.5f, xDefault.m_fLookOrientX, 1e-3f);
}

TEST_F(Vand_CameraMode_Follow_Test, TrackedHeightLagsJumpsAndGlidesLower)
{
	Vand_CameraMode_Default xDefault(m_rxCamera, true);
	Step(xDefault, 0.25f);
	EXPECT_EQ(0.0f, xDefault.m_xTrackingPlayerPos.y) << "a player without a movement system runs no move";
	m_rxPlayer.m_pxMovementSystem = new Vand_Movement_System;
	struct Case
	{
		f32 fFeetY;
		bool bGlide;
		f32 fTracked;
	};
	// Rises follow at min(1, dt), falls at min(1, 2 dt); within 0.5 above and 3 below the feet.
	const Case axCases[] = {{-2.0f, false, -0.5f}, {-2.0f, false, -0.875f}, {0.0f, false, -0.4375f},
							{0.0f, true, 0.78125f}, {-10.0f, false, -7.0f},	 {-10.0f, false, -7.75f}};
	for (const Case& rxCase : axCases)
	{
		Place(m_rxPlayer, V(1, rxCase.fFeetY, 2));
		Vand_Jorv_Move_Glide xGlide(nullptr);
		m_rxPlayer.m_pxMovementSystem->m_pxCurrentMove = rxCase.bGlide ? &xGlide : nullptr;
		Step(xDefault, 0.25f);
		EXPECT_NEAR(rxCase.fTracked, xDefault.m_xTrackingPlayerPos.y, 1e-5f) << rxCase.fFeetY;
		EXPECT_EQ(1.0f, xDefault.m_xTrackingPlayerPos.x);
		EXPECT_EQ(2.0f, xDefault.m_xTrackingPlayerPos.z);
		m_rxPlayer.m_pxMovementSystem->m_pxCurrentMove = nullptr;
	}
}

TEST_F(Vand_CameraMode_Follow_Test, AWallBehindThePlayerStopsBothSprings)
{
	WorldWriter xWorld;
	xWorld.AddFloor(-20, 20, -20, 20, 0.0f);
	xWorld.AddWall(10, -1, -10, -1, -10, 1); // at z = -1, facing +Z
	Load(xWorld);
	GiveBody();
	Vand_CameraMode_Default xDefault(m_rxCamera, true);
	Step(xDefault, kfFrame);
	// The near sweep meets the wall 0.1 + 0.005 in front of it, the far sweep cannot move.
	const f32 n = std::sqrt(16.0f + 0.16f);
	const f32 fTravelled = 0.9f * n / 4.0f - 0.005f;
	EXPECT_NEAR(fTravelled, xDefault.m_fCurrentOffsetNear, 1e-3f);
	EXPECT_NEAR(0.0f, xDefault.m_fCurrentOffsetFar, 1e-3f);
	EXPECT_NEAR(-0.895f, xDefault.m_xCameraPosition.z, 1e-3f);
	EXPECT_NEAR(-1.7f - 0.4f * fTravelled / n, xDefault.m_xCameraPosition.y, 1e-3f);
	// It stays so while the wall is there.
	Step(xDefault, kfFrame);
	EXPECT_NEAR(-0.895f, xDefault.m_xCameraPosition.z, 1e-3f);
	EXPECT_NEAR(fTravelled, xDefault.m_fCurrentOffsetNear, 1e-3f);
}

TEST_F(Vand_CameraMode_Follow_Test, FarSpringTakesOverWhatACeilingTookFromTheNearSpring)
{
	WorldWriter xWorld;
	// A ceiling 2.0 up from z = -0.3 back to z = -3, facing down.
	xWorld.AddQuad(V(-10, -2, -0.3f), V(10, -2, -0.3f), V(10, -2, -3), V(-10, -2, -3));
	Load(xWorld);
	GiveBody();
	Vand_CameraMode_Default xDefault(m_rxCamera, true);
	Step(xDefault, kfFrame);
	const f32 n = std::sqrt(16.0f + 0.16f);
	// The probe (radius 0.1) rises 0.4 in n: it meets the ceiling after 0.5 n and stops 0.005 short.
	const f32 fNear = 0.5f * n - 0.005f;
	EXPECT_NEAR(fNear, xDefault.m_fCurrentOffsetNear, 1e-4f);
	EXPECT_NEAR(9.0f - 4.0f * fNear / n, xDefault.m_fCurrentOffsetFar, 1e-4f); // all of its new maximum
	EXPECT_NEAR(-1.7f - 0.4f * fNear / n, xDefault.m_xCameraPosition.y, 1e-4f);
	EXPECT_NEAR(-4.0f * fNear / n - xDefault.m_fCurrentOffsetFar, xDefault.m_xCameraPosition.z, 1e-3f);
}

TEST_F(Vand_CameraMode_Follow_Test, CameraInsideThePlayersBoxIsLiftedToItsTop)
{
	WorldWriter xWorld;
	xWorld.AddWall(10, -0.2f, -10, -0.2f, -10, 1); // right behind the player, inside its box
	Load(xWorld);
	GiveBody();
	Vand_CameraMode_Default xDefault(m_rxCamera, true);
	SetFrameTime(kfFrame);
	xDefault.Update();
	EXPECT_EQ(-kfHeight, xDefault.m_xCameraPosition.y);
	EXPECT_EQ(0.0f, xDefault.m_fCurrentOffsetFar);
	EXPECT_NEAR(-0.095f, xDefault.m_xCameraPosition.z, 1e-3f);
}

TEST_F(Vand_CameraMode_Follow_Test, AimPointOnThePivotCountsTheNearSpringAsFull)
{
	V xCamera, xLookAt;
	f32 fNear = 3.0f, fFar = 1.0f;
	SetFrameTime(kfFrame);
	Vand_CameraFollow::PlaceBehind(V(0, -1, 0), V(0, -1, 0), V(0, 0, -1), fNear, fFar, 0, 0, nullptr, xCamera, xLookAt);
	EXPECT_EQ(0.0f, fNear);
	EXPECT_NEAR(5.0f, fFar, 1e-5f); // the follow distance less 4
	EXPECT_TRUE(Test_Near(V(0, -1, -5), xCamera, 1e-5f));
	EXPECT_TRUE(Test_Near(V(0, -1, 0), xLookAt, 1e-5f));
}

TEST_F(Vand_CameraMode_Follow_Test, FieldOfViewComesFromTheTable)
{
	struct Case
	{
		f32 fAspect;
		s32 iCameras;
		f32 fDegrees;
	};
	const Case axCases[] = {{4.0f / 3.0f, 1, 46.826f}, {4.0f / 3.0f, 2, 24.433f}, {1.7777778f, 1, 60.0f}, {1.7777778f, 2, 32.204f}};
	for (const Case& rxCase : axCases)
	{
		Kelvo_Camera::SetPhysicalScreenAspectRatio(rxCase.fAspect);
		Kelvo_Camera::SetNumberOfCameras(rxCase.iCameras);
		Vand_CameraMode_Default xDefault(m_rxCamera, true);
		Step(xDefault, kfFrame);
		EXPECT_FLOAT_EQ(rxCase.fDegrees * 0.017453292f, xDefault.GetFOV());
		Vand_CameraVolumeData xData;
		xData.m_xShared.m_iType = TYPE_JORVWINGS_CAM;
		std::unique_ptr<Vand_CameraMode> pxGlide(Vand_CameraMode::Create(m_rxCamera, xData, 9));
		Step(*pxGlide, kfFrame);
		EXPECT_EQ(1.3089981f, pxGlide->GetFOV()); // its volume gives it no field of view of its own
		xData.m_xShared.m_uFlags = ChunkData_Shared::kuOwnFOV;
		pxGlide.reset(Vand_CameraMode::Create(m_rxCamera, xData, 9));
		Step(*pxGlide, kfFrame);
		EXPECT_FLOAT_EQ(rxCase.fDegrees * 0.017453292f, pxGlide->GetFOV());
	}
}

TEST_F(Vand_CameraMode_Follow_Test, ConsoleVariablesAreRegisteredOncePerRun)
{
	Vand_CameraMode_Default::s_bConsoleVariablesRegistered = false;
	Kelvo_CommandConsole_VarRepository::Remove(u"Tovikball.TiltWorld");
	Kelvo_CommandConsole_VarRepository::Remove(u"Tovikball.TiltWorldScale");
	{
		Vand_CameraMode_Default xDefault(m_rxCamera, true);
	}
	EXPECT_FALSE(Kelvo_CommandConsole_VarRepository::GetBoolValue("Tovikball.TiltWorld"));
	EXPECT_EQ(0.25f, Kelvo_CommandConsole_VarRepository::GetFloatValue("Tovikball.TiltWorldScale"));
	Kelvo_CommandConsole_VarRepository::RemoveLevelVariables();
	Vand_CameraMode_Default xAgain(m_rxCamera, true);
	EXPECT_EQ(nullptr, Kelvo_CommandConsole_VarRepository::Find("Tovikball.TiltWorld"));
	EXPECT_EQ(nullptr, Kelvo_CommandConsole_VarRepository::Find("Tovikball.TiltWorldScale"));
}

TEST_F(Vand_CameraMode_Follow_Test, GlideCameraEasesBehindAndTowardsTheFlight)
{
	Vand_CameraMode_JorvWings xGlide(m_rxCamera, true);
	// Hovering: heading to the facing and pitch to level at 2 a second.
	m_rxPlayer.m_fOrientY = 1.0f;
	xGlide.m_fLookOrientX = -0.5f;
	Step(xGlide, 0.1f);
	EXPECT_NEAR(0.2f, xGlide.m_fLookOrientY, 1e-6f);
	EXPECT_NEAR(-0.4f, xGlide.m_fLookOrientX, 1e-6f);
	// Flying along the facing, climbing: the heading settles on the facing, the pitch between level
	// and the flight's, nearer the flight's the faster.
	std::vector<f32> afPitch;
	for (f32 fSpeed : {2.0f, 20.0f})
	{
		Vand_CameraMode_JorvWings xFlight(m_rxCamera, true);
		const V xFlightDirection(std::sin(1.0f) * 0.8f, -0.6f, std::cos(1.0f) * 0.8f);
		m_rxPlayer.SetVelocity(xFlightDirection * fSpeed);
		for (int i = 0; i < 600; ++i)
			Step(xFlight, 0.05f);
		EXPECT_NEAR(1.0f, xFlight.m_fLookOrientY, 1e-3f);
		EXPECT_GT(xFlight.m_fLookOrientX, 0.0f);
		EXPECT_LT(xFlight.m_fLookOrientX, std::asin(0.6f));
		afPitch.push_back(xFlight.m_fLookOrientX);
	}
	EXPECT_GT(afPitch[1], afPitch[0]);
}

TEST_F(Vand_CameraMode_Follow_Test, GlideCameraAimsAbovePlayerAndItsNearSpringIgnoresFlag0x200)
{
	WorldWriter xWorld;
	// Walls that only flag 0x200 marks, at z = -2.5 and z = -4.5: the near spring (which ends at
	// z = -4) passes the first, the far spring is stopped by the second.
	xWorld.AddWall(10, -2.5f, -10, -2.5f, -20, 1, 0x200);
	xWorld.AddWall(10, -4.5f, -10, -4.5f, -20, 1, 0x200);
	Load(xWorld);
	Vand_CameraVolumeData xData;
	xData.m_xShared.m_iType = TYPE_JORVWINGS_CAM;
	Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
	std::unique_ptr<Vand_CameraMode> pxGlide(Vand_CameraMode::Create(m_rxCamera, xData, 9));
	auto& rxGlide = static_cast<Vand_CameraMode_JorvWings&>(*pxGlide);
	EXPECT_EQ(1.0f, rxGlide.m_fCurrentOffsetFar); // 5 less 4 in the wings mini-game
	Step(rxGlide, kfFrame);
	// Without a body the pivot is 0.1 below the feet and the aim point 0.9 above them, 4 behind.
	const f32 n = std::sqrt(16.0f + 1.0f);
	EXPECT_NEAR(n, rxGlide.m_fCurrentOffsetNear, 1e-4f);
	EXPECT_TRUE(Test_Near(V(0, -0.9f, -4.395f), rxGlide.m_xCameraPosition, 1e-3f));
	EXPECT_NEAR(0.395f, rxGlide.m_fCurrentOffsetFar, 1e-3f);
}
} // namespace
