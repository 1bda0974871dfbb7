// The client half of the second character: his console variables, the graph of moves, the client
// update and the command's costume byte, the choice of ammunition with its range and damage types, the
// slingshot's states and shots (with the server half spending them), the costume's requests, skins
// and removal, and the zip-wire handle.
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Wings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Message_Jorv_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
typedef Vand_ClientEntity_Jorv Jorv;
typedef std::vector<u8> JorvBytes;
typedef Vand_Player_ControlData CD;
constexpr u32 kuClientJorvGuid = 2001;

class Vand_ClientJorv : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_uSavedSlingshotLevel = Vand_PlayerUpgrades::m_uJorvSlingshotLevel;
		m_uSavedGlideLevel = Vand_PlayerUpgrades::m_uJorvGlideLevel;
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = 1;
		Vand_PlayerUpgrades::m_uJorvGlideLevel = 1;
		Jorv::s_iAmmoType = 0;
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		m_pxLocal = std::make_unique<Vand_Player>(1000);
		m_pxLocal->SetLocalPlayerIndex(0);
		m_pxJorv = std::make_unique<Jorv>(kuClientJorvGuid);
	}
	void TearDown() override
	{
		m_pxJorv.reset();
		m_pxLocal.reset();
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = m_uSavedSlingshotLevel;
		Vand_PlayerUpgrades::m_uJorvGlideLevel = m_uSavedGlideLevel;
		Jorv::s_iAmmoType = 0;
		Vand_Settings::s_eGameType = m_eSavedGameType;
		Vand_ServerPlayerTest::TearDown();
	}
	bool Receive(const Vand_Message_Jorv_ClientUpdate& rxUpdate) { return Deliver(*m_pxJorv, 90, Payload(rxUpdate)); }
	// The owner's buttons for the next command data.
	void Press(u32 uButtons)
	{
		m_pxJorv->m_uOwnerGUID = 1000;
		m_pxLocal->m_xControlData.m_uControlFlags = uButtons;
	}
	// One frame of the command data and the motion animations, as the player's frame runs them.
	void Step(u32 uButtons)
	{
		Press(uButtons);
		m_pxJorv->UpdateCommandData();
		m_pxJorv->UpdateMotionAnims();
	}
	// The slingshot model's running animation ends (the test's model hangs on no body that would run
	// it): its controllers go, which the next frame reads as finished.
	void FinishSlingshotAnim()
	{
		ASSERT_NE(m_pxJorv->m_pxSlingshotAnimation, nullptr);
		m_pxJorv->m_pxSlingshotAnimation->DestroyAllControllers();
	}
	// The server trace's projectile-creation messages.
	static std::vector<std::string> Shots()
	{
		std::vector<std::string> axShots;
		for (const std::string& x : s_axServerTrace)
			if (x.rfind("0x8043", 0) == 0)
				axShots.push_back(x);
		return axShots;
	}

	std::unique_ptr<Vand_Player> m_pxLocal;
	std::unique_ptr<Jorv> m_pxJorv;
	u32 m_uSavedSlingshotLevel = 1, m_uSavedGlideLevel = 1;
	VAND_GAMETYPES m_eSavedGameType = Vand_Settings::s_eGameType;
};
} // namespace

// The two variables with their defaults and ranges; removed at the reset.
TEST_F(Vand_ClientJorv, TheConsoleVariablesAreRegisteredWithTheirDefaults)
{
	Jorv::AddConsoleCommands();
	EXPECT_EQ(Test_ConsoleRun("Player.AmmoType"), std::vector<std::string>{"Player.AmmoType: 0"});
	EXPECT_EQ(Test_ConsoleRun("WiiMoments.JorvWings.BoostTiltSensitivity"),
			  std::vector<std::string>{"WiiMoments.JorvWings.BoostTiltSensitivity: 0.750000"});
	Test_ConsoleRun("Player.AmmoType 40");
	EXPECT_LE(Jorv::s_iAmmoType, 28);
	Test_ConsoleRun("Player.AmmoType 5");
	EXPECT_EQ(Jorv::s_iAmmoType, 5);
	Kelvo_CommandConsole::Reset();
	bool bExecuted = true;
	Test_ConsoleRun("Player.AmmoType 3", &bExecuted);
	EXPECT_FALSE(bExecuted) << "removed at the reset";
}

