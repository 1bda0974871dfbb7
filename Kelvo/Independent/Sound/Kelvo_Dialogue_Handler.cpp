/*
 * Looks up dialogue events, lines and line templates by name hash, and applies changes to whole
 * trees: forgetting what each event last played, or marking the current contents permanent.
 */
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Handler.h"

#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line_Template.h"

namespace
{
template <class T> T* Find(const Kelvo_TemplateHashTree<T*>& rxTree, u32 uHashID)
{
	// The tree hands back the address of its stored pointer, so a missing hash has to be caught
	// before the dereference.
	T* const* ppx = rxTree.GetDataByHash(uHashID, false);
	return ppx ? *ppx : nullptr;
}
} // namespace

Kelvo_Dialogue_Event* Kelvo_Dialogue_Handler::FindEvent(u32 uHashID) const { return Find(m_xEventTree, uHashID); }
Kelvo_Dialogue_Line* Kelvo_Dialogue_Handler::FindLine(u32 uHashID) const { return Find(m_xLineTree, uHashID); }
Kelvo_Dialogue_Line_Template* Kelvo_Dialogue_Handler::FindLineTemplate(u32 uHashID) const
{
	return Find(m_xLineTemplateTree, uHashID);
}

void Kelvo_Dialogue_Handler::ResetInGameState()
{
	// With kuNoItem back in place, a one-by-one event starts again from its first item.
	m_xEventTree.Traverse([](u32, Kelvo_Dialogue_Event** ppxEvent) { (*ppxEvent)->m_uLastPlayedItem = Kelvo_Dialogue_Event::kuNoItem; });
}

void Kelvo_Dialogue_Handler::SetResetPoint()
{
	// Marks only what the trees hold at this moment; anything added later is untouched until the
	// next call.
	m_xEventTree.Traverse([](u32, Kelvo_Dialogue_Event** ppx) { (*ppx)->m_bPermanent = true; });
	m_xLineTree.Traverse([](u32, Kelvo_Dialogue_Line** ppx) { (*ppx)->m_bPermanent = true; });
	m_xLineTemplateTree.Traverse([](u32, Kelvo_Dialogue_Line_Template** ppx) { (*ppx)->m_bPermanent = true; });
}
