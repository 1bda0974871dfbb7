#pragma once
// The sorted render queue. While the entities of a frame are drawn, shapes and animated models are not
// sent at once: they are queued with a sort key (translucency, kind, texture), arranged into a search
// tree by key and drawn in key order, so that texture and pipeline changes are few and translucent
// items come after opaque ones. The entity system's render starts the queue; End draws it.
//
// Storage: one buffer of 16,384 bytes counted at the items' console sizes, and at most 300 items. An
// item that does not fit draws everything queued so far at once (translucent items among them) and
// starts the queue again. Nothing is allocated. Main thread, inside the frame.
#include "Kelvo/Independent/Rendering/Kelvo_SortedRenderItem.h"

class Kelvo_SortedRender
{
public:
	static constexpr u32 kuStorageBytes = 16384;
	static constexpr u32 kuMaxQueueSize = 300;

	// Queueing on, the queue and the storage empty.
	static void Start();
	// Queues a shape instance while queueing is on: translucent unless its alpha is exactly 1.0 and its
	// shape is opaque; keyed by the texture of its material's layer 0.
	static void AddShape(Kelvo_Shape_Instance* pxSI, unsigned int uCamVisFlags);
	// Queues an animated model while queueing is on: translucent unless its colour's alpha is exactly
	// 1.0 and its skin is opaque; a smooth skin when the skin has vertices; keyed by the skin's texture.
	static void AddAnimation(Kelvo_Animation* pxAnim, const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOrient,
							 unsigned int uCamVisFlags, unsigned int uRenderFlags, const Kelvo_Vector_3& xBSCentre,
							 f32 fBSRadius);
	// Queueing off; every queued item drawn in key order, as one tree.
	static void End();

	static bool IsActive() { return m_bActive; }
	static int GetQueueSize() { return s_iQueueSize; }
	static u32 GetStorageUsed() { return s_uStorageUsed; }
	static Kelvo_SortedRenderItem* GetQueued(int i) { return s_apxRenderQueue[i]; }

	static bool m_bActive;
	static u32 s_uStorageUsed;
	static Kelvo_SortedRenderItem* s_apxRenderQueue[kuMaxQueueSize];
	static int s_iQueueSize;

private:
	// Room for an item of uBytes (console size), making it by overflowing when the queue is full.
	template <class Item> static Item* Allocate(u32 uBytes);
	static void Empty();
};
