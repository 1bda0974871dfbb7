#pragma once
// A particle effect started from its template when the attachment becomes active and moved with the
// marker every update. Deactivated, it stops emitting and its particles die out; a later activation
// or the cutscene's finish ends what is left of it at once.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"

class Kelvo_Cutscene_Attachment_PFX : public Kelvo_Cutscene_Attachment
{
public:
	// The particle-effect flags the effect is made with.
	static constexpr u16 kusEffectFlags = 15;

	using Kelvo_Cutscene_Attachment::Kelvo_Cutscene_Attachment;

	int GetType() const override { return TYPE_PFX; }
	void Finish() override;
	void Update(float fTimeStep) override;
	void HandleActiveStatusChange() override;

	u32 m_uEffectTemplateHash = 0;
	int m_iEffectID = 0;
	bool m_bHasUpdatedPosition = false;

private:
	// Ends the effect (if it still exists) at once and forgets it.
	void EndEffect();
	// To the marker; the first placement since the effect was made jumps.
	void MoveEffect();

protected:
	u32 KindPartSize() override;
	void LoadKindPart(Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WriteKindPart(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