// Outside the wings mini-game the full graph without the powers still to come; in it the wings move
// alone, and none of the full graph's.
TEST_F(Vand_ClientJorv, TheGraphFollowsTheGameType)
{
	const Vand_Movement_System* pxMoves = m_pxJorv->GetMovementSystem();
	EXPECT_EQ(pxMoves->GetNumOwnedMoves(), 68u);
	for (const char* szMove : {"Vand_Move_LedgeEnterWallClimb", "Vand_Move_Punch", "Vand_Move_PoleEnterBottom",
							   "Vand_Move_Radial_Attack", "Vand_Move_Use", "Vand_Jorv_Move_Glide",
							   "Vand_Jorv_Move_GrappleThrow", "Vand_Jorv_Move_GrappleThrowFall", "Vand_Jorv_Move_GrappleFly",
							   "Vand_Jorv_Move_WallClimb_EnterBottom", "Vand_Jorv_Move_WallClimb_ExitBottom",
							   "Vand_Jorv_Move_WireGrab_Mount", "Vand_Jorv_Move_WireGrab_ExitDrop"})
		EXPECT_NE(pxMoves->GetMove(Kelvo_GetHashID(szMove)), nullptr) << szMove;
	EXPECT_EQ(pxMoves->GetMove(Vand_Jorv_Move_Wings::GetClassHash()), nullptr);

	Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
	Jorv xWings(kuClientJorvGuid + 100);
	const Vand_Movement_System* pxWings = xWings.GetMovementSystem();
	EXPECT_EQ(pxWings->GetNumOwnedMoves(), 1u);
	EXPECT_NE(pxWings->GetMove(Vand_Jorv_Move_Wings::GetClassHash()), nullptr);
	EXPECT_EQ(pxWings->GetMove(Kelvo_GetHashID("Vand_Move_Punch")), nullptr);
}

// 7 halos at byte 159 read as 7; the fall allowance is taken; a short update is consumed without
// effect; counts outside the counted kinds stay unlimited.
TEST_F(Vand_ClientJorv, TheClientUpdateSetsTheCountsAndTheFallAllowance)
{
	Vand_Message_Jorv_ClientUpdate xUpdate{};
	xUpdate.m_fMaxCapeFallSpeed = -3.0f;
	xUpdate.m_aucAmmoCounts[11] = 7;
	xUpdate.m_aucAmmoCounts[0] = 2;
	EXPECT_TRUE(Receive(xUpdate));
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_HALO), 7u);
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_EGG), 2u);
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_STONE), 65535u);
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_GUMMI), 65535u);
	EXPECT_EQ(m_pxJorv->m_fMaxCapeFallSpeed, -3.0f);
	EXPECT_TRUE(m_pxJorv->HasPlayerFlag(Jorv::kuDoneInitialUpdate));

	JorvBytes aucShort = Payload(xUpdate);
	aucShort.resize(150);
	aucShort[149] = 0; // the fall allowance's low bytes would change it if read
	EXPECT_TRUE(Deliver(*m_pxJorv, 90, aucShort));
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_HALO), 7u);
	EXPECT_TRUE(Deliver(*m_pxJorv, Jorv::MSG_FLAK_HIT, {}));
	EXPECT_EQ(m_pxJorv->m_fFlakHitTimer, 0.0f) << "a flak hit without a payload is consumed without effect";
	EXPECT_TRUE(Deliver(*m_pxJorv, Jorv::MSG_FLAK_HIT, Words({1})));
	EXPECT_EQ(m_pxJorv->m_fFlakHitTimer, 2.0f);
}

// The costume byte is 1 while any time is left, 0 once the frame's time slice has run it out.
TEST_F(Vand_ClientJorv, TheCommandCarriesTheCostumeWhileItsTimeRuns)
{
	Vand_ClientEntity_Jorv_CommandMessage xCommand{};
	m_pxJorv->m_fJorvmanRemainingTime = 0.01f;
	xCommand.FillIn_JorvCommand(m_pxJorv.get());
	EXPECT_EQ(xCommand.m_bIsJorvman, 1u);
	m_pxJorv->Update();
	EXPECT_EQ(m_pxJorv->m_fJorvmanRemainingTime, 0.0f);
	xCommand.FillIn_JorvCommand(m_pxJorv.get());
	EXPECT_EQ(xCommand.m_bIsJorvman, 0u);
}

