// What every character HUD shares: the camera icon, health, power and invincibility on their bars
// (values in hundredths held in the 32-bit range), the trigger counter's set-ups, the slow update's
// partner phase and boss bar, the interrupt screens and their dismissal, the collectible display and its
// time-out, the collectible counts of a level and the upgrade checks.
#include <climits>
#include <cmath>
#include <memory>

#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Default.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_FixedAngle.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_StaticCam.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Tovik_HUD.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUDTest.h"

namespace
{
typedef Vand_Player_HUD HUD;
constexpr u32 kuTovikHealthBar = 0x1C6A627Cu;
constexpr u32 kuTovikPowerBar = 0x1A46D885u;

class Vand_PlayerHUD : public Vand_HUDTest
{
protected:
	// The first character's client twin and server character, and its HUD registered.
	Vand_Tovik_HUD* MakeTovikHUD(u32 uGuid = 2000)
	{
		m_pxTovik = MakeCharacter(uGuid, 0x800A);
		return static_cast<Vand_Tovik_HUD*>(Vand_HUD_System::RegisterHUD(m_pxTovik));
	}
	Vand_Jorv_HUD* MakeJorvHUD(u32 uGuid = 2001)
	{
		m_pxJorv = MakeCharacter(uGuid, 0x8009);
		return static_cast<Vand_Jorv_HUD*>(Vand_HUD_System::RegisterHUD(m_pxJorv));
	}
	static void SetBit(u8* pucBits, u32 uBit, u32 uCount) { Vand_PlayerProfile::SetBit(pucBits, uBit, uCount); }

	Vand_HUDTest_Character* m_pxTovik = nullptr;
	Vand_HUDTest_Character* m_pxJorv = nullptr;
};

// A non-player actor of a boss's classification.
class Boss : public Vand_ClientActor_NPC
{
public:
	Boss(u32 uGuid, u16 usClassification, f32 fHealth)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid)
	{
		Classification = usClassification;
		m_fHealth = fHealth;
	}
};
} // namespace

// Health and power rounded half away from zero and posted in hundredths; an invincible player shows a
// full bar. A health whose hundredths pass the 32-bit range is held at its top.
TEST_F(Vand_PlayerHUD, HealthPowerAndInvincibilityReachTheirBars)
{
	const struct
	{
		f32 m_fHealth, m_fPower;
		bool m_bImmune;
		s32 m_iHealthPost;
		bool m_bHealthActive;
		s32 m_iPowerPost;
		bool m_bPowerVisible;
	} axCases[] = {
		{57.5f, 2.5f, false, 5800, true, 300, true},	{100.0f, 0.0f, false, 10000, false, 0, false},
		{20.0f, 0.4f, true, 10000, false, 0, false},	{99.4f, 0.5f, false, 9900, true, 100, true},
		{-0.5f, 0.0f, false, -100, false, 0, false},	{3.0e7f, 0.0f, false, INT_MAX, false, 0, false},
	};
	Vand_Tovik_HUD* pxHUD = MakeTovikHUD();
	Vand_ServerEntity_Player* pxServer = Vand_ServerEntity_Player::s_xList.Find(2000);
	ASSERT_NE(pxServer, nullptr);
	for (const auto& c : axCases)
	{
		m_pxTovik->m_fHealth = c.m_fHealth;
		m_pxTovik->m_fPower = c.m_fPower;
		pxServer->m_fImmunityTimer = c.m_bImmune ? 3.0f : 0.0f;
		TakePushes();
		pxHUD->Update();
		const auto axPushed = TakePushes();
		EXPECT_EQ(LastTo(axPushed, kuTovikHealthBar), c.m_iHealthPost) << c.m_fHealth;
		EXPECT_EQ(HUD::s_bPlayerHealthBarActive, c.m_bHealthActive) << c.m_fHealth;
		EXPECT_EQ(HUD::s_bInvincible, c.m_bImmune);
		EXPECT_EQ(LastTo(axPushed, kuTovikPowerBar), c.m_iPowerPost) << c.m_fPower;
		EXPECT_EQ(HUD::s_bPowerBarVisible, c.m_bPowerVisible) << c.m_fPower;
		for (const Vand_HUDTest_Pushed& rx : axPushed)
			if (rx.m_uTo == kuTovikHealthBar || rx.m_uTo == kuTovikPowerBar)
			{
				EXPECT_EQ(rx.m_uType, 2008u);
			}
	}
}

