#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"

Kelvo_Hashed_List<Vand_ServerEntity_Wenn> Vand_ServerEntity_Wenn::s_xList(Vand_ServerEntity_Wenn::kuHashSize);

Vand_ServerEntity_Wenn::Vand_ServerEntity_Wenn(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Wenn::~Vand_ServerEntity_Wenn() { s_xList.Remove(this); }
