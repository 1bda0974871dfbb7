#pragma once
// Grabbing a pole from the ground (the jump catch derives from it): the owner, not rising, moving
// towards the pole and with its `poleclimb` marker between the height limits, is moved onto the pole
// over the first fifth of the mount animation and turned to the nearest of eight headings 45 degrees
// apart, counted from the pole's front, with the marker on the axis at its current height.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Pole/Vand_Move_Pole.h"

class Vand_Move_Pole_EnterBottom : public Vand_Move_Pole
{
public:
	// The share of the mount animation, as a factor on its parametric time, that moves the owner on.
	static constexpr f32 kfMountShare = 5.0f;
	Vand_Move_Pole_EnterBottom(Vand_Movement_System* pxParent, u32 uMoveID);
	~Vand_Move_Pole_EnterBottom() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void GetPosition(Kelvo_Vector_3& p) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;

	// The grab heading: the heading h of the pole's front turned by the step chosen by the approach
	// (x, z) in pole space, wrapped to [-pi, pi).
	static f32 GetGrabHeading(f32 h, f32 x, f32 z);
};
