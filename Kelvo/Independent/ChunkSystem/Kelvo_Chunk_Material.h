#pragma once
// "MTRL": a level file's materials, m_iNumberOfMaterials records in the chunk's version, made in order
// in the material table (Kelvo_Material_System), which records each file-local index's material ID.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Material : Kelvo_Chunk_Header
{
	Kelvo_BE<s32> m_iNumberOfMaterials;

	// False when the body cannot be read whole, its records do not fit it, or the table is full.
	bool Process(int iFileHandle);
};
static_assert(sizeof(Kelvo_Chunk_Material) == 20, "the MTRL header is the standard header and the count");
