/*
 * Runs one animated model through its life: it advances a tree of blend controllers, turns the
 * result into a bone pose and a bounding sphere, and passes time, drawing and sounds on to
 * whatever hangs on the model. Update drives a frame through UpdateTimers and Render, while
 * UpdateBoneData and UpdateBoundingBox evaluate on request and stamp the frame number so that
 * nothing is blended twice. The pose lives in the root group's tween store; UpdateBoneWorkspace
 * expands it into a shared workspace that the next model overwrites. Create enters a new
 * controller in both a hash registry and the tree, and DestroyController removes it through its
 * parent group.
 */
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"

#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Section.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

void (*Kelvo_Animation::s_pfnProjectInitialiseCallback)(Kelvo_Animation* pxAnimation) = nullptr;

namespace
{
// Spreads the models' full module tests over eight frames.
u32 s_uFullTestOffset = 0;

// The stamps in this file are set from and compared with this one counter, so "once a frame" means
// once per value of it.
u32 CurrentFrame() { return Kelvo_Timers::s_uFrameNumber; }

// The radius is half the box's diagonal and so does not depend on the orientation; just the box's
// middle is rotated and moved. A box from (-1, 0, -1) to (1, 2, 1) has the diagonal (2, 2, 2),
// giving a radius of about 1.73 around the local point (0, 1, 0).
void SphereFromBox(const Kelvo_Bounding_Box& xBox, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
				   Kelvo_Vector_3& rxCentre, f32& rfRadius)
{
	const Kelvo_Vector_3 xDiagonal(xBox.MaxX - xBox.MinX, xBox.MaxY - xBox.MinY, xBox.MaxZ - xBox.MinZ);
	rfRadius = 0.5f * xDiagonal.Magnitude();
	const Kelvo_Vector_3 xMiddle(0.5f * (xBox.MinX + xBox.MaxX), 0.5f * (xBox.MinY + xBox.MaxY), 0.5f * (xBox.MinZ + xBox.MaxZ));
	rxCentre = xPosition + xMiddle * xOrientation;
}
} // namespace

// The stamps set here are provisional: Initialise, which the constructor runs last, replaces both
// with kuNoFrame. The back pointer is what lasts, because Initialise leaves the root group alone.
void Kelvo_Animation::SetUpControllers()
{
	m_xRootControllerGroup.m_pxKelvoAnimation = this;
	m_uFrameOfLastBoundingBoxUpdate = 0;
	m_uFrameOfLastBoneUpdate = 0;
}

// The skin is set before Initialise so that the project's callback, the last step of Initialise,
// already sees the model with its skin.
Kelvo_Animation::Kelvo_Animation(u32 uHashSkin)
	: m_xRootControllerGroup(kuRootControllerHash, kuRootControllerFlags, kuRootControllerPriority)
{
	SetUpControllers();
	SetSkin(uHashSkin);
	Initialise();
}

Kelvo_Animation::Kelvo_Animation(const char* szSkinName) : Kelvo_Animation(Kelvo_GetHashID(szSkinName)) {}

// The delegated constructor looks the source's skin up again by the hash of its name, so Copy is
// told not to copy the skin. The third argument is ignored by Copy; the last one asks for the
// attachments to be cloned.
Kelvo_Animation::Kelvo_Animation(const Kelvo_Animation* pxAnim)
	: Kelvo_Animation(pxAnim->Skin ? Kelvo_GetHashID(pxAnim->Skin->Name.Buffer ? pxAnim->Skin->Name.Buffer : "") : 0u)
{
	Kelvo_Animation::Copy(pxAnim, false, false, true);
}

