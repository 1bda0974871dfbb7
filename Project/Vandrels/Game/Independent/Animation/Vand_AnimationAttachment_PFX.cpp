/*
 * Keeps a particle effect at a model's marker by holding the effect's id and looking the effect up
 * afresh at each use, so an effect that has ended is simply not found. Rendering passes the
 * marker's place on to the effect. One attachment at most should own the effect: the delete flag
 * set at construction decides whether the destructor takes the effect along, and clones have it
 * cleared.
 */
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"

#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"

Vand_AnimationAttachment_PFX::Vand_AnimationAttachment_PFX(unsigned int uEffectGuid, bool bDeleteWithParent)
	: Kelvo_AnimationAttachment_EffectLink(uEffectGuid)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
}

Vand_AnimationAttachment_PFX::Vand_AnimationAttachment_PFX(const Vand_AnimationAttachment_PFX* pxSource)
	: Kelvo_AnimationAttachment(pxSource), Kelvo_AnimationAttachment_EffectLink(pxSource)
{
	// The effect is shared with the source: the clone never destroys it.
	m_uDeleteAttachedObjectWithParent = false;
}

Vand_AnimationAttachment_PFX::~Vand_AnimationAttachment_PFX() { DestroyIfAsked(m_uDeleteAttachedObjectWithParent); }

bool Vand_AnimationAttachment_PFX::NeedsDeleting() const { return m_uDeleteWhenFinished && !Find(); }

Kelvo_AnimationAttachment* Vand_AnimationAttachment_PFX::Clone(Kelvo_Animation* pxNewParent) const
{
	auto* pxCopy = new Vand_AnimationAttachment_PFX(this);
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

void Vand_AnimationAttachment_PFX::Render(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, u32)
{
	// Only the game's effects follow a placement.
	auto* pxEffect = dynamic_cast<Vand_PFX_Effect*>(Find());
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xMatrix;
	if (pxEffect && GetWorldRelativePosition(&xPosition, &xMatrix))
		pxEffect->SetPosition(xPosition, xMatrix);
}

s32 Vand_AnimationAttachment_PFX::HangParticleObject(Kelvo_Animation& rxModel, const Kelvo_Vector_3* pxPoints, u32 uNumPoints,
													u32 uTemplate, u32 uMarker, u32 uOutlineID, int iAttachID)
{
	constexpr u32 kuNoEffect = 0xFFFFFFFFu;
	const u32 uEffect = Vand_PFX_ParticleObject::Create(pxPoints, uNumPoints, uTemplate);
	if (uEffect == kuNoEffect)
		return -1;
	// The outline is optional to the outcome: when the lookup finds no such effect, the attachment
	// is still made and linked.
	if (Vand_PFX_Effect* pxEffect = Vand_PFX_Effect::Find(uEffect))
		pxEffect->m_uOutlineID = uOutlineID;
	auto* pxAttachment = new Vand_AnimationAttachment_PFX(uEffect, true);
	if (!pxAttachment->LinkAttachment(&rxModel, uMarker, true))
		return -1;
	// Set only once the link has held, because a failed link has already freed the attachment. An
	// id of 0 leaves the attachment without one.
	if (iAttachID)
		pxAttachment->SetID(iAttachID);
	// The no-effect value 0xFFFFFFFF would itself read as -1 here, so a real id cannot be mistaken
	// for that failure.
	return s32(uEffect);
}
