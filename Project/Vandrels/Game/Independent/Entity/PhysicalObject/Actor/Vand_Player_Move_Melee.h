#pragma once
// The base of the playable characters' attacks: a melee move whose begin-attack payload is the
// player's punch (its metrics' normal punch) when the owner is a player, the melee base's otherwise.
// The finishers fill their own rows of the metrics through FillPlayerAttack.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Melee.h"

class Vand_ClientEntity_Player;

class Vand_Player_Move_Melee : public Vand_Move_Melee
{
public:
	Vand_Player_Move_Melee(Vand_Movement_System* pxParent, u32 uID) : Vand_Move_Melee(pxParent, uID) {}

	void FillInBeginMeleeMessageData(Vand_Message_Actor_BeginMeleeAttack* pxData) const override;

protected:
	// Whether the owner asks for this punch: a companion's (bIsBuddyAI) generic punch request, a player's own
	// request query (pfnRequested), false for an owner that is neither.
	bool IsPunchRequestedBy(bool bIsBuddyAI, bool (Vand_ClientEntity_Player::*pfnRequested)() const) const;
	// A player's attack: damage, reach, height and half angle, the damage flags and power cost, of the
	// normal kind; bEndImmediately false makes it last until the move ends.
	static void FillPlayerAttack(Vand_Message_Actor_BeginMeleeAttack& rxData, f32 fDamage, f32 fRange, f32 fHeight,
								 f32 fHalfAngle, u32 uDamageFlags, f32 fPowerCost, bool bEndImmediately);
	// The hit (flag 0x8) crossed in the last frame opens the follow-ups: they are tested every frame.
	void OpenFollowUpsOnHit();
};