// The camera icon is up while the player's camera is in any mode but the default one: a fixed angle,
// a static camera, the default again.
TEST_F(Vand_PlayerHUD, TheCameraIconFollowsTheFixedCameraModes)
{
	Vand_Tovik_HUD* pxHUD = MakeTovikHUD();
	Vand_CameraModeList& rxModes = m_pxTovik->m_pxGameCamera->m_xModeList;
	const Vand_GameCamera& rxCamera = *m_pxTovik->m_pxGameCamera;
	const struct
	{
		const char* m_szMode;
		Vand_CameraMode* m_pxMode;
		bool m_bIcon;
	} axCases[] = {
		{"default", new Vand_CameraMode_Default(rxCamera, true), false},
		{"fixed angle", new Vand_CameraMode_FixedAngle(rxCamera), true},
		{"static", new Vand_CameraMode_StaticCam(rxCamera), true},
		{"default again", new Vand_CameraMode_Default(rxCamera, true), false},
	};
	for (const auto& c : axCases)
	{
		rxModes.AddNewMode(c.m_pxMode, false);
		HUD::s_bCameraIconActive = !c.m_bIcon;
		pxHUD->Update();
		EXPECT_EQ(HUD::s_bCameraIconActive, c.m_bIcon) << c.m_szMode;
	}
}

// Without its server character the HUD changes nothing, the time-outs included.
TEST_F(Vand_PlayerHUD, AHUDWithoutItsServerCharacterStandsStill)
{
	auto* pxLone = new Vand_HUDTest_Character(2050, 0x800A);
	Vand_Generic_HUD* pxHUD = Vand_HUD_System::RegisterHUD(pxLone);
	ASSERT_NE(pxHUD, nullptr);
	HUD::s_bDisplayTutorialText = true;
	HUD::s_fTutorialTextTimeoutStart = 1.0f;
	pxHUD->Update();
	EXPECT_TRUE(TakePushes().empty());
	EXPECT_TRUE(HUD::s_bDisplayTutorialText);
	HUD::s_bDisplayTutorialText = false;
}

// Each counter kind sets only its own variable; GUID 0 or kind 0 clears all three, the kind kept.
TEST_F(Vand_PlayerHUD, TheTriggerCounterSetUps)
{
	const struct
	{
		u32 m_uGuid;
		s32 m_iKind;
		bool m_abEnabled[4];
	} axCases[] = {
		{5, COUNTER_GENERIC_TIMER, {false, false, true, false}}, {5, COUNTER_FLAG_COUNT, {false, true, false, false}},
		{5, COUNTER_C4_TIMER, {false, false, false, true}},		 {0, COUNTER_GENERIC_TIMER, {false, false, false, false}},
		{5, COUNTER_NONE, {false, false, false, false}},
	};
	for (const auto& c : axCases)
	{
		HUD::SetupHUDTrigger(4, COUNTER_C4_TIMER);
		HUD::SetupHUDTrigger(c.m_uGuid, c.m_iKind);
		EXPECT_EQ(HUD::s_uTriggerGUID, c.m_uGuid);
		EXPECT_EQ(HUD::s_eCounterType, c.m_iKind);
		for (int k = 0; k < 4; ++k)
			EXPECT_EQ(HUD::s_abCounterEnabled[k], c.m_abEnabled[k]) << c.m_uGuid << " kind " << c.m_iKind << " entry " << k;
	}
	HUD::SetupHUDTrigger(5, COUNTER_GENERIC_TIMER);
	std::unique_ptr<Vand_Generic_HUD> pxBuilt(new Vand_Tovik_HUD(nullptr));
	EXPECT_EQ(HUD::s_eCounterType, COUNTER_NONE) << "a HUD built resets the kind";
}

