#pragma once
// "plug", the upgrades every character shares. Version 1, 20 bytes after the 16-byte header: u32 the
// permission flags word, then the fourth character's mob level, the second character's slingshot and
// glide levels and the third character's stun level. Other versions are skipped unread.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_Chunk_Stream;

struct Vand_Chunk_PlayerUpgrades : Kelvo_Chunk_Header
{
	static constexpr s32 kiVersion = 1;

	static void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream);
	// The five words into the upgrades, all or (for another version or a short body, with a line in
	// the load log) none; false when none.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const;
};
static_assert(sizeof(Vand_Chunk_PlayerUpgrades) == Kelvo_Chunk_Header::STANDARD_SIZE, "plug has the standard header");
