#pragma once
// "FOG ": the level's fog. Flag bit 0 switches fog, flag bit 1 graph fog, whatever the version.
// Version 1 adds a 40-byte body of big-endian floats: the colour R, G, B, A (the alpha dropped), the
// near and far planes, the amount at the far plane, the skybox blend factor and the curve's middle
// point x, y, applied in that order (the middle point last, so that a curve is built with the new far
// value). Other versions carry no body.
//
// A version-1 chunk whose body is shorter than 40 bytes is refused whole with a line in the load log:
// no flag or value of it is applied.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Fog : Kelvo_Chunk_Header
{
	static constexpr u32 kuFlagFog = 1u << 0;
	static constexpr u32 kuFlagGraphFog = 1u << 1;
	static constexpr s32 kiVersionWithBody = 1;
	static constexpr u32 kuBodyBytes = 40;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Fog) == 16, "the FOG header is the standard header");
