#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> Kelvo_ServerEntity_PhysicalObject::s_xList(
	Kelvo_ServerEntity_PhysicalObject::kuHashSize);

Kelvo_ServerEntity_PhysicalObject::Kelvo_ServerEntity_PhysicalObject(int iBBIndex)
	: Kelvo_Entity_Server(999), m_iBBIndex(iBBIndex)
{
	s_xList.Add(this);
}

Kelvo_ServerEntity_PhysicalObject::~Kelvo_ServerEntity_PhysicalObject() { s_xList.Remove(this); }

Kelvo_ServerEntity_PhysicalObject* Kelvo_ServerEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == 999)
		return nullptr;
	return s_xList.Find(uGuid, [](const Kelvo_ServerEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
