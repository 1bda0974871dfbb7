#pragma once
// The phonons of the level, by GUID, in one hash tree: the sound data's reader allocates them here, the
// sound controllers find theirs by GUID (the tree's parents searched too), and each frame every phonon
// takes its step.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon.h"

class Kelvo_Phonon_Handler
{
public:
	Kelvo_Phonon_Handler() = default;
	// Silences and frees every phonon.
	~Kelvo_Phonon_Handler();
	Kelvo_Phonon_Handler(const Kelvo_Phonon_Handler&) = delete;
	Kelvo_Phonon_Handler& operator=(const Kelvo_Phonon_Handler&) = delete;

	// A new phonon in the tree for the GUID (999 takes the next free GUID from the system's counter),
	// inactive, to be triggered, holding no event instance. None while the tree is walked or when a
	// phonon of that GUID exists.
	Kelvo_Phonon* AllocatePhonon(u32 uGuid);
	// The phonon of the GUID, searched in the parent trees too; null when there is none.
	Kelvo_Phonon* FindPhonon(u32 uGuid) const { return m_xPhononTree.GetDataByHash(uGuid, true); }

	// The frame's step: an active phonon within hearing of a listener holds an event instance and plays
	// its event into it when its trigger rules say so; out of hearing or switched off it gives the
	// instance up.
	void UpdatePhonon(u32 uGuid, Kelvo_Phonon* pxPhonon);
	// Stops the phonon's instance and frees its handle.
	void SilencePhonon(u32 uGuid, Kelvo_Phonon* pxPhonon);
	// Silences and frees every phonon.
	void Clear();

	Kelvo_TemplateHashTree<Kelvo_Phonon> m_xPhononTree;

private:
	static bool ShouldRetrigger(const Kelvo_Phonon& rxPhonon);
};
