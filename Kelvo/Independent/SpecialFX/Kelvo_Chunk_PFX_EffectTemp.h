#pragma once
// "FXET": one effect template, registered under the header's name hash. The body is the template's
// name (discarded) and its fields by version. A template whose counts do not fit the chunk's body is
// refused whole with a line in the load log; one the registry refuses (its hash taken, its store
// full) is dropped silently. The chunk counts as read either way.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

struct Kelvo_Chunk_PFX_EffectTemp : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> m_uNameHash;

	bool Process(int iFileHandle) const;
};
static_assert(sizeof(Kelvo_Chunk_PFX_EffectTemp) == 20, "the FXET header is the standard header and the name hash");
