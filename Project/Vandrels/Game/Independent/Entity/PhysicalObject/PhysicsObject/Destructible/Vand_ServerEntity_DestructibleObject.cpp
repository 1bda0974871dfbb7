#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"

Kelvo_Hashed_List<Vand_ServerEntity_DestructibleObject> Vand_ServerEntity_DestructibleObject::s_xList(
	Vand_ServerEntity_DestructibleObject::kuHashSize);

Vand_ServerEntity_DestructibleObject::Vand_ServerEntity_DestructibleObject(int iBBIndex)
	: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(iBBIndex), Vand_ServerEntity_PhysicsObject()
{
	s_xList.Add(this);
}

Vand_ServerEntity_DestructibleObject::~Vand_ServerEntity_DestructibleObject() { s_xList.Remove(this); }

void Vand_ServerEntity_DestructibleObject::Update()
{
	Vand_ServerEntity_PhysicsObject::Update();
	if (!m_bExplodeOnNextCollision || !m_pxDynamicObject || !m_pxDynamicObject->HasHitSomething())
		return;
	m_bExplodeOnNextCollision = false;
	MakeDeadByMessage(nullptr);
}

void Vand_ServerEntity_DestructibleObject::RecallMobMembers()
{
	m_uNumMobMembers = 0;
	m_bRecallAllMobMembers = true;
}

Vand_ServerEntity_DestructibleObject* Vand_ServerEntity_DestructibleObject::FindObject(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_DestructibleObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
