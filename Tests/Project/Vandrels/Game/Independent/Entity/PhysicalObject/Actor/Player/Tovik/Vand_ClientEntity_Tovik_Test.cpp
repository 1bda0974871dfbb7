// The client half of the first character: its console variables, the client update it follows (bad
// modes and forms included), the deferred and immediate form changes, its input step and jump, the
// command's tail, the form queries and a clean destruction.
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Message_Tovik_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_Console.h"

namespace
{
typedef Vand_ClientEntity_Tovik Tovik;
typedef Vand_Player_ControlData CD;
typedef Vand_ClientEntity_Tovik_CommandMessage TovikCommand;
constexpr u32 kuClientTovikGuid = 2000;

class Vand_ClientTovik : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = 0;
		m_pxLocal = std::make_unique<Vand_Player>(1000);
		m_pxLocal->SetLocalPlayerIndex(0);
		m_pxTovik = std::make_unique<Tovik>(kuClientTovikGuid);
	}
	void TearDown() override
	{
		m_pxTovik.reset();
		m_pxLocal.reset();
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Vand_ServerPlayerTest::TearDown();
	}

	// A client update with the form, resources and modes.
	static Vand_Message_Tovik_ClientUpdate Update(u32 eForm, f32 fCalories, f32 fHelium, f32 fGummi, s32 iToggle, s32 iSpeed,
												  s32 iCalorie)
	{
		Vand_Message_Tovik_ClientUpdate xUpdate{};
		xUpdate.m_fTovikCalories = fCalories;
		xUpdate.m_fHelium = fHelium;
		xUpdate.m_fGummi = fGummi;
		xUpdate.m_eBallState = eForm;
		xUpdate.m_iTovikballToggleControl = iToggle;
		xUpdate.m_iTovikballSpeedControl = iSpeed;
		xUpdate.m_iTovikballCalorieControl = iCalorie;
		return xUpdate;
	}
	bool Receive(const Vand_Message_Tovik_ClientUpdate& rxUpdate) { return Deliver(*m_pxTovik, 90, Payload(rxUpdate)); }

	std::unique_ptr<Vand_Player> m_pxLocal;
	std::unique_ptr<Tovik> m_pxTovik;
	u32 m_uSavedUpgrades = 0;
};
} // namespace

