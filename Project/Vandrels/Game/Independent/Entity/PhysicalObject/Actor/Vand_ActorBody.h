#pragma once
// The body change both halves of a character make: the server actor when its form changes, the client
// player when a move takes the body over or hands it back. Kept in one place so the two keep the same
// rules for the carried velocity and a new body's set-up.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_Object;

class Vand_ActorBody
{
public:
	// Gives rpxBody the kind (actor, dynamic or externally controlled; any other kind changes nothing
	// and answers false). An existing body keeps its place, and with bPreserveVelocity an actor body's
	// jump velocity or a dynamic body's velocity is applied again after the change when the new kind
	// moves by velocity. Without a body a new one is made at the origin for the entity uGuid, an oriented
	// box without friction, gravity scaled by 3, that actors slide off; false when the pool has none.
	static bool ChangeType(Kelvo_Physics_Object*& rpxBody, int iType, bool bPreserveVelocity, u32 uGuid);
};
