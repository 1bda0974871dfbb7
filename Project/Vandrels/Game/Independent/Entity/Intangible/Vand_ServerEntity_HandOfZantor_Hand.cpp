/*
 * Tracks the newest display hand in one shared pointer and swallows damage messages before the
 * physics object can act on them.
 */
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_Hand.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"

Vand_ServerEntity_HandOfZantor_Hand::Vand_ServerEntity_HandOfZantor_Hand()
	: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerEntity_PhysicsObject()
{
	Classification = CLASSIFICATION;
	s_pxTheHand = this;
}

Vand_ServerEntity_HandOfZantor_Hand::~Vand_ServerEntity_HandOfZantor_Hand()
{
	// A newer hand may have taken the pointer since, so only its current owner clears it.
	if (s_pxTheHand == this)
		s_pxTheHand = nullptr;
}

bool Vand_ServerEntity_HandOfZantor_Hand::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == MSG_DAMAGE)
		return true;
	return Vand_ServerEntity_PhysicsObject::HandleMessage(pxMsg);
}
