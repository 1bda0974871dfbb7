// The gummi ball in a running level: the tank drive's ramp and dead zone, the turn, the shot with its
// lock cone (across the heading seam too), its projectile and cost messages and effect, the blast and
// its request, and the form model's air, landing, action and driving rows.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_TovikballLevelTest.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Particles.h"

namespace
{
constexpr u32 kuGumEffect = 0xFC1F9361;
constexpr u32 kuRows_TovikGummi = 32;

// The shots and costs the server twin received.
std::vector<Vand_Msg_CreateProjectile> g_axShots;
std::vector<std::pair<f32, u32>> g_axCosts;
bool RecordShotsAndCosts(const Kelvo_Message* pxMsg)
{
	if (pxMsg->To != 2000)
		return false;
	if (pxMsg->GetMsgID() == Vand_Msg_CreateProjectile::MSG_ID && pxMsg->GetDataSize() == sizeof(Vand_Msg_CreateProjectile))
		g_axShots.push_back(*static_cast<const Vand_Msg_CreateProjectile*>(pxMsg->GetData()));
	if (pxMsg->GetMsgID() == Vand_Msg_TovikResource::MSG_ID && pxMsg->GetDataSize() == sizeof(Vand_Msg_TovikResource))
	{
		const auto* pxCost = static_cast<const Vand_Msg_TovikResource*>(pxMsg->GetData());
		g_axCosts.push_back({pxCost->m_fAmount, pxCost->m_eBallState});
	}
	return false;
}
} // namespace

class Vand_TovikGummi : public Vand_Tovikball
{
protected:
	typedef Kelvo_Matrix_3x3 M;

	void TearDown() override
	{
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = m_pfnSavedHook;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Vand_Tovikball::TearDown();
	}
	// Tovik as the gummi ball on the floor at the origin with plenty of gummi, the form model and its
	// table, the gum effect's template, and the shots and costs he sends recorded.
	ClientTovik& Drive()
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		ClientTovik& rxTovik = StartTovik(V(0.0f, 0.0f, 0.0f), Vand_TovikballLevel::WriteFormModels);
		if (!Kelvo_PFX_System::GetEffectTempByHash(kuGumEffect))
			Test_AddEffectTemplate(kuGumEffect);
		m_pxServer->m_fGummi = 1000.0f;
		m_pxServer->ChangeBallState(VAND_TOVIK_GUMMI, true);
		Frames(40);
		EXPECT_EQ(rxTovik.m_eBallState, VAND_TOVIK_GUMMI);
		EXPECT_NE(rxTovik.m_pxHeliumBall, nullptr);
		EXPECT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
		g_axShots.clear();
		g_axCosts.clear();
		m_pfnSavedHook = Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity;
		Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = RecordShotsAndCosts;
		return rxTovik;
	}
	// One call of the frame's dynamics at dt with the stick (x across, y forward), look and buttons.
	void Step(f32 dt, f32 fAcross, f32 fForward, f32 fLook = 0.0f, bool bShoot = false, bool bBlast = false)
	{
		ClientTovik& rxTovik = *m_pxClient;
		Kelvo_Timers::s_fGameTime = dt;
		const f32 fSpeed = std::sqrt(fAcross * fAcross + fForward * fForward);
		rxTovik.m_xControlDirection = fSpeed > 0.0f ? Kelvo_Vector_2(fAcross / fSpeed, fForward / fSpeed) : Kelvo_Vector_2(0, 0);
		rxTovik.m_fControlSpeed = fSpeed;
		rxTovik.m_fControlLookHorizontal = fLook;
		rxTovik.SetTovikFlag(ClientTovik::kuGummiShoot, bShoot);
		rxTovik.SetTovikFlag(ClientTovik::kuGummiBlast, bBlast);
		rxTovik.UpdateGummiDynamics();
		rxTovik.SetTovikFlag(ClientTovik::kuGummiShoot, false);
		rxTovik.SetTovikFlag(ClientTovik::kuGummiBlast, false);
	}
	// The ball drawn facing the heading, no one-shot playing.
	void Face(f32 fHeading)
	{
		M xTurn;
		Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(xTurn);
		m_pxClient->m_xShapeInstance.SetNewPosAndOri(m_pxClient->m_pxDynamicObject->GetPosition(), xTurn);
		m_pxClient->m_uHeliumOneShotAnim = 0;
	}
	f32 DrawnHeading() const
	{
		Kelvo_Euler_3 E;
		E.FromMatrix(m_pxClient->m_xShapeInstance.m_xOri);
		return E.y;
	}
	Kelvo_AnimationController_Animation* Playing(u32 uRow) const
	{
		auto* const* ppx = m_pxClient->m_pxHeliumBall->m_xControllerAnimationContainer.GetDataByHash(
			Kelvo_GetHashID(Vand_TovikballLevel::FormClip("gummi", uRow, 0).c_str()), true);
		return ppx ? *ppx : nullptr;
	}
	// The rows whose clip plays on the model, after its controllers were cleared before the step.
	std::vector<u32> RowsPlaying() const
	{
		std::vector<u32> auRows;
		for (u32 uRow = 0; uRow < kuRows_TovikGummi; ++uRow)
			if (Playing(uRow))
				auRows.push_back(uRow);
		return auRows;
	}
	// The places of the live gum effects.
	std::vector<V> GumEffects() const
	{
		std::vector<V> axAt;
		const Kelvo_PFX_Effect_Template* pxTemplate = Kelvo_PFX_System::GetEffectTempByHash(kuGumEffect);
		for (u32 uID = 1; uID < 4096; ++uID)
			if (const Kelvo_PFX_Entity_Effect* px = Kelvo_PFX_System::s_xHandler.GetEntityEffect(uID); px && px->m_pxTemplate == pxTemplate)
				axAt.push_back(px->m_xPosition);
		return axAt;
	}

	Kelvo_Entity_System::DeliverHook m_pfnSavedHook = nullptr;
	f32 m_fSavedGameTime = 0.0f;
};

