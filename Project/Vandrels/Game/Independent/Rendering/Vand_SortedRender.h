#pragma once
// The game's drive of the sorted render queue through a frame: every renderable entity queues itself
// during the entity render, the opaque items are drawn at once, and the translucent ones are kept as a
// tree for two later passes, one before and one after the ink-outline pass; each item's renderer tells
// from the pass number whether it draws in it. Main thread, inside the frame.
class Kelvo_SortedRenderItem;

class Vand_SortedRender
{
public:
	static constexpr unsigned int kuProfileSlotEntityRender = 6;

	// No translucent tree.
	static void BeginFrame() { s_pxTranslucentRenderList = nullptr; }
	static void EndFrame() { s_pxTranslucentRenderList = nullptr; }
	// The entity render (which starts the queue), the game's End, the destructible objects' health bars,
	// then profile 6 stopped.
	static void RenderEntities();
	// Queueing off; the queue split by the translucent bit into two trees (the tie-break by each item's
	// place in the whole queue); the opaque tree drawn, the translucent one kept.
	static void End();
	static void RenderTranslucentEntitiesEarly() { RenderTranslucentEntities(0); }
	static void RenderTranslucentEntitiesLate() { RenderTranslucentEntities(1); }

	static Kelvo_SortedRenderItem* s_pxTranslucentRenderList;

private:
	// Nothing while queueing or without a tree; else the pass number set and the whole tree drawn.
	static void RenderTranslucentEntities(unsigned int uPass);
};
