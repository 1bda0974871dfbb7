#pragma once
// A pool of fidgets an actor idling in a static template plays, one chosen by weight at a time, with
// a random wait between them. Its record ends, with a kind version of 0, with the longest and shortest
// waits and the total weighting.
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"

class Quor_Gamescene_FidgetAnimTemplate : public Quor_Gamescene_AnimTemplate
{
public:
	Quor_Gamescene_FidgetAnimTemplate() : Quor_Gamescene_AnimTemplate(TYPE_FIDGET) {}
	bool ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor, const char*& rszError) override;

	// By the shared random generator over the total weighting; the last entry when the weights fall
	// short of it; null without entries.
	const Quor_Gamescene_FidgetAnimTemplate_Entry* ChooseFidget() const;

	f32 m_fMaxFidgetDelay = 30.0f;
	f32 m_fMinFidgetDelay = 10.0f;
	f32 m_fTotalWeighting = 0.0f;
};
