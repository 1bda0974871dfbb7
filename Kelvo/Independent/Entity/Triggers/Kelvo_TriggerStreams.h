#pragma once
// Checks the triggers' readers make on counts and extra-byte counts in their records, before they
// read or skip what a count announces: a count whose rows the data does not hold, or a negative one,
// marks the stream (or fails the cursor) so that the record's owner refuses the entity.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace Kelvo_TriggerStreams
{
// Whether the stream holds uCount rows of uRowSize bytes; marks it failed when not.
inline bool Holds(Kelvo_Chunk_Stream& rxStream, u64 uCount, u32 uRowSize)
{
	if (!rxStream.HasReadFailed() && uCount * uRowSize <= rxStream.GetBytesLeft())
		return true;
	rxStream.MarkReadFailed();
	return false;
}

// The count of extra bytes and the bytes themselves, skipped.
inline bool SkipExtraBytes(Kelvo_Chunk_Stream& rxStream)
{
	u32 uExtra = 0;
	rxStream >> uExtra;
	if (!Holds(rxStream, uExtra, 1))
		return false;
	if (uExtra)
		rxStream.Skip(uExtra);
	return !rxStream.HasReadFailed();
}
inline bool SkipExtraBytes(Kelvo_BE_Cursor& rxCursor) { return rxCursor.Skip(rxCursor.ReadU32()); }
} // namespace Kelvo_TriggerStreams
