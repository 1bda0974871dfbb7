#pragma once
// The wings flight of the wings mini-game, the second character's only move there. The flight itself
// comes with the glide and wings flight; until then the move never starts.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Jorv_Move_Wings : public Vand_Move
{
public:
	explicit Vand_Jorv_Move_Wings(Vand_Movement_System* pxParent) : Vand_Move(pxParent, GetClassHash()) {}

	bool ShouldStart(const Vand_Msg_Move_Start*) override { return false; }

	// The hash of the class's name.
	static u32 GetClassHash();
};
