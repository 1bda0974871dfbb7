/*
 * Keeps attachments in their parent's list and works out where each one hangs. A link finds a
 * marker by hash, in the parent's skin or in the models it carries, and ends in JoinList. The
 * readers go through RefreshCache, which has the parent refresh its attachments when the frame
 * stamps differ; a successful refresh ends in StoreCache, which writes the new stamp. The readers
 * then convert the cached location between the parent's space and the world. Several link and
 * unlink paths can delete the attachment itself, so a caller that asked for deletion must drop its
 * pointer afterwards.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

namespace
{
Kelvo_Vector_3 Rotated(const Kelvo_Quat& xQuat, const Kelvo_Vector_3& xVector)
{
	Kelvo_Vector_3 xOut;
	xQuat.RotateVector(xVector, xOut);
	return xOut;
}
} // namespace

// The orientation has to be copied because StoreCache does not write it while
// m_uWorldOrientOverride is set: a clone without it would stay at the identity.
Kelvo_AnimationAttachment::Kelvo_AnimationAttachment(const Kelvo_AnimationAttachment* pxSource)
	: m_iMarkerPointIndex(pxSource->m_iMarkerPointIndex), m_iID(pxSource->m_iID),
	  m_xCachedOrient(pxSource->m_xCachedOrient), m_uDeleteWhenUnlinked(pxSource->m_uDeleteWhenUnlinked),
	  m_uDeleteAttachedObjectWithParent(pxSource->m_uDeleteAttachedObjectWithParent),
	  m_uWorldOrientOverride(pxSource->m_uWorldOrientOverride), m_uWorldPosOverride(pxSource->m_uWorldPosOverride),
	  m_uWorldRelative(pxSource->m_uWorldRelative), m_uRenderFlagsToAdd(pxSource->m_uRenderFlagsToAdd),
	  m_uRenderFlagsToRemove(pxSource->m_uRenderFlagsToRemove)
{
}

void Kelvo_AnimationAttachment::JoinList(Kelvo_Animation* pxParent, bool bDelete)
{
	m_uDeleteWhenUnlinked = bDelete;
	pxParent->AddAttachment(this);
}

bool Kelvo_AnimationAttachment::LinkAttachment(Kelvo_Animation* pxParent, const char* szMarkerName, bool bDelete)
{
	// The hash overload is virtual, so a derived kind that overrides just that one also governs
	// links made by name.
	return LinkAttachment(pxParent, Kelvo_GetHashID(szMarkerName), bDelete);
}

bool Kelvo_AnimationAttachment::LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete)
{
	// Returns without deleting even when bDelete is set, since the current parent's list still
	// points at this attachment.
	if (m_pxParentAnimation) // linked already: links are made only from unlinked attachments
		return false;
	if (pxParent && pxParent->Skin)
	{
		const Kelvo_Hierarchy_Skin& rxSkin = *pxParent->Skin;
		// With duplicate names the lowest index wins. The index has a meaning in this skin alone.
		for (s32 i = 0; i < rxSkin.NumberOfMarkerPoints; ++i)
			if (rxSkin.MarkerPoint[i].uNameHash == uMarkerHash)
			{
				m_iMarkerPointIndex = i;
				JoinList(pxParent, bDelete);
				return true;
			}
		// The models it carries, depth first; the nested links never delete.
		for (Kelvo_AnimationAttachment* pxAttachment = pxParent->m_pxFirstAttachment; pxAttachment;
			 pxAttachment = pxAttachment->m_pxNextAttachment)
		{
			Kelvo_Animation* pxCarried = pxAttachment->GetAttachedAnimation();
			// Passing false keeps the attachment alive when one carried model lacks the marker, so
			// that the next one can still be tried.
			if (pxCarried && pxCarried != pxParent && LinkAttachment(pxCarried, uMarkerHash, false))
			{
				// The nested JoinList stored false as the mark, so the caller's wish is put back
				// once the link has succeeded.
				m_uDeleteWhenUnlinked = bDelete;
				return true;
			}
		}
	}
	// A null parent or one without a skin ends here too, and in that case no carried models are
	// searched.
	if (bDelete)
		delete this;
	return false;
}

void Kelvo_AnimationAttachment::UnlinkAttachment()
{
	if (!m_pxParentAnimation)
		return;
	// Walks the pointers that lead to each entry, so the head needs no special case. With A, B, C
	// in the list, unlinking B stops at A's next pointer and writes C into it.
	for (Kelvo_AnimationAttachment** ppxLink = &m_pxParentAnimation->m_pxFirstAttachment; *ppxLink;
		 ppxLink = &(*ppxLink)->m_pxNextAttachment)
	{
		if (*ppxLink != this)
			continue;
		*ppxLink = m_pxNextAttachment;
		// Without this reset a later LinkAttachment would take the attachment for a linked one and
		// refuse it.
		m_pxParentAnimation = nullptr;
		m_pxNextAttachment = nullptr;
		if (m_uDeleteWhenUnlinked)
			delete this;
		// Must leave at once: the attachment may be gone, and the loop step would go on from an
		// entry that is no longer the one tested.
		return;
	}
}

void Kelvo_AnimationAttachment::UnlinkAttachment(bool bDelete)
{
	if (bDelete)
		m_uDeleteWhenUnlinked = true;
	// A virtual call, so a derived kind's own unlink work is done as well.
	UnlinkAttachment();
}

void Kelvo_AnimationAttachment::CloneRest(Kelvo_AnimationAttachment* pxCopy, Kelvo_Animation* pxNewParent) const
{
	pxCopy->m_pxParentAnimation = pxNewParent;
	// Goes through the virtual Clone, so each follower is copied as its own kind and the order is
	// kept. Cloning B in the list A, B, C gives copies of B and C.
	if (m_pxNextAttachment)
		pxCopy->m_pxNextAttachment = m_pxNextAttachment->Clone(pxNewParent);
}

Kelvo_AnimationAttachment* Kelvo_AnimationAttachment::Clone(Kelvo_Animation* pxNewParent) const
{
	auto* pxCopy = new Kelvo_AnimationAttachment(this);
	CloneRest(pxCopy, pxNewParent);
	return pxCopy;
}

s32 Kelvo_AnimationAttachment::GetBoneID() const
{
	const Kelvo_Hierarchy_Skin* pxSkin = m_pxParentAnimation ? m_pxParentAnimation->Skin : nullptr;
	// A marker fixed to the model carries bone -1 itself, so -1 does not prove that the marker is
	// missing.
	if (!pxSkin || m_iMarkerPointIndex < 0 || m_iMarkerPointIndex >= pxSkin->NumberOfMarkerPoints)
		return -1;
	return pxSkin->MarkerPoint[m_iMarkerPointIndex].BoneIndex;
}

void Kelvo_AnimationAttachment::StoreCache(const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrient, bool bWorld) const
{
	if (!m_uWorldPosOverride)
		m_xCachedPos = xPosition;
	if (!m_uWorldOrientOverride)
		m_xCachedOrient = xOrient;
	// Stamped even when both parts are overridden; otherwise each read would start another
	// refresh.
	m_uCachedFrameStamp = m_pxParentAnimation ? m_pxParentAnimation->m_uFrameOfLastBoneUpdate : kuCacheInvalid;
	m_uWorldRelative = bWorld;
}

bool Kelvo_AnimationAttachment::UpdateMarkerCache(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
												  const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	if (!pxSkin || m_iMarkerPointIndex < 0 || m_iMarkerPointIndex >= pxSkin->NumberOfMarkerPoints)
		return false;
	const Kelvo_Hierarchy_Marker_Point& rxMarker = pxSkin->MarkerPoint[m_iMarkerPointIndex];
	const Kelvo_Quat xMarkerOrient(rxMarker.Matrix);
	// Must precede the range test below, which would reject -1. Stored as not world-relative even
	// when the bones are in world space, because no bone took part.
	if (rxMarker.BoneIndex == -1) // fixed to the model: relative to it whatever the bones are
	{
		StoreCache(rxMarker.Position, xMarkerOrient, false);
		return true;
	}
	if (rxMarker.BoneIndex < 0 || rxMarker.BoneIndex >= pxSkin->NumberOfBones)
		return false;
	const Kelvo_Hierarchy_Bone_RestFrame& rxBone = pxFrames[rxMarker.BoneIndex];
	// The marker's offset is turned by the bone before the bone's position is added. For a bone at
	// (1, 0, 0) turned 180 degrees about y, a marker at (0, 0, 2) lands at (1, 0, -2).
	StoreCache(rxBone.Position + Rotated(rxBone.Quat, rxMarker.Position), rxBone.Quat * xMarkerOrient, bWorld);
	return true;
}

bool Kelvo_AnimationAttachment::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
													 const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	return UpdateMarkerCache(pxFrames, pxSkin, bWorld);
}

bool Kelvo_AnimationAttachment::RefreshCache() const
{
	if (!m_pxParentAnimation)
		return false;
	if (m_uCachedFrameStamp != m_pxParentAnimation->m_uFrameOfLastBoneUpdate)
		m_pxParentAnimation->UpdateAttachmentLocations();
	// Compared again because a failed refresh does not reach StoreCache and leaves the old stamp,
	// which tells the reader that the location is unusable.
	return m_uCachedFrameStamp == m_pxParentAnimation->m_uFrameOfLastBoneUpdate;
}

bool Kelvo_AnimationAttachment::GetWorldRelativePosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const
{
	if (!RefreshCache())
		return false;
	const Kelvo_Animation& rxParent = *m_pxParentAnimation;
	const bool bWorldPos = m_uWorldRelative || m_uWorldPosOverride;
	// For a parent at (10, 0, 0) turned 180 degrees about y, a cached (1, 0, 2) turns to (-1, 0,
	// -2) and gives (9, 0, -2).
	if (pxPosition)
		*pxPosition = bWorldPos ? m_xCachedPos : rxParent.m_xPosition + Rotated(rxParent.m_xOrient, m_xCachedPos);
	if (pxMatrix)
	{
		// An overridden orientation is already in the world even while the position is still
		// relative to the parent, so it must not be turned by the parent again.
		if (bWorldPos || m_uWorldOrientOverride)
			m_xCachedOrient.ToMatrix(*pxMatrix);
		else
			(rxParent.m_xOrient * m_xCachedOrient).ToMatrix(*pxMatrix);
	}
	return true;
}

bool Kelvo_AnimationAttachment::GetParentRelativePosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const
{
	if (!RefreshCache())
		return false;
	const Kelvo_Animation& rxParent = *m_pxParentAnimation;
	// The conjugate undoes the parent's rotation as long as m_xOrient has unit length.
	const Kelvo_Quat xBack = rxParent.m_xOrient.Conjugate();
	const bool bWorldPos = m_uWorldRelative || m_uWorldPosOverride;
	if (pxPosition)
		*pxPosition = bWorldPos ? Rotated(xBack, m_xCachedPos - rxParent.m_xPosition) : m_xCachedPos;
	if (pxMatrix)
	{
		if (bWorldPos || m_uWorldOrientOverride)
			(xBack * m_xCachedOrient).ToMatrix(*pxMatrix);
		else
			m_xCachedOrient.ToMatrix(*pxMatrix);
	}
	return true;
}

bool Kelvo_AnimationAttachment::GetPosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const
{
	// The refresh has to come before the choice below, because StoreCache may change
	// m_uWorldRelative. The getter's own RefreshCache then finds equal stamps and does no second
	// update.
	if (!RefreshCache())
		return false;
	return m_uWorldRelative || m_uWorldPosOverride ? GetWorldRelativePosition(pxPosition, pxMatrix)
												   : GetParentRelativePosition(pxPosition, pxMatrix);
}

void Kelvo_AnimationAttachment::SetWorldRelativeOrientation(const Kelvo_Quat& xOrient)
{
	m_xCachedOrient = xOrient;
	m_uWorldOrientOverride = true;
	m_uCachedFrameStamp = kuCacheInvalid;
}

void Kelvo_AnimationAttachment::UpdateBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const
{
	Kelvo_Vector_3 xCentre;
	f32 fRadius;
	if (!GetBoundingSphere(xCentre, fRadius))
		return;
	const Kelvo_Vector_3 xToward = xCentre - rxCentre;
	// The distance from the old centre to the far side of the attachment's sphere. With centres 4
	// apart and an attachment radius of 1 it is 5, so a sphere of radius 6 stays as it is.
	const f32 fReach = xToward.Magnitude() + fRadius;
	if (fReach <= rfRadius)
		return;
	rxCentre = rxCentre + xToward * 0.5f;
	rfRadius = 0.5f * (rfRadius + fReach);
}

void Kelvo_AnimationAttachment::Render(u32 uRenderFlags)
{
	Kelvo_Vector_3 xPosition;
	Kelvo_Matrix_3x3 xMatrix;
	// Removal comes first, so a flag in both masks ends up set. Flags 0x6 with 0x2 removed and 0x1
	// added give 0x5.
	if (GetWorldRelativePosition(&xPosition, &xMatrix))
		Render(xPosition, xMatrix, (uRenderFlags & ~m_uRenderFlagsToRemove) | m_uRenderFlagsToAdd);
}

Kelvo_AnimationAttachment_BoneRelative::Kelvo_AnimationAttachment_BoneRelative(
	const Kelvo_AnimationAttachment_BoneRelative* pxSource)
	: Kelvo_AnimationAttachment(pxSource), m_iBoneID(pxSource->m_iBoneID),
	  m_xBoneRelativePosition(pxSource->m_xBoneRelativePosition), m_xBoneRelativeOrientation(pxSource->m_xBoneRelativeOrientation)
{
}

bool Kelvo_AnimationAttachment_BoneRelative::LinkAttachment_BoneRelative(Kelvo_Animation* pxParent,
																		 const Kelvo_Vector_3& xPosition,
																		 const Kelvo_Quat& xOrientation, int iBone, bool bDelete)
{
	// A refusal leaves the stored bone and offset untouched and does not act on bDelete: the
	// attachment stays with the caller.
	if (!pxParent || m_pxParentAnimation)
		return false;
	m_xBoneRelativePosition = xPosition;
	m_xBoneRelativeOrientation = xOrientation;
	m_iBoneID = iBone;
	JoinList(pxParent, bDelete);
	return true;
}

bool Kelvo_AnimationAttachment_BoneRelative::LinkAttachment(Kelvo_Animation*, u32, bool bDelete)
{
	// A linked attachment is spared, as its parent's list still refers to it.
	if (bDelete && !m_pxParentAnimation)
		delete this;
	return false;
}

bool Kelvo_AnimationAttachment_BoneRelative::UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames,
																  const Kelvo_Hierarchy_Skin* pxSkin, bool bWorld) const
{
	// The bone comes from level data unchecked: one outside the skin has no frame to follow.
	if (!pxSkin || m_iBoneID < 0 || m_iBoneID >= pxSkin->NumberOfBones)
		return false;
	const Kelvo_Hierarchy_Bone_RestFrame& rxBone = pxFrames[m_iBoneID];
	// The same composition as for a marker, with the stored offset in the marker's place. There is
	// no model-fixed case here: bone -1 fails the test above.
	StoreCache(rxBone.Position + Rotated(rxBone.Quat, m_xBoneRelativePosition), rxBone.Quat * m_xBoneRelativeOrientation,
			   bWorld);
	return true;
}
