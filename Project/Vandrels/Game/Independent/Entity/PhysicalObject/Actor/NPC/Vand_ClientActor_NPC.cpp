#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateNPCFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientActor_NPC::Create(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientActor_NPC::CLASSIFICATION,
							  CreateNPCFromUpdate);

Kelvo_Hashed_List<Vand_ClientActor_NPC> Vand_ClientActor_NPC::s_xList(Vand_ClientActor_NPC::kuHashSize);

Vand_ClientActor_NPC::Vand_ClientActor_NPC(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_Entity_Client* Vand_ClientActor_NPC::Create(const Kelvo_Message* pxMsg)
{
	if (!pxMsg->GetPayload<Vand_Message_Actor_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxNPC = new Vand_ClientActor_NPC(pxMsg->GetFromGuid());
	pxNPC->m_bClientControlsShapeSkinAndAnim = true;
	pxNPC->AddToUpdateableList();
	pxNPC->InitialiseFromUpdateMsg(pxMsg);
	return pxNPC;
}

Vand_ClientActor_NPC::~Vand_ClientActor_NPC() { s_xList.Remove(this); }

Vand_ClientActor_NPC* Vand_ClientActor_NPC::FindNPC(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ClientActor_NPC& rx) { return !rx.IsReadyToBeDestroyed(); });
}
