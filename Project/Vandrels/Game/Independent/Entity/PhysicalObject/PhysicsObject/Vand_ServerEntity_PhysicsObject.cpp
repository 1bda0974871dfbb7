#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

Kelvo_Hashed_List<Vand_ServerEntity_PhysicsObject> Vand_ServerEntity_PhysicsObject::s_xList(
	Vand_ServerEntity_PhysicsObject::kuHashSize);

Vand_ServerEntity_PhysicsObject::Vand_ServerEntity_PhysicsObject(int iBBIndex)
	: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(iBBIndex)
{
	s_xList.Add(this);
}

Vand_ServerEntity_PhysicsObject::~Vand_ServerEntity_PhysicsObject() { s_xList.Remove(this); }
