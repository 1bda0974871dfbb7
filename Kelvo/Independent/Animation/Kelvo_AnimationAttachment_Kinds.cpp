// The kinds that carry a model: on a marker, on a marker with a sticking point, and held to a bone.
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

namespace
{
Kelvo_Vector_3 Rotated(const Kelvo_Quat& xQuat, const Kelvo_Vector_3& xVector)
{
	Kelvo_Vector_3 xOut;
	xQuat.RotateVector(xVector, xOut);
	return xOut;
}

// A model may hang on one parent at a time, and never, however far up, on itself: links come from
// messages too, so such a link is refused rather than trusted.
bool CanCarry(const Kelvo_Animation* pxModel, const Kelvo_Animation* pxParent)
{
	if (!pxModel)
		return true;
	for (const Kelvo_Animation* pxAbove = pxParent; pxAbove; pxAbove = pxAbove->m_pxParent)
		if (pxAbove == pxModel)
			return false;
	return pxModel->m_pxParent == nullptr;
}

// The model leaves the parent it hangs on through this attachment.
void LetGo(Kelvo_Animation* pxModel, const Kelvo_Animation* pxParent)
{
	if (pxModel && pxParent && pxModel->m_pxParent == pxParent)
		pxModel->m_pxParent = nullptr;
}

// Deletes a model the attachment owns.
void DeleteOwned(Kelvo_Animation* pxModel, bool bOwned)
{
	if (!bOwned || !pxModel)
		return;
	pxModel->m_pxParent = nullptr;
	delete pxModel;
}

// Destroys the model with its parent when asked; answers what the attachment then carries.
Kelvo_Animation* OnParentGoes(Kelvo_Animation* pxModel, bool bDeleteWithParent)
{
	if (!bDeleteWithParent || !pxModel)
		return pxModel;
	pxModel->m_pxParent = nullptr;
	delete pxModel;
	return nullptr;
}

// A copy of the carried model for a clone, hanging on the clone's parent.
Kelvo_Animation* CopyOf(const Kelvo_Animation* pxModel, Kelvo_Animation* pxNewParent)
{
	if (!pxModel)
		return nullptr;
	auto* pxCopy = new Kelvo_Animation(pxModel);
	pxCopy->m_pxParent = pxNewParent;
	return pxCopy;
}

bool SphereOf(const Kelvo_Animation* pxModel, Kelvo_Vector_3& rxCentre, f32& rfRadius)
{
	if (!pxModel)
		return false;
	rxCentre = pxModel->m_xBSCentre;
	rfRadius = pxModel->m_fBSRadius;
	return true;
}

// The carried model's root motion of the frame added to the cache, in the attachment's frame. The
// box (and with it the motion) is blended at most once a frame however often the cache refreshes.
void ApplyMovementOffset(Kelvo_Animation* pxModel, Kelvo_Vector_3& rxCachedPos, Kelvo_Quat& rxCachedOrient,
						 bool bOrientOverridden)
{
	if (!pxModel)
		return;
	const u32 uFrame = Kelvo_Timers::s_uFrameNumber;
	if (pxModel->Skin && pxModel->m_uFrameOfLastBoundingBoxUpdate != uFrame)
	{
		if (pxModel->m_xRootControllerGroup.IsActive() && pxModel->Skin->NumberOfBones > 0 && pxModel->Skin->BoneRestPose)
			pxModel->m_xRootControllerGroup.BlendBoundingBox(*pxModel->Skin, 1.0f, nullptr);
		pxModel->m_uFrameOfLastBoundingBoxUpdate = uFrame;
	}
	Kelvo_Vector_3 xOffset;
	Kelvo_Quat xTurn;
	if (!pxModel->m_xRootControllerGroup.GetMovementOffset(&xOffset, &xTurn))
		return;
	rxCachedPos = rxCachedPos + Rotated(rxCachedOrient, xOffset);
	if (!bOrientOverridden)
		rxCachedOrient = rxCachedOrient * xTurn;
}
} // namespace

// ---- on a marker

