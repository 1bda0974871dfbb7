/*
 * Builds zero-filled messages and sends them to every client: a caller creates one, fills in its
 * payload and passes it on, and sending null does nothing.
 */
#include "Kelvo/Independent/Entity/Media/Kelvo_MediaMessages.h"

#include <cstring>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Message* Kelvo_MediaMessages::Create(u16 usMsgID, u32 uSize)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
	if (pxMsg && uSize && pxMsg->GetData())
		std::memset(pxMsg->GetData(), 0, uSize);
	return pxMsg;
}

void Kelvo_MediaMessages::SendToClients(Kelvo_Message* pxMsg, u32 uFrom)
{
	if (!pxMsg)
		return;
	pxMsg->To = Kelvo_Network::TO_ALL_CLIENTS;
	pxMsg->From = uFrom;
	Kelvo_Network::Send(pxMsg, true, true);
}
