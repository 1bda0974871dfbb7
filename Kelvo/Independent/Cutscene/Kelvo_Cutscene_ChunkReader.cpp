/*
 * Parses cutscene chunk fields through one cursor, over a body read from a file or over bytes in
 * memory. Failures are recorded on the cursor, where Ok reports them, and Refuse gives callers a
 * log line and a false result in one step.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkReader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"

// The file position is taken before the body is read, so m_uBodyStart plus the cursor's offset
// gives Refuse a place in the file.
Kelvo_Cutscene_ChunkReader::Kelvo_Cutscene_ChunkReader(int iFileHandle, const Kelvo_Chunk_Header& rxHeader,
													   u32 uHeaderLength, const char* szChunk)
	: m_iFileHandle(iFileHandle), m_uBodyStart(Kelvo_FileAccess::GetFilePosition(iFileHandle)), m_szChunk(szChunk)
{
	m_xBody.emplace(iFileHandle, rxHeader, uHeaderLength);
	m_xCursor = m_xBody->GetCursor();
	// Failing the cursor here makes Ok answer false before a field is asked for.
	if (!m_xBody->IsValid())
		m_xCursor.Fail();
}

Kelvo_Cutscene_ChunkReader::Kelvo_Cutscene_ChunkReader(const void* pData, u32 uSize) : m_xCursor(pData, uSize) {}

Kelvo_Vector_3 Kelvo_Cutscene_ChunkReader::Vector() { return Kelvo_ReadVector(m_xCursor); }

Kelvo_Quat Kelvo_Cutscene_ChunkReader::Quat() { return Kelvo_ReadQuat(m_xCursor); }

bool Kelvo_Cutscene_ChunkReader::String(Kelvo_String& rxString)
{
	// Looks at the next four bytes without consuming them, and only when four remain, so an
	// ordinary string is still read from its first byte.
	if (m_xCursor.Remaining() >= 4 && Kelvo_IsNullStringMarker(reinterpret_cast<const char*>(m_xCursor.Position())))
	{
		m_xCursor.Skip(4);
		rxString = nullptr;
		return true;
	}
	// One more than the limit leaves room for the terminator: 511 + 1 = 512 bytes.
	char acText[kuMaxStringCharacters + 1];
	u32 uLength = 0, uGroups = 0;
	if (!Kelvo_ReadPaddedString(acText, sizeof(acText), [this](u8* pucGroup) { return m_xCursor.ReadBytes(pucGroup, 4); },
								uLength, uGroups))
	{
		m_xCursor.Fail();
		return false;
	}
	rxString = acText;
	return true;
}

bool Kelvo_Cutscene_ChunkReader::Refuse(const char* szFormat, ...)
{
	if (m_iFileHandle < 0)
		return false;
	char acWhy[256];
	va_list xArgs;
	va_start(xArgs, szFormat);
	std::vsnprintf(acWhy, sizeof(acWhy), szFormat, xArgs);
	va_end(xArgs);
	Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(m_iFileHandle), m_uBodyStart + u32(m_xCursor.Offset()),
					   "chunk %s refused: %s", m_szChunk, acWhy);
	return false;
}
