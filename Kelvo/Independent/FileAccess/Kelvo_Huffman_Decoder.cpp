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
// The fast path decodes a window of coded data by three chains of lookups at once (see FastLoop).
constexpr u32 kuPart = 2048;		 // coded bytes each chain takes in a window, at most
constexpr u32 kuLeastPart = 256;	 // and at least (the last window of a staging block is shorter)
constexpr u32 kuFollowerOutput = 4096; // a following chain stops before decoding more than this
constexpr u32 kuGroup = 5;			 // lookups per refill: 5 x 11 bits fit in the 56 a refill leaves
constexpr u32 kuRecordLookups = 2 * kuGroup; // lookups of a following chain between two of its records
constexpr u32 kuIterationOutput = 2 * kuRecordLookups; // bytes a chain may decode between two records
constexpr u32 kuRecords = kuFollowerOutput / kuIterationOutput + 2; // records of each following chain, at most

// One chain's place in the coded bits: the next byte to load and the unread bits, the next one lowest.
// A marker bit sits just above the unread bits (zeros above it), so that their count is read off the
// buffer itself: a lookup only shifts the buffer, and each chain needs one register less.
struct BitCursor
{
	const u8* m_pucIn;
	u64 m_uBits;
};

[[gnu::always_inline]] inline u32 Available(const BitCursor& rxCursor)
{
	return u32(63 ^ __builtin_clzll(rxCursor.m_uBits));
}

// A cursor at pucIn holding the iAvailable (at most 63) lowest bits of uBits.
[[gnu::always_inline]] inline BitCursor MakeCursor(const u8* pucIn, u64 uBits, u32 uAvailable)
{
	const u64 uMarker = u64(1) << uAvailable;
	return BitCursor{pucIn, (uBits & (uMarker - 1)) | uMarker};
}

