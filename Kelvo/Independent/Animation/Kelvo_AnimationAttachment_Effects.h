#pragma once
// Attachments that place an effect or a corona: a corona on a marker, positioned whenever the parent
// draws it; an engine particle effect on a marker or held to a bone, moved to the attachment's place
// on every update and started on the first one that can read it when the attachment made the effect.
// Effects and coronas are looked up by id or handle on every use, so a vanished one is just not found.
//
// Cloned effect attachments share one effect: a clone never destroys it. A corona clone makes a
// corona of its own, which it destroys when it goes.
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"

class Kelvo_PFX_Effect;

class Kelvo_AnimationAttachment_Corona : public Kelvo_AnimationAttachment
{
public:
	Kelvo_AnimationAttachment_Corona(int iCoronaHandle, bool bDeleteWithParent);
	~Kelvo_AnimationAttachment_Corona() override;

	Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const override;
	void Render(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xMatrix, u32 uRenderFlags) override;
	using Kelvo_AnimationAttachment::Render;
	void OnParentDeletion() override;

	s32 m_iCoronaHandle;
	bool m_bOwnsCorona = false; // a clone's corona, made for it and destroyed with it

protected:
	explicit Kelvo_AnimationAttachment_Corona(const Kelvo_AnimationAttachment_Corona* pxSource);
};

// What the particle-effect kinds share: the effect's id and two flags.
struct Kelvo_AnimationAttachment_EffectLink
{
	// Deleted once the effect has finished; not started by the attachment.
	explicit Kelvo_AnimationAttachment_EffectLink(u32 uEffectGuid) : m_uEffectGuid(uEffectGuid) {}
	// A clone's: the same effect, shared; deleted when it has finished, never started again.
	explicit Kelvo_AnimationAttachment_EffectLink(const Kelvo_AnimationAttachment_EffectLink* pxSource)
		: m_uEffectGuid(pxSource->m_uEffectGuid)
	{
	}

	// The live effect (any kind), or null.
	Kelvo_PFX_Effect* Find() const;
	// Marks the effect destroyed when asked to and it is still there.
	void DestroyIfAsked(bool bDeleteAttachedObject) const;
	// Moves an entity effect to the attachment's place in the world, and starts it when asked to.
	void Place(const Kelvo_AnimationAttachment& rxAttachment);

	u32 m_uEffectGuid;
	bool m_uDeleteWhenFinished = true;
	bool m_uStartOnFirstUpdate = false;
};

class Kelvo_AnimationAttachment_PFX : public Kelvo_AnimationAttachment, public Kelvo_AnimationAttachment_EffectLink
{
public:
	Kelvo_AnimationAttachment_PFX(unsigned int uEffectGuid, bool bDeleteWithParent);
	// Makes its own effect of the template, with the creation flags and 0x020F, at the origin, started
	// at the first update that can read the attachment's place; the effect goes with the attachment.
	Kelvo_AnimationAttachment_PFX(unsigned int uTemplateHash, unsigned short usFlags);
	~Kelvo_AnimationAttachment_PFX() override;

	bool NeedsDeleting() const override;
	Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const override;
	void Update(f32 fTime, bool bIgnoreTimerFrameStamp) override;
	bool SharesAttachedObject() const override { return true; }

protected:
	explicit Kelvo_AnimationAttachment_PFX(const Kelvo_AnimationAttachment_PFX* pxSource);
};

class Kelvo_AnimationAttachment_BoneRelativePFX : public Kelvo_AnimationAttachment_BoneRelative,
												  public Kelvo_AnimationAttachment_EffectLink
{
public:
	Kelvo_AnimationAttachment_BoneRelativePFX(unsigned int uEffectGuid, bool bDeleteWithParent);
	~Kelvo_AnimationAttachment_BoneRelativePFX() override;

	bool NeedsDeleting() const override;
	Kelvo_AnimationAttachment* Clone(Kelvo_Animation* pxNewParent) const override;
	void Update(f32 fTime, bool bIgnoreTimerFrameStamp) override;
	bool SharesAttachedObject() const override { return true; }

protected:
	explicit Kelvo_AnimationAttachment_BoneRelativePFX(const Kelvo_AnimationAttachment_BoneRelativePFX* pxSource);
};