Kelvo_Animation::~Kelvo_Animation()
{
	// Done while this model is still whole, because the parent searches its attachments for this
	// pointer and unlinks the one that carries it.
	if (m_pxParent)
		m_pxParent->UnlinkAnimation(this);
	delete m_pxLightingSolution;
	m_pxLightingSolution = nullptr;
	// The head is read again on each pass, since unlinking may delete the attachment and change
	// the list. If the attachment is still at the head afterwards, it is cut out by hand below,
	// which is what guarantees that the loop ends.
	while (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment)
	{
		pxAttachment->OnParentDeletion();
		pxAttachment->UnlinkAttachment();
		// An attachment kept for its maker still leaves the list.
		if (m_pxFirstAttachment == pxAttachment)
		{
			m_pxFirstAttachment = pxAttachment->m_pxNextAttachment;
			pxAttachment->m_pxParentAnimation = nullptr;
			pxAttachment->m_pxNextAttachment = nullptr;
		}
	}
	// The controllers go before the registries are reset, so lookups by hash still have their
	// entries while the tree is being taken down.
	m_xRootControllerGroup.DestroyAllChildControllers();
	m_xControllerAnimationContainer.Reset();
	m_xControllerGroupContainer.Reset();
}

// The attachment list and the lighting solution are set to null without being released, so call
// this on a model that holds neither. Skin, controllers and registries are left as they are.
void Kelvo_Animation::Initialise()
{
	FrameNumberStamp = kuNoFrame;
	m_uFrameOfLastBoneUpdate = kuNoFrame;
	m_uFrameOfLastBoundingBoxUpdate = kuNoFrame;
	m_pxFirstAttachment = nullptr;
	m_pxParent = nullptr;
	TimersUpdatedBeforeRender = false;
	m_bPosable = false;
	ParentEntityGuid = kuNoEntity;
	m_xRGBA.m_fA = 1.0f;
	m_iAnimTexID = -1;
	m_pPaletteOverride = nullptr;
	m_ausIntersectingModules[0] = 0xFFFF;
	// With the counter at 100 and the offset at 3, this model's first full test falls due at frame
	// 103 and the next model initialised in that frame gets 104; after offset 7 the sequence
	// starts again at 0.
	m_uNextFrameForFullTest = CurrentFrame() + s_uFullTestOffset;
	s_uFullTestOffset = (s_uFullTestOffset + 1) % 8;
	m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	m_sGroundMaterialID = -1;
	m_usAllBitFlags = 0;
	m_pxLightingSolution = nullptr;
	// Runs last so that whatever the callback writes is not overwritten by the defaults above.
	if (s_pfnProjectInitialiseCallback)
		s_pfnProjectInitialiseCallback(this);
}

void Kelvo_Animation::Copy(const Kelvo_Animation* pxSrcAnim, bool bCopySkin, bool, bool bCopyAttachments)
{
	// Ends because each call takes the head off the list; the attachments go before the skin
	// changes, so SetSkin has no markers to move here.
	while (m_pxFirstAttachment)
		m_pxFirstAttachment->UnlinkAttachment(true);
	if (bCopySkin && pxSrcAnim->Skin != Skin)
		SetSkin(pxSrcAnim->Skin ? Kelvo_GetHashID(pxSrcAnim->Skin->Name.Buffer ? pxSrcAnim->Skin->Name.Buffer : "") : 0u);
	FrameNumberStamp = pxSrcAnim->FrameNumberStamp;
	m_xRGBA = pxSrcAnim->m_xRGBA;
	m_iAnimTexID = pxSrcAnim->m_iAnimTexID;
	m_xTextureAnimController = pxSrcAnim->m_xTextureAnimController;
	m_xPosition = pxSrcAnim->m_xPosition;
	m_xOrient = pxSrcAnim->m_xOrient;
	// The ground cache is not copied, so the copy's word keeps its own valid bit clear: the source's
	// bit would vouch for a height and material this model never found.
	m_usAllBitFlags = u16(pxSrcAnim->m_usAllBitFlags & ~kusHeightAboveGroundValid);
	m_pPaletteOverride = pxSrcAnim->m_pPaletteOverride;
	// These stamps must be copied after SetSkin, which resets them. A source evaluated this frame
	// makes the copy count as evaluated too, so UpdateBoneData will return early and the copy
	// depends on the pose that CloneTweenStore brings over below.
	m_uFrameOfLastBoneUpdate = pxSrcAnim->m_uFrameOfLastBoneUpdate;
	m_uFrameOfLastBoundingBoxUpdate = pxSrcAnim->m_uFrameOfLastBoundingBoxUpdate;
	m_xRootControllerGroup.DestroyAllChildControllers();
	// The source's tree is rebuilt below this root: its root's children, each with its own subtree
	// (the root itself is this model's own).
	for (const Kelvo_AnimationController* pxChild = pxSrcAnim->m_xRootControllerGroup.m_pxFirstChildController; pxChild;
		 pxChild = pxChild->GetNextController())
		pxChild->Duplicate(this);
	m_xRootControllerGroup.CloneTweenStore(pxSrcAnim->m_xRootControllerGroup);
	if (bCopyAttachments && pxSrcAnim->m_pxFirstAttachment)
	{
		// Cloning the head yields the new list, which is stored directly instead of going through
		// AddAttachment; the loop then settles the ownership of each clone.
		m_pxFirstAttachment = pxSrcAnim->m_pxFirstAttachment->Clone(this);
		for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
			 pxAttachment = pxAttachment->m_pxNextAttachment)
		{
			// The copy's attachments die with it and with them what their clones made; an effect
			// shared with the source's attachment is not theirs to destroy.
			pxAttachment->m_uDeleteWhenUnlinked = true;
			if (!pxAttachment->SharesAttachedObject())
				pxAttachment->m_uDeleteAttachedObjectWithParent = true;
		}
	}
}

