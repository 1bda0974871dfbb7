// The rolling ball's power button in a running level: the charge from the floor (its start, cost,
// steering, hold near the ground, slowing high up and its ends), the slam from the air (its landing
// stop, damage, sound, effect and squash), and the contact damage of a fast or fiery ball.
#include <algorithm>
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_TovikballLevelTest.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Particles.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"

using Vand_TovikballLevel::g_axDamage;
using Vand_TovikballLevel::RecordDamage;
using Vand_TovikballLevel::Target;

namespace
{
constexpr u32 kuChargeSound = 0xC54F1C51, kuSlamSound = 0x026FB846, kuSlamEffect = 0xA6AC43D8;

// The default ball model: 43 bones of radius 0.4, so that the soft ball is made and drawn.
void WriteBallModel(Tool_ChunkWriter& rxOut)
{
	Tool_HierarchyWriter::Skin xSkin;
	xSkin.m_xName = "TovikBall";
	xSkin.m_axBones.push_back(Tool_HierarchyWriter::Bone{});
	for (const Kelvo_Vector_3& rx : Tool_ModelMeshWriter::BallPoints(0.4f))
		xSkin.m_axBones.push_back({0, rx, Kelvo_Quat(0, 0, 0, 1), -1, {}});
	Tool_HierarchyWriter::WriteSkin(rxOut, xSkin);
}
} // namespace

class Vand_TovikballPower : public Vand_Tovikball
{
protected:
	void TearDown() override
	{
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = m_pfnSavedHook;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Vand_Tovikball::TearDown();
	}
	// A wall 3 m high along x = 6 facing the origin.
	void AddToWorld(Tool_PhysicsEnvironmentWriter& rxWorld) override { rxWorld.AddWall(6, 20, 6, -20, -3, 0); }
	// Rolling on the floor at xAt with the charge and slam sounds known, the slam's effect template
	// and damage recorded.
	ClientTovik& Roll(const V& xAt = V(0.0f, 0.0f, 0.0f))
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		ClientTovik& rxTovik = StartTovik(xAt, WriteBallModel);
		for (u32 uHash : {kuChargeSound, kuSlamSound})
		{
			auto* pxEvent = new Kelvo_Sound_Event("tovik_power_event");
			pxEvent->m_uHashID = uHash;
			Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*pxEvent);
		}
		if (!Kelvo_PFX_System::GetEffectTempByHash(kuSlamEffect))
			Test_AddEffectTemplate(kuSlamEffect);
		PressBall();
		Frames(30);
		EXPECT_EQ(rxTovik.m_eBallState, VAND_TOVIK_FAT_BALL);
		EXPECT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
		EXPECT_NE(rxTovik.m_pxTovikBall, nullptr);
		g_axDamage.clear();
		m_pfnSavedHook = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordDamage;
		return rxTovik;
	}
	// The power button held for two frames (it reaches him with the next frame's input).
	void PressPower()
	{
		Controls(0).m_uControlFlags |= Vand_Player_ControlData::kuCharge;
		Frames(2);
		Controls(0).m_uControlFlags &= ~Vand_Player_ControlData::kuCharge;
	}
	u32 Interactions(u32 uInteraction) const
	{
		u32 uCount = 0;
		for (const Record& rx : Records("interaction"))
			uCount += rx.m_xWhat == "interaction " + std::to_string(uInteraction) ? 1 : 0;
		return uCount;
	}
	std::vector<u32> Damaged() const
	{
		std::vector<u32> auHit;
		for (const auto& rx : g_axDamage)
			if (u32(rx.second.m_uSourceEntity) == 2000)
				auHit.push_back(rx.first);
		std::sort(auHit.begin(), auHit.end());
		auHit.erase(std::unique(auHit.begin(), auHit.end()), auHit.end());
		return auHit;
	}
	V Spin() const
	{
		V xLinear, xAngular;
		m_pxClient->m_pxDynamicObject->GetVelocities(xLinear, xAngular);
		return xAngular;
	}

	Kelvo_Entity_System::DeliverHook m_pfnSavedHook = nullptr;
	f32 m_fSavedGameTime = 0.0f;
};

