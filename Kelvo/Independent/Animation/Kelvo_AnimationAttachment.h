#pragma once
// Attachments hang something on an animated model: another model, an effect or a corona. The parent
// keeps its attachments in a singly linked list, newest first; each attachment keeps its parent, its
// marker point, an id chosen by its owner, a cached location and the render flags it adds to and takes
// from the parent's. The list does not own its entries by itself: an attachment marked to be deleted
// when unlinked ends with its unlink, any other lives on for whoever made it.
//
// The base class answers every question with "nothing here": no carried model, no sphere, nothing
// to draw or update. Placing attachments at markers and bones and the kinds that carry effects come
// later; until then a carrying attachment is placed at its parent's pose moved by its offset, and a
// link takes the attachment to the front of the parent's list without looking the marker up.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_Animation;

class Kelvo_AnimationAttachment
{
public:
	// m_uRenderFlagsToAdd: the attached model is not drawn with its parent.
	static constexpr u32 kuRenderFlagNotDrawnWithParent = 0x02000000u;
	// m_uCachedFrameStamp: the cache has never been filled.
	static constexpr u32 kuCacheInvalid = 0xFFFFFFFEu;

	// Unlinked, no marker, id 0, every flag clear.
	Kelvo_AnimationAttachment() = default;
	// The copy a clone starts from: unlinked with a stale cache, keeping the marker, id, cached
	// orientation, render flags and every flag but the line-of-sight one.
	explicit Kelvo_AnimationAttachment(const Kelvo_AnimationAttachment* pxSource);
	virtual ~Kelvo_AnimationAttachment() = default;
	Kelvo_AnimationAttachment(const Kelvo_AnimationAttachment&) = delete;
	Kelvo_AnimationAttachment& operator=(const Kelvo_AnimationAttachment&) = delete;

	// Takes the attachment to the front of the parent's list, m_uDeleteWhenUnlinked from bDelete. False,
	// linking nothing, without a parent, when the attachment is linked already, or when its carried
	// model already hangs on one or would make a loop (the parent hanging, however far up, on it).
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
	// A copy of this attachment and, behind it, of the rest of its list, for a new parent; the copies
	// are in no list yet (the caller keeps the head).
	virtual Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const;
	virtual Kelvo_Animation* GetAttachedAnimation() const { return nullptr; }
	virtual void Update(f32, bool) {}
	virtual void SetAlpha(f32, bool) {}
	virtual void SetRGB(f32, f32, f32, bool) {}
	// The bone of its marker in the parent's skin; -1 when unlinked, without a skin or marker.
	virtual s32 GetBoneID() const;
	virtual void Render(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, u32) {}
	virtual bool GetBoundingSphere(Kelvo_Vector_3&, f32&) const { return false; }
	virtual void OnParentDeletion() {}

	// With true the attachment is marked to be deleted by the unlink (false keeps the mark as it is).
	void UnlinkAttachment(bool bDelete);
	void SetID(int iID) { m_iID = iID; }
	// Grows the sphere to take in the attachment's own: when the attachment reaches past it, the centre
	// moves half way towards the attachment's centre and the radius becomes the mean of the old radius
	// and the attachment's reach.
	void UpdateBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const;
	// Draws the attachment where it hangs, with the parent's render flags less those it removes and
	// with those it adds.
	void Render(u32 uRenderFlags);
	// Where the attachment hangs in the world: its parent's pose moved by the offset.
	bool GetWorldRelativePosition(Kelvo_Vector_3* pxPosition, Kelvo_Matrix_3x3* pxMatrix) const;

	Kelvo_Animation* m_pxParentAnimation = nullptr;
	Kelvo_AnimationAttachment* m_pxNextAttachment = nullptr;
	s32 m_iMarkerPointIndex = -1;
	s32 m_iID = 0;
	Kelvo_Vector_3 m_xCachedPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Quat m_xCachedOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	u32 m_uCachedFrameStamp = kuCacheInvalid;
	bool m_uDeleteWhenUnlinked = false;
	bool m_uDeleteAttachedObjectWithParent = false;
	bool m_uCanBeTestedForLOS = false;
	bool m_uWorldOrientOverride = false;
	bool m_uWorldPosOverride = false;
	bool m_uWorldRelative = false;
	u32 m_uRenderFlagsToAdd = 0;
	u32 m_uRenderFlagsToRemove = 0;
	// The link as asked for: the marker's name hash, the bone and the offset from the parent's pose.
	u32 m_uMarkerHash = 0;
	s32 m_iBone = -1;
	Kelvo_Vector_3 m_xOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Quat m_xRotation = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
};

// A model hung on a marker. With bDeleteWithParent the model is deleted when its parent goes.
class Kelvo_AnimationAttachment_Animation : public Kelvo_AnimationAttachment
{
public:
	Kelvo_AnimationAttachment_Animation(Kelvo_Animation* pxAnimation, bool bDeleteWithParent);
	// A clone's start: a plain model attachment (a sticky one's bone and offset are not kept) carrying
	// pxModel, the source's copy, which it deletes with its parent.
	Kelvo_AnimationAttachment_Animation(const Kelvo_AnimationAttachment_Animation* pxSource, Kelvo_Animation* pxModel);
	~Kelvo_AnimationAttachment_Animation() override;

	bool LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bDelete) override;
	void UnlinkAttachment() override;
	Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const override;
	Kelvo_Animation* GetAttachedAnimation() const override { return m_pxAnimation; }
	void OnParentDeletion() override;
	using Kelvo_AnimationAttachment::UnlinkAttachment;

	Kelvo_Animation* m_pxAnimation;
	bool m_bShouldDeleteAnimation = false; // the attachment deletes its model when it goes (a clone's copy)
};

// A model stuck to a bone at a marker, with an offset.
class Kelvo_AnimationAttachment_Sticky : public Kelvo_AnimationAttachment_Animation
{
public:
	Kelvo_AnimationAttachment_Sticky(Kelvo_Animation* pxAnimation, bool bDeleteWithParent, s32 iBone,
									 const Kelvo_Vector_3& xOffset)
		: Kelvo_AnimationAttachment_Animation(pxAnimation, bDeleteWithParent)
	{
		m_iBone = iBone;
		m_xOffset = xOffset;
	}
};
