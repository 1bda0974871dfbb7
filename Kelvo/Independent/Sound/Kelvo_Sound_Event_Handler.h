#pragma once
// The store of the loaded sound events and samples, each found by the hash of its name. An event has
// one entry under its own hash and one more per alias; it counts its entries and is deleted when the
// last one goes. Everything stored when the reset point is set (the core sound data) is permanent; a
// level reset deletes the rest, and shutdown everything. The store owns its events and samples.
//
// While a walk of a tree runs, nothing is added to it and removals wait until the walk ends.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Mapping.h"

class Kelvo_Sound_Event;
class Kelvo_Sound_Sample;

class Kelvo_Sound_Event_Handler
{
public:
	Kelvo_Sound_Event* FindEvent(u32 uHash) const;
	Kelvo_Sound_Sample* FindSample(u32 uHash) const;
	// Whether the event's own entry is the permanent one of that event.
	bool IsEventPermanent(const Kelvo_Sound_Event& rxEvent) const;

	// From the constructors and destructor of events and samples; duplicates and additions during a walk
	// add nothing. Whether the store took the event or sample can be asked with FindEvent/FindSample.
	void AddEventToTree(Kelvo_Sound_Event& rxEvent);
	// Makes uAliasHash a second name of the event of uEventHash; nothing when that event is unknown, the
	// alias is taken or a walk runs. True when the alias was added.
	bool AddEventMappingToTree(u32 uAliasHash, u32 uEventHash);
	void AddSampleToTree(Kelvo_Sound_Sample& rxSample);
	// Only the sample's own entry goes; queued while the sample tree is walked, nothing during shutdown.
	void RemoveSampleFromTree(const Kelvo_Sound_Sample& rxSample);
	// Takes an event that was never filed, or whose reader gave up on it, out of the store and deletes
	// it: its entry, when it is the event's, goes too.
	void DiscardEvent(Kelvo_Sound_Event* pxEvent);

	// Marks everything stored so far as permanent.
	void SetResetPoint();
	// Deletes what is not permanent (a level reset) or everything (shutdown).
	void DeleteNonPermanent();
	void DeleteAll();

	int GetNumberOfEventEntries() const { return m_xEventTree.GetNumberOfNodes(); }
	int GetNumberOfSamples() const { return m_xSampleTree.GetNumberOfNodes(); }

private:
	void FlagEventAsPermanent(u32 uHash, Kelvo_Sound_Event_Mapping* pxMapping);
	void FlagSampleAsPermanent(u32 uHash, Kelvo_Sound_Sample** ppxSample);
	void DeleteNonPermanentEvent(u32 uHash, Kelvo_Sound_Event_Mapping* pxMapping);
	void DeleteNonPermanentSample(u32 uHash, Kelvo_Sound_Sample** ppxSample);
	void DeleteEvent(u32 uHash, Kelvo_Sound_Event_Mapping* pxMapping);
	void DeleteSample(u32 uHash, Kelvo_Sound_Sample** ppxSample);

	Kelvo_TemplateHashTree<Kelvo_Sound_Event_Mapping> m_xEventTree;
	Kelvo_TemplateHashTree<Kelvo_Sound_Sample*> m_xSampleTree;
};
