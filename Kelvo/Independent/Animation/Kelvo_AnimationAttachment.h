#pragma once
// Attachments hang one animated model on another: on a marker of the parent model, stuck to a bone
// at a marker with an offset, or relative to a bone. The parent keeps its attachments in a list and
// carries the attached models with it.
//
// These are their least forms: an attachment keeps its model, the marker, bone and offset it was
// linked with and the render flags it adds to the attached model; the parent carries the model to its
// own pose moved by the offset (markers and bones are not placed yet). The attachment kinds,
// their placement at markers and bones and their per-frame work come with the animation instances.
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_Animation;

class Kelvo_AnimationAttachment
{
public:
	// m_uRenderFlagsToAdd: the attached model is not drawn with its parent.
	static constexpr u32 kuRenderFlagNotDrawnWithParent = 0x02000000u;

	// With bDeleteAnimation the attachment deletes its model when it goes.
	Kelvo_AnimationAttachment(Kelvo_Animation* pxAnimation, bool bDeleteAnimation);
	virtual ~Kelvo_AnimationAttachment();
	Kelvo_AnimationAttachment(const Kelvo_AnimationAttachment&) = delete;
	Kelvo_AnimationAttachment& operator=(const Kelvo_AnimationAttachment&) = delete;

	// Hangs the model on the parent at the marker: the parent takes the attachment into its list. False,
	// linking nothing, without a parent or a model, when the model already hangs on one, or when the
	// parent hangs (however far up) on the model.
	bool LinkAttachment(Kelvo_Animation* pxParent, u32 uMarkerHash, bool bUnused);

	Kelvo_Animation* m_pxAnimation;
	bool m_bDeleteAnimation;
	u32 m_uMarkerHash = 0;
	s32 m_iBone = -1;
	Kelvo_Vector_3 m_xOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Quat m_xRotation = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	u32 m_uRenderFlagsToAdd = 0;
	Kelvo_AnimationAttachment* m_pxNext = nullptr;
};

// A model hung on a marker.
class Kelvo_AnimationAttachment_Animation : public Kelvo_AnimationAttachment
{
public:
	using Kelvo_AnimationAttachment::Kelvo_AnimationAttachment;
};

// A model stuck to a bone at a marker, with an offset.
class Kelvo_AnimationAttachment_Sticky : public Kelvo_AnimationAttachment
{
public:
	Kelvo_AnimationAttachment_Sticky(Kelvo_Animation* pxAnimation, bool bDeleteAnimation, s32 iBone,
									 const Kelvo_Vector_3& xOffset)
		: Kelvo_AnimationAttachment(pxAnimation, bDeleteAnimation)
	{
		m_iBone = iBone;
		m_xOffset = xOffset;
	}
};
