#pragma once
// A chunk stream reading an open file through file access; it cannot write. Its data ends at the end
// of the file, or, for a reader that wants its chunk's body bounded, at the end of that body
// (ForChunkBody): reads past it are refused, and GetBytesLeft tells how much the body still holds, so
// that counts read from it can be checked before anything is allocated.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

class Kelvo_Chunk_File_Stream : public Kelvo_Chunk_Stream
{
public:
	explicit Kelvo_Chunk_File_Stream(int iFileHandle);
	// A stream over the body of the chunk whose header (uHeaderLength bytes, Size from rxHeader) was
	// just read from the file.
	static Kelvo_Chunk_File_Stream ForChunkBody(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength);

	u32 Read(u32 uBytes, void* pDestination) override;
	u32 Skip(u32 uBytes) override;
	u32 Write(u32, const void*) override { return 0; }
	u32 Write(u32, const void*, u32) override { return 0; }
	u32 GetPosition() const override;
	u32 GetEndPosition() const override;
	const char* GetSourceName() const override;

	int GetFileHandle() const { return m_iFileHandle; }

private:
	Kelvo_Chunk_File_Stream(int iFileHandle, u32 uEndPosition);
	bool Fits(u32 uBytes) const;

	int m_iFileHandle;
	u32 m_uEndPosition; // UNBOUNDED: the end of the file
	static constexpr u32 UNBOUNDED = 0xFFFFFFFFu;
};
