#include "Kelvo/Independent/Core/Memory/Kelvo_MallocState.h"

#include <cassert>
#include <type_traits>

// operator new may reach the main heap while static destructors run: the heap must outlive them.
static_assert(std::is_trivially_destructible_v<Kelvo_MallocState>);

namespace
{
typedef Kelvo_MallocChunk Chunk;

constexpr size_t kSizeSz = sizeof(size_t);
constexpr size_t kAlignMask = Kelvo_MallocState::kAlignment - 1;
constexpr size_t kMinSize = Kelvo_MallocState::kMinChunkSize;
constexpr size_t kPrevInUse = 1;
// Requests from here on cannot be padded to a block size without wrapping.
constexpr size_t kMaxRequest = size_t(0) - 2 * kMinSize;
constexpr size_t kMaxFastSize = Kelvo_MallocState::RequestToSize(Kelvo_MallocState::kMaxFastRequest);
constexpr size_t kMinLargeSize = 1024;
constexpr size_t kUnsortedBin = 1;
constexpr size_t kFirstLargeBin = kMinLargeSize >> 4;
constexpr size_t kPageSize = 4096;
// Freeing a block that is this large after merging first merges what the fast bins hold, so that
// fragments of small blocks do not outlive a large free region.
constexpr size_t kConsolidationThreshold = 128 * 1024;

static_assert(kMinSize == 2 * Kelvo_MallocState::kAlignment);
static_assert(kMaxFastSize == (Kelvo_MallocState::kNumFastBins + 1) * Kelvo_MallocState::kAlignment);

size_t SizeOf(const Chunk* pxChunk) { return pxChunk->m_uHead & ~kPrevInUse; }
bool PrevInUse(const Chunk* pxChunk) { return (pxChunk->m_uHead & kPrevInUse) != 0; }
Chunk* At(Chunk* pxChunk, size_t uOffset) { return reinterpret_cast<Chunk*>(reinterpret_cast<u8*>(pxChunk) + uOffset); }
const Chunk* At(const Chunk* pxChunk, size_t uOffset)
{
	return reinterpret_cast<const Chunk*>(reinterpret_cast<const u8*>(pxChunk) + uOffset);
}
Chunk* Before(Chunk* pxChunk, size_t uOffset) { return reinterpret_cast<Chunk*>(reinterpret_cast<u8*>(pxChunk) - uOffset); }
void* ChunkToMem(Chunk* pxChunk) { return reinterpret_cast<u8*>(pxChunk) + 2 * kSizeSz; }
Chunk* MemToChunk(void* p) { return reinterpret_cast<Chunk*>(static_cast<u8*>(p) - 2 * kSizeSz); }
void SetFoot(Chunk* pxChunk, size_t uSize) { At(pxChunk, uSize)->m_uPrevSize = uSize; }
void SetInUse(Chunk* pxChunk, size_t uSize) { At(pxChunk, uSize)->m_uHead |= kPrevInUse; }
size_t RoundUp(size_t u, size_t uTo) { return (u + uTo - 1) & ~(uTo - 1); }

size_t FastIndex(size_t uSize) { return (uSize >> 4) - 2; }

// Small bins hold one size each, 16 bytes apart. Large bins split each power of two into four, from
// 1 KB up; the last takes everything from 64 MB on.
size_t BinIndex(size_t uSize)
{
	if (uSize < kMinLargeSize)
		return uSize >> 4;
	const size_t uTopBit = 63 - static_cast<size_t>(__builtin_clzll(uSize));
	const size_t uIndex = kFirstLargeBin + (uTopBit - 10) * 4 + ((uSize >> (uTopBit - 2)) & 3);
	return uIndex < Kelvo_MallocState::kNumBins ? uIndex : Kelvo_MallocState::kNumBins - 1;
}

void Unlink(Chunk* pxChunk)
{
	pxChunk->m_pxFd->m_pxBk = pxChunk->m_pxBk;
	pxChunk->m_pxBk->m_pxFd = pxChunk->m_pxFd;
}

void InsertBetween(Chunk* pxBack, Chunk* pxChunk, Chunk* pxFront)
{
	pxChunk->m_pxBk = pxBack;
	pxChunk->m_pxFd = pxFront;
	pxBack->m_pxFd = pxChunk;
	pxFront->m_pxBk = pxChunk;
}

void InsertFront(Chunk* pxBin, Chunk* pxChunk) { InsertBetween(pxBin, pxChunk, pxBin->m_pxFd); }

// A free block of a large bin carries two more links after its bin links: the first block of each size
// in the bin (its size's head) is in a ring of the heads, smaller sizes after larger, so that placing a
// block and finding a fit step over the sizes and not over every block. Any other free large block,
// in the bin behind its head or in the unsorted bin, has no ring links (null).
struct LargeChunk : Chunk
{
	Chunk* m_pxFdNextSize; // the head of the next smaller size (the ring's largest after the smallest)
	Chunk* m_pxBkNextSize; // the head of the next larger size
};
static_assert(sizeof(LargeChunk) <= kMinLargeSize);

LargeChunk* Large(Chunk* pxChunk) { return static_cast<LargeChunk*>(pxChunk); }
const LargeChunk* Large(const Chunk* pxChunk) { return static_cast<const LargeChunk*>(pxChunk); }

// Marks a large block as no size's head (in the unsorted bin, or behind its head).
void ClearSizeLinks(Chunk* pxChunk, size_t uSize)
{
	if (uSize >= kMinLargeSize)
		Large(pxChunk)->m_pxFdNextSize = Large(pxChunk)->m_pxBkNextSize = nullptr;
}

// Takes a head out of its bin's ring of sizes: the block behind it of the same size heads the size in
// its place, or the size leaves the ring.
void UnlinkHead(Chunk* pxBin, Chunk* pxChunk)
{
	LargeChunk* px = Large(pxChunk);
	Chunk* pxNext = pxChunk->m_pxFd;
	const bool bAlone = px->m_pxFdNextSize == pxChunk;
	if (pxNext != pxBin && SizeOf(pxNext) == SizeOf(pxChunk))
	{
		LargeChunk* pxNewHead = Large(pxNext);
		pxNewHead->m_pxFdNextSize = bAlone ? pxNext : px->m_pxFdNextSize;
		pxNewHead->m_pxBkNextSize = bAlone ? pxNext : px->m_pxBkNextSize;
		if (!bAlone)
		{
			Large(px->m_pxFdNextSize)->m_pxBkNextSize = pxNext;
			Large(px->m_pxBkNextSize)->m_pxFdNextSize = pxNext;
		}
	}
	else if (!bAlone)
	{
		Large(px->m_pxFdNextSize)->m_pxBkNextSize = px->m_pxBkNextSize;
		Large(px->m_pxBkNextSize)->m_pxFdNextSize = px->m_pxFdNextSize;
	}
}
} // namespace

