#pragma once
// Moves cutscene cameras' field of view from its value at the event's time to m_fFinalFOV (degrees)
// over m_fDuration seconds: every camera actor with an empty target name, else the target camera. The
// start value is the engine camera's with an empty name, the target's when it is a camera, and the
// final value otherwise (no change). Frozen while cutscene cameras are disabled. Before its start (an
// event timed from an animation flag) it holds the start value; a duration of 0 or less applies the
// final value at once.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_FieldOfView : public Kelvo_Cutscene_Event
{
public:
	static constexpr float kfDegreesPerRadian = 57.29578f;
	static constexpr float kfRadiansPerDegree = 0.017453292f;

	explicit Kelvo_Cutscene_Event_FieldOfView(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_FIELD_OF_VIEW) {}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;
	void UpdateAfterTrigger(Kelvo_Cutscene* pxCutscene) override;

	float m_fDuration = 0.0f;
	float m_fFinalFOV = 75.0f;
	float m_fInitialFOV = 75.0f;
	bool m_bFinished = false;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
