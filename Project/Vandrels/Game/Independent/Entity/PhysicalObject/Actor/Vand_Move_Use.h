#pragma once
// A character operating an interactive object (a lever, a button): started only by a start message
// naming the object, it walks the character in a straight line to the object's use origin at 5 units a
// second while turning it the shorter way to the origin's heading, then plays the object's animation
// for the character and triggers the object (message 5) once; when the animation is over, Finish
// tells the object the use is over (124). An abort tells the object nothing.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_ClientEntity_Interactive;

class Vand_Move_Use : public Vand_Move
{
public:
	static constexpr u16 MSG_TRIGGER = 5;
	static constexpr u16 MSG_USE_FINISHED = 124;
	static constexpr f32 kfWalkSpeed = 5.0f;

	explicit Vand_Move_Use(Vand_Movement_System* pxParent);

	Vand_Move* Update() override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void SendStartMsg() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void GetPosition(Kelvo_Vector_3& p) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
	bool HasFinished() const override;
	void Finish() override;
	u32 GetStartMsgSize() const override;

	u32 m_uUsable = 999;
	f32 m_fTimeToOrigin = 0.0f; // 0: no walk
	Kelvo_Vector_3 m_xPosAtStart = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fOriAtStart = 0.0f; // radians
	bool m_bReachedOrigin = false;
	bool m_bDontMove = false;

private:
	// The object being used while it exists.
	Vand_ClientEntity_Interactive* GetUsable() const;
	// Walking to the origin, the object still there.
	bool IsWalking() const;
};
