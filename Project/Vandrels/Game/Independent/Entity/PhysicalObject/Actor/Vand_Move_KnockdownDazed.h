#pragma once
// Lying downed after a knockdown (animation 46, looping). A downed player waits for a partner's revive
// (and asks for the checkpoint when every player is down, and for a switch after 2.0 s); a dead actor
// fades with the animation and is deactivated at the end; any other actor lies for 2.0 s, or while
// downed for its mob's knockdown time or 10.0 s.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_KnockdownDazed : public Vand_Move
{
public:
	static constexpr u32 kuAnim = 46;
	static constexpr f32 kfDownedHealth = 0.01f;
	static constexpr f32 kfSwitchTime = 2.0f;
	static constexpr f32 kfLieTime = 2.0f;
	static constexpr f32 kfDownedLieTime = 10.0f;
	// A player gets up once a revive lifts its health above this share of its initial health.
	static constexpr f32 kfRevivedShare = 0.25f;

	explicit Vand_Move_KnockdownDazed(Vand_Movement_System* pxParent);

	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	Vand_Move* Update() override;
	bool HasFinished() const override;
	void Abort() override;
	void Finish() override;

private:
	// The owner can die and has no health left.
	bool OwnerIsDead() const;
	// Every player down at once: back to the checkpoint.
	void CheckAllPlayersDown() const;
	void SetOwnerAlpha(f32 fAlpha) const;
};
