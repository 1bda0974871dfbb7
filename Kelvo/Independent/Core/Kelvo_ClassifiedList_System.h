#pragma once
// The node pools of every classified list: one resizing pool of entry nodes (blocks of 256) and one
// of classification (bucket) nodes (blocks of 64), so that creating and destroying entities does not
// allocate per node. Both pools start empty and hand a block back as soon as it empties.
//
// The pools exist from Initialise to Shutdown; outside that time no node can be had (allocation
// answers null) and giving one back does nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ResizingMempool;

class Kelvo_ClassifiedList_System
{
public:
	// Every node of a classified list is three pointer-sized words.
	static constexpr u32 NODE_SIZE = 3 * sizeof(void*);
	static constexpr u32 CLASSIFIED_NODES_PER_BLOCK = 256;
	static constexpr u32 CLASSIFICATION_NODES_PER_BLOCK = 64;

	static void Initialise();
	// Frees every block of both pools, whatever is still in use.
	static void Shutdown();
	static bool IsInitialised();

	static void* AllocateClassificationNode();
	static void FreeClassificationNode(void* pNode);
	static void* AllocateClassifiedNode();
	static void FreeClassifiedNode(void* pNode);

	static Kelvo_ResizingMempool* s_pxClassifiedNodePool;
	static Kelvo_ResizingMempool* s_pxClassificationNodePool;
};