// The kind, range and damage types by what is held, the upgrade and "Player.AmmoType".
TEST_F(Vand_ClientJorv, TheAmmunitionChoiceSetsTheRangeAndTheDamageTypes)
{
	const struct
	{
		const char* m_szCase;
		u32 m_uSlingshotLevel;
		s32 m_iAmmoType;
		std::vector<std::pair<u32, u32>> m_axHeld;
		VAND_PROJECTILE m_eKind;
		f32 m_fRange;
		u32 m_uDamageTypes;
	} axCases[] = {
		{"stones at level 1", 1, 0, {}, VAND_PROJECTILE_STONE, 15.0f, 0x201},
		{"steel balls at level 2", 2, 0, {}, VAND_PROJECTILE_STEELBALL, 25.0f, 0x201},
		{"pine cones by the variable", 1, 5, {}, VAND_PROJECTILE_PINECONE, 40.0f, 0x201},
		{"the variable's stones are not upgraded past 0", 2, 5, {}, VAND_PROJECTILE_PINECONE, 40.0f, 0x201},
		{"halo over eggs", 1, 0, {{VAND_PROJECTILE_EGG, 3}, {VAND_PROJECTILE_HALO, 1}}, VAND_PROJECTILE_HALO, 40.0f, 0x201},
		{"eggs once the halo is gone", 1, 0, {{VAND_PROJECTILE_EGG, 3}}, VAND_PROJECTILE_EGG, 40.0f, 0x201},
		{"M80s held and selected", 1, 0, {{VAND_PROJECTILE_M80, 2}}, VAND_PROJECTILE_M80, 40.0f, 0x221},
		{"M80s held, halo selected", 1, 0, {{VAND_PROJECTILE_M80, 2}, {VAND_PROJECTILE_HALO, 1}}, VAND_PROJECTILE_HALO, 40.0f, 0x221},
		{"held ammunition over the variable", 1, 9, {{VAND_PROJECTILE_EGG, 1}}, VAND_PROJECTILE_EGG, 40.0f, 0x201},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = c.m_uSlingshotLevel;
		Jorv::s_iAmmoType = c.m_iAmmoType;
		for (u32& ru : m_pxJorv->m_auAmmoCounts)
			ru = 0;
		for (const auto& [uType, uCount] : c.m_axHeld)
			m_pxJorv->SetAmmoCount(uCount, uType);
		EXPECT_EQ(m_pxJorv->GetAmmoType(), c.m_eKind);
		EXPECT_EQ(m_pxJorv->GetTargetRange(), c.m_fRange);
		EXPECT_EQ(m_pxJorv->GetTargettingDamageTypes(), c.m_uDamageTypes);
	}
	// A count for a kind past the 29 names nothing.
	m_pxJorv->SetAmmoCount(5, 29);
	EXPECT_EQ(m_pxJorv->GetAmmoCount(29), 65535u);
}

// A press and release while the draw runs fires nothing; a frame of aiming then a release fires once,
// from a metre above the character at its target (none here), along the heading at speed 60 and power 1.
TEST_F(Vand_ClientJorv, TheSlingshotFiresOnlyAfterAFrameOfAiming)
{
	auto* pxServer = new Vand_ServerEntity_Jorv(kuClientJorvGuid);
	pxServer->m_eCharacterType = VAND_CHARACTER_TYPE_JORV;
	m_pxJorv->TeleportTo(Kelvo_Vector_3(2.0f, 0.0f, 3.0f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));

	Press(CD::kuSlingshot);
	m_pxJorv->UpdateCommandData();
	EXPECT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_DRAW);
	ASSERT_NE(m_pxJorv->m_pxSlingshotAnimation, nullptr);
	Press(0);
	m_pxJorv->UpdateCommandData();
	EXPECT_TRUE(Shots().empty()) << "released during the draw";
	EXPECT_EQ(m_pxJorv->m_fSlingshotCharge, 0.0f);

	// The draw over, the slingshot settles into the idle.
	FinishSlingshotAnim();
	m_pxJorv->UpdateMotionAnims();
	EXPECT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_IDLE);
	Step(CD::kuSlingshot);
	EXPECT_FLOAT_EQ(m_pxJorv->m_fSlingshotCharge, 1.0f / 60.0f);
	Step(0);
	ASSERT_EQ(Shots().size(), 1u);
	EXPECT_EQ(m_pxJorv->m_fSlingshotCharge, 0.0f);
	Step(0);
	EXPECT_EQ(Shots().size(), 1u) << "once";

	// Type 0, no target, (2, -1, 3), direction (0, -0.1, 1) normalised, 60, 1.
	const f32 fLength = std::sqrt(1.0f + 0.01f);
	const u32 auExpected[] = {0, 999, std::bit_cast<u32>(2.0f), std::bit_cast<u32>(-1.0f), std::bit_cast<u32>(3.0f),
							  std::bit_cast<u32>(0.0f), std::bit_cast<u32>(-0.1f / fLength), std::bit_cast<u32>(1.0f / fLength),
							  std::bit_cast<u32>(60.0f), std::bit_cast<u32>(1.0f)};
	std::string xExpected = "0x8043 to 2001 from 2001:";
	for (u32 u : auExpected)
		xExpected += " " + std::to_string(u);
	EXPECT_EQ(Shots()[0], xExpected);
}

// With a melee target a punch wins over the slingshot: nothing is drawn and the punch stays asked
// for; without one the held slingshot clears the punch requests.
TEST_F(Vand_ClientJorv, APunchWithAMeleeTargetWinsOverTheSlingshot)
{
	m_pxJorv->m_uMeleeGuid = 77;
	Step(CD::kuSlingshot | CD::kuPunch);
	EXPECT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_AWAY);
	EXPECT_TRUE(m_pxJorv->HasPlayerFlag(Jorv::kuPlayerPunch1Requested));

	m_pxJorv->m_uMeleeGuid = 999;
	Step(CD::kuSlingshot | CD::kuPunch);
	EXPECT_NE(m_pxJorv->m_eSlingshotState, SLINGSHOT_AWAY);
	EXPECT_FALSE(m_pxJorv->HasPlayerFlag(Jorv::kuPlayerPunch1Requested));
	EXPECT_FALSE(m_pxJorv->HasPlayerFlag(Jorv::kuPlayerPunch2Requested));
	EXPECT_FALSE(m_pxJorv->HasPlayerFlag(Jorv::kuPlayerPunch3Requested));
}

