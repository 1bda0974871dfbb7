// Tovik rolling in a running level: the ball button turns him into the fat ball through both halves,
// full stick rolls him up to the speed mode's limit and holds it there, the jump leaves the floor only
// from the floor, the limits after a charge, the drawn ball's turn, the rolling sounds and the way back
// on foot.
#include <algorithm>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_TovikballLevelTest.h"

using Vand_TovikballLevel::g_axDamage;
using Vand_TovikballLevel::RecordDamage;
using Vand_TovikballLevel::Target;

// The ball button rolls him; full stick holds 8 m/s in speed mode 2; the button again puts him on foot.
TEST_F(Vand_Tovikball, TheBallButtonRollsHimAndFullStickHoldsTheModesLimit)
{
	ClientTovik& rxTovik = StartTovik();
	ASSERT_EQ(rxTovik.m_eBallState, VAND_TOVIK_ON_FOOT);
	PressBall();
	EXPECT_EQ(m_pxServer->m_eBallState, VAND_TOVIK_FAT_BALL);
	ASSERT_EQ(rxTovik.m_eBallState, VAND_TOVIK_FAT_BALL);
	ASSERT_NE(rxTovik.m_pxDynamicObject, nullptr);
	EXPECT_EQ(rxTovik.m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
	EXPECT_EQ(PlayedCount(kuEnterSound), 1u);

	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 1.0f);
	Frames(12);
	const f32 fEarly = Flat(Velocity());
	EXPECT_GT(fEarly, 2.0f);
	EXPECT_LT(fEarly, 6.0f) << "20 m/s2 takes 0.4 s to 8 m/s";
	Frames(60);
	// Held at 8 m/s by the limit, the floor's friction taking a little off between frames.
	const V xFrom = rxTovik.m_pxDynamicObject->GetPosition();
	Frames(60);
	EXPECT_NEAR(Flat(rxTovik.m_pxDynamicObject->GetPosition() - xFrom), 8.0f, 0.4f);
	EXPECT_LE(Flat(Velocity()), 8.0f + 1e-3f);
	EXPECT_LT(m_pxServer->m_fTovikCalories, 1000.0f) << "the fat ball burns calories";

	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 0.0f);
	PressBall();
	EXPECT_EQ(m_pxServer->m_eBallState, VAND_TOVIK_ON_FOOT);
	EXPECT_EQ(rxTovik.m_eBallState, VAND_TOVIK_ON_FOOT);
	EXPECT_EQ(rxTovik.m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_EQ(PlayedCount(kuLeaveSound), 1u);
}

// The limit per mode and after a charge, on the horizontal only: mode 3 holds 40, mode 1 4; 35
// while charging; 21.5 at t = -0.1 in mode 2; 14.4 in the bowling game type.
TEST_F(Vand_Tovikball, TheLimitFollowsTheModeAndTheCharge)
{
	ClientTovik& rxTovik = StartTovik();
	PressBall();
	ASSERT_EQ(rxTovik.m_eBallState, VAND_TOVIK_FAT_BALL);
	const struct
	{
		const char* m_szCase;
		s32 m_iMode;
		f32 m_fChargeTimer;
		bool m_bBowling;
		f32 m_fLimit;
	} axCases[] = {
		{"mode 2", 2, -0.2f, false, 8.0f},	  {"mode 3", 3, -0.2f, false, 40.0f},
		{"mode 1", 1, -1.0f, false, 4.0f},	  {"charging", 2, 0.5f, false, 35.0f},
		{"after a charge", 2, -0.1f, false, 21.5f}, {"a charge just over", 2, 0.0f, false, 35.0f},
		{"bowling", 2, -0.2f, true, 14.4f},	  {"bowling charge", 2, 0.5f, true, 63.0f},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		rxTovik.m_iTovikballSpeedControl = rxCase.m_iMode;
		rxTovik.m_fChargeTimer = rxCase.m_fChargeTimer;
		Vand_Settings::s_eGameType = rxCase.m_bBowling ? VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING : VAND_GAMETYPE_NORMAL;
		EXPECT_NEAR(rxTovik.GetTovikballSpeedLimit(), rxCase.m_fLimit, 1e-4f);
		rxTovik.m_pxDynamicObject->SetVelocities(V(60.0f, -30.0f, 80.0f), V(1.0f, 2.0f, 3.0f));
		rxTovik.ClampTovikballVelocity();
		V xLinear, xAngular;
		rxTovik.m_pxDynamicObject->GetVelocities(xLinear, xAngular);
		EXPECT_NEAR(Flat(xLinear), rxCase.m_fLimit, 1e-3f);
		EXPECT_NEAR(xLinear.x / xLinear.z, 0.75f, 1e-4f) << "the direction is kept";
		EXPECT_NEAR(xLinear.y, -30.0f, 1e-3f) << "never the vertical";
		EXPECT_NEAR(xAngular.z, 3.0f, 1e-4f);
	}
	Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
	rxTovik.m_fChargeTimer = -0.2f;
	rxTovik.m_iTovikballSpeedControl = 2;
	// Below the limit the body is left alone.
	rxTovik.m_pxDynamicObject->SetVelocities(V(3.0f, 0.0f, 4.0f), V(0.0f, 0.0f, 0.0f));
	rxTovik.ClampTovikballVelocity();
	EXPECT_NEAR(Velocity().x, 3.0f, 1e-4f);
}

