// The bone and marker queries of a model and the links of its attachments.
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

namespace
{
using Frame = Kelvo_Hierarchy_Bone_RestFrame;

// The pose of the last render, when there is one covering the skin.
const Frame* PoseOf(const Kelvo_Animation& rxAnimation)
{
	const Kelvo_Hierarchy_Tween& rxStore = rxAnimation.m_xRootControllerGroup.m_xTweenStore;
	// The bone count test lets callers check an index against the skin alone and then read the
	// pose with it.
	if (!rxAnimation.Skin || !rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid) || !rxStore.m_pxPosition ||
		rxStore.GetNumberOfBones() < u32(rxAnimation.Skin->NumberOfBones))
		return nullptr;
	return rxStore.m_pxPosition;
}

bool PoseInWorld(const Kelvo_Animation& rxAnimation)
{
	return rxAnimation.m_xRootControllerGroup.m_xTweenStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace);
}

// (P, Q) after the frame (t, q).
void Apply(const Frame& rxFrame, Kelvo_Vector_3& rxPosition, Kelvo_Quat& rxOrient)
{
	// Turns the position by the frame, then adds the frame's origin; the frame's rotation goes on
	// the left as the outer one. A frame at (0, 2, 0) with a half turn about y takes (1, 0, 0) to
	// (-1, 2, 0).
	Kelvo_Vector_3 xTurned;
	rxFrame.Quat.RotateVector(rxPosition, xTurned);
	rxPosition = rxFrame.Position + xTurned;
	rxOrient = rxFrame.Quat * rxOrient;
}

// The bone's frame composed with its ancestors', into the model's space.
void ApplyChain(const Kelvo_Animation& rxAnimation, const Frame* pxPose, s32 iBone, Kelvo_Vector_3& rxPosition,
				Kelvo_Quat& rxOrient)
{
	// Goes from the bone up to the root, each ancestor applied outside the result so far. For bone
	// 5 under bone 2 under bone 0 the frames are applied in the order 5, 2, 0. It ends at bone 0
	// or at a negative parent; the starting index must already be checked.
	for (;;)
	{
		Apply(pxPose[iBone], rxPosition, rxOrient);
		if (iBone == 0)
			return;
		iBone = rxAnimation.Skin->ParentBone[iBone];
		if (iBone < 0)
			return;
	}
}

// From the model's space into the world, at the placement of the last render, or back.
void ToWorld(const Kelvo_Animation& rxAnimation, Kelvo_Vector_3& rxPosition, Kelvo_Quat& rxOrient)
{
	Apply(Frame{rxAnimation.m_xPosition, rxAnimation.m_xOrient}, rxPosition, rxOrient);
}

void ToModel(const Kelvo_Animation& rxAnimation, Kelvo_Vector_3& rxPosition, Kelvo_Quat& rxOrient)
{
	// Undoes ToWorld in reverse order: the placement's position is taken off first, then its
	// rotation is undone by the conjugate, which is the inverse only for a unit quaternion.
	const Kelvo_Quat xBack = rxAnimation.m_xOrient.Conjugate();
	Kelvo_Vector_3 xTurned;
	xBack.RotateVector(rxPosition - rxAnimation.m_xPosition, xTurned);
	rxPosition = xTurned;
	rxOrient = xBack * rxOrient;
}

// The result in the space asked for, written where asked.
bool Answer(const Kelvo_Animation& rxAnimation, Kelvo_Vector_3 xPosition, Kelvo_Quat xOrient, bool bInWorld, bool bWorldSpace,
			Kelvo_Vector_3* pxOutputPosition, Kelvo_Matrix_3x3* pxOutputMatrix)
{
	// Converts only when the space held differs from the one asked for. Position and rotation are
	// the function's own copies, so the caller's values stay as they were, and either output may
	// be null.
	if (bWorldSpace && !bInWorld)
		ToWorld(rxAnimation, xPosition, xOrient);
	else if (!bWorldSpace && bInWorld)
		ToModel(rxAnimation, xPosition, xOrient);
	if (pxOutputPosition)
		*pxOutputPosition = xPosition;
	if (pxOutputMatrix)
		xOrient.ToMatrix(*pxOutputMatrix);
	return true;
}
} // namespace

