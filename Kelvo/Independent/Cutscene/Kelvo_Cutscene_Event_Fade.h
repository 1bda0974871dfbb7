#pragma once
// Starts a full-screen fade to (flag 1) or from the colour over m_fDuration seconds, replacing any fade
// in progress; flag 2 cancels the fade when the cutscene finishes. While the cutscene jumps to a time
// the fade is shortened by the time already past its trigger, and none starts when nothing of it is
// left and the messages after a load are being skipped.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_Cutscene_Event_Fade : public Kelvo_Cutscene_Event
{
public:
	static constexpr u32 kuFlagToColour = 0x1;
	static constexpr u32 kuFlagCancelAtFinish = 0x2;

	explicit Kelvo_Cutscene_Event_Fade(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Event(pxCutscene, TYPE_FADE) {}

	// The colour word: alpha 255, then red, green and blue, each channel (clamped to 0 to 1) times 255
	// rounded half away from zero.
	static u32 Colour(float fRed, float fGreen, float fBlue);

	void Finish() override;
	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	float m_fRed = 0.0f, m_fGreen = 0.0f, m_fBlue = 0.0f;
	float m_fDuration = 1.0f;
	u32 m_uFlags = kuFlagToColour;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
