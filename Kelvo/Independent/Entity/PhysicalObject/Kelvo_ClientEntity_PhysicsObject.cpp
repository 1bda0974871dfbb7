#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicsObject.h"

#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

bool Kelvo_ClientEntity_PhysicsObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE)
		return false;
	if (const auto* pxData = pxMsg->GetPayload<Kelvo_Message_PhysicalObject_ClientUpdate>())
		ProcessClientUpdate(pxData, pxMsg->SentTime, true);
	return true;
}
