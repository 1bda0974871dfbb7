/*
 * Draws a frame's renderable entities in sorted order. Rendering the entity list fills the
 * engine's queue, End then sorts the queued items into an opaque tree, drawn at once, and a
 * translucent tree, kept in a static root. The later replays walk that kept tree, so they draw
 * nothing until RenderEntities has run in the frame.
 */
#include "Project/Vandrels/Game/Independent/Rendering/Vand_SortedRender.h"

#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRenderItem.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

Kelvo_SortedRenderItem* Vand_SortedRender::s_pxTranslucentRenderList = nullptr;

void Vand_SortedRender::RenderEntities()
{
	Kelvo_Entity_System::BeginRender();
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	End();
	Kelvo_Profiling_System::Platform_StopProfile(kuProfileSlotEntityRender);
}

void Vand_SortedRender::End()
{
	if (!Kelvo_SortedRender::m_bActive)
		return;
	Kelvo_SortedRender::m_bActive = false;
	const int iQueued = Kelvo_SortedRender::GetQueueSize();
	if (iQueued == 0)
		return;
	s_pxTranslucentRenderList = nullptr;
	Kelvo_SortedRenderItem* pxOpaque = nullptr;
	for (int i = 0; i < iQueued; ++i)
	{
		// The conditional picks which root the item is inserted under, so one pass over the queue
		// builds both trees.
		Kelvo_SortedRenderItem* pxItem = Kelvo_SortedRender::GetQueued(i);
		pxItem->InsertInto(pxItem->IsTranslucent() ? s_pxTranslucentRenderList : pxOpaque, u32(i));
	}
	if (pxOpaque)
		pxOpaque->RenderRecursive();
}

void Vand_SortedRender::RenderTranslucentEntities(unsigned int uPass, bool bShapes)
{
	if (Kelvo_SortedRender::m_bActive || !s_pxTranslucentRenderList)
		return;
	Vand_SpecialFX::s_uTranslucentPass = uPass;
	RenderTree(s_pxTranslucentRenderList, bShapes);
}

void Vand_SortedRender::RenderTree(Kelvo_SortedRenderItem* pxItem, bool bShapes)
{
	// Lower subtree, item, higher subtree: this gives the sorted order. A shape that is held back
	// still has both its subtrees visited.
	if (pxItem->m_pxLower)
		RenderTree(pxItem->m_pxLower, bShapes);
	if (bShapes || pxItem->m_eType != KELVO_SORTEDRENDERITEM_TYPE_SHAPE)
		pxItem->Render();
	if (pxItem->m_pxHigher)
		RenderTree(pxItem->m_pxHigher, bShapes);
}
