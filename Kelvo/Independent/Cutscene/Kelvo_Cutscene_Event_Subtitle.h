#pragma once
// Puts a line of localised text on screen from its trigger time until the first later subtitle of the
// cutscene's events (in array order, not the nearest in time) or the cutscene's end, cut short by its
// own duration when it has one.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_Subtitle : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_Subtitle(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_SUBTITLE) {}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	u32 m_uTextHash = 0;
	float m_fDuration = 0.0f; // longest time on screen; 0: no limit of its own

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
