#pragma once
// The server half of the second playable character. This holds what a level transition carries: the
// registry of its entities and its ammunition per projectile type. The character itself (moves,
// powers, its player part) comes with the characters.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

class Vand_ServerEntity_Jorv : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_JORV;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuNumProjectileTypes = 29;
	// Types 2 to 13 are counted; the others are unlimited.
	static constexpr u32 kuFirstCountedType = 2;
	static constexpr u32 kuLastCountedType = 13;
	static constexpr u32 kuUnlimitedAmmo = 65535;

	u32 m_auAmmoCounts[kuNumProjectileTypes] = {};

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Jorv(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Jorv() override;

	// The count of a counted type; 65535 for any other.
	u32 GetAmmoCount(u32 uProjectileType) const;

	static Kelvo_Hashed_List<Vand_ServerEntity_Jorv> s_xList;
};
