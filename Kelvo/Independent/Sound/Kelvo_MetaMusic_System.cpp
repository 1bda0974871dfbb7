#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Kelvo/Independent/Network/Kelvo_Message.h"

Kelvo_MetaMusic_System::Request Kelvo_MetaMusic_System::s_axRequests[3] = {};
u32 Kelvo_MetaMusic_System::s_uRequests = 0;

void Kelvo_MetaMusic_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() < MSG_PLAY || pxMsg->GetMsgID() > MSG_RESTART)
		return;
	Request& rxRequest = s_axRequests[pxMsg->GetMsgID() - MSG_PLAY];
	++rxRequest.m_uCount;
	rxRequest.m_uOrder = ++s_uRequests;
	rxRequest.m_uSize = pxMsg->GetData() ? std::min(pxMsg->GetDataSize(), kuRequestBytes) : 0;
	std::memset(rxRequest.m_aucPayload, 0, kuRequestBytes);
	if (rxRequest.m_uSize)
		std::memcpy(rxRequest.m_aucPayload, pxMsg->GetData(), rxRequest.m_uSize);
}

void Kelvo_MetaMusic_System::Reset()
{
	std::fill(std::begin(s_axRequests), std::end(s_axRequests), Request{});
	s_uRequests = 0;
}

const Kelvo_MetaMusic_System::Request& Kelvo_MetaMusic_System::GetLastRequest(u16 usMsgID)
{
	static const Request s_xNone = {};
	return usMsgID >= MSG_PLAY && usMsgID <= MSG_RESTART ? s_axRequests[usMsgID - MSG_PLAY] : s_xNone;
}

int Kelvo_MetaMusic_System::s_iPauseCount = 0;

void Kelvo_MetaMusic_System::Pause(bool) { ++s_iPauseCount; }
void Kelvo_MetaMusic_System::PauseAndReleaseSound(bool) { ++s_iPauseCount; }

void Kelvo_MetaMusic_System::Unpause()
{
	if (s_iPauseCount > 0)
		--s_iPauseCount;
}
