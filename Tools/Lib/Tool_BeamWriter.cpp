/*
 * Builds a beam message as raw bytes through the Put overloads, and the tile chunk through the
 * chunk writer. Only the message handles byte order here.
 */
#include "Tools/Lib/Tool_BeamWriter.h"

#include <cstring>
#include <initializer_list>

#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
void Put(std::vector<u8>& rxOut, u32 uValue)
{
	// Highest byte first: 1.0f, bits 0x3F800000, becomes 3F 80 00 00.
	for (int s = 24; s >= 0; s -= 8)
		rxOut.push_back(u8(uValue >> s));
}
void Put(std::vector<u8>& rxOut, f32 fValue)
{
	u32 uBits;
	std::memcpy(&uBits, &fValue, 4);
	Put(rxOut, uBits);
}
} // namespace

std::vector<u8> Tool_BeamWriter::Message112(const f32 (&afNear)[3], const f32 (&afFar)[3], const Tool_BeamTemplate& rxTemplate, f32 fDecayRate)
{
	// 6 point floats, 5 template floats, 2 tile words, 16 colour floats and the last rate make 30
	// words, 120 bytes.
	std::vector<u8> xOut;
	for (f32 f : afNear)
		Put(xOut, f);
	for (f32 f : afFar)
		Put(xOut, f);
	for (f32 f : {rxTemplate.m_fInitialRadius, rxTemplate.m_fEndRadius, rxTemplate.m_fNearSpeed, rxTemplate.m_fFarSpeed, rxTemplate.m_fDecayRate})
		Put(xOut, f);
	Put(xOut, rxTemplate.m_uTileHash);
	// The cast picks the integer Put, as an s32 would be ambiguous between the two; -1 goes out as
	// FF FF FF FF.
	Put(xOut, u32(rxTemplate.m_iTileHandle));
	for (const auto& rafColour : rxTemplate.m_aafColours)
		for (f32 f : rafColour)
			Put(xOut, f);
	Put(xOut, fDecayRate);
	return xOut;
}

void Tool_BeamWriter::WriteTiles(Tool_ChunkWriter& rxOut, const std::string& xTexture, const std::vector<Tool_Tile>& axTiles)
{
	rxOut.Begin("TTXT").S32(s32(axTiles.size())).String(xTexture.c_str());
	for (const Tool_Tile& rx : axTiles)
		rxOut.F32(rx.m_fU1).F32(rx.m_fV1).F32(rx.m_fU2).F32(rx.m_fV2).F32(rx.m_fWidth).F32(rx.m_fHeight).String(rx.m_xName.c_str());
	rxOut.End();
}
