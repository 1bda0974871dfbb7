#pragma once
// The chunk container. Every data file and all save data is a chunk file: the 8-byte file header, then
// chunks, each a header (16 bytes, longer for some types) and a body, the last chunk an ID of 0. A
// chunk stream reads and writes such data byte for byte; its typed operators store every value
// big-endian with no alignment and no type tags. Four streams derive from it: over an open file
// (Kelvo_Chunk_File_Stream), a memory block (Kelvo_Chunk_Memory_Stream), a caller's moving chunk
// buffer (Kelvo_Chunk_ChunkBuffer_Stream) and a save block (Kelvo_Chunk_SaveBlock_Stream).
//
// Reading a chunk: ReadChunk_GetNextID, ReadChunk_GetNextHeader with the type's header length, the
// body through the stream, ReadChunk_End, which skips what the reader left or, when the reader went
// past the chunk, puts the stream in STREAM_ERROR for good. Outside data is checked as it is read: an
// ID or header cut short, or a size below its header length or beyond the end of the stream's data,
// also ends in STREAM_ERROR, with a line in the load log naming the source and the offset.
//
// Every read of a stream stops at the end of its data: a read or skip that would pass it moves
// nothing, returns 0 and marks the stream (HasReadFailed), so a reader can read a record and check
// once. The typed operators leave their target unchanged when the read fails.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_String;

enum STREAM_STATE : s32
{
	STREAM_ERROR = -1,		   // a chunk overran its size or bad data was met; every chunk operation fails
	STREAM_READY = 0,		   // between chunks
	STREAM_READ_END = 1,	   // an ID of 0 was read
	STREAM_READ_ID = 2,		   // a non-zero ID was read
	STREAM_READ_HEADER = 3,	   // the header was read; the body is being read
	STREAM_WRITING_CHUNK = 4, // a chunk is being written
};

class Kelvo_Chunk_Stream
{
public:
	Kelvo_Chunk_Stream() = default;
	virtual ~Kelvo_Chunk_Stream() = default;
	Kelvo_Chunk_Stream(const Kelvo_Chunk_Stream&) = delete;
	Kelvo_Chunk_Stream& operator=(const Kelvo_Chunk_Stream&) = delete;

	// Each returns the bytes moved, 0 for a failure.
	virtual u32 Read(u32 uBytes, void* pDestination) = 0;
	virtual u32 Skip(u32 uBytes) = 0;
	virtual u32 Write(u32 uBytes, const void* pSource) = 0;
	// Writes at an absolute position without moving the stream.
	virtual u32 Write(u32 uBytes, const void* pSource, u32 uPosition) = 0;
	virtual u32 GetPosition() const = 0;
	// The position at which the stream's readable data ends.
	virtual u32 GetEndPosition() const = 0;
	// What the stream reads, for log lines (a file name, "memory", ...).
	virtual const char* GetSourceName() const = 0;
	// The offset a refusal of what is being read names in its source: the position, unless the stream
	// reads one chunk of a larger source, which is named by the chunk's place there.
	virtual u32 GetSourceOffset() const { return GetPosition(); }

	// True for a non-zero ID. An ID cut short by the end of the data ends the stream with a log line.
	bool ReadChunk_GetNextID(Kelvo_Chunk_Header& rxHeader);
	// Reads the rest of a header of uHeaderSize bytes (16 or more) into rxHeader, which must be the
	// start of a header record that long. False, with the stream in STREAM_ERROR, when the header is
	// cut short or its size is below uHeaderSize or beyond the stream's data.
	bool ReadChunk_GetNextHeader(Kelvo_Chunk_Header& rxHeader, u32 uHeaderSize = Kelvo_Chunk_Header::STANDARD_SIZE);
	// Finishes the chunk: skips what its reader left, or fails for good when it read too much.
	bool ReadChunk_End(bool bUnused = true);

	// Starts a chunk (its header, the size written when it ends). Chunks do not nest.
	void WriteChunk_Start(u32 uChunkID, s32 iVersion, u32 uFlags);
	void WriteChunk_End();

	// The byte that pads records to the next multiple of 4 of the stream's position.
	static constexpr u8 s_ucPaddingValue = 0;
	void WritePadding(u32 uCount, u8 ucByte);
	void SkipPadding(u32 uCount);
	// The bytes from the position to the next multiple of 4.
	u32 GetPaddingTo4() const { return (4 - GetPosition()) & 3; }

