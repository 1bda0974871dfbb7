#pragma once
// A corona (a light halo) carried at the marker by the actor's model while active: made when the
// attachment becomes active (with a model, a texture and a free corona) and destroyed when it stops.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"

class Kelvo_AnimationAttachment_Corona;

class Kelvo_Cutscene_Attachment_Corona : public Kelvo_Cutscene_Attachment
{
public:
	// m_uCoronaFlags: the corona dims as it faces away.
	static constexpr u32 kuFlagDirectionEffect = 0x1;

	using Kelvo_Cutscene_Attachment::Kelvo_Cutscene_Attachment;

	int GetType() const override { return TYPE_CORONA; }
	void HandleActiveStatusChange() override;

	float m_fRed = 0.5f, m_fGreen = 0.5f, m_fBlue = 0.5f;
	float m_fSize = 0.25f;
	u32 m_uCoronaFlags = kuFlagDirectionEffect;
	int m_iTextureID = -1;
	int m_iTextureIDForSave = -1;
	Kelvo_AnimationAttachment_Corona* m_pxAnimationAttachment = nullptr;

protected:
	u32 KindPartSize() override;
	void LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