// The block a fast bin or the exact small bin holds for a chunk size, or null: what both the
// single-thread path and the general path try first.
inline void* Kelvo_MallocState::TakeBinned(size_t uSize)
{
	if (uSize <= kMaxFastSize)
		if (void* p = TakeFast(uSize))
			return p;
	if (uSize < kMinLargeSize)
		return TakeSmall(uSize);
	return nullptr;
}

// A request that a fast bin or its small bin serves is taken here, before the lock and the general
// path: on a single thread nothing else can reach the heap, and the general path would take the same
// block first. Until the heap is set up every request goes the general way.
void* Kelvo_MallocState::Malloc(size_t uBytes)
{
	if (uBytes < kMinLargeSize && m_bInitialised && Kelvo_HeapLock::SingleThreaded())
	{
		if (void* p = TakeBinned(RequestToSize(uBytes)))
			return p;
	}
	return MallocGuarded(uBytes);
}

// Kept out of line, so that the fast bins' path above saves no registers and sets up no frame.
[[gnu::noinline]] void* Kelvo_MallocState::MallocGuarded(size_t uBytes)
{
	void* p;
	{
		Kelvo_HeapLock::Guard xGuard(m_xLock);
		p = MallocLocked(uBytes);
	}
	return p ? p : OutOfMemory();
}

// A block for the fast bins is filed here on a single thread, as FreeLocked files it.
void Kelvo_MallocState::Free(void* p)
{
	if (p && Kelvo_HeapLock::SingleThreaded())
	{
		Chunk* pxChunk = MemToChunk(p);
		const size_t uSize = SizeOf(pxChunk);
		if (uSize <= kMaxFastSize)
			return ToFastBin(pxChunk, uSize);
	}
	FreeGuarded(p);
}

[[gnu::noinline]] void Kelvo_MallocState::FreeGuarded(void* p)
{
	Kelvo_HeapLock::Guard xGuard(m_xLock);
	FreeLocked(p);
}

