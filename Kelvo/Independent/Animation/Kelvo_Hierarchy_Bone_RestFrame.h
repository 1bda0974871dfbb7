#pragma once
// One bone's pose relative to its parent: its offset in the parent's frame and its rotation against
// the parent. The unit of rest poses, tween stores and bone workspaces. Plain value type: the
// default constructor leaves both unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

struct Kelvo_Hierarchy_Bone_RestFrame
{
	Kelvo_Vector_3 Position;
	Kelvo_Quat Quat;
};
