#pragma once
// Switches the target hierarchy actor's texture animation: its sequence (flag 1) and its speed
// (flag 2).
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_TextureAnimation : public Kelvo_Cutscene_Event
{
public:
	explicit Kelvo_Cutscene_Event_TextureAnimation(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_TEXTURE_ANIMATION) {}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	int m_iSequence = 0;
	float m_fSpeed = 1.0f;
	u32 m_uTextureAnimFlags = 0;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