// The seventeen variables of the client with their defaults, the server's eight and the soft ball's
// four.
TEST_F(Vand_ClientTovik, TheConsoleVariablesAreRegisteredWithTheirDefaults)
{
	Tovik::AddConsoleCommands();
	Vand_ServerEntity_Tovik::AddConsoleCommands();
	Vand_Tovik_Tovikball::AddConsoleCommands();
	const struct
	{
		const char* m_szName;
		const char* m_szShown;
	} axVariables[] = {
		{"WiiControls.Experimental.UseTilt", "false"},
		{"TovikBall.SlamDamageRadius", "4.000000"},
		{"TovikBall.SlamVelocity", "50.000000"},
		{"TovikBall.MaxSpeed", "8.000000"},
		{"TovikBall.Gummi.Speed", "8.000000"},
		{"TovikBall.Gummi.Acceleration", "4.000000"},
		{"TovikBall.Gummi.RoT", "2.000000"},
		{"TovikBall.Gummi.MaxShotElevation", "0.170000"},
		{"TovikBall.Gummi.MaxShotAngle", "0.350000"},
		{"TovikBall.Gummi.ShotCost", "50.000000"},
		{"TovikBall.Gummi.BlastCost", "100.000000"},
		{"TovikBall.Gummi.MinLockRange", "15.000000"},
		{"WiiMoments.TovikBall.SpeedMultiplier", "1.800000"},
		{"WiiMoments.TovikBall.Gravity", "3.500000"},
		{"WiiMoments.TovikBall.MaxAcceleration", "70.000000"},
		{"WiiMoments.TovikBall.MinControlSpeed", "0.100000"},
		{"WiiMoments.TovikBall.EnableNewDynamics", "true"},
		{"TovikBall.UnlimitedCalories", "false"},
		{"TovikBall.Gummi.UnlimitedGummiCalories", "false"},
		{"TovikBall.UnlimitedHelium", "false"},
		{"TovikBall.CaloriesLostPerHPDamageTaken", "10.000000"},
		{"TovikBall.HeliumLostPerHPDamageTaken", "0.050000"},
		{"TovikBall.Gummi.GummiCaloriesLostPerHPDamageTaken", "5.000000"},
		{"TovikBall.Gummi.BlastRadius", "5.000000"},
		{"TovikBall.Gummi.BlastDamage", "100.000000"},
		{"TovikBall.RenderSprings", "false"},
		{"TovikBall.RenderRadials", "false"},
		{"TovikBall.RenderSkin", "true"},
		{"TovikBall.UseEnvCache", "true"},
	};
	for (const auto& c : axVariables)
		EXPECT_EQ(Test_ConsoleRun(c.m_szName), std::vector<std::string>{std::string(c.m_szName) + ": " + c.m_szShown});
	// Ranges: the gummi speed stops at 20.
	Test_ConsoleRun("TovikBall.Gummi.Speed 50");
	EXPECT_LE(Tovik::s_fGummiSpeed, 20.0f);
	Kelvo_CommandConsole::Reset();
	Tovik::s_fGummiSpeed = 8.0f;
	bool bExecuted = true;
	Test_ConsoleRun("TovikBall.MaxSpeed 3", &bExecuted);
	EXPECT_FALSE(bExecuted) << "removed at the reset";
}

// Resources and modes are taken from every update; the same form changes nothing; a speed mode
// outside the table and a form outside the five are ignored.
TEST_F(Vand_ClientTovik, TheClientUpdateAppliesResourcesAndModes)
{
	EXPECT_TRUE(Receive(Update(VAND_TOVIK_ON_FOOT, 120.0f, 0.5f, 30.0f, 2, 3, 2)));
	EXPECT_EQ(m_pxTovik->GetCalories(), 120.0f);
	EXPECT_EQ(m_pxTovik->m_fHelium, 0.5f);
	EXPECT_EQ(m_pxTovik->m_fGummi, 30.0f);
	EXPECT_EQ(m_pxTovik->GetTovikballToggleControl(), 2);
	EXPECT_EQ(m_pxTovik->m_iTovikballSpeedControl, 3);
	EXPECT_EQ(m_pxTovik->m_iTovikballCalorieControl, 2);
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	for (s32 iBad : {4, -1})
	{
		Receive(Update(VAND_TOVIK_ON_FOOT, 120.0f, 0.5f, 30.0f, 0, iBad, 7));
		EXPECT_EQ(m_pxTovik->m_iTovikballSpeedControl, 3);
		EXPECT_EQ(m_pxTovik->m_iTovikballCalorieControl, 7);
	}
	Receive(Update(9, 120.0f, 0.5f, 30.0f, 0, 2, 1));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	// A short update is none.
	EXPECT_TRUE(Deliver(*m_pxTovik, 90, std::vector<u8>(144, 0)));
	EXPECT_EQ(m_pxTovik->GetCalories(), 120.0f);
}

