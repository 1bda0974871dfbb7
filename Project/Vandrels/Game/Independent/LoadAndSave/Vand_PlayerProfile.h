#pragma once
// One player's progress and preferences: a name, the two volumes, which levels and tutorials are
// complete, the last completed level, level times, and bit sets of the collectibles found per
// character and of the cliches. The settings hold two; profile 0 is the one the game updates and
// saves. The record has no constructor values: SetToDefault gives them.
//
// Bit n of a byte array is bit n % 8 of byte n / 8, the least significant bit first. Times are kept
// per level number (0 to 16), the running level's number coming from the episode table.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Vand_PlayerProfile
{
public:
	static constexpr u32 kuCurrentVersion = 3;
	static constexpr u32 kuNameSize = 16; // 15 characters and the terminator
	static constexpr u32 kuNumLevelNumbers = 17;
	static constexpr u32 kuNoLastLevel = 999;
	static constexpr u32 kuMaxCompletionBits = 32;
	static constexpr f32 kfDefaultBestTime = 3599.0f;
	// Bit counts of the five arrays.
	static constexpr u32 kuNumTovikBits = 72;
	static constexpr u32 kuNumHaldaBits = 32;
	static constexpr u32 kuNumJorvBits = 80;
	static constexpr u32 kuNumWennBits = 56;
	static constexpr u32 kuNumClicheBits = 40;

	u32 m_uVersion;
	bool m_bIsChanged;
	char16_t m_wszProfileName[kuNameSize];
	f32 m_fMusicVolume;
	f32 m_fSFXVolume;
	u32 m_uLevelsComplete;
	u32 m_uTutorialsComplete;
	u32 m_uLastLevel;
	f32 m_fLevelActualTime;
	f32 m_fLevelBestTime[kuNumLevelNumbers];
	u8 m_aucTovik[kuNumTovikBits / 8];
	u8 m_aucHalda[kuNumHaldaBits / 8];
	u8 m_aucJorv[kuNumJorvBits / 8];
	u8 m_aucWenn[kuNumWennBits / 8];
	u8 m_aucCliche[kuNumClicheBits / 8];

	Vand_PlayerProfile() {}

	// Every member to its default, the name "Player <uIndex + 1>"; the last level time is left as it
	// is. The flag is not used.
	void SetToDefault(u32 uIndex, bool bUnused = false);
	// Keeps at most 15 characters; marks the profile changed.
	void SetProfileName(const char16_t* wszName);

	bool LevelComplete(u32 uLevel) const;
	// Level 32 and above change nothing.
	void CompleteLevel(u32 uLevel);
	void CompleteTutorial(u32 uTutorial);
	u32 GetLastCompletedLevel() const { return m_uLastLevel; }
	u32 GetLevelCompleteBitField() const { return m_uLevelsComplete; }
	u32 GetTutorialCompleteBitField() const { return m_uTutorialsComplete; }

	// False for an index at or beyond the array's bit count; SetBit changes nothing there.
	static bool IsBitSet(const u8* pucBits, u32 uIndex, u32 uCount);
	static void SetBit(u8* pucBits, u32 uIndex, u32 uCount);

	// The time of the level just finished; it becomes the running level's best time when smaller.
	void SetLevelActualTime(f32 fSeconds);
	f32 GetLevelBestTime() const;
	f32 GetLevelTargetTime() const;
};

// The target time of every level number, seconds.
extern const f32 g_fLevelTargetTime[Vand_PlayerProfile::kuNumLevelNumbers];
