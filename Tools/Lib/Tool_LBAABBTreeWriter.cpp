#include "Tools/Lib/Tool_LBAABBTreeWriter.h"

#include <cmath>

namespace
{
const f32 kfScale = 0.00787402f;

f32 DecodedMin(f32 fMin, f32 fExtent, s8 c) { return fMin + static_cast<f32>(c) * fExtent * kfScale; }
f32 DecodedMax(f32 fMax, f32 fExtent, s8 c) { return fMax + static_cast<f32>(c) * fExtent * kfScale; }

// The offset of one axis: raise the minimum or lower the maximum, whichever cuts more, by a step
// count rounded down and then stepped back until the decoded bound lies outside the child's.
s8 QuantiseAxis(f32 fMin, f32 fMax, f32 fChildMin, f32 fChildMax)
{
	const f32 fExtent = fMax - fMin;
	if (!(fExtent > 0.0f))
		return 0;
	if (fChildMin - fMin >= fMax - fChildMax)
	{
		int i = static_cast<int>(std::floor((fChildMin - fMin) / fExtent * 127.0f));
		i = i < 0 ? 0 : (i > 127 ? 127 : i);
		while (i > 0 && DecodedMin(fMin, fExtent, static_cast<s8>(i)) > fChildMin)
			i--;
		return static_cast<s8>(i);
	}
	int i = -static_cast<int>(std::floor((fMax - fChildMax) / fExtent * 127.0f));
	i = i > 0 ? 0 : (i < -128 ? -128 : i);
	while (i < 0 && DecodedMax(fMax, fExtent, static_cast<s8>(i)) < fChildMax)
		i++;
	return static_cast<s8>(i);
}

void DecodeChild(const Kelvo_Bounding_Box& P, const s8* pc, Kelvo_Bounding_Box& xOut)
{
	for (int a = 0; a < 3; a++)
	{
		const f32 fMin = P.m_fElement[2 * a], fMax = P.m_fElement[2 * a + 1], fExtent = fMax - fMin;
		xOut.m_fElement[2 * a] = pc[a] >= 0 ? DecodedMin(fMin, fExtent, pc[a]) : fMin;
		xOut.m_fElement[2 * a + 1] = pc[a] >= 0 ? fMax : DecodedMax(fMax, fExtent, pc[a]);
	}
}

void Enclose(Kelvo_Bounding_Box& rxBox, const Kelvo_Bounding_Box& b)
{
	for (int i = 0; i < 6; i += 2)
	{
		rxBox.m_fElement[i] = std::fmin(rxBox.m_fElement[i], b.m_fElement[i]);
		rxBox.m_fElement[i + 1] = std::fmax(rxBox.m_fElement[i + 1], b.m_fElement[i + 1]);
	}
}
} // namespace

void Tool_LBAABBTreeWriter::QuantiseChild(const Kelvo_Bounding_Box& P, const Kelvo_Bounding_Box& xChild, s8* pcOffsets)
{
	for (int a = 0; a < 3; a++)
		pcOffsets[a] = QuantiseAxis(P.m_fElement[2 * a], P.m_fElement[2 * a + 1], xChild.m_fElement[2 * a],
									xChild.m_fElement[2 * a + 1]);
}

void Tool_LBAABBTreeWriter::Write(Tool_ChunkWriter& rxOut, const std::vector<Kelvo_Bounding_Box>& axLeaves)
{
	const u32 N = static_cast<u32>(axLeaves.size()) - 1;
	// Exact boxes of the internal nodes, children first; child c >= N is leaf c - N.
	std::vector<Kelvo_Bounding_Box> axExact(N);
	auto fnChild = [&](u32 c) -> const Kelvo_Bounding_Box& { return c >= N ? axLeaves[c - N] : axExact[c]; };
	for (u32 i = N; i-- > 0;)
	{
		axExact[i].Reset();
		Enclose(axExact[i], fnChild(2 * i + 1));
		Enclose(axExact[i], fnChild(2 * i + 2));
	}
	const Kelvo_Bounding_Box xRoot = N ? axExact[0] : axLeaves[0];
	// Decoded boxes going down, and the offsets of every node's two children.
	std::vector<Kelvo_Bounding_Box> axDecoded(N);
	std::vector<s8> acOffsets((N + 1) / 2 * 12, 0);
	for (u32 i = 0; i < N; i++)
	{
		const Kelvo_Bounding_Box& P = i ? axDecoded[i] : xRoot;
		s8* pc = &acOffsets[i * 6];
		QuantiseChild(P, fnChild(2 * i + 1), pc);
		QuantiseChild(P, fnChild(2 * i + 2), pc + 3);
		for (u32 c = 2 * i + 1, k = 0; k < 2; c++, k++)
			if (c < N)
				DecodeChild(P, pc + 3 * k, axDecoded[c]);
	}
	Tool_WriteBox(rxOut.U32(N), xRoot);
	for (s8 c : acOffsets)
		rxOut.U8(static_cast<u8>(c));
}
