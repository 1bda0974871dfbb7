/*
 * Registers a reader whose Process returns false without using the file handle.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Phonons.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Phonons, KELVO_CHUNK_PHONONS);

bool Kelvo_Chunk_Phonons::Process(int) const { return false; }
