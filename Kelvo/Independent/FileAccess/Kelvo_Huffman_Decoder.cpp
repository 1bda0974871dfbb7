#include "Kelvo/Independent/FileAccess/Kelvo_Huffman_Decoder.h"

#include <algorithm>
#include <bit>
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
	: m_iFileHandle(-1), m_xPackage(), m_bPairTableUsable(false), m_uBits(0), m_iAvailable(0), m_uWordsLeft(0),
	  m_uValidWords(0), m_uStagingPos(0), m_uStagingFill(0)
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
	m_uStagingPos = m_uStagingFill = 0;
	m_uWordsLeft = m_uValidWords = 0;
	m_bPairTableUsable = false;
	ClearTable(m_axTable);
	if (!Kelvo_FileAccess::Platform_ReadData(iFileHandle, &m_xPackage, sizeof(m_xPackage)))
		return false;
	s32 aiCounts[Kelvo_Huffman_Package::MAX_CODE_LENGTH];
	for (int i = 0; i < Kelvo_Huffman_Package::MAX_CODE_LENGTH; ++i)
		aiCounts[i] = m_xPackage.m_aiCodelengthCount[i];
	if (!Decode_MakeDecodeTable(aiCounts, m_xPackage.m_aucByteAssignment, m_axTable))
		return false;
	MakePairTable();
	// A last partial word is fetched whole; a file that ends before its coded data gives only the
	// words it holds.
	const u32 uCodedSize = m_xPackage.m_uCompressedDataSize;
	const u32 uWords = uCodedSize / 4 + (uCodedSize % 4 != 0);
	const u32 uBytesLeft = Kelvo_FileAccess::Platform_GetBytesLeft(iFileHandle);
	m_uValidWords = uBytesLeft >= uCodedSize ? uWords : uBytesLeft / 4;
	m_uWordsLeft = m_uValidWords;
	return true;
}

void Kelvo_Huffman_Decoder::MakePairTable()
{
	m_bPairTableUsable = true;
	for (u32 uIndex = 0; uIndex < TABLE_SIZE; ++uIndex)
	{
		const Kelvo_Huffman_TableEntry xFirst = m_axTable[uIndex];
		if (xFirst.m_ucLength == INVALID_LENGTH)
		{
			m_bPairTableUsable = false;
			return;
		}
		u32 uEntry = xFirst.m_ucLength | u32(xFirst.m_ucByte) << 8 | 1u << 24;
		const Kelvo_Huffman_TableEntry xSecond = m_axTable[uIndex >> xFirst.m_ucLength];
		if (xSecond.m_ucLength != INVALID_LENGTH && xFirst.m_ucLength + xSecond.m_ucLength <= TABLE_BITS)
			uEntry = u32(xFirst.m_ucLength + xSecond.m_ucLength) | u32(xFirst.m_ucByte) << 8 |
					 u32(xSecond.m_ucByte) << 16 | 2u << 24;
		m_auPairTable[uIndex] = uEntry;
	}
}

u32 Kelvo_Huffman_Decoder::GetMaxDecodedBytes() const
{
	const u64 uBits = u64(m_uValidWords) * 32;
	return uBits > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(uBits);
}

bool Kelvo_Huffman_Decoder::FillStaging()
{
	if (m_uWordsLeft == 0)
		return false;
	const u32 uBytesLeft = Kelvo_FileAccess::Platform_GetBytesLeft(m_iFileHandle);
	const u32 uWant = u32(std::min<u64>(sizeof(m_aucStaging), u64(m_uWordsLeft) * 4));
	const u32 uRead = std::min(uWant, uBytesLeft);
	std::memset(m_aucStaging + uRead, 0, uWant - uRead);
	if (uRead && !Kelvo_FileAccess::Platform_ReadData(m_iFileHandle, m_aucStaging, uRead))
	{
		m_uWordsLeft = 0;
		return false;
	}
	Kelvo_Endian::LoadWords(m_aucStaging, m_aucStaging, uWant / 4);
	m_uWordsLeft -= uWant / 4;
	m_uStagingPos = 0;
	m_uStagingFill = uWant;
	return true;
}

