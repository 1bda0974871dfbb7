#pragma once
// The second character's glide move. This holds its class hash, against which the follow camera
// compares the current move (a gliding player is followed lower). The glide itself comes with the
// characters.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Jorv_Move_Glide : public Vand_Move
{
public:
	explicit Vand_Jorv_Move_Glide(Vand_Movement_System* pxParent) : Vand_Move(pxParent, GetClassHash()) {}

	// The hash of the class's name.
	static u32 GetClassHash();
};