// Neither power starts with 100 calories; with 100.5 the charge starts on the floor toward the lock:
// 35 m/s flat, the spin rolling it along, its sound at the ball, the interaction, and 100 calories
// asked of the server twin. Without a lock it goes along the camera with 1 m/s upward.
TEST_F(Vand_TovikballPower, TheChargeStartsOnTheFloorWithMoreThan100CaloriesTowardTheLock)
{
	ClientTovik& rxTovik = Roll();
	Target xTarget(5000, rxTovik.GetCurrentPosition() + V(3.0f, -2.0f, 4.0f), true);
	rxTovik.m_uLockedGuid = 5000;
	rxTovik.m_fTovikCalories = 100.0f;
	rxTovik.SetTovikFlag(ClientTovik::kuChargeRequested, true);
	rxTovik.UpdateTovikballCharge();
	rxTovik.UpdateTovikballSlam();
	EXPECT_LE(rxTovik.m_fChargeTimer, 0.0f);
	EXPECT_FALSE(rxTovik.HasTovikFlag(ClientTovik::kuSlamming));
	EXPECT_EQ(PlayedCount(kuChargeSound), 0u);

	const f32 fServerBefore = m_pxServer->m_fTovikCalories;
	rxTovik.m_fTovikCalories = 100.5f;
	rxTovik.UpdateTovikballCharge();
	EXPECT_EQ(rxTovik.m_fChargeTimer, 1.0f);
	const V L = Velocity();
	EXPECT_NEAR(Flat(L), 35.0f * 5.0f / std::sqrt(29.0f), 1e-3f) << "the lock's height is dropped after normalising";
	EXPECT_NEAR(L.x / L.z, 0.75f, 1e-4f);
	EXPECT_EQ(L.y, 0.0f);
	EXPECT_NEAR(rxTovik.m_fChargeEulerY, std::atan2(3.0f, 4.0f), 1e-5f);
	const f32 r = rxTovik.m_pxDynamicObject->m_pxCollisionObject->m_fBoundingRadius;
	ASSERT_GT(r, 0.0f);
	const f32 w = -35.0f / (2.0f * r);
	EXPECT_TRUE(Test_Near(Spin(), V(0.8f, 0.0f, -0.6f) * w, 1e-3f));
	EXPECT_EQ(PlayedCount(kuChargeSound), 1u);
	Frames(1);
	EXPECT_EQ(Interactions(VAND_INTERACTION_TOVIK_FATBALLCHARGE), 1u);
	EXPECT_NEAR(fServerBefore - m_pxServer->m_fTovikCalories, 100.0f, 0.2f) << "less the fat ball's drain";

	// Again without a lock: along the camera's heading, 1 m/s up.
	rxTovik.m_uLockedGuid = 999;
	rxTovik.m_fChargeTimer = -0.2f;
	rxTovik.SetTovikFlag(ClientTovik::kuCharging, false);
	rxTovik.m_fTovikCalories = 500.0f;
	rxTovik.SetTovikFlag(ClientTovik::kuChargeRequested, true);
	rxTovik.UpdateTovikballCharge();
	ASSERT_NE(rxTovik.m_pxGameCamera, nullptr);
	const f32 fCamera = rxTovik.m_pxGameCamera->GetCameraLookOrient().y;
	EXPECT_NEAR(rxTovik.m_fChargeEulerY, fCamera, 1e-5f);
	EXPECT_TRUE(Test_Near(Velocity(), V(35.0f * std::sin(fCamera), -1.0f, 35.0f * std::cos(fCamera)), 1e-3f));
}

// Run by the frames: the charge along the camera holds 35 m/s for a second with the button's one
// press, then the limit eases back to the mode's 8 m/s within 0.2 s.
TEST_F(Vand_TovikballPower, AChargeRunsASecondAtThirtyFiveThenEasesToTheModesLimit)
{
	ClientTovik& rxTovik = Roll(V(0.0f, 0.0f, -18.0f));
	const f32 fCalories = m_pxServer->m_fTovikCalories;
	PressPower();
	ASSERT_GT(rxTovik.m_fChargeTimer, 0.9f);
	Frames(30);
	EXPECT_TRUE(rxTovik.HasTovikFlag(ClientTovik::kuCharging));
	EXPECT_NEAR(Flat(Velocity()), 35.0f, 0.5f);
	Frames(28);
	EXPECT_TRUE(rxTovik.HasTovikFlag(ClientTovik::kuCharging)) << "58 frames in";
	Frames(3);
	EXPECT_FALSE(rxTovik.HasTovikFlag(ClientTovik::kuCharging)) << "over after 1.0 s";
	EXPECT_GT(rxTovik.GetCurrentPosition().z, 10.0f);
	Frames(13);
	EXPECT_LE(Flat(Velocity()), 8.0f + 1e-3f);
	EXPECT_NEAR(fCalories - m_pxServer->m_fTovikCalories, 100.0f, 7.0f) << "one charge, less the drain";
	EXPECT_EQ(PlayedCount(kuChargeSound), 1u);
}

