#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"

Kelvo_Hashed_List<Vand_ServerEntity_UsableObject> Vand_ServerEntity_UsableObject::s_xList(Vand_ServerEntity_UsableObject::kuHashSize);

Vand_ServerEntity_UsableObject::Vand_ServerEntity_UsableObject(int iBBIndex)
	: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(iBBIndex), Vand_ServerEntity_PhysicsObject()
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_UsableObject::~Vand_ServerEntity_UsableObject() { s_xList.Remove(this); }

bool Vand_ServerEntity_UsableObject::CanUse(const Vand_ServerEntity_Actor*, u32*) { return true; }

Vand_ServerEntity_UsableObject* Vand_ServerEntity_UsableObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_UsableObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