bool Kelvo_Animation::GetBoneLocation(int iBoneIndex, Kelvo_Vector_3* pxOutputPosition, Kelvo_Matrix_3x3* pxOutputMatrix,
									  bool bWorldSpace) const
{
	const Frame* pxPose = PoseOf(*this);
	if (!pxPose || iBoneIndex < 0 || iBoneIndex >= Skin->NumberOfBones)
		return false;
	const bool bInWorld = PoseInWorld(*this);
	Kelvo_Vector_3 xPosition = pxPose[iBoneIndex].Position;
	Kelvo_Quat xOrient = pxPose[iBoneIndex].Quat;
	// The bone's own frame is already in xPosition and xOrient, so the chain starts at its parent.
	// In a world pose each frame already includes its ancestors, and applying them again would
	// count them twice.
	if (!bInWorld && iBoneIndex > 0)
	{
		const s32 iParent = Skin->ParentBone[iBoneIndex];
		if (iParent >= 0)
			ApplyChain(*this, pxPose, iParent, xPosition, xOrient);
	}
	return Answer(*this, xPosition, xOrient, bInWorld, bWorldSpace, pxOutputPosition, pxOutputMatrix);
}

bool Kelvo_Animation::GetMarkerLocation(int iMarkerIndex, Kelvo_Vector_3* pxOutputPosition, Kelvo_Matrix_3x3* pxOutputMatrix,
										bool bWorldSpace) const
{
	const Frame* pxPose = PoseOf(*this);
	if (!pxPose || iMarkerIndex < 0 || iMarkerIndex >= Skin->NumberOfMarkerPoints)
		return false;
	const Kelvo_Hierarchy_Marker_Point& rxMarker = Skin->MarkerPoint[iMarkerIndex];
	Kelvo_Vector_3 xPosition = rxMarker.Position;
	Kelvo_Quat xOrient(rxMarker.Matrix);
	// Stays false for a marker with no bone, even when the pose is in world space: such a marker
	// is given in the model's space, and Answer must still take it through the placement.
	bool bInWorld = false;
	const s32 iBone = rxMarker.BoneIndex;
	if (iBone != -1)
	{
		if (iBone < 0 || iBone >= Skin->NumberOfBones)
			return false;
		bInWorld = PoseInWorld(*this);
		if (bInWorld)
			Apply(pxPose[iBone], xPosition, xOrient);
		else
			ApplyChain(*this, pxPose, iBone, xPosition, xOrient);
	}
	return Answer(*this, xPosition, xOrient, bInWorld, bWorldSpace, pxOutputPosition, pxOutputMatrix);
}

bool Kelvo_Animation::GetMarkerLocation(const char* szMarkerName, Kelvo_Vector_3* pxOutputPosition,
										Kelvo_Matrix_3x3* pxOutputMatrix, bool bWorldSpace, int iAttachID) const
{
	return GetMarkerLocationFromHash(Kelvo_GetHashID(szMarkerName), pxOutputPosition, pxOutputMatrix, bWorldSpace, iAttachID);
}

