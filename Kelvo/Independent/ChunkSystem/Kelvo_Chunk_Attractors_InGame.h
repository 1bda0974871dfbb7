#pragma once
// The in-game attractor chunk ATIG, inside the in-game save block: the flag words of the level's
// attractors, the compiled ones (an i32 count, then a u32 each, in array order) and then the
// entity-relative ones. A chunk whose counts differ from the level's attractors, of a newer version
// or cut short is refused with a line in the load log and changes nothing.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_Chunk_Stream;
class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_Attractors_InGame : Kelvo_Chunk_Header
{
	static constexpr s32 VERSION = 0;

	static void Create(Kelvo_Chunk_Stream& rxStream);
	static void Create(Kelvo_ProtoSaveBlock* pxBlock);
	// Restores the flags from the chunk's body.
	bool Process(Kelvo_BE_Cursor& rxData) const;
};
static_assert(sizeof(Kelvo_Chunk_Attractors_InGame) == Kelvo_Chunk_Header::STANDARD_SIZE);
