/*
 * Keeps the client's usable objects in a hashed list and takes the auto-use state from their
 * updates. Both constructors add the twin and the destructor removes it, so FindEntity can reach
 * it for its whole life. A client update goes through ProcessUsableUpdate, which applies the
 * physics part before the flag; other messages pass to the base.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"

#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_MsgData_UsableObject_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

Kelvo_Hashed_List<Vand_ClientEntity_UsableObject> Vand_ClientEntity_UsableObject::s_xList(Vand_ClientEntity_UsableObject::kuHashSize);

namespace
{
Kelvo_Entity_Client* CreateGameUsableObjectTwin(const Kelvo_Message* pxMsg)
{
	return Vand_ClientEntity_UsableObject::Create(pxMsg);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_UsableObject::CLASSIFICATION,
							  CreateGameUsableObjectTwin);

Vand_ClientEntity_UsableObject::Vand_ClientEntity_UsableObject()
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_UsableObject::Vand_ClientEntity_UsableObject(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_UsableObject::~Vand_ClientEntity_UsableObject() { s_xList.Remove(this); }

Kelvo_Entity_Client* Vand_ClientEntity_UsableObject::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_UsableObject, Vand_MsgData_UsableObject_ClientUpdate, false>(pxMsg);
}

Vand_ClientEntity_UsableObject* Vand_ClientEntity_UsableObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// A twin waiting to be destroyed is still in the list, so the filter keeps callers from
	// getting it.
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_UsableObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientEntity_UsableObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message takes this branch too, so the base decides what to do with it.
	if (!pxMsg || pxMsg->GetMsgID() != Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE)
		return Vand_ClientEntity_PhysicsObject::HandleMessage(pxMsg);
	if (const auto* pxData = pxMsg->GetPayload<Vand_MsgData_UsableObject_ClientUpdate>())
		ProcessUsableUpdate(*pxData, pxMsg->SentTime);
	return true;
}

void Vand_ClientEntity_UsableObject::ProcessUsableUpdate(const Vand_MsgData_UsableObject_ClientUpdate& rxData, f32 fServerTime)
{
	ProcessPhysicsUpdate(rxData, fServerTime);
	// Only the lowest bit counts: a byte of 3 sets auto-use, a byte of 2 clears it.
	SetAutoUse((rxData.m_bAutoUse & 1) != 0);
}
