/*
 * Feeds a character's HUD page from the state of its client entity. The constructor loads and
 * opens the page, Update posts the gauge values and refreshes the static flags, and the destructor
 * closes the page. SetupStatics exposes the display flags as console variables bound to the same
 * statics. CheckForUpgrades compares permissions with those last remembered and raises the base
 * class's power-up screen on a difference. The collectible table and PlayerHasCollectible supply
 * the base class's per-level counts.
 */
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Tovik_HUD.h"

#include <algorithm>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

namespace
{
typedef PlayerUpgradeFlagsUnion Flags;
constexpr u32 kuBeer = 20; // VAND_PU_TOVIKBEER

bool Permitted(u32 uFlag) { return (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & uFlag) != 0; }
} // namespace

bool Vand_Tovik_HUD::s_bHUDVisible = false;
bool Vand_Tovik_HUD::s_bBallOn = true;
bool Vand_Tovik_HUD::s_bBoostOn = false;
bool Vand_Tovik_HUD::s_bSlamOn = false;
bool Vand_Tovik_HUD::s_bHeliumOn = false;
bool Vand_Tovik_HUD::s_bGummiOn = false;
bool Vand_Tovik_HUD::s_bHeliumTovikWasAvailable = false;
bool Vand_Tovik_HUD::s_bGummiTovikWasAvailable = false;
// Keys are upper case: the current level's name is compared in upper case.
Vand_CollectibleTracking Vand_Tovik_HUD::s_axCollectibles[Vand_CollectibleTracking::kiNumRows] = {
	Vand_CollectibleRow("01_BRDA", {1, 2, 3, 4, 5}),
	Vand_CollectibleRow("02_HWY", {7, 8, 9, 10, 11}),
	Vand_CollectibleRow("03_LIBA", {12, 13, 14, 15, 16}),
	Vand_CollectibleRow("08_ORC", {18, 19, 20, 21, 22, 23, 24, 25, 26}),
	Vand_CollectibleRow("09_GRNA", {28, 29, 30, 31}),
	Vand_CollectibleRow("10_ARC", {32, 33}),
	Vand_CollectibleRow("11_FRGA", {35, 36, 37, 38, 39, 40}),
	Vand_CollectibleRow("13_CSTA", {42, 43, 44, 56, 46, 47, 48}),
	Vand_CollectibleRow("14_TOW", {50, 51, 52, 53, 54, 55}),
	Vand_CollectibleRow("15_SPCA", {57, 58, 59, 60, 61}),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
};

void Vand_Tovik_HUD::SetupStatics()
{
	typedef Kelvo_CommandConsole C;
	const C::REMOVE R = C::REMOVE_AT_SHUTDOWN;
	C::AddVar(u"HUD.Tovik.Visible", &s_bHUDVisible, R, 0);
	C::AddVar(u"HUD.Tovik.BallOn", &s_bBallOn, R, 0);
	C::AddVar(u"HUD.Tovik.BoostOn", &s_bBoostOn, R, 0);
	C::AddVar(u"HUD.Tovik.SlamOn", &s_bSlamOn, R, 0);
	C::AddVar(u"HUD.Tovik.HeliumOn", &s_bHeliumOn, R, 0);
	// The console name differs from the flag's here: GummiActive is bound to s_bGummiOn.
	C::AddVar(u"HUD.Tovik.GummiActive", &s_bGummiOn, R, 0);
}

Vand_Tovik_HUD::Vand_Tovik_HUD(Vand_ClientEntity_PhysicalObject* pxActor) : Vand_Player_HUD(pxActor)
{
	char acFile[256];
	Kelvo_PrintfToBfr(acFile, "%s", sizeof(acFile), true, "GUIMenu\\TovikHUD.guiBE");
	// The file is loaded first, and only then is its page opened by id.
	Kelvo_ChunkLoading_System::LoadKelvoFile(acFile, nullptr);
	Kelvo_GUIMenu_System::InitMenuPageData(kuHUDPage, false);
	// Stays hidden until an Update finds the character active.
	s_bHUDVisible = false;
	m_ePlayerCollectibleType = kuBeer;
	// Starting from the present permissions keeps upgrades already owned from being announced at
	// the first check.
	s_bHeliumTovikWasAvailable = Permitted(Flags::kuHeliumTovikPermitted);
	s_bGummiTovikWasAvailable = Permitted(Flags::kuGummiTovikPermitted);
}

Vand_Tovik_HUD::~Vand_Tovik_HUD()
{
	Kelvo_GUIMenu_System::DeInitMenuPageData(kuHUDPage);
	Kelvo_GUIMenu_System::DestroyMenuPage(kuHUDPage, false);
}