void* Kelvo_MallocState::Memalign(size_t uAlignment, size_t uBytes)
{
	void* p;
	{
		Kelvo_HeapLock::Guard xGuard(m_xLock);
		p = MemalignLocked(uAlignment, uBytes);
	}
	return p ? p : OutOfMemory();
}

void* Kelvo_MallocState::OutOfMemory()
{
	m_pfnOutOfMemory(m_pContext);
	return nullptr;
}

// Takes a free block off whatever bin holds it, keeping a large bin's ring of sizes.
void Kelvo_MallocState::TakeOffBin(Chunk* pxChunk)
{
	const size_t uSize = SizeOf(pxChunk);
	if (uSize >= kMinLargeSize && Large(pxChunk)->m_pxFdNextSize)
		UnlinkHead(Bin(BinIndex(uSize)), pxChunk);
	Unlink(pxChunk);
}

void Kelvo_MallocState::ToUnsorted(Chunk* pxChunk, size_t uSize)
{
	ClearSizeLinks(pxChunk, uSize);
	InsertFront(Bin(kUnsortedBin), pxChunk);
}

void Kelvo_MallocState::Initialise()
{
	for (Chunk& rxBin : m_axBins)
		rxBin.m_pxFd = rxBin.m_pxBk = &rxBin;
	m_bInitialised = true;
}

size_t Kelvo_MallocState::TopSize() const { return m_pxTop ? SizeOf(m_pxTop) : 0; }
u8* Kelvo_MallocState::RegionEnd() const { return reinterpret_cast<u8*>(m_pxTop) + TopSize(); }

// Null means the request cannot be met; the caller reports it outside the lock.
void* Kelvo_MallocState::MallocLocked(size_t uBytes)
{
	if (uBytes >= kMaxRequest)
		return nullptr;
	if (!m_bInitialised)
		Initialise();
	const size_t uSize = RequestToSize(uBytes);
	if (void* p = TakeBinned(uSize))
		return p;
	return Search(uSize);
}

// What the fast and small bins cannot serve; out of line, so that their hits set up no frame for it.
[[gnu::noinline]] void* Kelvo_MallocState::Search(size_t uSize)
{
	if (uSize >= kMinLargeSize && m_bHaveFastChunks)
		Consolidate();
	for (;;)
	{
		if (void* p = SortUnsorted(uSize))
			return p;
		if (void* p = uSize >= kMinLargeSize ? TakeLarge(uSize) : nullptr)
			return p;
		if (void* p = TakeFromLargerBin(uSize))
			return p;
		if (void* p = TakeFromTop(uSize))
			return p;
		// Merged fast blocks may make a fit; only then does the heap ask for more.
		if (!m_bHaveFastChunks)
			break;
		Consolidate();
	}
	return GrowTop(uSize) ? TakeFromTop(uSize) : nullptr;
}

void* Kelvo_MallocState::TakeFast(size_t uSize)
{
	Chunk*& rpxHead = m_apxFastBins[FastIndex(uSize)];
	Chunk* pxChunk = rpxHead;
	if (!pxChunk)
		return nullptr;
	rpxHead = pxChunk->m_pxFd;
	return ChunkToMem(pxChunk);
}

void* Kelvo_MallocState::TakeSmall(size_t uSize)
{
	Chunk* pxBin = Bin(BinIndex(uSize));
	Chunk* pxChunk = pxBin->m_pxBk;
	if (pxChunk == pxBin)
		return nullptr;
	Unlink(pxChunk);
	SetInUse(pxChunk, uSize);
	return ChunkToMem(pxChunk);
}

// Empties the unsorted bin into the size bins, except for an exact fit, which it returns at once. A
// small request that finds only the last remainder there splits it again, so that runs of small
// requests come from one place.
void* Kelvo_MallocState::SortUnsorted(size_t uSize)
{
	Chunk* pxUnsorted = Bin(kUnsortedBin);
	while (pxUnsorted->m_pxBk != pxUnsorted)
	{
		Chunk* pxChunk = pxUnsorted->m_pxBk;
		const size_t uChunkSize = SizeOf(pxChunk);
		Unlink(pxChunk);
		if (uSize < kMinLargeSize && pxChunk == m_pxLastRemainder && pxUnsorted->m_pxBk == pxUnsorted &&
			uChunkSize > uSize + kMinSize)
			return UseChunk(pxChunk, uChunkSize, uSize);
		if (uChunkSize == uSize)
		{
			SetInUse(pxChunk, uChunkSize);
			return ChunkToMem(pxChunk);
		}
		PlaceInBin(pxChunk, uChunkSize);
	}
	return nullptr;
}

