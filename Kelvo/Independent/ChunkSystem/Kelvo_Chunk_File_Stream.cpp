#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

Kelvo_Chunk_File_Stream::Kelvo_Chunk_File_Stream(int iFileHandle) : m_iFileHandle(iFileHandle), m_uEndPosition(UNBOUNDED) {}

Kelvo_Chunk_File_Stream::Kelvo_Chunk_File_Stream(int iFileHandle, u32 uEndPosition)
	: m_iFileHandle(iFileHandle), m_uEndPosition(uEndPosition)
{
}

Kelvo_Chunk_File_Stream Kelvo_Chunk_File_Stream::ForChunkBody(int iFileHandle, const Kelvo_Chunk_Header& rxHeader,
															  u32 uHeaderLength)
{
	const u32 uSize = rxHeader.Size;
	const u32 uBody = uSize > uHeaderLength ? uSize - uHeaderLength : 0;
	const u64 uEnd = u64(Kelvo_FileAccess::GetFilePosition(iFileHandle)) + uBody;
	const u32 uFileEnd = Kelvo_FileAccess::GetFileEndPosition(iFileHandle);
	return Kelvo_Chunk_File_Stream(iFileHandle, uEnd < uFileEnd ? u32(uEnd) : uFileEnd);
}

const char* Kelvo_Chunk_File_Stream::GetSourceName() const
{
	const char* szName = Kelvo_FileAccess::GetFilename(m_iFileHandle);
	return szName ? szName : "(closed file)";
}
