#pragma once
// The base of every melee attack: when the owner's animations cross the attack flag (0x8) it tells
// the server twin an attack begins (0x8052, with reach, height, fan and damage kind); an attack that
// asked for it owes an end message (0x8053), sent when the move finishes or is aborted.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

struct Vand_Message_Actor_BeginMeleeAttack;

class Vand_Move_Melee : public Vand_Move
{
public:
	static constexpr u32 kuAttackFlag = 0x8;

	Vand_Move_Melee(Vand_Movement_System* pxParent, u32 uID) : Vand_Move(pxParent, uID) {}

	Vand_Move* Update() override;
	void Abort() override;
	bool IsMeleeMove() const override { return true; }
	void Finish() override;
	// The begin-attack payload: the weapon's damage, the tactical melee reach, height and half angle,
	// the mob's damage kind in a mob, a single blow. Nothing for null.
	virtual void FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const;

	bool m_bEndMeleeMessageNeeded = false;

private:
	// The owed end message, when it can be made.
	void SendOwedEndMessage();
};
