/*
 * Sets a player profile to its defaults and keeps its progress: level and tutorial completion as
 * bits of one word each, other flags as bits in byte arrays, and level times. The times belong to
 * the running level, whose number is looked up from its name at every call and indexes both the
 * best and the target times.
 */
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

const f32 g_fLevelTargetTime[Vand_PlayerProfile::kuNumLevelNumbers] = {
	600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f,
	600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f,
};

namespace
{
// The running level's number in the episode table; 0 for a level the table does not hold.
u32 RunningLevelNumber() { return Vand_Menus::GetLevelNumberFromFileName(Vand_Settings::s_acLevelName); }
} // namespace

void Vand_PlayerProfile::SetToDefault(u32 uIndex, bool)
{
	m_uVersion = kuCurrentVersion;
	m_bIsChanged = true;
	// The index counts from 0 and the name from 1: index 0 gives "Player 1".
	Kelvo_PrintfToBfr(m_wszProfileName, u"Player %i", kuNameSize, true, s32(uIndex + 1));
	m_fMusicVolume = 1.0f;
	m_fSFXVolume = 1.0f;
	m_uLevelsComplete = 0;
	m_uTutorialsComplete = 0;
	m_uLastLevel = kuNoLastLevel;
	// SetLevelActualTime keeps only a smaller time, so a starting value of 0 could never be
	// beaten.
	for (f32& rfTime : m_fLevelBestTime)
		rfTime = kfDefaultBestTime;
	std::memset(m_aucTovik, 0, sizeof(m_aucTovik));
	std::memset(m_aucHalda, 0, sizeof(m_aucHalda));
	std::memset(m_aucJorv, 0, sizeof(m_aucJorv));
	std::memset(m_aucWenn, 0, sizeof(m_aucWenn));
	std::memset(m_aucCliche, 0, sizeof(m_aucCliche));
}

void Vand_PlayerProfile::SetProfileName(const char16_t* wszName)
{
	Kelvo_PrintfToBfr(m_wszProfileName, u"%ls", kuNameSize, true, wszName);
	m_bIsChanged = true;
}

bool Vand_PlayerProfile::LevelComplete(u32 uLevel) const
{
	return uLevel < kuMaxCompletionBits && (m_uLevelsComplete & (1u << uLevel)) != 0;
}

void Vand_PlayerProfile::CompleteLevel(u32 uLevel)
{
	// Tested before the shift, and a level out of range leaves m_uLastLevel as it was.
	if (uLevel >= kuMaxCompletionBits)
		return;
	m_uLastLevel = uLevel;
	m_uLevelsComplete |= 1u << uLevel;
}

void Vand_PlayerProfile::CompleteTutorial(u32 uTutorial)
{
	if (uTutorial < kuMaxCompletionBits)
		m_uTutorialsComplete |= 1u << uTutorial;
}

bool Vand_PlayerProfile::IsBitSet(const u8* pucBits, u32 uIndex, u32 uCount)
{
	// uCount is in bits, not bytes. Index 10 is bit 2 of byte 1, mask 4.
	return uIndex < uCount && (pucBits[uIndex / 8] & (1u << (uIndex % 8))) != 0;
}

void Vand_PlayerProfile::SetBit(u8* pucBits, u32 uIndex, u32 uCount)
{
	if (uIndex < uCount)
		pucBits[uIndex / 8] |= u8(1u << (uIndex % 8));
}

void Vand_PlayerProfile::SetLevelActualTime(f32 fSeconds)
{
	m_fLevelActualTime = fSeconds;
	f32& rfBest = m_fLevelBestTime[RunningLevelNumber()];
	// With a best of 540, a time of 525 replaces it and another 540 does not.
	if (fSeconds < rfBest)
		rfBest = fSeconds;
}

f32 Vand_PlayerProfile::GetLevelBestTime() const { return m_fLevelBestTime[RunningLevelNumber()]; }

f32 Vand_PlayerProfile::GetLevelTargetTime() const { return g_fLevelTargetTime[RunningLevelNumber()]; }