// Small bins take new blocks at the front and give from the back; large bins are kept largest first,
// so that the back holds the best fit.
void Kelvo_MallocState::PlaceInBin(Chunk* pxChunk, size_t uSize)
{
	const size_t uIndex = BinIndex(uSize);
	Chunk* pxBin = Bin(uIndex);
	MarkBin(uIndex);
	if (uIndex < kFirstLargeBin)
		return InsertFront(pxBin, pxChunk);
	LargeChunk* px = Large(pxChunk);
	Chunk* pxLargest = pxBin->m_pxFd;
	if (pxLargest == pxBin)
	{
		px->m_pxFdNextSize = px->m_pxBkNextSize = pxChunk;
		return InsertFront(pxBin, pxChunk);
	}
	// Smaller than the smallest size (the bin's last block) goes to the back without a walk; else step
	// over the sizes from the largest down to the first not larger than this block.
	if (uSize >= SizeOf(pxBin->m_pxBk))
	{
		Chunk* pxHead = pxLargest;
		while (uSize < SizeOf(pxHead))
			pxHead = Large(pxHead)->m_pxFdNextSize;
		if (uSize == SizeOf(pxHead))
		{
			// It goes in front of its size's blocks and heads the size in the old head's place.
			LargeChunk* pxOld = Large(pxHead);
			const bool bAlone = pxOld->m_pxFdNextSize == pxHead;
			px->m_pxFdNextSize = bAlone ? pxChunk : pxOld->m_pxFdNextSize;
			px->m_pxBkNextSize = bAlone ? pxChunk : pxOld->m_pxBkNextSize;
			if (!bAlone)
			{
				Large(pxOld->m_pxFdNextSize)->m_pxBkNextSize = pxChunk;
				Large(pxOld->m_pxBkNextSize)->m_pxFdNextSize = pxChunk;
			}
			pxOld->m_pxFdNextSize = pxOld->m_pxBkNextSize = nullptr;
			return InsertBetween(pxHead->m_pxBk, pxChunk, pxHead);
		}
		// A new size, larger than pxHead's: in front of it, in the bin and in the ring.
		px->m_pxFdNextSize = pxHead;
		px->m_pxBkNextSize = Large(pxHead)->m_pxBkNextSize;
		Large(px->m_pxBkNextSize)->m_pxFdNextSize = pxChunk;
		Large(pxHead)->m_pxBkNextSize = pxChunk;
		return InsertBetween(pxHead->m_pxBk, pxChunk, pxHead);
	}
	// Smaller than every size: at the back, the ring's new smallest.
	Chunk* pxSmallest = Large(pxLargest)->m_pxBkNextSize;
	px->m_pxFdNextSize = pxLargest;
	px->m_pxBkNextSize = pxSmallest;
	Large(pxSmallest)->m_pxFdNextSize = pxChunk;
	Large(pxLargest)->m_pxBkNextSize = pxChunk;
	InsertBetween(pxBin->m_pxBk, pxChunk, pxBin);
}

// The best fit: the smallest size that fits, stepping up the ring from the smallest; of its blocks the
// one at the back.
void* Kelvo_MallocState::TakeLarge(size_t uSize)
{
	Chunk* pxBin = Bin(BinIndex(uSize));
	Chunk* pxLargest = pxBin->m_pxFd;
	if (pxLargest == pxBin || SizeOf(pxLargest) < uSize)
		return nullptr;
	Chunk* pxHead = Large(pxLargest)->m_pxBkNextSize;
	while (SizeOf(pxHead) < uSize)
		pxHead = Large(pxHead)->m_pxBkNextSize;
	Chunk* pxNextHead = Large(pxHead)->m_pxFdNextSize;
	Chunk* pxChunk = (pxNextHead == pxLargest ? pxBin : pxNextHead)->m_pxBk;
	TakeOffBin(pxChunk);
	return UseChunk(pxChunk, SizeOf(pxChunk), uSize);
}

// Every block of a larger bin fits: the smallest non-empty one gives its last block.
void* Kelvo_MallocState::TakeFromLargerBin(size_t uSize)
{
	for (size_t uIndex = NextMarkedBin(BinIndex(uSize) + 1); uIndex < kNumBins; uIndex = NextMarkedBin(uIndex + 1))
	{
		Chunk* pxBin = Bin(uIndex);
		Chunk* pxChunk = pxBin->m_pxBk;
		if (pxChunk == pxBin)
		{
			// Bins are unmarked lazily, when a search finds them empty.
			UnmarkBin(uIndex);
			continue;
		}
		TakeOffBin(pxChunk);
		return UseChunk(pxChunk, SizeOf(pxChunk), uSize);
	}
	return nullptr;
}