// Leaving the helium ball waits one update for its leaving animation (none here, so the next update
// completes it); deactivation changes at once.
TEST_F(Vand_ClientTovik, LeavingTheHeliumBallWaitsForTheNextUpdate)
{
	Receive(Update(VAND_TOVIK_HELIUM_BALL, 0.0f, 1.0f, 0.0f, 1, 2, 1));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_HELIUM_BALL);
	EXPECT_EQ(m_pxTovik->m_eLastBallState, VAND_TOVIK_HELIUM_BALL);
	Receive(Update(VAND_TOVIK_ON_FOOT, 0.0f, 0.0f, 0.0f, 1, 2, 1));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_HELIUM_BALL);
	EXPECT_TRUE(m_pxTovik->HasTovikFlag(Tovik::kuLeavingBallState));
	Receive(Update(VAND_TOVIK_ON_FOOT, 0.0f, 0.0f, 0.0f, 1, 2, 1));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	EXPECT_FALSE(m_pxTovik->HasTovikFlag(Tovik::kuLeavingBallState));
	EXPECT_EQ(m_pxTovik->m_eLastBallState, VAND_TOVIK_HELIUM_BALL) << "never reset";

	Receive(Update(VAND_TOVIK_GUMMI, 0.0f, 0.0f, 50.0f, 1, 2, 1));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_GUMMI);
	EXPECT_TRUE(m_pxTovik->GetHardLockCameraBehind());
	EXPECT_FLOAT_EQ(m_pxTovik->GetCameraPitchBias(), -0.3926991f);
	Deliver(*m_pxTovik, Tovik::MSG_DEACTIVATE);
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	EXPECT_FALSE(m_pxTovik->GetHardLockCameraBehind());
	EXPECT_EQ(m_pxTovik->GetCameraPitchBias(), 0.0f);
}

// The fat ball from an update: entered at once, and a gain in a ball form is the only change the
// gain sound follows (no event in the test, so only the value shows). Going on foot mid-charge and
// mid-squash leaves both at rest, so that the ball formed again neither squashes nor charges.
TEST_F(Vand_ClientTovik, TheFatBallIsEnteredAtOnce)
{
	Receive(Update(VAND_TOVIK_FAT_BALL, 100.0f, 0.0f, 0.0f, 1, 2, 1));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_FAT_BALL);
	EXPECT_FALSE(m_pxTovik->HasTovikFlag(Tovik::kuTovikballStationary));
	EXPECT_EQ(m_pxTovik->GetCalories(), 100.0f);
	m_pxTovik->m_fChargeTimer = 0.5f;
	m_pxTovik->m_fSlamSquishTimer = 0.2f;
	m_pxTovik->m_fSlamSquishCoefficient = 1.0f;
	Receive(Update(VAND_TOVIK_ON_FOOT, 90.0f, 0.0f, 0.0f, 1, 2, 1));
	EXPECT_EQ(m_pxTovik->m_eBallState, VAND_TOVIK_ON_FOOT);
	EXPECT_EQ(m_pxTovik->m_fChargeTimer, -0.2f);
	EXPECT_EQ(m_pxTovik->m_fSlamSquishTimer, -0.12f);
	EXPECT_EQ(m_pxTovik->m_fSlamSquishCoefficient, 0.0f);
	EXPECT_FALSE(m_pxTovik->HasTovikFlag(Tovik::kuCharging));
}

// The gummi hit message only counts in the gummi form.
TEST_F(Vand_ClientTovik, AGummiHitOutsideTheGummiIsIgnored)
{
	Vand_Msg_GummiHit xHit{};
	xHit.m_fHeading = 0.0f;
	xHit.m_fAmount = 200.0f;
	Receive(Update(VAND_TOVIK_HELIUM_BALL, 0.0f, 1.0f, 0.0f, 1, 2, 1));
	EXPECT_TRUE(Deliver(*m_pxTovik, Vand_Msg_GummiHit::MSG_ID, Payload(xHit)));
	EXPECT_FALSE(m_pxTovik->HasTovikFlag(Tovik::kuGummiFlinching));
	EXPECT_TRUE(Deliver(*m_pxTovik, Vand_Msg_GummiHit::MSG_ID));
}

