#pragma once
// Attachments hang something on an animated model: another model, an effect or a corona. The parent
// keeps its attachments in a singly linked list, newest first; each attachment keeps its parent, its
// marker point (or, for the bone-relative kinds, its bone with an offset and a rotation), an id chosen
// by its owner, a cached location and the render flags it adds to and takes from the parent's. The
// list does not own its entries by itself: an attachment marked to be deleted when unlinked ends with
// its unlink, any other lives on for whoever made it.
//
// The cached location is refreshed for every attachment of a parent at once (the parent's
// UpdateAttachmentLocations), at most once per bone evaluation of the parent: a read compares the
// cache's frame stamp with the parent's and refreshes only when they differ. The cache is relative to
// the parent's model space, or in the world when it was made from world-space bones (or set from
// outside through the override flags).
//
// The base class answers every question with "nothing here": no carried model, no sphere, nothing
// to draw or update. The model-carrying kinds are declared here; the effect and corona kinds in
// Kelvo_AnimationAttachment_Effects.h.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_Animation;
class Kelvo_Hierarchy_Skin;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Shadow;
struct Kelvo_Hierarchy_Bone_RestFrame;

class Kelvo_AnimationAttachment
{
public:
	// m_uRenderFlagsToAdd: the attached model is not drawn with its parent.
	static constexpr u32 kuRenderFlagNotDrawnWithParent = 0x02000000u;
	// m_uCachedFrameStamp: the cache has never been filled, or must be filled again.
	static constexpr u32 kuCacheInvalid = 0xFFFFFFFEu;

	// Unlinked, no marker, id 0, every flag clear.
	Kelvo_AnimationAttachment() = default;
	// The copy a clone starts from: unlinked with a stale cache, keeping the marker, id, cached
	// orientation, render flags and every flag but the line-of-sight one.
	explicit Kelvo_AnimationAttachment(const Kelvo_AnimationAttachment* pxSource);
	virtual ~Kelvo_AnimationAttachment() = default;
	Kelvo_AnimationAttachment(const Kelvo_AnimationAttachment&) = delete;
	Kelvo_AnimationAttachment& operator=(const Kelvo_AnimationAttachment&) = delete;

	// Links to the parent's first marker of the name (hash); a parent lacking it passes the link on to
	// the models it carries, depth first, and the attachment then sits in that model's list. Found
	// nowhere: false, and with bDelete the attachment deletes itself.
	virtual bool LinkAttachment(Kelvo_Animation* pxParent, const char* szMarkerName, bool bDelete);
	virtual bool LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete);
	// Leaves the parent's list (nothing when unlinked or not found there); an attachment marked to be
	// deleted when unlinked then deletes itself.
	virtual void UnlinkAttachment();
	// Only kinds held relative to a bone can be.
	virtual bool LinkAttachment_BoneRelative(Kelvo_Animation*, const Kelvo_Vector_3&, const Kelvo_Quat&, int, bool)
	{
		return false;
	}
	virtual bool NeedsDeleting() const { return false; }
	virtual bool LOSTest(const Kelvo_Vector_3&, Kelvo_Matrix_3x3, const Kelvo_LOS_InputData*, Kelvo_LOS_OutputData*) const
	{
		return false;
	}
	// A copy of this attachment and, behind it, of the rest of its list, for a new parent; the copies
	// are in no list yet (the caller keeps the head).
	virtual Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const;
	virtual Kelvo_Animation* GetAttachedAnimation() const { return nullptr; }
	virtual void Update(f32, bool) {}
	virtual void SetAlpha(f32, bool) {}
	virtual void SetRGB(f32, f32, f32, bool) {}
	// The bone of its marker in the parent's skin; -1 when unlinked, without a skin or marker.
	virtual s32 GetBoneID() const;
	// Refreshes the cache from the parent's bone frames (model-space, or world-space with bWorld);
	// false leaves it stale.
	virtual bool UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames, const Kelvo_Hierarchy_Skin* pxSkin,
									  bool bWorld) const;
	virtual void Render(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, u32) {}
	virtual void RenderShadow(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, u32) {}
	virtual void RenderShadow(Kelvo_Shadow&, const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, u32) const {}
	virtual bool GetBoundingSphere(Kelvo_Vector_3&, f32&) const { return false; }
	virtual void OnParentDeletion() {}
	// Whether the attached object is shared with the attachment it was cloned from, so that a copied
	// model's clone must never destroy it.
	virtual bool SharesAttachedObject() const { return false; }

	// With true the attachment is marked to be deleted by the unlink (false keeps the mark as it is).
	void UnlinkAttachment(bool bDelete);
	void SetID(int iID) { m_iID = iID; }
	// The cached location, refreshed first when the parent's bones were evaluated since: in the space
	// of the cache, relative to the parent's model space, or in the world. False while unlinked or
	// while the cache cannot be refreshed; null outputs are not written.
	bool GetPosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const;
	bool GetParentRelativePosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const;
	bool GetWorldRelativePosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const;
	// From now on the orientation is this world orientation; the next read refreshes the position.
	void SetWorldRelativeOrientation(const Kelvo_Quat& xOrient);
	// Grows the sphere to take in the attachment's own: when the attachment reaches past it, the centre
	// moves half way towards the attachment's centre and the radius becomes the mean of the old radius
	// and the attachment's reach.
	void UpdateBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const;
	// Draws the attachment where it hangs in the world, with the parent's render flags less those it
	// removes and with those it adds; nothing while the location cannot be read.
	void Render(u32 uRenderFlags);

	Kelvo_Animation* m_pxParentAnimation = nullptr;
	Kelvo_AnimationAttachment* m_pxNextAttachment = nullptr;
	s32 m_iMarkerPointIndex = -1;
	s32 m_iID = 0;
	// The cache, written by the refreshes that every read may trigger.
	mutable Kelvo_Vector_3 m_xCachedPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	mutable Kelvo_Quat m_xCachedOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	mutable u32 m_uCachedFrameStamp = kuCacheInvalid;
	bool m_uDeleteWhenUnlinked = false;
	bool m_uDeleteAttachedObjectWithParent = false;
	bool m_uCanBeTestedForLOS = false;
	bool m_uWorldOrientOverride = false;
	bool m_uWorldPosOverride = false;
	mutable bool m_uWorldRelative = false;
	u32 m_uRenderFlagsToAdd = 0;
	u32 m_uRenderFlagsToRemove = 0;

