#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_GameStats.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_Ignored.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_LoadSave_Header.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerProfile.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerUpgrades.h"

namespace
{
// The reader of a chunk type runs on its own copy of the header.
template <class CHUNK> void ReadBody(const Kelvo_Chunk_Header& rxHeader, Kelvo_Chunk_Stream& rxBody)
{
	CHUNK xChunk;
	static_cast<Kelvo_Chunk_Header&>(xChunk) = rxHeader;
	xChunk.ReadFromChunkStream(rxBody);
}
} // namespace

// Each reader reads from a stream that ends with the chunk's body, so that none can read into the
// chunk after it.
bool Vand_ChunkLoading_System::ParseChunk(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream)
{
	const u32 uID = pxHeader->ID;
	switch (uID)
	{
	case VAND_CHUNK_PLAYERPROFILE:
	case VAND_CHUNK_IGNORED:
	case VAND_CHUNK_PLAYERUPGRADES:
	case VAND_CHUNK_GAMESTATS:
		break;
	default:
		return false;
	}
	if (!rxStream.ReadChunk_GetNextHeader(*pxHeader, Kelvo_Chunk_Header::STANDARD_SIZE))
		return true;
	Kelvo_Chunk_File_Stream xBody =
		Kelvo_Chunk_File_Stream::ForChunkBody(rxStream.GetFileHandle(), *pxHeader, Kelvo_Chunk_Header::STANDARD_SIZE);
	if (uID == VAND_CHUNK_IGNORED)
		ReadBody<Vand_Chunk_Ignored>(*pxHeader, xBody);
	else
		ReadSaveChunk(*pxHeader, xBody);
	return true;
}

bool Vand_ChunkLoading_System::ReadSaveChunk(const Kelvo_Chunk_Header& rxHeader, Kelvo_Chunk_Stream& rxBody)
{
	switch (u32(rxHeader.ID))
	{
	case VAND_CHUNK_LOADSAVEHEADER:
		ReadBody<Vand_Chunk_LoadSave_Header>(rxHeader, rxBody);
		return true;
	case VAND_CHUNK_PLAYERPROFILE:
		ReadBody<Vand_Chunk_PlayerProfile>(rxHeader, rxBody);
		return true;
	case VAND_CHUNK_PLAYERUPGRADES:
		ReadBody<Vand_Chunk_PlayerUpgrades>(rxHeader, rxBody);
		return true;
	case VAND_CHUNK_GAMESTATS:
		ReadBody<Vand_Chunk_GameStats>(rxHeader, rxBody);
		return true;
	default:
		return false;
	}
}