Kelvo_AnimationAttachment_Animation::Kelvo_AnimationAttachment_Animation(Kelvo_Animation* pxAnimation, bool bDeleteWithParent)
	: m_pxAnimation(pxAnimation)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
	m_uCanBeTestedForLOS = true;
}

Kelvo_AnimationAttachment_Animation::Kelvo_AnimationAttachment_Animation(const Kelvo_AnimationAttachment* pxSource,
																		 Kelvo_Animation* pxModel)
	: Kelvo_AnimationAttachment(pxSource), m_pxAnimation(pxModel), m_bShouldDeleteAnimation(true)
{
	m_uCanBeTestedForLOS = true;
}

Kelvo_AnimationAttachment_Animation::~Kelvo_AnimationAttachment_Animation()
{
	DeleteOwned(m_pxAnimation, m_bShouldDeleteAnimation);
}

bool Kelvo_AnimationAttachment_Animation::LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete)
{
	if (!m_pxParentAnimation && !CanCarry(m_pxAnimation, pxParent))
	{
		if (bDelete)
			delete this;
		return false;
	}
	Kelvo_Animation* pxModel = m_pxAnimation;
	if (!Kelvo_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDelete))
		return false;
	if (pxModel)
		pxModel->m_pxParent = m_pxParentAnimation;
	return true;
}

void Kelvo_AnimationAttachment_Animation::UnlinkAttachment()
{
	LetGo(m_pxAnimation, m_pxParentAnimation);
	Kelvo_AnimationAttachment::UnlinkAttachment();
}

