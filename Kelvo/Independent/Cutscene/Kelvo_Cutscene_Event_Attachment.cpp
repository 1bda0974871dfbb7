/*
 * Turns the event's type into a command and applies it to one attachment of the target.
 * ApplyCommand is static and takes all it needs as arguments, so the attachment-control event can
 * share the same switch.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Attachment.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"

void Kelvo_Cutscene_Event_Attachment::ApplyCommand(Kelvo_Cutscene_Actor* pxActor, u32 uAttachmentID, u32 uCommand)
{
	auto* pxHierarchy = pxActor && pxActor->IsHierarchyActor() ? dynamic_cast<Kelvo_Cutscene_Actor_Hierarchy*>(pxActor) : nullptr;
	if (!pxHierarchy)
		return;
	Kelvo_Cutscene_Actor_Hierarchy& rxActor = *pxHierarchy;
	switch (uCommand)
	{
	case COMMAND_ACTIVATE:
		rxActor.ActivateAttachment(uAttachmentID, true);
		break;
	case COMMAND_DEACTIVATE:
		rxActor.ActivateAttachment(uAttachmentID, false);
		break;
	case COMMAND_RESTART:
		// The order matters: reversed, the attachment would be left off.
		rxActor.ActivateAttachment(uAttachmentID, false);
		rxActor.ActivateAttachment(uAttachmentID, true);
		break;
	default:
		break;
	}
}

void Kelvo_Cutscene_Event_Attachment::Trigger(Kelvo_Cutscene* pxCutscene)
{
	Kelvo_Cutscene_Event::Trigger(pxCutscene);
	// Id 0 is treated as no attachment by this event, although ApplyCommand itself accepts it.
	if (m_uAttachmentID == 0)
		return;
	// A type other than activate or restart ends up as deactivate.
	const u32 uCommand = m_iType == TYPE_ATTACHMENT_ACTIVATE  ? COMMAND_ACTIVATE
						 : m_iType == TYPE_ATTACHMENT_RESTART ? COMMAND_RESTART
															  : COMMAND_DEACTIVATE;
	ApplyCommand(m_pxTargetActor, m_uAttachmentID, uCommand);
}
