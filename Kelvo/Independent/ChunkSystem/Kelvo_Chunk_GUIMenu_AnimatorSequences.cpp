/*
 * Loads a counted list of named animator sequences into the sequence store. The file-handle
 * overload only wraps the chunk body in a stream; the stream overload does the work, so both
 * sources pass the same checks. It tests version and count first, then reads each name and hands
 * the rest of the entry to ReadEntry. The loop finds an entry only by reading the one before it,
 * so a refused entry has to end the chunk.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_GUIMenu_AnimatorSequences.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_GUIMenu_AnimatorSequences, KELVO_CHUNK_GUIMENU_ANIMSEQUENCE);

namespace
{
// The shortest entry: an empty name, then the record's seven words without keys.
constexpr u64 kuMinEntryBytes = 32;

// One entry after its name; a sequence refused on reading leaves the store again.
bool ReadEntry(Kelvo_Chunk_Stream& rxStream, const char* szName)
{
	// A name already held must still be stepped over, or the next name would be read from the
	// middle of this record.
	if (Kelvo_GUIMenu_Animator_Storage::FindSequence(Kelvo_GetHashID(szName)))
		return Kelvo_GUIMenu_Animator_Sequence::SkipChunkData(rxStream);
	Kelvo_GUIMenu_Animator_Sequence* pxSequence = new Kelvo_GUIMenu_Animator_Sequence(szName);
	if (pxSequence->ReadFromChunkStream(rxStream))
		return true;
	Kelvo_GUIMenu_Animator_Storage::DeleteSequence(pxSequence->m_uHashID, &pxSequence);
	return false;
}
} // namespace

bool Kelvo_Chunk_GUIMenu_AnimatorSequences::Process(int iFileHandle) const
{
	Kelvo_Chunk_File_Stream xStream = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, *this, sizeof(*this));
	return Process(xStream);
}

bool Kelvo_Chunk_GUIMenu_AnimatorSequences::Process(Kelvo_Chunk_Stream& rxStream) const
{
	if (Version > 0)
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(), "chunk UIAN refused: version %d is not 0",
						   s32(Version));
		return false;
	}
	u32 uCount = 0;
	rxStream >> uCount;
	// The 64-bit constant widens the product, so a huge count cannot wrap around and pass; 10
	// sequences need at least 320 bytes left.
	if (rxStream.HasReadFailed() || uCount * kuMinEntryBytes > rxStream.GetBytesLeft())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "chunk UIAN refused: %u sequences do not fit the chunk", uCount);
		return false;
	}
	for (u32 i = 0; i < uCount; ++i)
	{
		char acName[NAME_BYTES] = {};
		if (!rxStream.ReadString(acName, sizeof(acName)) || !ReadEntry(rxStream, acName))
		{
			Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
							   "chunk UIAN: sequence %u of %u refused, the rest of the chunk skipped", i, uCount);
			return false;
		}
	}
	return true;
}
