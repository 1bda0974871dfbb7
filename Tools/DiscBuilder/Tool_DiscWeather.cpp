/*
 * Reads one weather entry of the disc description into a Tool_WeatherValues, setting by setting,
 * and writes the chunk only after Finish has closed the entry. A setting left out keeps either the
 * struct's own starting value or the default given where it is read.
 */
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_WeatherChunkWriter.h"

namespace
{
void ReadFloats(Tool_DiscObject& rxEntry, const char* szName, f32 (&afOut)[3])
{
	// A missing name leaves afOut untouched, so the values the caller's struct began with stand; a
	// name that is present must hold exactly three numbers.
	if (!rxEntry.Has(szName))
		return;
	const std::vector<Tool_DiscValue> axValues = rxEntry.Array(szName, 3, 3);
	for (size_t i = 0; i < 3; ++i)
		afOut[i] = axValues[i].F32();
}

// Scales a level of 0 to 1 to a byte, the added half rounding it to the nearest: 0.5 gives 127.5 +
// 0.5 = 128.
u32 Byte(const Tool_DiscValue& rxValue) { return u32(rxValue.F32() * 255.0f + 0.5f) & 0xFFu; }
} // namespace

// The level's weather (version 10): the sun's flags, position and colour, the glow's tint and level
// and the horizon glare's sizes.
void Tool_WriteDiscWeather(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	Tool_WeatherValues xValues;
	if (rxEntry.Bool("sun glare", false))
		xValues.m_uSunFlags |= 1u;
	if (rxEntry.Bool("lens flare", false))
		xValues.m_uSunFlags |= 2u;
	if (rxEntry.Bool("horizon glare", false))
		xValues.m_uSunFlags |= 4u;
	ReadFloats(rxEntry, "sun position", xValues.m_afSunPosition);
	ReadFloats(rxEntry, "sun colour", xValues.m_afSunColour);
	if (rxEntry.Has("glow tint"))
	{
		const std::vector<Tool_DiscValue> axTint = rxEntry.Array("glow tint", 3, 3);
		// The top byte is fixed at 0xFF and the three levels follow in order, so [1, 0.5, 0] packs
		// to 0xFFFF8000.
		xValues.m_uGlowTint = 0xFF000000u | Byte(axTint[0]) << 16 | Byte(axTint[1]) << 8 | Byte(axTint[2]);
	}
	xValues.m_fGlowLevel = rxEntry.F32("glow level", 0.605f);
	xValues.m_fHorizonGlareSizeDown = rxEntry.F32("horizon glare down", 0.0f);
	xValues.m_fHorizonGlareSizeUp = rxEntry.F32("horizon glare up", 0.0f);
	rxEntry.Finish();
	Tool_WeatherChunkWriter::Write(rxOut, 10, xValues);
}