// Tops the bit buffer up to at least 56 bits with one unaligned load of 8 bytes, of which it takes the
// whole bytes that fit.
[[gnu::always_inline]] inline void Refill(BitCursor& rxCursor)
{
	const u32 uAvailable = Available(rxCursor);
	u64 uNext;
	std::memcpy(&uNext, rxCursor.m_pucIn, 8);
	rxCursor.m_pucIn += (uAvailable ^ 63) >> 3;
	const u32 uNow = uAvailable | 56;
	const u64 uBits = (rxCursor.m_uBits ^ (u64(1) << uAvailable)) | uNext << uAvailable;
	rxCursor.m_uBits = (uBits & ((u64(1) << uNow) - 1)) | u64(1) << uNow;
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

// A group of each of three chains, their lookups interleaved.
[[gnu::always_inline]] inline void Groups(BitCursor& rxA, u8*& rpucA, BitCursor& rxB, u8*& rpucB, BitCursor& rxC,
										  u8*& rpucC, const u32* puPairTable)
{
	static_assert(kuGroup == 5);
	Refill(rxA);
	Refill(rxB);
	Refill(rxC);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucC = Step(rxC, puPairTable, rpucC);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucC = Step(rxC, puPairTable, rpucC);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucC = Step(rxC, puPairTable, rpucC);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucC = Step(rxC, puPairTable, rpucC);
	rpucA = Step(rxA, puPairTable, rpucA);
	rpucB = Step(rxB, puPairTable, rpucB);
	rpucC = Step(rxC, puPairTable, rpucC);
}

// Where a following chain stood at the start of one of its lookups: the next byte to load, the bit
// buffer and the output's end. The two following chains' records are kept side by side.
struct ChainRecord
{
	const u8* m_pucIn;
	u64 m_uBits;
	u8* m_pucOut;
};
struct FollowersRecord
{
	ChainRecord m_axChain[2];
};
struct Followers
{
	FollowersRecord m_axRecords[kuRecords];
	u8 m_aaucOut[2][kuFollowerOutput + 16];
};
thread_local Followers t_xFollowers;

// The three chains' lookups interleaved, for uIterations records of the following two (each record
// followed by two groups of each chain) or until the third chain's next byte reaches pucInEndC.
// Returns the end of the records.
[[gnu::always_inline]] inline FollowersRecord* Interleave(BitCursor& rxA, u8*& rpucA, BitCursor& rxB, u8*& rpucB,
														  BitCursor& rxC, u8*& rpucC, const u32* puPairTable,
														  const u8* pucInEndC, u32 uIterations, FollowersRecord* pxRecord)
{
	BitCursor xA = rxA, xB = rxB, xC = rxC;
	u8 *pucA = rpucA, *pucB = rpucB, *pucC = rpucC;
	for (; uIterations && xC.m_pucIn < pucInEndC; --uIterations, ++pxRecord)
	{
		pxRecord->m_axChain[0] = ChainRecord{xB.m_pucIn, xB.m_uBits, pucB};
		pxRecord->m_axChain[1] = ChainRecord{xC.m_pucIn, xC.m_uBits, pucC};
		Groups(xA, pucA, xB, pucB, xC, pucC, puPairTable);
		Groups(xA, pucA, xB, pucB, xC, pucC, puPairTable);
	}
	pxRecord->m_axChain[0] = ChainRecord{xB.m_pucIn, xB.m_uBits, pucB};
	pxRecord->m_axChain[1] = ChainRecord{xC.m_pucIn, xC.m_uBits, pucC};
	rxA = xA, rxB = xB, rxC = xC;
	rpucA = pucA, rpucB = pucB, rpucC = pucC;
	return pxRecord + 1;
}

[[gnu::noinline]] FollowersRecord* InterleavePlain(BitCursor& rxA, u8*& rpucA, BitCursor& rxB, u8*& rpucB,
												   BitCursor& rxC, u8*& rpucC, const u32* puPairTable,
												   const u8* pucInEndC, u32 uIterations, FollowersRecord* pxRecord)
{
	return Interleave(rxA, rpucA, rxB, rpucB, rxC, rpucC, puPairTable, pucInEndC, uIterations, pxRecord);
}
#if defined(__x86_64__)
[[gnu::noinline, gnu::target("bmi2,lzcnt")]] FollowersRecord*
InterleaveBmi2(BitCursor& rxA, u8*& rpucA, BitCursor& rxB, u8*& rpucB, BitCursor& rxC, u8*& rpucC,
			   const u32* puPairTable, const u8* pucInEndC, u32 uIterations, FollowersRecord* pxRecord)
{
	return Interleave(rxA, rpucA, rxB, rpucB, rxC, rpucC, puPairTable, pucInEndC, uIterations, pxRecord);
}
#endif

struct FastState
{
	const u8* m_pucBase;	// the staging
	const u8* m_pucInEnd; // the end of its coded bytes
	const u32* m_puPairTable;
	BitCursor m_xA;
};

// The fast path's loop (see DecompressFast), one body for every instruction set it is built for.
template <auto InterleaveFunction>
[[gnu::always_inline]] inline u8* FastLoop(FastState& rxState, u8* pucOut, u8* const pucEnd)
{
	const u8* const pucBase = rxState.m_pucBase;
	const u8* const pucInEnd = rxState.m_pucInEnd;
	const u32* const puPairTable = rxState.m_puPairTable;
	BitCursor xA = rxState.m_xA;
	// Bit positions in the staging, counted from 64 bits before it: the bit buffer may still hold up to
	// 63 bits of the block before.
	auto Position = [&]() __attribute__((always_inline)) { return u32(xA.m_pucIn - pucBase) * 8 + 64 - Available(xA); };
	auto GroupA = [&]() __attribute__((always_inline)) { pucOut = Group(xA, puPairTable, pucOut); };

	// Each lookup waits for the one before it (its length places the next), so one chain of lookups
	// leaves the processor mostly idle. A window of coded data is therefore decoded by three chains at
	// once: the first from where decoding stands, each following one from the byte a part of the window
	// on from where the one before it starts, its first codes cut anywhere. A prefix code finds its own
	// code boundaries again after a few codes: once the first chain, arriving in a following chain's
	// part, starts a lookup at a bit where that chain started one of the lookups it recorded (one in
	// kuRecordLookups), everything that chain decoded from there is what the first would decode, and
	// decoding goes on from any later record of that chain's. Once the two agree, the first meets a
	// record within kuRecordLookups lookups. A part where they never meet is decoded by the first
	// chain alone.
	// The third chain checks its end once every two refills, each of which may read 15 bytes on.
	constexpr u32 uBeyond = 16;
	while (pucInEnd - xA.m_pucIn >= 3 * kuLeastPart + uBeyond && pucEnd - pucOut >= 10)
	{
		const u32 uPart = std::min<u32>(kuPart, u32(pucInEnd - xA.m_pucIn - uBeyond) / 3);
		const u8* const apucStart[2] = {xA.m_pucIn + uPart, xA.m_pucIn + 2 * uPart};
		BitCursor xB = MakeCursor(apucStart[0], 0, 0), xC = MakeCursor(apucStart[1], 0, 0);
		const u8* const pucInEndC = apucStart[1] + uPart;
		u8* const apucOutF[2] = {t_xFollowers.m_aaucOut[0], t_xFollowers.m_aaucOut[1]};
		u8* pucB = apucOutF[0];
		u8* pucC = apucOutF[1];
		// The first and second chain may run on past the next one's start (that work is lost, not
		// wrong); the third stops at its end, every chain before its output is full, and the second
		// before it may read beyond the last part (an iteration takes at most 14 bytes).
		const u32 uIterations = std::min<u32>({u32(pucEnd - pucOut) / kuIterationOutput, kuRecords - 2, 2 * uPart / 14});
		FollowersRecord* const pxRecords = t_xFollowers.m_axRecords;
		// The first chain goes through a copy, so that its own cursor and output stay in registers.
		BitCursor xAOut = xA;
		u8* pucAOut = pucOut;
		const u32 uRecords = u32(InterleaveFunction(xAOut, pucAOut, xB, pucB, xC, pucC, puPairTable, pucInEndC,
												  uIterations, pxRecords) -
							  pxRecords);
		xA = xAOut;
		pucOut = pucAOut;
		bool bFull = false;
		for (u32 uChain = 0; uChain < 2 && !bFull; ++uChain)
		{
			const u32 uStart = u32(apucStart[uChain] - pucBase) * 8 + 64;
			while (Position() < uStart && pucEnd - pucOut >= 10)
				GroupA();
			if (Position() < uStart)
			{
				bFull = true; // the output is full: the following chains' work is not needed
				break;
			}
			auto RecordPosition = [&](u32 uRecord) {
				const ChainRecord& rxRecord = pxRecords[uRecord].m_axChain[uChain];
				return u32(rxRecord.m_pucIn - pucBase) * 8 + 64 - Available(BitCursor{rxRecord.m_pucIn, rxRecord.m_uBits});
			};
			// The first record at or after a place, and the last whose output still fits: the records'
			// positions and outputs only grow.
			auto FirstNot = [uRecords](u32 uFrom, auto Before) {
				u32 uEnd = uRecords;
				while (uFrom < uEnd)
				{
					const u32 uMiddle = (uFrom + uEnd) / 2;
					if (Before(uMiddle))
						uFrom = uMiddle + 1;
					else
						uEnd = uMiddle;
				}
				return uFrom;
			};
			const u32 uNow = Position();
			u32 uAt = FirstNot(0, [&](u32 uRecord) { return RecordPosition(uRecord) < uNow; });
			bool bMet = false;
			while (uAt < uRecords && pucEnd - pucOut >= 10)
			{
				const u32 uPosition = Position();
				const u32 uRecordPosition = RecordPosition(uAt);
				if (uRecordPosition == uPosition)
				{
					bMet = true;
					break;
				}
				if (uRecordPosition < uPosition)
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
			// The chain's output from the meeting, up to its last record whose output still fits.
			const u8* const pucFrom = pxRecords[uAt].m_axChain[uChain].m_pucOut;
			const u32 uLast = FirstNot(uAt + 1, [&](u32 uRecord) {
								  return pxRecords[uRecord].m_axChain[uChain].m_pucOut - pucFrom <= pucEnd - pucOut;
							  }) -
							  1;
			const ChainRecord& rxLast = pxRecords[uLast].m_axChain[uChain];
			const size_t uTaken = size_t(rxLast.m_pucOut - pucFrom);
			std::memcpy(pucOut, pucFrom, uTaken);
			pucOut += uTaken;
			xA = BitCursor{rxLast.m_pucIn, rxLast.m_uBits};
		}
		if (bFull)
			break;
	}
	while (pucEnd - pucOut >= 10 && pucInEnd - xA.m_pucIn >= 8)
		GroupA();
	rxState.m_xA = xA;
	return pucOut;
}

u8* FastLoopPlain(FastState& rxState, u8* pucOut, u8* pucEnd) { return FastLoop<InterleavePlain>(rxState, pucOut, pucEnd); }

#if defined(__x86_64__)
// With the three-operand shifts the bit buffers' shifts need no count register, and the count of
// unread bits is one instruction.
[[gnu::target("bmi2,lzcnt")]] u8* FastLoopBmi2(FastState& rxState, u8* pucOut, u8* pucEnd)
{
	return FastLoop<InterleaveBmi2>(rxState, pucOut, pucEnd);
}
const bool s_bBmi2 = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("abm");
#endif
} // namespace

u8* Kelvo_Huffman_Decoder::DecompressFast(u8* pucOut, u8* pucEnd)
{
	static_assert(std::endian::native == std::endian::little, "the staging is read as little-endian words");
	FastState xState{m_aucStaging, m_aucStaging + m_uStagingFill, m_auPairTable,
					 MakeCursor(m_aucStaging + m_uStagingPos, m_uBits, u32(m_iAvailable))};
#if defined(__x86_64__)
	pucOut = s_bBmi2 ? FastLoopBmi2(xState, pucOut, pucEnd) : FastLoopPlain(xState, pucOut, pucEnd);
#else
	pucOut = FastLoopPlain(xState, pucOut, pucEnd);
#endif
	// The buffer keeps its unread bits without the marker.
	const u32 uAvailable = Available(xState.m_xA);
	m_uStagingPos = u32(xState.m_xA.m_pucIn - m_aucStaging);
	m_uBits = xState.m_xA.m_uBits ^ (u64(1) << uAvailable);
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