size_t Kelvo_MallocState::NextMarkedBin(size_t uFrom) const
{
	for (size_t uWord = uFrom >> 6; uWord < kNumBins / 64; ++uWord)
	{
		u64 uBits = m_auBinMap[uWord];
		if (uWord == uFrom >> 6)
			uBits &= ~u64(0) << (uFrom & 63);
		if (uBits)
			return uWord * 64 + static_cast<size_t>(__builtin_ctzll(uBits));
	}
	return kNumBins;
}

// Gives uSize bytes from the front of a free block taken off its bin. A remainder that can stand as a
// block goes to the unsorted bin (and, for a small request, becomes the last remainder); a smaller
// one stays with the block.
void* Kelvo_MallocState::UseChunk(Chunk* pxChunk, size_t uChunkSize, size_t uSize)
{
	const size_t uRest = uChunkSize - uSize;
	if (uRest < kMinSize)
	{
		SetInUse(pxChunk, uChunkSize);
		return ChunkToMem(pxChunk);
	}
	Chunk* pxRest = At(pxChunk, uSize);
	pxChunk->m_uHead = uSize | (pxChunk->m_uHead & kPrevInUse);
	pxRest->m_uHead = uRest | kPrevInUse;
	SetFoot(pxRest, uRest);
	ToUnsorted(pxRest, uRest);
	if (uSize < kMinLargeSize)
		m_pxLastRemainder = pxRest;
	return ChunkToMem(pxChunk);
}

// The top block always keeps room for a block after the one it gives.
void* Kelvo_MallocState::TakeFromTop(size_t uSize)
{
	const size_t uTopSize = TopSize();
	if (uTopSize < uSize + kMinSize)
		return nullptr;
	Chunk* pxChunk = m_pxTop;
	m_pxTop = At(pxChunk, uSize);
	m_pxTop->m_uHead = (uTopSize - uSize) | kPrevInUse;
	pxChunk->m_uHead = uSize | kPrevInUse;
	return ChunkToMem(pxChunk);
}

// Asks more-core for enough to serve uSize from the top. The region is contiguous: a later answer
// extends the top in place. An answer elsewhere breaks the callback's contract and counts as a
// failure (the bytes are left alone).
bool Kelvo_MallocState::GrowTop(size_t uSize)
{
	size_t uAsk = uSize + kMinSize;
	if (m_pucBase)
		uAsk -= TopSize();
	uAsk = RoundUp(uAsk, kPageSize);
	if (uAsk > 0x7FFFFFFF)
		return false;
	const uintptr_t uBreak = m_pfnMoreCore(m_pContext, static_cast<s32>(uAsk));
	if (uBreak == kMoreCoreFailure)
		return false;
	if (!m_pucBase)
		return StartRegion(uBreak, uAsk);
	if (uBreak != reinterpret_cast<uintptr_t>(RegionEnd()))
		return false;
	m_pxTop->m_uHead = (TopSize() + uAsk) | kPrevInUse;
	m_uObtained += uAsk;
	m_uMaxObtained = m_uObtained > m_uMaxObtained ? m_uObtained : m_uMaxObtained;
	return true;
}

// The first region: the top starts at the first aligned address. A follow-up request asks for the
// bytes that align the start and the end to a page; when it fails, asking for 0 gives the region's
// real end, which may lie beyond what was asked (the engine's hook hands out its whole heap at once).
bool Kelvo_MallocState::StartRegion(uintptr_t uBreak, size_t uAsk)
{
	const size_t uFront = (0 - uBreak) & kAlignMask;
	const uintptr_t uEnd = uBreak + uAsk + uFront;
	size_t uCorrection = uFront + (RoundUp(uEnd, kPageSize) - uEnd);
	uintptr_t uSecond = m_pfnMoreCore(m_pContext, static_cast<s32>(uCorrection));
	if (uSecond == kMoreCoreFailure)
	{
		uCorrection = 0;
		uSecond = m_pfnMoreCore(m_pContext, 0);
		if (uSecond == kMoreCoreFailure)
			uSecond = uBreak + uAsk;
	}
	const uintptr_t uTopStart = uBreak + uFront;
	const uintptr_t uRegionEnd = uSecond + uCorrection;
	if (uRegionEnd < uTopStart + kMinSize)
		return false;
	m_pucBase = reinterpret_cast<u8*>(uTopStart);
	m_pxTop = reinterpret_cast<Chunk*>(uTopStart);
	m_pxTop->m_uHead = ((uRegionEnd - uTopStart) & ~kAlignMask) | kPrevInUse;
	m_uObtained = m_uMaxObtained = uRegionEnd - uBreak;
	return true;
}

