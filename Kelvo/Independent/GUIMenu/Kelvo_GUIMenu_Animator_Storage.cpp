/*
 * Keeps the loaded sequences in one hash tree of pointers and frees them. Reset works in two steps
 * under a shared flag: it walks the tree deleting the sequences, then drops the nodes.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"

#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"

namespace
{
bool g_bShuttingDown = false;

// The tree's nodes hold the sequences by pointer: a program that ends without the menus' shutdown
// frees them with the tree.
struct SequenceTree : Kelvo_TemplateHashTree<Kelvo_GUIMenu_Animator_Sequence*>
{
	// This body runs before the base tree is destroyed, so Reset still has nodes to walk.
	~SequenceTree() { Kelvo_GUIMenu_Animator_Storage::Reset(); }
} g_xSequenceTree;
} // namespace

Kelvo_GUIMenu_Animator_Sequence* Kelvo_GUIMenu_Animator_Storage::FindSequence(u32 uHash)
{
	Kelvo_GUIMenu_Animator_Sequence** ppxSequence = g_xSequenceTree.GetDataByHash(uHash, false);
	return ppxSequence ? *ppxSequence : nullptr;
}

bool Kelvo_GUIMenu_Animator_Storage::Enter(Kelvo_GUIMenu_Animator_Sequence* pxSequence)
{
	if (g_xSequenceTree.IsTraversalInProgress() || FindSequence(pxSequence->m_uHashID))
		return false;
	return g_xSequenceTree.Add(pxSequence->m_uHashID, pxSequence);
}

void Kelvo_GUIMenu_Animator_Storage::DeleteSequence(u32 uHash, Kelvo_GUIMenu_Animator_Sequence** ppxSlot)
{
	if (!ppxSlot || !*ppxSlot)
		return;
	if (!g_bShuttingDown)
		g_xSequenceTree.Remove(uHash);
	delete *ppxSlot;
	*ppxSlot = nullptr;
}

void Kelvo_GUIMenu_Animator_Storage::Reset()
{
	// While this is set DeleteSequence leaves the tree's nodes alone, so the walk below does not
	// change the tree under itself; the slots are null until the tree's own Reset.
	g_bShuttingDown = true;
	g_xSequenceTree.Traverse([](u32 uHash, Kelvo_GUIMenu_Animator_Sequence** ppxSlot) { DeleteSequence(uHash, ppxSlot); });
	g_xSequenceTree.Reset();
	g_bShuttingDown = false;
}

void Kelvo_GUIMenu_Animator_Storage::Shutdown() { Reset(); }
