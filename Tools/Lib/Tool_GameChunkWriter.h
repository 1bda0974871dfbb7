#pragma once
// Writes the game's own chunks of a level file: "stat" (the level timer as a float, then the death
// count) and "ignr" (a body that readers skip unread, carrying data for other tools).
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_GameChunkWriter
{
public:
	// Version 1 is the one the game reads; the body is the same whatever the version.
	static void WriteGameStats(Tool_ChunkWriter& rxWriter, f32 fLevelTimer, u32 uDeaths, s32 iVersion = 1);
	static void WriteIgnored(Tool_ChunkWriter& rxWriter, const std::vector<u8>& aucBody, s32 iVersion = 0,
							 u32 uFlags = 0);
};
