#pragma once
// The body of one cutscene chunk (CUTS, CTAC, CTTR, CTAT, CTEV) read whole and parsed field by field:
// big-endian words and floats and padded strings. Every read is bounded by the body: a read past it
// fails the reader, and every count that sizes an allocation or a loop is checked against the bytes
// left before it is used (Fits). A record reader answers false on failure and the chunk reader then
// refuses the chunk with a line in the load log naming the chunk and the offset.
#include <optional>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_String;
class Kelvo_Vector_3;
class Kelvo_Quat;

class Kelvo_Cutscene_ChunkReader
{
public:
	// The longest string kept; the rest of a longer one is read past.
	static constexpr u32 kuMaxStringCharacters = 511;

	// Reads the body of the chunk whose header (uHeaderLength bytes) was just read; szChunk names the
	// chunk type in log lines.
	Kelvo_Cutscene_ChunkReader(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength, const char* szChunk);
	// Parses bytes already in memory (no file, no log line).
	Kelvo_Cutscene_ChunkReader(const void* pData, u32 uSize);
	Kelvo_Cutscene_ChunkReader(const Kelvo_Cutscene_ChunkReader&) = delete;
	Kelvo_Cutscene_ChunkReader& operator=(const Kelvo_Cutscene_ChunkReader&) = delete;

	bool Ok() const { return m_xCursor.Ok(); }
	size_t Remaining() const { return m_xCursor.Remaining(); }
	size_t Offset() const { return m_xCursor.Offset(); }

	u32 U32() { return m_xCursor.ReadU32(); }
	s32 S32() { return m_xCursor.ReadS32(); }
	f32 F32() { return m_xCursor.ReadF32(); }
	u16 U16() { return m_xCursor.ReadU16(); }
	bool Flag() { return m_xCursor.ReadU32() != 0; }
	Kelvo_Vector_3 Vector();
	Kelvo_Quat Quat();
	// uCount records of a byte image (Kelvo_BE<f32>, Kelvo_BE_Vector_3, ...) into an array, checked
	// against the body once; false (nothing read, the reader failed) when they do not fit.
	template <typename Record, typename T> bool Records(T* pxOut, size_t uCount)
	{
		return m_xCursor.ReadRecords<Record>(pxOut, uCount);
	}
	// A padded string: the null marker gives a string without buffer, any other the characters up to
	// the terminator, of which the first 511 are kept. False (the string left alone) when the body
	// ends before the terminator.
	bool String(Kelvo_String& rxString);
	bool Skip(size_t uBytes) { return m_xCursor.Skip(uBytes); }
	// Whether iCount elements of uElementBytes bytes each can still lie in the body (a negative count
	// never fits); computed without overflow.
	bool Fits(s64 iCount, size_t uElementBytes) const
	{
		return iCount >= 0 && (uElementBytes == 0 || u64(iCount) <= Remaining() / uElementBytes);
	}
	void Fail() { m_xCursor.Fail(); }

	// A line "chunk <type> refused: <why>" in the load log at the reader's place; answers false.
	bool Refuse(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

private:
	int m_iFileHandle = -1;
	u32 m_uBodyStart = 0;
	const char* m_szChunk = "";
	std::optional<Kelvo_Chunk_BodyBuffer> m_xBody; // none over bytes in memory
	Kelvo_BE_Cursor m_xCursor;
};