// Searches this model's own markers first, then the attachments in list order, each with
// everything linked below it. With an ID the own markers are skipped and only attachments linked
// directly to this model are matched, though the search inside them is again unrestricted.
bool Kelvo_Animation::GetMarkerLocationFromHash(unsigned int uMarkerHash, Kelvo_Vector_3* pxOutputPosition,
												Kelvo_Matrix_3x3* pxOutputMatrix, bool bWorldSpace, int iAttachID) const
{
	if (!Skin)
		return false;
	// The first marker with the hash decides: if its location cannot be had, the call fails
	// without trying the attachments.
	if (iAttachID == -1)
		for (s32 i = 0; i < Skin->NumberOfMarkerPoints; ++i)
			if (Skin->MarkerPoint[i].uNameHash == uMarkerHash)
				return GetMarkerLocation(i, pxOutputPosition, pxOutputMatrix, bWorldSpace);
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
	{
		const Kelvo_Animation* pxChild = pxAttachment->GetAttachedAnimation();
		if ((iAttachID != -1 && pxAttachment->m_iID != iAttachID) || !pxChild)
			continue;
		Kelvo_Vector_3 xChildPosition, xAttachPosition;
		Kelvo_Matrix_3x3 xChildMatrix, xAttachMatrix;
		// The child is asked in its own model space, so its world placement plays no part and the
		// link supplies the step to this model. If either part fails, the search goes on and the
		// caller's outputs are not yet touched.
		if (!pxChild->GetMarkerLocationFromHash(uMarkerHash, &xChildPosition, &xChildMatrix, false, -1) ||
			!pxAttachment->GetParentRelativePosition(&xAttachPosition, &xAttachMatrix))
			continue;
		// The marker's offset is turned by the link's matrix and added to the link's position; the
		// matrices multiply with the parent on the left, as the quaternions do in Apply.
		Kelvo_Vector_3 xPosition = xAttachPosition + xChildPosition * xAttachMatrix;
		Kelvo_Matrix_3x3 xMatrix = xAttachMatrix * xChildMatrix;
		if (bWorldSpace)
		{
			Kelvo_Matrix_3x3 xPlacement;
			m_xOrient.ToMatrix(xPlacement);
			xPosition = m_xPosition + xPosition * xPlacement;
			xMatrix = xPlacement * xMatrix;
		}
		if (pxOutputPosition)
			*pxOutputPosition = xPosition;
		if (pxOutputMatrix)
			*pxOutputMatrix = xMatrix;
		return true;
	}
	return false;
}

// Expresses a placement given in the model's space relative to a bone, by applying the inverse of
// the bone's frame. With an unturned bone at (0, 2, 0), the point (1, 2, 0) becomes (1, 0, 0).
bool Kelvo_Animation::GetBoneRelativePositionAndOrientation(const Kelvo_Vector_3& xObjectSpacePos,
															const Kelvo_Quat& xObjectSpaceOri, int iBoneIndex,
															Kelvo_Vector_3& xBoneRelativePos, Kelvo_Quat& xBoneRelativeOri) const
{
	const Frame* pxPose = PoseOf(*this);
	if (!pxPose || iBoneIndex < 0 || iBoneIndex >= Skin->NumberOfBones)
		return false;
	// The bone's frame in the model's space; a world pose's frame is taken back through the placement.
	Kelvo_Vector_3 xBonePosition(0.0f, 0.0f, 0.0f);
	// Zero and identity as the start make ApplyChain, which begins with the bone itself, yield the
	// bone's own frame in the model's space.
	Kelvo_Quat xBoneOrient(0.0f, 0.0f, 0.0f, 1.0f);
	if (PoseInWorld(*this))
	{
		xBonePosition = pxPose[iBoneIndex].Position;
		xBoneOrient = pxPose[iBoneIndex].Quat;
		ToModel(*this, xBonePosition, xBoneOrient);
	}
	else
		ApplyChain(*this, pxPose, iBoneIndex, xBonePosition, xBoneOrient);
	const Kelvo_Quat xBack = xBoneOrient.Conjugate();
	xBack.RotateVector(xObjectSpacePos - xBonePosition, xBoneRelativePos);
	xBoneRelativeOri = xBack * xObjectSpaceOri;
	return true;
}

// Reads bone 0 alone, so no skin is needed, unlike in PoseOf. The position is in whatever space
// the pose is held; nothing is converted.
bool Kelvo_Animation::GetOffsetFromCompassPoint(Kelvo_Vector_3& rxOffset) const
{
	const Kelvo_Hierarchy_Tween& rxStore = m_xRootControllerGroup.m_xTweenStore;
	if (!rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid) || !rxStore.m_pxPosition || rxStore.GetNumberOfBones() == 0)
		return false;
	rxOffset = rxStore.m_pxPosition[0].Position;
	return true;
}