bool Vand_Tovik_HUD::PlayerHasCollectible(u32 uBit)
{
	return Vand_PlayerProfile::IsBitSet(Vand_Settings::GetPlayerProfile(0)->m_aucTovik, uBit,
										Vand_PlayerProfile::kuNumTovikBits);
}

// Row 1, place 2 gives 9, the third number of 02_HWY.
int Vand_Tovik_HUD::GetCollectibleBitIndex(int iRow, int iPlace)
{
	if (iRow < 0 || iRow >= Vand_CollectibleTracking::kiNumRows || iPlace < 0 ||
		iPlace >= Vand_CollectibleTracking::kiNumPlaces)
		return -1;
	return s_axCollectibles[iRow].m_aiCollectibleID[iPlace];
}

// When several upgrades change in one call, the later code replaces the earlier: gummi wins over
// helium, and helium over the health level announced by the base class.
void Vand_Tovik_HUD::CheckForUpgrades()
{
	Vand_Player_HUD::CheckForUpgrades();
	const bool bHelium = Permitted(Flags::kuHeliumTovikPermitted);
	const bool bGummi = Permitted(Flags::kuGummiTovikPermitted);
	if (bHelium != s_bHeliumTovikWasAvailable)
		DisplayPowerupInterrupt(0);
	if (bGummi != s_bGummiTovikWasAvailable)
		DisplayPowerupInterrupt(1);
	s_bHeliumTovikWasAvailable = bHelium;
	s_bGummiTovikWasAvailable = bGummi;
}

void Vand_Tovik_HUD::Update()
{
	Vand_Player_HUD::Update();
	Vand_ClientEntity_Tovik* pxTovik = dynamic_cast<Vand_ClientEntity_Tovik*>(GetActor());
	if (!pxTovik)
		return;
	s_bHUDVisible = pxTovik->IsActive() && !Vand_Settings::IsMiniGame(Vand_Settings::s_eGameType);

	const bool bBall = Permitted(Flags::kuTovikballPermitted);
	const s32 iBall = bBall ? Round(pxTovik->GetCalories()) : 0;
	// Bars take hundredths, so 45 is posted as 4500. Widening before the multiplication keeps it
	// from overflowing 32 bits.
	Post(kuBallBar, kuProgressBarWidget, s64(iBall) * 100);
	s_bBallOn = bBall;
	const bool bRolling = pxTovik->m_eBallState == VAND_TOVIK_FAT_BALL || pxTovik->m_eBallState == VAND_TOVIK_FIRE_BALL;
	// Boost and slam share one condition: the ball is permitted and the character is in the fat or
	// fire ball state.
	s_bBoostOn = s_bSlamOn = bBall && bRolling;

	// The helium amount is a fraction: 0.5 becomes 50 and is posted as 5000. Without the
	// permission the gauge reads 0 whatever the entity holds.
	const s32 iHelium = Permitted(Flags::kuHeliumTovikPermitted)
							? Round(std::clamp(100.0f * pxTovik->m_fHelium, 0.0f, 100.0f))
							: 0;
	Post(kuHeliumBar, kuProgressBarWidget, s64(iHelium) * 100);
	// Tests the rounded value, so an amount that rounds to 0 turns the icon off.
	s_bHeliumOn = iHelium != 0;

	const s32 iGummi =
		Permitted(Flags::kuGummiTovikPermitted) ? Round(std::clamp(pxTovik->m_fGummi, 0.0f, 1000.0f)) : 0;
	Post(kuGummiBar, kuProgressBarWidget, s64(iGummi) * 100);
	// Whole hundreds only: 250 fills the bar with 25000 and shows a count of 2.
	Post(kuGummiCount, kuNumericWidget, iGummi / 100);
	s_bGummiOn = pxTovik->m_eBallState == VAND_TOVIK_GUMMI;

	// No HUD in the first episode's level: its code is the three letters after "01_".
	const char* szFirst = Vand_Menus::g_axEpisodes[1].m_szShortName;
	// Four zeroed bytes keep the three copied letters terminated.
	char acCode[4] = {};
	// Six characters are the prefix plus the code: 01_BRDA gives BRD. A shorter name leaves the
	// code empty, and the test below then skips the search.
	if (std::strlen(szFirst) >= 6)
		std::memcpy(acCode, szFirst + 3, 3);
	// Must follow the assignment of s_bHUDVisible above, which it overrides.
	if (acCode[0] && Kelvo_StringUtil::Contains(Vand_Settings::s_acLevelName, acCode, nullptr))
		s_bHUDVisible = false;
}