void Kelvo_Animation::SetSkin(u32 uHashSkin, bool)
{
	if (uHashSkin == 0)
	{
		Skin = nullptr;
		return;
	}
	// The old skin is kept because marker indices have meaning only within one skin: they are
	// translated through the old skin's name hashes. If either skin is missing there is nothing to
	// translate and the indices stay.
	const Kelvo_Hierarchy_Skin* pxOldSkin = Skin;
	Skin = Kelvo_Animation_System::s_xHandler.GetSkinByHash(uHashSkin);
	if (pxOldSkin && Skin)
	{
		for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
			 pxAttachment = pxAttachment->m_pxNextAttachment)
		{
			// A negative index is not on a marker and is skipped. For example, index 3 whose name
			// hash sits at index 1 in the new skin becomes 1; where the new skin has duplicates of
			// a hash, the lowest index wins.
			const s32 iOld = pxAttachment->m_iMarkerPointIndex;
			if (iOld < 0)
				continue;
			const u32 uName = iOld < pxOldSkin->NumberOfMarkerPoints ? pxOldSkin->MarkerPoint[iOld].uNameHash : 0u;
			for (s32 i = 0; i < Skin->NumberOfMarkerPoints; ++i)
				if (Skin->MarkerPoint[i].uNameHash == uName)
				{
					pxAttachment->m_iMarkerPointIndex = i;
					break;
				}
		}
	}
	// Pose and box were blended for the previous skeleton, so both stamps are cleared to force a
	// new evaluation even if one already ran this frame.
	m_uFrameOfLastBoneUpdate = kuNoFrame;
	m_uFrameOfLastBoundingBoxUpdate = kuNoFrame;
}

void Kelvo_Animation::SetSkin(const char* szSkinName) { SetSkin(Kelvo_GetHashID(szSkinName)); }

void Kelvo_Animation::UnlinkAllAnimations(bool bDeleteOnUnlink)
{
	while (m_pxFirstAttachment)
	{
		Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment;
		pxAttachment->UnlinkAttachment(bDeleteOnUnlink);
		if (m_pxFirstAttachment == pxAttachment) // not found in the list: cannot happen for the head
			break;
	}
}

void Kelvo_Animation::Update(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, f32 fTime,
							 u32 uRenderFlags)
{
	// The order decides whether the controllers already include this frame's time when the model
	// is drawn, or are drawn first and advanced for the next frame.
	if (TimersUpdatedBeforeRender)
	{
		UpdateTimers(fTime, false);
		Render(xPosition, xOrientation, uRenderFlags);
	}
	else
	{
		Render(xPosition, xOrientation, uRenderFlags);
		UpdateTimers(fTime, false);
	}
	// A second Update in the same frame still renders again, but goes no further than this, so its
	// sounds are not repeated.
	if (m_uSoundFrameStamp == CurrentFrame())
		return;
	if (!(uRenderFlags & kuRenderFlagNoSounds))
		PlaySoundsForLastFrame();
	m_uSoundFrameStamp = CurrentFrame();
}

