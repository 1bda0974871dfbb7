#pragma once
// Writes the "FOG " chunk as the engine reads it: the 16-byte header (ID stored " GOF", the version,
// flags bit 0 fog on and bit 1 graph fog on), then for version 1 the 40-byte body of big-endian
// floats.
#include "Tools/Lib/Tool_ChunkWriter.h"

struct Tool_FogValues
{
	f32 m_afColour[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // R, G, B, A
	f32 m_fNearPlane = 0.0f;
	f32 m_fFarPlane = 0.0f;
	f32 m_fValueAtFarPlane = 0.0f;
	f32 m_fSkyboxBlendFactor = 0.0f;
	f32 m_afGraphPoint[2] = {0.5f, 0.5f}; // x, y
};

class Tool_FogChunkWriter
{
public:
	static constexpr u32 kuFlagFog = 1u << 0;
	static constexpr u32 kuFlagGraphFog = 1u << 1;

	static void Write(Tool_ChunkWriter& rxOut, s32 iVersion, u32 uFlags, const Tool_FogValues& rxValues);
};
