#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"

#include <cassert>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_SaveBlock_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkID.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

namespace
{
// The header in place at the start of a reserved chunk.
void PutHeader(char* pcChunk, const Kelvo_Entity_Server& rxEntity, u32 uSize)
{
	Kelvo_Chunk_Entity xHeader;
	std::memset(static_cast<void*>(&xHeader), 0, sizeof(xHeader));
	xHeader.ID = KELVO_CHUNK_ENTITY;
	xHeader.Size = uSize;
	xHeader.Version = 0;
	xHeader.Flags = rxEntity.IsChunkBufferServerOnly() ? Kelvo_Chunk_Entity::FLAG_SERVER_ONLY : 0;
	xHeader.Guid = rxEntity.GetGuid();
	xHeader.Classification = rxEntity.GetClassification();
	std::memcpy(pcChunk, &xHeader, sizeof(xHeader));
}

// Entities that fill a chunk buffer: the header and buffer reserved in one piece.
void CreateFromChunkBuffer(Kelvo_Entity_Server& rxEntity, Kelvo_ProtoSaveBlock& rxBlock)
{
	const u32 uBufferSize = rxEntity.GetChunkBufferSize();
	if (uBufferSize == 0 || uBufferSize > 0x7FFFFFFFu - Kelvo_Chunk_Entity::HEADER_SIZE)
		return;
	const u32 uSize = uBufferSize + Kelvo_Chunk_Entity::HEADER_SIZE;
	char* pcChunk = rxBlock.GetAccessPointer(int(uSize));
	if (!pcChunk)
		return;
	PutHeader(pcChunk, rxEntity, uSize);
	char* pcCursor = pcChunk + Kelvo_Chunk_Entity::HEADER_SIZE;
	rxEntity.FillInChunkBuffer(pcCursor);
	assert(pcCursor == pcChunk + uSize && "an entity filled other than its chunk buffer's size");
}

// Entities that write a stream: the chunk written through the block's stream, its size patched.
void CreateFromChunkStream(const Kelvo_Entity_Server& rxEntity, Kelvo_ProtoSaveBlock& rxBlock)
{
	Kelvo_Chunk_SaveBlock_Stream xStream(&rxBlock);
	xStream.WriteChunk_Start(KELVO_CHUNK_ENTITY, 0,
							 rxEntity.IsChunkBufferServerOnly() ? Kelvo_Chunk_Entity::FLAG_SERVER_ONLY : 0);
	xStream << rxEntity.GetGuid() << rxEntity.GetClassification();
	xStream.WritePadding(2, 0);
	rxEntity.WriteToChunkStream(xStream);
	xStream.WriteChunk_End();
}
} // namespace

void Kelvo_Chunk_Entity::Create(Kelvo_Entity_Server* pxEntity, Kelvo_ProtoSaveBlock& rxBlock)
{
	if (!pxEntity || !pxEntity->CanBeSavedToChunk())
		return;
	if (pxEntity->IsFilledFromChunkBuffer())
		CreateFromChunkBuffer(*pxEntity, rxBlock);
	else
		CreateFromChunkStream(*pxEntity, rxBlock);
}

bool Kelvo_Chunk_Entity::Process(Kelvo_BE_Cursor&) const { return true; }
