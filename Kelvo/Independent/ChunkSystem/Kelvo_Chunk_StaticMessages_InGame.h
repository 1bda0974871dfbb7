#pragma once
// The in-game static-message chunk SMGM: the delayed static messages still pending (their count, then
// per message its block, message index, remaining time and sender).
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_StaticMessages_InGame : Kelvo_Chunk_Header
{
	static void Create(Kelvo_ProtoSaveBlock& rxBlock);
	// Restores the state from the chunk's body.
	bool Process(Kelvo_BE_Cursor& rxData) const;
};
static_assert(sizeof(Kelvo_Chunk_StaticMessages_InGame) == Kelvo_Chunk_Header::STANDARD_SIZE);
