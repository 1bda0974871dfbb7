#pragma once
// A playable character for tests of the player's moves: the 5-bone rig skin, one clip per move entry
// (still bones and a movement bone carrying the clip's root motion forward, +Z), the attacks crossing
// animation flag 0x8 at a set time, and an actor table (ATBL) mapping each entry to its clip. Clips are
// named "<skin>_<entry>".
#include <string>
#include <vector>

#include "Tools/Lib/Tool_HierarchyWriter.h"

class Tool_CharacterFixture
{
public:
	static constexpr const char* kszSkin = "fixture_player";
	static constexpr const char* kszTable = "fixture_player";
	// The flag the attacks cross at their hit time.
	static constexpr s32 kiHitFlag = 0x8;
	static constexpr f32 kfHitTime = 0.2f; // seconds into an attack

	struct Entry
	{
		u32 m_uEntry;
		f32 m_fDuration; // seconds
		f32 m_fForward;	 // root motion over the clip, metres
		bool m_bHit;	 // crosses kiHitFlag at kfHitTime
	};
	// Idle (0) and walk (1, 2 m/s); the take-off (16), the landings still, moving and full (18 to 20),
	// the in-air jump (21), 22, the fall loop (23); the melee idle (29), the punches and run exits (30
	// to 34), the jump attack (59), the radial attack (61), the combo jump (62) and going berserk (64).
	static const std::vector<Entry>& Entries();
	static std::string ClipName(const std::string& xSkin, u32 uEntry);
	static Tool_HierarchyWriter::Anim Clip(const std::string& xSkin, const Entry& rxEntry);

	// The skin, the clips (HANM 14) and the table (ATBL 5, hashed table name) into the file.
	static void Write(Tool_ChunkWriter& rxOut, const std::string& xSkin = kszSkin, const std::string& xTable = kszTable);
};
