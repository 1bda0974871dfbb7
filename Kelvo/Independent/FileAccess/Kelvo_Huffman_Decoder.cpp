#include "Kelvo/Independent/FileAccess/Kelvo_Huffman_Decoder.h"

#include <algorithm>
#include <cstring>

#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"

namespace
{
void ClearTable(Kelvo_Huffman_TableEntry* axTable)
{
	for (u32 i = 0; i < Kelvo_Huffman_Decoder::TABLE_SIZE; ++i)
		axTable[i] = {Kelvo_Huffman_Decoder::INVALID_LENGTH, 0};
}

u32 ReverseBits(u32 uCode, int iLength)
{
	u32 uReversed = 0;
	for (int i = 0; i < iLength; ++i)
		uReversed |= ((uCode >> i) & 1u) << (iLength - 1 - i);
	return uReversed;
}

// Whether the counts form a complete prefix code of lengths 1 to 11. Counts after the length at which
// the code space is used up are not looked at.
bool IsCompleteCode(const s32* aiCounts)
{
	u32 uCode = 0;
	for (int iLength = 1; iLength <= Kelvo_Huffman_Package::MAX_CODE_LENGTH; ++iLength)
	{
		const u32 uSpace = 1u << iLength;
		if (aiCounts[iLength - 1] < 0 || u32(aiCounts[iLength - 1]) > uSpace - uCode)
			return false;
		uCode += u32(aiCounts[iLength - 1]);
		if (uCode == uSpace)
			return true;
		uCode <<= 1;
	}
	return false;
}
} // namespace

Kelvo_Huffman_Decoder::Kelvo_Huffman_Decoder()
	: m_iFileHandle(-1), m_xPackage(), m_uBits(0), m_iAvailable(0), m_uWordsLeft(0), m_uValidWords(0), m_uBytesRead(0),
	  m_uStagingPos(0), m_uStagingFill(0), m_bJumpIntoLoop(false)
{
	ClearTable(m_axTable);
}

bool Kelvo_Huffman_Decoder::Decode_MakeDecodeTable(const s32* aiCounts, const u8* aucByteAssignment,
												   Kelvo_Huffman_TableEntry* axTable)
{
	ClearTable(axTable);
	if (!IsCompleteCode(aiCounts))
		return false;
	u32 uCode = 0;
	int iAssignment = 255;
	for (int iLength = 1; iLength <= Kelvo_Huffman_Package::MAX_CODE_LENGTH; ++iLength)
	{
		for (s32 i = 0; i < aiCounts[iLength - 1]; ++i, ++uCode)
		{
			// Codes beyond the 256 listed bytes decode to nothing: reading one ends the decode.
			const Kelvo_Huffman_TableEntry xEntry = iAssignment >= 0
														? Kelvo_Huffman_TableEntry{u8(iLength), aucByteAssignment[iAssignment--]}
														: Kelvo_Huffman_TableEntry{INVALID_LENGTH, 0};
			for (u32 uIndex = ReverseBits(uCode, iLength); uIndex < TABLE_SIZE; uIndex += 1u << iLength)
				axTable[uIndex] = xEntry;
		}
		if (uCode == (1u << iLength))
			return true;
		uCode <<= 1;
	}
	return true;
}

bool Kelvo_Huffman_Decoder::Begin(int iFileHandle)
{
	m_iFileHandle = iFileHandle;
	m_uBits = 0;
	m_iAvailable = 0;
	m_uBytesRead = 0;
	m_uStagingPos = m_uStagingFill = 0;
	m_bJumpIntoLoop = false;
	m_uWordsLeft = m_uValidWords = 0;
	ClearTable(m_axTable);
	if (!Kelvo_FileAccess::Platform_ReadData(iFileHandle, &m_xPackage, sizeof(m_xPackage)))
		return false;
	s32 aiCounts[Kelvo_Huffman_Package::MAX_CODE_LENGTH];
	for (int i = 0; i < Kelvo_Huffman_Package::MAX_CODE_LENGTH; ++i)
		aiCounts[i] = m_xPackage.m_aiCodelengthCount[i];
	if (!Decode_MakeDecodeTable(aiCounts, m_xPackage.m_aucByteAssignment, m_axTable))
		return false;
	// A last partial word is fetched whole; a file that ends before its coded data gives only the
	// words it holds.
	const u32 uCodedSize = m_xPackage.m_uCompressedDataSize;
	const u32 uWords = uCodedSize / 4 + (uCodedSize % 4 != 0);
	const u32 uBytesLeft = Kelvo_FileAccess::Platform_GetBytesLeft(iFileHandle);
	m_uValidWords = uBytesLeft >= uCodedSize ? uWords : uBytesLeft / 4;
	m_uWordsLeft = m_uValidWords;
	return true;
}

u32 Kelvo_Huffman_Decoder::GetMaxDecodedBytes() const
{
	const u64 uBits = u64(m_uValidWords) * 32;
	return uBits > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(uBits);
}

bool Kelvo_Huffman_Decoder::FetchWord(u32& ruWord)
{
	if (m_uWordsLeft == 0)
		return false;
	if (m_uStagingPos == m_uStagingFill)
	{
		const u32 uBytesLeft = Kelvo_FileAccess::Platform_GetBytesLeft(m_iFileHandle);
		const u32 uWant = u32(std::min<u64>(sizeof(m_aucStaging), u64(m_uWordsLeft) * 4));
		const u32 uRead = std::min(uWant, uBytesLeft);
		std::memset(m_aucStaging, 0, uWant);
		if (uRead && !Kelvo_FileAccess::Platform_ReadData(m_iFileHandle, m_aucStaging, uRead))
		{
			m_uWordsLeft = 0;
			return false;
		}
		m_uStagingPos = 0;
		m_uStagingFill = uWant;
	}
	ruWord = Kelvo_Endian::Load<u32>(m_aucStaging + m_uStagingPos);
	m_uStagingPos += 4;
	m_uBytesRead += 4;
	--m_uWordsLeft;
	return true;
}

void Kelvo_Huffman_Decoder::Refill()
{
	u32 uWord = 0;
	while (m_iAvailable <= 32 && FetchWord(uWord))
	{
		m_uBits |= u64(uWord) << m_iAvailable;
		m_iAvailable += 32;
	}
}

u32 Kelvo_Huffman_Decoder::Decompress(void* pDestination, u32 uBytes)
{
	u8* pucOut = static_cast<u8*>(pDestination);
	if (!m_bJumpIntoLoop)
	{
		Refill();
		m_bJumpIntoLoop = true;
	}
	// The bit state is kept in locals: stores through the byte pointer could otherwise alias it and
	// force a reload per byte.
	u64 uBits = m_uBits;
	s32 iAvailable = m_iAvailable;
	u32 uProduced = 0;
	while (uProduced < uBytes)
	{
		if (iAvailable < TABLE_BITS)
		{
			m_uBits = uBits;
			m_iAvailable = iAvailable;
			Refill();
			uBits = m_uBits;
			iAvailable = m_iAvailable;
		}
		const Kelvo_Huffman_TableEntry xEntry = m_axTable[uBits & (TABLE_SIZE - 1)];
		if (xEntry.m_ucLength > iAvailable)
			break;
		uBits >>= xEntry.m_ucLength;
		iAvailable -= xEntry.m_ucLength;
		pucOut[uProduced++] = xEntry.m_ucByte;
	}
	m_uBits = uBits;
	m_iAvailable = iAvailable;
	return uProduced;
}
