#pragma once
// An AI-driven companion's jump to a landing point its AI names in the start message: the server half
// gets one upward kick (message 0x8041) that gravity brings back down, and the move carries the
// companion across at the one horizontal speed that covers the distance in the flight time. The
// flight time is the kick's rise time plus the fall time over the landing point's drop plus
// kfReachHeight, so a point more than kfReachHeight above the companion is out of reach.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Sound_Event;

class Vand_NPC_Move_Jump : public Vand_Move
{
public:
	static constexpr u32 kuAnimTakeOff = 17;
	static constexpr u32 kuAnimInAir = 22;
	// Gravity's pull along +Y (down), the kick's speed squared (about 14.2 upward) and the height above
	// the companion the flight time allows for.
	static constexpr f32 kfGravity = 30.0f;
	static constexpr f32 kfLaunchSpeedSquared = 201.6f;
	static constexpr f32 kfReachHeight = 2.8f;
	// A landing point closer than this (squared) is no jump.
	static constexpr f32 kfShortestJumpSquared = 0.01f;
	// Until the companion has risen this far (or whenever it has not), the take-off gives way to the
	// in-air animation.
	static constexpr f32 kfTakeOffRise = 2.0f;

	explicit Vand_NPC_Move_Jump(Vand_Movement_System* pxParent);

	Vand_Move* Update() override;
	// Needs the start message with the landing point; fails for a point within 0.1 or beyond reach.
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
	// The base rule, or once the companion has gone further across than the landing point lies.
	bool HasFinished() const override;

	// The flight time for h = the landing point's drop + kfReachHeight.
	static f32 FlightTime(f32 h);

	Kelvo_Vector_3 m_xHorizontalVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // per second
	const Kelvo_Sound_Event* m_pxSoundEvent = nullptr; // the take-off sound, when the companion has one
};