namespace
{
// The second chain of the fast path: where some of its lookups began (bit positions in the staging)
// with how much it had decoded by then, and its output.
constexpr u32 kuHalfWindow = 2048;	 // coded bytes each chain takes in a window, at most
constexpr u32 kuLeastHalfWindow = 256; // and at least (the last window of a staging block is shorter)
constexpr u32 kuSecondOutput = 4096; // the second chain stops before decoding more than this
constexpr u32 kuGroup = 5;			 // lookups per refill: 5 x 11 bits fit in the 56 a refill leaves
constexpr u32 kuRecordLookups = 2 * kuGroup; // lookups of the second chain between two of its records
struct SecondChain
{
	// One record every kuRecordLookups lookups; every lookup decodes at least one byte.
	u32 m_auPosition[kuSecondOutput / kuRecordLookups + 8];
	u16 m_ausDecoded[kuSecondOutput / kuRecordLookups + 8];
	u8 m_aucOut[kuSecondOutput + 16];
};
thread_local SecondChain t_xSecondChain;

// One chain's place in the coded bits: the next byte to load and the unread bits, the next one lowest.
// Only the low byte of m_uAvailable counts (it never exceeds 63): a lookup subtracts its whole table
// entry, whose low byte is the length, and what borrows into the upper bytes is never read.
struct BitCursor
{
	const u8* m_pucIn;
	u64 m_uBits;
	u32 m_uAvailable;
};

[[gnu::always_inline]] inline u32 Available(const BitCursor& rxCursor) { return rxCursor.m_uAvailable & 0xFF; }

// Tops the bit buffer up to at least 56 bits with one unaligned load of 8 bytes.
[[gnu::always_inline]] inline void Refill(BitCursor& rxCursor)
{
	u64 uNext;
	std::memcpy(&uNext, rxCursor.m_pucIn, 8);
	rxCursor.m_uBits |= uNext << (rxCursor.m_uAvailable & 63);
	rxCursor.m_pucIn += (~rxCursor.m_uAvailable & 63) >> 3;
	rxCursor.m_uAvailable |= 56;
}

// One lookup of the pair table: writes the one or two bytes it decodes at pucOut (two are always
// written; the entry says how many count), consumes their bits and returns the output's new end.
// The bytes are loaded from the entry's upper half in place, so that no shift of the entry is needed;
// the length sits in the entry's low bits, so that the shift of the bit buffer takes the entry as it
// is loaded (a 64-bit shift counts only the low six bits of its count).
[[gnu::always_inline]] inline u8* Step(BitCursor& rxCursor, const u32* puPairTable, u8* pucOut)
{
	const size_t uIndex = rxCursor.m_uBits & (Kelvo_Huffman_Decoder::TABLE_SIZE - 1);
	const u32 uEntry = puPairTable[uIndex];
	u16 usBytes;
	std::memcpy(&usBytes, reinterpret_cast<const u8*>(puPairTable) + 4 * uIndex + 1, 2);
	std::memcpy(pucOut, &usBytes, 2);
	rxCursor.m_uBits >>= uEntry & 63;
	rxCursor.m_uAvailable -= uEntry;
	return pucOut + (uEntry >> 24);
}

// A refill and the lookups it allows.
[[gnu::always_inline]] inline u8* Group(BitCursor& rxCursor, const u32* puPairTable, u8* pucOut)
{
	Refill(rxCursor);
	pucOut = Step(rxCursor, puPairTable, pucOut);
	pucOut = Step(rxCursor, puPairTable, pucOut);
	pucOut = Step(rxCursor, puPairTable, pucOut);
	pucOut = Step(rxCursor, puPairTable, pucOut);
	return Step(rxCursor, puPairTable, pucOut);
}

// A group of each of two chains, their lookups interleaved.
[[gnu::always_inline]] inline void Groups(BitCursor& rxA, u8*& rpucA, BitCursor& rxB, u8*& rpucB,
										  const u32* puPairTable)
{
	static_assert(kuGroup == 5);
	Refill(rxA);
	Refill(rxB);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
}

struct FastState
{
	const u8* m_pucBase;	// the staging
	const u8* m_pucInEnd; // the end of its coded bytes
	const u32* m_puPairTable;
	BitCursor m_xA;
};

// The fast path's loop (see DecompressFast), one body for every instruction set it is built for.
[[gnu::always_inline]] inline u8* FastLoop(FastState& rxState, u8* pucOut, u8* const pucEnd)
{
	const u8* const pucBase = rxState.m_pucBase;
	const u8* const pucInEnd = rxState.m_pucInEnd;
	const u32* const puPairTable = rxState.m_puPairTable;
	BitCursor xA = rxState.m_xA;
	// Bit positions in the staging, counted from 64 bits before it: the bit buffer may still hold up to
	// 63 bits of the block before.
	auto Position = [&] { return u32(xA.m_pucIn - pucBase) * 8 + 64 - Available(xA); };
	auto GroupA = [&] { pucOut = Group(xA, puPairTable, pucOut); };

	// Each lookup waits for the one before it (its length places the next), so one chain of lookups
	// leaves the processor mostly idle. A window of coded data is therefore decoded by two chains at
	// once: the first from where decoding stands, the second from the byte half a window on, whose
	// first codes may be cut anywhere. A prefix code finds its own code boundaries again after a few
	// codes: once the first chain, arriving in the second's half, starts a lookup at a bit where the
	// second started one of the lookups it recorded (one in kuRecordLookups), everything the second
	// decoded from there is what the first would decode, and decoding goes on from any later record of
	// the second's. Once the two chains agree, the first meets a record within kuRecordLookups
	// lookups. A window where the two never meet keeps the first chain's decoding alone.
	SecondChain& rxSecond = t_xSecondChain;
	// The second chain checks its end once every two refills, each of which may read 15 bytes on.
	constexpr u32 uBeyondB = 16;
	while (pucInEnd - xA.m_pucIn >= 2 * kuLeastHalfWindow + uBeyondB && pucEnd - pucOut >= 10)
	{
		const u32 uHalf = std::min<u32>(kuHalfWindow, u32(pucInEnd - xA.m_pucIn - uBeyondB) / 2);
		const u8* const pucStartB = xA.m_pucIn + uHalf;
		BitCursor xB{pucStartB, 0, 0};
		const u8* const pucInEndB = pucStartB + uHalf;
		const u32 uStartB = u32(pucStartB - pucBase) * 8 + 64;
		u8* const pucOutB = rxSecond.m_aucOut;
		u8* pucB = pucOutB;
		u32 uRecordsB = 0;
		auto RecordB = [&] {
			rxSecond.m_auPosition[uRecordsB] = u32(xB.m_pucIn - pucBase) * 8 + 64 - Available(xB);
			rxSecond.m_ausDecoded[uRecordsB] = u16(pucB - pucOutB);
			++uRecordsB;
		};
		// While the first chain's next byte lies before the second's start, every bit it takes does.
		constexpr s32 iIterationOutput = 2 * kuRecordLookups;
		while (xA.m_pucIn < pucStartB && pucEnd - pucOut >= iIterationOutput && xB.m_pucIn < pucInEndB &&
			   pucB - pucOutB <= s32(kuSecondOutput) - iIterationOutput)
		{
			RecordB();
			Groups(xA, pucOut, xB, pucB, puPairTable);
			Groups(xA, pucOut, xB, pucB, puPairTable);
		}
		// Where the second chain stopped is a lookup's start as well.
		RecordB();
		while (Position() < uStartB && pucEnd - pucOut >= 10)
			GroupA();
		if (Position() < uStartB)
			break; // the output is full: the second chain's work is not needed
		const u32* const puPositions = rxSecond.m_auPosition;
		const u32 uLastRecord = uRecordsB - 1;
		u32 uAt = u32(std::lower_bound(puPositions, puPositions + uRecordsB, Position()) - puPositions);
		bool bMet = false;
		while (uAt <= uLastRecord && pucEnd - pucOut >= 10)
		{
			const u32 uPosition = Position();
			if (puPositions[uAt] == uPosition)
			{
				bMet = true;
				break;
			}
			if (puPositions[uAt] < uPosition)
			{
				++uAt;
				continue;
			}
			if (Available(xA) < u32(Kelvo_Huffman_Decoder::TABLE_BITS))
				Refill(xA);
			pucOut = Step(xA, puPairTable, pucOut);
		}
		if (!bMet)
			continue;
		// The second chain's output from the meeting, up to its last record whose output still fits.
		const u16* const pusDecoded = rxSecond.m_ausDecoded;
		const size_t uRoom = size_t(pucEnd - pucOut);
		const u32 uLast = u32(std::upper_bound(pusDecoded + uAt, pusDecoded + uRecordsB,
											   size_t(pusDecoded[uAt]) + uRoom,
											   [](size_t uValue, u16 usDecoded) { return uValue < usDecoded; }) -
							  pusDecoded) -
						  1;
		const u32 uTaken = u32(pusDecoded[uLast]) - pusDecoded[uAt];
		std::memcpy(pucOut, pucOutB + pusDecoded[uAt], uTaken);
		pucOut += uTaken;
		const u32 uPosition = puPositions[uLast] - 64;
		xA.m_pucIn = pucBase + (uPosition >> 3);
		xA.m_uBits = u64(*xA.m_pucIn++) >> (uPosition & 7);
		xA.m_uAvailable = 8 - (uPosition & 7);
	}
	while (pucEnd - pucOut >= 10 && pucInEnd - xA.m_pucIn >= 8)
		GroupA();
	rxState.m_xA = xA;
	return pucOut;
}

u8* FastLoopPlain(FastState& rxState, u8* pucOut, u8* pucEnd) { return FastLoop(rxState, pucOut, pucEnd); }

#if defined(__x86_64__)
// With the three-operand shifts the bit buffers' shifts need no count register.
[[gnu::target("bmi2")]] u8* FastLoopBmi2(FastState& rxState, u8* pucOut, u8* pucEnd)
{
	return FastLoop(rxState, pucOut, pucEnd);
}
const bool s_bBmi2 = __builtin_cpu_supports("bmi2");
#endif
} // namespace

