#pragma once
// The server half of the first playable character. This holds what a level transition carries: the
// registry of its entities, its calories and its gummi. The character itself comes with the
// characters.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Vand_ServerEntity_Tovik : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 4;

	f32 m_fTovikCalories = 0.0f;
	f32 m_fGummi = 0.0f;

	explicit Vand_ServerEntity_Tovik(int iBBIndex);
	~Vand_ServerEntity_Tovik() override;

	static Kelvo_Hashed_List<Vand_ServerEntity_Tovik> s_xList;
};
