#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateJorvFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Jorv::CreateFromUpdate(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_JORV,
							  CreateJorvFromUpdate);

Vand_ClientEntity_Jorv::Vand_ClientEntity_Jorv(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_JORV)
{
	// The playable characters' shared move graph.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
}

Vand_ClientEntity_Jorv::~Vand_ClientEntity_Jorv() = default;

void Vand_ClientEntity_Jorv::UpdateCommandData()
{ UpdatePlayerCommandData(false); }

Kelvo_Entity_Client* Vand_ClientEntity_Jorv::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = new Vand_ClientEntity_Jorv(pxMsg->GetFromGuid());
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}

void Vand_ClientEntity_Jorv::ForceUseV2Cape(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "ForceUseV2Cape");
}

void Vand_ClientEntity_Jorv::RequestJorvman(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "RequestJorvman");
}

void Vand_ClientEntity_Jorv::RestoreDefaultCape(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "RestoreDefaultCape");
}
