// The four characters' own HUD steps over their real client entities: the second character's
// ammunition icon and count and grapple hint, the first character's gauges (helium and gummi with and
// without their permissions, held in range), the third's hand icons, the fourth's bullhorn and mob
// upgrade, its Tillow, mob and orders, and which HUDs the mini-games hide.
#include <memory>

#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Halda_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Tovik_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Wenn_HUD.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUDTest.h"

namespace
{
typedef PlayerUpgradeFlagsUnion F;

class Vand_CharacterHUDs : public Vand_HUDTest
{
protected:
	void TearDown() override
	{
		m_pxWennHUD.reset();
		m_pxHaldaHUD.reset();
		Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount = 0;
		Vand_ClientEntity_Jorv::s_iAmmoType = 0;
		Vand_HUDTest::TearDown();
	}
	// The character's client entity owned by the first player, with its server character.
	template <class T> T* Make(u32 uGuid, u16 usClassification)
	{
		MakePlayer(uGuid, VAND_CHARACTER_TYPE(0), usClassification);
		T* pxCharacter = new T(uGuid);
		pxCharacter->m_uOwnerGUID = 1000;
		return pxCharacter;
	}
	// Runs the HUD's update; the pushes it made.
	static std::vector<Vand_HUDTest_Pushed> Run(Vand_Generic_HUD* pxHUD)
	{
		TakePushes();
		pxHUD->Update();
		return TakePushes();
	}

	std::unique_ptr<Vand_Wenn_HUD> m_pxWennHUD;
	std::unique_ptr<Vand_Halda_HUD> m_pxHaldaHUD;
};
} // namespace

// Slingshot kind 11 with 3 shots sets only the M80 icon and posts 3; kind 0 (stone) sets no icon and
// posts nothing. The hook hint needs a grapple point and the grapple upgrade.
TEST_F(Vand_CharacterHUDs, TheSecondCharactersAmmunitionAndHook)
{
	auto* pxJorv = Make<Vand_ClientEntity_Jorv>(2001, 0x8009);
	ASSERT_NE(pxJorv->m_pxHUD, nullptr);
	pxJorv->SetAmmoCount(3, VAND_PROJECTILE_M80);
	auto axPushed = Run(pxJorv->m_pxHUD);
	const bool* apbIcons[] = {&Vand_Jorv_HUD::s_bJorvEggAmmoVisible,	  &Vand_Jorv_HUD::s_bJorvGeodeAmmoVisible,
							  &Vand_Jorv_HUD::s_bJorvPillAmmoVisible,	  &Vand_Jorv_HUD::s_bJorvPineconeAmmoVisible,
							  &Vand_Jorv_HUD::s_bJorvCorkAmmoVisible,	  &Vand_Jorv_HUD::s_bJorvBaseballAmmoVisible,
							  &Vand_Jorv_HUD::s_bJorvGoldbrickAmmoVisible};
	for (const bool* pbIcon : apbIcons)
		EXPECT_FALSE(*pbIcon);
	EXPECT_TRUE(Vand_Jorv_HUD::s_bJorvM80AmmoVisible);
	EXPECT_EQ(LastTo(axPushed, Vand_Jorv_HUD::kuAmmoCount), 3);
	EXPECT_TRUE(Vand_Jorv_HUD::s_bHUDVisible);
	EXPECT_EQ(Vand_Jorv_HUD::s_uCatapultLevel, 1u);

	pxJorv->SetAmmoCount(0, VAND_PROJECTILE_M80);
	Vand_ClientEntity_Jorv::s_iAmmoType = VAND_PROJECTILE_STONE;
	axPushed = Run(pxJorv->m_pxHUD);
	EXPECT_FALSE(Vand_Jorv_HUD::s_bJorvM80AmmoVisible);
	EXPECT_EQ(LastTo(axPushed, Vand_Jorv_HUD::kuAmmoCount), -12345) << "no icon: nothing posted";

	pxJorv->m_uBestGrappleAttractorID = 77;
	Run(pxJorv->m_pxHUD);
	EXPECT_FALSE(Vand_Jorv_HUD::s_bNearHook) << "no grapple upgrade";
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = F::kuGrapplePermitted;
	Run(pxJorv->m_pxHUD);
	EXPECT_TRUE(Vand_Jorv_HUD::s_bNearHook);
	delete pxJorv;
}