// Without an owner nothing is asked for: no glide, no grapple, no slingshot, none of the player's.
TEST_F(Vand_ClientJorv, WithoutAnOwnerTheCommandDataSetsNothing)
{
	m_pxLocal->m_xControlData.m_uControlFlags = CD::kuJorvGlide | CD::kuJorvGrapple | CD::kuSlingshot | CD::kuJump;
	m_pxJorv->UpdateCommandData();
	EXPECT_FALSE(m_pxJorv->HasJorvFlag(Jorv::kuGlideRequested));
	EXPECT_FALSE(m_pxJorv->HasActorFlag(Jorv::kuGrappleRequested));
	EXPECT_FALSE(m_pxJorv->HasActorFlag(Jorv::kuJumpRequested));
	EXPECT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_AWAY);

	Press(CD::kuJorvGlide | CD::kuJorvGrapple);
	m_pxJorv->UpdateCommandData();
	EXPECT_TRUE(m_pxJorv->HasJorvFlag(Jorv::kuGlideRequested));
	EXPECT_TRUE(m_pxJorv->HasActorFlag(Jorv::kuGrappleRequested));
}

// Idle for more than ten seconds, even while aiming, the slingshot is concealed, then put away.
TEST_F(Vand_ClientJorv, TenIdleSecondsPutTheSlingshotAway)
{
	Step(CD::kuSlingshot);
	FinishSlingshotAnim();
	Kelvo_Timers::s_fGameTime = 0.5f;
	Step(CD::kuSlingshot);
	ASSERT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_IDLE);
	for (int i = 0; i < 19; ++i)
		Step(CD::kuSlingshot);
	EXPECT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_IDLE) << "ten seconds are not more than ten";
	Step(CD::kuSlingshot);
	EXPECT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_CONCEAL);
	EXPECT_EQ(m_pxJorv->m_uSlingshotAnimHash, Jorv::kuSlingshotConcealAnim);
	FinishSlingshotAnim();
	Step(CD::kuSlingshot);
	EXPECT_EQ(m_pxJorv->m_eSlingshotState, SLINGSHOT_AWAY);
	EXPECT_EQ(m_pxJorv->m_pxSlingshotAnimation, nullptr);
}

// Special ammunition (kinds 2 to 14, 14 through the variable only) wears the costume while the button
// is held; stones do not.
TEST_F(Vand_ClientJorv, SpecialAmmunitionPutsTheCostumeOn)
{
	Step(CD::kuSlingshot);
	EXPECT_FALSE(m_pxJorv->IsJorvman()) << "stones";
	Jorv::s_iAmmoType = VAND_PROJECTILE_GUMMI;
	Step(CD::kuSlingshot);
	EXPECT_EQ(m_pxJorv->m_fJorvmanRemainingTime, 30.0f);
	Jorv::s_iAmmoType = 15;
	m_pxJorv->m_fJorvmanRemainingTime = 0.0f;
	m_pxJorv->DismissJorvman();
	Step(CD::kuSlingshot);
	EXPECT_FALSE(m_pxJorv->IsJorvman()) << "kind 15";
	m_pxJorv->SetAmmoCount(1, VAND_PROJECTILE_EGG);
	Step(CD::kuSlingshot);
	EXPECT_TRUE(m_pxJorv->IsJorvman()) << "eggs";
}

// A request 29 s after the first restarts the 30 s with the same cape; running out takes cape, belt and
// contrail template off and plays the sound at the character.
TEST_F(Vand_ClientJorv, ARequestKeepsTheOneCostumeForThirtySeconds)
{
	Test_SoundRequests xSounds;
	m_pxJorv->RequestJorvman();
	const Kelvo_Animation* pxCape = m_pxJorv->m_pxCapeAnimation;
	ASSERT_NE(pxCape, nullptr);
	EXPECT_NE(m_pxJorv->m_pxBeltAnimation, nullptr);
	EXPECT_EQ(m_pxJorv->m_fJorvmanRemainingTime, 30.0f);
	m_pxJorv->m_fJorvmanRemainingTime = 1.0f;
	m_pxJorv->RequestJorvman();
	EXPECT_EQ(m_pxJorv->m_fJorvmanRemainingTime, 30.0f);
	EXPECT_EQ(m_pxJorv->m_pxCapeAnimation, pxCape) << "no second cape";

	m_pxJorv->m_fJorvmanRemainingTime = 0.01f;
	m_pxJorv->Update();
	EXPECT_EQ(m_pxJorv->m_pxCapeAnimation, nullptr);
	EXPECT_EQ(m_pxJorv->m_pxBeltAnimation, nullptr);
	EXPECT_EQ(m_pxJorv->m_uCapePFXTemplate, 0u);
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 0x991306EFu);
	EXPECT_TRUE(xSounds.m_axPlayed[0].m_bEvent);

	// In the wings mini-game the costume is put back on in every frame it is off.
	Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
	m_pxJorv->Update();
	EXPECT_EQ(m_pxJorv->m_fJorvmanRemainingTime, 30.0f);
}

