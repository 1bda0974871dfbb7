#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"

#include <cstring>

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

namespace
{
bool IsGameChunk(u32 uID)
{
	switch (uID)
	{
	case VAND_CHUNK_PLAYERPROFILE:
	case VAND_CHUNK_IGNORED:
	case VAND_CHUNK_PLAYERUPGRADES:
	case VAND_CHUNK_GAMESTATS:
		return true;
	default:
		return false;
	}
}

// The body of a game chunk whose 16-byte header has just been read. Each reader reads from a stream
// that ends with the chunk's body, so that none can read into the chunk after it.
void ReadTakenChunk(const Kelvo_Chunk_Header& rxHeader, int iFileHandle)
{
	Kelvo_Chunk_File_Stream xBody =
		Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, rxHeader, Kelvo_Chunk_Header::STANDARD_SIZE);
	if (u32(rxHeader.ID) == VAND_CHUNK_IGNORED)
		ReadBody<Vand_Chunk_Ignored>(rxHeader, xBody);
	else
		Vand_ChunkLoading_System::ReadSaveChunk(rxHeader, xBody);
}
} // namespace

bool Vand_ChunkLoading_System::ParseChunk(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream)
{
	if (!IsGameChunk(pxHeader->ID))
		return false;
	if (rxStream.ReadChunk_GetNextHeader(*pxHeader, Kelvo_Chunk_Header::STANDARD_SIZE))
		ReadTakenChunk(*pxHeader, rxStream.GetFileHandle());
	return true;
}

// "stat", the chunk of every level, reads its two values where they lie in the file's buffer; the
// others, and a "stat" the buffer does not hold whole, read through a stream over their bodies.
bool Vand_ChunkLoading_System::ParseChunkInPlace(const u8* pucHeader, int iFileHandle)
{
	Vand_Chunk_GameStats xHeader;
	std::memcpy(static_cast<void*>(&xHeader), pucHeader, sizeof(xHeader));
	const u32 uID = xHeader.ID;
	if (uID == VAND_CHUNK_GAMESTATS)
	{
		xHeader.ReadFromFile(iFileHandle);
		return true;
	}
	if (!IsGameChunk(uID))
		return false;
	ReadTakenChunk(xHeader, iFileHandle);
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
