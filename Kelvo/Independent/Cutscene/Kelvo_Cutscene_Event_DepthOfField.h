#pragma once
// Sets depth of field: off with both distances 0; a sharp band around the target actor's entity; or,
// without a target, near and far Z. Nothing while cutscene cameras are disabled. The settings from
// the cutscene's start come back at its finish when the event counts as fired.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_DepthOfField : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_DepthOfField(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_DEPTH_OF_FIELD) {}

	void Initialise() override;
	void Finish() override;
	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	float m_fDistInFront = 0.0f;
	float m_fDistBehind = 0.0f;
	float m_fPreCutscene_NearZ = 0.0f;
	float m_fPreCutscene_FarZ = 0.0f;
	float m_fPreCutscene_DistInFront = 1.0f;
	float m_fPreCutscene_DistBehind = 1.0f;
	u32 m_uPreCutscene_Guid = 999;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
