#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"

Kelvo_AnimationAttachment::Kelvo_AnimationAttachment(Kelvo_Animation* pxAnimation, bool bDeleteAnimation)
	: m_pxAnimation(pxAnimation), m_bDeleteAnimation(bDeleteAnimation)
{
}

Kelvo_AnimationAttachment::~Kelvo_AnimationAttachment()
{
	if (m_bDeleteAnimation)
		delete m_pxAnimation;
}

bool Kelvo_AnimationAttachment::LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool)
{
	if (!pxParent || !m_pxAnimation || m_pxAnimation->m_pxParent)
		return false;
	// A parent hanging, however far up, on the model would make a loop.
	for (const Kelvo_Animation* pxAbove = pxParent; pxAbove; pxAbove = pxAbove->m_pxParent)
		if (pxAbove == m_pxAnimation)
			return false;
	m_uMarkerHash = uMarkerHash;
	pxParent->AddAttachment(this);
	return true;
}
