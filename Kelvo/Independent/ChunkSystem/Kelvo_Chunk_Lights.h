#pragma once
// "LITE": the level's light. Its header gives the light count and the world's ambient colour; the body
// holds the entity ambient colour, the ground ambient colour, the hemisphere-ambient switch and the
// 108-byte light records. Each LITE replaces the lights before it and rebuilds the static photons.
//
// A count below zero or beyond the body's bytes is refused with a line in the load log and changes
// nothing. Past 2048 lights the reader stops (with a line): the lights read stay, and the static
// photons are not rebuilt for that chunk.
//
// "LVIS" (light visibilities) is not read: its reader takes nothing and the loader skips it.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Lights : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> NumberOfLights;
	Kelvo_BE<f32> AmbientR;
	Kelvo_BE<f32> AmbientG;
	Kelvo_BE<f32> AmbientB;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Lights) == 32, "the LITE header is 32 bytes");

struct Kelvo_Chunk_LightVisibilities : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> m_uUnused;

	bool Process(int) const { return false; }
};
static_assert(sizeof(Kelvo_Chunk_LightVisibilities) == 20, "the LVIS header is 20 bytes");
