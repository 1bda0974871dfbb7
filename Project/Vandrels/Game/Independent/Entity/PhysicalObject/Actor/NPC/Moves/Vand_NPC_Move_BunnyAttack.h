#pragma once
// The bunny enemy's attack: a melee move that starts from idle when the bunny's server brain asked for
// a punch, playing the white rabbit's attack or the common one, and leaves the bunny where the attack
// animation took it. The request lives on the bunny's client half, found by the owner's GUID among the
// bunnies; an owner that is no bunny never attacks and plays the common animation.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee.h"

class Vand_NPC_Move_BunnyAttack : public Vand_Move_Melee
{
public:
	static constexpr u32 kuAnimWhiteRabbit = 0x598C3E3Du;
	static constexpr u32 kuAnimCommon = 0x1EC78486u;

	explicit Vand_NPC_Move_BunnyAttack(Vand_Movement_System* pxParent);

	// The bunny asked for a punch (the request is taken); false without the bunny.
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	// Holds the owner where the animation left it, then the melee finish.
	void Finish() override;

	// The bunny's client half with the GUID (none for 999).
	static Vand_ClientEntity_Actor* FindBunny(u32 uGuid);
};
