#pragma once
// An animation the server orders a non-player character to play: its client update names the
// animation (m_uAnimToPlay, a name hash) and sets code animation flag 0x80 to play it once or 0x100 to
// play it until the server takes the name back. Starts from idle; the order is spent when it ends.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_NPC_Move_Play_Anim : public Vand_Move
{
public:
	static constexpr u32 kuPlayOnce = 0x80;
	static constexpr u32 kuPlayUntilCleared = 0x100;

	explicit Vand_NPC_Move_Play_Anim(Vand_Movement_System* pxParent);

	// An NPC owner with either flag and an animation named; the animation becomes the move's.
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	// Played once: when the animation ends; until cleared: once the name is gone; otherwise at once.
	bool HasFinished() const override;
	// The order is spent: the owner's animation name goes back to none.
	void Finish() override;
};
