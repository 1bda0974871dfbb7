/*
 * Formats the reason for refusing a chunk and logs it with the file's name and the cursor's place
 * in the file.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"

#include <cstdarg>
#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

void Kelvo_Chunk_Body::RefuseUnread(u32 uBytes) const { Refuse("its body of %u bytes cannot be read whole", uBytes); }

bool Kelvo_Chunk_Body::Refuse(const char* szFormat, ...) const
{
	// vsnprintf cuts a reason longer than 255 characters and still ends it with a zero.
	char acWhy[256];
	va_list xArgs;
	va_start(xArgs, szFormat);
	std::vsnprintf(acWhy, sizeof(acWhy), szFormat, xArgs);
	va_end(xArgs);
	Kelvo_LogLoadFault(Kelvo_FileAccess::GetFilename(m_iFileHandle), FileOffset(m_xCursor.Offset()), "chunk %s refused: %s",
					   m_szTag, acWhy);
	return false;
}