// Charging on the floor the heading turns toward the stick's at most
// turn speed x pi/180 x 0.06 x dt a frame (0.00524 rad at 300 degrees/s and 60 fps), the short way
// across the seam, or takes the stick's when nearer; no stick, no turn. Flat speed 35, at least 1 m/s
// upward on the floor. The stick pulled back past -0.95 ends the charge; below 20 m/s it ends too.
TEST_F(Vand_TovikballPower, TheChargeSteersSlowlyTheShortWayAndEnds)
{
	ClientTovik& rxTovik = Roll();
	rxTovik.m_xMetrics.m_fPlayerTurnSpeed = 300.0f;
	Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	const f32 tau = 300.0f * (kfTestPi / 180.0f) * 0.06f / 60.0f;
	EXPECT_NEAR(tau, 0.00524f, 1e-5f);
	const struct
	{
		f32 m_fStick, m_fControlSpeed, m_fCharge, m_fDownward, m_fTurned, m_fVertical;
	} axCases[] = {
		{1.0f, 1.0f, 0.0f, 2.0f, tau, -1.0f},
		{-1.0f, 1.0f, 0.0f, -3.0f, -tau, -3.0f},
		{3.1f, 1.0f, -3.1f, 0.0f, -3.1f - tau, -1.0f},
		{-3.1f, 1.0f, 3.1f, 0.0f, 3.1f + tau, -1.0f},
		{0.003f, 1.0f, 0.0f, 0.0f, 0.003f, -1.0f},
		{2.0f, 0.0f, 0.5f, 0.0f, 0.5f, -1.0f},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << rxCase.m_fStick << " from " << rxCase.m_fCharge);
		ASSERT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
		rxTovik.m_fChargeTimer = 0.5f;
		rxTovik.m_fChargeEulerY = rxCase.m_fCharge;
		rxTovik.m_fControlOrientY = rxCase.m_fStick;
		rxTovik.m_fControlSpeed = rxCase.m_fControlSpeed;
		rxTovik.m_xControlDirection = Kelvo_Vector_2(0.0f, 1.0f);
		rxTovik.SetTovikFlag(ClientTovik::kuChargeRequested, false);
		rxTovik.m_pxDynamicObject->SetVelocities(V(0.0f, rxCase.m_fDownward, 30.0f), V(0.0f, 0.0f, 0.0f));
		rxTovik.UpdateTovikballCharge();
		EXPECT_TRUE(rxTovik.HasTovikFlag(ClientTovik::kuCharging));
		EXPECT_NEAR(rxTovik.m_fChargeEulerY, rxCase.m_fTurned, 1e-5f);
		const f32 phi = rxTovik.m_fChargeEulerY;
		EXPECT_TRUE(Test_Near(Velocity(), V(35.0f * std::sin(phi), rxCase.m_fVertical, 35.0f * std::cos(phi)), 1e-3f));
	}
	const struct
	{
		f32 m_fForward, m_fFlatSpeed;
		bool m_bGoesOn;
	} axEnds[] = {{-0.96f, 30.0f, false}, {-0.94f, 30.0f, true}, {0.0f, 19.9f, false}, {0.0f, 20.1f, true}};
	for (const auto& rxEnd : axEnds)
	{
		SCOPED_TRACE(testing::Message() << rxEnd.m_fForward << " at " << rxEnd.m_fFlatSpeed);
		rxTovik.m_fChargeTimer = 0.5f;
		rxTovik.m_xControlDirection = Kelvo_Vector_2(0.0f, rxEnd.m_fForward);
		rxTovik.m_pxDynamicObject->SetVelocities(V(0.0f, 0.0f, rxEnd.m_fFlatSpeed), V(0.0f, 0.0f, 0.0f));
		rxTovik.UpdateTovikballCharge();
		EXPECT_EQ(rxTovik.m_fChargeTimer > 0.0f, rxEnd.m_bGoesOn);
	}
}

