#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"

#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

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
