#pragma once
// The client twin of a damager (classification 0x801F), made from its first client update: a game
// physics object's twin with nothing of its own.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"

class Vand_ClientEntity_DamagerObject : public Vand_ClientEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x801F;

	// Takes the pending client GUID.
	Vand_ClientEntity_DamagerObject();

	// The client-creation row for 0x801F: the twin, handed the message, its model placed.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
};
