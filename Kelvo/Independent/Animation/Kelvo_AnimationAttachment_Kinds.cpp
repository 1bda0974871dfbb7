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

// A copy of the carried model for a clone, hanging on the clone's parent.
Kelvo_Animation* CopyOf(const Kelvo_Animation* pxModel, Kelvo_Animation* pxNewParent)
{
	// A null model gives a null copy, so a clone of an attachment without a model carries none
	// either.
	if (!pxModel)
		return nullptr;
	auto* pxCopy = new Kelvo_Animation(pxModel);
	// Set directly rather than through Carried, so the copy already names its parent before the
	// clone is finished by CloneRest.
	pxCopy->m_pxParent = pxNewParent;
	return pxCopy;
}
} // namespace

// ---- what the model-carrying kinds share

template <class Base>
Kelvo_AnimationAttachment_Carrying<Base>::Kelvo_AnimationAttachment_Carrying(const Base* pxSource, Kelvo_Animation* pxModel)
	: Base(pxSource), m_pxAnimation(pxModel), m_bShouldDeleteAnimation(true)
{
}

// Deletes the model when the attachment owns it, as a clone does through its constructor. The
// model's parent pointer is cleared first, so its destructor runs with no parent set.
template <class Base> Kelvo_AnimationAttachment_Carrying<Base>::~Kelvo_AnimationAttachment_Carrying()
{
	if (!m_bShouldDeleteAnimation || !m_pxAnimation)
		return;
	m_pxAnimation->m_pxParent = nullptr;
	delete m_pxAnimation;
}

// Decides whether linking would break the tree of models. An attachment that is already linked, or
// has no model, is not refused here and goes on to the base class's link. With bDelete a refusal
// destroys this attachment, so the caller must not touch any member after a true result.
template <class Base> bool Kelvo_AnimationAttachment_Carrying<Base>::Refuses(Kelvo_Animation* pxParent, bool bDelete)
{
	if (this->m_pxParentAnimation || !m_pxAnimation)
		return false;
	// A model hangs on one parent at a time, so one that already has a parent is refused.
	bool bRefused = m_pxAnimation->m_pxParent != nullptr;
	// Walks from the new parent upwards to keep the tree free of loops. If A carries B, linking A
	// onto B visits B, then A, finds the model itself and refuses. Linking a model onto itself is
	// caught on the first step.
	for (const Kelvo_Animation* pxAbove = pxParent; pxAbove && !bRefused; pxAbove = pxAbove->m_pxParent)
		bRefused = pxAbove == m_pxAnimation;
	if (bRefused && bDelete)
		delete this;
	return bRefused;
}

// Finishes a link by pointing the model at the attachment's parent, and passes the link's result
// through. After a failed link no member is read.
template <class Base> bool Kelvo_AnimationAttachment_Carrying<Base>::Carried(bool bLinked)
{
	if (bLinked && m_pxAnimation)
		m_pxAnimation->m_pxParent = this->m_pxParentAnimation;
	return bLinked;
}

template <class Base> void Kelvo_AnimationAttachment_Carrying<Base>::UnlinkAttachment()
{
	// Compared before the base class unlinks, while m_pxParentAnimation is still there to compare
	// with. A model that has since been given another parent keeps it.
	if (m_pxAnimation && this->m_pxParentAnimation && m_pxAnimation->m_pxParent == this->m_pxParentAnimation)
		m_pxAnimation->m_pxParent = nullptr;
	Kelvo_AnimationAttachment::UnlinkAttachment();
}

template <class Base>
bool Kelvo_AnimationAttachment_Carrying<Base>::LOSTest(const Kelvo_Vector_3& xPosition, Kelvo_Matrix_3x3 xMatrix,
													   const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const
{
	return m_pxAnimation && m_pxAnimation->LOSTest(xPosition, xMatrix, pxInput, pxOutput);
}

template <class Base> void Kelvo_AnimationAttachment_Carrying<Base>::SetAlpha(f32 fAlpha, bool bSetAttachments)
{
	if (m_pxAnimation)
		m_pxAnimation->SetAlpha(fAlpha, bSetAttachments);
}

template <class Base> void Kelvo_AnimationAttachment_Carrying<Base>::SetRGB(f32 fR, f32 fG, f32 fB, bool bSetAttachments)
{
	if (m_pxAnimation)
		m_pxAnimation->SetRGB(fR, fG, fB, bSetAttachments);
}

template <class Base>
void Kelvo_AnimationAttachment_Carrying<Base>::Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix,
													  u32 uRenderFlags)
{
	if (m_pxAnimation)
		m_pxAnimation->Render(xPosition, xMatrix, uRenderFlags);
}

template <class Base>
void Kelvo_AnimationAttachment_Carrying<Base>::RenderShadow(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix,
															u32 uRenderFlags)
{
	if (m_pxAnimation)
		m_pxAnimation->RenderShadow(xPosition, xMatrix, uRenderFlags);
}