void Kelvo_Animation::UpdateTimers(f32 fTime, bool bIgnoreTimerFrameStamp)
{
	if (!bIgnoreTimerFrameStamp && FrameNumberStamp == CurrentFrame())
		return;
	// Stamped even when the caller ignores the stamp, so an ordinary call later in the same frame
	// does not advance the controllers again.
	FrameNumberStamp = CurrentFrame();
	// -1.0 is an exact marker value, not a duration. It is resolved here so that the controllers
	// and the attachments receive the same time.
	if (fTime == -1.0f)
		fTime = Kelvo_Timers::s_fGameTime;
	if (m_xRootControllerGroup.IsActive())
		m_xRootControllerGroup.UpdateTimers(fTime, bIgnoreTimerFrameStamp);
	for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;)
	{
		// The next link is read first because the attachment may be deleted before the loop steps
		// on.
		Kelvo_AnimationAttachment* pxNext = pxAttachment->m_pxNextAttachment;
		pxAttachment->Update(fTime, bIgnoreTimerFrameStamp);
		if (pxAttachment->NeedsDeleting())
			pxAttachment->UnlinkAttachment(true);
		pxAttachment = pxNext;
	}
}

void Kelvo_Animation::Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, u32 uRenderFlags)
{
	if (m_pxLightingSolution)
		m_pxLightingSolution->m_bDynamicValid = false;
	// Must come before m_xPosition is overwritten, as it compares the new place with that of the
	// last render. The limit is a squared distance, so it stands for 0.01 units: a move of 0.005
	// keeps the cached ground, one of 0.02 drops it.
	if ((m_usAllBitFlags & kusHeightAboveGroundValid) && (xPosition - m_xPosition).MagnitudeSquared() >= 0.0001f)
		m_usAllBitFlags &= u16(~kusHeightAboveGroundValid);
	m_xPosition = xPosition;
	m_xOrient.FromMatrix(xOrientation);
	// The model's own flags are merged into the local render flags, which are also handed to the
	// attachments below, so a model without a shadow passes that on to what it carries.
	if (m_usAllBitFlags & kusNeverHasShadow)
		uRenderFlags |= kuRenderFlagNoShadow;
	if (m_usAllBitFlags & kusNeverUseFrustumTest)
		uRenderFlags |= kuRenderFlagNoFrustumTest;
	Kelvo_Hierarchy_System::RenderAnimation(this, xPosition, xOrientation, uRenderFlags);
	for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
	{
		// The flag describes this model's bones, so it is removed once the model itself has been
		// handed over and before the attachments see the flags.
		uRenderFlags &= ~kuRenderFlagBonesInWorldspace;
		pxAttachment->Render(uRenderFlags);
	}
}

bool Kelvo_Animation::HasBones() const { return Skin && Skin->NumberOfBones > 0 && Skin->BoneRestPose; }

// The stamp records a frame but no bone range, so the first call in a frame settles which bones
// are blended. UpdateBoundingBox, for one, asks for the full range, 0 to the bone count less one.
void Kelvo_Animation::UpdateBoneData(u32 uFirstBone, u32 uLastBone)
{
	if (!HasBones())
		return;
	if (m_uFrameOfLastBoneUpdate == CurrentFrame())
		return;
	if (m_xRootControllerGroup.IsActive())
		m_xRootControllerGroup.BlendBoneData(*Skin, uFirstBone, uLastBone, 1.0f, nullptr);
	// Stamped with an inactive root as well; the store then simply keeps the pose it had.
	m_uFrameOfLastBoneUpdate = CurrentFrame();
	// Bent once, straight after the blend: bending again would turn the same pose twice.
	if (m_bPosable && uLastBone == u32(Skin->NumberOfBones - 1))
		UpdatePosableBones();
}