bool Kelvo_AnimationAttachment_Animation::LOSTest(const Kelvo_Vector_3& xPosition, Kelvo_Matrix_3x3 xMatrix,
												  const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const
{
	return m_pxAnimation && m_pxAnimation->LOSTest(xPosition, xMatrix, pxInput, pxOutput);
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_Animation::Clone(Kelvo_Animation* pxNewParent) const
{
	// Always a plain marker attachment, also for the sticky kind.
	auto* pxCopy = new Kelvo_AnimationAttachment_Animation(this, CopyOf(m_pxAnimation, pxNewParent));
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

void Kelvo_AnimationAttachment_Animation::Update(f32 fTime, bool bIgnoreTimerFrameStamp)
{
	if (m_fUpdateTimeOverride >= 0.0f)
	{
		fTime = m_fUpdateTimeOverride;
		m_fUpdateTimeOverride = -1.0f;
	}
	if (m_pxAnimation)
		m_pxAnimation->UpdateTimers(fTime, bIgnoreTimerFrameStamp);
}

void Kelvo_AnimationAttachment_Animation::SetAlpha(f32 fAlpha, bool bSetAttachments)
{
	if (m_pxAnimation)
		m_pxAnimation->SetAlpha(fAlpha, bSetAttachments);
}

void Kelvo_AnimationAttachment_Animation::SetRGB(f32 fR, f32 fG, f32 fB, bool bSetAttachments)
{
	if (m_pxAnimation)
		m_pxAnimation->SetRGB(fR, fG, fB, bSetAttachments);
}

bool Kelvo_AnimationAttachment_Animation::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
															   const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	if (!UpdateMarkerCache(pxFrames, pxSkin, bWorld))
		return false;
	if (m_bUseMovementOffset)
		ApplyMovementOffset(m_pxAnimation, m_xCachedPos, m_xCachedOrient, m_uWorldOrientOverride);
	return true;
}

void Kelvo_AnimationAttachment_Animation::Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix,
												 u32 uRenderFlags)
{
	if (m_pxAnimation)
		m_pxAnimation->Render(xPosition, xMatrix, uRenderFlags);
}

void Kelvo_AnimationAttachment_Animation::RenderShadow(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix,
													   u32 uRenderFlags)
{
	if (m_pxAnimation)
		m_pxAnimation->RenderShadow(xPosition, xMatrix, uRenderFlags);
}

bool Kelvo_AnimationAttachment_Animation::GetBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const
{
	return SphereOf(m_pxAnimation, rxCentre, rfRadius);
}

void Kelvo_AnimationAttachment_Animation::OnParentDeletion()
{
	m_pxAnimation = OnParentGoes(m_pxAnimation, m_uDeleteAttachedObjectWithParent);
}

void Kelvo_AnimationAttachment_Animation::SetSkin(u32 uHashSkin)
{
	if (m_pxAnimation)
		m_pxAnimation->SetSkin(uHashSkin, false);
}

// ---- sticky

Kelvo_AnimationAttachment_Sticky::Kelvo_AnimationAttachment_Sticky(Kelvo_Animation* pxAnimation, bool bDeleteWithParent,
																   unsigned int uStickyBone, const Kelvo_Vector_3& xBoneOffset)
	: Kelvo_AnimationAttachment_Animation(pxAnimation, bDeleteWithParent), m_uStickyBoneID(u16(uStickyBone)),
	  m_xBoneOffset(xBoneOffset)
{
}

void Kelvo_AnimationAttachment_Sticky::Update(f32 fTime, bool bIgnoreTimerFrameStamp)
{
	Kelvo_Vector_3 xBonePosition;
	Kelvo_Matrix_3x3 xBoneMatrix;
	if (!m_bHasBoneOffset && m_pxAnimation && m_pxAnimation->GetBoneLocation(m_uStickyBoneID, &xBonePosition, &xBoneMatrix, true))
	{
		m_xBoneOffset = xBoneMatrix.ApplyTranspose(m_xBoneOffset - xBonePosition);
		m_bHasBoneOffset = true;
	}
	Kelvo_AnimationAttachment_Animation::Update(fTime, bIgnoreTimerFrameStamp);
	if (!m_bHasRotation && m_pxAnimation && m_pxParentAnimation)
	{
		m_xRotation = m_pxAnimation->m_xOrient * m_pxParentAnimation->m_xOrient.Conjugate();
		m_bHasRotation = true;
	}
}

bool Kelvo_AnimationAttachment_Sticky::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
															const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	const bool bInWorld = bWorld || (m_pxAnimation && m_pxAnimation->GetTweenStore()->HasFlag(
																	   Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace));
	Kelvo_Vector_3 xBonePosition;
	Kelvo_Matrix_3x3 xBoneMatrix;
	if (!m_bHasRotation || !m_bHasBoneOffset || !m_pxAnimation || !m_pxParentAnimation ||
		!m_pxAnimation->GetBoneLocation(m_uStickyBoneID, &xBonePosition, &xBoneMatrix, bInWorld))
		return Kelvo_AnimationAttachment_Animation::UpdateCachedPosition(pxFrames, pxSkin, bInWorld);
	// The sticking point in the chosen space.
	const Kelvo_Vector_3 xStick = xBonePosition + m_xBoneOffset * xBoneMatrix;
	const Kelvo_Animation& rxParent = *m_pxParentAnimation;
	Kelvo_Vector_3 xMarkerPosition;
	Kelvo_Matrix_3x3 xMarkerMatrix;
	Kelvo_Vector_3 xPosition;
	Kelvo_Quat xOrient;
	if (bInWorld)
	{
		if (m_iMarkerPointIndex >= 0 && rxParent.GetMarkerLocation(m_iMarkerPointIndex, &xMarkerPosition, &xMarkerMatrix, true))
		{
			xPosition = xMarkerPosition * 2.0f - xStick;
			xOrient.FromMatrix(xMarkerMatrix);
		}
		else // without the marker's orientation the model takes its parent's
		{
			xPosition = rxParent.m_xPosition * 2.0f - xStick;
			xOrient = rxParent.m_xOrient;
		}
	}
	else
	{
		const Kelvo_Vector_3 xTurned = Rotated(m_xRotation, xStick);
		if (m_iMarkerPointIndex >= 0 && rxParent.GetMarkerLocation(m_iMarkerPointIndex, &xMarkerPosition, nullptr, false))
			xPosition = xMarkerPosition - xTurned;
		else
			xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f) - xTurned;
		xOrient = m_xRotation;
	}
	StoreCache(xPosition, xOrient, bInWorld);
	return true;
}

// ---- held to a bone