// The cape's skin, seen in its contrail template: the first at glide level 1, the second at level 2;
// the radial attack forces the second for its length, and one started with the costume off leaves the
// next costume on the first.
TEST_F(Vand_ClientJorv, TheRadialAttackForcesTheSecondCape)
{
	const struct
	{
		const char* m_szCase;
		u32 m_uGlideLevel;
		bool m_bCostumeFirst;
		u32 m_uDuring;
		u32 m_uAfter;
	} axCases[] = {
		{"level 1, costume off", 1, false, Jorv::kuContrailSecondSkin, Jorv::kuContrailSecondSkin},
		{"level 1, costume on", 1, true, Jorv::kuContrailFirstSkin, Jorv::kuContrailFirstSkin},
		{"level 2", 2, false, Jorv::kuContrailSecondSkin, Jorv::kuContrailSecondSkin},
	};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		Vand_PlayerUpgrades::m_uJorvGlideLevel = c.m_uGlideLevel;
		Jorv xJorv(kuClientJorvGuid + 10);
		if (c.m_bCostumeFirst)
			xJorv.RequestJorvman();
		Jorv::ForceUseV2Cape(&xJorv);
		Jorv::RequestJorvman(&xJorv);
		EXPECT_EQ(xJorv.m_uCapePFXTemplate, c.m_uDuring) << "the template follows the cape the costume was made with";
		EXPECT_TRUE(xJorv.HasJorvFlag(Jorv::kuForceUseV2Cape));
		Jorv::RestoreDefaultCape(&xJorv);
		EXPECT_FALSE(xJorv.HasJorvFlag(Jorv::kuForceUseV2Cape));
		EXPECT_EQ(xJorv.m_uCapePFXTemplate, c.m_uAfter);
		// The next costume.
		xJorv.m_fJorvmanRemainingTime = 0.0f;
		xJorv.DismissJorvman();
		xJorv.RequestJorvman();
		EXPECT_EQ(xJorv.m_uCapePFXTemplate, c.m_uGlideLevel <= 1 ? Jorv::kuContrailFirstSkin : Jorv::kuContrailSecondSkin);
	}
}

// The handle: a second request before the dismissal does nothing; the dismissal clears it.
TEST_F(Vand_ClientJorv, TheWireHandleIsRequestedOnce)
{
	m_pxJorv->RequestWireGrab(false);
	EXPECT_TRUE(m_pxJorv->HasJorvFlag(Jorv::kuHasWireGrabObjectOut));
	const Kelvo_Animation* pxHandle = m_pxJorv->m_pxWireGrabObjectAnimation;
	m_pxJorv->RequestWireGrab(true);
	EXPECT_EQ(m_pxJorv->m_pxWireGrabObjectAnimation, pxHandle);
	m_pxJorv->DismissWireGrab();
	EXPECT_FALSE(m_pxJorv->HasJorvFlag(Jorv::kuHasWireGrabObjectOut));
	EXPECT_EQ(m_pxJorv->m_pxWireGrabObjectAnimation, nullptr);
}

// The two halves in one process: the server holds 1 halo and 3 eggs from pickups; its client update
// tells the client, whose first shot is the halo (the server's count 1 -> 0), and after the next update
// the egg (3 -> 2), which the update after that carries.
TEST_F(Vand_ClientJorv, ShotsAndCountsGoRoundBetweenTheHalves)
{
	auto* pxServer = new Vand_ServerEntity_Jorv(kuClientJorvGuid);
	pxServer->m_eCharacterType = VAND_CHARACTER_TYPE_JORV;
	pxServer->AddAmmo(1, VAND_PROJECTILE_HALO);
	pxServer->AddAmmo(3, VAND_PROJECTILE_EGG);
	auto fnShoot = [this] {
		Step(CD::kuSlingshot);
		if (m_pxJorv->m_eSlingshotState != SLINGSHOT_IDLE)
		{
			FinishSlingshotAnim();
			Step(CD::kuSlingshot);
		}
		Step(CD::kuSlingshot);
		Step(0);
		// The fire animation over, the slingshot is ready again.
		FinishSlingshotAnim();
		m_pxJorv->UpdateMotionAnims();
	};

	pxServer->MakeClientUpdateMessage();
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_HALO), 1u);
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_EGG), 3u);
	EXPECT_EQ(m_pxJorv->GetAmmoType(), VAND_PROJECTILE_HALO);
	fnShoot();
	ASSERT_EQ(Shots().size(), 1u);
	EXPECT_EQ(Shots()[0].rfind("0x8043 to 2001 from 2001: 13 ", 0), 0u) << Shots()[0];
	EXPECT_EQ(pxServer->GetAmmoCount(VAND_PROJECTILE_HALO), 0u);
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_HALO), 1u) << "the client's copy waits for the update";

	pxServer->MakeClientUpdateMessage();
	EXPECT_EQ(m_pxJorv->GetAmmoType(), VAND_PROJECTILE_EGG);
	fnShoot();
	ASSERT_EQ(Shots().size(), 2u);
	EXPECT_EQ(Shots()[1].rfind("0x8043 to 2001 from 2001: 2 ", 0), 0u) << Shots()[1];
	EXPECT_EQ(pxServer->GetAmmoCount(VAND_PROJECTILE_EGG), 2u);
	pxServer->MakeClientUpdateMessage();
	EXPECT_EQ(m_pxJorv->GetAmmoCount(VAND_PROJECTILE_EGG), 2u);
	EXPECT_TRUE(m_pxJorv->IsJorvman()) << "special ammunition wears the costume";
}