// The helium gauge of 1.5 posts 10000 and lights its icon; without the permission it posts 0. A gummi
// gauge of 999 posts 99900 to the bar and 9 to the numeric; one past 1000 is held there.
TEST_F(Vand_CharacterHUDs, TheFirstCharactersGauges)
{
	auto* pxTovik = Make<Vand_ClientEntity_Tovik>(2000, 0x800A);
	ASSERT_NE(pxTovik->m_pxHUD, nullptr);
	const struct
	{
		u32 m_uFlags;
		f32 m_fHelium, m_fGummi, m_fCalories;
		s32 m_iHelium, m_iGummi, m_iGummiCount, m_iBall;
		bool m_bHeliumOn, m_bBallOn;
	} axCases[] = {
		{F::kuHeliumTovikPermitted | F::kuGummiTovikPermitted, 1.5f, 999.0f, 40.4f, 10000, 99900, 9, 0, true, false},
		{F::kuGummiTovikPermitted | F::kuTovikballPermitted, 1.5f, 5.0e9f, 40.5f, 0, 100000, 10, 4100, false, true},
		{F::kuHeliumTovikPermitted, 0.004f, 999.0f, 0.0f, 0, 0, 0, 0, false, false},
		{F::kuHeliumTovikPermitted, -3.0f, 0.0f, 0.0f, 0, 0, 0, 0, false, false},
	};
	for (const auto& c : axCases)
	{
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = c.m_uFlags;
		pxTovik->m_fHelium = c.m_fHelium;
		pxTovik->m_fGummi = c.m_fGummi;
		pxTovik->m_fTovikCalories = c.m_fCalories;
		const auto axPushed = Run(pxTovik->m_pxHUD);
		EXPECT_EQ(LastTo(axPushed, Vand_Tovik_HUD::kuHeliumBar), c.m_iHelium) << c.m_fHelium;
		EXPECT_EQ(Vand_Tovik_HUD::s_bHeliumOn, c.m_bHeliumOn) << c.m_fHelium;
		EXPECT_EQ(LastTo(axPushed, Vand_Tovik_HUD::kuGummiBar), c.m_iGummi) << c.m_fGummi;
		EXPECT_EQ(LastTo(axPushed, Vand_Tovik_HUD::kuGummiCount), c.m_iGummiCount) << c.m_fGummi;
		EXPECT_EQ(LastTo(axPushed, Vand_Tovik_HUD::kuBallBar), c.m_iBall) << c.m_fCalories;
		EXPECT_EQ(Vand_Tovik_HUD::s_bBallOn, c.m_bBallOn);
	}
	pxTovik->m_eBallState = VAND_TOVIK_GUMMI;
	Run(pxTovik->m_pxHUD);
	EXPECT_TRUE(Vand_Tovik_HUD::s_bGummiOn);
	EXPECT_FALSE(Vand_Tovik_HUD::s_bBoostOn);
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = F::kuTovikballPermitted;
	pxTovik->m_eBallState = VAND_TOVIK_FIRE_BALL;
	Run(pxTovik->m_pxHUD);
	EXPECT_TRUE(Vand_Tovik_HUD::s_bBoostOn && Vand_Tovik_HUD::s_bSlamOn);
	EXPECT_FALSE(Vand_Tovik_HUD::s_bGummiOn);
	delete pxTovik;
}

// The hand power's active count drives both hand icons; the permissions drive flick and lightning,
// and each permission gained raises its power-up code.
TEST_F(Vand_CharacterHUDs, TheThirdCharactersHand)
{
	auto* pxWenn = Make<Vand_ClientEntity_Wenn>(2002, 0x800B);
	m_pxWennHUD = std::make_unique<Vand_Wenn_HUD>(pxWenn);
	Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount = 2;
	Run(m_pxWennHUD.get());
	EXPECT_TRUE(Vand_Wenn_HUD::s_bHOZIsActive && Vand_Wenn_HUD::s_bHOZCanPickup);
	EXPECT_FALSE(Vand_Wenn_HUD::s_bHOZCanFlick || Vand_Wenn_HUD::s_bHOZCanUseLightning);
	Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount = 0;
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = F::kuHandOfZantorLightningPermitted;
	const auto axPushed = Run(m_pxWennHUD.get());
	EXPECT_FALSE(Vand_Wenn_HUD::s_bHOZIsActive || Vand_Wenn_HUD::s_bHOZCanPickup);
	EXPECT_TRUE(Vand_Wenn_HUD::s_bHOZCanUseLightning);
	EXPECT_EQ(LastTo(axPushed, Vand_Wenn_HUD::kuSaxophoneBar), 0);
	EXPECT_EQ(Vand_Player_HUD::s_uPowerupToShow, 5u);
	Vand_Player_HUD::EndInterrupts();
	Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = 2;
	Run(m_pxWennHUD.get());
	EXPECT_EQ(Vand_Player_HUD::s_uPowerupToShow, 6u);
	m_pxWennHUD.reset();
	delete pxWenn;
}

