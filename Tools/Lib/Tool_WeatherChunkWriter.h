#pragma once
// Writes the "WTHR" chunk as the engine reads it: the 16-byte header (ID stored "RHTW"), then for
// version 9 and earlier the old block (the count of old records and 20 zero bytes) and the old records
// of 36 bytes each, then the sun flags, position and colour, the glow tint word (alpha on top), the
// glow level and the horizon glare's sizes down and up, all big-endian.
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

struct Tool_WeatherValues
{
	u32 m_uSunFlags = 0;
	f32 m_afSunPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 m_afSunColour[3] = {0.0f, 0.0f, 0.0f};
	u32 m_uGlowTint = 0xFF808080u;
	f32 m_fGlowLevel = 0.605f;
	f32 m_fHorizonGlareSizeDown = 0.0f;
	f32 m_fHorizonGlareSizeUp = 0.0f;
	// Up to version 9: the old records, 36 bytes each.
	std::vector<std::vector<u8>> m_axOldRecords;
};

class Tool_WeatherChunkWriter
{
public:
	static void Write(Tool_ChunkWriter& rxOut, s32 iVersion, const Tool_WeatherValues& rxValues);
};
