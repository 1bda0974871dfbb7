#pragma once
// The header of a compressed ("KelvoCmp") file after its 8 magic bytes, as it lies in the file: the
// sizes of the coded and the decoded data, the number of codes of each length 1 to 11, and the byte
// values of the codes listed from the last entry backwards. The coded data follows it.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Kelvo_Huffman_Package
{
	static constexpr int MAX_CODE_LENGTH = 11;

	Kelvo_BE<u32> m_uCompressedDataSize;   // bytes of coded data after this header
	Kelvo_BE<u32> m_uUncompressedDataSize; // the decoded length (the decoder does not rely on it)
	Kelvo_BE<s32> m_aiCodelengthCount[MAX_CODE_LENGTH]; // entry k: codes of length k + 1
	u8 m_aucByteAssignment[256];
};
static_assert(sizeof(Kelvo_Huffman_Package) == 308, "the compressed-file header is 308 bytes");
