#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"

Kelvo_Hashed_List<Vand_ClientEntity_PhysicalObject> Vand_ClientEntity_PhysicalObject::s_xList(
	Vand_ClientEntity_PhysicalObject::kuHashSize);

Vand_ClientEntity_PhysicalObject::Vand_ClientEntity_PhysicalObject(u32 uGuid) : Kelvo_Entity_Renderable(uGuid)
{
	s_xList.Add(this);
}

Vand_ClientEntity_PhysicalObject::~Vand_ClientEntity_PhysicalObject() { s_xList.Remove(this); }

Vand_ClientEntity_PhysicalObject* Vand_ClientEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
