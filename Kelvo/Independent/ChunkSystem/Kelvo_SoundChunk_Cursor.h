#pragma once
// The body of a sound chunk (SDSM, SDEV, SDMA, SDMX, SDPH, SHSN) read whole and parsed in its order:
// big-endian words and floats, bools of one byte with no padding after them, vectors, quaternions and
// boxes of floats, and strings padded with zero bytes to a multiple of 4 from their own start. Names are
// kept to 127 characters; the rest of a longer name is skipped. Every read is bounded by the body: a
// read past it fails the cursor, and the reader refuses the chunk with a line in the load log.
#include <cstdarg>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Quat;

class Kelvo_SoundChunk_Cursor
{
public:
	static constexpr u32 kuNameSize = 128;

	// Reads the body of the chunk whose header (uHeaderLength bytes) was just read; szChunk names the
	// chunk type in log lines.
	Kelvo_SoundChunk_Cursor(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength, const char* szChunk);

	bool Ok() const { return m_xBody.IsValid() && m_xCursor.Ok(); }
	size_t Remaining() const { return m_xCursor.Remaining(); }

	u32 ReadU32() { return m_xCursor.ReadU32(); }
	u16 ReadU16() { return m_xCursor.ReadU16(); }
	u8 ReadU8() { return m_xCursor.ReadU8(); }
	s32 ReadS32() { return m_xCursor.ReadS32(); }
	f32 ReadF32() { return m_xCursor.ReadF32(); }
	bool ReadBool() { return m_xCursor.ReadU8() != 0; }
	Kelvo_Vector_3 ReadVector();
	Kelvo_Quat ReadQuat();
	Kelvo_Bounding_Box ReadBox();
	// A string into a name buffer, cut to 127 characters.
	void ReadName(char (&acName)[kuNameSize]);
	void SkipString();
	void Skip(size_t uBytes) { m_xCursor.Skip(uBytes); }
	// The body's cursor, for records that read themselves, and the file position of its first byte.
	Kelvo_BE_Cursor& Cursor() { return m_xCursor; }
	u32 BodyStart() const { return m_uBodyStart; }

	// A line "chunk <type> refused: <why>" in the load log at the cursor's place; answers false.
	bool Refuse(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));

private:
	int m_iFileHandle;
	u32 m_uBodyStart; // taken before the body is read
	const char* m_szChunk;
	Kelvo_Chunk_BodyBuffer m_xBody;
	Kelvo_BE_Cursor m_xCursor;
};
