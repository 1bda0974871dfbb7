#pragma once
// The plain key track of one bone: rotation keys with their parametric times (0 the start, 1 the
// end of the clip), and positions: one when the offset is constant, else one per key. A bone without
// keys has neither array.
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

struct Kelvo_Hierarchy_Bone_QuatKeyFrame
{
	Kelvo_Quat Quat;
	f32 Time;
};

struct Kelvo_Hierarchy_Bone_Anim
{
	s32 NumberOfKeyFrames = 0;
	bool ConstantOffset = false;
	Kelvo_Hierarchy_Bone_QuatKeyFrame* KeyFrames = nullptr;
	Kelvo_Vector_3* Positions = nullptr;
};
