#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"

#include <cstring>

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

static_assert(Kelvo_FileAccess::MAX_FILENAME_LENGTH < Kelvo_ChunkSource::kuNameSize,
			  "a source keeps the whole of any name the file layer opens");

namespace
{
constexpr char kacUnnamed[] = "(unnamed)";
} // namespace

Kelvo_ChunkSource::Kelvo_ChunkSource() { std::memcpy(m_acName, kacUnnamed, sizeof(kacUnnamed)); }

Kelvo_ChunkSource::Kelvo_ChunkSource(const char* szName, u32 uOffset) : m_uOffset(uOffset)
{
	// Made for every entity chunk of a level: a plain bounded copy (formatting it took a sixth of a
	// level's load).
	if (!szName)
		szName = kacUnnamed;
	const size_t uLength = strnlen(szName, sizeof(m_acName) - 1);
	std::memcpy(m_acName, szName, uLength);
	m_acName[uLength] = '\0';
}

const Kelvo_ChunkSource& Kelvo_ChunkSource::Unnamed()
{
	static const Kelvo_ChunkSource s_xUnnamed;
	return s_xUnnamed;
}
