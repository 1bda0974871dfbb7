/*
 * Names the stream's file for messages and ends a chunk whose header the loader read without the
 * stream.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

Kelvo_Chunk_File_Stream::Kelvo_Chunk_File_Stream(int iFileHandle) : m_iFileHandle(iFileHandle), m_uEndPosition(UNBOUNDED) {}

const char* Kelvo_Chunk_File_Stream::GetSourceName() const
{
	const char* szName = Kelvo_FileAccess::GetFilename(m_iFileHandle);
	return szName ? szName : "(closed file)";
}

bool Kelvo_Chunk_File_Stream::EndAtThroughStream(u32 uChunkID, u32 uEndPosition)
{
	// ReadEnd takes the chunk from the stream's members, so they are set by hand here first.
	m_iChunkID = s32(uChunkID);
	m_iExpectedEndPosition = s32(uEndPosition);
	m_eState = STREAM_READ_HEADER;
	return ReadEnd(*this);
}
