#pragma once
// A player's take-off: an upward velocity change that reaches the metrics' jump height, and a
// horizontal speed that covers the running or the standing jump distance in the jump's time, steered
// by the wanted air velocity. It hands over below its take-off height, or early to the in-air jump
// when that is asked for within 90 % of the jump's time. The jump figures reckon with a fall of 30 m/s²
// whatever the body's gravity.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Physics_Object;
class Kelvo_Sound_Event;
class Vand_ClientEntity_Player;

class Vand_Move_StartJump : public Vand_Move
{
public:
	static constexpr u32 kuAnimEntry = 16;
	// Square of the upward speed per metre of height, and the fall acceleration of the time formulas.
	static constexpr f32 kfJumpSpeedSquaredPerMetre = 62.9999962f;
	static constexpr f32 kfJumpGravity = 30.0f;
	// The vertical speed within which a jump may start.
	static constexpr f32 kfMaxStartVerticalSpeed = 2.0f;
	// The share of the expected time within which an in-air jump cuts the take-off short.
	static constexpr f32 kfInAirJumpWindow = 0.9f;

	explicit Vand_Move_StartJump(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	bool HasFinished() const override;
	bool CanBeAborted() const override { return true; }

	// The upward speed that reaches the height, and the time back down to the take-off height.
	static f32 JumpSpeed(f32 fHeight);
	static f32 JumpTime(f32 fJumpSpeed) { return 2.0f * fJumpSpeed / kfJumpGravity; }
	// Momentum zeroed, then the upward speed given as a velocity change.
	static void Launch(Kelvo_Physics_Object& rxBody, f32 fJumpSpeed);
	// The wanted air velocity at the speed (zero while jumping up an attractor); records the apex above
	// the start into rfHeight.
	static void AirVelocity(const Vand_ClientEntity_Player& rxPlayer, Kelvo_Physics_Object* pxBody, f32 fSpeed,
							const Kelvo_Vector_3& xStart, f32& rfHeight, Kelvo_Vector_3& v);
	// The flat distance between two places.
	static f32 FlatDistance(const Kelvo_Vector_3& a, const Kelvo_Vector_3& b);

	const Kelvo_Sound_Event* m_pxSoundEvent = nullptr;
	f32 m_fMaxHorizontalVelocity = 0.0f; // m/s
	f32 m_fExpectedJumpTime = 0.0f;		  // s
	f32 m_fJumpTimer = 0.0f;			  // s
};
