#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

Kelvo_Hashed_List<Vand_ClientEntity_Player> Vand_ClientEntity_Player::s_xList(Vand_ClientEntity_Player::kuHashSize);

Vand_ClientEntity_Player::Vand_ClientEntity_Player(u32 uGuid, VAND_CHARACTER_TYPE eCharacterType)
	: Kelvo_Entity_Client(uGuid), m_eCharacterType(eCharacterType)
{
	s_xList.Add(this);
}

Vand_ClientEntity_Player::~Vand_ClientEntity_Player() { s_xList.Remove(this); }

void Vand_ClientEntity_Player::StartShakeForAllPlayers(f32, f32, f32, u32, f32) {}
