#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Attractors_InGame.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

// The attractors come with the AI; until then their chunk has no body.
void Kelvo_Chunk_Attractors_InGame::Create(Kelvo_ProtoSaveBlock* pxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(pxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_ATTRACTORS_INGAME, 0, 0);
	xStream.WriteChunk_End();
}

bool Kelvo_Chunk_Attractors_InGame::Process(Kelvo_BE_Cursor&) const { return true; }
