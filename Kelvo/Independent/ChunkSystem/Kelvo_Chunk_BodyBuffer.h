#pragma once
// A chunk's body read whole into memory, to be parsed through a bounded cursor. Readers that must
// check a whole record before they change anything (replacing a text table, a page) read it this
// way: every count and length is checked against the body's bytes before anything is allocated.
// A body that the file's buffer holds is parsed where it lies there (the buffer is not read again
// before the reader is done with the body); any other small body is held in the buffer itself, so
// that levels of many small chunks take no heap block and no copy per chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_Chunk_BodyBuffer
{
public:
	// Reads the body of the chunk whose header (uHeaderLength bytes) was just read from the file. A
	// temporary body's heap block, when it needs one, is taken as temporary memory.
	Kelvo_Chunk_BodyBuffer(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength,
						   bool bTemporary = false);
	~Kelvo_Chunk_BodyBuffer();
	Kelvo_Chunk_BodyBuffer(const Kelvo_Chunk_BodyBuffer&) = delete;
	Kelvo_Chunk_BodyBuffer& operator=(const Kelvo_Chunk_BodyBuffer&) = delete;

	// Whether the whole body could be read.
	bool IsValid() const { return m_bValid; }
	Kelvo_BE_Cursor GetCursor() const { return Kelvo_BE_Cursor(m_pucData, m_bValid ? m_uSize : 0); }
	u32 GetSize() const { return m_uSize; }

private:
	static constexpr u32 kuInlineBytes = 256;

	const u8* m_pucData;
	u8* m_pucOwned; // a heap block for a large body that the file's buffer does not hold
	u32 m_uSize;
	bool m_bValid;
	u8 m_aucInline[kuInlineBytes];
};
