#pragma once
// Fires a beam of light between two fixed points for m_fDuration seconds of cutscene time: the beam
// decays over the duration and is fed the cutscene's time from the trigger time on (a late start
// catches up in its first slice) until the slice that reaches its end. The cutscene's finish gives the
// beam back, and so does the event's next firing (a loop event re-arms it) before it makes another.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_BeamParameters.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_Beam : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_Beam(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_BEAM) {}

	void Finish() override;
	void Trigger(Kelvo_Cutscene* pxCutscene) override;
	void UpdateAfterTrigger(Kelvo_Cutscene* pxCutscene) override;

	Kelvo_Cutscene_BeamParameters m_xParam;
	u32 m_uBeamID = 0;
	float m_fLastTimer = 0.0f;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