// The blend is guarded by the stamp, but the sphere is worked out on each call, because the
// position and orientation passed in may differ between calls within a frame.
void Kelvo_Animation::UpdateBoundingBox(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	Kelvo_Hierarchy_Tween& rxStore = m_xRootControllerGroup.m_xTweenStore;
	if (HasBones() && m_uFrameOfLastBoundingBoxUpdate != CurrentFrame())
	{
		if (m_xRootControllerGroup.IsActive())
			m_xRootControllerGroup.BlendBoundingBox(*Skin, 1.0f, nullptr);
		m_uFrameOfLastBoundingBoxUpdate = CurrentFrame();
	}
	// The cheap path: without bones, without the flag or without section boxes, the sphere comes
	// from the blended box and the attachments do not enlarge it.
	if (!HasBones() || !(m_usAllBitFlags & kusCalculateBSUsingBones) || !Skin->m_pxSectionBoundingBoxData)
	{
		SphereFromBox(rxStore.m_xBoundingBox, xPosition, xOrientation, m_xBSCentre, m_fBSRadius);
		return;
	}
	const s32 iBones = Skin->NumberOfBones;
	// The order matters: the pose has to be blended before the workspace is filled from it, and
	// the loop below reads just the workspace.
	UpdateBoneData(0, u32(iBones - 1));
	UpdateBoneWorkspace(rxStore, xPosition, xOrientation);
	Kelvo_Bounding_Box xUnion;
	bool bAny = false;
	for (s32 i = 0; i < iBones; ++i)
	{
		// A collision mesh's box is preferred to the section box; a bone with neither adds nothing
		// to the union.
		const Kelvo_Bounding_Box* pxBox = nullptr;
		const Kelvo_CollisionMesh* pxMesh = Skin->SectionData ? Skin->SectionData[i].m_pxCollisionMesh : nullptr;
		if (pxMesh)
			pxBox = &pxMesh->m_xBoundingBox;
		else if (Skin->m_pxSectionBoundingBoxData[i].IsValid())
			pxBox = &Skin->m_pxSectionBoundingBoxData[i].m_xBB;
		if (!pxBox)
			continue;
		Kelvo_Bounding_Box xWorld;
		// The box is first rotated about the bone's origin into an axis-aligned box, then shifted
		// by the bone's position.
		xWorld.FromOBB(*pxBox, g_xBoneOrientationWorkspace[i], false);
		const Kelvo_Vector_3& xAt = g_xBonePositionWorkspace[i];
		xWorld = Kelvo_Bounding_Box(xWorld.MinX + xAt.x, xWorld.MaxX + xAt.x, xWorld.MinY + xAt.y, xWorld.MaxY + xAt.y,
									xWorld.MinZ + xAt.z, xWorld.MaxZ + xAt.z);
		// The first box is taken as it is, since the union has no meaningful extents to compare
		// with until then.
		if (!bAny)
			xUnion = xWorld;
		else
			xUnion = Kelvo_Bounding_Box(std::min(xUnion.MinX, xWorld.MinX), std::max(xUnion.MaxX, xWorld.MaxX),
										std::min(xUnion.MinY, xWorld.MinY), std::max(xUnion.MaxY, xWorld.MaxY),
										std::min(xUnion.MinZ, xWorld.MinZ), std::max(xUnion.MaxZ, xWorld.MaxZ));
		bAny = true;
	}
	if (!bAny)
		SphereFromBox(rxStore.m_xBoundingBox, xPosition, xOrientation, m_xBSCentre, m_fBSRadius);
	else // the union is in the world already
		SphereFromBox(xUnion, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), m_xBSCentre,
					  m_fBSRadius);
	// The sphere members are passed as the values to enlarge, so each attachment starts from the
	// result of the one before it.
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
		pxAttachment->UpdateBoundingSphere(m_xBSCentre, m_fBSRadius);
}

