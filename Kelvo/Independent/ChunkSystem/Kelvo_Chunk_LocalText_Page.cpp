/*
 * Registers the page chunk with a reader that takes nothing.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_LocalText_Page.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"

KELVO_REGISTER_CHUNK_READING_NOTHING(Kelvo_Chunk_LocalText_Page, KELVO_CHUNK_LOCALTEXT_PAGE);
