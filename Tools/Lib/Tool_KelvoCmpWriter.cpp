/*
 * Turns a byte buffer into a compressed file in steps: byte frequencies give code lengths, the
 * lengths alone fix the canonical codes, and the codes turn the data into 32-bit words that follow
 * a header. Compress runs the whole chain, but the steps can also be called singly with a code or
 * coded data of the caller's own. The lengths must fill the code space exactly, since MakeCode and
 * Encode take them as given. No state is kept between calls; Tool_HuffmanCode carries what the
 * later steps need.
 */
#include "Tools/Lib/Tool_KelvoCmpWriter.h"

#include <algorithm>
#include <queue>

#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace
{
constexpr int MAX_LENGTH = Tool_KelvoCmpWriter::MAX_CODE_LENGTH;
// Space is counted in units of one 11-bit code, 2048 in all. A code of length L takes 2048 >> L of
// them, so lengths 1, 2 and 2 take 1024 + 512 + 512 and fill it exactly.
constexpr u32 CODE_SPACE = 1u << MAX_LENGTH;

// Plain Huffman code lengths (unbounded) for the values with a frequency.
std::array<u8, 256> HuffmanDepths(const std::array<u64, 256>& auFrequency)
{
	struct Node
	{
		// A leaf keeps its byte value as -1 - value in m_iLeft, so a negative number marks a leaf
		// and value 0 (stored as -1) can't be taken for node index 0.
		u64 m_uWeight;
		int m_iLeft, m_iRight;
	};
	std::vector<Node> axNodes;
	typedef std::pair<u64, int> Entry;
	std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> xQueue;
	for (int i = 0; i < 256; ++i)
	{
		if (!auFrequency[i])
			continue;
		axNodes.push_back({auFrequency[i], -1 - i, 0});
		xQueue.push({auFrequency[i], int(axNodes.size()) - 1});
	}
	while (xQueue.size() > 1)
	{
		// Joining the two lightest nodes puts rare values deepest: weights 1, 1 and 2 end at
		// depths 2, 2 and 1. Equal weights go by node index, which makes the result repeatable.
		const Entry a = xQueue.top();
		xQueue.pop();
		const Entry b = xQueue.top();
		xQueue.pop();
		axNodes.push_back({a.first + b.first, a.second, b.second});
		xQueue.push({a.first + b.first, int(axNodes.size()) - 1});
	}
	std::array<u8, 256> aucDepth{};
	// The root is the node added last. A lone leaf would get depth 0, which means no code, so
	// CodeLengths makes sure of two values.
	std::vector<std::pair<int, int>> axStack = {{int(axNodes.size()) - 1, 0}};
	while (!axStack.empty())
	{
		const auto [iNode, iDepth] = axStack.back();
		axStack.pop_back();
		if (axNodes[iNode].m_iLeft < 0)
			aucDepth[-1 - axNodes[iNode].m_iLeft] = u8(std::min(iDepth, 255));
		else
		{
			axStack.push_back({axNodes[iNode].m_iLeft, iDepth + 1});
			axStack.push_back({axNodes[iNode].m_iRight, iDepth + 1});
		}
	}
	return aucDepth;
}

u32 KraftSum(const std::array<u8, 256>& aucLengths)
{
	u32 uSum = 0;
	for (u8 ucLength : aucLengths)
		uSum += ucLength ? CODE_SPACE >> ucLength : 0;
	return uSum;
}

// Limits the lengths to 11 bits and makes the code exactly complete: lengthen the rarest values
// until the code fits, then shorten the most frequent of the longest codes while space is left
// (the space left is always a multiple of the longest code's share, so this ends exactly full).
void LimitLengths(std::array<u8, 256>& aucLengths, const std::vector<int>& aiByRarity)
{
	for (u8& rucLength : aucLengths)
		rucLength = std::min<u8>(rucLength, MAX_LENGTH);
	u32 uSum = KraftSum(aucLengths);
	// Going from length L to L + 1 frees half the code's share: from 3 to 4 that is 256 - 128 =
	// 128 units. This must end, as even 256 codes of length 11 take only 256 units.
	while (uSum > CODE_SPACE)
	{
		for (int iValue : aiByRarity)
		{
			if (uSum <= CODE_SPACE || aucLengths[iValue] >= MAX_LENGTH)
				continue;
			++aucLengths[iValue];
			uSum -= CODE_SPACE >> aucLengths[iValue];
		}
	}
	while (uSum < CODE_SPACE)
	{
		int iLongest = -1;
		for (auto it = aiByRarity.rbegin(); it != aiByRarity.rend(); ++it)
		{
			// Only a strictly longer code replaces the pick, so among equally long codes the most
			// frequent value gains the bit.
			if (iLongest < 0 || aucLengths[*it] > aucLengths[iLongest])
				iLongest = *it;
		}
		uSum += CODE_SPACE >> aucLengths[iLongest];
		--aucLengths[iLongest];
	}
}
} // namespace

