#pragma once
// Shimmying along a ledge while the stick is pushed sideways (0.75 or more along the owner's side
// axis): left or right with its own animation, held on the axis facing the wall. It ends when the
// stick is released or reversed, or when the hands' reach would pass an end of the ledge.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

class Vand_Move_LedgeMove : public Vand_Move_Ledge
{
public:
	static constexpr u32 kuAnimLeft = 110, kuAnimRight = 111;
	explicit Vand_Move_LedgeMove(Vand_Movement_System* pxParent);
	~Vand_Move_LedgeMove() override {}

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
	bool CanBeAborted() const override { return true; }

	// Whether the shimmy may go on along the ledge in its direction: the `ledgegrab` marker stays the
	// reach margin (minus the reach marker's model-space x) short of the end it moves towards.
	bool CanMove(const Kelvo_Attractor_Compiled* pxLedge) const;

	bool m_bLeft = false;
	bool m_bShouldFinish = false;

private:
	// Reads the lateral input into the side and animation; false for none.
	bool ReadSide();
};
