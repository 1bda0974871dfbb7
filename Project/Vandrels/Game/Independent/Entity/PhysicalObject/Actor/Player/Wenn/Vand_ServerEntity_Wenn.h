#pragma once
// The server half of the third playable character. This holds the registry of its entities, which a
// level transition records; the character itself comes with the characters.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

class Vand_ServerEntity_Wenn : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_WENN;
	static constexpr u32 kuHashSize = 4;

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Wenn(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Wenn() override;

	static Kelvo_Hashed_List<Vand_ServerEntity_Wenn> s_xList;
};
