#pragma once
// The in-game interactive-music chunk MMUG (version 0, always written; its reader does not check the
// version): the music's place in the level in play, restored to start at the music's next update.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_MetaMusic_Ingame_State : Kelvo_Chunk_Header
{
	static void Create(Kelvo_ProtoSaveBlock& rxBlock);
	// Restores the state from the chunk's body.
	bool Process(Kelvo_BE_Cursor& rxData) const;
};
static_assert(sizeof(Kelvo_Chunk_MetaMusic_Ingame_State) == Kelvo_Chunk_Header::STANDARD_SIZE);