// Full stick forward ramps the speed at 4 m/s2 toward 8 m/s along the ball's facing, closing the last 4
// m/s by what is left each second; pulled back it goes to -8. A forward part below 0.2 sets no target
// and the ball slows at up to 4 m/s2. The turn is RoT x t x dt,
// t half of the stick's across part plus the look, nothing below 0.2.
TEST_F(Vand_TovikGummi, TheTankDriveRampsToEightAndTurnsByTheStickAndLook)
{
	ClientTovik& rxTovik = Drive();
	Face(0.5f);
	rxTovik.m_fGummiSpeed = 0.0f;
	for (u32 i = 0; i < 10; ++i)
		Step(0.1f, 0.0f, 1.0f);
	EXPECT_NEAR(rxTovik.m_fGummiSpeed, 4.0f, 1e-4f);
	for (u32 i = 0; i < 30; ++i)
		Step(0.1f, 0.0f, 1.0f);
	EXPECT_GT(rxTovik.m_fGummiSpeed, 7.5f);
	EXPECT_LE(rxTovik.m_fGummiSpeed, 8.0f);
	// A forward part of 0.19 targets nothing: down 4 m/s2 while 4 or more off the target, then by
	// what is left a second.
	rxTovik.m_fGummiSpeed = 8.0f;
	for (u32 i = 0; i < 5; ++i)
		Step(0.1f, 0.0f, 0.19f);
	EXPECT_NEAR(rxTovik.m_fGummiSpeed, 6.0f, 1e-4f);
	for (u32 i = 0; i < 5; ++i)
		Step(0.1f, 0.0f, 0.19f);
	EXPECT_NEAR(rxTovik.m_fGummiSpeed, 4.0f, 1e-4f);
	for (u32 i = 0; i < 5; ++i)
		Step(0.1f, 0.0f, 0.19f);
	EXPECT_NEAR(rxTovik.m_fGummiSpeed, 4.0f * std::pow(0.9f, 5.0f), 1e-3f);
	for (u32 i = 0; i < 60; ++i)
		Step(0.1f, 0.0f, -1.0f);
	EXPECT_LT(rxTovik.m_fGummiSpeed, -7.5f);
	EXPECT_GE(rxTovik.m_fGummiSpeed, -8.0f);

	const struct
	{
		f32 m_fAcross, m_fLook, m_fTurn;
	} axTurns[] = {{1.0f, 0.0f, 2.0f * 0.5f * 0.1f}, {0.3f, 0.0f, 0.0f}, {0.0f, 0.5f, 2.0f * 0.25f * 0.1f},
				   {-1.0f, -1.0f, -2.0f * 1.0f * 0.1f}, {1.0f, -1.0f, 0.0f}};
	for (const auto& rxTurn : axTurns)
	{
		SCOPED_TRACE(testing::Message() << rxTurn.m_fAcross << " look " << rxTurn.m_fLook);
		Face(0.5f);
		Step(0.1f, rxTurn.m_fAcross, 0.0f, rxTurn.m_fLook);
		EXPECT_NEAR(DrawnHeading(), 0.5f + rxTurn.m_fTurn, 1e-4f);
		EXPECT_NEAR(rxTovik.m_fOrientY, 0.5f + rxTurn.m_fTurn, 1e-4f);
	}
}

