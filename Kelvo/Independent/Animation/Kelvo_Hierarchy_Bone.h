#pragma once
// The compressed key track of one bone: where its keys and positions lie in the animation's shared
// arrays. The key words and key times share an index; a bone with one offset has a constant
// position, otherwise one offset per key.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Hierarchy_Bone
{
	u16 m_usNumberOfKeyFrames;
	u16 m_usFirstKeyFrameIndex;
	u16 m_usNumberOfBoneOffsets;
	u16 m_usFirstBoneOffsetIndex;
};
static_assert(sizeof(Kelvo_Hierarchy_Bone) == 8, "a compressed bone is four 16-bit values");
