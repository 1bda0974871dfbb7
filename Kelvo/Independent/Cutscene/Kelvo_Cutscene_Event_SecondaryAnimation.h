#pragma once
// Layers a weighted animation over the target hierarchy actor's: for m_fDuration seconds after the
// event's time, after which the event removes it (or at the cutscene's finish, if sooner), or with a
// duration of 0 until it has played, when the actor drops it by itself. A layer still held when the
// event fires again (a loop event re-arms it) is removed before the next is played.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"

class Kelvo_Cutscene_Event_SecondaryAnimation : public Kelvo_Cutscene_Event_AnimationChange
{
public:
	explicit Kelvo_Cutscene_Event_SecondaryAnimation(Kelvo_Cutscene* pxCutscene)
		: Kelvo_Cutscene_Event_AnimationChange(pxCutscene, TYPE_SECONDARY_ANIMATION)
	{
		m_fTweenDuration = 0.0f;
	}

	void Initialise() override;
	void Finish() override;
	void Trigger(Kelvo_Cutscene* pxCutscene) override;
	void UpdateAfterTrigger(Kelvo_Cutscene* pxCutscene) override;

	float m_fWeight = 1.0f;
	float m_fDuration = 0.0f;
	int m_iAnimHandle = -1;

private:
	void RemoveHeldLayer();

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
