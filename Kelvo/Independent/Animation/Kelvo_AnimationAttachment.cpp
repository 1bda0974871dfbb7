#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"

Kelvo_AnimationAttachment::Kelvo_AnimationAttachment(const Kelvo_AnimationAttachment* pxSource)
	: m_iMarkerPointIndex(pxSource->m_iMarkerPointIndex), m_iID(pxSource->m_iID),
	  m_xCachedOrient(pxSource->m_xCachedOrient), m_uDeleteWhenUnlinked(pxSource->m_uDeleteWhenUnlinked),
	  m_uDeleteAttachedObjectWithParent(pxSource->m_uDeleteAttachedObjectWithParent),
	  m_uWorldOrientOverride(pxSource->m_uWorldOrientOverride), m_uWorldPosOverride(pxSource->m_uWorldPosOverride),
	  m_uWorldRelative(pxSource->m_uWorldRelative), m_uRenderFlagsToAdd(pxSource->m_uRenderFlagsToAdd),
	  m_uRenderFlagsToRemove(pxSource->m_uRenderFlagsToRemove), m_uMarkerHash(pxSource->m_uMarkerHash),
	  m_iBone(pxSource->m_iBone), m_xOffset(pxSource->m_xOffset), m_xRotation(pxSource->m_xRotation)
{
}

bool Kelvo_AnimationAttachment::LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete)
{
	if (!pxParent || m_pxParentAnimation)
		return false;
	m_uMarkerHash = uMarkerHash;
	m_uDeleteWhenUnlinked = bDelete;
	pxParent->AddAttachment(this);
	return true;
}

void Kelvo_AnimationAttachment::UnlinkAttachment()
{
	if (!m_pxParentAnimation)
		return;
	for (Kelvo_AnimationAttachment** ppxLink = &m_pxParentAnimation->m_pxFirstAttachment; *ppxLink;
		 ppxLink = &(*ppxLink)->m_pxNextAttachment)
	{
		if (*ppxLink != this)
			continue;
		*ppxLink = m_pxNextAttachment;
		m_pxParentAnimation = nullptr;
		m_pxNextAttachment = nullptr;
		if (m_uDeleteWhenUnlinked)
			delete this;
		return;
	}
}

void Kelvo_AnimationAttachment::UnlinkAttachment(bool bDelete)
{
	if (bDelete)
		m_uDeleteWhenUnlinked = true;
	UnlinkAttachment();
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment::Clone(Kelvo_Animation* pxNewParent) const
{
	auto* pxCopy = new Kelvo_AnimationAttachment(this);
	pxCopy->m_pxParentAnimation = pxNewParent;
	if (m_pxNextAttachment)
		pxCopy->m_pxNextAttachment = m_pxNextAttachment->Clone(pxNewParent);
	return pxCopy;
}

s32 Kelvo_AnimationAttachment::GetBoneID() const
{
	const Kelvo_Hierarchy_Skin* pxSkin = m_pxParentAnimation ? m_pxParentAnimation->Skin : nullptr;
	if (!pxSkin || m_iMarkerPointIndex < 0 || m_iMarkerPointIndex >= pxSkin->NumberOfMarkerPoints)
		return -1;
	return pxSkin->MarkerPoint[m_iMarkerPointIndex].BoneIndex;
}

void Kelvo_AnimationAttachment::UpdateBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const
{
	Kelvo_Vector_3 xCentre;
	f32 fRadius;
	if (!GetBoundingSphere(xCentre, fRadius))
		return;
	const Kelvo_Vector_3 xToward = xCentre - rxCentre;
	const f32 fReach = xToward.Magnitude() + fRadius;
	if (fReach <= rfRadius)
		return;
	rxCentre = rxCentre + xToward * 0.5f;
	rfRadius = 0.5f * (rfRadius + fReach);
}

bool Kelvo_AnimationAttachment::GetWorldRelativePosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const
{
	if (!m_pxParentAnimation)
		return false;
	const Kelvo_Quat& xParentOrient = m_pxParentAnimation->m_xOrient;
	if (pxPosition)
	{
		Kelvo_Vector_3 xOffset;
		xParentOrient.RotateVector(m_xOffset, xOffset);
		*pxPosition = m_pxParentAnimation->m_xPosition + xOffset;
	}
	if (pxMatrix)
		(xParentOrient * m_xRotation).ToMatrix(*pxMatrix);
	return true;
}

void Kelvo_AnimationAttachment::Render(u32 uRenderFlags)
{
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xMatrix;
	if (GetWorldRelativePosition(&xPosition, &xMatrix))
		Render(xPosition, xMatrix, (uRenderFlags & ~m_uRenderFlagsToRemove) | m_uRenderFlagsToAdd);
}

Kelvo_AnimationAttachment_Animation::Kelvo_AnimationAttachment_Animation(Kelvo_Animation* pxAnimation,
																		 bool bDeleteWithParent)
	: m_pxAnimation(pxAnimation)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
}

