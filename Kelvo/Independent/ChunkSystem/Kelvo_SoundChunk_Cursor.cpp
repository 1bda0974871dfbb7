/*
 * Parses a sound chunk's buffered body through one shared cursor, so callers must read the fields
 * in stored order; a failed string read also fails that cursor, and Ok() then reports it.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"

#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"

// Members initialise in declaration order: the file position is taken before m_xBody reads the
// body, and m_xCursor comes last because it is obtained from m_xBody. Only the pointer szChunk is
// kept, so its text must outlive this object.
Kelvo_SoundChunk_Cursor::Kelvo_SoundChunk_Cursor(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength,
												 const char* szChunk)
	: m_iFileHandle(iFileHandle), m_uBodyStart(Kelvo_FileAccess::GetFilePosition(iFileHandle)), m_szChunk(szChunk),
	  m_xBody(iFileHandle, rxHeader, uHeaderLength), m_xCursor(m_xBody.GetCursor())
{
}

Kelvo_Vector_3 Kelvo_SoundChunk_Cursor::ReadVector() { return Kelvo_ReadVector(m_xCursor); }

Kelvo_Quat Kelvo_SoundChunk_Cursor::ReadQuat() { return Kelvo_ReadQuat(m_xCursor); }

Kelvo_Bounding_Box Kelvo_SoundChunk_Cursor::ReadBox() { return Kelvo_ReadBox(m_xCursor); }

void Kelvo_SoundChunk_Cursor::ReadName(char (&acName)[kuNameSize])
{
	u32 uLength = 0, uGroups = 0;
	if (!Kelvo_ReadPaddedString(acName, kuNameSize, [this](u8* pucGroup) { return m_xCursor.ReadBytes(pucGroup, 4); },
								uLength, uGroups))
	{
		// A failed read leaves an empty name, so no partial text reaches the caller.
		m_xCursor.Fail();
		acName[0] = '\0';
	}
}

void Kelvo_SoundChunk_Cursor::SkipString()
{
	char acIgnored[kuNameSize];
	ReadName(acIgnored);
}

bool Kelvo_SoundChunk_Cursor::Refuse(const char* szFormat, ...)
{
	char acWhy[256];
	va_list xArgs;
	va_start(xArgs, szFormat);
	std::vsnprintf(acWhy, sizeof(acWhy), szFormat, xArgs);
	va_end(xArgs);
	// A body starting at 1000 with 24 bytes consumed is logged at 1024.
	Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(m_iFileHandle), m_uBodyStart + u32(m_xCursor.Offset()),
					   "chunk %s refused: %s", m_szChunk, acWhy);
	return false;
}