// The slow update runs every 0.2 s of game time: with no partner the four partner flags and its bar
// stay down and the phase still alternates; the switch icon is lowered. The bosses' bars: the third
// boss at health 9700 posts 5000, the second at half of a missing blueprint's 100 posts 5000, the
// first without its server actor is passed over.
TEST_F(Vand_PlayerHUD, TheSlowUpdateTurnsThePartnerPhaseAndShowsTheBoss)
{
	Vand_Tovik_HUD* pxHUD = MakeTovikHUD();
	HUD::s_bJorvIsBuddy = HUD::s_bBuddyHealthBarActive = true;
	HUD::s_uBuddyFrame = 0;
	HUD::s_bShowNoSwitchIcon = true;
	const struct
	{
		f32 m_fClock;
		u32 m_uFrame;
	} axSteps[] = {{10.0f, 1}, {10.1f, 1}, {10.25f, 0}, {10.3f, 0}, {10.5f, 1}};
	for (const auto& s : axSteps)
	{
		Kelvo_Timers::s_fLocalScaledTime = s.m_fClock;
		pxHUD->Update();
		EXPECT_EQ(HUD::s_uBuddyFrame, s.m_uFrame) << s.m_fClock;
	}
	EXPECT_FALSE(HUD::s_bJorvIsBuddy || HUD::s_bTovikIsBuddy || HUD::s_bWennIsBuddy || HUD::s_bHaldaIsBuddy);
	EXPECT_FALSE(HUD::s_bBuddyHealthBarActive);
	EXPECT_FALSE(HUD::s_bShowNoSwitchIcon);
	EXPECT_FALSE(HUD::s_bBossHealthEnabled);

	const struct
	{
		u16 m_usClassification;
		f32 m_fHealth;
		bool m_bShown;
		u32 m_uBoss;
		s32 m_iPosted;
	} axBosses[] = {{0x8020, 9700.0f, true, 3, 5000}, {0x8023, 50.0f, true, 2, 5000}, {0x8021, 100.0f, false, 0, -12345}};
	f32 fClock = 11.0f;
	for (const auto& b : axBosses)
	{
		auto* pxBoss = new Boss(3000, b.m_usClassification, b.m_fHealth);
		HUD::s_uCurrentBoss = 0;
		Kelvo_Timers::s_fLocalScaledTime = fClock += 1.0f;
		TakePushes();
		pxHUD->Update();
		EXPECT_EQ(HUD::s_bBossHealthEnabled, b.m_bShown) << std::hex << b.m_usClassification;
		EXPECT_EQ(HUD::s_uCurrentBoss, b.m_uBoss);
		EXPECT_EQ(LastTo(TakePushes(), HUD::kuBossHealthBar), b.m_iPosted);
		delete pxBoss;
	}
}

// Grumbol's bar is a third for each flap still on it, as its server actor counts the dead ones.
TEST_F(Vand_PlayerHUD, GrumbolsBarLosesAThirdPerKilledFlap)
{
	Vand_Tovik_HUD* pxHUD = MakeTovikHUD();
	auto* pxServer = new Vand_ServerActor_Grumbol(3001);
	auto* pxBoss = new Boss(3001, 0x8021, 100.0f);
	f32 fClock = 20.0f;
	for (u32 uKilled : {0u, 1u, 3u})
	{
		for (u32 i = 0; i < uKilled; ++i)
			pxServer->m_xFlaps[i].m_eState = GRUMFS_DEAD;
		HUD::s_uCurrentBoss = 0;
		Kelvo_Timers::s_fLocalScaledTime = fClock += 1.0f;
		TakePushes();
		pxHUD->Update();
		EXPECT_TRUE(HUD::s_bBossHealthEnabled) << uKilled;
		EXPECT_EQ(HUD::s_uCurrentBoss, 1u);
		EXPECT_EQ(LastTo(TakePushes(), HUD::kuBossHealthBar), s32(std::lround(3333.3333 * (3 - uKilled)))) << uKilled;
	}
	delete pxBoss;
}

