#pragma once
// The decoder of compressed files. The codes are canonical Huffman codes of 1 to 11 bits forming a
// complete prefix code. The coded data is a run of big-endian 32-bit words whose bits are taken from
// bit 0 to bit 31, each code stored most significant bit first in that order; every code is resolved
// by one lookup of the next 11 bits in a 2,048-entry table indexed with the first bit as its least
// significant bit. A fast path decodes up to two short codes per lookup from a second table; the
// plain path, one code per lookup, serves the ends of pieces and of the data and checks the other.
//
// A table that does not form a complete prefix code (a negative count, more codes of a length than
// the code space left, or code space left over after length 11) is refused rather than half built.
// Decoding stops at the end of the coded data (or of the file, when that comes first): a read that
// asks for more than the data holds delivers what was decoded and fails.
#include "Kelvo/Independent/FileAccess/Kelvo_Huffman_Package.h"

struct Kelvo_Huffman_TableEntry
{
	u8 m_ucLength; // code length; INVALID_LENGTH for an index no code reaches
	u8 m_ucByte;
};

class Kelvo_Huffman_Decoder
{
public:
	static constexpr int TABLE_BITS = Kelvo_Huffman_Package::MAX_CODE_LENGTH;
	static constexpr u32 TABLE_SIZE = 1u << TABLE_BITS;
	static constexpr u8 INVALID_LENGTH = 255;

	Kelvo_Huffman_Decoder();

	// Reads the package straight from the disc layer (the handle's position does not move) and
	// builds the table. False when the package cannot be read or its table is refused.
	bool Begin(int iFileHandle);
	void End() {}
	// Decodes up to uBytes bytes; returns how many were produced. Decoding resumes exactly where the
	// previous call stopped, so a file may be decoded in pieces of any size.
	u32 Decompress(void* pDestination, u32 uBytes);
	// The most bytes the coded data can decode to (every code is at least one bit).
	u32 GetMaxDecodedBytes() const;

	// Fills axTable (TABLE_SIZE entries) from the counts of codes of each length and the byte
	// assignment. False when the counts do not form a complete prefix code; the table is then left
	// cleared.
	static bool Decode_MakeDecodeTable(const s32* aiCounts, const u8* aucByteAssignment,
									   Kelvo_Huffman_TableEntry* axTable);

private:
	// The fast path's table: for the next 11 bits, one or two whole codes that fit in them. Byte 0 the
	// bits both take, byte 1 the first code's byte, byte 2 the second's, byte 3 how many (1 or 2).
	void MakePairTable();
	// Decodes while the staging holds 8 bytes ahead and the output has room for 10: five lookups of
	// at most 11 bits each after a 56-bit refill, no test per code (three chains of them at once, see
	// the definition).
	u8* DecompressFast(u8* pucOut, u8* pucEnd);
	// One code at a time, refilled a byte at a time; stops where the coded data ends.
	u8* DecompressPlain(u8* pucOut, u8* pucEnd);
	// Fetches the next block of coded words into the staging, each turned into the byte order in which
	// its bits are read (bit 0 of the word first). False at the end of the coded data.
	bool FillStaging();

	int m_iFileHandle;
	Kelvo_Huffman_Package m_xPackage;
	Kelvo_Huffman_TableEntry m_axTable[TABLE_SIZE];
	u32 m_auPairTable[TABLE_SIZE];
	bool m_bPairTableUsable; // every code decodes to a byte (no more codes than bytes)

	u64 m_uBits;		 // unread bits, the next one lowest
	s32 m_iAvailable;	 // how many of m_uBits are unread
	u32 m_uWordsLeft;	 // coded words not yet fetched
	u32 m_uValidWords;	 // coded words the data (and the file) hold
	u32 m_uStagingPos;	 // next byte of m_aucStaging
	u32 m_uStagingFill; // bytes in m_aucStaging

	// Coded words are fetched from the file a block at a time.
	static constexpr u32 STAGING_SIZE = 16384;
	u8 m_aucStaging[STAGING_SIZE];
};
