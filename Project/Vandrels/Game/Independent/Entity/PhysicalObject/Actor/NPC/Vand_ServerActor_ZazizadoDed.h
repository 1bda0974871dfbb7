#pragma once
// The ape boss on the server. Here only what its barrel needs: the GUID of the barrel it carries (999
// none) and the hand marker the barrel rides. It grabs a barrel by sending itself the creation
// message (0x8043) of kind 15 with a speed at or below 0, and throws it with a speed above 0; the
// projectiles make and release the barrel. Its brain and moves come with the bosses.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Vand_ServerActor_ZazizadoDed : public Vand_ServerEntity_Actor
{
public:
	static constexpr u32 kuBarrelMarkerHash = 0xACC75FA6;

	explicit Vand_ServerActor_ZazizadoDed(u32 uGuid = NO_GUID)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid)
	{
	}

	u32 m_uCarryingBarrel = NO_GUID;
};