u8* Kelvo_Huffman_Decoder::DecompressFast(u8* pucOut, u8* pucEnd)
{
	static_assert(std::endian::native == std::endian::little, "the staging is read as little-endian words");
	FastState xState{m_aucStaging, m_aucStaging + m_uStagingFill, m_auPairTable,
					 BitCursor{m_aucStaging + m_uStagingPos, m_uBits, u32(m_iAvailable)}};
#if defined(__x86_64__)
	pucOut = s_bBmi2 ? FastLoopBmi2(xState, pucOut, pucEnd) : FastLoopPlain(xState, pucOut, pucEnd);
#else
	pucOut = FastLoopPlain(xState, pucOut, pucEnd);
#endif
	// The refill may have counted bytes ahead of what it took whole: the position moves to the first
	// byte not yet in the bit buffer, and the buffer keeps only its valid bits.
	const u32 uAvailable = Available(xState.m_xA);
	m_uStagingPos = u32(xState.m_xA.m_pucIn - m_aucStaging);
	m_uBits = uAvailable < 64 ? xState.m_xA.m_uBits & ((u64(1) << uAvailable) - 1) : xState.m_xA.m_uBits;
	m_iAvailable = s32(uAvailable);
	return pucOut;
}

u8* Kelvo_Huffman_Decoder::DecompressPlain(u8* pucOut, u8* pucEnd)
{
	// The bit state is kept in locals: stores through the byte pointer could otherwise alias it and
	// force a reload per byte.
	u64 uBits = m_uBits;
	s32 iAvailable = m_iAvailable;
	while (pucOut < pucEnd)
	{
		while (iAvailable <= 48 && (m_uStagingPos < m_uStagingFill || FillStaging()))
		{
			uBits |= u64(m_aucStaging[m_uStagingPos++]) << iAvailable;
			iAvailable += 8;
		}
		const Kelvo_Huffman_TableEntry xEntry = m_axTable[uBits & (TABLE_SIZE - 1)];
		if (xEntry.m_ucLength > iAvailable)
			break;
		uBits >>= xEntry.m_ucLength;
		iAvailable -= xEntry.m_ucLength;
		*pucOut++ = xEntry.m_ucByte;
	}
	m_uBits = uBits;
	m_iAvailable = iAvailable;
	return pucOut;
}

u32 Kelvo_Huffman_Decoder::Decompress(void* pDestination, u32 uBytes)
{
	u8* const pucStart = static_cast<u8*>(pDestination);
	u8* const pucEnd = pucStart + uBytes;
	u8* pucOut = pucStart;
	for (;;)
	{
		if (m_bPairTableUsable)
			pucOut = DecompressFast(pucOut, pucEnd);
		// A byte at a time up to where the fast path can take over again (a new staging block or the
		// next piece), or to the end.
		u8* const pucPlainEnd = pucEnd - pucOut >= 10 && m_bPairTableUsable
									? pucOut + std::min<size_t>(pucEnd - pucOut, 16)
									: pucEnd;
		u8* const pucBefore = pucOut;
		pucOut = DecompressPlain(pucOut, pucPlainEnd);
		if (pucOut == pucEnd || pucOut - pucBefore < pucPlainEnd - pucBefore)
			break;
	}
	return u32(pucOut - pucStart);
}
