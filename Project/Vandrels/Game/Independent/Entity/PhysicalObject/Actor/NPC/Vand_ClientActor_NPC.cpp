#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

Kelvo_Hashed_List<Vand_ClientActor_NPC> Vand_ClientActor_NPC::s_xList(Vand_ClientActor_NPC::kuHashSize);

Vand_ClientActor_NPC::Vand_ClientActor_NPC(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	s_xList.Add(this);
}

Vand_ClientActor_NPC::~Vand_ClientActor_NPC() { s_xList.Remove(this); }

Vand_ClientActor_NPC* Vand_ClientActor_NPC::FindNPC(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ClientActor_NPC& rx) { return !rx.IsReadyToBeDestroyed(); });
}
