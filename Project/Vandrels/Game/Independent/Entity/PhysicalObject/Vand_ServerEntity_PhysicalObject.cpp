#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

Kelvo_Hashed_List<Vand_ServerEntity_PhysicalObject> Vand_ServerEntity_PhysicalObject::s_xList(
	Vand_ServerEntity_PhysicalObject::kuHashSize);

// The entity base is virtual: the class that is made names it with the GUID.
Vand_ServerEntity_PhysicalObject::Vand_ServerEntity_PhysicalObject(int iBBIndex, u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(iBBIndex, uGuid)
{
	s_xList.Add(this);
}

Vand_ServerEntity_PhysicalObject::~Vand_ServerEntity_PhysicalObject() { s_xList.Remove(this); }

Vand_ServerEntity_PhysicalObject* Vand_ServerEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == 999)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
