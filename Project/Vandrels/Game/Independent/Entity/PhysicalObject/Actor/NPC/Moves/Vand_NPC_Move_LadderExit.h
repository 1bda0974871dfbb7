#pragma once
// An AI-driven companion getting off a ladder once its climb has ended: at the foot or at the top,
// whichever end it is nearer, on the ladder the climb held.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_NPC_Move_LadderExit : public Vand_Move_Attractor
{
public:
	static constexpr u32 kuAnimAtFoot = 80;
	static constexpr u32 kuAnimAtTop = 79;

	explicit Vand_NPC_Move_LadderExit(Vand_Movement_System* pxParent);

	// After a move that has ended.
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	// Fails when the current move holds no ladder.
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};
