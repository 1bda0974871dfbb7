#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_Ignored.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

// The stream's header check has refused sizes below the header's, so the body's length never wraps.
bool Vand_Chunk_Ignored::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	const u32 uBody = u32(Size) - STANDARD_SIZE;
	return uBody == 0 || rxStream.Skip(uBody) == uBody;
}
