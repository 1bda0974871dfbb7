/*
 * Writes level lighting as two chunks: LITE comes straight from the given lights, GISN from a
 * cloud of sample points. For GISN, BuildSolution orders the samples as a heap-shaped tree, finds
 * each coefficient's range over the cloud and reduces the coefficients to bytes. WriteSolution
 * then stores that result unchanged. It walks samples and byte rows by the same index, so the two
 * lists must stay equally long.
 */
#include "Tools/Lib/Tool_LightingChunkWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_MathsWriter.h"

namespace
{
// The fields written for a light come to 84 bytes: 24 for two vectors, 32 for eight floats, 24 for
// the box and 4 for the flags.
constexpr u32 kuUnkeptLightBytes = 108 - 84;

typedef Tool_LightingChunkWriter::Sample Sample;

f32 Axis(const Kelvo_Vector_3& v, u32 a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// The nodes under node i of a heap of uNodes nodes (1 .. uNodes) whose children exist only in pairs.
u32 SubtreeSize(u32 i, u32 uNodes)
{
	if (i > uNodes)
		return 0;
	// The sum is done in 64 bits so that doubling a large index can't wrap round.
	if (2 * u64(i) + 1 > uNodes)
		return 1;
	return 1 + SubtreeSize(2 * i, uNodes) + SubtreeSize(2 * i + 1, uNodes);
}

void Place(std::vector<Sample>& axTree, std::vector<u32>& auAxis, std::vector<Sample> axPoints, u32 i, u32 uNodes)
{
	if (axPoints.empty())
		return;
	f32 afLow[3] = {1e30f, 1e30f, 1e30f}, afHigh[3] = {-1e30f, -1e30f, -1e30f};
	for (const Sample& rx : axPoints)
		for (u32 a = 0; a < 3; ++a)
		{
			afLow[a] = std::min(afLow[a], Axis(rx.m_xPosition, a));
			afHigh[a] = std::max(afHigh[a], Axis(rx.m_xPosition, a));
		}
	u32 uAxis = 0;
	for (u32 a = 1; a < 3; ++a)
		if (afHigh[a] - afLow[a] > afHigh[uAxis] - afLow[uAxis])
			uAxis = a;
	std::stable_sort(axPoints.begin(), axPoints.end(),
					 [&](const Sample& a, const Sample& b) { return Axis(a.m_xPosition, uAxis) < Axis(b.m_xPosition, uAxis); });
	// The lower side gets exactly as many points as the subtree of 2i has nodes, which leaves no
	// gap in the heap. With 5 nodes the root passes 3 points down, takes the fourth and leaves 1
	// for node 3.
	const u32 uLower = 2 * u64(i) + 1 <= uNodes ? SubtreeSize(2 * i, uNodes) : 0;
	axTree[i] = axPoints[uLower];
	auAxis[i] = uAxis;
	Place(axTree, auAxis, std::vector<Sample>(axPoints.begin(), axPoints.begin() + uLower), 2 * i, uNodes);
	Place(axTree, auAxis, std::vector<Sample>(axPoints.begin() + uLower + 1, axPoints.end()), 2 * i + 1, uNodes);
}

f32 WithSplitBits(f32 fY, u32 uAxis)
{
	u32 uBits;
	std::memcpy(&uBits, &fY, sizeof(uBits));
	// Axis 0 to 2 replaces the two lowest mantissa bits, so y barely moves: 1.0 with axis 2
	// becomes about 1.00000024.
	uBits = (uBits & ~3u) | uAxis;
	std::memcpy(&fY, &uBits, sizeof(uBits));
	return fY;
}
} // namespace

void Tool_LightingChunkWriter::WriteLights(Tool_ChunkWriter& rxOut, const Lights& rxLights)
{
	rxOut.Begin("LITE").S32(s32(rxLights.m_axLights.size()));
	for (f32 f : rxLights.m_afAmbient)
		rxOut.F32(f);
	for (f32 f : rxLights.m_afEntityAmbient)
		rxOut.F32(f);
	for (f32 f : rxLights.m_afGroundAmbient)
		rxOut.F32(f);
	rxOut.U32(rxLights.m_bHemisphere ? 1 : 0);
	for (const Light& rx : rxLights.m_axLights)
	{
		Tool_WriteVector(rxOut, rx.m_xPosition);
		Tool_WriteVector(rxOut, rx.m_xDirection);
		rxOut.F32(rx.m_afColour[0]).F32(rx.m_afColour[1]).F32(rx.m_afColour[2]).F32(rx.m_fBrightness);
		rxOut.F32(rx.m_fRange).F32(rx.m_fInnerRange).F32(rx.m_fAngle).F32(rx.m_fShadowStrength);
		Tool_WriteBox(rxOut, rx.m_xBox).U32(rx.m_uFlags).Fill(kuUnkeptLightBytes);
	}
	rxOut.End();
}

Tool_LightingChunkWriter::Solution Tool_LightingChunkWriter::BuildSolution(const std::vector<Sample>& axPoints)
{
	Solution xOut;
	if (axPoints.empty())
		return xOut;
	const u32 uNodes = u32(axPoints.size());
	xOut.m_axSamples.resize(uNodes + 1);
	std::vector<u32> auAxis(uNodes + 1, 0);
	xOut.m_axSamples[0] = axPoints[0];
	// With an even count the last node is outside the tree: it takes the last point.
	const bool bEven = uNodes % 2 == 0;
	Place(xOut.m_axSamples, auAxis, std::vector<Sample>(axPoints.begin(), axPoints.end() - (bEven ? 1 : 0)), 1, uNodes);
	if (bEven)
		xOut.m_axSamples[uNodes] = axPoints.back();
	for (u32 k = 0; k < 12; ++k)
	{
		f32 fLow = 1e30f, fHigh = -1e30f;
		for (const Sample& rx : axPoints)
			fLow = std::min(fLow, rx.m_afCoefficients[k]), fHigh = std::max(fHigh, rx.m_afCoefficients[k]);
		xOut.m_afMinimum[k] = fLow;
		xOut.m_afScale[k] = (fHigh - fLow) / 255.0f;
	}
	for (u32 i = 0; i <= uNodes; ++i)
	{
		Sample& rx = xOut.m_axSamples[i];
		rx.m_xPosition.y = WithSplitBits(rx.m_xPosition.y, auAxis[i]);
		std::array<u8, 12> aucBytes{};
		for (u32 k = 0; k < 12; ++k)
		{
			const f32 fScale = xOut.m_afScale[k];
			// With a minimum of -1 and a maximum of 1.55 the scale is 0.01, and 0 is stored as
			// byte 100. A coefficient that is the same everywhere has scale 0; it skips the
			// division and takes byte 0, which stands for the minimum.
			const f32 fByte = fScale > 0.0f ? std::round((rx.m_afCoefficients[k] - xOut.m_afMinimum[k]) / fScale) : 0.0f;
			aucBytes[k] = u8(std::clamp(fByte, 0.0f, 255.0f));
		}
		xOut.m_aaucBytes.push_back(aucBytes);
	}
	return xOut;
}

void Tool_LightingChunkWriter::WriteSolution(Tool_ChunkWriter& rxOut, const Solution& rxSolution, s32 iVersion)
{
	// The count includes entry 0, so 5 points are written as 6 samples.
	rxOut.Begin("GISN", iVersion).U32(u32(rxSolution.m_axSamples.size()));
	for (f32 f : rxSolution.m_afMinimum)
		rxOut.F32(f);
	for (f32 f : rxSolution.m_afScale)
		rxOut.F32(f);
	if (iVersion == 3)
		rxOut.U32(0);
	for (size_t i = 0; i < rxSolution.m_axSamples.size(); ++i)
	{
		Tool_WriteVector(rxOut, rxSolution.m_axSamples[i].m_xPosition).Bytes(rxSolution.m_aaucBytes[i].data(), 12);
	}
	rxOut.End();
}
