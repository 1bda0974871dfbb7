#pragma once
// The phonons of the level, by GUID, in one hash tree. The sound-data readers allocate them here; the
// sound controllers find theirs by GUID (the tree's parents searched too).
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon.h"

class Kelvo_Phonon_Handler
{
public:
	// A new phonon in the tree for the GUID (999 takes the next free GUID from the system's counter),
	// inactive, to be triggered, holding no event instance. None while the tree is walked or when a
	// phonon of that GUID exists.
	Kelvo_Phonon* AllocatePhonon(u32 uGuid);
	// The phonon of the GUID, searched in the parent trees too; null when there is none.
	Kelvo_Phonon* FindPhonon(u32 uGuid) const { return m_xPhononTree.GetDataByHash(uGuid, true); }

	Kelvo_TemplateHashTree<Kelvo_Phonon> m_xPhononTree;
};
