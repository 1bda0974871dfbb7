#pragma once
// The sample tables of one lifetime (the whole run, or the current level): sound ID to loaded sample
// slot, and the name hash of a sample's file to its sound ID. The level's trees chain to the run's,
// so a lookup through the level's handler finds level samples first and then permanent ones.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Sound_Handler
{
public:
	// Chains both trees to another handler's (null: none).
	void SetParent(Kelvo_Sound_Handler* pxParent);

	Kelvo_TemplateHashTree<int> m_xSoundIDToLoadedIndexTree;
	Kelvo_TemplateHashTree<int> m_xHashToIDTree;
};
