/*
 * Takes an entity from the request to destroy it, through the mark and the destroy list, to its
 * destructor, and stamps sender and receiver on the messages it sends.
 */
#include "Kelvo/Independent/Entity/Kelvo_Entity.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Entity::~Kelvo_Entity() { Kelvo_Entity_System::RemoveFromDestroyList(this); }

bool Kelvo_Entity::MarkReadyToBeDestroyed()
{
	if (IsReadyToBeDestroyed())
		return false;
	m_usFlags |= FLAG_READY_TO_BE_DESTROYED;
	return true;
}

void Kelvo_Entity::SetAsDestroyed()
{
	// The mark lets one call through, so an entity is not listed for deletion twice.
	if (MarkReadyToBeDestroyed())
		Kelvo_Entity_System::AddToDestroyList(this);
}

bool Kelvo_Entity::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != 2)
		return false;
	SetAsDestroyed();
	return true;
}

void Kelvo_Entity::Send(Kelvo_Message* pxMsg, u32 uTo) const
{
	if (!pxMsg)
		return;
	pxMsg->To = uTo == NO_GUID ? Guid : uTo;
	pxMsg->From = Guid;
	Kelvo_Network::Send(pxMsg, true, true);
}
