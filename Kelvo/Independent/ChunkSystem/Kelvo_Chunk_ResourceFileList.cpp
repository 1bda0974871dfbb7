#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ResourceFileList.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ResourceFileList, KELVO_CHUNK_RESOURCEFILELIST);

bool Kelvo_Chunk_ResourceFileList::Process(int iFileHandle)
{
	Kelvo_Chunk_File_Stream xBody = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, *this, sizeof(*this));
	xBody.Skip(xBody.GetBytesLeft());
	return true;
}
