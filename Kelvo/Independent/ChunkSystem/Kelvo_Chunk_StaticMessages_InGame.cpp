#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_StaticMessages_InGame.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

// No static messages exist yet, so none is pending: the count is 0.
void Kelvo_Chunk_StaticMessages_InGame::Create(Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_STATICMESSAGES_INGAME, 0, 0);
	xStream << u32(0);
	xStream.WriteChunk_End();
}

bool Kelvo_Chunk_StaticMessages_InGame::Process(Kelvo_BE_Cursor&) const { return true; }