// Driven by the stick through whole frames, the actor body goes where the ball faces at the ramped
// speed: forward held for 1.5 s moves it about 4.5 m (the ramp's 4 m/s2).
TEST_F(Vand_TovikGummi, TheBodyDrivesAlongTheFacingThroughTheFrames)
{
	ClientTovik& rxTovik = Drive();
	const V xStart = rxTovik.m_pxDynamicObject->GetPosition();
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 1.0f);
	Frames(90);
	const V xForward = rxTovik.m_pxDynamicObject->GetPosition() - xStart;
	EXPECT_GT(rxTovik.m_fGummiSpeed, 5.5f);
	EXPECT_NEAR(Flat(xForward), 4.5f, 0.5f);
	EXPECT_NEAR(std::atan2(xForward.x, xForward.z), rxTovik.m_fOrientY, 0.05f) << "along the facing";
	EXPECT_NEAR(Velocity().z * std::cos(rxTovik.m_fOrientY) + Velocity().x * std::sin(rxTovik.m_fOrientY),
				rxTovik.m_fGummiSpeed, 0.2f);
	Controls(0).m_xDirection = Kelvo_Vector_2(0.0f, 0.0f);
}

// The shot for 50 gummi or more: a kind-14 projectile from 1.5 up and 0.5 ahead along the facing at
// speed and power 1, at the lock when it lies within 0.35 rad across and 0.17 up (the headings compared
// the short way over the seam), else at nobody; its effect at the start, then 50 gummi reported.
TEST_F(Vand_TovikGummi, TheShotCarriesTheLockOnlyWithinItsConeAndCostsFifty)
{
	ClientTovik& rxTovik = Drive();
	const struct
	{
		const char* m_szCase;
		f32 m_fGummi, m_fHeading, m_fTargetAngle, m_fTargetPitch;
		u32 m_uLocked;
		bool m_bFires;
		u32 m_uTarget;
	} axCases[] = {
		{"0.3 across, 0.1 up", 50.0f, 1.0f, 1.3f, 0.1f, 5000, true, 5000},
		{"0.4 across", 50.0f, 1.0f, 0.6f, 0.1f, 5000, true, 999},
		{"0.2 up", 50.0f, 1.0f, 1.3f, 0.2f, 5000, true, 999},
		{"across the seam", 60.0f, 3.1f, -3.1f, 0.0f, 5000, true, 5000},
		{"no lock", 60.0f, 1.0f, 1.0f, 0.0f, 999, true, 999},
		{"49.9 gummi", 49.9f, 1.0f, 1.0f, 0.0f, 5000, false, 0},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		Face(rxCase.m_fHeading);
		rxTovik.m_fGummiSpeed = 0.0f;
		rxTovik.m_fGummi = rxCase.m_fGummi;
		rxTovik.m_uLockedGuid = rxCase.m_uLocked;
		rxTovik.m_fTargetAngle = rxCase.m_fTargetAngle;
		rxTovik.m_fTargetPitch = rxCase.m_fTargetPitch;
		g_axShots.clear();
		g_axCosts.clear();
		const std::vector<V> axEffectsBefore = GumEffects();
		const V p = rxTovik.GetCurrentPosition();
		Step(1e-6f, 0.0f, 0.0f, 0.0f, true);
		const std::vector<V> axEffects = GumEffects();
		rxTovik.m_uLockedGuid = 999;
		Frames(1);
		if (!rxCase.m_bFires)
		{
			EXPECT_TRUE(g_axShots.empty());
			EXPECT_TRUE(g_axCosts.empty());
			EXPECT_EQ(axEffects.size(), axEffectsBefore.size());
			continue;
		}
		ASSERT_EQ(g_axShots.size(), 1u);
		const Vand_Msg_CreateProjectile& rxShot = g_axShots[0];
		EXPECT_EQ(u32(rxShot.m_eType), u32(VAND_PROJECTILE_GUMMI));
		EXPECT_EQ(u32(rxShot.m_uTargetGuid), rxCase.m_uTarget);
		const f32 h = rxCase.m_fHeading;
		const V xAhead(std::sin(h), 0.0f, std::cos(h));
		EXPECT_TRUE(Test_Near(rxShot.m_xDirection.Get(), xAhead, 1e-4f));
		EXPECT_TRUE(Test_Near(rxShot.m_xPosition.Get(), p + V(0.0f, -1.5f, 0.0f) + xAhead * 0.5f, 1e-3f));
		EXPECT_EQ(f32(rxShot.m_fSpeed), 1.0f);
		EXPECT_EQ(f32(rxShot.m_fPower), 1.0f);
		ASSERT_EQ(g_axCosts.size(), 1u);
		EXPECT_EQ(g_axCosts[0].first, 50.0f);
		EXPECT_EQ(g_axCosts[0].second, u32(VAND_TOVIK_GUMMI));
		ASSERT_EQ(axEffects.size(), axEffectsBefore.size() + 1);
		bool bAtStart = false;
		for (const V& x : axEffects)
			bAtStart |= Test_Near(x, rxShot.m_xPosition.Get(), 1e-3f);
		EXPECT_TRUE(bAtStart);
	}
}