// Off the floor the charge keeps 35 m/s with its own vertical speed while the drawn ball is within
// 0.5 of the ground (a ledge); higher up it loses 20 m/s each second along its whole velocity.
TEST_F(Vand_TovikballPower, OffTheFloorTheChargeHoldsNearTheGroundAndSlowsHigher)
{
	ClientTovik& rxTovik = Roll();
	ASSERT_TRUE(rxTovik.m_pxTovikBall && rxTovik.m_pxTovikBall->IsValid());
	Controls(0).m_uControlFlags = Vand_Player_ControlData::kuJump;
	Frames(4);
	Controls(0).m_uControlFlags = 0;
	ASSERT_FALSE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
	Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	const V xAt = rxTovik.GetCurrentPosition();
	const Kelvo_Matrix_3x3 xUnturned(1, 0, 0, 0, 1, 0, 0, 0, 1);
	const struct
	{
		f32 m_fBallHeight;
		V m_xAfter;
	} axCases[] = {
		{0.3f, V(0.0f, -4.0f, 35.0f)},
		{3.0f, V(0.0f, -4.0f, 30.0f) * ((std::sqrt(916.0f) - 20.0f / 60.0f) / std::sqrt(916.0f))},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fBallHeight);
		// The drawn ball's place gives its height above the ground.
		rxTovik.m_pxTovikBall->Render(V(xAt.x, -rxCase.m_fBallHeight, xAt.z), xUnturned, 2000, 0.0f);
		rxTovik.m_fChargeTimer = 0.5f;
		rxTovik.m_fChargeEulerY = 0.0f;
		rxTovik.m_fControlSpeed = 0.0f;
		rxTovik.m_xControlDirection = Kelvo_Vector_2(0.0f, 0.0f);
		rxTovik.m_pxDynamicObject->SetVelocities(V(0.0f, -4.0f, 30.0f), V(0.0f, 0.0f, 0.0f));
		rxTovik.UpdateTovikballCharge();
		EXPECT_TRUE(Test_Near(Velocity(), rxCase.m_xAfter, 1e-3f));
	}
}

