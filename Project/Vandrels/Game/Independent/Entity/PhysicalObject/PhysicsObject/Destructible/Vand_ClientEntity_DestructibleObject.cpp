#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"

Kelvo_Hashed_List<Vand_ClientEntity_DestructibleObject> Vand_ClientEntity_DestructibleObject::s_xList(
	Vand_ClientEntity_DestructibleObject::kuHashSize);

Vand_ClientEntity_DestructibleObject::Vand_ClientEntity_DestructibleObject(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_DestructibleObject::~Vand_ClientEntity_DestructibleObject() { s_xList.Remove(this); }

Vand_ClientEntity_DestructibleObject* Vand_ClientEntity_DestructibleObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_DestructibleObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
