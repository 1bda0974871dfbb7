/*
 * Applies a list of attachment commands to one target in list order, so for a repeated id the
 * later entry is applied last.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AttachmentControl.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Attachment.h"

void Kelvo_Cutscene_Event_AttachmentControl::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	for (const Kelvo_Cutscene_Event_AttachmentControl_Attachment& rxEntry : m_pxAttachments)
		Kelvo_Cutscene_Event_Attachment::ApplyCommand(m_pxTargetActor, rxEntry.m_uID, rxEntry.m_uType);
}
