#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ResourceFileList.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"

KELVO_REGISTER_CHUNK_READING_NOTHING(Kelvo_Chunk_ResourceFileList, KELVO_CHUNK_RESOURCEFILELIST);

// Nothing of the body is read: the loader's end of the chunk skips it.
bool Kelvo_Chunk_ResourceFileList::Process(int) { return true; }
