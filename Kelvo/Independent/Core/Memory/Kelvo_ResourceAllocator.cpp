/*
 * Checks block sizes before passing them to the main heap, and keeps a mutex-guarded tag stack;
 * the two share no state.
 */
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

#include <mutex>

#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"

KELVO_RESOURCE_TYPE Kelvo_ResourceAllocator::s_aeResourceStack[kResourceStackSize];
// Index of the top entry: -1 is empty, 15 is full.
s32 Kelvo_ResourceAllocator::s_iResourceStackIndex = -1;

namespace
{
// The loader thread and the main thread both push and pop; this host may switch between them anywhere.
constinit std::mutex s_xStackLock;
} // namespace

bool Kelvo_ResourceAllocator::AllocateMemoryBlock(void*& rpvData, size_t uCount, size_t uElementSize, KELVO_ALIGN_ID uAlignment)
{
	u64 uBytes = 0;
	// In 64 bits, 0x10000 x 0x10000 gives 0x100000000 and is refused, not cut to zero.
	if (__builtin_mul_overflow(static_cast<u64>(uCount), static_cast<u64>(uElementSize), &uBytes) || uBytes > 0xFFFFFFFFu)
		Kelvo_Malloc::Platform_OutOfMemory();
	rpvData = uBytes == 0 ? nullptr : Kelvo_AllocateAlign(static_cast<size_t>(uBytes), uAlignment);
	return true;
}

bool Kelvo_ResourceAllocator::DeallocateMemoryBlock(void*& rpvData)
{
	if (!rpvData)
		return false;
	Kelvo_Malloc::free(rpvData);
	// Nulling the caller's pointer makes a second call return false instead of freeing twice.
	rpvData = nullptr;
	return true;
}

void Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_TYPE eType)
{
	std::lock_guard<std::mutex> xGuard(s_xStackLock);
	if (s_iResourceStackIndex >= kResourceStackSize - 1)
		return;
	s_aeResourceStack[++s_iResourceStackIndex] = eType;
}

KELVO_RESOURCE_TYPE Kelvo_ResourceAllocator::PopResource()
{
	std::lock_guard<std::mutex> xGuard(s_xStackLock);
	if (s_iResourceStackIndex < 0)
		return KELVO_RESOURCE_UNSPECIFIED;
	// Popping slot 0 leaves the index at -1, empty again.
	return s_aeResourceStack[s_iResourceStackIndex--];
}