// The blast for 100 gummi or more: its effect 1 m up, the request bit for the command (the server
// deducts it, no cost message), a one-shot of row 10 still or 11 moving with the blast flag that holds
// off the next shot; 99.9 does nothing.
TEST_F(Vand_TovikGummi, TheBlastAsksTheServerAndPlaysOnce)
{
	ClientTovik& rxTovik = Drive();
	const struct
	{
		f32 m_fGummi, m_fSpeed;
		bool m_bBlasts;
		u32 m_uRow;
	} axCases[] = {{99.9f, 0.0f, false, 0}, {100.0f, 0.0f, true, 10}, {100.0f, 2.0f, true, 11}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << rxCase.m_fGummi << " at " << rxCase.m_fSpeed);
		Face(0.0f);
		rxTovik.m_pxHeliumBall->DestroyAllControllers();
		rxTovik.m_fGummi = rxCase.m_fGummi;
		rxTovik.m_fGummiSpeed = rxCase.m_fSpeed;
		g_axCosts.clear();
		const size_t uEffects = GumEffects().size();
		Step(1e-6f, 0.0f, rxCase.m_fSpeed > 0.0f ? 1.0f : 0.0f, 0.0f, false, true);
		EXPECT_EQ(rxTovik.HasTovikFlag(ClientTovik::kuRequestGummiBlast), rxCase.m_bBlasts);
		EXPECT_EQ(GumEffects().size(), uEffects + (rxCase.m_bBlasts ? 1 : 0));
		if (rxCase.m_bBlasts)
		{
			ASSERT_NE(Playing(rxCase.m_uRow), nullptr);
			EXPECT_EQ(rxTovik.m_uHeliumOneShotAnim, Playing(rxCase.m_uRow)->m_uControllerHash);
			EXPECT_NE(Playing(rxCase.m_uRow)->m_uFlags & 0x01000000u, 0u);
			EXPECT_EQ(Playing(rxCase.m_uRow)->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 0u);
			bool bAbove = false;
			for (const V& x : GumEffects())
				bAbove |= Test_Near(x, rxTovik.GetCurrentPosition() + V(0.0f, -1.0f, 0.0f), 1e-3f);
			EXPECT_TRUE(bAbove);
			// The blast's one-shot holds off a shot.
			rxTovik.m_fGummi = 500.0f;
			g_axShots.clear();
			Step(1e-6f, 0.0f, 0.0f, 0.0f, true);
		}
		rxTovik.SetTovikFlag(ClientTovik::kuRequestGummiBlast, false);
		Frames(1);
		EXPECT_TRUE(g_axShots.empty());
		EXPECT_TRUE(g_axCosts.empty());
	}
	// Through the command: the server twin pays for the blast.
	Face(0.0f);
	rxTovik.m_fGummi = 500.0f;
	const f32 fServerGummi = m_pxServer->m_fGummi;
	Controls(0).m_uControlFlags |= Vand_Player_ControlData::kuGummiBlast;
	Frames(2);
	Controls(0).m_uControlFlags &= ~Vand_Player_ControlData::kuGummiBlast;
	Frames(1);
	EXPECT_NEAR(fServerGummi - m_pxServer->m_fGummi, 100.0f, 1e-3f);
}

