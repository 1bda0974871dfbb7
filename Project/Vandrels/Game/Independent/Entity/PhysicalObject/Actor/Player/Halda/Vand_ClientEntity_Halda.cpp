#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateHaldaFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Halda::CreateFromUpdate(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_HALDA,
							  CreateHaldaFromUpdate);

Vand_ClientEntity_Halda::Vand_ClientEntity_Halda(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_HALDA)
{
	// The playable characters' shared move graph.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
}

Vand_ClientEntity_Halda::~Vand_ClientEntity_Halda() = default;

void Vand_ClientEntity_Halda::UpdateCommandData()
{
	if (GetControlData())
		UpdatePlayerCommandData(false);
}

Kelvo_Entity_Client* Vand_ClientEntity_Halda::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = new Vand_ClientEntity_Halda(pxMsg->GetFromGuid());
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}

void Vand_ClientEntity_Halda::AttachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "AttachHorn(true)" : "AttachHorn(false)");
}

void Vand_ClientEntity_Halda::DetachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "DetachHorn(true)" : "DetachHorn(false)");
}
