#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"

#include <cstdarg>
#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

Kelvo_Chunk_Body::Kelvo_Chunk_Body(int iFileHandle, const Kelvo_Chunk_Header& rxHeader, u32 uHeaderLength, const char* szTag)
	: m_xBody(iFileHandle, rxHeader, uHeaderLength, true), m_xCursor(m_xBody.GetCursor()),
	  m_iFileHandle(iFileHandle), m_uBodyOffset(0), m_szTag(szTag)
{
	// Read whole, the body began its size before where the file stands now.
	const u32 uEnd = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	m_uBodyOffset = uEnd >= m_xBody.GetSize() ? uEnd - m_xBody.GetSize() : 0;
	if (!m_xBody.IsValid())
		Refuse("its body of %u bytes cannot be read whole", u32(rxHeader.Size) - uHeaderLength);
}

bool Kelvo_Chunk_Body::Refuse(const char* szFormat, ...) const
{
	char acWhy[256];
	va_list xArgs;
	va_start(xArgs, szFormat);
	std::vsnprintf(acWhy, sizeof(acWhy), szFormat, xArgs);
	va_end(xArgs);
	Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(m_iFileHandle), FileOffset(m_xCursor.Offset()), "chunk %s refused: %s",
					   m_szTag, acWhy);
	return false;
}
