/*
 * Keeps a character's HUD flags in step with the upgrade permissions and the count of active
 * hands. The constructor loads and opens the page and notes which upgrades are already there;
 * Update refreshes the flags, and the destructor closes and destroys the page. CheckForUpgrades
 * raises the base class's power-up screen when an upgrade differs from what was noted. The flags
 * are static, and SetupStatics binds the display flags to console variables. The collectible table
 * and the bit test serve the base class's per-level counts.
 */
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Wenn_HUD.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

namespace
{
typedef PlayerUpgradeFlagsUnion Flags;
constexpr u32 kuDoll = 21; // VAND_PU_WENNDOLL

bool Permitted(u32 uFlag) { return (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & uFlag) != 0; }
} // namespace

bool Vand_Wenn_HUD::s_bHUDVisible = false;
bool Vand_Wenn_HUD::s_bSaxaphoneOn = true;
bool Vand_Wenn_HUD::s_bHOZIsActive = false;
bool Vand_Wenn_HUD::s_bHOZCanPickup = false;
bool Vand_Wenn_HUD::s_bHOZCanFlick = false;
bool Vand_Wenn_HUD::s_bHOZCanUseLightning = false;
bool Vand_Wenn_HUD::s_bWennSmashWasAvailable = false;
bool Vand_Wenn_HUD::s_bWennLightningWasAvailable = false;
bool Vand_Wenn_HUD::s_bWennSax2WasAvailable = false;
// Keys are upper case: the current level's name is compared in upper case.
Vand_CollectibleTracking Vand_Wenn_HUD::s_axCollectibles[Vand_CollectibleTracking::kiNumRows] = {
	Vand_CollectibleRow("04_YRD", {1, 2, 3, 4}),
	Vand_CollectibleRow("05_GRDA", {6, 7, 8, 9, 10}),
	Vand_CollectibleRow("06_SHD", {12, 13, 14, 15, 16, 17}),
	Vand_CollectibleRow("07_PNDA", {19, 20, 21, 22}),
	Vand_CollectibleRow("12_RAC", {24, 25, 26, 27, 28, 29, 30, 31}),
	Vand_CollectibleRow("14_TOW", {32, 33, 34, 35, 36, 37}),
	Vand_CollectibleRow("16_FINA", {39, 40, 41, 42, 43, 44}),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
};

// The console holds the addresses of the statics, so a value set there lasts only until Update
// next writes the same flag. The WasAvailable flags are not exposed.
void Vand_Wenn_HUD::SetupStatics()
{
	typedef Kelvo_CommandConsole C;
	const C::REMOVE R = C::REMOVE_AT_SHUTDOWN;
	C::AddVar(u"HUD.Wenn.Visible", &s_bHUDVisible, R, 0);
	C::AddVar(u"HUD.Wenn.SaxaphoneOn", &s_bSaxaphoneOn, R, 0);
	C::AddVar(u"HUD.Wenn.HOZIsActive", &s_bHOZIsActive, R, 0);
	C::AddVar(u"HUD.Wenn.HOZCanPickup", &s_bHOZCanPickup, R, 0);
	C::AddVar(u"HUD.Wenn.HOZCanFlick", &s_bHOZCanFlick, R, 0);
	C::AddVar(u"HUD.Wenn.HOZCanUseLightning", &s_bHOZCanUseLightning, R, 0);
}

Vand_Wenn_HUD::Vand_Wenn_HUD(Vand_ClientEntity_PhysicalObject* pxActor) : Vand_Player_HUD(pxActor)
{
	char acFile[256];
	Kelvo_PrintfToBfr(acFile, "%s", sizeof(acFile), true, "GUIMenu\\WennHUD.guiBE");
	// Loading comes before opening, since the page is then addressed by its id alone.
	Kelvo_ChunkLoading_System::LoadKelvoFile(acFile, nullptr);
	Kelvo_GUIMenu_System::InitMenuPageData(kuHUDPage, false);
	s_bHUDVisible = false;
	m_ePlayerCollectibleType = kuDoll;
	// Without these three starting values, upgrades earned earlier could be announced again at the
	// first check of a new HUD.
	s_bWennSmashWasAvailable = Permitted(Flags::kuHandOfZantorFlickPermitted);
	s_bWennLightningWasAvailable = Permitted(Flags::kuHandOfZantorLightningPermitted);
	s_bWennSax2WasAvailable = Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel == 2;
}

Vand_Wenn_HUD::~Vand_Wenn_HUD()
{
	Kelvo_GUIMenu_System::DeInitMenuPageData(kuHUDPage);
	Kelvo_GUIMenu_System::DestroyMenuPage(kuHUDPage, false);
}

// The base class asks this for each used place of the current level's row, and the bits belong to
// this character's array alone.
bool Vand_Wenn_HUD::PlayerHasCollectible(u32 uBit)
{
	return Vand_PlayerProfile::IsBitSet(Vand_Settings::GetPlayerProfile(0)->m_aucWenn, uBit,
										Vand_PlayerProfile::kuNumWennBits);
}

// Codes 4, 5 and 6 are raised in this order and overwrite each other, so if all three upgrades
// change in one call, the saxophone's code 6 remains.
void Vand_Wenn_HUD::CheckForUpgrades()
{
	Vand_Player_HUD::CheckForUpgrades();
	const bool bSmash = Permitted(Flags::kuHandOfZantorFlickPermitted);
	const bool bLightning = Permitted(Flags::kuHandOfZantorLightningPermitted);
	// Only level 2 counts: a step from 0 to 1 raises no screen, a step from 1 to 2 does.
	const bool bSax2 = Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel == 2;
	if (bSmash != s_bWennSmashWasAvailable)
		DisplayPowerupInterrupt(4);
	if (bLightning != s_bWennLightningWasAvailable)
		DisplayPowerupInterrupt(5);
	if (bSax2 != s_bWennSax2WasAvailable)
		DisplayPowerupInterrupt(6);
	// Stored after all the comparisons, so each change is announced once.
	s_bWennSmashWasAvailable = bSmash;
	s_bWennLightningWasAvailable = bLightning;
	s_bWennSax2WasAvailable = bSax2;
}

void Vand_Wenn_HUD::Update()
{
	Vand_Player_HUD::Update();
	const Vand_ClientEntity_Player* pxWenn = dynamic_cast<const Vand_ClientEntity_Player*>(GetActor());
	// Without a player entity the flags keep their previous values.
	if (!pxWenn)
		return;
	// Unlike the Tovik HUD, there is no test for mini-games here.
	s_bHUDVisible = pxWenn->IsActive();
	Post(kuSaxophoneBar, kuProgressBarWidget, 0);
	// These two follow the permissions alone and can be true while no hand is active.
	s_bHOZCanFlick = Permitted(Flags::kuHandOfZantorFlickPermitted);
	s_bHOZCanUseLightning = Permitted(Flags::kuHandOfZantorLightningPermitted);
	// The count belongs to the server entity class, not to this player, so every HUD of this kind
	// sees the same answer. Active and can-pickup always change together.
	s_bHOZIsActive = s_bHOZCanPickup = Vand_ServerEntity_HandOfZantor::m_uHoZActiveCount > 0;
}
