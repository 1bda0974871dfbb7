/*
 * Fills the bytes that a subclass's GetAccessPointer hands out; the space accounting for each
 * write happens there, not here.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"

#include <cstring>

bool Kelvo_ProtoSaveBlock::AddData(const void* pData, int iBytes)
{
	if (iBytes < 0)
		return false;
	char* pcAt = GetAccessPointer(iBytes);
	if (!pcAt)
		return false;
	// With zero bytes pData is not touched, so it may be null.
	if (iBytes)
		std::memcpy(pcAt, pData, size_t(iBytes));
	return true;
}

bool Kelvo_ProtoSaveBlock::AddKelvoTerminator()
{
	char* pcAt = GetAccessPointer(TERMINATOR_SIZE);
	if (!pcAt)
		return false;
	std::memset(pcAt, 0, TERMINATOR_SIZE);
	return true;
}

bool Kelvo_ProtoSaveBlock::AddHeader() { return AddData("Kelvo   ", HEADER_SIZE); }

void Kelvo_ProtoSaveBlock::Clear(bool bWriteHeader)
{
	m_pcCurrentPos = m_pcStart;
	m_uSpaceLeft = m_uSize;
	m_uSpaceUsed = 0;
	// The counters must be reset first, because the header takes its 8 bytes from them.
	if (bWriteHeader)
		AddHeader();
}
