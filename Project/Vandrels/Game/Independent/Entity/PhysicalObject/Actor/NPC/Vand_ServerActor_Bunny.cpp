#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Bunny.h"

Kelvo_Hashed_List<Vand_ServerActor_Bunny> Vand_ServerActor_Bunny::s_xList(Vand_ServerActor_Bunny::kuHashSize);

Vand_ServerActor_Bunny::~Vand_ServerActor_Bunny() { s_xList.Remove(this); }

Vand_ServerActor_Bunny* Vand_ServerActor_Bunny::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerActor_Bunny& rx) { return !rx.IsReadyToBeDestroyed(); });
}
