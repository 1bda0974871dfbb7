#pragma once
// The engine's memory. The main heap covers the first memory bank and is built before main by the
// first static initialiser (every unit that includes this header holds one); every ordinary
// allocation comes from it through the general allocator. The second bank's heap (Kelvo_Wii_MEM2)
// serves graphics, sound and display-list data. Both end on the fatal screen when they run out.
// Chunk readers take aligned blocks from the resource allocator, and loaders tag their work with
// resource types (Kelvo_ResourceAllocator.h).
#include "Kelvo/Independent/Core/Memory/Kelvo_Malloc.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_MemoryManagement_System.h"

inline void* Kelvo_AllocateAlign(size_t uSize, size_t uAlignment) { return Kelvo_Malloc::memalign(uAlignment, uSize); }

static Kelvo_MemoryManagement_System s_xMemoryManagementSystem;
