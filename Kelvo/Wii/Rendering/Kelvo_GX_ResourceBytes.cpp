/*
 * Reads a resource from the file's current position into a temporary buffer, noting file name and
 * start offset first so that log lines point at the resource's beginning.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_ResourceBytes.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

Kelvo_GX_ResourceBytes::Kelvo_GX_ResourceBytes(int iFileHandle, u32 uDataSize, const char* szWhat)
	: m_uSize(uDataSize), m_szSource(Kelvo_FileAccess::GetFilename(iFileHandle)),
	  m_uOffset(Kelvo_FileAccess::GetFilePosition(iFileHandle))
{
	// ReadData takes the size as an int, which a larger value would turn negative.
	if (uDataSize > 0x7FFFFFFFu)
	{
		Kelvo_LogLoadFault(m_szSource, m_uOffset, "%s refused: %u bytes are more than can be read", szWhat, uDataSize);
		return;
	}
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_TEMPORARY);
	// One byte at least, so an empty resource still has a buffer.
	m_pucData.reset(new u8[uDataSize ? uDataSize : 1]);
	Kelvo_ResourceAllocator::PopResource();
	m_bValid = Kelvo_FileAccess::ReadData(iFileHandle, m_pucData.get(), int(uDataSize));
	if (!m_bValid)
		Kelvo_LogLoadFault(m_szSource, m_uOffset, "%s refused: %u bytes could not be read", szWhat, uDataSize);
}
