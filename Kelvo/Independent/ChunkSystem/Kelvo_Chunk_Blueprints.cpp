/*
 * Passes the body of a version 0 blueprint chunk to the blueprint system, through a stream over a
 * bounded cursor, and logs a line for a chunk it refuses.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Blueprints.h"

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Blueprints, KELVO_CHUNK_BLUEPRINTS);

bool Kelvo_Chunk_Blueprints::Process(int iFileHandle) const
{
	if (Version != 0)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk BLUE: version %d is not read", s32(Version));
		return false;
	}
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xCursor);
	// An unread body gives a cursor over 0 bytes; IsValid is tested first, so the blueprint system
	// is not called for it.
	if (xBody.IsValid() && Kelvo_Blueprint_System::ReadFromChunkStream(xStream))
		return true;
	Kelvo_LogChunkFault(iFileHandle, "chunk BLUE refused: a count, string or value runs past the chunk");
	return false;
}