u32 Kelvo_Animation::GetFlagsForAllAnimsLastFrame() const
{
	if (!m_xRootControllerGroup.IsActive())
		return 0;
	u32 uFlags = 0;
	// The walk only marks the registry as being walked.
	const_cast<Kelvo_TemplateHashTree<Kelvo_AnimationController_Animation*>&>(m_xControllerAnimationContainer)
		.Traverse([&uFlags](u32, Kelvo_AnimationController_Animation** ppxController) {
			if ((*ppxController)->IsActive())
				uFlags |= u32((*ppxController)->GetFlagsForLastFrame());
		});
	return uFlags;
}

void Kelvo_Animation::PlaySoundsForLastFrame() const
{
	if (Skin && m_xRootControllerGroup.IsActive())
		const_cast<Kelvo_TemplateHashTree<Kelvo_AnimationController_Animation*>&>(m_xControllerAnimationContainer)
			.Traverse([](u32, Kelvo_AnimationController_Animation** ppxController) {
				if ((*ppxController)->IsActive())
					(*ppxController)->PlaySoundsForLastFrame();
			});
	// Carried models are visited even if this one has no skin or an inactive root. Their sound
	// stamps are neither read nor set.
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
		if (const Kelvo_Animation* pxChild = pxAttachment->GetAttachedAnimation())
			pxChild->PlaySoundsForLastFrame();
}

// The order sets the priority: this skin's definition hides one with the same ID further down, and
// each carried model is searched whole before the next attachment.
const Kelvo_Hierarchy_Sound* Kelvo_Animation::GetSoundPropertiesFromAnimSoundID(s32 iAnimSoundID) const
{
	if (Skin)
		if (const Kelvo_Hierarchy_Sound* pxSound = Skin->GetSoundPropertiesFromAnimSoundID(iAnimSoundID))
			return pxSound;
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
		if (const Kelvo_Animation* pxChild = pxAttachment->GetAttachedAnimation())
			if (const Kelvo_Hierarchy_Sound* pxSound = pxChild->GetSoundPropertiesFromAnimSoundID(iAnimSoundID))
				return pxSound;
	return nullptr;
}

void Kelvo_Animation::PlaySound(s32 iSoundID, const Kelvo_Hierarchy_Anim& xAnimation, const Kelvo_Vector_3& xPosition) const
{
	const Kelvo_Hierarchy_Sound* pxSound = GetSoundPropertiesFromAnimSoundID(iSoundID);
	if (!pxSound)
		pxSound = xAnimation.GetSoundPropertiesFromAnimSoundID(iSoundID);
	if (!pxSound)
		return;
	// The event and the one-shot are independent: a sound that has both plays both, and one whose
	// event is skipped can still play its one-shot.
	Kelvo_Sound_Requests& rxSounds = *Kelvo_Sound_Requests::s_pxRequests;
	bool bEndless = false;
	// An endless event is never started from an animation: nothing would stop it.
	if (pxSound->m_uSoundEvent != 0 && rxSounds.FindEvent(pxSound->m_uSoundEvent, bEndless) && !bEndless)
		rxSounds.PlayEvent(pxSound->m_uSoundEvent, xPosition, 1.0f);
	const u32 uSoundID = rxSounds.GetSoundIDFromHash(pxSound->m_uSoundHash);
	if (uSoundID == 0)
		return;
	// The request may leave another camera selected, so the index is remembered and put back if it
	// changed.
	const u32 uCamera = Kelvo_Camera::s_uCameraIndex;
	rxSounds.PlayOneShotSound(uSoundID, xPosition, pxSound->m_fOuterRadius, pxSound->m_fInnerRadius, pxSound->m_fVolume,
							  pxSound->m_fPitch);
	if (Kelvo_Camera::s_uCameraIndex != uCamera)
		Kelvo_Camera::SetCameraIndex(uCamera);
}

