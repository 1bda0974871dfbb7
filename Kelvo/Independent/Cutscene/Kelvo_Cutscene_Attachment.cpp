#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"

void Kelvo_Cutscene_Attachment::Initialise()
{
	if (m_uFlags & kuFlagActiveAtStart)
		Activate(true);
}

void Kelvo_Cutscene_Attachment::Finish() { Activate(false); }

void Kelvo_Cutscene_Attachment::Activate(bool bActive)
{
	if (m_bActive == bActive)
		return;
	m_bActive = bActive;
	HandleActiveStatusChange();
}
