#pragma once
// A chunk stream that appends to a save block; it cannot read. Its position counts the bytes used in
// the block, the 8-byte file header included. A write the block cannot hold is refused whole.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

class Kelvo_ProtoSaveBlock;

class Kelvo_Chunk_SaveBlock_Stream : public Kelvo_Chunk_Stream
{
public:
	explicit Kelvo_Chunk_SaveBlock_Stream(Kelvo_ProtoSaveBlock* pxSaveBlock) : m_pxSaveBlock(pxSaveBlock) {}

	u32 Read(u32, void*) override { return Refused(); }
	u32 Skip(u32) override { return Refused(); }
	u32 Write(u32 uBytes, const void* pSource) override;
	// Overwrites bytes already written.
	u32 Write(u32 uBytes, const void* pSource, u32 uPosition) override;
	u32 GetPosition() const override;
	u32 GetEndPosition() const override { return GetPosition(); }
	const char* GetSourceName() const override { return "save block"; }

private:
	Kelvo_ProtoSaveBlock* m_pxSaveBlock;
};