// The column is raised for the attachments and lowered again, while the row stays advanced for the
// caller. Starting at (2, 5), a model with one attachment that carries no model prints at (2, 5)
// and (3, 6) and returns with column 2 and row 7.
void Kelvo_Animation::PrintDebugInfo(u32& uCol, u32& uRow) const
{
	if (Skin)
		Kelvo_DebugText::AddTextBlock(uCol, uRow, 0xFFFFFFFF, 0, "%s", Skin->Name.Buffer ? Skin->Name.Buffer : "");
	else
		Kelvo_DebugText::AddTextBlock(uCol, uRow, 0xFFFFFFFF, 0, "<missing skin>");
	++uRow;
	++uCol;
	for (const Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
	{
		if (const Kelvo_Animation* pxChild = pxAttachment->GetAttachedAnimation())
			pxChild->PrintDebugInfo(uCol, uRow);
		else
			Kelvo_DebugText::AddTextBlock(uCol, uRow++, 0xFFFFFFFF, 0, "<not a skin>");
	}
	--uCol;
}

void Kelvo_Animation::UpdateBoneWorkspace(const Kelvo_Hierarchy_Tween& xTweenStore, const Kelvo_Vector_3& xPosition,
										  const Kelvo_Matrix_3x3& xOrientation) const
{
	if (!Skin || !xTweenStore.m_pxPosition)
		return;
	// The smaller count is used so that neither the skin's parent table nor the store is read past
	// its end.
	const s32 iBones = std::min<s32>(Skin->NumberOfBones, s32(xTweenStore.GetNumberOfBones()));
	const bool bInWorld = xTweenStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace);
	for (s32 i = 0; i < iBones; ++i)
	{
		const Kelvo_Hierarchy_Bone_RestFrame& rxBone = xTweenStore.m_pxPosition[i];
		Kelvo_Matrix_3x3 xBoneMatrix;
		rxBone.Quat.ToMatrix(xBoneMatrix);
		// A pose already in the world is copied out unchanged; the position and orientation
		// arguments are not used for it.
		if (bInWorld)
		{
			g_xBonePositionWorkspace[i] = rxBone.Position;
			g_xBoneOrientationWorkspace[i] = xBoneMatrix;
			continue;
		}
		// Bone 0 hangs on the model's placement. The others read their parent's entry from the
		// workspace, so a parent must have a lower index than its children, or the entry would be
		// left over from earlier use.
		const Kelvo_Vector_3& xParentPosition = i == 0 ? xPosition : g_xBonePositionWorkspace[Skin->ParentBone[i]];
		const Kelvo_Matrix_3x3& xParentOrientation = i == 0 ? xOrientation : g_xBoneOrientationWorkspace[Skin->ParentBone[i]];
		g_xBonePositionWorkspace[i] = rxBone.Position * xParentOrientation + xParentPosition;
		g_xBoneOrientationWorkspace[i] = xParentOrientation * xBoneMatrix;
	}
}

// Adding at the front makes the newest attachment the first one visited. The attachment must not
// be in a list already, because its next link is overwritten.
void Kelvo_Animation::AddAttachment(Kelvo_AnimationAttachment* pxAttachment)
{
	pxAttachment->m_pxParentAnimation = this;
	pxAttachment->m_pxNextAttachment = m_pxFirstAttachment;
	m_pxFirstAttachment = pxAttachment;
}

bool Kelvo_Animation::UnlinkAnimation(Kelvo_Animation* pxChild)
{
	if (!pxChild)
		return false;
	for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment;
		 pxAttachment = pxAttachment->m_pxNextAttachment)
	{
		Kelvo_Animation* pxCarried = pxAttachment->GetAttachedAnimation();
		if (!pxCarried)
			continue;
		if (pxCarried == pxChild)
		{
			// Returns straight after unlinking, as the attachment may be gone and its next link
			// must not be read.
			pxAttachment->UnlinkAttachment();
			return true;
		}
		if (pxCarried->UnlinkAnimation(pxChild))
			return true;
	}
	return false;
}

u32 Kelvo_Animation::GetRootParentEntityGUID() const
{
	const Kelvo_Animation* pxRoot = this;
	while (pxRoot->m_pxParent)
		pxRoot = pxRoot->m_pxParent;
	return pxRoot->ParentEntityGuid;
}