// The first update places the body at the update's position; later ones leave it to the character.
TEST_F(Vand_ClientJorv, OnlyTheFirstClientUpdatePlacesTheBody)
{
	m_pxJorv->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
	ASSERT_NE(m_pxJorv->m_pxDynamicObject, nullptr);
	Vand_Message_Jorv_ClientUpdate xUpdate{};
	xUpdate.m_xOrientation.Set(Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f));
	xUpdate.m_xPosition.Set(Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
	xUpdate.m_fHealth = 100.0f;
	xUpdate.m_fInitialHealth = 100.0f;
	xUpdate.m_uParentGuid = 999;
	xUpdate.m_uUseGuid = 999;
	xUpdate.m_eCharacterType = u32(VAND_CHARACTER_TYPE_JORV);
	EXPECT_TRUE(Receive(xUpdate));
	const Kelvo_Vector_3 xFirst = m_pxJorv->m_pxDynamicObject->GetPosition();
	EXPECT_FLOAT_EQ(xFirst.x, 1.0f);
	EXPECT_FLOAT_EQ(xFirst.y, 2.0f);
	EXPECT_FLOAT_EQ(xFirst.z, 3.0f);
	xUpdate.m_xPosition.Set(Kelvo_Vector_3(9.0f, 9.0f, 9.0f));
	EXPECT_TRUE(Receive(xUpdate));
	EXPECT_FLOAT_EQ(m_pxJorv->m_pxDynamicObject->GetPosition().x, 1.0f) << "the body stays";
}

namespace
{
// The wings mini-game: he alone, with a body, his wings move started.
class Vand_JorvWings : public Vand_ClientJorv
{
protected:
	void SetUp() override
	{
		Vand_ClientJorv::SetUp();
		m_fSavedSensitivity = Jorv::s_fBoostTiltSensitivity;
		m_uSavedNextRing = Vand_Jorv_HUD::s_xNextRingGuid;
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
		m_pxJorv.reset();
		m_pxJorv = std::make_unique<Jorv>(kuClientJorvGuid);
		m_pxJorv->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		ASSERT_NE(m_pxJorv->m_pxDynamicObject, nullptr);
		Kelvo_Timers::s_fGameTime = 1.0f / 64.0f; // exact steps
		m_pxWings = dynamic_cast<Vand_Jorv_Move_Wings*>(m_pxJorv->GetMovementSystem()->GetMove(Vand_Jorv_Move_Wings::GetClassHash()));
		ASSERT_NE(m_pxWings, nullptr);
		ASSERT_TRUE(m_pxWings->Start(nullptr));
	}
	void TearDown() override
	{
		Kelvo_Physics_Object::Destroy(m_pxJorv->m_pxDynamicObject);
		m_pxJorv->m_pxDynamicObject = nullptr;
		Jorv::s_fBoostTiltSensitivity = m_fSavedSensitivity;
		Vand_Jorv_HUD::s_xNextRingGuid = m_uSavedNextRing;
		Vand_ClientJorv::TearDown();
	}
	void Fly(u32 uFrames = 1)
	{
		for (u32 i = 0; i < uFrames; ++i)
			ASSERT_EQ(m_pxWings->Update(), m_pxWings);
	}

	Vand_Jorv_Move_Wings* m_pxWings = nullptr;
	f32 m_fSavedSensitivity = 0.75f;
	u32 m_uSavedNextRing = 999;
};
} // namespace

