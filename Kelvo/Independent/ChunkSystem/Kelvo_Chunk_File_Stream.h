#pragma once
// A chunk stream reading an open file through file access; it cannot write. Its data ends at the end
// of the file, or, for a reader that wants its chunk's body bounded, at the end of that body
// (ForChunkBody): reads past it are refused, and GetBytesLeft tells how much the body still holds, so
// that counts read from it can be checked before anything is allocated.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

class Kelvo_Chunk_File_Stream final : public Kelvo_Chunk_Stream
{
public:
	explicit Kelvo_Chunk_File_Stream(int iFileHandle);
	// A stream over the body of the chunk whose header (uHeaderLength bytes, Size from rxHeader) was
	// just read from the file.
	static Kelvo_Chunk_File_Stream ForChunkBody(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength)
	{
		const u32 uSize = rxHeader.Size;
		const u32 uBody = uSize > uHeaderLength ? uSize - uHeaderLength : 0;
		const u64 uEnd = u64(Kelvo_FileAccess::GetFilePosition(iFileHandle)) + uBody;
		const u32 uFileEnd = Kelvo_FileAccess::GetFileEndPosition(iFileHandle);
		return Kelvo_Chunk_File_Stream(iFileHandle, uEnd < uFileEnd ? u32(uEnd) : uFileEnd);
	}

	u32 Read(u32 uBytes, void* pDestination) override { return ReadHere(uBytes, pDestination); }
	u32 Skip(u32 uBytes) override { return SkipHere(uBytes); }
	// The reads of the chunk steps, inline in the loader's chunk loop. A read that the file's buffer
	// holds and that stays within the stream's data is a copy from the buffer; a stream bounded only by
	// the file's end takes what the buffer holds without working out positions (the buffer never holds
	// bytes past the file's end), a body's stream checks only the bytes its body has left.
	[[gnu::always_inline]] u32 ReadHere(u32 uBytes, void* pDestination)
	{
		if (uBytes == 0)
			return 0;
		if (uBytes <= MostWithinWindow() && Kelvo_FileAccess::ReadWithinWindow(m_iFileHandle, pDestination, uBytes))
			return Moved(uBytes);
		if (uBytes > 0x7FFFFFFFu || !Fits(uBytes) || !Kelvo_FileAccess::ReadData(m_iFileHandle, pDestination, int(uBytes)))
			return Refused();
		return Moved(uBytes);
	}
	[[gnu::always_inline]] u32 SkipHere(u32 uBytes)
	{
		if (uBytes <= MostWithinWindow() && Kelvo_FileAccess::SkipWithinWindow(m_iFileHandle, uBytes))
			return Moved(uBytes);
		if (uBytes > 0x7FFFFFFFu || !Fits(uBytes) || !Kelvo_FileAccess::SkipData(m_iFileHandle, int(uBytes)))
			return Refused();
		return Moved(uBytes);
	}
	u32 Write(u32, const void*) override { return 0; }
	u32 Write(u32, const void*, u32) override { return 0; }
	u32 GetPosition() const override { return Kelvo_FileAccess::GetFilePosition(m_iFileHandle); }
	u32 GetEndPosition() const override
	{
		return m_uEndPosition != UNBOUNDED ? m_uEndPosition : Kelvo_FileAccess::GetFileEndPosition(m_iFileHandle);
	}
	const char* GetSourceName() const override;
	// The base's, without its virtual calls.
	u32 GetBytesLeft() const
	{
		const u32 uPosition = GetPosition(), uEnd = GetEndPosition();
		return uEnd > uPosition ? uEnd - uPosition : 0;
	}

	// The chunk steps without virtual calls, for the loader's chunk loop.
	[[gnu::always_inline]] bool ReadChunk_GetNextID(Kelvo_Chunk_Header& rxHeader) { return ReadNextID(*this, rxHeader); }
	[[gnu::always_inline]] bool ReadChunk_GetNextHeader(Kelvo_Chunk_Header& rxHeader, u32 uHeaderSize = Kelvo_Chunk_Header::STANDARD_SIZE)
	{
		return ReadNextHeader(*this, rxHeader, uHeaderSize);
	}
	[[gnu::always_inline]] bool ReadChunk_End() { return ReadEnd(*this); }
	// ReadChunk_End for a chunk that the loader took past its header itself, without the stream: the
	// chunk's ID and the position at which it ends, its header having been checked. What its reader
	// left is skipped, none left being a skip of nothing: whether a reader reads its body depends on
	// the chunk's type, which a branch would guess wrong as often as the types change.
	[[gnu::always_inline]] bool ReadChunk_EndAt(u32 uChunkID, u32 uEndPosition)
	{
		const u32 uPosition = Kelvo_FileAccess::GetFilePosition(m_iFileHandle);
		if (uPosition <= uEndPosition && Kelvo_FileAccess::SkipWithinWindow(m_iFileHandle, uEndPosition - uPosition)) [[likely]]
			return true;
		return EndAtThroughStream(uChunkID, uEndPosition);
	}

	int GetFileHandle() const { return m_iFileHandle; }

private:
	// ReadChunk_EndAt's way where the file's buffer does not hold the rest or the reader went past the
	// end: the stream's end of the chunk, with its load-log lines.
	bool EndAtThroughStream(u32 uChunkID, u32 uEndPosition);
	Kelvo_Chunk_File_Stream(int iFileHandle, u32 uEndPosition) : m_iFileHandle(iFileHandle), m_uEndPosition(uEndPosition) {}
	bool Fits(u32 uBytes) const { return uBytes <= GetBytesLeft(); }
	// The most bytes a read or skip may take from the file's buffer without further checks.
	u32 MostWithinWindow() const { return m_uEndPosition == UNBOUNDED ? 0x7FFFFFFFu : GetBytesLeft(); }

	int m_iFileHandle;
	u32 m_uEndPosition; // UNBOUNDED: the end of the file
	static constexpr u32 UNBOUNDED = 0xFFFFFFFFu;
};