bool Kelvo_AnimationAttachment_Animation::LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete)
{
	if (!pxParent || !m_pxAnimation || m_pxAnimation->m_pxParent)
		return false;
	// A parent hanging, however far up, on the model would make a loop.
	for (const Kelvo_Animation* pxAbove = pxParent; pxAbove; pxAbove = pxAbove->m_pxParent)
		if (pxAbove == m_pxAnimation)
			return false;
	Kelvo_Animation* pxAnimation = m_pxAnimation;
	if (!Kelvo_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDelete))
		return false;
	pxAnimation->m_pxParent = pxParent;
	return true;
}

void Kelvo_AnimationAttachment_Animation::UnlinkAttachment()
{
	if (m_pxAnimation && m_pxParentAnimation && m_pxAnimation->m_pxParent == m_pxParentAnimation)
		m_pxAnimation->m_pxParent = nullptr;
	Kelvo_AnimationAttachment::UnlinkAttachment();
}

Kelvo_AnimationAttachment_Animation::Kelvo_AnimationAttachment_Animation(const Kelvo_AnimationAttachment_Animation* pxSource,
																		 Kelvo_Animation* pxModel)
	: Kelvo_AnimationAttachment(pxSource), m_pxAnimation(pxModel)
{
	m_uDeleteAttachedObjectWithParent = true;
	m_uCanBeTestedForLOS = true;
	m_bShouldDeleteAnimation = true;
	m_iBone = -1;
	m_xOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_xRotation = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
}

Kelvo_AnimationAttachment_Animation::~Kelvo_AnimationAttachment_Animation()
{
	if (!m_bShouldDeleteAnimation || !m_pxAnimation)
		return;
	if (m_pxAnimation->m_pxParent == m_pxParentAnimation)
		m_pxAnimation->m_pxParent = nullptr;
	delete m_pxAnimation;
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_Animation::Clone(Kelvo_Animation* pxNewParent) const
{
	auto* pxCopy = new Kelvo_AnimationAttachment_Animation(this, m_pxAnimation ? new Kelvo_Animation(m_pxAnimation) : nullptr);
	pxCopy->m_pxParentAnimation = pxNewParent;
	if (pxCopy->m_pxAnimation)
		pxCopy->m_pxAnimation->m_pxParent = pxNewParent;
	if (m_pxNextAttachment)
		pxCopy->m_pxNextAttachment = m_pxNextAttachment->Clone(pxNewParent);
	return pxCopy;
}

void Kelvo_AnimationAttachment_Animation::OnParentDeletion()
{
	Kelvo_Animation* pxAnimation = m_pxAnimation;
	if (!pxAnimation)
		return;
	pxAnimation->m_pxParent = nullptr;
	if (m_uDeleteAttachedObjectWithParent)
	{
		m_pxAnimation = nullptr;
		delete pxAnimation;
	}
}
