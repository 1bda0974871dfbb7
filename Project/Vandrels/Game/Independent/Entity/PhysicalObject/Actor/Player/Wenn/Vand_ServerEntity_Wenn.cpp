#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"

Kelvo_Hashed_List<Vand_ServerEntity_Wenn> Vand_ServerEntity_Wenn::s_xList(Vand_ServerEntity_Wenn::kuHashSize);

Vand_ServerEntity_Wenn::Vand_ServerEntity_Wenn(int iBBIndex)
	: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(iBBIndex)
{
	s_xList.Add(this);
}

Vand_ServerEntity_Wenn::~Vand_ServerEntity_Wenn() { s_xList.Remove(this); }
