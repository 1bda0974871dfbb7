#pragma once
// "SHAP": one shape of the level. The payload is the shape's hash, then a flag word choosing the parts
// that follow in order, each directly behind the one before: the line-of-sight collision mesh (bit 0),
// 260 bytes of platform render data that this platform steps over (bit 1), the debris-fragment hash
// (bit 2) and the dynamics collision mesh (bit 3).
//
// A hash already registered leaves the first shape in place (the chunk is not taken). A payload whose
// parts do not lie within the chunk, or whose mesh is refused, is refused with a line in the load log
// and registers nothing.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Shape : Kelvo_Chunk_Header
{
	// True when a shape was made.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Shape) == 16, "the SHAP header is the standard header");
