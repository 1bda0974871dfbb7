#pragma once
// What the three hit reactions share: the flinch sound an NPC may give them, whether a hit came from
// behind, and turning the actor to face its attacker on the spot.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Sound_Event;

class Vand_Move_Flinch : public Vand_Move
{
public:
	Vand_Move_Flinch(Vand_Movement_System* pxParent, u32 uID) : Vand_Move(pxParent, uID) {}

	const Kelvo_Sound_Event* m_pxSoundEvent = nullptr;

protected:
	// The owner exists and is not flinching.
	bool OwnerIsStill() const;
	// The sound, once at the owner's place, when there is one.
	void PlaySound() const;
	// The hit's direction d runs along the owner's facing (d . f > 0.5).
	bool IsFromBehind(const Kelvo_Vector_3& d) const;
	// The target: where the owner stands, facing against the hit's flat direction when it is at least
	// 0.9 long, else as it faces.
	void TurnToAttacker(const Kelvo_Vector_3& d);
};