void Kelvo_MallocState::FreeLocked(void* p)
{
	if (!p)
		return;
	Chunk* pxChunk = MemToChunk(p);
	const size_t uSize = SizeOf(pxChunk);
	if (uSize <= kMaxFastSize)
		return ToFastBin(pxChunk, uSize);
	CheckFreed(pxChunk, uSize);
	if (Release(pxChunk, uSize) >= kConsolidationThreshold && m_bHaveFastChunks)
		Consolidate();
}

// The sanitizers cannot see inside this heap: these catch a foreign pointer and a double free.
void Kelvo_MallocState::CheckFreed([[maybe_unused]] Chunk* pxChunk, [[maybe_unused]] size_t uSize) const
{
	assert(reinterpret_cast<u8*>(pxChunk) >= m_pucBase && At(pxChunk, uSize) <= m_pxTop);
	assert(PrevInUse(At(pxChunk, uSize)) && m_apxFastBins[uSize <= kMaxFastSize ? FastIndex(uSize) : 0] != pxChunk);
}

// Fast blocks stay marked in use, so that nothing merges with them until they are consolidated.
void Kelvo_MallocState::ToFastBin(Chunk* pxChunk, size_t uSize)
{
	CheckFreed(pxChunk, uSize);
	Chunk*& rpxHead = m_apxFastBins[FastIndex(uSize)];
	pxChunk->m_pxFd = rpxHead;
	rpxHead = pxChunk;
	m_bHaveFastChunks = true;
}

// Merges a block with its free neighbours and files the result: into the top when it touches the
// top, else at the front of the unsorted bin. Returns the merged size.
size_t Kelvo_MallocState::Release(Chunk* pxChunk, size_t uSize)
{
	Chunk* pxNext = At(pxChunk, uSize);
	if (!PrevInUse(pxChunk))
	{
		const size_t uPrevSize = pxChunk->m_uPrevSize;
		pxChunk = Before(pxChunk, uPrevSize);
		uSize += uPrevSize;
		TakeOffBin(pxChunk);
	}
	if (pxNext == m_pxTop)
	{
		uSize += TopSize();
		pxChunk->m_uHead = uSize | kPrevInUse;
		m_pxTop = pxChunk;
		return uSize;
	}
	const size_t uNextSize = SizeOf(pxNext);
	if (!PrevInUse(At(pxNext, uNextSize)))
	{
		TakeOffBin(pxNext);
		uSize += uNextSize;
	}
	else
		pxNext->m_uHead &= ~kPrevInUse;
	pxChunk->m_uHead = uSize | kPrevInUse;
	SetFoot(pxChunk, uSize);
	ToUnsorted(pxChunk, uSize);
	return uSize;
}

void Kelvo_MallocState::Consolidate()
{
	m_bHaveFastChunks = false;
	for (Chunk*& rpxHead : m_apxFastBins)
	{
		Chunk* pxChunk = rpxHead;
		rpxHead = nullptr;
		while (pxChunk)
		{
			Chunk* pxNext = pxChunk->m_pxFd;
			Release(pxChunk, SizeOf(pxChunk));
			pxChunk = pxNext;
		}
	}
}