// The boost held: 50 m/s for 1 s with its animation and the tilt scaled by the sensitivity, then 1 m/s
// less each frame back to 15, and the next boost 5 s after the first began; a sensitivity of 0 flies a
// boost straight.
TEST_F(Vand_JorvWings, TheBoostLastsASecondSlowsAFrameAtATimeAndComesBackAfterFiveSeconds)
{
	EXPECT_EQ(m_pxJorv->m_pxDynamicObject->GetGravityScale(), 0.0f);
	EXPECT_TRUE(m_pxJorv->GetLockCameraBehind());
	EXPECT_TRUE(m_pxJorv->IsJorvman());
	EXPECT_EQ(m_pxWings->m_fForwardSpeed, 15.0f);
	m_pxJorv->m_xJorvWingsTiltDirection = Kelvo_Vector_2(0.4f, 0.2f);
	m_pxJorv->SetJorvFlag(Jorv::kuJorvWingsSpeedBoost, true);
	Fly();
	EXPECT_EQ(m_pxWings->m_fForwardSpeed, 50.0f);
	EXPECT_EQ(m_pxWings->m_uAnimID, Vand_Jorv_Move_Wings::kuBoostEntry);
	EXPECT_FLOAT_EQ(m_pxWings->m_fYaw, 0.3f);
	EXPECT_FLOAT_EQ(m_pxWings->m_fPitch, -0.15f);
	u32 uFirstSlower = 0, uBackTo15 = 0, uNextBoost = 0;
	for (u32 uFrame = 2; uFrame <= 400 && !uNextBoost; ++uFrame)
	{
		const f32 fBefore = m_pxWings->m_fForwardSpeed;
		if (uFrame == 321)
			Jorv::s_fBoostTiltSensitivity = 0.0f;
		Fly();
		const f32 fSpeed = m_pxWings->m_fForwardSpeed;
		if (!uFirstSlower && fSpeed < 50.0f)
		{
			uFirstSlower = uFrame;
			EXPECT_EQ(fSpeed, 49.0f);
		}
		if (!uBackTo15 && fSpeed == 15.0f)
			uBackTo15 = uFrame;
		if (fSpeed == 50.0f && fBefore < 50.0f)
			uNextBoost = uFrame;
	}
	EXPECT_EQ(uFirstSlower, 65u) << "after 64 frames of 1/64 s";
	EXPECT_EQ(uBackTo15, 99u) << "35 frames of 1 m/s";
	EXPECT_EQ(uNextBoost, 321u) << "5 s after the first";
	EXPECT_EQ(m_pxWings->m_fYaw, 0.0f);
	EXPECT_EQ(m_pxWings->m_fPitch, 0.0f);
}

// Out of a boost the tilt turns and pitches the flight at 15 m/s from his starting heading.
TEST_F(Vand_JorvWings, TheTiltTurnsAndPitchesTheFlight)
{
	m_pxJorv->m_xJorvWingsTiltDirection = Kelvo_Vector_2(-0.5f, 0.25f);
	Fly();
	EXPECT_EQ(m_pxWings->m_uAnimID, Vand_Jorv_Move_Wings::kuTurnLeftEntry);
	Kelvo_Vector_3 v;
	m_pxWings->GetVelocity(v);
	EXPECT_NEAR(v.x, 15.0f * std::cos(-0.25f) * std::sin(-0.5f), 1e-4f);
	EXPECT_NEAR(v.y, -15.0f * std::sin(-0.25f), 1e-4f) << "tilted up, he climbs (Y is down)";
	EXPECT_NEAR(v.z, 15.0f * std::cos(-0.25f) * std::cos(-0.5f), 1e-4f);
	m_pxJorv->m_xJorvWingsTiltDirection = Kelvo_Vector_2(0.01f, 0.0f);
	Fly();
	EXPECT_EQ(m_pxWings->m_uAnimID, Vand_Jorv_Move_Wings::kuStraightEntry);
}

