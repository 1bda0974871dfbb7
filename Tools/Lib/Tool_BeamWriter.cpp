#include "Tools/Lib/Tool_BeamWriter.h"

#include <cstring>
#include <initializer_list>

namespace
{
void Put(std::vector<u8>& rxOut, u32 uValue)
{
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
	std::vector<u8> xOut;
	for (f32 f : afNear)
		Put(xOut, f);
	for (f32 f : afFar)
		Put(xOut, f);
	for (f32 f : {rxTemplate.m_fInitialRadius, rxTemplate.m_fEndRadius, rxTemplate.m_fNearSpeed, rxTemplate.m_fFarSpeed, rxTemplate.m_fDecayRate})
		Put(xOut, f);
	Put(xOut, rxTemplate.m_uTileHash);
	Put(xOut, u32(rxTemplate.m_iTileHandle));
	for (const auto& rafColour : rxTemplate.m_aafColours)
		for (f32 f : rafColour)
			Put(xOut, f);
	Put(xOut, fDecayRate);
	return xOut;
}
