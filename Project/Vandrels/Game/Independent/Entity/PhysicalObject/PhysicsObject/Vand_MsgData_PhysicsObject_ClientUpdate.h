#pragma once
// The client update (message 90) of the game's physics objects, 80 bytes: the game's physical-object
// update (bytes 0 to 71), the object's opacity and its whole flag word. The usable, interactive,
// destructible and light objects' updates begin with it.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"

class Vand_ServerEntity_PhysicsObject;

struct Vand_MsgData_PhysicsObject_ClientUpdate : Vand_Message_PhysicalObject_ClientUpdate
{
	// All 80 bytes from the server object (every byte it does not fill is 0).
	void FillIn_PhysicsObject(const Vand_ServerEntity_PhysicsObject* pxObject);

	Kelvo_BE<f32> m_fAlpha;						// offset 72
	Kelvo_BE<u32> m_uVandPhysicsObjectFlags; // offset 76
};
static_assert(sizeof(Vand_MsgData_PhysicsObject_ClientUpdate) == 80);
