#pragma once
// The engine's general allocator, after the design of Doug Lea's allocator 2.7: boundary tags (a size
// word before every block, the size repeated at the end of a free block), fast bins of recently freed
// small blocks, an unsorted bin that every freed block passes through, exact-size small bins and
// size-sorted large bins, and a top block carved from the front for whatever the bins cannot serve.
// Memory comes from a more-core callback with the break semantics of sbrk: the callback hands out a
// contiguous region, the allocator never returns memory to it (no trimming) and maps nothing.
//
// This host is 64-bit: size words are size_t and every block is 16-byte aligned (the compiler assumes
// 16 of operator new), so the smallest block is 32 bytes and blocks grow in steps of 16.
//
// One object is one heap with its own lock (threads of this host can be pre-empted). The engine's
// main heap is one of them (Kelvo_Malloc.h); tests run private ones over small arenas.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_HeapLock.h"

// The standard mallinfo record (sizes in bytes).
struct Kelvo_Mallinfo
{
	size_t arena;	 // bytes obtained from the more-core callback
	size_t ordblks;	 // free blocks, the top block included
	size_t smblks;	 // blocks in the fast bins
	size_t hblks;	 // mapped blocks: always 0
	size_t hblkhd;	 // bytes in mapped blocks: always 0
	size_t usmblks;	 // the highest total ever obtained
	size_t fsmblks;	 // bytes in the fast bins
	size_t uordblks; // bytes in use
	size_t fordblks; // free bytes (fast bins and top included)
	size_t keepcost; // size of the top block
};

// A block's boundary tag, as it lies in the heap: the size of the block before it (valid only when
// that one is free), its own size with the previous block's in-use flag in bit 0, and, while the block
// is free, its links in a bin. A block in use gives its links and the next block's m_uPrevSize to its
// user.
struct Kelvo_MallocChunk
{
	size_t m_uPrevSize;
	size_t m_uHead;
	Kelvo_MallocChunk* m_pxFd;
	Kelvo_MallocChunk* m_pxBk;
};

class Kelvo_MallocState
{
public:
	// The more-core callback: iSize > 0 extends the region by iSize bytes and returns the old end
	// (the start of the new bytes); 0 returns the current end; kMoreCoreFailure when it cannot.
	typedef uintptr_t (*MoreCoreFn)(void* pContext, s32 iSize);
	// Called, outside the heap's lock, when a request cannot be met: a size that cannot be padded to a
	// block, or a top block too small with more-core failing. The engine's does not return; when a
	// test's does, the request gives null.
	typedef void (*OutOfMemoryFn)(void* pContext);

	static constexpr uintptr_t kMoreCoreFailure = ~uintptr_t(0);
	static constexpr size_t kMinChunkSize = sizeof(Kelvo_MallocChunk);
	static constexpr size_t kAlignment = 16;
	static constexpr size_t kMaxFastRequest = 64; // requests up to this go to and from the fast bins
	static constexpr size_t kNumFastBins = 4;	  // blocks of 32, 48, 64 and 80 bytes
	static constexpr size_t kNumBins = 128;		  // 1 unsorted, 62 small (32 to 1008), 64 large

	constexpr Kelvo_MallocState(MoreCoreFn pfnMoreCore, OutOfMemoryFn pfnOutOfMemory, void* pContext)
		: m_pfnMoreCore(pfnMoreCore), m_pfnOutOfMemory(pfnOutOfMemory), m_pContext(pContext)
	{
	}
	Kelvo_MallocState(const Kelvo_MallocState&) = delete;
	Kelvo_MallocState& operator=(const Kelvo_MallocState&) = delete;

	// A 16-byte-aligned block of at least uBytes (0 gives the smallest block).
	void* Malloc(size_t uBytes);
	// Gives back a block of Malloc or Memalign; null does nothing.
	void Free(void* p);
	// A block aligned to uAlignment: up to 16 is Malloc, a larger one is raised to at least 32 and to
	// the next power of two.
	void* Memalign(size_t uAlignment, size_t uBytes);
	// The heap's figures. Sets the bins up when nothing was allocated yet (it never asks for memory).
	Kelvo_Mallinfo Mallinfo();

