/*
 * Owns a second model and links it to the carrying actor's model while active. Initialise builds
 * it from names in the cutscene's lists, HandleActiveStatusChange links and unlinks it, and Finish
 * deletes it. PreDestructionCleanup is separate from that cycle: it gives back the list entries
 * behind the skin and animation indexes.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Hierarchy.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"

namespace
{
constexpr float kfTweenDuration = 0.2f;
constexpr int kiAnimationFlags = 1;
} // namespace

void Kelvo_Cutscene_Attachment_Hierarchy::Initialise()
{
	Kelvo_Cutscene* pxCutscene = m_pxActor->Cutscene;
	// -1 means no entry. On the server, or with either index missing, no model is made, and the
	// later steps cope with the null pointer.
	if (!pxCutscene->PlaysOnServer && m_iSkinID != -1 && m_iAnimID != -1)
	{
		const Kelvo_String& rxSkin = pxCutscene->SkinNames.Entry(m_iSkinID);
		const Kelvo_String& rxAnimation = pxCutscene->AnimationNames.Entry(m_iAnimID);
		if (!rxSkin.IsEmpty() && !rxAnimation.IsEmpty())
		{
			// A model left from an earlier Initialise is reused with its skin set again, so it is
			// not leaked.
			if (!m_pxAnimation)
				m_pxAnimation = new (std::nothrow) Kelvo_Animation(rxSkin.Buffer);
			else
				m_pxAnimation->SetSkin(rxSkin.Buffer);
			// The animation is started by the hash of its name, not by its index in the list.
			if (m_pxAnimation)
				m_pxAnimation->m_xPrimaryWrapper.StartAnim2(Kelvo_GetHashID(rxAnimation.Buffer), kiAnimationFlags, kfTweenDuration, 0.0f);
		}
	}
	// Comes after the model is made, because an attachment active at start is linked from inside
	// this call.
	Kelvo_Cutscene_Attachment::Initialise();
}

void Kelvo_Cutscene_Attachment_Hierarchy::Finish()
{
	// Has to come before the delete: switching off unlinks the model from its parent, which would
	// otherwise be left with a pointer to freed memory.
	Kelvo_Cutscene_Attachment::Finish();
	delete m_pxAnimation;
	m_pxAnimation = nullptr;
}

void Kelvo_Cutscene_Attachment_Hierarchy::PreDestructionCleanup()
{
	Kelvo_Cutscene* pxCutscene = m_pxActor->Cutscene;
	if (m_iAnimID != -1)
	{
		// One index serves both the name list and the file name list, so an entry is released in
		// each. Setting the index to -1 afterwards keeps a second call from releasing it twice.
		pxCutscene->AnimationNames.ReleaseEntry(m_iAnimID);
		pxCutscene->AnimationFileNames.ReleaseEntry(m_iAnimID);
		m_iAnimID = -1;
	}
	if (m_iSkinID != -1)
	{
		pxCutscene->SkinNames.ReleaseEntry(m_iSkinID);
		pxCutscene->SkinFileNames.ReleaseEntry(m_iSkinID);
		m_iSkinID = -1;
	}
}

void Kelvo_Cutscene_Attachment_Hierarchy::InvalidateBonesUpdateFrameStamp()
{
	// Replaces the frame stamp of the last bone update with the value for no frame, so the bones
	// do not count as already updated.
	if (m_pxAnimation)
		m_pxAnimation->ForceLastBonesUpdateFrameStamp(Kelvo_Animation::kuNoFrame);
}

void Kelvo_Cutscene_Attachment_Hierarchy::HandleActiveStatusChange()
{
	if (m_xMarkerName.IsEmpty() || OnServer())
		return;
	Kelvo_Animation* pxParent = m_pxActor->GetAnimation();
	// Linking needs both models; if either is missing, the active state still changes but nothing
	// is linked.
	if (!pxParent || !m_pxAnimation)
		return;
	if (m_bActive)
		pxParent->LinkAnimation(m_pxAnimation, m_xMarkerName.Buffer, false, 0);
	else
		pxParent->UnlinkAnimation(m_pxAnimation);
}
