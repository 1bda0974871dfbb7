#pragma once
// A game particle effect on a marker, handed the attachment's place in the world whenever the parent
// draws it. Deleted once the effect has gone; cloned attachments share the effect.
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"

class Vand_AnimationAttachment_PFX : public Kelvo_AnimationAttachment, public Kelvo_AnimationAttachment_EffectLink
{
public:
	Vand_AnimationAttachment_PFX(unsigned int uEffectGuid, bool bDeleteWithParent);
	// A particle object of the points (Vand_PFX_ParticleObject, which keeps the points) with the
	// outline id, hung on the model's marker (under the link id when not 0) by an attachment that
	// takes the effect with it when it goes, so a failed link frees both. The effect's id, or -1 when
	// it could not be made or hung.
	static s32 HangParticleObject(Kelvo_Animation& rxModel, const Kelvo_Vector_3* pxPoints, u32 uNumPoints, u32 uTemplate,
								  u32 uMarker, u32 uOutlineID, int iAttachID);
	~Vand_AnimationAttachment_PFX() override;

	bool NeedsDeleting() const override;
	Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const override;
	// Reads its own place; the arguments are not used.
	void Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix, u32 uRenderFlags) override;
	using Kelvo_AnimationAttachment::Render;
	bool SharesAttachedObject() const override { return true; }

protected:
	explicit Vand_AnimationAttachment_PFX(const Vand_AnimationAttachment_PFX* pxSource);
};
