// The interrupt screens of the character HUDs (cliches, a character's first collectible, power-ups
// and upgrades), the small collectible display, and the counting of collectibles and cliches in the
// first profile's bit arrays.
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
typedef Kelvo_GUIMenu_System GUI;
// In seconds of the scaled clock; added to the current time when the small display starts.
constexpr f32 kfCollectibleSeconds = 5.0f;
constexpr u32 kuClichesFoundWidget = 0x931AB25Eu;
constexpr u32 kuClicheNumberWidget = 0xE23D328Cu;
constexpr u32 kuPageFoundWidget = 0x4D8B09F6u;
constexpr u32 kuPageInLevelWidget = 0xDE7DDD78u;
constexpr u32 kuDisplayFoundWidget = 0xE11168C8u;
constexpr u32 kuDisplayInLevelWidget = 0x74B140E5u;
constexpr u32 kuInvincibilityCode = 8;
constexpr u32 kuHealthCode = 9;
constexpr u32 kuPowerCollectionCode = 10;

u32 CountSetBits(const u8* pucBits, u32 uNumBits)
{
	u32 uCount = 0;
	for (u32 i = 0; i < uNumBits; ++i)
		uCount += Vand_PlayerProfile::IsBitSet(pucBits, i, uNumBits) ? 1 : 0;
	return uCount;
}

// The row of the table whose level name is part of the current level's name (upper case), or null.
const Vand_CollectibleTracking* RowOfCurrentLevel(const Vand_CollectibleTracking* pxTable)
{
	if (!pxTable)
		return nullptr;
	// One byte longer than the source, so the copy stays terminated even when the level name fills
	// its whole array. Working on a copy leaves the shared name in its own case.
	char acLevel[sizeof(Vand_Settings::s_acLevelName) + 1];
	std::memcpy(acLevel, Vand_Settings::s_acLevelName, sizeof(Vand_Settings::s_acLevelName));
	acLevel[sizeof(Vand_Settings::s_acLevelName)] = '\0';
	Kelvo_StringUtil::MakeUppercase(acLevel);
	for (int iRow = 0; iRow < Vand_CollectibleTracking::kiNumRows; ++iRow)
	{
		const char* szName = pxTable[iRow].m_pszLevelName;
		// The first row with a null or empty name ends the search, so named rows must stand
		// together at the front of a table.
		if (!szName || !szName[0])
			return nullptr;
		// A substring match, and the first hit wins: a level called 09_Grna_x becomes 09_GRNA_X
		// and picks the row keyed 09_GRNA.
		if (Kelvo_StringUtil::Contains(acLevel, szName, nullptr))
			return &pxTable[iRow];
	}
	return nullptr;
}
} // namespace

// The found count is read from the profile during the call, so the new cliche's bit must already
// be set if it is to be included.
void Vand_Player_HUD::DisplayClicheInterrupt(u32 uCliche)
{
	if (s_bDisableInterruptScreens)
		return;
	s_uClicheToShow = uCliche;
	GUI::InitMenuPageData(kuClichePage, false);
	Post(kuClichesFoundWidget, kuNumericWidget, GetNumberOfClichesFound());
	Post(kuClicheNumberWidget, kuNumericWidget, uCliche);
	s_uNumActiveClicheInterrupts = 1;
}

// One page serves all the codes: the Tovik HUD passes 0 and 1, the Wenn HUD 4 to 6, the callers
// here 8 to 10. s_uPowerupToShow holds a single code, so of several calls in a row the last one
// decides.
void Vand_Player_HUD::DisplayPowerupInterrupt(u32 uCode)
{
	if (s_bDisableInterruptScreens)
		return;
	s_uPowerupToShow = uCode;
	GUI::InitMenuPageData(kuPowerupPage, false);
	s_uNumActivePowerupInterrupts = 1;
}

void Vand_Player_HUD::DisplayPowerCollectionInterrupt()
{
	if (!s_bFirstPowerup)
		return;
	DisplayPowerupInterrupt(kuPowerCollectionCode);
	s_bFirstPowerup = false;
}

void Vand_Player_HUD::DisplayInvincibilityInterrupt()
{
	if (!s_bFirstInvincibility)
		return;
	DisplayPowerupInterrupt(kuInvincibilityCode);
	s_bFirstInvincibility = false;
}

// The full page needs at most one set bit; the small timed display does not. The caller sets the
// bit first: the first collectible then counts 1 and opens the page, the second counts 2 and gets
// only the small display.
void Vand_Player_HUD::DisplayCollectibleInterrupt(const u8* pucBits, u32 uNumBits, u16 usClassification, u32 uSelector)
{
	// The page only for the character's first collectible over the whole profile.
	if (CountSetBits(pucBits, uNumBits) <= 1 && !s_bDisableInterruptScreens)
	{
		GUI::InitMenuPageData(kuCollectiblePage, false);
		Vand_Player_HUD* pxHUD = dynamic_cast<Vand_Player_HUD*>(Vand_HUD_System::GetCharacterHUD(usClassification));
		if (!pxHUD)
			return;
		Post(kuPageFoundWidget, kuNumericWidget, pxHUD->GetNumberOfCollectiblesFoundInLevel());
		Post(kuPageInLevelWidget, kuNumericWidget, pxHUD->GetNumberOfCollectiblesInLevel());
		s_uNumActiveCollectibleInterrupts = 1;
	}
	s_uCollectibleToShow = uSelector;
	// The counts need the character's own object, since its overrides supply the table and the bit
	// test.
	Vand_Player_HUD* pxHUD = dynamic_cast<Vand_Player_HUD*>(Vand_HUD_System::GetCharacterHUD(usClassification));
	if (!pxHUD)
		return;
	Post(kuDisplayFoundWidget, kuNumericWidget, pxHUD->GetNumberOfCollectiblesFoundInLevel());
	Post(kuDisplayInLevelWidget, kuNumericWidget, pxHUD->GetNumberOfCollectiblesInLevel());
	s_bCollectibleHUDActive = true;
	// Despite its name this holds the end time: at a scaled time of 12.0 it becomes 17.0. A
	// further collectible starts the five seconds afresh.
	s_fCollectibleTimeoutStart = Kelvo_Timers::s_fLocalScaledTime + kfCollectibleSeconds;
}

