/*
 * Creates the client twin of a damager from its first update and leaves all other behaviour to the
 * physics object's twin it derives from.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Damager/Vand_ClientEntity_DamagerObject.h"

#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"

namespace
{
Kelvo_Entity_Client* CreateGameDamagerTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_DamagerObject::Create(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_DamagerObject::CLASSIFICATION,
							  CreateGameDamagerTwin);

Vand_ClientEntity_DamagerObject::Vand_ClientEntity_DamagerObject() { Classification = CLASSIFICATION; }

Kelvo_Entity_Client* Vand_ClientEntity_DamagerObject::Create(const Kelvo_Message* pxMsg)
{
	// A damager sends the plain physics object's update, so that payload type is named here.
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_DamagerObject, Vand_MsgData_PhysicsObject_ClientUpdate>(pxMsg);
}