protected:
	// Puts the attachment at the front of the parent's list.
	void JoinList(Kelvo_Animation* pxParent, bool bDelete);
	// Stores a refreshed location (each part unless overridden from outside) and stamps the cache with
	// the parent's bone evaluation.
	void StoreCache(const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrient, bool bWorld) const;
	// The marker refresh of the base kind.
	bool UpdateMarkerCache(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames, const Kelvo_Hierarchy_Skin* pxSkin,
						   bool bWorld) const;
	// The cache current: false without a parent or when the refresh did not reach this attachment.
	bool RefreshCache() const;
	// The next attachments' clones behind this clone, for the new parent.
	void CloneRest(Kelvo_AnimationAttachment* pxCopy, Kelvo_Animation* pxNewParent) const;
};

// Held to a bone of the parent at an offset and a rotation in the bone's frame. Only the kinds built
// on it are ever made.
class Kelvo_AnimationAttachment_BoneRelative : public Kelvo_AnimationAttachment
{
public:
	Kelvo_AnimationAttachment_BoneRelative() = default;
	// A clone's start: the base copy with the same bone, offset and rotation.
	explicit Kelvo_AnimationAttachment_BoneRelative(const Kelvo_AnimationAttachment_BoneRelative* pxSource);

	// Stores the bone as given; a bone outside the parent's skin gives no location.
	bool LinkAttachment_BoneRelative(Kelvo_Animation* pxParent, const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation,
									 int iBone, bool bDelete) override;
	// Held by a bone only: a marker link is refused (and with bDelete the attachment deletes itself).
	bool LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete) override;
	using Kelvo_AnimationAttachment::LinkAttachment;
	s32 GetBoneID() const override { return m_iBoneID; }
	bool UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames, const Kelvo_Hierarchy_Skin* pxSkin,
							  bool bWorld) const override;
	virtual const Kelvo_Vector_3& GetBoneRelativePosition() const { return m_xBoneRelativePosition; }
	virtual const Kelvo_Quat& GetBoneRelativeOrientation() const { return m_xBoneRelativeOrientation; }

	s32 m_iBoneID = -1;
	Kelvo_Vector_3 m_xBoneRelativePosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Quat m_xBoneRelativeOrientation = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
};

// What the kinds that carry a model share, over the base they hang by (a marker or a bone): the model
// follows the attachment, is drawn, tested, coloured and sized through it, and hangs on the
// attachment's parent while linked. A model made by cloning is owned by its attachment.
template <class Base> class Kelvo_AnimationAttachment_Carrying : public Base
{
public:
	~Kelvo_AnimationAttachment_Carrying() override;

	void UnlinkAttachment() override;
	using Kelvo_AnimationAttachment::UnlinkAttachment;
	bool LOSTest(const Kelvo_Vector_3& xPosition, Kelvo_Matrix_3x3 xMatrix, const Kelvo_LOS_InputData* pxInput,
				 Kelvo_LOS_OutputData* pxOutput) const override;
	Kelvo_Animation* GetAttachedAnimation() const override { return m_pxAnimation; }
	void SetAlpha(f32 fAlpha, bool bSetAttachments) override;
	void SetRGB(f32 fR, f32 fG, f32 fB, bool bSetAttachments) override;
	void Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix, u32 uRenderFlags) override;
	using Kelvo_AnimationAttachment::Render;
	void RenderShadow(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix, u32 uRenderFlags) override;
	using Kelvo_AnimationAttachment::RenderShadow;
	bool GetBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const override;
	// With m_uDeleteAttachedObjectWithParent the model goes with the parent.
	void OnParentDeletion() override;

	Kelvo_Animation* m_pxAnimation = nullptr;
	bool m_bShouldDeleteAnimation = false; // the attachment deletes its model when it goes (a clone's copy)

