/*
 * Carries the resistance word from the server object into the update and from there into its
 * client twin.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

void Vand_Message_PhysicalObject_ClientUpdate::FillIn_PhysicalObject(const Vand_ServerEntity_PhysicalObject* pxObject)
{
	// The object fills the inherited engine record itself; only the word after it is written here.
	pxObject->FillClientUpdate(*this);
	m_uResistance = pxObject->m_uResistance;
}

void Vand_Message_PhysicalObject_ClientUpdate::Extract_PhysicalObject(Vand_ClientEntity_PhysicalObject* pxObject,
																	   f32) const
{
	pxObject->m_uResistance = m_uResistance;
}
