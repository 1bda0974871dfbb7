#pragma once
// "WTHR": the level's weather. Body, big-endian: up to version 9 an old block of 24 bytes (a count n
// and 20 unused bytes) and n old records of 36 bytes, skipped; then the sun flags, the sun position
// (three floats) and colour (red, green, blue), the glow tint (a colour word, alpha on top, each
// channel byte / 255; the alpha unused), the glow level and the horizon glare's sizes down and up.
// The weather (and with it the fog) is reset, then the sun, the glow tint and level are set.
//
// A body shorter than its version needs, or an old-record count that does not fit in it, refuses the
// chunk with a line in the load log: weather and glow keep what they had.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_WeatherSystem : Kelvo_Chunk_Header
{
	static constexpr s32 kiLastVersionWithOldBlock = 9;
	static constexpr u32 kuOldBlockBytes = 24, kuOldRecordBytes = 36, kuBodyBytes = 44;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_WeatherSystem) == 16, "the WTHR header is the standard header");
