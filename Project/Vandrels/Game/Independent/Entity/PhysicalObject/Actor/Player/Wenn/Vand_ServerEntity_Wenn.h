#pragma once
// The server half of the third playable character. This holds the registry of its entities, which a
// level transition records; the character itself comes with the characters.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Vand_ServerEntity_Wenn : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 4;

	explicit Vand_ServerEntity_Wenn(int iBBIndex);
	~Vand_ServerEntity_Wenn() override;

	static Kelvo_Hashed_List<Vand_ServerEntity_Wenn> s_xList;
};
