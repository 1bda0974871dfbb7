#pragma once
// A chunk's body read whole (as temporary memory) for a reader that checks it through a bounded
// cursor before anything changes, with the refusal line such readers write: "<file>: chunk <tag>
// refused: <why> at offset <file offset>", the offset being where the cursor stood.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"

class Kelvo_Chunk_Body
{
public:
	// Reads the body of the chunk (szTag, header uHeaderLength bytes) whose header was just read.
	Kelvo_Chunk_Body(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength, const char* szTag)
		: m_xBody(iFileHandle, rxHeader, uHeaderLength, true), m_xCursor(m_xBody.GetCursor()),
		  m_iFileHandle(iFileHandle), m_uBodyOffset(0), m_szTag(szTag)
	{
		// Read whole, the body began its size before where the file stands now.
		const u32 uEnd = Kelvo_FileAccess::GetFilePosition(iFileHandle);
		m_uBodyOffset = uEnd >= m_xBody.GetSize() ? uEnd - m_xBody.GetSize() : 0;
		if (!m_xBody.IsValid())
			RefuseUnread(u32(rxHeader.Size) - uHeaderLength);
	}
	Kelvo_Chunk_Body(const Kelvo_Chunk_Body&) = delete;
	Kelvo_Chunk_Body& operator=(const Kelvo_Chunk_Body&) = delete;

	// False when the body could not be read whole (the refusal is logged then).
	bool IsValid() const { return m_xBody.IsValid(); }
	Kelvo_BE_Cursor& Cursor() { return m_xCursor; }
	u32 GetSize() const { return m_xBody.GetSize(); }
	// The file offset of a byte of the body.
	u32 FileOffset(size_t uBodyOffset) const { return m_uBodyOffset + u32(uBodyOffset); }

	// The refusal line at the cursor's place. Always false, for the reader to return.
	bool Refuse(const char* szFormat, ...) const __attribute__((format(printf, 2, 3)));

private:
	// The refusal of a body of uBytes that could not be read whole.
	void RefuseUnread(u32 uBytes) const;

	Kelvo_Chunk_BodyBuffer m_xBody;
	Kelvo_BE_Cursor m_xCursor;
	// The file's name is asked for only by a refusal, made while the reader runs and the file is open.
	int m_iFileHandle;
	u32 m_uBodyOffset;
	const char* m_szTag;
};
