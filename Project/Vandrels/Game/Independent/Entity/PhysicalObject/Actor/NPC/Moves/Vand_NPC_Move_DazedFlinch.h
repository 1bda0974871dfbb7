#pragma once
// What the flinches of a hovering or flying boss share: each plays an animation given by its name
// hash, and the server half hears that the boss is dazed when one starts and no longer when it ends.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_DazedFlinch : public Vand_Move
{
public:
	Vand_NPC_Move_DazedFlinch(Vand_Movement_System* pxParent, u32 uID);

	// Undazes the server half, then the base finish; nothing without an owner.
	void Finish() override;

protected:
	// False without an owner. Dazes the server half; with a message the animation becomes the hash;
	// the base start decides.
	bool StartDazed(const Vand_Msg_Move_Start* pxMsg, u32 uAnimHash);
};
