/*
 * Creates and destroys a corona as the attachment is switched. The corona lives in the shared
 * handler and is known here by its handle, while an animation attachment linked to the actor's
 * model ties it to the marker. No Update is needed here, since the link belongs to the model.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Corona.h"

#include <new>

#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment_Effects.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

void Kelvo_Cutscene_Attachment_Corona::HandleActiveStatusChange()
{
	if (!m_bActive)
	{
		// Null when activation made nothing, for example without a texture; there is then nothing
		// to undo.
		if (!m_pxAnimationAttachment)
			return;
		// Unlinked before it is deleted, so the model keeps no pointer to it; the handle is read
		// from it before the delete too.
		m_pxAnimationAttachment->UnlinkAttachment();
		Kelvo_Corona_System::s_xHandler.DestroyCorona(m_pxAnimationAttachment->m_iCoronaHandle);
		delete m_pxAnimationAttachment;
		m_pxAnimationAttachment = nullptr;
		return;
	}
	Kelvo_Animation* pxParent = m_pxActor->GetAnimation();
	if (!pxParent || m_iTextureID == -1)
		return;
	int iHandle = Kelvo_Corona_System::s_xHandler.CreateCorona();
	// The handle is tested by looking the corona up: null means there is none to fill in.
	Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(iHandle);
	if (!pxCorona)
		return;
	pxCorona->m_fRadius = m_fSize;
	pxCorona->m_iTextureIndex = m_iTextureID;
	pxCorona->m_fRed = m_fRed;
	pxCorona->m_fGreen = m_fGreen;
	pxCorona->m_fBlue = m_fBlue;
	pxCorona->m_bOnlyDrawIfPositionSetPerFrame = true;
	pxCorona->m_bUseDirectionEffect = (m_uCoronaFlags & kuFlagDirectionEffect) != 0;
	pxCorona->m_bDoNotFadeOutWithDistance = true;
	m_pxAnimationAttachment = new (std::nothrow) Kelvo_AnimationAttachment_Corona(iHandle, true);
	if (!m_pxAnimationAttachment)
	{
		// Nothing else holds the handle yet, so the corona has to be given back here or it would
		// stay taken.
		Kelvo_Corona_System::s_xHandler.DestroyCorona(iHandle);
		return;
	}
	m_pxAnimationAttachment->LinkAttachment(pxParent, m_xMarkerName.Buffer ? m_xMarkerName.Buffer : "", false);
}
