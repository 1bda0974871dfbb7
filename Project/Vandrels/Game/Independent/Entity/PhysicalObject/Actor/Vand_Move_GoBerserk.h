#pragma once
// Going berserk: the character's berserk animation played once. No initial move and no follow-up of
// any: it starts only by the server's forced start message.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_GoBerserk : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 64;

	explicit Vand_Move_GoBerserk(Vand_Movement_System* pxParent);
};
