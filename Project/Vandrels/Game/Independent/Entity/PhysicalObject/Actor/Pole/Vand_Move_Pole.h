#pragma once
// The base of the pole moves: a pole is a vertical attractor of type "pole" whose normal marks its
// front. The shared test picks the first cached pole whose axis lies within 0.6 of the owner's
// `poleclimb` marker horizontally, and works out the two height limits; the shared start makes the
// owner's body ignore pole-flagged polygons until the move ends. Y points down: a smaller Y is higher.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_Move_Pole : public Vand_Move_Attractor
{
public:
	static constexpr u32 kuPoleType = 0x003497B8u;		 // "pole"
	static constexpr u32 kuPoleClimbMarker = 0xEBB341FDu; // "poleclimb", held on the axis
	static constexpr u16 kusPolePolyFlag = 0x0200;
	static constexpr f32 kfReachSquared = 0.36f;
	static constexpr f32 kfBottomZone = 0.4f;

	Vand_Move_Pole(Vand_Movement_System* pxParent, u32 uID);
	~Vand_Move_Pole() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

	static bool AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor);

	f32 m_fLowerHeightLimit = 0.0f;
	f32 m_fUpperHeightLimit = 0.0f;

protected:
	f32 GetOwnerY() const;
	// The turn moves' facing: the start orientation's heading turned by fTurn times the animation's
	// progress; the attractor move's facing without the move's controller.
	void GetTurnOrient(f32 fTurn, Kelvo_Matrix_3x3& m) const;
	// The turn moves' place: the attractor move's, moved level onto the circle that keeps the
	// `poleclimb` marker on the axis for the facing.
	void GetTurnPosition(Kelvo_Vector_3& p, const Kelvo_Matrix_3x3& xOrient) const;
	// The move's controller's parametric time clamped to [0, 1] and scaled; false without the controller.
	bool GetAnimProgress(f32 fScale, f32& rfProgress) const;
};