// Over-allocates by the alignment and a minimum block, then frees the misaligned front and the spare
// end as blocks of their own.
void* Kelvo_MallocState::MemalignLocked(size_t uAlignment, size_t uBytes)
{
	if (uAlignment <= kAlignment)
		return MallocLocked(uBytes);
	if (uAlignment > kMaxRequest / 4 || uBytes >= kMaxRequest)
		return nullptr;
	size_t uAlign = 2 * kAlignment;
	while (uAlign < uAlignment)
		uAlign <<= 1;
	const size_t uSize = RequestToSize(uBytes);
	if (uSize >= kMaxRequest - uAlign - kMinSize)
		return nullptr;
	void* p = MallocLocked(uSize + uAlign + kMinSize);
	if (!p)
		return nullptr;
	Chunk* pxChunk = MemToChunk(p);
	if (reinterpret_cast<uintptr_t>(p) & (uAlign - 1))
	{
		// The aligned block must leave a whole block in front of it.
		uintptr_t uAligned = RoundUp(reinterpret_cast<uintptr_t>(p), uAlign) - 2 * kSizeSz;
		if (uAligned - reinterpret_cast<uintptr_t>(pxChunk) < kMinSize)
			uAligned += uAlign;
		Chunk* pxAligned = reinterpret_cast<Chunk*>(uAligned);
		const size_t uLead = uAligned - reinterpret_cast<uintptr_t>(pxChunk);
		pxAligned->m_uHead = (SizeOf(pxChunk) - uLead) | kPrevInUse;
		pxChunk->m_uHead = uLead | (pxChunk->m_uHead & kPrevInUse);
		FreeLocked(ChunkToMem(pxChunk));
		pxChunk = pxAligned;
	}
	const size_t uChunkSize = SizeOf(pxChunk);
	if (uChunkSize > uSize + kMinSize)
	{
		Chunk* pxRest = At(pxChunk, uSize);
		pxRest->m_uHead = (uChunkSize - uSize) | kPrevInUse;
		pxChunk->m_uHead = uSize | (pxChunk->m_uHead & kPrevInUse);
		FreeLocked(ChunkToMem(pxRest));
	}
	return ChunkToMem(pxChunk);
}

Kelvo_Mallinfo Kelvo_MallocState::Mallinfo()
{
	Kelvo_HeapLock::Guard xGuard(m_xLock);
	if (!m_bInitialised)
		Initialise();
	Kelvo_Mallinfo xInfo = {};
	for (Chunk* pxChunk : m_apxFastBins)
		for (; pxChunk; pxChunk = pxChunk->m_pxFd)
		{
			++xInfo.smblks;
			xInfo.fsmblks += SizeOf(pxChunk);
		}
	xInfo.ordblks = 1;
	xInfo.fordblks = TopSize() + xInfo.fsmblks;
	for (size_t uIndex = kUnsortedBin; uIndex < kNumBins; ++uIndex)
		for (Chunk* pxChunk = m_axBins[uIndex].m_pxFd; pxChunk != &m_axBins[uIndex]; pxChunk = pxChunk->m_pxFd)
		{
			++xInfo.ordblks;
			xInfo.fordblks += SizeOf(pxChunk);
		}
	xInfo.arena = m_uObtained;
	xInfo.usmblks = m_uMaxObtained;
	xInfo.uordblks = m_uObtained - xInfo.fordblks;
	xInfo.keepcost = TopSize();
	return xInfo;
}

const char* Kelvo_MallocState::Check()
{
	Kelvo_HeapLock::Guard xGuard(m_xLock);
	if (!m_pucBase)
		return nullptr;
	size_t uWalkFree = 0, uWalkChunks = 0, uBinFree = 0, uFast = 0;
	if (const char* szFault = CheckRegion(uWalkFree, uWalkChunks))
		return szFault;
	if (const char* szFault = CheckBins(uBinFree, uWalkChunks))
		return szFault;
	if (const char* szFault = CheckFastBins(uFast, uWalkChunks))
		return szFault;
	if (uBinFree != uWalkFree)
		return "the bins do not hold every free block";
	return nullptr;
}

// Walks the blocks from the base to the top: sizes, tags and merged neighbours.
const char* Kelvo_MallocState::CheckRegion(size_t& ruFreeChunks, size_t& ruChunks) const
{
	if (!PrevInUse(reinterpret_cast<const Chunk*>(m_pucBase)))
		return "the first block does not mark its predecessor in use";
	if (!PrevInUse(m_pxTop) || (TopSize() & kAlignMask) != 0)
		return "the top block's tag is broken";
	bool bPrevFree = false;
	const Chunk* pxChunk = reinterpret_cast<const Chunk*>(m_pucBase);
	for (; pxChunk < m_pxTop; ++ruChunks)
	{
		const size_t uSize = SizeOf(pxChunk);
		if (uSize < kMinSize || (uSize & kAlignMask) != 0 || At(pxChunk, uSize) > m_pxTop)
			return "a block has a bad size";
		if (PrevInUse(pxChunk) == bPrevFree)
			return "a block's in-use flag disagrees with its predecessor";
		const bool bFree = !PrevInUse(At(pxChunk, uSize));
		if (bFree && bPrevFree)
			return "two free blocks lie side by side";
		if (bFree && At(pxChunk, uSize)->m_uPrevSize != uSize)
			return "a free block's size at its end disagrees with its head";
		ruFreeChunks += bFree ? 1 : 0;
		bPrevFree = bFree;
		pxChunk = At(pxChunk, uSize);
	}
	if (pxChunk != m_pxTop)
		return "the blocks do not end at the top";
	return nullptr;
}

