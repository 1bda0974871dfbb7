#pragma once
// The entity chunk ENTI: a 24-byte header (the chunk header, the entity's GUID and classification,
// two bytes of padding) and the entity's chunk buffer. Flags bit 0: no server entity is made from it;
// bit 1: no client entity (the buffer is the server's only).
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_Entity_Server;
class Kelvo_ProtoSaveBlock;

struct Kelvo_Chunk_Entity : Kelvo_Chunk_Header
{
	static constexpr u32 HEADER_SIZE = 24;
	static constexpr u32 FLAG_SERVER_ONLY = 2;

	Kelvo_BE<u32> Guid;
	Kelvo_BE<u16> Classification;
	u8 m_aucPadding[2];

	// Writes the entity's chunk into the block when the entity can be saved (nothing when the block
	// cannot take it).
	static void Create(Kelvo_Entity_Server* pxEntity, Kelvo_ProtoSaveBlock& rxBlock);
	// Makes or restores the entity of this header from its chunk buffer. The entity factories come
	// with the entity framework; until then nothing is made.
	bool Process(Kelvo_BE_Cursor& rxData) const;
};
static_assert(sizeof(Kelvo_Chunk_Entity) == Kelvo_Chunk_Entity::HEADER_SIZE);