// The three requests need their upgrade and a free character (no move, or the melee idle); no
// owner changes nothing; a ball form asks no punch, the gummi no jump.
TEST_F(Vand_ClientTovik, TheInputStepAsksForFormsOnlyWithTheUpgradeAndFree)
{
	CD& rxControl = m_pxLocal->m_xControlData;
	rxControl.m_uControlFlags = CD::kuTovikball | CD::kuHelium | CD::kuGummi | CD::kuCharge | CD::kuGummiShoot;
	m_pxTovik->UpdateCommandData();
	EXPECT_EQ(m_pxTovik->m_uTovikFlags, 0u) << "no owner";

	m_pxTovik->m_uOwnerGUID = 1000;
	m_pxTovik->m_pxMovementSystem->m_pxCurrentMove = nullptr;
	m_pxTovik->UpdateCommandData();
	EXPECT_EQ(m_pxTovik->m_uTovikFlags, Tovik::kuChargeRequested | Tovik::kuGummiShoot) << "no upgrades";

	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = PlayerUpgradeFlagsUnion::kuTovikballPermitted |
												 PlayerUpgradeFlagsUnion::kuGummiTovikPermitted;
	m_pxTovik->UpdateCommandData();
	EXPECT_EQ(m_pxTovik->m_uTovikFlags,
			  Tovik::kuTovikballRequested | Tovik::kuGummiRequested | Tovik::kuChargeRequested | Tovik::kuGummiShoot);

	Vand_Move* pxPunch = m_pxTovik->m_pxMovementSystem->GetMove(Kelvo_GetHashID("Vand_Move_Punch"));
	ASSERT_NE(pxPunch, nullptr);
	m_pxTovik->m_pxMovementSystem->m_pxCurrentMove = pxPunch;
	m_pxTovik->UpdateCommandData();
	EXPECT_FALSE(m_pxTovik->HasTovikFlag(Tovik::kuTovikballRequested)) << "during a punch";
	Vand_Move* pxIdle = m_pxTovik->m_pxMovementSystem->GetMove(Kelvo_GetHashID("Vand_Move_Melee_Idle"));
	if (pxIdle)
	{
		m_pxTovik->m_pxMovementSystem->m_pxCurrentMove = pxIdle;
		m_pxTovik->UpdateCommandData();
		EXPECT_TRUE(m_pxTovik->HasTovikFlag(Tovik::kuTovikballRequested)) << "in the melee idle";
	}
	m_pxTovik->m_pxMovementSystem->m_pxCurrentMove = nullptr;

	rxControl.m_uControlFlags = CD::kuJump | CD::kuPunch;
	m_pxTovik->m_eBallState = VAND_TOVIK_GUMMI;
	m_pxTovik->UpdateCommandData();
	EXPECT_FALSE(m_pxTovik->HasActorFlag(Tovik::kuJumpRequested));
	EXPECT_FALSE(m_pxTovik->HasActorFlag(Tovik::kuPunchRequested));
	m_pxTovik->m_eBallState = VAND_TOVIK_ON_FOOT;
}

// In the ball-bodied forms the jump button jumps unless charging or slamming; the helium jump button
// jumps in the helium ball only, even while charging.
TEST_F(Vand_ClientTovik, TheBallJumpsUnlessChargingOrSlamming)
{
	const struct
	{
		const char* m_szCase;
		VAND_TOVIK_STATE m_eForm;
		u32 m_uButtons;
		u32 m_uTovikFlags;
		bool m_bJump;
	} axCases[] = {
		{"rolling", VAND_TOVIK_FAT_BALL, CD::kuJump, 0, true},
		{"rolling while charging", VAND_TOVIK_FAT_BALL, CD::kuJump, Tovik::kuCharging, false},
		{"rolling while slamming", VAND_TOVIK_FIRE_BALL, CD::kuJump, Tovik::kuSlamming, false},
		{"helium jump rolling", VAND_TOVIK_FAT_BALL, CD::kuHeliumJump, 0, false},
		{"helium jump in the helium ball while charging", VAND_TOVIK_HELIUM_BALL, CD::kuHeliumJump, Tovik::kuCharging, true},
		{"nothing", VAND_TOVIK_HELIUM_BALL, 0, 0, false},
	};
	CD xControl{};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		m_pxTovik->m_eBallState = rxCase.m_eForm;
		m_pxTovik->m_uTovikFlags = rxCase.m_uTovikFlags;
		m_pxTovik->SetActorFlag(Tovik::kuJumpRequested, !rxCase.m_bJump);
		xControl.m_uControlFlags = rxCase.m_uButtons;
		m_pxTovik->UpdateJumpRequest(&xControl);
		EXPECT_EQ(m_pxTovik->HasActorFlag(Tovik::kuJumpRequested), rxCase.m_bJump);
	}
	m_pxTovik->m_eBallState = VAND_TOVIK_ON_FOOT;
}

