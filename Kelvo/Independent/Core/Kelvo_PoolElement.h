#pragma once
// What the pools share about their elements on this host: each free element carries the free-list
// link in its first bytes, and each element starts on the general allocator's alignment so that any
// record (pointers, doubles, vector types) can be built in it.
#include <cstddef>
#include <cstdint>

namespace Kelvo_PoolElement
{
inline constexpr size_t ALIGNMENT = alignof(std::max_align_t);

// The distance between two elements of a block for elements of uSize bytes.
inline constexpr size_t Stride(size_t uSize)
{
	const size_t uAtLeastLink = uSize < sizeof(void*) ? sizeof(void*) : uSize;
	return (uAtLeastLink + ALIGNMENT - 1) & ~(ALIGNMENT - 1);
}

inline void* GetLink(const void* pElement) { return *static_cast<void* const*>(pElement); }
inline void SetLink(void* pElement, void* pNext) { *static_cast<void**>(pElement) = pNext; }

// True when pElement is the start of one of the uCount elements of the block (compared as
// addresses, since the pointer may belong to another block altogether).
inline bool BlockHolds(const unsigned char* pucBlock, size_t uCount, size_t uStride, const void* pElement)
{
	if (!pucBlock)
		return false;
	const uintptr_t uStart = reinterpret_cast<uintptr_t>(pucBlock);
	const uintptr_t uAddress = reinterpret_cast<uintptr_t>(pElement);
	return uAddress >= uStart && uAddress - uStart < uCount * uStride && (uAddress - uStart) % uStride == 0;
}

// Threads the free list of a block in address order: element i links to element i + 1, the last
// to nothing. Returns the first element.
inline void* ThreadFreeList(unsigned char* pucBlock, size_t uCount, size_t uStride)
{
	for (size_t i = 0; i + 1 < uCount; ++i)
		SetLink(pucBlock + i * uStride, pucBlock + (i + 1) * uStride);
	if (uCount != 0)
		SetLink(pucBlock + (uCount - 1) * uStride, nullptr);
	return uCount != 0 ? pucBlock : nullptr;
}
}
