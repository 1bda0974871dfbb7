/*
 * Puts the static game state that saving and loading touch to known values, fills profiles with
 * recognisable data and turns the state into text. A test resets, fills a profile, takes the text,
 * runs a read and compares the text again. Everything works on the game's own statics, so only one
 * test at a time can use it.
 */
#include "Tests/Project/Vandrels/Game/Independent/LoadAndSave/Vand_SavedState.h"

#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"
#include "Tests/Support/Test_Console.h"

namespace
{
// Taking the array by reference lets N come from its type, so each array prints at its full
// length.
template <size_t N> std::string Hex(const u8 (&aucBytes)[N])
{
	std::string x;
	for (u8 uc : aucBytes)
	{
		// Two digits and the terminating null.
		char ac[3];
		std::snprintf(ac, sizeof(ac), "%02X", uc);
		x += ac;
	}
	return x;
}
} // namespace

void Vand_SavedState::Reset()
{
	Vand_Settings::Initialise();
	Vand_PlayerUpgrades::Initialise();
	Vand_Settings::SetLevelName("");
	Vand_LoadAndSave::SetLevelFileName("");
	Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = false;
	Vand_LoadAndSave::s_bHasMidLevelSave = false;
	Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = false;
	Vand_PlayerProfileLoadAndSave::s_iProfileSlotIndex = 0;
	Vand_PlayerProfileLoadAndSave::s_bLoadSaveOperationState = 0;
	Vand_PlayerProfileLoadAndSave::s_eResult = VAND_LOADSAVE_INACTIVE;
	Vand_PlayerProfileLoadAndSave::s_bAutosaveOn = true;
	Vand_Game_Core::s_fLevelTimer = 0.0f;
	Vand_Game_Core::s_uNumDeaths = 0;
}

// The save operation's slot, state and result are not in the text, so two equal strings say
// nothing about those.
std::string Vand_SavedState::State()
{
	std::string x;
	for (const Vand_PlayerProfile& rx : Vand_Settings::s_axPlayerProfile)
		x += Test_Narrow(rx.m_wszProfileName) + (rx.m_bIsChanged ? "*" : "") + " " + Hex(rx.m_aucTovik) + "." +
			 Hex(rx.m_aucHalda) + "." + Hex(rx.m_aucJorv) + "." + Hex(rx.m_aucWenn) + "." + Hex(rx.m_aucCliche) + " " +
			 std::to_string(rx.m_uLevelsComplete) + "/" + std::to_string(rx.m_uTutorialsComplete) + "/" +
			 std::to_string(rx.m_uLastLevel) + "; ";
	// std::to_string prints the timer with six decimals, so 0.0f reads "0.000000".
	x += "upgrades " + std::to_string(Vand_PlayerUpgrades::m_xFlags.m_uAllFlags) + "/" +
		 std::to_string(Vand_PlayerUpgrades::m_uHaldaMobLevel) + "/" + std::to_string(Vand_PlayerUpgrades::m_uJorvSlingshotLevel) +
		 "/" + std::to_string(Vand_PlayerUpgrades::m_uJorvGlideLevel) + "/" +
		 std::to_string(Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel) + "; level file " +
		 Vand_LoadAndSave::s_szLevelFileName + (Vand_LoadAndSave::s_bSaveReturnsToCheckpoint ? " (checkpoint)" : "") +
		 "; stats " + std::to_string(Vand_Game_Core::s_fLevelTimer) + "/" + std::to_string(Vand_Game_Core::s_uNumDeaths);
	return x;
}

void Vand_SavedState::FillProfile(u32 uIndex, const char16_t* wszName, u8 ucSeed)
{
	Vand_PlayerProfile& rx = Vand_Settings::s_axPlayerProfile[uIndex];
	// Also marks the profile changed, which State() shows as "*".
	rx.SetProfileName(wszName);
	// The count runs on across the arrays, so swapped arrays show: seed 0x10 gives m_aucTovik 10
	// to 13 and m_aucHalda 14 to 17 in hex. Bytes after the fourth keep their values.
	u8 uc = ucSeed;
	for (u8* pucArray : {rx.m_aucTovik, rx.m_aucHalda, rx.m_aucJorv, rx.m_aucWenn, rx.m_aucCliche})
		for (u32 i = 0; i < 4; ++i)
			pucArray[i] = uc++;
	// Different bases keep the two words apart: seed 0x10 gives 0x1010 and 0x2010.
	rx.m_uLevelsComplete = 0x1000u + ucSeed;
	rx.m_uTutorialsComplete = 0x2000u + ucSeed;
	// Stays within 0 to 15, so seeds 16 apart give the same level.
	rx.m_uLastLevel = ucSeed % 16;
}

std::vector<u8> Vand_BlockBytes(const Kelvo_ProtoSaveBlock& rxBlock)
{
	const u8* pucStart = reinterpret_cast<const u8*>(rxBlock.GetStart());
	return std::vector<u8>(pucStart, pucStart + rxBlock.GetSpaceUsed());
}