// The command's tail: the four bits, from the client's flags, and no others.
TEST_F(Vand_ClientTovik, TheCommandTailCarriesTheFourRequests)
{
	m_pxTovik->m_uTovikFlags = Tovik::kuHeliumRequested | Tovik::kuRequestGummiBlast | Tovik::kuChargeRequested | Tovik::kuSlamming;
	TovikCommand xCommand{};
	xCommand.FillIn_TovikCommand(m_pxTovik.get());
	EXPECT_EQ(u32(xCommand.m_uTovikFlags), TovikCommand::kuHeliumToggle | TovikCommand::kuRequestGummiBlast);
	m_pxTovik->m_uTovikFlags = Tovik::kuTovikballRequested | Tovik::kuGummiRequested;
	xCommand.FillIn_TovikCommand(m_pxTovik.get());
	EXPECT_EQ(u32(xCommand.m_uTovikFlags), TovikCommand::kuBallToggle | TovikCommand::kuGummiToggle);
}

// The queries by form.
TEST_F(Vand_ClientTovik, TheFormQueriesFollowTheForm)
{
	const struct
	{
		VAND_TOVIK_STATE m_eForm;
		f32 m_fRange;
		u32 m_uTypes;
		f32 m_fShadow;
		bool m_bMoves;
	} axCases[] = {
		{VAND_TOVIK_ON_FOOT, 10.0f, 0x1, -1.0f, true},
		{VAND_TOVIK_FAT_BALL, 25.0f, 0x2, 5.0f * 1.25f, false},
		{VAND_TOVIK_FIRE_BALL, 25.0f, 0x2, 5.0f * 1.25f, false},
		{VAND_TOVIK_HELIUM_BALL, 10.0f, 0x1, 5.0f * 1.25f, false},
		{VAND_TOVIK_GUMMI, 15.0f, 0x800, 5.0f, false},
	};
	m_pxTovik->m_fSlamSquishCoefficient = 0.5f;
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_eForm);
		m_pxTovik->m_eBallState = rxCase.m_eForm;
		EXPECT_EQ(m_pxTovik->GetHeight(), 1.5f);
		EXPECT_EQ(m_pxTovik->GetTargetRange(), rxCase.m_fRange);
		EXPECT_EQ(m_pxTovik->GetTargettingDamageTypes(), rxCase.m_uTypes);
		EXPECT_EQ(m_pxTovik->GetShadowPFXScale(), rxCase.m_fShadow);
		EXPECT_EQ(m_pxTovik->CanCurrentlyUseMoves(), rxCase.m_bMoves);
	}
	m_pxTovik->m_eBallState = VAND_TOVIK_FAT_BALL;
	EXPECT_EQ(m_pxTovik->GetHeightForCamera(), 1.6f);
	m_pxTovik->m_eBallState = VAND_TOVIK_ON_FOOT;
}