// A flak hit (with a payload) starts 2 s without control: the boost is taken away, the reaction's
// first entry then its loop, no new boost; he is steered at 0.75 towards the next ring's height and
// side, or keeps his last tilt without one (or when it is being destroyed); then the remote has him
// again.
TEST_F(Vand_JorvWings, AFlakHitCancelsTheBoostAndSteersHimTowardsTheNextRing)
{
	Press(CD::kuCharge);
	m_pxLocal->m_xControlData.m_xTiltDirection = Kelvo_Vector_2(0.1f, 0.1f);
	m_pxJorv->UpdateCommandData();
	ASSERT_TRUE(m_pxJorv->HasJorvFlag(Jorv::kuJorvWingsSpeedBoost));
	Fly();
	ASSERT_EQ(m_pxWings->m_fForwardSpeed, 50.0f);

	EXPECT_TRUE(Deliver(*m_pxJorv, Jorv::MSG_FLAK_HIT, {}));
	EXPECT_EQ(m_pxJorv->m_fFlakHitTimer, 0.0f) << "no payload, no hit";
	EXPECT_TRUE(Deliver(*m_pxJorv, Jorv::MSG_FLAK_HIT, {0, 0, 0, 0}));
	EXPECT_EQ(m_pxJorv->m_fFlakHitTimer, 2.0f);

	const auto pxRing = std::make_unique<Vand_ClientEntity_JorvRing>(7000);
	pxRing->m_xPosition = Kelvo_Vector_3(100, -5, 3);
	Vand_Jorv_HUD::s_xNextRingGuid = 7000;
	m_pxJorv->UpdateCommandData();
	EXPECT_EQ(m_pxJorv->m_fFlakHitTimer, 2.0f - 1.0f / 64.0f);
	EXPECT_EQ(m_pxJorv->m_xJorvWingsTiltDirection.x, 0.75f) << "the ring lies to +Z";
	EXPECT_EQ(m_pxJorv->m_xJorvWingsTiltDirection.y, -0.75f) << "and above him";
	Fly();
	EXPECT_EQ(m_pxWings->m_fForwardSpeed, 15.0f);
	EXPECT_EQ(m_pxWings->m_uAnimID, Vand_Jorv_Move_Wings::kuFlakFirstEntry);
	Fly();
	EXPECT_EQ(m_pxWings->m_uAnimID, Vand_Jorv_Move_Wings::kuFlakEntry);

	// A ring being destroyed steers him no more: the last tilt is kept.
	auto& xGoing = *new Vand_ClientEntity_JorvRing(7001); // the entity system's from here on
	xGoing.m_xPosition = pxRing->m_xPosition;
	xGoing.SetAsDestroyed();
	Vand_Jorv_HUD::s_xNextRingGuid = 7001;
	m_pxJorv->m_xJorvWingsTiltDirection = Kelvo_Vector_2(0.2f, 0.1f);
	m_pxJorv->UpdateCommandData();
	EXPECT_EQ(m_pxJorv->m_xJorvWingsTiltDirection.x, 0.2f);
	EXPECT_EQ(m_pxJorv->m_xJorvWingsTiltDirection.y, 0.1f);

	Vand_Jorv_HUD::s_xNextRingGuid = 999;
	m_pxJorv->m_xJorvWingsTiltDirection = Kelvo_Vector_2(0.3f, -0.2f);
	m_pxWings->m_fSpeedBoostInterval = 0.0f; // a boost could start but for the hit
	for (int i = 0; i < 125; ++i)
	{
		m_pxJorv->UpdateCommandData();
		Fly();
	}
	EXPECT_GT(m_pxJorv->m_fFlakHitTimer, 0.0f);
	EXPECT_EQ(m_pxWings->m_fForwardSpeed, 15.0f) << "no boost while hit";
	EXPECT_EQ(m_pxJorv->m_xJorvWingsTiltDirection.x, 0.3f) << "no ring: the last tilt kept";
	m_pxJorv->UpdateCommandData();
	EXPECT_EQ(m_pxJorv->m_fFlakHitTimer, 0.0f) << "2 s";
	Fly();
	EXPECT_EQ(m_pxWings->m_fForwardSpeed, 50.0f) << "the held boost once the hit is over";
	m_pxJorv->UpdateCommandData();
	EXPECT_EQ(m_pxJorv->m_xJorvWingsTiltDirection.x, 0.1f) << "the remote again";
}

// The server's ring test: the first frame only records where he is, so a ring crossed then does not
// count; later frames test every active ring, crediting him with a crossing within 3 m of a centre
// and closing a ring crossed further out. The course runs along X: the rings face along it.
TEST_F(Vand_JorvWings, TheRingTestCountsCrossingsAfterItsFirstFrame)
{
	auto& xServer = *new Vand_ServerEntity_Jorv(kuClientJorvGuid + 50); // the entity system's from here on
	xServer.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	std::unique_ptr<Vand_ServerEntity_JorvRing> apxRings[2];
	const Kelvo_Vector_3 axCentres[2] = {Kelvo_Vector_3(10, -0.5f, 0), Kelvo_Vector_3(20, -0.5f, 5)};
	for (u32 i = 0; i < 2; ++i)
	{
		apxRings[i] = std::make_unique<Vand_ServerEntity_JorvRing>(7000 + i);
		apxRings[i]->m_xPosition = axCentres[i];
		apxRings[i]->m_xOrientation = Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0); // its normal +X
		Kelvo_Message* pxActivate = Kelvo_Network::CreateMessage(Kelvo_ServerEntity_Activatable::MSG_ACTIVATE, 0, 0, nullptr);
		ASSERT_TRUE(apxRings[i]->HandleMessage(pxActivate));
		Kelvo_Network::DestroyMessage(pxActivate);
		ASSERT_TRUE(apxRings[i]->IsActive());
	}
	xServer.SetPosition(Kelvo_Vector_3(11, 0, 0)); // through the first ring from the origin, unseen
	xServer.UpdateForJorvRings();
	EXPECT_EQ(xServer.m_xPrevPositionForJorvRing, Kelvo_Vector_3(11, 0, 0));
	EXPECT_EQ(apxRings[0]->m_uLastActorToTrigger, Kelvo_Entity::NO_GUID);
	xServer.SetPosition(Kelvo_Vector_3(9, 0, 0.95f)); // back through the first 0.95 m off
	xServer.UpdateForJorvRings();
	EXPECT_EQ(apxRings[0]->m_uLastActorToTrigger, kuClientJorvGuid + 50);
	EXPECT_FALSE(apxRings[0]->m_bAlreadyTriggered) << "credited at its next update";
	xServer.SetPosition(Kelvo_Vector_3(21, 0, 0)); // the second ring's plane 5 m off its centre
	xServer.UpdateForJorvRings();
	EXPECT_TRUE(apxRings[1]->m_bAlreadyTriggered) << "a miss";
	xServer.SetPosition(Kelvo_Vector_3(19, 0, 5)); // back through its centre: closed
	xServer.UpdateForJorvRings();
	EXPECT_EQ(apxRings[1]->m_uLastActorToTrigger, Kelvo_Entity::NO_GUID);
}
