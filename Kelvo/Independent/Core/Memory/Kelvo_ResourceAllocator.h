#pragma once
// Aligned blocks for chunk readers, and the stack of resource-type tags that loaders push around
// their work. The tags are bookkeeping only: no allocation reads them.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum KELVO_RESOURCE_TYPE
{
	KELVO_RESOURCE_UNSPECIFIED = 0,
	KELVO_RESOURCE_AABB_TREE = 1,
	KELVO_RESOURCE_ANIMATION = 2,
	KELVO_RESOURCE_COLLISION_MESH = 3,
	KELVO_RESOURCE_CUTSCENE = 4,
	KELVO_RESOURCE_ENVIRONMENT_MESH = 5,
	KELVO_RESOURCE_FRAGMENT = 6,
	KELVO_RESOURCE_GAMESCENE = 7,
	KELVO_RESOURCE_GLOBAL_ILLUMATION = 8,
	KELVO_RESOURCE_META_MUSIC = 9,
	KELVO_RESOURCE_MODULE = 10,
	KELVO_RESOURCE_MODULE_REVERB = 11,
	KELVO_RESOURCE_OBJECT_MESH = 12,
	KELVO_RESOURCE_OBJECT_HIERARCHY_MESH = 13,
	KELVO_RESOURCE_PFX = 14,
	KELVO_RESOURCE_SKINNED_MESH = 15,
	KELVO_RESOURCE_SOUND_SAMPLE = 16,
	KELVO_RESOURCE_STATIC_CORONA = 17,
	KELVO_RESOURCE_STATIC_MESSAGE = 18,
	KELVO_RESOURCE_STREAMING_BACKGROUND_SOUND = 19,
	KELVO_RESOURCE_TEXTURE = 20,
	KELVO_RESOURCE_TEXTURE_ANIMATION = 21,
	KELVO_RESOURCE_WAYPOINT = 22,
	KELVO_RESOURCE_ATTRACTORS = 23,
	KELVO_RESOURCE_BOTANICAL_MESH = 24,
	KELVO_RESOURCE_TEMPORARY = 25,
	KELVO_MAX_RESOURCE_TYPES = 26
};

// A byte alignment (callers use 4 and 32), passed through unchanged as the block's alignment.
typedef u32 KELVO_ALIGN_ID;

class Kelvo_ResourceAllocator
{
public:
	static constexpr s32 kResourceStackSize = 16;

	// Sets rpvData to a block of uCount x uElementSize bytes from the main heap, or to null when the
	// product is 0; always returns true. A product beyond 32 bits (or beyond 64, where it wraps) is a
	// request no heap can meet and ends on "Out of MEM1 memory", like an exhausted heap: readers of
	// files must bound the counts they read before they allocate.
	static bool AllocateMemoryBlock(void*& rpvData, size_t uCount, size_t uElementSize, KELVO_ALIGN_ID uAlignment);
	// False for null; otherwise frees the block, sets rpvData to null and returns true.
	static bool DeallocateMemoryBlock(void*& rpvData);

	template <class T>
	static bool AllocateMemoryBlock(T*& rpxData, size_t uCount, size_t uElementSize, KELVO_ALIGN_ID uAlignment)
	{
		void* pvData = nullptr;
		const bool bResult = AllocateMemoryBlock(pvData, uCount, uElementSize, uAlignment);
		rpxData = static_cast<T*>(pvData);
		return bResult;
	}
	template <class T>
	static bool DeallocateMemoryBlock(T*& rpxData)
	{
		void* pvData = rpxData;
		const bool bResult = DeallocateMemoryBlock(pvData);
		rpxData = static_cast<T*>(pvData);
		return bResult;
	}

	// A push onto a full stack is dropped; a pop of an empty one returns KELVO_RESOURCE_UNSPECIFIED.
	static void PushResource(KELVO_RESOURCE_TYPE eType);
	static KELVO_RESOURCE_TYPE PopResource();

private:
	static KELVO_RESOURCE_TYPE s_aeResourceStack[kResourceStackSize];
	static s32 s_iResourceStackIndex;
};
