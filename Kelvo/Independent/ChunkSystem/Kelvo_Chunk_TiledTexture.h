#pragma once
// "TTXT": the tiles of one texture: the texture's name (a padded string), then per tile six floats (the
// corners u1, v1, u2, v2 and the tiled-to width and height) and the tile's name, whose hash
// (Kelvo_GetHashID, with its extension) keys the tile in Kelvo_TiledTextureManagement.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_TiledTexture : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNTiles;

	// False (after a line in the load log, no tile added) when the tiles do not fit the body.
	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_TiledTexture) == 20, "the TTXT header is the standard header and the count");