// A slam from the air goes straight down at 50 m/s without spin and costs 100; landing it damages
// what lies within 4 m, stops the ball dead, plays its sound and sets off its effect at the soft
// ball's floor point; the drawn ball's squash then reads 0, 1 from 0.05 s to 0.35 s, and eases to 0
// by 0.47 s.
TEST_F(Vand_TovikballPower, ASlamDropsLandsDeadDamagesAndSquashes)
{
	ClientTovik& rxTovik = Roll();
	const V xStart = rxTovik.GetCurrentPosition();
	Target xNear(5000, xStart + V(3.0f, 0.0f, 0.0f), true), xFar(5001, xStart + V(0.0f, 0.0f, -6.0f), true);
	Controls(0).m_uControlFlags = Vand_Player_ControlData::kuJump;
	Frames(10);
	Controls(0).m_uControlFlags = 0;
	ASSERT_FALSE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
	const f32 fCalories = m_pxServer->m_fTovikCalories;
	PressPower();
	EXPECT_TRUE(rxTovik.HasTovikFlag(ClientTovik::kuSlamming));
	EXPECT_FALSE(rxTovik.HasTovikFlag(ClientTovik::kuCharging));
	u32 uFrames = 0;
	while (rxTovik.HasTovikFlag(ClientTovik::kuSlamming) && uFrames++ < 60)
	{
		// Until the frame after the step that met the floor (and bounced).
		if (!rxTovik.m_pxDynamicObject->IsInContactWithFloor())
		{
			EXPECT_GE(Velocity().y, 40.0f) << "falling fast";
		}
		Frames(1);
	}
	ASSERT_FALSE(rxTovik.HasTovikFlag(ClientTovik::kuSlamming));
	EXPECT_LT(uFrames, 10u);
	EXPECT_EQ(Interactions(VAND_INTERACTION_TOVIK_FATBALLSLAM), 1u);
	EXPECT_NEAR(fCalories - m_pxServer->m_fTovikCalories, 100.0f, 1.0f);
	EXPECT_EQ(PlayedCount(kuSlamSound), 1u);
	EXPECT_EQ(Damaged(), std::vector<u32>{5000});
	EXPECT_NEAR(rxTovik.m_fSlamSquishTimer, 0.35f - 1.0f / 60.0f, 1e-4f);
	const Kelvo_PFX_Effect_Template* pxTemplate = Kelvo_PFX_System::GetEffectTempByHash(kuSlamEffect);
	const Kelvo_PFX_Entity_Effect* pxEffect = nullptr;
	for (u32 uID = 1; uID < 4096 && !pxEffect; ++uID)
		if (const Kelvo_PFX_Entity_Effect* px = Kelvo_PFX_System::s_xHandler.GetEntityEffect(uID); px && px->m_pxTemplate == pxTemplate)
			pxEffect = px;
	ASSERT_NE(pxEffect, nullptr);
	EXPECT_NEAR(pxEffect->m_xPosition.y, 0.0f, 0.05f) << "on the floor";
	EXPECT_NEAR(Flat(pxEffect->m_xPosition - rxTovik.GetCurrentPosition()), 0.0f, 0.3f);
	EXPECT_EQ(pxEffect->m_usPFXFlags & 0xFF, 15);

	// The squash over the next half second, a hundredth at a time from the landing.
	Kelvo_Timers::s_fGameTime = 0.01f;
	const struct
	{
		f32 m_fAfter, m_fSquash;
	} axSquash[] = {{0.04f, 0.0f}, {0.06f, 1.0f}, {0.34f, 1.0f}, {0.41f, 0.5f}, {0.47f, 0.0f}};
	rxTovik.m_fSlamSquishTimer = 0.35f;
	f32 fAfter = 0.0f;
	for (const auto& rxCase : axSquash)
	{
		while (fAfter < rxCase.m_fAfter - 0.005f)
		{
			rxTovik.UpdateTovikballSlam();
			fAfter += 0.01f;
		}
		EXPECT_NEAR(rxTovik.m_fSlamSquishCoefficient, rxCase.m_fSquash, 0.1f) << rxCase.m_fAfter;
	}
	EXPECT_TRUE(Test_Near(Velocity(), V(0.0f, 0.0f, 0.0f)));
}

// Contact damage within 3 m each frame the ball went faster than 14 m/s over its last step, charging
// or not, and every frame of the fire ball even at rest.
TEST_F(Vand_TovikballPower, TheBallDamagesWithinThreeMetresWhenFastOrOnFire)
{
	ClientTovik& rxTovik = Roll();
	m_pxServer->m_iTovikballSpeedControl = 3; // a limit of 40 m/s, sent on to the client
	const struct
	{
		f32 m_fSpeed;
		VAND_TOVIK_STATE m_eForm;
		bool m_bHits;
	} axCases[] = {{15.0f, VAND_TOVIK_FAT_BALL, true}, {13.0f, VAND_TOVIK_FAT_BALL, false}, {0.0f, VAND_TOVIK_FIRE_BALL, true}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fSpeed);
		const V xAt = rxTovik.m_pxDynamicObject->GetPosition();
		Target xNear(5000, V(xAt.x + 1.5f, 0.0f, xAt.z), true);
		// Two frames, so that a physics step has run at the speed.
		for (u32 f = 0; f < 2; ++f)
		{
			rxTovik.m_pxDynamicObject->SetVelocities(V(0.0f, 0.0f, -rxCase.m_fSpeed), V(0.0f, 0.0f, 0.0f));
			Frames(1);
		}
		g_axDamage.clear();
		rxTovik.m_eBallState = rxCase.m_eForm;
		rxTovik.UpdateTovikballCharge();
		rxTovik.m_eBallState = VAND_TOVIK_FAT_BALL;
		Frames(1);
		EXPECT_EQ(Damaged(), rxCase.m_bHits ? std::vector<u32>{5000} : std::vector<u32>{});
		rxTovik.m_pxDynamicObject->SetVelocities(V(0.0f, 0.0f, 0.0f), V(0.0f, 0.0f, 0.0f));
		Frames(30);
	}
}
