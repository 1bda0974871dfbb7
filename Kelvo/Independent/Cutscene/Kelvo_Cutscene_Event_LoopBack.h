#pragma once
// Replays a stretch of the cutscene's events: the stretch ends at this event's trigger time and starts
// a number of seconds before it, or at the trigger time of another event. When it fires, every event
// from the start of the stretch on (only those of its target actor when it has one, itself included)
// is armed again to fire one period later than it did, so the stretch plays again and again until the
// cutscene ends or moves past it. A loop of no length only fires once.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_LoopBack : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_LoopBack(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_LOOP_BACK) {}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	float m_fNumSecondsToLoopBack = 0.0f;
	int m_iEventToLoopBackTo = -1; // index into the cutscene's events; -1: the seconds decide

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
