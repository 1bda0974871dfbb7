#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_GameStats.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_Ignored.h"

namespace
{
// The reader of a chunk type runs on its own copy of the header, over a stream that ends with the
// chunk's body, so that no reader can read into the chunk after it.
template <class CHUNK> void ReadBody(const Kelvo_Chunk_Header& rxHeader, Kelvo_Chunk_File_Stream& rxStream)
{
	CHUNK xChunk;
	static_cast<Kelvo_Chunk_Header&>(xChunk) = rxHeader;
	Kelvo_Chunk_File_Stream xBody =
		Kelvo_Chunk_File_Stream::ForChunkBody(rxStream.GetFileHandle(), rxHeader, Kelvo_Chunk_Header::STANDARD_SIZE);
	xChunk.ReadFromChunkStream(xBody);
}
} // namespace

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
	if (uID == VAND_CHUNK_GAMESTATS)
		ReadBody<Vand_Chunk_GameStats>(*pxHeader, rxStream);
	else if (uID == VAND_CHUNK_IGNORED)
		ReadBody<Vand_Chunk_Ignored>(*pxHeader, rxStream);
	return true;
}
