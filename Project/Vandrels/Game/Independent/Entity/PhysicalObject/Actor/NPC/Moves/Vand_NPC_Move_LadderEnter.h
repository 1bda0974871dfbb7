#pragma once
// An AI-driven companion getting on a ladder, started by its AI's attractor start message naming the
// ladder: at the foot it steps up to face the ladder with its climbing marker on it, at the top it
// turns to face out along the ladder's normal and stands so that its top marker meets the ladder's
// top. Which end it is at decides the climb that follows (m_bClimbingUp).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Kelvo_Attractor_Compiled;

class Vand_NPC_Move_LadderEnter : public Vand_Move_Attractor
{
public:
	static constexpr u32 kuAnimAtFoot = 76;
	static constexpr u32 kuAnimAtTop = 77;
	// The owner's marker that meets the ladder while it climbs, and the one that meets the ladder's
	// top when it gets on there.
	static constexpr u32 kuClimbMarker = 0xBDD14422u;
	static constexpr u32 kuTopMarker = 0x2D9B53B8u;

	explicit Vand_NPC_Move_LadderEnter(Vand_Movement_System* pxParent);

	// Fails without the message, for a ladder the attractor system does not hold, and at the top for
	// an owner without the top marker.
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

	// The ladder's foot is the end with the greater Y (the lower one), its top the other.
	static f32 FootY(const Kelvo_Attractor_Compiled& rxLadder);
	static f32 TopY(const Kelvo_Attractor_Compiled& rxLadder);
	// Strictly nearer the foot than the top (half-way counts as at the top).
	static bool IsNearerFoot(const Kelvo_Attractor_Compiled& rxLadder, f32 fY);

	bool m_bClimbingUp = true;
};
