/*
 * Passes each message to the client physical object's update handler and returns its answer, so a
 * deriving class sees false for messages left to it.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicsObject.h"

#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

bool Kelvo_ClientEntity_PhysicsObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	return HandleClientUpdateMessage(pxMsg);
}
