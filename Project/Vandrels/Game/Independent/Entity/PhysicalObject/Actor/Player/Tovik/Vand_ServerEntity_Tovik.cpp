#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"

Kelvo_Hashed_List<Vand_ServerEntity_Tovik> Vand_ServerEntity_Tovik::s_xList(Vand_ServerEntity_Tovik::kuHashSize);

Vand_ServerEntity_Tovik::Vand_ServerEntity_Tovik(int iBBIndex) : Vand_ServerEntity_PhysicalObject(iBBIndex)
{
	s_xList.Add(this);
}

Vand_ServerEntity_Tovik::~Vand_ServerEntity_Tovik() { s_xList.Remove(this); }
