#pragma once
// Turning round a convex corner from a ledge onto the next: with the stick pushed sideways, a cached
// ledge that faces along the direction of travel, shares an end node with the ledge hung from and
// holds the hands' reach point in front of its face. The turn runs on the ledge hung from and cannot
// be broken off; the rest after it picks up the new ledge.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

class Vand_Move_LedgeCorner : public Vand_Move_Ledge
{
public:
	static constexpr u32 kuAnimLeft = 112, kuAnimRight = 113;
	// Squared distance below which two end nodes count as one.
	static constexpr f32 kfSharedNodeDistanceSquared = 0.000001f;
	explicit Vand_Move_LedgeCorner(Vand_Movement_System* pxParent);
	~Vand_Move_LedgeCorner() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool CanBeAborted() const override { return false; }

	static bool AttractorCanBeUsed_CornerLeft(const Kelvo_Attractor_Compiled* pxAttractor);
	static bool AttractorCanBeUsed_CornerRight(const Kelvo_Attractor_Compiled* pxAttractor);
	static bool AttractorCanBeUsed_Corner(const Kelvo_Attractor_Compiled* pxAttractor, bool bLeft);

	bool m_bLeft = false;
};