std::array<u8, 256> Tool_KelvoCmpWriter::CodeLengths(const u8* pucData, size_t uSize)
{
	std::array<u64, 256> auFrequency{};
	for (size_t i = 0; i < uSize; ++i)
		++auFrequency[pucData[i]];
	// A code needs two values at least: give the missing ones a frequency of their own.
	for (int i = 0; std::count_if(auFrequency.begin(), auFrequency.end(), [](u64 u) { return u != 0; }) < 2; ++i)
		auFrequency[i] = auFrequency[i] ? auFrequency[i] : 1;
	std::vector<int> aiByRarity;
	for (int i = 0; i < 256; ++i)
	{
		if (auFrequency[i])
			aiByRarity.push_back(i);
	}
	std::stable_sort(aiByRarity.begin(), aiByRarity.end(),
					 [&](int a, int b) { return auFrequency[a] < auFrequency[b]; });
	std::array<u8, 256> aucLengths = HuffmanDepths(auFrequency);
	LimitLengths(aucLengths, aiByRarity);
	return aucLengths;
}

Tool_HuffmanCode Tool_KelvoCmpWriter::MakeCode(const std::array<u8, 256>& aucLengths)
{
	Tool_HuffmanCode xCode{};
	xCode.m_aucLengths = aucLengths;
	// Codes count up by length, then by byte value, with a zero bit appended at each new length:
	// lengths 1, 2 and 2 give 0, 10 and 11.
	u32 uCode = 0;
	int iAssignment = 255;
	for (int iLength = 1; iLength <= MAX_CODE_LENGTH; ++iLength)
	{
		for (int iValue = 0; iValue < 256; ++iValue)
		{
			if (aucLengths[iValue] != iLength)
				continue;
			++xCode.m_aiCounts[iLength - 1];
			xCode.m_auCodes[iValue] = uCode++;
			xCode.m_aucByteAssignment[iAssignment--] = u8(iValue);
		}
		uCode <<= 1;
	}
	return xCode;
}

std::vector<u8> Tool_KelvoCmpWriter::Encode(const Tool_HuffmanCode& rxCode, const u8* pucData, size_t uSize)
{
	std::vector<u8> xCoded;
	xCoded.reserve(uSize / 2 + 8);
	// At most 31 bits wait here when a code of up to 11 is added, so 64 bits can't overflow.
	u64 uBits = 0;
	int iCount = 0;
	auto EmitWord = [&xCoded](u32 uWord) {
		u8 aucWord[4];
		Kelvo_Endian::Store<u32>(aucWord, uWord);
		xCoded.insert(xCoded.end(), aucWord, aucWord + 4);
	};
	// The code's first (most significant) bit goes into the lowest free bit: store codes reversed.
	std::array<u32, 256> auReversed{};
	for (int v = 0; v < 256; ++v)
	{
		// Code 110 becomes 011, for example. A value of length 0 adds no bits at all, so the code
		// must cover every byte in the data.
		for (int b = 0; b < rxCode.m_aucLengths[v]; ++b)
			auReversed[v] |= ((rxCode.m_auCodes[v] >> b) & 1u) << (rxCode.m_aucLengths[v] - 1 - b);
	}
	for (size_t i = 0; i < uSize; ++i)
	{
		uBits |= u64(auReversed[pucData[i]]) << iCount;
		iCount += rxCode.m_aucLengths[pucData[i]];
		if (iCount >= 32)
		{
			EmitWord(u32(uBits));
			uBits >>= 32;
			iCount -= 32;
		}
	}
	// The last word is filled up with zero bits; empty data gives no words.
	if (iCount > 0)
		EmitWord(u32(uBits));
	return xCoded;
}

std::vector<u8> Tool_KelvoCmpWriter::Assemble(const Tool_HuffmanCode& rxCode, const std::vector<u8>& xCoded,
											  u32 uUncompressedSize)
{
	// Offsets: the magic at 0, the coded size at 8, the decoded size at 12, eleven counts from 16
	// and the byte list from 60 to 315.
	std::vector<u8> xFile(8 + 308);
	std::copy_n("KelvoCmp", 8, xFile.begin());
	Kelvo_Endian::Store<u32>(&xFile[8], u32(xCoded.size()));
	Kelvo_Endian::Store<u32>(&xFile[12], uUncompressedSize);
	for (int i = 0; i < MAX_CODE_LENGTH; ++i)
		Kelvo_Endian::Store<s32>(&xFile[16 + 4 * i], rxCode.m_aiCounts[i]);
	std::copy_n(rxCode.m_aucByteAssignment, 256, xFile.begin() + 60);
	xFile.insert(xFile.end(), xCoded.begin(), xCoded.end());
	return xFile;
}

std::vector<u8> Tool_KelvoCmpWriter::Compress(const std::vector<u8>& xPlain)
{
	const Tool_HuffmanCode xCode = MakeCode(CodeLengths(xPlain.data(), xPlain.size()));
	return Assemble(xCode, Encode(xCode, xPlain.data(), xPlain.size()), u32(xPlain.size()));
}
