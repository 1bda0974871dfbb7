#pragma once
// What an AI-driven companion's two ladder climbs share. A climb follows the ladder mount that chose
// its direction, takes the mount's ladder, and plays its looping climb animation in place: each time
// the loop wraps, the reference position moves one loop's displacement along the ladder, so the
// companion advances a loop at a time with its climbing marker held to the ladder's line. It ends
// at the height limit of its direction (or when the ladder goes).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_NPC_Move_LadderClimb : public Vand_Move_Attractor
{
public:
	// The limits lie this far above the foot, and the climb up ends this close to its limit.
	static constexpr f32 kfFootMargin = 0.4f;
	static constexpr f32 kfTopMargin = 0.01f;

	Vand_NPC_Move_LadderClimb(Vand_Movement_System* pxParent, u32 uID, u32 uAnim, bool bUp);

	Vand_Move* Update() override;
	// After a ladder mount that has ended and chose this direction.
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	// Fails when the previous move has no ladder.
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

	f32 m_fLowerHeightLimit = 0.0f;
	f32 m_fUpperHeightLimit = 0.0f;
	f32 m_fDistanceMovedPerLoop = 0.0f;

private:
	bool m_bUp;
};
