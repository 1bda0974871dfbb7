#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

namespace
{
Kelvo_Entity_Client* CreateTovikFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Tovik::CreateFromUpdate(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_TOVIK,
							  CreateTovikFromUpdate);

Vand_ClientEntity_Tovik::Vand_ClientEntity_Tovik(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
{
	// The playable characters' shared move graph.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
}

Vand_ClientEntity_Tovik::~Vand_ClientEntity_Tovik() = default;

void Vand_ClientEntity_Tovik::UpdateCommandData()
{ UpdatePlayerCommandData(false); }

Kelvo_Entity_Client* Vand_ClientEntity_Tovik::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = new Vand_ClientEntity_Tovik(pxMsg->GetFromGuid());
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}