protected:
	explicit Kelvo_AnimationAttachment_Carrying(Kelvo_Animation* pxAnimation) : m_pxAnimation(pxAnimation) {}
	// A clone's start: the source's base copy carrying pxModel, the source's model copied, which it owns.
	Kelvo_AnimationAttachment_Carrying(const Base* pxSource, Kelvo_Animation* pxModel);
	// A link of the model refused before it is tried: a model hangs on one parent at a time and never,
	// however far up, on itself. Links come from messages too, so such a link is refused (the attachment
	// deleted with bDelete), not trusted.
	bool Refuses(Kelvo_Animation* pxParent, bool bDelete);
	// After a successful link the model hangs on the attachment's parent.
	bool Carried(bool bLinked);
	// Adds the model's root motion of the frame to the cache, in the attachment's frame.
	void ApplyMovementOffset() const;
};

extern template class Kelvo_AnimationAttachment_Carrying<Kelvo_AnimationAttachment>;
extern template class Kelvo_AnimationAttachment_Carrying<Kelvo_AnimationAttachment_BoneRelative>;

// A model hung on a marker, moved by its own root motion unless told otherwise. With bDeleteWithParent
// the model is deleted when its parent goes.
class Kelvo_AnimationAttachment_Animation : public Kelvo_AnimationAttachment_Carrying<Kelvo_AnimationAttachment>
{
public:
	Kelvo_AnimationAttachment_Animation(Kelvo_Animation* pxAnimation, bool bDeleteWithParent);

	bool LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete) override;
	using Kelvo_AnimationAttachment::LinkAttachment;
	// A plain marker attachment carrying a copy of the model, also for the sticky kind.
	Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const override;
	void Update(f32 fTime, bool bIgnoreTimerFrameStamp) override;
	bool UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames, const Kelvo_Hierarchy_Skin* pxSkin,
							  bool bWorld) const override;
	// The carried model's skin.
	virtual void SetSkin(u32 uHashSkin);

	bool m_bUseMovementOffset = true;
	f32 m_fUpdateTimeOverride = -1.0f; // the next update's time step when not negative

protected:
	Kelvo_AnimationAttachment_Animation(const Kelvo_AnimationAttachment* pxSource, Kelvo_Animation* pxModel)
		: Kelvo_AnimationAttachment_Carrying(pxSource, pxModel)
	{
		m_uCanBeTestedForLOS = true;
	}
};

// A model on a marker placed so that a point fixed to one of its bones stays on the marker: in model
// space it keeps the rotation it had against the parent at its first update, in world space it takes
// the marker's orientation.
class Kelvo_AnimationAttachment_Sticky : public Kelvo_AnimationAttachment_Animation
{
public:
	// xBoneOffset: the sticking point in the world, turned into the bone's frame at the first update
	// that can locate the bone.
	Kelvo_AnimationAttachment_Sticky(Kelvo_Animation* pxAnimation, bool bDeleteWithParent, unsigned int uStickyBone,
									 const Kelvo_Vector_3& xBoneOffset);

	void Update(f32 fTime, bool bIgnoreTimerFrameStamp) override;
	bool UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames, const Kelvo_Hierarchy_Skin* pxSkin,
							  bool bWorld) const override;

	u16 m_uStickyBoneID;
	bool m_bHasRotation = false;
	bool m_bHasBoneOffset = false;
	Kelvo_Vector_3 m_xBoneOffset;
	Kelvo_Quat m_xRotation = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
};

// A model held to a bone at an offset and a rotation, always moved by its root motion.
class Kelvo_AnimationAttachment_BoneRelativeAnimation : public Kelvo_AnimationAttachment_Carrying<Kelvo_AnimationAttachment_BoneRelative>
{
public:
	Kelvo_AnimationAttachment_BoneRelativeAnimation(Kelvo_Animation* pxAnimation, bool bDeleteWithParent, bool bCanBeTestedForLOS);

	bool LinkAttachment_BoneRelative(Kelvo_Animation* pxParent, const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation,
									 int iBone, bool bDelete) override;
	// The same bone, offset and rotation with a copy of the model.
	Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const override;
	void Update(f32 fTime, bool bIgnoreTimerFrameStamp) override;
	bool UpdateCachedPosition(const Kelvo_Hierarchy_Bone_RestFrame* pxFrames, const Kelvo_Hierarchy_Skin* pxSkin,
							  bool bWorld) const override;

protected:
	using Kelvo_AnimationAttachment_Carrying::Kelvo_AnimationAttachment_Carrying;
};