// Every bin: links both ways, free members in the right bin, large bins largest first.
const char* Kelvo_MallocState::CheckBins(size_t& ruFreeChunks, size_t uLimit) const
{
	for (size_t uIndex = kUnsortedBin; uIndex < kNumBins; ++uIndex)
	{
		const Chunk* pxBin = &m_axBins[uIndex];
		size_t uPrevSize = ~size_t(0);
		for (const Chunk* pxChunk = pxBin->m_pxFd; pxChunk != pxBin; pxChunk = pxChunk->m_pxFd)
		{
			if (++ruFreeChunks > uLimit)
				return "a bin's links run in a circle";
			const u8* pucChunk = reinterpret_cast<const u8*>(pxChunk);
			if (pucChunk < m_pucBase || pxChunk >= m_pxTop || pxChunk->m_pxFd->m_pxBk != pxChunk)
				return "a bin's links are broken";
			const size_t uSize = SizeOf(pxChunk);
			if (PrevInUse(At(pxChunk, uSize)))
				return "a block in a bin is in use";
			if (uIndex != kUnsortedBin && BinIndex(uSize) != uIndex)
				return "a block is in the wrong bin";
			if (uIndex >= kFirstLargeBin && uSize > uPrevSize)
				return "a large bin is out of order";
			if (const char* szFault = CheckSizeLinks(pxChunk, uIndex, uSize != uPrevSize))
				return szFault;
			if (uIndex != kUnsortedBin && (m_auBinMap[uIndex >> 6] & (u64(1) << (uIndex & 63))) == 0)
				return "a bin holds blocks but is not marked";
			uPrevSize = uSize;
		}
	}
	return nullptr;
}

// A large bin's first block of each size heads it and is in the ring of heads, the next smaller size
// after it; every other free large block has no ring links.
const char* Kelvo_MallocState::CheckSizeLinks(const Chunk* pxChunk, size_t uIndex, bool bFirstOfSize) const
{
	if (SizeOf(pxChunk) < kMinLargeSize)
		return nullptr;
	const LargeChunk* px = Large(pxChunk);
	if (uIndex < kFirstLargeBin || !bFirstOfSize)
		return px->m_pxFdNextSize || px->m_pxBkNextSize ? "a block that heads no size has size links" : nullptr;
	if (!px->m_pxFdNextSize || !px->m_pxBkNextSize || Large(px->m_pxFdNextSize)->m_pxBkNextSize != pxChunk ||
		Large(px->m_pxBkNextSize)->m_pxFdNextSize != pxChunk)
		return "a large bin's ring of sizes is broken";
	const Chunk* pxBin = &m_axBins[uIndex];
	const Chunk* pxNextSize = px->m_pxFdNextSize;
	const bool bSmallest = pxNextSize == pxBin->m_pxFd;
	if (bSmallest ? SizeOf(pxBin->m_pxBk) != SizeOf(pxChunk) : SizeOf(pxNextSize) >= SizeOf(pxChunk))
		return "a large bin's ring of sizes is out of order";
	return nullptr;
}

// Fast blocks keep the in-use flag and the size of their bin.
const char* Kelvo_MallocState::CheckFastBins(size_t& ruFastChunks, size_t uLimit) const
{
	for (size_t uIndex = 0; uIndex < kNumFastBins; ++uIndex)
		for (const Chunk* pxChunk = m_apxFastBins[uIndex]; pxChunk; pxChunk = pxChunk->m_pxFd)
		{
			if (++ruFastChunks > uLimit)
				return "a fast bin's links run in a circle";
			if (reinterpret_cast<const u8*>(pxChunk) < m_pucBase || pxChunk >= m_pxTop)
				return "a fast bin points outside the heap";
			const size_t uSize = SizeOf(pxChunk);
			if (uSize > kMaxFastSize || FastIndex(uSize) != uIndex || !PrevInUse(At(pxChunk, uSize)))
				return "a fast block has a bad size or is marked free";
		}
	if (ruFastChunks != 0 && !m_bHaveFastChunks)
		return "fast blocks exist but are not flagged";
	return nullptr;
}
