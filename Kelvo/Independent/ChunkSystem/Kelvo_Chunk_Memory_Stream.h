#pragma once
// A chunk stream over a block of memory. Reads and skips stop at the end of the block. Writes go at
// the current position; a stream that owns its block grows it when a write would pass its end (to
// the block's size plus the smallest size x 2^k that covers the shortfall), one over a caller's block
// refuses the write.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

class Kelvo_Chunk_Memory_Stream : public Kelvo_Chunk_Stream
{
public:
	// Reads the caller's block, which must outlive the stream.
	Kelvo_Chunk_Memory_Stream(const void* pBlock, u32 uSize);
	// Reads and writes the caller's block in place; it never grows.
	Kelvo_Chunk_Memory_Stream(void* pBlock, u32 uSize);
	// Owns a block of uInitialSize bytes (at least 1 to grow from), growing it as it is written.
	explicit Kelvo_Chunk_Memory_Stream(u32 uInitialSize);
	~Kelvo_Chunk_Memory_Stream() override;

	u32 Read(u32 uBytes, void* pDestination) override;
	u32 Skip(u32 uBytes) override;
	u32 Write(u32 uBytes, const void* pSource) override;
	u32 Write(u32 uBytes, const void* pSource, u32 uPosition) override;
	u32 GetPosition() const override { return m_uCurrentPosition; }
	u32 GetEndPosition() const override { return m_uSizeOfBlock; }
	const char* GetSourceName() const override { return "memory"; }

	const u8* GetBuffer() const { return m_pucStartOfBlock; }
	u32 GetSizeOfBlock() const { return m_uSizeOfBlock; }

private:
	// Makes room for the bytes up to uEnd; false when the block is not the stream's to grow.
	bool Reserve(u64 uEnd);

	u8* m_pucStartOfBlock;
	u32 m_uCurrentPosition;
	u32 m_uSizeOfBlock;
	bool m_bReadOnly;
	bool m_bOwnsBuffer;
};
