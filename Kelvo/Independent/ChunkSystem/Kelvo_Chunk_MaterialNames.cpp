/*
 * Registers a reader that answers false for each chunk of material names.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_MaterialNames.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_MaterialNames, KELVO_CHUNK_MATERIALNAMES);

bool Kelvo_Chunk_MaterialNames::Process(int) const { return false; }
