#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"

#include <cstdio>

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

static_assert(Kelvo_FileAccess::MAX_FILENAME_LENGTH < Kelvo_ChunkSource::kuNameSize,
			  "a source keeps the whole of any name the file layer opens");

Kelvo_ChunkSource::Kelvo_ChunkSource(const char* szName, u32 uOffset) : m_uOffset(uOffset)
{
	if (szName)
		std::snprintf(m_acName, sizeof(m_acName), "%s", szName);
}

const Kelvo_ChunkSource& Kelvo_ChunkSource::Unnamed()
{
	static const Kelvo_ChunkSource s_xUnnamed;
	return s_xUnnamed;
}
