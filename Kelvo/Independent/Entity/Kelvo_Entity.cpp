#include "Kelvo/Independent/Entity/Kelvo_Entity.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"

void Kelvo_Entity::SetAsDestroyed() { m_usFlags |= FLAG_READY_TO_BE_DESTROYED; }

bool Kelvo_Entity::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != 2)
		return false;
	SetAsDestroyed();
	return true;
}