// Without a model the outputs are left unwritten, so the result must be checked before they are
// used.
template <class Base> bool Kelvo_AnimationAttachment_Carrying<Base>::GetBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const
{
	if (!m_pxAnimation)
		return false;
	rxCentre = m_pxAnimation->m_xBSCentre;
	rfRadius = m_pxAnimation->m_fBSRadius;
	return true;
}

template <class Base> void Kelvo_AnimationAttachment_Carrying<Base>::OnParentDeletion()
{
	if (!this->m_uDeleteAttachedObjectWithParent || !m_pxAnimation)
		return;
	m_pxAnimation->m_pxParent = nullptr;
	delete m_pxAnimation;
	// Cleared so that the destructor, which may also own the model, does not delete it a second
	// time.
	m_pxAnimation = nullptr;
}

// The box (and with it the root motion) is blended at most once a frame however often the cache
// refreshes.
template <class Base> void Kelvo_AnimationAttachment_Carrying<Base>::ApplyMovementOffset() const
{
	// Adds the model's root motion to the cached place. It changes the cache in place, so the
	// caller must refresh the cache first or the offset would pile up from call to call.
	Kelvo_Animation* pxModel = m_pxAnimation;
	if (!pxModel)
		return;
	const u32 uFrame = Kelvo_Timers::s_uFrameNumber;
	if (pxModel->Skin && pxModel->m_uFrameOfLastBoundingBoxUpdate != uFrame)
	{
		if (pxModel->m_xRootControllerGroup.IsActive() && pxModel->Skin->NumberOfBones > 0 && pxModel->Skin->BoneRestPose)
			pxModel->m_xRootControllerGroup.BlendBoundingBox(*pxModel->Skin, 1.0f, nullptr);
		// The frame is stamped even when there was nothing to blend, so the conditions are not
		// tried again until the next frame.
		pxModel->m_uFrameOfLastBoundingBoxUpdate = uFrame;
	}
	Kelvo_Vector_3 xOffset;
	Kelvo_Quat xTurn;
	if (!pxModel->m_xRootControllerGroup.GetMovementOffset(&xOffset, &xTurn))
		return;
	// The offset is in the attachment's own axes and is turned by the cached orientation before
	// xTurn changes it. With the cached place at (10, 0, 0), a half turn about Z and an offset of
	// (1, 0, 0), the place becomes (9, 0, 0).
	this->m_xCachedPos = this->m_xCachedPos + Rotated(this->m_xCachedOrient, xOffset);
	// An orientation overridden in world space stays as it is; the position still moves.
	if (!this->m_uWorldOrientOverride)
		this->m_xCachedOrient = this->m_xCachedOrient * xTurn;
}

// The member bodies live in this source file, so each base class in use is instantiated here. A
// new base needs its own line.
template class Kelvo_AnimationAttachment_Carrying<Kelvo_AnimationAttachment>;
template class Kelvo_AnimationAttachment_Carrying<Kelvo_AnimationAttachment_BoneRelative>;

// ---- on a marker

Kelvo_AnimationAttachment_Animation::Kelvo_AnimationAttachment_Animation(Kelvo_Animation* pxAnimation, bool bDeleteWithParent)
	: Kelvo_AnimationAttachment_Carrying(pxAnimation)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
	m_uCanBeTestedForLOS = true;
}

