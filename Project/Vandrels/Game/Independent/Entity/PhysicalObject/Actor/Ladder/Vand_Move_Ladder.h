#pragma once
// The base of the ladder moves: a ladder is an attractor of type "ladder" whose normal points out of
// the climbing face towards the climber. The shared test picks the first cached ladder in front of the
// owner (its `ladder` marker half a unit lower inside the ladder's capsule, the owner not facing away
// from the face) and works out the two height limits; the shared start makes the owner's body ignore
// ladder-flagged polygons until the move ends. Y points down: a smaller Y is higher.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_Move_Ladder : public Vand_Move_Attractor
{
public:
	static constexpr u32 kuLadderType = 0xBDD14422u;	  // "ladder"
	static constexpr u32 kuLadderMarker = 0xBDD14422u;	  // "ladder", held on the axis
	static constexpr u32 kuLadderTopMarker = 0x2D9B53B8u; // "ladder_top"
	static constexpr u16 kusLadderPolyFlag = 0x0800;
	static constexpr f32 kfRungSpacing = 0.25f;
	static constexpr f32 kfBottomZone = 0.2f;
	static constexpr f32 kfTopMargin = 0.01f;

	Vand_Move_Ladder(Vand_Movement_System* pxParent, u32 uID);
	~Vand_Move_Ladder() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

	static bool AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor);

	f32 m_fLowerHeightLimit = 0.0f;
	f32 m_fUpperHeightLimit = 0.0f;

protected:
	// The owner Y that puts its `ladder` marker on the 0.25 grid counted from the bottom node, moving it
	// less than one rung towards the bottom; the owner's Y without the marker.
	f32 GetRungSnappedY() const;
	// Facing against the current ladder's normal; the owner's own orientation when the normal is zero
	// (older level files carry none), so no zero matrix reaches the pose.
	void GetFacingIntoLadder(Kelvo_Matrix_3x3& m) const;
};
