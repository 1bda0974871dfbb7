/*
 * Reads one pair of hashes and passes it to the event store, whose answer becomes the chunk's
 * result. The event should be loaded before its mapping, since the store is asked only once.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SoundEvent_Mapping.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_SoundEvent_Mapping, KELVO_CHUNK_SOUNDEVENT_MAPPING);

bool Kelvo_Chunk_SoundEvent_Mapping::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "SDMA");
	if (Version != 0)
		return x.Refuse("version %d is not read", s32(Version));
	// The string is not kept, but its length varies and the hashes lie behind it.
	x.SkipString();
	const u32 uAliasHash = x.ReadU32();
	const u32 uEventHash = x.ReadU32();
	if (!x.Ok())
		return x.Refuse("its body is cut short");
	return Kelvo_Sound_Event_Storage::s_xHandler.AddEventMappingToTree(uAliasHash, uEventHash);
}
