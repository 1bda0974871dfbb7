#pragma once
// Sets the game's time scale from the event's time on. The scale in force when the cutscene started
// comes back when it finishes, whether or not the event fired.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_TimeScale : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_TimeScale(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_TIME_SCALE) {}

	void Initialise() override;
	void Finish() override;
	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	float m_fTimeScale = 1.0f;
	float m_fPreCutsceneTimeScale = 1.0f;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
