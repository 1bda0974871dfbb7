#pragma once
// The blueprint chunk BLUE: a header of 16 bytes (version 0), then the blueprint types and their
// blueprints (Kelvo_Blueprint_System). A refused chunk gets a line in the load log and adds nothing.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_Blueprints : Kelvo_Chunk_Header
{
	// False for a header version other than 0 and for a refused body.
	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_Blueprints) == Kelvo_Chunk_Header::STANDARD_SIZE);
