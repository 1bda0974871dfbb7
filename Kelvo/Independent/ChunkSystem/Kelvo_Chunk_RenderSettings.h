#pragma once
// "REND": a level's render settings. Version 0 holds one string, the name of the level's reflectance
// (sphere) map, which goes to Kelvo_Render::SetReflectanceMapName. A newer version is refused and
// leaves the map as it was.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_RenderSettings : Kelvo_Chunk_Header
{
	// True when the name was read and applied; false for a newer version or a name the chunk cuts.
	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_RenderSettings) == 16, "the REND header is the standard header");
