/*
 * Creates the client twin of a lift from its first update and keeps it in s_xList from
 * construction to destruction, passing messages on to the two classes it joins.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ClientEntity_Lift.h"

#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"

Kelvo_Hashed_List<Vand_ClientEntity_Lift> Vand_ClientEntity_Lift::s_xList(Vand_ClientEntity_Lift::kuHashSize);

namespace
{
Kelvo_Entity_Client* CreateGameLiftTwin(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Lift::Create(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_Lift::CLASSIFICATION,
							  CreateGameLiftTwin);

Vand_ClientEntity_Lift::Vand_ClientEntity_Lift()
{
	Classification = CLASSIFICATION;
	// Derived twins such as the hatch pass through here too, so s_xList holds them as well.
	s_xList.Add(this);
}

Vand_ClientEntity_Lift::~Vand_ClientEntity_Lift() { s_xList.Remove(this); }

Kelvo_Entity_Client* Vand_ClientEntity_Lift::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_Lift, Kelvo_Message_PhysicalObject_ClientUpdate>(pxMsg);
}

bool Vand_ClientEntity_Lift::HandleMessage(const Kelvo_Message* pxMsg)
{
	// The || stops at the first part that returns true, so a message has one taker.
	return Kelvo_ClientEntity_Lift::HandleMessage(pxMsg) || Vand_ClientEntity_PhysicalObject::HandleMessage(pxMsg);
}
