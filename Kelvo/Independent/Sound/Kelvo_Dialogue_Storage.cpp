#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line_Template.h"

Kelvo_Dialogue_Handler Kelvo_Dialogue_Storage::s_xHandler;
bool Kelvo_Dialogue_Storage::s_bShuttingDown = false;

namespace
{
// Deletes the tree's records that pass the test; their nodes go when the walk ends.
template <class T, class Test> void DeleteRecords(Kelvo_TemplateHashTree<T*>& rxTree, Test fnTest)
{
	rxTree.Traverse([&fnTest](u32, T** ppx) {
		if (fnTest(**ppx))
			delete *ppx;
	});
}
} // namespace

// Events go first, as they point at lines and sub-events; lines before the templates they use.
void Kelvo_Dialogue_Storage::Reset()
{
	const auto NotPermanent = [](const auto& rx) { return !rx.m_bPermanent; };
	DeleteRecords(s_xHandler.m_xEventTree, NotPermanent);
	DeleteRecords(s_xHandler.m_xLineTree, NotPermanent);
	DeleteRecords(s_xHandler.m_xLineTemplateTree, NotPermanent);
}

void Kelvo_Dialogue_Storage::Shutdown()
{
	s_bShuttingDown = true;
	const auto All = [](const auto&) { return true; };
	DeleteRecords(s_xHandler.m_xEventTree, All);
	DeleteRecords(s_xHandler.m_xLineTree, All);
	DeleteRecords(s_xHandler.m_xLineTemplateTree, All);
	s_xHandler.m_xEventTree.Reset();
	s_xHandler.m_xLineTree.Reset();
	s_xHandler.m_xLineTemplateTree.Reset();
	s_bShuttingDown = false;
}