// The second character's collectibles in episode 13's level: 9 places, none found on a fresh
// profile, 1 once bit 50 is set. The first character's row of that episode holds 7 places, bit 56
// among them and not bit 45. A level that matches no row counts nothing.
TEST_F(Vand_PlayerHUD, CollectiblesAreCountedByTheLevelsRow)
{
	Vand_Jorv_HUD* pxJorv = MakeJorvHUD();
	Vand_Tovik_HUD* pxTovik = MakeTovikHUD();
	Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	SetLevel("envs\\13_Csta");
	EXPECT_EQ(pxJorv->GetNumberOfCollectiblesInLevel(), 9u);
	EXPECT_EQ(pxJorv->GetNumberOfCollectiblesFoundInLevel(), 0u);
	SetBit(pxProfile->m_aucJorv, 50, Vand_PlayerProfile::kuNumJorvBits);
	EXPECT_EQ(pxJorv->GetNumberOfCollectiblesFoundInLevel(), 1u);

	EXPECT_EQ(pxTovik->GetNumberOfCollectiblesInLevel(), 7u);
	SetBit(pxProfile->m_aucTovik, 45, Vand_PlayerProfile::kuNumTovikBits);
	EXPECT_EQ(pxTovik->GetNumberOfCollectiblesFoundInLevel(), 0u) << "bit 45 is not in the row";
	SetBit(pxProfile->m_aucTovik, 56, Vand_PlayerProfile::kuNumTovikBits);
	EXPECT_EQ(pxTovik->GetNumberOfCollectiblesFoundInLevel(), 1u);

	const struct
	{
		int m_iRow, m_iPlace, m_iBit;
	} axIndex[] = {{0, 0, 1}, {7, 3, 56}, {7, 7, -1}, {12, 0, -1}, {16, 0, -1}, {0, 16, -1}, {-1, 0, -1}, {0, -1, -1}};
	for (const auto& c : axIndex)
		EXPECT_EQ(Vand_Tovik_HUD::GetCollectibleBitIndex(c.m_iRow, c.m_iPlace), c.m_iBit) << c.m_iRow << "," << c.m_iPlace;

	SetLevel("envs\\Demo");
	EXPECT_EQ(pxJorv->GetNumberOfCollectiblesInLevel(), 0u);
	EXPECT_EQ(pxJorv->GetNumberOfCollectiblesFoundInLevel(), 0u);
	EXPECT_EQ(HUD::GetNumberOfCliches(), 31u);
}

