#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"

Kelvo_Hashed_List<Vand_ClientEntity_UsableObject> Vand_ClientEntity_UsableObject::s_xList(Vand_ClientEntity_UsableObject::kuHashSize);

Vand_ClientEntity_UsableObject::Vand_ClientEntity_UsableObject(u32 uGuid) : Kelvo_Entity_Client(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_UsableObject::~Vand_ClientEntity_UsableObject() { s_xList.Remove(this); }

Vand_ClientEntity_UsableObject* Vand_ClientEntity_UsableObject::FindEntity(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_UsableObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
