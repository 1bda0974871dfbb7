#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

Kelvo_Dialogue_System::EventRequest Kelvo_Dialogue_System::s_xLastEventRequest;

void Kelvo_Dialogue_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_PLAY_EVENT)
		return;
	const u8* pucData = static_cast<const u8*>(pxMsg->GetData());
	++s_xLastEventRequest.m_uCount;
	s_xLastEventRequest.m_uFrom = pxMsg->From;
	s_xLastEventRequest.m_aucPayload.assign(pucData, pucData ? pucData + pxMsg->GetDataSize() : pucData);
}

Kelvo_Dialogue_Event* Kelvo_Dialogue_System::FindEvent(u32 uHashID) { return Kelvo_Dialogue_Storage::s_xHandler.FindEvent(uHashID); }

void Kelvo_Dialogue_System::StopAll() {}

void Kelvo_Dialogue_System::Reset() { s_xLastEventRequest = EventRequest(); }