	// Reads a padded string into the buffer: one longer than uBufferSize rounded down to 4, less one,
	// is cut, and the stream still ends up after the whole string. The null string reads as the bytes
	// 00 FF FF 00 (an empty text). False when the data ended inside the string.
	bool ReadString(char* szReadStringBuffer, u32 uBufferSize);
	// Reads a padded string (at most 511 characters kept) into the string, null leaving it without
	// storage; a null pointer reads and discards it.
	bool ReadString(Kelvo_String* pxString);
	// The characters and their terminator padded to 4 bytes; a string without storage writes the
	// null string 00 FF FF 00.
	Kelvo_Chunk_Stream& operator<<(const Kelvo_String& rxString);

	Kelvo_Chunk_Stream& operator>>(s32& riValue) { return ReadBE(riValue); }
	Kelvo_Chunk_Stream& operator>>(u32& ruValue) { return ReadBE(ruValue); }
	Kelvo_Chunk_Stream& operator>>(f32& rfValue) { return ReadBE(rfValue); }
	Kelvo_Chunk_Stream& operator>>(s16& rsValue) { return ReadBE(rsValue); }
	Kelvo_Chunk_Stream& operator>>(u16& rusValue) { return ReadBE(rusValue); }
	Kelvo_Chunk_Stream& operator>>(char& rcValue) { return ReadBE(rcValue); }
	Kelvo_Chunk_Stream& operator>>(u8& rucValue) { return ReadBE(rucValue); }
	Kelvo_Chunk_Stream& operator>>(char16_t& rwcValue) { return ReadBE(rwcValue); }
	// Any non-zero byte reads as true.
	Kelvo_Chunk_Stream& operator>>(bool& rbValue);

	Kelvo_Chunk_Stream& operator<<(s32 iValue) { return WriteBE(iValue); }
	Kelvo_Chunk_Stream& operator<<(u32 uValue) { return WriteBE(uValue); }
	Kelvo_Chunk_Stream& operator<<(f32 fValue) { return WriteBE(fValue); }
	Kelvo_Chunk_Stream& operator<<(s16 sValue) { return WriteBE(sValue); }
	Kelvo_Chunk_Stream& operator<<(u16 usValue) { return WriteBE(usValue); }
	Kelvo_Chunk_Stream& operator<<(char cValue) { return WriteBE(cValue); }
	Kelvo_Chunk_Stream& operator<<(u8 ucValue) { return WriteBE(ucValue); }
	Kelvo_Chunk_Stream& operator<<(char16_t wcValue) { return WriteBE(wcValue); }
	// Written as 0 or 1.
	Kelvo_Chunk_Stream& operator<<(bool bValue) { return WriteBE(u8(bValue ? 1 : 0)); }

	STREAM_STATE GetState() const { return m_eState; }
	s32 GetChunkID() const { return m_iChunkID; }
	s32 GetChunkSize() const { return m_iChunkSize; }
	s32 GetExpectedEndPosition() const { return m_iExpectedEndPosition; }
	// Bytes of the stream's data after its position.
	u32 GetBytesLeft() const;
	// Whether a read or skip has been refused since the stream was built.
	bool HasReadFailed() const { return m_bReadFailed; }
	// For a reader that finds a value it cannot use (a negative count): marks the stream as a failed
	// read does, so that the record's owner refuses it.
	void MarkReadFailed() { m_bReadFailed = true; }

protected:
	// The reads of the chunk steps: the stream's own; a final stream hides these with inline ones.
	u32 ReadHere(u32 uBytes, void* pDestination) { return Read(uBytes, pDestination); }
	u32 SkipHere(u32 uBytes) { return Skip(uBytes); }

