#pragma once
// A bump allocator for records that live for one physics step: the islands with their nodes, and the
// entries of the spatial hashes. Records are carved front to back and never freed one by one; Reset
// rewinds the whole pool in one go.
//
// The pool never runs past its end and never drops a record: when the current block is full it
// chains another block (so records already handed out stay where they are), and the next Reset
// replaces the chain by one block as large as all of it, so that a level settles on one block big
// enough for its busiest step. The first block is sized by the owner in records and taken on first
// use. Only memory running out gives null, and then the caller's step carries on without the record.
#include <cstddef>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_MemoryPool
{
public:
	// Blocks start on 16 bytes; records are carved in steps of 8, which every record here needs.
	static constexpr size_t kuAlignment = 16;
	static constexpr size_t kuGrain = 8;

	u8* m_pucFreeMem = nullptr;
	u8* m_pucBuffer = nullptr;
	u8* m_pucEndOfBuffer = nullptr;

	explicit Kelvo_Physics_MemoryPool(size_t uInitialBytes) : m_uInitialBytes(uInitialBytes) {}
	~Kelvo_Physics_MemoryPool();
	Kelvo_Physics_MemoryPool(const Kelvo_Physics_MemoryPool&) = delete;
	Kelvo_Physics_MemoryPool& operator=(const Kelvo_Physics_MemoryPool&) = delete;

	// uBytes of storage aligned to 8, or null when memory ran out.
	void* Allocate(size_t uBytes);
	template <class T> T* New()
	{
		void* p = Allocate(sizeof(T));
		return p ? ::new (p) T() : nullptr;
	}
	// Forgets every record; a chain of blocks becomes one block of their total size.
	void Reset();
	// Frees every block.
	void Release();

	// Bytes the blocks hold in all, and bytes handed out since the last Reset.
	size_t GetCapacity() const { return m_uBytesInAllBlocks; }
	size_t GetBytesUsed() const { return m_uBytesInFullBlocks + static_cast<size_t>(m_pucFreeMem - m_pucBuffer); }

private:
	struct Block
	{
		Block* m_pxPrevious;
		size_t m_uBytes;
	};

	bool TakeBlock(size_t uAtLeast);

	size_t m_uInitialBytes;
	// The blocks filled before the current one, newest first, each with a Block record at its front.
	Block* m_pxFullBlocks = nullptr;
	size_t m_uBytesInFullBlocks = 0;
	size_t m_uBytesInAllBlocks = 0;
};