void Kelvo_Animation::UpdateAttachmentLocations() const
{
	const Frame* pxPose = PoseOf(*this);
	if (!pxPose || !m_pxFirstAttachment)
		return;
	const bool bInWorld = PoseInWorld(*this);
	Frame axModel[Kelvo_Hierarchy_Skin::kiMaxBones];
	const Frame* pxFrames = pxPose;
	if (!bInWorld)
	{
		const s32 iBones = Skin->NumberOfBones;
		// Keeps the writes inside axModel, whose size is fixed, and makes sure there is a root to
		// start from.
		if (iBones < 1 || iBones > Kelvo_Hierarchy_Skin::kiMaxBones)
			return;
		axModel[0] = pxPose[0];
		for (s32 i = 1; i < iBones; ++i)
		{
			// One forward pass composes all bones, each from its parent's finished frame. This
			// needs every bone after the root to have a parent of lower index; otherwise an entry
			// not yet filled would be read.
			const Frame& rxParent = axModel[Skin->ParentBone[i]];
			axModel[i] = pxPose[i];
			Apply(rxParent, axModel[i].Position, axModel[i].Quat);
		}
		pxFrames = axModel;
	}
	// The attachments get the frames of the whole skeleton at once, with the flag telling whether
	// these are in world or model space.
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
		pxAttachment->UpdateCachedPosition(pxFrames, Skin, bInWorld);
}

bool Kelvo_Animation::LinkAnimation(Kelvo_Animation* pxChildAnimation, const char* szMarkerName, bool bDeleteWithParent, int iID)
{
	return szMarkerName && LinkAnimation(pxChildAnimation, Kelvo_GetHashID(szMarkerName), bDeleteWithParent, iID);
}

bool Kelvo_Animation::LinkAnimation(Kelvo_Animation* pxChildAnimation, unsigned int uMarkerHash, bool bDeleteWithParent, int iID)
{
	if (!pxChildAnimation)
		return false;
	auto* pxAttachment = new Kelvo_AnimationAttachment_Animation(pxChildAnimation, bDeleteWithParent);
	pxAttachment->SetID(iID);
	return pxAttachment->LinkAttachment(this, uMarkerHash, true);
}

// Takes a placement in this model's space and fixes it to the bone as the pose stands now, so it
// fails when there is no valid pose. Both checks come before the allocation, so those failures
// create no attachment.
bool Kelvo_Animation::LinkAnimation_BoneRelativeObjectSpace(Kelvo_Animation* pxChildAnimation, const Kelvo_Vector_3& xPosition,
															const Kelvo_Quat& xOrientation, int iBoneID, bool bDeleteWithParent,
															int iID)
{
	Kelvo_Vector_3 xRelativePosition;
	Kelvo_Quat xRelativeOrientation;
	if (!GetBoneRelativePositionAndOrientation(xPosition, xOrientation, iBoneID, xRelativePosition, xRelativeOrientation) ||
		!pxChildAnimation)
		return false;
	auto* pxAttachment = new Kelvo_AnimationAttachment_BoneRelativeAnimation(pxChildAnimation, bDeleteWithParent, false);
	pxAttachment->SetID(iID);
	return pxAttachment->LinkAttachment_BoneRelative(this, xRelativePosition, xRelativeOrientation, iBoneID, true);
}

// Depth first: an attachment's whole subtree is searched before the next one in the list. With the
// same ID used twice, one deep under the first attachment is found before the second attachment
// itself.
const Kelvo_AnimationAttachment* Kelvo_Animation::GetAttachmentByID(int iID) const
{
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
	{
		if (pxAttachment->m_iID == iID)
			return pxAttachment;
		if (const Kelvo_Animation* pxChild = pxAttachment->GetAttachedAnimation())
			if (const Kelvo_AnimationAttachment* pxFound = pxChild->GetAttachmentByID(iID))
				return pxFound;
	}
	return nullptr;
}

Kelvo_AnimationAttachment* Kelvo_Animation::GetAttachmentByID(int iID)
{
	// The cast to const picks the const overload, without which this would call itself endlessly.
	// Casting the const away again is allowed because the call came through a non-const object.
	return const_cast<Kelvo_AnimationAttachment*>(static_cast<const Kelvo_Animation*>(this)->GetAttachmentByID(iID));
}
