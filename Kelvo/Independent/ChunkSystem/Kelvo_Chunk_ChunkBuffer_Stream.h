#pragma once
// A chunk stream over a caller's chunk buffer: stored save data and the chunk data of entities. Every
// read moves the caller's own cursor on, so that once a reader has consumed its record the caller's
// cursor stands after it. Reading goes through the caller's bounded cursor and stops at its end;
// writing goes to the caller's pointer within the capacity the caller gives.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

class Kelvo_ChunkSource;

class Kelvo_Chunk_ChunkBuffer_Stream : public Kelvo_Chunk_Stream
{
public:
	// Read-only, over the caller's cursor.
	explicit Kelvo_Chunk_ChunkBuffer_Stream(Kelvo_BE_Cursor& rxCursor);
	// Read-only, over one chunk of a larger source (a save block's): refusals name the source and the
	// chunk's place in it, which the caller keeps while the stream lives.
	Kelvo_Chunk_ChunkBuffer_Stream(Kelvo_BE_Cursor& rxCursor, const Kelvo_ChunkSource& rxSource);
	// Writing at the caller's pointer, which moves on with every write; uCapacity bytes from where it
	// stands now.
	Kelvo_Chunk_ChunkBuffer_Stream(char*& rpcBuffer, u32 uCapacity);

	u32 Read(u32 uBytes, void* pDestination) override;
	u32 Skip(u32 uBytes) override;
	u32 Write(u32 uBytes, const void* pSource) override;
	u32 Write(u32 uBytes, const void* pSource, u32 uPosition) override;
	u32 GetPosition() const override { return m_uCurrentPosition; }
	u32 GetEndPosition() const override;
	const char* GetSourceName() const override;
	u32 GetSourceOffset() const override;

private:
	Kelvo_BE_Cursor* m_pxCursor;	   // reading
	const Kelvo_ChunkSource* m_pxSource = nullptr;
	char* m_pcStartOfBlock;			   // writing: where the caller's pointer stood
	char** m_ppcMovingStartOfBlock;	   // writing: the caller's pointer
	u32 m_uCapacity;
	u32 m_uCurrentPosition;
	bool m_bReadOnly;
};
