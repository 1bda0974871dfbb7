#pragma once
// The client update (message 90) of the usable objects, 84 bytes: the game physics object's update
// (bytes 0 to 79), then the auto-use byte and three bytes of padding. The interactive objects' and the
// pickups' updates begin with it.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"

class Vand_ServerEntity_UsableObject;

struct Vand_MsgData_UsableObject_ClientUpdate : Vand_MsgData_PhysicsObject_ClientUpdate
{
	// All 84 bytes from the server object (the padding 0); subclasses' fillers call it first.
	void FillUsable(const Vand_ServerEntity_UsableObject* pxObject);

	u8 m_bAutoUse;		// offset 80; the low bit is read
	u8 m_aucPadding[3]; // offset 81
};
static_assert(sizeof(Vand_MsgData_UsableObject_ClientUpdate) == 84);