// A jump on the floor adds 10.5 m/s upwards with its sound; in the air the request does nothing; a
// landing after more than 0.3 s in the air plays the landing sound.
TEST_F(Vand_Tovikball, TheBallJumpsFromTheFloorOnlyAndLands)
{
	ClientTovik& rxTovik = StartTovik();
	PressBall();
	Frames(30);
	ASSERT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
	// The button reaches him with the next frame's input.
	Controls(0).m_uControlFlags = Vand_Player_ControlData::kuJump;
	Frames(2);
	EXPECT_LT(Velocity().y, -9.0f) << "up is -Y";
	EXPECT_EQ(PlayedCount(kuJumpSound), 1u);
	Frames(5);
	EXPECT_EQ(PlayedCount(kuJumpSound), 1u) << "no jump in the air";
	Controls(0).m_uControlFlags = 0;
	Frames(120);
	EXPECT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
	EXPECT_EQ(PlayedCount(kuLandingSound), 1u);
	EXPECT_EQ(rxTovik.m_fAirborneTimer, 0.0f);
}

// Exactly 0.3 s in the air is no landing; a moment more is.
TEST_F(Vand_Tovikball, ALandingNeedsMoreThanAThirdOfASecond)
{
	ClientTovik& rxTovik = StartTovik();
	PressBall();
	Frames(30);
	ASSERT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
	const u32 uBefore = PlayedCount(kuLandingSound);
	rxTovik.m_fAirborneTimer = 0.3f;
	rxTovik.UpdateTovikballSounds();
	EXPECT_EQ(PlayedCount(kuLandingSound), uBefore);
	rxTovik.m_fAirborneTimer = 0.31f;
	rxTovik.UpdateTovikballSounds();
	EXPECT_EQ(PlayedCount(kuLandingSound), uBefore + 1);
}

