#pragma once
// The client half of Tovik while the companion AI drives him: a plain client actor with the companion
// move set and his own pain and jump sounds. Filed by GUID in s_xList (32 buckets).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

class Vand_ClientActor_BuddyTovik : public Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuFlinchSound = 0x8D56C5B4;
	static constexpr u32 kuJumpSound = 0x8D54570C;

	explicit Vand_ClientActor_BuddyTovik(u32 uGuid);
	~Vand_ClientActor_BuddyTovik() override;

	static Kelvo_Hashed_List<Vand_ClientActor_BuddyTovik> s_xList;
};
