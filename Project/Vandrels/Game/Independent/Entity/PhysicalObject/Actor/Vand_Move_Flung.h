#pragma once
// Being thrown through the air by a force: started only by its 52-byte start message, it plays the
// flight animation for twice the time to the apex (0.5 to 1.2 s), then the falling loop. Each frame the
// flight keeps its flat speed, turned by the stick towards the wanted air heading (steering against the
// flight slows it, never speeds it up), and, with a target, homes on it while the body still falls
// towards the target's height. It ends once the stick points back against the flight after the rise,
// or on the floor, not before 0.2 s.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Physics_Object;

class Vand_Move_Flung : public Vand_Move
{
public:
	static constexpr u32 kuAnimFlight = 16;
	static constexpr u32 kuAnimFalling = 23;
	static constexpr f32 kfMinFlightAnim = 0.5f, kfMaxFlightAnim = 1.2f;
	// The time before the flight may end.
	static constexpr f32 kfMinLifetime = 0.2f;

	explicit Vand_Move_Flung(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start*) override { return true; }
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
	bool HasFinished() const override;
	void SendStartMsg() override;
	u32 GetStartMsgSize() const override;

	bool m_bTarget = false;
	Kelvo_Vector_3 m_xTarget = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);

private:
	// The body's fall acceleration (its gravity scale times the world's).
	static f32 GetFallAcceleration(const Kelvo_Physics_Object& rxBody);
};
