#pragma once
// "SDMX": the mixer (versions 0 and 1): master volume, channels with their outputs and settings, presets; "Default"
// is applied after it. Only the first is taken: once the mixer has channels, later ones are refused.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_SoundEvent_Mixer : Kelvo_Chunk_Header
{
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_SoundEvent_Mixer) == 16, "the SDMX header is 16 bytes");
