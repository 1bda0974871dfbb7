#pragma once
// The client update (message 90) of the pickups, 108 bytes: the usable object's update (bytes 0 to
// 83, its position the pickup's own), the collect sound with where to play it, the landing sound and
// the kind. Each sound is 0 (and the collect position zero) unless it is to play with this update.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_MsgData_UsableObject_ClientUpdate.h"

class Vand_ServerEntity_PickupObject;

struct Vand_MsgData_PickupObject_ClientUpdate : Vand_MsgData_UsableObject_ClientUpdate
{
	// All 108 bytes from the server pickup; a sound goes only while its flag is set.
	void FillPickup(const Vand_ServerEntity_PickupObject* pxPickup);

	Kelvo_BE<u32> m_uSoundUseHash;			// offset 84
	Kelvo_BE_Vector_3 m_xSoundUsePosition;	// offset 88
	Kelvo_BE<u32> m_uSoundBounceHash;		// offset 100
	Kelvo_BE<u32> m_eType;					// offset 104
};
static_assert(sizeof(Vand_MsgData_PickupObject_ClientUpdate) == 108);
