#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"

bool Vand_ChunkLoading_System::ParseChunk(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream)
{
	switch (pxHeader->ID.Get())
	{
	case VAND_CHUNK_PLAYERPROFILE:
	case VAND_CHUNK_IGNORED:
	case VAND_CHUNK_PLAYERUPGRADES:
	case VAND_CHUNK_GAMESTATS:
		rxStream.ReadChunk_GetNextHeader(*pxHeader);
		return true;
	default:
		return false;
	}
}