// In a mini-game the first and second characters' HUDs are hidden, the third's and fourth's are not;
// the first's is hidden in the first episode's level too. The fourth's bullhorn follows the mob
// permission, and its mob level reaching 2 raises code 7.
TEST_F(Vand_CharacterHUDs, WhichHUDsTheMiniGamesHide)
{
	auto* pxTovik = Make<Vand_ClientEntity_Tovik>(2000, 0x800A);
	auto* pxJorv = Make<Vand_ClientEntity_Jorv>(2001, 0x8009);
	auto* pxWenn = Make<Vand_ClientEntity_Wenn>(2002, 0x800B);
	auto* pxHalda = Make<Vand_ClientEntity_Halda>(2003, 0x800D);
	m_pxWennHUD = std::make_unique<Vand_Wenn_HUD>(pxWenn);
	m_pxHaldaHUD = std::make_unique<Vand_Halda_HUD>(pxHalda);
	const struct
	{
		VAND_GAMETYPES m_eType;
		const char* m_szLevel;
		bool m_bTovik, m_bJorv;
	} axCases[] = {
		{VAND_GAMETYPES(0), "envs\\Demo", true, true},
		{VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, "envs\\Demo", false, false},
		{VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING, "envs\\Demo", false, false},
		{VAND_GAMETYPES(0), "envs\\01_Brda", false, true},
	};
	for (const auto& c : axCases)
	{
		Vand_Settings::s_eGameType = c.m_eType;
		SetLevel(c.m_szLevel);
		for (Vand_Generic_HUD* pxHUD : {pxTovik->m_pxHUD, pxJorv->m_pxHUD, static_cast<Vand_Generic_HUD*>(m_pxWennHUD.get()),
										static_cast<Vand_Generic_HUD*>(m_pxHaldaHUD.get())})
			pxHUD->Update();
		EXPECT_EQ(Vand_Tovik_HUD::s_bHUDVisible, c.m_bTovik) << c.m_eType << " " << c.m_szLevel;
		EXPECT_EQ(Vand_Jorv_HUD::s_bHUDVisible, c.m_bJorv) << c.m_eType;
		EXPECT_TRUE(Vand_Wenn_HUD::s_bHUDVisible) << c.m_eType;
		EXPECT_TRUE(Vand_Halda_HUD::s_bHUDVisible) << c.m_eType;
	}
	pxHalda->m_uOwnerGUID = 999;
	m_pxHaldaHUD->Update();
	EXPECT_FALSE(Vand_Halda_HUD::s_bHUDVisible) << "not under a player's control";
	EXPECT_FALSE(Vand_Halda_HUD::s_bBullhornOn);
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = F::kuHaldaMobPermitted;
	Vand_PlayerUpgrades::m_uHaldaMobLevel = 2;
	Vand_Player_HUD::EndInterrupts();
	m_pxHaldaHUD->Update();
	EXPECT_TRUE(Vand_Halda_HUD::s_bBullhornOn);
	EXPECT_EQ(Vand_Player_HUD::s_uPowerupToShow, 7u);
	EXPECT_EQ(Vand_Player_HUD::s_uNumActivePowerupInterrupts, 1u);
	m_pxWennHUD.reset();
	m_pxHaldaHUD.reset();
	delete pxTovik;
	delete pxJorv;
	delete pxWenn;
	delete pxHalda;
}

