#pragma once
// "SHPD": a registered shape's data: its hash, its flags (stored as the shape's flags) and, with flag
// bit 0, a box (six floats) that becomes the shape's collision box or replaces the one it has in
// place. A hash that is not registered is passed over, so the chunk only counts after the shape's SHAP.
// A payload shorter than its flags ask for is refused with a line in the load log and changes nothing.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_ShapeData : Kelvo_Chunk_Header
{
	static constexpr u32 kuFlagHasBox = 1;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_ShapeData) == 16, "the SHPD header is the standard header");