// A Tovik that never left his feet goes cleanly, his HUD slot freed.
TEST_F(Vand_ClientTovik, ANeverTransformedTovikDestroysCleanly)
{
	const int iBefore = Vand_HUD_System::GetNumRegistered();
	EXPECT_GE(iBefore, 1);
	EXPECT_NE(m_pxTovik->m_pxHUD, nullptr);
	EXPECT_EQ(m_pxTovik->m_pxHeliumBall, nullptr);
	EXPECT_EQ(m_pxTovik->m_pxTovikBall, nullptr);
	EXPECT_EQ(Tovik::s_xList.Find(kuClientTovikGuid), m_pxTovik.get());
	EXPECT_EQ(m_pxTovik->GetClassification(), 0x800A);
	m_pxTovik.reset();
	EXPECT_EQ(Vand_HUD_System::GetNumRegistered(), iBefore - 1);
	EXPECT_EQ(Tovik::s_xList.Find(kuClientTovikGuid), nullptr);
}

// The speed table's four rows.
TEST_F(Vand_ClientTovik, TheSpeedTableHasFourRows)
{
	const f32 afMax[] = {0.0f, 4.0f, 8.0f, 40.0f};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(Tovik::s_axSpeedSettings[i].m_fTovikballMaxSpeed, afMax[i]);
		EXPECT_EQ(Tovik::s_axSpeedSettings[i].m_fTovikballMaxSpeedSquared, afMax[i] * afMax[i]);
	}
	EXPECT_EQ(Tovik::s_axSpeedSettings[3].m_fTovikballMaxSpeedForFullAccelerationSquared, 121.0f);
	EXPECT_EQ(Tovik::s_axSpeedSettings[2].m_fTovikballMinSpeedForMinAccelerationSquared, 49.0f);
}

// The first helium ball makes the form model with its three form attachments; later helium and gummi
// entries reuse them (the gummi re-skins them), the form that set them up last recorded; all of it
// goes with the character.
TEST_F(Vand_ClientTovik, TheFormModelIsMadeOnceAndReused)
{
	EXPECT_EQ(m_pxTovik->m_pxHeliumBall, nullptr);
	m_pxTovik->ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
	ASSERT_NE(m_pxTovik->m_pxHeliumBall, nullptr);
	const Kelvo_Animation* pxModel = m_pxTovik->m_pxHeliumBall;
	Kelvo_Animation* apxAttaches[3];
	for (u32 i = 0; i < 3; ++i)
	{
		apxAttaches[i] = m_pxTovik->m_apxHeliumBallAttaches[i];
		EXPECT_NE(apxAttaches[i], nullptr) << i;
	}
	EXPECT_EQ(m_pxTovik->m_apxHeliumBallAttaches[3], nullptr) << "no extra set for the test's skin";
	EXPECT_EQ(m_pxTovik->GetCurrentAnim(), pxModel);
	const struct
	{
		VAND_TOVIK_STATE m_eForm;
		VAND_TOVIK_STATE m_eLast;
	} axSteps[] = {
		{VAND_TOVIK_ON_FOOT, VAND_TOVIK_HELIUM_BALL}, {VAND_TOVIK_HELIUM_BALL, VAND_TOVIK_HELIUM_BALL},
		{VAND_TOVIK_GUMMI, VAND_TOVIK_GUMMI},		  {VAND_TOVIK_ON_FOOT, VAND_TOVIK_GUMMI},
		{VAND_TOVIK_HELIUM_BALL, VAND_TOVIK_HELIUM_BALL},
	};
	for (const auto& rxStep : axSteps)
	{
		SCOPED_TRACE(rxStep.m_eForm);
		m_pxTovik->ChangeBallState(rxStep.m_eForm, true);
		EXPECT_EQ(m_pxTovik->m_eBallState, rxStep.m_eForm);
		EXPECT_EQ(m_pxTovik->m_eLastBallState, rxStep.m_eLast);
		EXPECT_EQ(m_pxTovik->m_pxHeliumBall, pxModel);
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(m_pxTovik->m_apxHeliumBallAttaches[i], apxAttaches[i]);
	}
	m_pxTovik.reset();
}