Kelvo_AnimationAttachment_BoneRelativeAnimation::Kelvo_AnimationAttachment_BoneRelativeAnimation(Kelvo_Animation* pxAnimation,
																								 bool bDeleteWithParent,
																								 bool bCanBeTestedForLOS)
	: m_pxAnimation(pxAnimation)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
	m_uCanBeTestedForLOS = bCanBeTestedForLOS;
}

Kelvo_AnimationAttachment_BoneRelativeAnimation::~Kelvo_AnimationAttachment_BoneRelativeAnimation()
{
	DeleteOwned(m_pxAnimation, m_bShouldDeleteAnimation);
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::UnlinkAttachment()
{
	LetGo(m_pxAnimation, m_pxParentAnimation);
	Kelvo_AnimationAttachment::UnlinkAttachment();
}

bool Kelvo_AnimationAttachment_BoneRelativeAnimation::LinkAttachment_BoneRelative(Kelvo_Animation* pxParent,
																				  const Kelvo_Vector_3& xPosition,
																				  const Kelvo_Quat& xOrientation, int iBone,
																				  bool bDelete)
{
	if (!m_pxParentAnimation && !CanCarry(m_pxAnimation, pxParent))
	{
		if (bDelete)
			delete this;
		return false;
	}
	if (!Kelvo_AnimationAttachment_BoneRelative::LinkAttachment_BoneRelative(pxParent, xPosition, xOrientation, iBone, bDelete))
		return false;
	if (m_pxAnimation)
		m_pxAnimation->m_pxParent = m_pxParentAnimation;
	return true;
}

bool Kelvo_AnimationAttachment_BoneRelativeAnimation::LOSTest(const Kelvo_Vector_3& xPosition, Kelvo_Matrix_3x3 xMatrix,
															  const Kelvo_LOS_InputData* pxInput,
															  Kelvo_LOS_OutputData* pxOutput) const
{
	return m_pxAnimation && m_pxAnimation->LOSTest(xPosition, xMatrix, pxInput, pxOutput);
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_BoneRelativeAnimation::Clone(Kelvo_Animation* pxNewParent) const
{
	auto* pxCopy = new Kelvo_AnimationAttachment_BoneRelativeAnimation(this);
	pxCopy->m_pxAnimation = CopyOf(m_pxAnimation, pxNewParent);
	pxCopy->m_bShouldDeleteAnimation = true;
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::Update(f32 fTime, bool bIgnoreTimerFrameStamp)
{
	if (m_pxAnimation)
		m_pxAnimation->UpdateTimers(fTime, bIgnoreTimerFrameStamp);
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::SetAlpha(f32 fAlpha, bool bSetAttachments)
{
	if (m_pxAnimation)
		m_pxAnimation->SetAlpha(fAlpha, bSetAttachments);
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::SetRGB(f32 fR, f32 fG, f32 fB, bool bSetAttachments)
{
	if (m_pxAnimation)
		m_pxAnimation->SetRGB(fR, fG, fB, bSetAttachments);
}

bool Kelvo_AnimationAttachment_BoneRelativeAnimation::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
																		   const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	if (!Kelvo_AnimationAttachment_BoneRelative::UpdateCachedPosition(pxFrames, pxSkin, bWorld))
		return false;
	ApplyMovementOffset(m_pxAnimation, m_xCachedPos, m_xCachedOrient, m_uWorldOrientOverride);
	return true;
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix,
															 u32 uRenderFlags)
{
	if (m_pxAnimation)
		m_pxAnimation->Render(xPosition, xMatrix, uRenderFlags);
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::RenderShadow(const Kelvo_Vector_3& xPosition,
																   const Kelvo_Matrix_3x3& xMatrix, u32 uRenderFlags)
{
	if (m_pxAnimation)
		m_pxAnimation->RenderShadow(xPosition, xMatrix, uRenderFlags);
}

bool Kelvo_AnimationAttachment_BoneRelativeAnimation::GetBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const
{
	return SphereOf(m_pxAnimation, rxCentre, rfRadius);
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::OnParentDeletion()
{
	m_pxAnimation = OnParentGoes(m_pxAnimation, m_uDeleteAttachedObjectWithParent);
}
