#pragma once
// The hand port: the object a character walks up to and uses to take over a hand power. Its use tells
// the hand power which character used it (the level wires the use to the hand's start message), and
// remembers a Wenn user; destroying the port (message 2) ends that Wenn's hand power.
//
// Until the game's interactive objects exist the port stands on the usable object: it accepts a
// character within its use radius of its position and, on a use, asks the character to start the use
// move (0x8034) towards it and records the user.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"

class Vand_ServerEntity_HandOfZantorPort : public Vand_ServerEntity_UsableObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8018;
	static constexpr f32 kfDefaultUseRadius = 1.5f;

	// No user; priority 1 so that the players choose it.
	explicit Vand_ServerEntity_HandOfZantorPort(u32 uGuid);

	// Within the use radius of the port, horizontally.
	bool CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded) override;
	// Records the user for the next hand start, then the interactive's use.
	void Use(Vand_ServerEntity_Actor* pxActor) override;
	// 2 ends the Wenn user's hand power and destroys the port with its twins; the rest is the
	// usable object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	u32 m_uWennUser = NO_GUID;
	// The interactive's last user, 999 none.
	u32 m_uUser = NO_GUID;
	f32 m_fUseRadius = kfDefaultUseRadius;

private:
	// The interactive's use: the use move asked of the actor, the user recorded.
	void StartUseMove(Vand_ServerEntity_Actor& rxActor);
};