// The character's first collectible over the whole profile shows the collectible page with the
// level's counts and the small display; the second only the display. With interrupts disabled the
// first shows only the display, and no later pickup shows the page. The display ends five seconds
// of game time on.
TEST_F(Vand_PlayerHUD, CollectiblePickupsShowThePageOnlyForTheFirst)
{
	MakeJorvHUD();
	SetLevel("envs\\13_Csta");
	u8* pucJorv = Vand_Settings::GetPlayerProfile(0)->m_aucJorv;
	const struct
	{
		bool m_bDisabled;
		u32 m_uBit;
		u32 m_uPageCount;
		s32 m_iFound;
	} axPickups[] = {{false, 50, 1, 1}, {false, 51, 0, 2}, {true, 52, 0, 3}};
	for (const auto& p : axPickups)
	{
		HUD::EndInterrupts();
		HUD::s_bCollectibleHUDActive = false;
		HUD::s_bDisableInterruptScreens = p.m_bDisabled;
		SetBit(pucJorv, p.m_uBit, Vand_PlayerProfile::kuNumJorvBits);
		TakePushes();
		HUD::DisplayJorvCollectibleInterrupt();
		const auto axPushed = TakePushes();
		EXPECT_EQ(HUD::s_uNumActiveCollectibleInterrupts, p.m_uPageCount) << p.m_uBit;
		EXPECT_EQ(LastTo(axPushed, 0x4D8B09F6u), p.m_uPageCount ? p.m_iFound : -12345);
		EXPECT_EQ(LastTo(axPushed, 0xDE7DDD78u), p.m_uPageCount ? 9 : -12345);
		EXPECT_EQ(LastTo(axPushed, 0xE11168C8u), p.m_iFound);
		EXPECT_EQ(LastTo(axPushed, 0x74B140E5u), 9);
		EXPECT_TRUE(HUD::s_bCollectibleHUDActive);
		EXPECT_EQ(HUD::s_uCollectibleToShow, 0u);
	}
	std::memset(pucJorv, 0, Vand_PlayerProfile::kuNumJorvBits / 8);
	HUD::s_bDisableInterruptScreens = true;
	SetBit(pucJorv, 60, Vand_PlayerProfile::kuNumJorvBits);
	HUD::DisplayJorvCollectibleInterrupt();
	HUD::s_bDisableInterruptScreens = false;
	SetBit(pucJorv, 61, Vand_PlayerProfile::kuNumJorvBits);
	HUD::DisplayJorvCollectibleInterrupt();
	EXPECT_EQ(HUD::s_uNumActiveCollectibleInterrupts, 0u) << "the first page, suppressed, is not shown later";

	// A pickup of a character without a HUD changes nothing after starting the page.
	HUD::s_bCollectibleHUDActive = false;
	HUD::s_uCollectibleToShow = 9;
	HUD::DisplayWennCollectibleInterrupt();
	EXPECT_FALSE(HUD::s_bCollectibleHUDActive);
	EXPECT_EQ(HUD::s_uNumActiveCollectibleInterrupts, 0u);
	EXPECT_EQ(HUD::s_uCollectibleToShow, 9u);

	HUD::DisplayJorvCollectibleInterrupt();
	Vand_Generic_HUD* pxHUD = Vand_HUD_System::GetCharacterHUD(0x8009);
	Kelvo_Timers::s_fLocalScaledTime += 4.9f;
	pxHUD->Update();
	EXPECT_TRUE(HUD::s_bCollectibleHUDActive);
	Kelvo_Timers::s_fLocalScaledTime += 0.2f;
	pxHUD->Update();
	EXPECT_FALSE(HUD::s_bCollectibleHUDActive);
}

// The health upgrade level changed raises code 9 once, and again when it goes back; the second
// character's glide level reaching 2 raises code 2 once and again when it drops. While interrupts are
// disabled the trackers still advance, so nothing shows later.
TEST_F(Vand_PlayerHUD, UpgradeChecksRaiseTheirCodesOncePerChange)
{
	Vand_Jorv_HUD* pxHUD = MakeJorvHUD();
	typedef PlayerUpgradeFlagsUnion F;
	const struct
	{
		u32 m_uHealthLevel, m_uGlide;
		bool m_bDisabled;
		s32 m_iCode; // -1: none
	} axSteps[] = {
		{0, 1, false, -1}, {1, 1, false, 9}, {1, 1, false, -1}, {0, 1, false, 9}, {0, 2, false, 2},
		{0, 2, false, -1}, {0, 1, false, 2}, {2, 1, true, -1},	{2, 1, false, -1},
	};
	for (const auto& s : axSteps)
	{
		HUD::EndInterrupts();
		HUD::s_uPowerupToShow = 99;
		HUD::s_bDisableInterruptScreens = s.m_bDisabled;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = s.m_uHealthLevel << F::kuHealthLevelShift;
		Vand_PlayerUpgrades::m_uJorvGlideLevel = s.m_uGlide;
		pxHUD->Update();
		EXPECT_EQ(HUD::s_uNumActivePowerupInterrupts, s.m_iCode >= 0 ? 1u : 0u) << s.m_uHealthLevel << " " << s.m_uGlide;
		if (s.m_iCode >= 0)
		{
			EXPECT_EQ(HUD::s_uPowerupToShow, u32(s.m_iCode));
		}
	}
}

