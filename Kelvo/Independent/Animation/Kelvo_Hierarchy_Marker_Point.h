#pragma once
// A named point of a skin: a position and orientation in the frame of a bone (BoneIndex), or of the
// model itself when BoneIndex is -1, found by the hash of its name.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

struct Kelvo_Hierarchy_Marker_Point
{
	Kelvo_Vector_3 Position;
	Kelvo_Matrix_3x3 Matrix;
	s32 BoneIndex = -1;
	u32 uNameHash = 0;
	Kelvo_String xName;
};
