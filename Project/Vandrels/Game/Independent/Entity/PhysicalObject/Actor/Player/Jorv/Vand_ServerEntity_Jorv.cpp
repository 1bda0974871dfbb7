#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"

Kelvo_Hashed_List<Vand_ServerEntity_Jorv> Vand_ServerEntity_Jorv::s_xList(Vand_ServerEntity_Jorv::kuHashSize);

Vand_ServerEntity_Jorv::Vand_ServerEntity_Jorv(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Jorv::~Vand_ServerEntity_Jorv() { s_xList.Remove(this); }

u32 Vand_ServerEntity_Jorv::GetAmmoCount(u32 uProjectileType) const
{
	if (uProjectileType < kuFirstCountedType || uProjectileType > kuLastCountedType)
		return kuUnlimitedAmmo;
	return m_auAmmoCounts[uProjectileType];
}