// The first power collection and the first invincibility each show the power-up screen once (codes
// 10 and 8), also spent while interrupts are disabled; a character HUD built arms both again.
TEST_F(Vand_PlayerHUD, FirstPowerAndInvincibilityShowOnce)
{
	MakeTovikHUD();
	HUD::DisplayPowerCollectionInterrupt();
	EXPECT_EQ(HUD::s_uPowerupToShow, 10u);
	EXPECT_EQ(HUD::s_uNumActivePowerupInterrupts, 1u);
	HUD::EndInterrupts();
	HUD::DisplayPowerCollectionInterrupt();
	EXPECT_EQ(HUD::s_uNumActivePowerupInterrupts, 0u);
	HUD::s_bDisableInterruptScreens = true;
	HUD::DisplayInvincibilityInterrupt();
	HUD::s_bDisableInterruptScreens = false;
	HUD::DisplayInvincibilityInterrupt();
	EXPECT_EQ(HUD::s_uNumActivePowerupInterrupts, 0u) << "spent while disabled";
	MakeJorvHUD();
	HUD::DisplayInvincibilityInterrupt();
	EXPECT_EQ(HUD::s_uPowerupToShow, 8u);
	EXPECT_EQ(HUD::s_uNumActivePowerupInterrupts, 1u);
}

// A cliche found posts the cliches found and its number; the init command requests the pause and the
// shutdown command ends every interrupt and the pause. Ending when none is up clears only the pause
// request; a local player's go-back input ends them from the HUD's update.
TEST_F(Vand_PlayerHUD, InterruptsPauseAndAreEnded)
{
	Vand_Tovik_HUD* pxHUD = MakeTovikHUD();
	u8* pucCliches = Vand_Settings::GetPlayerProfile(0)->m_aucCliche;
	for (u32 uBit : {0u, 7u, 39u})
		SetBit(pucCliches, uBit, Vand_PlayerProfile::kuNumClicheBits);
	HUD::DisplayClicheInterrupt(7);
	const auto axPushed = TakePushes();
	EXPECT_EQ(LastTo(axPushed, 0x931AB25Eu), 3);
	EXPECT_EQ(LastTo(axPushed, 0xE23D328Cu), 7);
	EXPECT_EQ(HUD::s_uClicheToShow, 7u);
	EXPECT_EQ(HUD::s_uNumActiveClicheInterrupts, 1u);
	EXPECT_EQ(HUD::GetNumberOfClichesFound(), 3u);
	HUD::DisplayPowerupInterrupt(4);
	EXPECT_TRUE(HUD::CommandConsoleMenuInitHook(false));
	EXPECT_TRUE(Vand_Game_Core::s_bRequestInterrupt);
	EXPECT_TRUE(HUD::CommandConsoleMenuShutdownHook(false));
	EXPECT_EQ(HUD::s_uNumActiveClicheInterrupts + HUD::s_uNumActivePowerupInterrupts, 0u);
	EXPECT_FALSE(Vand_Game_Core::s_bRequestInterrupt);

	Vand_Game_Core::s_bRequestInterrupt = true;
	HUD::CommandConsoleMenuShutdownHook(false);
	EXPECT_FALSE(Vand_Game_Core::s_bRequestInterrupt) << "none up: only the request";

	HUD::s_bDisableInterruptScreens = true;
	HUD::DisplayClicheInterrupt(8);
	EXPECT_EQ(HUD::s_uNumActiveClicheInterrupts, 0u);
	HUD::s_bDisableInterruptScreens = false;

	auto pxLocal = std::make_unique<Vand_Player>(1000);
	HUD::DisplayClicheInterrupt(8);
	pxHUD->Update();
	EXPECT_EQ(HUD::s_uNumActiveClicheInterrupts, 1u);
	pxLocal->m_xControlData.m_uControlFlags = Vand_Player_ControlData::kuHUDGoBack;
	pxHUD->Update();
	EXPECT_EQ(HUD::s_uNumActiveClicheInterrupts, 0u);
}
