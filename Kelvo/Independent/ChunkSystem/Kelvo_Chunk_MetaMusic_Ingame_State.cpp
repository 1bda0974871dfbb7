/*
 * Saves and restores the music handler's state as a chunk of a save block. The handler defines the
 * body's layout; Create only frames it, so the handler's write must fall between WriteChunk_Start
 * and WriteChunk_End.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_MetaMusic_Ingame_State.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"

void Kelvo_Chunk_MetaMusic_Ingame_State::Create(Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_METAMUSIC_INGAME, 0, 0);
	Kelvo_MetaMusic_System::s_xHandler.WriteToChunkStream(xStream);
	xStream.WriteChunk_End();
}

bool Kelvo_Chunk_MetaMusic_Ingame_State::Process(Kelvo_BE_Cursor& rxData) const
{
	Kelvo_MetaMusic_System::s_xHandler.ReadFromChunkStream(rxData);
	return true;
}
