#pragma once
// The client update (message 90) of the interactive objects, 128 bytes: the usable object's update
// (bytes 0 to 83), the sounds to play once (0 for none), the five characters' use animations, and the
// use origin in the world with its heading.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_MsgData_UsableObject_ClientUpdate.h"

class Vand_ServerEntity_Interactive;

struct Vand_MsgData_Interactive_ClientUpdate : Vand_MsgData_UsableObject_ClientUpdate
{
	// All 128 bytes from the server object; a sound goes only while its flag is set.
	void FillInteractive(const Vand_ServerEntity_Interactive* pxObject);

	Kelvo_BE<u32> m_uSoundUseHash;			// offset 84
	Kelvo_BE<u32> m_uSoundDoneHash;			// offset 88
	Kelvo_BE<u32> m_auPlayerAnimHashes[5];	// offset 92
	Kelvo_BE_Vector_3 m_xOriginPos;			// offset 112
	Kelvo_BE<f32> m_fOriginHeading;			// offset 124
};
static_assert(sizeof(Vand_MsgData_Interactive_ClientUpdate) == 128);