// The drawn ball turns at half the body's spin (the full spin while charging) and stays a rotation.
TEST_F(Vand_Tovikball, TheDrawnBallTurnsAtHalfTheSpin)
{
	ClientTovik& rxTovik = StartTovik();
	PressBall();
	for (bool bCharging : {false, true})
	{
		SCOPED_TRACE(bCharging);
		rxTovik.SetTovikFlag(ClientTovik::kuCharging, bCharging);
		rxTovik.TeleportTo(rxTovik.m_pxDynamicObject->GetPosition(), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		rxTovik.Kelvo_Entity_Renderable::TeleportTo(rxTovik.m_pxDynamicObject->GetPosition(),
													 Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		// 0.6 rad/s about +X for a 1/60 s frame.
		rxTovik.m_pxDynamicObject->SetVelocities(V(0.0f, 0.0f, 0.0f), V(0.6f, 0.0f, 0.0f));
		rxTovik.UpdateTovikballRotation();
		const Kelvo_Matrix_3x3& R = rxTovik.Kelvo_Entity_Renderable::GetCurrentOrientation();
		const f32 fAngle = 0.6f * (bCharging ? 1.0f : 0.5f) * Kelvo_Timers::s_fGameTime;
		// Column 2 (up) turns about +X by the angle: towards +Z.
		EXPECT_NEAR(R.GetColumn2().z, std::sin(fAngle), 1e-4f);
		EXPECT_NEAR(R.GetColumn1().x, 1.0f, 1e-5f);
		EXPECT_NEAR(R.GetColumn2().Magnitude(), 1.0f, 1e-5f);
		EXPECT_NEAR(R.GetColumn3().Magnitude(), 1.0f, 1e-5f);
		EXPECT_NEAR(R.GetColumn2() * R.GetColumn3(), 0.0f, 1e-5f);
	}
	rxTovik.SetTovikFlag(ClientTovik::kuCharging, false);
}

// Standing still latches; rolling off again past ~3.2 m/s plays the start of the roll once.
TEST_F(Vand_Tovikball, StartingToRollFromStillPlaysOnce)
{
	ClientTovik& rxTovik = StartTovik();
	PressBall();
	Frames(60);
	ASSERT_TRUE(rxTovik.HasTovikFlag(ClientTovik::kuTovikballStationary) || PlayedCount(kuStartOfRollSound) == 0);
	rxTovik.SetTovikFlag(ClientTovik::kuTovikballStationary, true);
	rxTovik.m_fTovikballPreviousSpeedSquared = 0.0f;
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 1.0f);
	Frames(60);
	EXPECT_EQ(PlayedCount(kuStartOfRollSound), 1u);
	EXPECT_FALSE(rxTovik.HasTovikFlag(ClientTovik::kuTovikballStationary));
}

// The contact damage hits every skinned object whose box lies within the radius, the character 2004
// among them, but not himself, the characters 2000 to 2003, objects without a skin or out of reach;
// 100 of the ball's type, pushing, along the way into the box.
TEST_F(Vand_Tovikball, TheContactDamageHitsSkinnedObjectsWithinTheRadius)
{
	ClientTovik& rxTovik = StartTovik();
	const V xBall = rxTovik.GetCurrentPosition();
	std::vector<std::unique_ptr<Target>> apxTargets;
	apxTargets.push_back(std::make_unique<Target>(5000, xBall + V(2.0f, 0.0f, 0.0f), true));
	apxTargets.push_back(std::make_unique<Target>(5001, xBall + V(0.0f, 0.0f, 10.0f), true));
	apxTargets.push_back(std::make_unique<Target>(5002, xBall + V(1.0f, 0.0f, 0.0f), false));
	apxTargets.push_back(std::make_unique<Target>(2001, xBall + V(-1.0f, 0.0f, 0.0f), true));
	apxTargets.push_back(std::make_unique<Target>(2004, xBall + V(0.0f, 0.0f, -1.5f), true));
	g_axDamage.clear();
	const Kelvo_Entity_System::DeliverHook pfnSaved = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordDamage;
	rxTovik.DealTovikballDamage(4.0f);
	Frames(1);
	Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = pfnSaved;
	apxTargets.clear();

	std::vector<u32> auHit;
	for (const auto& rx : g_axDamage)
		if (u32(rx.second.m_uSourceEntity) == 2000)
			auHit.push_back(rx.first);
	std::sort(auHit.begin(), auHit.end());
	EXPECT_EQ(auHit, (std::vector<u32>{2004, 5000}));
	for (const auto& rx : g_axDamage)
	{
		if (u32(rx.second.m_uSourceEntity) != 2000)
			continue;
		SCOPED_TRACE(rx.first);
		EXPECT_EQ(f32(rx.second.m_fDamage), 100.0f);
		EXPECT_EQ(u32(rx.second.m_eType), u32(VAND_DT_TOVIKBALL));
		EXPECT_EQ(u32(rx.second.m_uFlags), Vand_Msg_Damage::kuPush);
		const V xDirection = rx.second.m_xDirection.Get();
		EXPECT_NEAR(xDirection.Magnitude(), 1.0f, 1e-4f);
		// From the ball into the target's box: towards the target.
		EXPECT_GT(xDirection * (rx.first == 5000 ? V(1, 0, 0) : V(0, 0, -1)), 0.9f);
	}
}
