#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Handler.h"

Kelvo_Dialogue_Event* Kelvo_Dialogue_Handler::FindEvent(u32 uHashID) const
{
	Kelvo_Dialogue_Event* const* ppxEvent = m_xEventTree.GetDataByHash(uHashID, false);
	return ppxEvent ? *ppxEvent : nullptr;
}

void Kelvo_Dialogue_Handler::ResetInGameState() {}