// The fourth character's mob: the Tillow deployed, the order icon by the locked destructible object's
// mob target kind and its places, the mob's size and its members on no order (a member no longer
// found counts in the size only). A target that is not locked shows no icon and posts no places.
TEST_F(Vand_CharacterHUDs, TheFourthCharactersTillowMobAndOrders)
{
	auto* pxServer = new Vand_ServerEntity_Halda(2003);
	pxServer->m_eCharacterType = VAND_CHARACTER_TYPE_HALDA;
	pxServer->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
	auto* pxHalda = new Vand_ClientEntity_Halda(2003);
	pxHalda->m_uOwnerGUID = 1000;
	m_pxHaldaHUD = std::make_unique<Vand_Halda_HUD>(pxHalda);
	// Members 3001 and 3002 carry out an order: a mob action (type 1013) tops their brains.
	Quor_TestLog xLog;
	Quor_TestBehaviour axOrders[2] = {{Quor_Project_Brain::TYPE_MOB_ACTION, "order", xLog},
									  {Quor_Project_Brain::TYPE_MOB_ACTION, "order", xLog}};
	std::vector<Vand_ServerActor_NPC*> apxOnOrder;
	for (u32 uGuid = 3001; uGuid <= 3005; ++uGuid)
	{
		auto* pxMember = new Vand_ServerActor_NPC(uGuid, -1);
		if (uGuid <= 3002)
		{
			pxMember->m_pxBrain->m_pxFirstBehaviour = &axOrders[uGuid - 3001];
			apxOnOrder.push_back(pxMember);
		}
	}
	pxServer->m_xMobList = {3001, 3002, 3003, 3004, 3005, 3999};
	auto* pxObject = new Vand_ServerEntity_DestructibleObject(4000);
	pxObject->m_uNumberOfMobAttractors = 4;
	pxObject->m_uNumberOfOccupiedMobAttractors = 2;
	auto* pxClientObject = new Vand_ClientEntity_DestructibleObject(4000);
	pxHalda->m_eTillowState = VAND_HALDA_TILLOW_DEPLOYED;
	pxHalda->m_uTargetGuid = pxHalda->m_uLockedGuid = 4000;
	const struct
	{
		u32 m_uKind;
		bool m_bDestroy, m_bBuild, m_bWait;
	} axKinds[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true},
				   {3, false, true, false}, {4, false, false, false}};
	for (const auto& c : axKinds)
	{
		pxClientObject->m_uMobTargetType = c.m_uKind;
		const auto axPushed = Run(m_pxHaldaHUD.get());
		EXPECT_EQ(Vand_Halda_HUD::s_bShowDestroyIcon, c.m_bDestroy) << c.m_uKind;
		EXPECT_EQ(Vand_Halda_HUD::s_bShowBuildIcon, c.m_bBuild) << c.m_uKind;
		EXPECT_EQ(Vand_Halda_HUD::s_bShowWaitIcon, c.m_bWait) << c.m_uKind;
		EXPECT_EQ(LastTo(axPushed, Vand_Halda_HUD::kuOccupiedPlacesCount), 2) << c.m_uKind;
		EXPECT_EQ(LastTo(axPushed, Vand_Halda_HUD::kuPlacesCount), 4) << c.m_uKind;
		EXPECT_EQ(LastTo(axPushed, Vand_Halda_HUD::kuMobSizeCount), 6);
		EXPECT_EQ(LastTo(axPushed, Vand_Halda_HUD::kuIdleMobCount), 3) << "five found, two on an order";
	}
	EXPECT_TRUE(Vand_Halda_HUD::s_bTillowActive);

	pxHalda->m_eTillowState = VAND_HALDA_TILLOW_CARRIED;
	pxHalda->m_uLockedGuid = Kelvo_Network::NO_GUID;
	const auto axPushed = Run(m_pxHaldaHUD.get());
	EXPECT_FALSE(Vand_Halda_HUD::s_bTillowActive);
	EXPECT_FALSE(Vand_Halda_HUD::s_bShowDestroyIcon || Vand_Halda_HUD::s_bShowBuildIcon || Vand_Halda_HUD::s_bShowWaitIcon);
	EXPECT_EQ(LastTo(axPushed, Vand_Halda_HUD::kuPlacesCount), -12345) << "not locked: nothing posted";
	m_pxHaldaHUD.reset();
	delete pxHalda;
	delete pxClientObject;
	for (Vand_ServerActor_NPC* pxMember : apxOnOrder)
		pxMember->m_pxBrain->m_pxFirstBehaviour = nullptr; // not the pool's
}
