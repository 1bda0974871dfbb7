#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"

#include <cstring>

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

static_assert(Kelvo_FileAccess::MAX_FILENAME_LENGTH < Kelvo_ChunkSource::kuNameSize,
			  "a source keeps the whole of any name the file layer opens");

Kelvo_ChunkSource::Kelvo_ChunkSource() : m_szName(m_acName) { std::memcpy(m_acName, s_acUnnamed, sizeof(s_acUnnamed)); }

Kelvo_ChunkSource::Kelvo_ChunkSource(const char* szName, u32 uOffset) : m_szName(m_acName), m_uOffset(uOffset)
{
	CopyName(szName);
}

Kelvo_ChunkSource::Kelvo_ChunkSource(const Kelvo_ChunkSource& rxOther) : m_szName(m_acName), m_uOffset(rxOther.m_uOffset)
{
	CopyName(rxOther.m_szName);
}

Kelvo_ChunkSource& Kelvo_ChunkSource::operator=(const Kelvo_ChunkSource& rxOther)
{
	if (this != &rxOther)
	{
		m_uOffset = rxOther.m_uOffset;
		CopyName(rxOther.m_szName);
		m_szName = m_acName;
	}
	return *this;
}

// A plain bounded copy (formatting it took a sixth of a level's load); a borrowed name may lie in any
// buffer, so the bytes are moved.
void Kelvo_ChunkSource::CopyName(const char* szName)
{
	if (!szName)
		szName = s_acUnnamed;
	const size_t uLength = strnlen(szName, sizeof(m_acName) - 1);
	std::memmove(m_acName, szName, uLength);
	m_acName[uLength] = '\0';
}

const Kelvo_ChunkSource& Kelvo_ChunkSource::Unnamed()
{
	static const Kelvo_ChunkSource s_xUnnamed;
	return s_xUnnamed;
}
