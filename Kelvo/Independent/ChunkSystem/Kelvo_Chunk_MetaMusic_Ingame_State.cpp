#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_MetaMusic_Ingame_State.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"

// The interactive music comes with the sound system; until then its chunk has no body.
void Kelvo_Chunk_MetaMusic_Ingame_State::Create(Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_METAMUSIC_INGAME, 0, 0);
	xStream.WriteChunk_End();
}

bool Kelvo_Chunk_MetaMusic_Ingame_State::Process(Kelvo_BE_Cursor&) const { return true; }
