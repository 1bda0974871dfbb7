#pragma once
// A chunk's body read whole into memory, to be parsed through a bounded cursor. Readers that must
// check a whole record before they change anything (replacing a text table, a page) read it this
// way: every count and length is checked against the body's bytes before anything is allocated.
// A body that the file's buffer holds is parsed where it lies there (the buffer is not read again
// before the reader is done with the body); any other small body is held in the buffer itself, so
// that levels of many small chunks take no heap block and no copy per chunk.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

class Kelvo_Chunk_BodyBuffer
{
public:
	// Reads the body of the chunk whose header (uHeaderLength bytes) was just read from the file. A
	// temporary body's heap block, when it needs one, is taken as temporary memory.
	// The buffer holds only bytes of the file, so a body that it holds lies within the file: that
	// check comes first, inline, and the position checks are for the bodies read from the disc.
	Kelvo_Chunk_BodyBuffer(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength,
						   bool bTemporary = false)
		: m_pucOwned(nullptr)
	{
		const u32 uSize = rxHeader.Size;
		const u32 uWanted = uSize > uHeaderLength ? uSize - uHeaderLength : 0;
		m_pucData = Kelvo_FileAccess::TakeWithinWindow(iFileHandle, uWanted);
		m_uSize = uWanted;
		m_bValid = m_pucData != nullptr;
		if (!m_bValid)
			ReadBeyondWindow(iFileHandle, uWanted, bTemporary);
	}
	~Kelvo_Chunk_BodyBuffer() { delete[] m_pucOwned; }
	Kelvo_Chunk_BodyBuffer(const Kelvo_Chunk_BodyBuffer&) = delete;
	Kelvo_Chunk_BodyBuffer& operator=(const Kelvo_Chunk_BodyBuffer&) = delete;

	// Whether the whole body could be read.
	bool IsValid() const { return m_bValid; }
	Kelvo_BE_Cursor GetCursor() const { return Kelvo_BE_Cursor(m_pucData, m_bValid ? m_uSize : 0); }
	u32 GetSize() const { return m_uSize; }

private:
	static constexpr u32 kuInlineBytes = 256;

	// The body of uWanted bytes that the file's buffer does not hold, read from the disc when the
	// file has that many left.
	void ReadBeyondWindow(int iFileHandle, u32 uWanted, bool bTemporary);

	const u8* m_pucData;
	u8* m_pucOwned; // a heap block for a large body that the file's buffer does not hold
	u32 m_uSize;
	bool m_bValid;
	u8 m_aucInline[kuInlineBytes];
};
