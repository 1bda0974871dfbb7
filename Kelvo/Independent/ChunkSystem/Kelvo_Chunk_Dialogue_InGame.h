#pragma once
// The in-game dialogue chunk DLIG (version 0) of a save block: for every one-by-one dialogue event,
// its name hash and the item it played last, so that a restored checkpoint goes on from there. No
// chunk is written when there is no such event; an empty body (older saves) reads as none.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkSource.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_Dialogue_InGame : Kelvo_Chunk_Header
{
	static void Create(Kelvo_ProtoSaveBlock* pxBlock);
	// Applies the entries to the events in the store; entries for unknown events are ignored. False for
	// a version above 0 or a count whose entries run past the body, which then changes nothing (the
	// load-log line names the chunk's place in its source).
	bool Process(Kelvo_BE_Cursor& rxData, const Kelvo_ChunkSource& rxSource = Kelvo_ChunkSource::Unnamed()) const;
};
static_assert(sizeof(Kelvo_Chunk_Dialogue_InGame) == Kelvo_Chunk_Header::STANDARD_SIZE);
