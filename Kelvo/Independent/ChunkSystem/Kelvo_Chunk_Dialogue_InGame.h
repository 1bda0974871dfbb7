#pragma once
// The in-game dialogue chunk DLIG: the dialogue events' playback state.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_Dialogue_InGame : Kelvo_Chunk_Header
{
	static void Create(Kelvo_ProtoSaveBlock* pxBlock);
	// Restores the state from the chunk's body.
	bool Process(Kelvo_BE_Cursor& rxData) const;
};
static_assert(sizeof(Kelvo_Chunk_Dialogue_InGame) == Kelvo_Chunk_Header::STANDARD_SIZE);
