#pragma once
// "TEXT": the textures a level file names, NumberOfTextures padded strings. Each name is registered
// in the texture registry's current reset group and its index recorded in a new conversion list at
// the name's file-local index. Files older than version 3 have no material chunk: they make one
// material per texture, with that texture as layer 0, and a material conversion list beside it.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

class Kelvo_BE_Cursor;

struct Kelvo_Chunk_TextureNames : Kelvo_Chunk_Header
{
	static constexpr s32 kiFirstVersionWithMaterials = 3;

	Kelvo_BE<s32> NumberOfTextures;

	// False (after a line in the load log) when the names do not fit the body: nothing is registered
	// and the conversion lists are empty, so every file-local texture becomes texture 0.
	bool Process(int iFileHandle);

private:
	bool NamesFit(Kelvo_BE_Cursor xBody) const;
	void Refuse(int iFileHandle, const char* szWhy) const;
};
static_assert(sizeof(Kelvo_Chunk_TextureNames) == 20, "the TEXT header is the standard header and the count");
