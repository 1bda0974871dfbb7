#pragma once
// The server half of a player character. Here its registry and the lookup of a character by meta
// GUID; the player itself comes with the playable characters.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Vand_ServerEntity_Player : public Vand_ServerEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 4;

	explicit Vand_ServerEntity_Player(int iBBIndex);
	~Vand_ServerEntity_Player() override;

	// The live player entity of the character a meta GUID names (2010 and 2020 0x800A, 2011 and 2021
	// 0x8009, 2012 and 2022 0x800B, 2013 and 2023 0x800D); none for any other value or when no player
	// plays the character.
	static Vand_ServerEntity_Player* FindPlayerForMetaGUID(u32 uMetaGuid);

	static Kelvo_Hashed_List<Vand_ServerEntity_Player> s_xList;
};