	// The block size a request of uBytes takes (its user bytes plus one size word, rounded to 16).
	static constexpr size_t RequestToSize(size_t uBytes)
	{
		return uBytes + sizeof(size_t) + kAlignment - 1 < kMinChunkSize
			? kMinChunkSize
			: (uBytes + sizeof(size_t) + kAlignment - 1) & ~(kAlignment - 1);
	}

	// Walks every block of the region and every bin and checks the allocator's invariants (tags, merged
	// neighbours, bin membership and order, sizes adding up). Returns null when all hold, else what broke.
	// For tests and heavy checks: it takes the lock and allocates nothing.
	const char* Check();

private:
	typedef Kelvo_MallocChunk Chunk;

	void* MallocGuarded(size_t uBytes);
	void FreeGuarded(void* p);
	void* MallocLocked(size_t uBytes);
	void* MemalignLocked(size_t uAlignment, size_t uBytes);
	void FreeLocked(void* p);
	void ToFastBin(Chunk* pxChunk, size_t uSize);
	void CheckFreed(Chunk* pxChunk, size_t uSize) const;
	void* OutOfMemory();
	void Initialise();

	void* Search(size_t uSize);
	void* TakeFast(size_t uSize);
	void* TakeSmall(size_t uSize);
	void* TakeBinned(size_t uSize);
	void* SortUnsorted(size_t uSize);
	void* TakeLarge(size_t uSize);
	void* TakeFromLargerBin(size_t uSize);
	void* TakeFromTop(size_t uSize);
	void* UseChunk(Chunk* pxChunk, size_t uChunkSize, size_t uSize);
	bool GrowTop(size_t uSize);
	bool StartRegion(uintptr_t uBreak, size_t uSize);
	size_t Release(Chunk* pxChunk, size_t uSize);
	void Consolidate();

	Chunk* Bin(size_t uIndex) { return &m_axBins[uIndex]; }
	void PlaceInBin(Chunk* pxChunk, size_t uSize);
	void TakeOffBin(Chunk* pxChunk);
	void ToUnsorted(Chunk* pxChunk, size_t uSize);
	void MarkBin(size_t uIndex) { m_auBinMap[uIndex >> 6] |= u64(1) << (uIndex & 63); }
	void UnmarkBin(size_t uIndex) { m_auBinMap[uIndex >> 6] &= ~(u64(1) << (uIndex & 63)); }
	size_t NextMarkedBin(size_t uFrom) const;
	size_t TopSize() const;
	u8* RegionEnd() const;

	const char* CheckRegion(size_t& ruFreeChunks, size_t& ruChunks) const;
	const char* CheckBins(size_t& ruFreeChunks, size_t uLimit) const;
	const char* CheckSizeLinks(const Chunk* pxChunk, size_t uIndex, bool bFirstOfSize) const;
	const char* CheckFastBins(size_t& ruFastChunks, size_t uLimit) const;

	Chunk* m_apxFastBins[kNumFastBins] = {}; // singly linked, last freed first
	Chunk m_axBins[kNumBins] = {};			 // list heads: m_pxFd first, m_pxBk last
	u64 m_auBinMap[kNumBins / 64] = {};		 // bins that may hold blocks
	Chunk* m_pxTop = nullptr;
	Chunk* m_pxLastRemainder = nullptr; // what was left of the last split for a small request
	u8* m_pucBase = nullptr;			// the region's first block
	size_t m_uObtained = 0;
	size_t m_uMaxObtained = 0;
	bool m_bInitialised = false;
	bool m_bHaveFastChunks = false;

	MoreCoreFn m_pfnMoreCore;
	OutOfMemoryFn m_pfnOutOfMemory;
	void* m_pContext;
	Kelvo_HeapLock m_xLock;
};