bool Kelvo_AnimationAttachment_Animation::LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete)
{
	// The refusal comes first because it may delete this attachment; the short circuit then keeps
	// the rest from running on it.
	return !Refuses(pxParent, bDelete) && Carried(Kelvo_AnimationAttachment::LinkAttachment(pxParent, uMarkerHash, bDelete));
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_Animation::Clone(Kelvo_Animation* pxNewParent) const
{
	// The clone gets its own copy of the model and owns it, so the source and the clone can be
	// destroyed in either order.
	auto* pxCopy = new Kelvo_AnimationAttachment_Animation(this, CopyOf(m_pxAnimation, pxNewParent));
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

void Kelvo_AnimationAttachment_Animation::Update(f32 fTime, bool bIgnoreTimerFrameStamp)
{
	// An override of zero or more replaces one time step and is then reset to -1, which means
	// none. With an override of 0.25 and a step of 0.03 the model advances by 0.25 now and by the
	// caller's step next time.
	if (m_fUpdateTimeOverride >= 0.0f)
	{
		fTime = m_fUpdateTimeOverride;
		m_fUpdateTimeOverride = -1.0f;
	}
	if (m_pxAnimation)
		m_pxAnimation->UpdateTimers(fTime, bIgnoreTimerFrameStamp);
}

bool Kelvo_AnimationAttachment_Animation::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
															   const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	if (!UpdateMarkerCache(pxFrames, pxSkin, bWorld))
		return false;
	if (m_bUseMovementOffset)
		ApplyMovementOffset();
	return true;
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

// Captures the two values that UpdateCachedPosition needs, each once. The bone offset is taken
// before the model's timers advance and the rotation after. A capture that fails is tried again at
// the next update.
void Kelvo_AnimationAttachment_Sticky::Update(f32 fTime, bool bIgnoreTimerFrameStamp)
{
	Kelvo_Vector_3 xBonePosition;
	Kelvo_Matrix_3x3 xBoneMatrix;
	if (!m_bHasBoneOffset && m_pxAnimation && m_pxAnimation->GetBoneLocation(m_uStickyBoneID, &xBonePosition, &xBoneMatrix, true))
	{
		// Until now m_xBoneOffset held a world position; from here on it is relative to the bone.
		// With an unrotated bone at (4, 2, 0), the point (5, 2, 0) becomes (1, 0, 0), and when the
		// bone has moved to (7, 2, 0) the sticking point is (8, 2, 0).
		m_xBoneOffset = xBoneMatrix.ApplyTranspose(m_xBoneOffset - xBonePosition);
		m_bHasBoneOffset = true;
	}
	Kelvo_AnimationAttachment_Animation::Update(fTime, bIgnoreTimerFrameStamp);
	if (!m_bHasRotation && m_pxAnimation && m_pxParentAnimation)
	{
		// The model's orientation relative to its parent, kept for placing it in local space.
		m_xRotation = m_pxAnimation->m_xOrient * m_pxParentAnimation->m_xOrient.Conjugate();
		m_bHasRotation = true;
	}
}

bool Kelvo_AnimationAttachment_Sticky::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
															const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	// A tween store whose positions are in world space forces world space here, whatever the
	// caller asked for.
	const bool bInWorld = bWorld || (m_pxAnimation && m_pxAnimation->GetTweenStore()->HasFlag(
																	   Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace));
	Kelvo_Vector_3 xBonePosition;
	Kelvo_Matrix_3x3 xBoneMatrix;
	// Until both captures are made, or when the bone cannot be read, the model is placed on the
	// marker like the plain kind.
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
			// Mirrors the sticking point through the marker, which puts the model as far behind
			// the marker as the point is ahead of it: a marker at x 10 and a point at x 12 give 8.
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
		// In local space the sticking point is turned by the captured rotation and subtracted, so
		// that it lands on the marker: a marker at x 1 and a turned point at x 0.25 place the
		// model at 0.75. Without a readable marker the origin takes the marker's place.
		const Kelvo_Vector_3 xTurned = Rotated(m_xRotation, xStick);
		if (m_iMarkerPointIndex >= 0 && rxParent.GetMarkerLocation(m_iMarkerPointIndex, &xMarkerPosition, nullptr, false))
			xPosition = xMarkerPosition - xTurned;
		else
			xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f) - xTurned;
		xOrient = m_xRotation;
	}
	// Stored with the space the values were worked out in, which can be world space even when
	// bWorld is false.
	StoreCache(xPosition, xOrient, bInWorld);
	return true;
}

// ---- held to a bone

Kelvo_AnimationAttachment_BoneRelativeAnimation::Kelvo_AnimationAttachment_BoneRelativeAnimation(Kelvo_Animation* pxAnimation,
																								 bool bDeleteWithParent,
																								 bool bCanBeTestedForLOS)
	: Kelvo_AnimationAttachment_Carrying(pxAnimation)
{
	m_uDeleteAttachedObjectWithParent = bDeleteWithParent;
	m_uCanBeTestedForLOS = bCanBeTestedForLOS;
}

bool Kelvo_AnimationAttachment_BoneRelativeAnimation::LinkAttachment_BoneRelative(Kelvo_Animation* pxParent,
																				  const Kelvo_Vector_3& xPosition,
																				  const Kelvo_Quat& xOrientation, int iBone,
																				  bool bDelete)
{
	// As for the marker kind, a refusal may already have deleted this attachment, so nothing after
	// it runs.
	return !Refuses(pxParent, bDelete) &&
		   Carried(Kelvo_AnimationAttachment_BoneRelative::LinkAttachment_BoneRelative(pxParent, xPosition, xOrientation, iBone, bDelete));
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment_BoneRelativeAnimation::Clone(Kelvo_Animation* pxNewParent) const
{
	auto* pxCopy = new Kelvo_AnimationAttachment_BoneRelativeAnimation(this, CopyOf(m_pxAnimation, pxNewParent));
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

void Kelvo_AnimationAttachment_BoneRelativeAnimation::Update(f32 fTime, bool bIgnoreTimerFrameStamp)
{
	if (m_pxAnimation)
		m_pxAnimation->UpdateTimers(fTime, bIgnoreTimerFrameStamp);
}

bool Kelvo_AnimationAttachment_BoneRelativeAnimation::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
																		   const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	if (!Kelvo_AnimationAttachment_BoneRelative::UpdateCachedPosition(pxFrames, pxSkin, bWorld))
		return false;
	// Root motion is applied on every successful refresh here, while the marker kind asks
	// m_bUseMovementOffset first.
	ApplyMovementOffset();
	return true;
}