// On success the registry and the parent group both know the controller; on failure the blend is
// deleted here, so the caller must not use it again after a null result.
template <class Controller, class Make>
Controller* Kelvo_Animation::Create(Kelvo_TemplateHashTree<Controller*>& rxRegistry, u32 uControllerHash, u32 uInitialFlags,
									Kelvo_AnimationBlend* pxBlend, Kelvo_AnimationController_Group* pxParentGroup, Make&& fnMake)
{
	u32 uHash = uControllerHash;
	// Checked first because a new entry must not be added while the registry is being walked.
	bool bFree = !rxRegistry.IsTraversalInProgress();
	if (bFree && (uInitialFlags & KELVO_ANIMATIONCONTROLLER_FLAG_UNIQUE_HASH))
	{
		// Counts up to the first unused hash: with 5 and 6 taken, a request for 5 gets 7. After
		// 0xFFFFFFFF the count continues at 1, so the flagged path does not hand out 0.
		for (uHash = uHash ? uHash : 1; rxRegistry.GetDataByHash(uHash, false); uHash = uHash + 1 ? uHash + 1 : 1)
		{
		}
	}
	else if (bFree)
		bFree = !rxRegistry.GetDataByHash(uHash, false);
	Controller* pxController = bFree ? fnMake(uHash) : nullptr;
	// Reached with null when the hash was refused, and with a new controller if the registry would
	// not take it; deleting a null pointer does nothing, so one exit serves both.
	if (!pxController || !rxRegistry.Add(uHash, pxController))
	{
		delete pxController;
		delete pxBlend;
		return nullptr;
	}
	// Set before the controller joins the group, so the group receives one that already knows its
	// model.
	pxController->m_pxKelvoAnimation = this;
	Kelvo_AnimationController_Group& rxParent = pxParentGroup ? *pxParentGroup : m_xRootControllerGroup;
	rxParent.AddChildController(*pxController, pxBlend);
	return pxController;
}

Kelvo_AnimationController_Group* Kelvo_Animation::CreateControllerGroup(u32 uControllerHash, u32 uInitialFlags, u32 uPriority,
																		Kelvo_AnimationBlend* pxBlend,
																		Kelvo_AnimationController_Group* pxParentGroup)
{
	// The lambda gets the hash that Create settled on, which may differ from uControllerHash when
	// a unique one was asked for.
	return Create(m_xControllerGroupContainer, uControllerHash, uInitialFlags, pxBlend, pxParentGroup,
				  [&](u32 uHash) { return new Kelvo_AnimationController_Group(uHash, uInitialFlags, uPriority); });
}

Kelvo_AnimationController_Animation* Kelvo_Animation::CreateControllerAnimation(u32 uControllerHash, u32 uInitialFlags,
																				u32 uPriority, u32 uAnimationHash,
																				Kelvo_AnimationBlend* pxBlend,
																				Kelvo_AnimationController_Group* pxParentGroup)
{
	return Create(m_xControllerAnimationContainer, uControllerHash, uInitialFlags, pxBlend, pxParentGroup,
				  [&](u32 uHash)
				  { return new Kelvo_AnimationController_Animation(uHash, uInitialFlags, uPriority, uAnimationHash); });
}

Kelvo_AnimationController_Group& Kelvo_Animation::ParentOf(const Kelvo_AnimationController& rxController)
{
	Kelvo_AnimationController_Group* const* ppxParent =
		m_xControllerGroupContainer.GetDataByHash(rxController.m_uParentControllerHash, false);
	// Create does not register the root group, so a controller whose parent hash finds no entry is
	// taken to hang directly on the root.
	return ppxParent ? **ppxParent : m_xRootControllerGroup;
}

bool Kelvo_Animation::DestroyController(u32 uControllerHash)
{
	if (Kelvo_AnimationController_Group* const* ppxGroup = m_xControllerGroupContainer.GetDataByHash(uControllerHash, false))
		return ParentOf(**ppxGroup).DestroyChildController(*ppxGroup);
	Kelvo_AnimationController_Animation* const* ppxController = m_xControllerAnimationContainer.GetDataByHash(uControllerHash, false);
	// An unknown hash gives false without touching the tree.
	return ppxController && ParentOf(**ppxController).DestroyChildController(*ppxController);
}

