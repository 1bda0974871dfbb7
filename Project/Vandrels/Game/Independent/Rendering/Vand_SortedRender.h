#pragma once
// The game's drive of the sorted render queue through a frame: every renderable entity queues itself
// during the entity render, the opaque items are drawn at once, and the translucent ones are kept as a
// tree for the later replays: the early one before the ink-outline pass, the outline pass's own, and
// the late one after it. Each model's renderer tells from the pass number whether it draws in it; a
// translucent shape, which the engine draws lit and whole in any replay, is drawn by the late replay
// alone, once, over the finished picture. Main thread, inside the frame.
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
	static void RenderTranslucentEntitiesEarly() { RenderTranslucentEntities(0, false); }
	static void RenderTranslucentEntitiesLate() { RenderTranslucentEntities(1, true); }
	// The outline pass's replay: pass 1, the models alone.
	static void RenderTranslucentModels() { RenderTranslucentEntities(1, false); }

	static Kelvo_SortedRenderItem* s_pxTranslucentRenderList;

private:
	// Nothing while queueing or without a tree; else the pass number set and the tree drawn in order,
	// its shapes only with bShapes.
	static void RenderTranslucentEntities(unsigned int uPass, bool bShapes);
	static void RenderTree(Kelvo_SortedRenderItem* pxItem, bool bShapes);
};
