#pragma once
// Writes compressed ("KelvoCmp") files: "KelvoCmp", the 308-byte header (coded and decoded sizes, the
// number of codes of each length 1 to 11, the byte values of the codes listed from the last entry
// backwards) and the coded data as big-endian 32-bit words whose bits are filled from bit 0 upwards,
// each code most significant bit first. The codes are canonical Huffman codes limited to 11 bits and
// always form a complete prefix code: data with one byte value (or none) still gets two codes of
// length 1, as the decoder needs.
#include <array>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Tool_HuffmanCode
{
	s32 m_aiCounts[11];				 // codes of each length 1 to 11
	u8 m_aucByteAssignment[256];	 // the header's list: index 255 is the first code's byte
	std::array<u8, 256> m_aucLengths; // per byte value, 0 for a value without a code
	std::array<u32, 256> m_auCodes;
};

class Tool_KelvoCmpWriter
{
public:
	static constexpr int MAX_CODE_LENGTH = 11;

	// Code lengths of at most 11 bits for the byte frequencies of the data, forming a complete code.
	static std::array<u8, 256> CodeLengths(const u8* pucData, size_t uSize);
	// The canonical code of a set of lengths (which must form a complete prefix code).
	static Tool_HuffmanCode MakeCode(const std::array<u8, 256>& aucLengths);
	// The coded words of the data, as the bytes that follow the header.
	static std::vector<u8> Encode(const Tool_HuffmanCode& rxCode, const u8* pucData, size_t uSize);
	// The whole compressed file of a (plain) chunk file, own header included.
	static std::vector<u8> Compress(const std::vector<u8>& xPlain);
	// The compressed file with a given code and coded data (to build exact or spoiled fixtures).
	static std::vector<u8> Assemble(const Tool_HuffmanCode& rxCode, const std::vector<u8>& xCoded, u32 uUncompressedSize);
};
