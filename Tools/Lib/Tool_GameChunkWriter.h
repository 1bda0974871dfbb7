#pragma once
// Writes the game's own chunks of a level file or save block: "stat" (the level timer as a float,
// then the death count), "ignr" (a body that readers skip unread, carrying data for other tools),
// and the save chunks "lshd" (the save header), "plpr" (both profiles' progress) and "plug" (the
// upgrades), field by field as the game lays them out, padded to 4 by the writer's position.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

// One profile's part of "plpr".
struct Tool_SavedProfile
{
	std::u16string m_xName;	 // written from version 2, with its terminator
	std::vector<u8> m_aucBits; // the five bit arrays as one run of 35 bytes (9, 4, 10, 7, 5)
	u32 m_uLevelsComplete = 0; // the three words from version 3
	u32 m_uTutorialsComplete = 0;
	u32 m_uLastLevel = 999;
};

class Tool_GameChunkWriter
{
public:
	// Version 1 is the one the game reads; the body is the same whatever the version.
	static void WriteGameStats(Tool_ChunkWriter& rxWriter, f32 fLevelTimer, u32 uDeaths, s32 iVersion = 1);
	static void WriteIgnored(Tool_ChunkWriter& rxWriter, const std::vector<u8>& aucBody, s32 iVersion = 0,
							 u32 uFlags = 0);
	// The date fields are all 0, as this platform's clock gives them.
	static void WriteSaveHeader(Tool_ChunkWriter& rxWriter, const std::u16string& xProfileName, f32 fPercent,
								const std::string& xLevelFile, bool bReturnsToCheckpoint, s32 iVersion = 6);
	static void WritePlayerProfiles(Tool_ChunkWriter& rxWriter, const Tool_SavedProfile& rxFirst,
									const Tool_SavedProfile& rxSecond, s32 iVersion = 3);
	// The flags word, then the mob, slingshot, glide and stun levels.
	static void WritePlayerUpgrades(Tool_ChunkWriter& rxWriter, const u32 (&auWords)[5], s32 iVersion = 1);
};
