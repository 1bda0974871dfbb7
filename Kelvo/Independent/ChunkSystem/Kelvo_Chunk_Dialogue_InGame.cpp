#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_InGame.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

// The dialogue comes with the sound system; until then its chunk has no body.
void Kelvo_Chunk_Dialogue_InGame::Create(Kelvo_ProtoSaveBlock* pxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(pxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_DIALOGUE_INGAME, 0, 0);
	xStream.WriteChunk_End();
}

bool Kelvo_Chunk_Dialogue_InGame::Process(Kelvo_BE_Cursor&) const { return true; }
