#pragma once
// "GISN": the level's global-illumination samples. The header gives the sample count and the
// per-coefficient minima and scales that decompress the samples' bytes; version 3 adds one word
// before the samples, which is passed over. Versions above 3 and empty solutions are not read (a line
// in the load log says so). A second GISN replaces the first.
//
// Samples that run past the chunk, or one whose split axis is 3, are refused with a line in the load
// log, and the solution before stays.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_GI_Solution : Kelvo_Chunk_Header
{
	static constexpr s32 kiLatestVersion = 3;

	Kelvo_BE<u32> m_uNumberOfSamples;
	Kelvo_BE<f32> m_afDecompressCoefficientMinimum[12];
	Kelvo_BE<f32> m_afDecompressCoefficientScale[12];

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_GI_Solution) == 116, "the GISN header is 116 bytes");
