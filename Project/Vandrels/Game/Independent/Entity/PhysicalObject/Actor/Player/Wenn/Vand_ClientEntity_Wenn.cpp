#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateWennFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Wenn::CreateFromUpdate(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_WENN,
							  CreateWennFromUpdate);

Vand_ClientEntity_Wenn::Vand_ClientEntity_Wenn(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_WENN)
{
	// The playable characters' shared move graph.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
}

Vand_ClientEntity_Wenn::~Vand_ClientEntity_Wenn() = default;

void Vand_ClientEntity_Wenn::UpdateCommandData()
{ UpdatePlayerCommandData(false); }

Kelvo_Entity_Client* Vand_ClientEntity_Wenn::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = new Vand_ClientEntity_Wenn(pxMsg->GetFromGuid());
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}

void Vand_ClientEntity_Wenn::AttachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "AttachSax(true)" : "AttachSax(false)");
}

void Vand_ClientEntity_Wenn::DetachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "DetachSax(true)" : "DetachSax(false)");
}