// The driving rows by speed and turn (3 and 4 reversed backwards), 7 in the air with the speed held at
// 0, and 6 once on the first floor frame after the air unless a one-shot plays.
TEST_F(Vand_TovikGummi, TheRowsFollowTheDriveTheAirAndTheLanding)
{
	ClientTovik& rxTovik = Drive();
	const struct
	{
		f32 m_fSpeed, m_fAcross;
		u32 m_uRow;
		bool m_bReversed;
	} axCases[] = {{0.0f, 0.0f, 0, false}, {0.0f, -1.0f, 1, false}, {0.0f, 1.0f, 2, false}, {0.4f, 1.0f, 2, false},
				   {2.0f, 0.0f, 3, false},  {-2.0f, 0.0f, 3, true},  {5.0f, 1.0f, 4, false},  {-5.0f, 0.0f, 4, true}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << rxCase.m_fSpeed << " across " << rxCase.m_fAcross);
		Face(0.0f);
		rxTovik.m_pxHeliumBall->DestroyAllControllers();
		rxTovik.m_fGummiSpeed = rxCase.m_fSpeed;
		const f32 fForward = rxCase.m_fSpeed > 0.0f ? 1.0f : rxCase.m_fSpeed < 0.0f ? -1.0f : 0.0f;
		Step(1e-6f, rxCase.m_fAcross, fForward);
		EXPECT_EQ(RowsPlaying(), std::vector<u32>{rxCase.m_uRow});
		ASSERT_NE(Playing(rxCase.m_uRow), nullptr);
		EXPECT_EQ((Playing(rxCase.m_uRow)->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED) != 0, rxCase.m_bReversed);
		EXPECT_NE(Playing(rxCase.m_uRow)->m_uFlags & KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING, 0u);
	}

	// Up in the air and down again.
	Face(0.0f);
	rxTovik.m_pxDynamicObject->TeleportTo(rxTovik.m_pxDynamicObject->GetPosition() + V(0.0f, -2.0f, 0.0f));
	Frames(2);
	ASSERT_FALSE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
	rxTovik.m_fGummiSpeed = 3.0f;
	rxTovik.m_pxHeliumBall->DestroyAllControllers();
	Step(1e-6f, 0.0f, 1.0f);
	EXPECT_NEAR(rxTovik.m_fGummiSpeed, 0.0f, 1e-5f) << "from 0 again, one tiny step on";
	EXPECT_EQ(RowsPlaying(), std::vector<u32>{7});
	u32 uFrames = 0;
	while (!rxTovik.m_pxDynamicObject->IsInContactWithFloor() && uFrames++ < 120)
		Frames(1);
	ASSERT_TRUE(rxTovik.m_pxDynamicObject->IsInContactWithFloor());
	Frames(1); // the client's frame that finds the floor
	ASSERT_NE(Playing(6), nullptr) << "landed";
	EXPECT_EQ(rxTovik.m_uHeliumOneShotAnim, Playing(6)->m_uControllerHash);
}