// Like its three siblings, ties together a bit array, its length, the HUD's classification and the
// selector; all four must belong to the same character.
void Vand_Player_HUD::DisplayJorvCollectibleInterrupt()
{
	const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	DisplayCollectibleInterrupt(pxProfile->m_aucJorv, Vand_PlayerProfile::kuNumJorvBits, 0x8009, 0);
}

void Vand_Player_HUD::DisplayTovikCollectibleInterrupt()
{
	const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	DisplayCollectibleInterrupt(pxProfile->m_aucTovik, Vand_PlayerProfile::kuNumTovikBits, 0x800A, 1);
}

void Vand_Player_HUD::DisplayWennCollectibleInterrupt()
{
	const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	DisplayCollectibleInterrupt(pxProfile->m_aucWenn, Vand_PlayerProfile::kuNumWennBits, 0x800B, 2);
}

// The classifications are not consecutive: 0x8009 plus selector 3 would be 0x800C, but this
// character uses 0x800D.
void Vand_Player_HUD::DisplayHaldaCollectibleInterrupt()
{
	const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	DisplayCollectibleInterrupt(pxProfile->m_aucHalda, Vand_PlayerProfile::kuNumHaldaBits, 0x800D, 3);
}

bool Vand_Player_HUD::CommandConsoleMenuInitHook(bool)
{
	Vand_Game_Core::s_bRequestInterrupt = true;
	return true;
}

bool Vand_Player_HUD::CommandConsoleMenuShutdownHook(bool)
{
	EndInterrupts();
	return true;
}

void Vand_Player_HUD::EndInterrupts()
{
	struct Kind
	{
		u32* m_puCount;
		u32 m_uPage;
	};
	// A new kind of interrupt needs a row here, or EndInterrupts leaves its count and page alone.
	const Kind axKinds[] = {{&s_uNumActiveClicheInterrupts, kuClichePage},
							{&s_uNumActiveCollectibleInterrupts, kuCollectiblePage},
							{&s_uNumActivePowerupInterrupts, kuPowerupPage}};
	for (const Kind& rxKind : axKinds)
	{
		// The count is zeroed before the page is shut down, so if that shutdown comes back here
		// through CommandConsoleMenuShutdownHook, this kind is skipped instead of being closed
		// twice.
		if (*rxKind.m_puCount == 0)
			continue;
		*rxKind.m_puCount = 0;
		GUI::DeInitMenuPageData(rxKind.m_uPage);
	}
	Vand_Game_Core::s_bRequestInterrupt = false;
}

// Any player's back control dismisses the interrupts for everyone; a second press in the same pass
// finds the counts already at 0.
void Vand_Player_HUD::DismissInterruptsOnInput()
{
	for (Kelvo_Hashed_List_It<Vand_Player> xIt(Vand_Player::s_xList); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->GetControlData().IsSet(Vand_Player_ControlData::kuHUDGoBack))
			EndInterrupts();
}

u32 Vand_Player_HUD::GetNumberOfClichesFound()
{
	return CountSetBits(Vand_Settings::GetPlayerProfile(0)->m_aucCliche, Vand_PlayerProfile::kuNumClicheBits);
}

// Places holding -1 are unused, so a row with 32, 33 and -1 elsewhere gives 2. A level without a
// row gives 0.
u32 Vand_Player_HUD::GetNumberOfCollectiblesInLevel()
{
	const Vand_CollectibleTracking* pxRow = RowOfCurrentLevel(GetCollectibleData());
	if (!pxRow)
		return 0;
	u32 uCount = 0;
	for (s32 iBit : pxRow->m_aiCollectibleID)
		uCount += iBit != -1 ? 1 : 0;
	return uCount;
}

u32 Vand_Player_HUD::GetNumberOfCollectiblesFoundInLevel()
{
	const Vand_CollectibleTracking* pxRow = RowOfCurrentLevel(GetCollectibleData());
	if (!pxRow)
		return 0;
	u32 uCount = 0;
	// The -1 test has to come first: cast to u32 it would become bit number 4294967295.
	for (s32 iBit : pxRow->m_aiCollectibleID)
		uCount += iBit != -1 && PlayerHasCollectible(u32(iBit)) ? 1 : 0;
	return uCount;
}

// Compares with the level seen at the previous call, so a change is announced once.
void Vand_Player_HUD::CheckForUpgrades()
{
	const u32 uLevel = Vand_PlayerUpgrades::GetHealthLevel();
	if (s_uLastHealthLevel != uLevel)
		DisplayPowerupInterrupt(kuHealthCode);
	s_uLastHealthLevel = uLevel;
}