	// Counts bytes that went through the stream.
	u32 Moved(u32 uBytes)
	{
		m_iChunkSize += s32(uBytes);
		return uBytes;
	}
	// A refused read or skip: marks the stream and returns 0.
	u32 Refused()
	{
		m_bReadFailed = true;
		return 0;
	}
	// Ends the stream (STREAM_ERROR) with a line in the load log; returns false.
	bool Fail(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
	// Fail with the current chunk's name first (its "%s"), then two numbers.
	bool FailChunk(const char* szFormat, u32 uValue = 0, u32 uOther = 0);

	// The chunk steps, written once for every stream: called with the stream's own type, a stream
	// whose class is final reads without a virtual call (the file stream of the loader's chunk loop).
	// Always inline, so that each chunk type's step in the loader has branches of its own.
	template <class Stream> [[gnu::always_inline]] static bool ReadNextID(Stream& rxStream, Kelvo_Chunk_Header& rxHeader)
	{
		if (rxStream.m_eState == STREAM_ERROR)
			return false;
		u8 aucID[4];
		if (rxStream.ReadHere(sizeof(aucID), aucID) != sizeof(aucID))
			return rxStream.Fail("the data ends without its terminating chunk");
		rxHeader.ID = Kelvo_Endian::Load<u32>(aucID);
		rxStream.m_iChunkID = s32(rxHeader.ID.Get());
		rxStream.m_eState = rxStream.m_iChunkID != 0 ? STREAM_READ_ID : STREAM_READ_END;
		return rxStream.m_iChunkID != 0;
	}
	template <class Stream> [[gnu::always_inline]] static bool ReadNextHeader(Stream& rxStream, Kelvo_Chunk_Header& rxHeader, u32 uHeaderSize)
	{
		if (rxStream.m_eState == STREAM_ERROR)
			return false;
		const u32 uRest = uHeaderSize - sizeof(rxHeader.ID);
		if (uHeaderSize < Kelvo_Chunk_Header::STANDARD_SIZE ||
			rxStream.ReadHere(uRest, reinterpret_cast<u8*>(&rxHeader) + 4) != uRest)
			return rxStream.FailChunk("chunk %s: header cut short");
		const u32 uSize = rxHeader.Size;
		if (uSize < uHeaderSize)
			return rxStream.FailChunk("chunk %s: size %u below its header length %u", uSize, uHeaderSize);
		const u32 uPosition = rxStream.GetPosition(), uEndPosition = rxStream.GetEndPosition();
		const u32 uBytesLeft = uEndPosition > uPosition ? uEndPosition - uPosition : 0;
		const u64 uEnd = u64(uPosition) + (uSize - uHeaderSize);
		if (uSize - uHeaderSize > uBytesLeft || uEnd > 0x7FFFFFFFu)
			return rxStream.FailChunk("chunk %s: size %u passes the end of the data", uSize);
		rxStream.m_iExpectedEndPosition = s32(uEnd);
		rxStream.m_eState = STREAM_READ_HEADER;
		return true;
	}
	template <class Stream> [[gnu::always_inline]] static bool ReadEnd(Stream& rxStream)
	{
		if (rxStream.m_eState == STREAM_ERROR)
			return false;
		const s64 iLeft = s64(rxStream.m_iExpectedEndPosition) - s64(rxStream.GetPosition());
		if (iLeft < 0)
			return rxStream.FailChunk("chunk %s: its reader went %u bytes past its end", u32(-iLeft));
		if (iLeft > 0 && rxStream.SkipHere(u32(iLeft)) != u32(iLeft))
			return rxStream.FailChunk("chunk %s: the data ends inside the chunk");
		rxStream.m_eState = STREAM_READY;
		return true;
	}

	template <class T> Kelvo_Chunk_Stream& ReadBE(T& rxValue)
	{
		u8 aucBytes[sizeof(T)];
		if (Read(sizeof(T), aucBytes) == sizeof(T))
			rxValue = Kelvo_Endian::Load<T>(aucBytes);
		return *this;
	}
	template <class T> Kelvo_Chunk_Stream& WriteBE(T xValue)
	{
		u8 aucBytes[sizeof(T)];
		Kelvo_Endian::Store<T>(aucBytes, xValue);
		Write(sizeof(T), aucBytes);
		return *this;
	}

	STREAM_STATE m_eState = STREAM_READY;
	s32 m_iChunkID = 0;
	s32 m_iExpectedEndPosition = -1;
	u32 m_uChunkStartPosition = 0;
	s32 m_iChunkSize = 0;
	u32 m_uResourceFileSizeOffset = 0;
	bool m_bReadFailed = false;
};
