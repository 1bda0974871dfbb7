#pragma once
// A ragdoll node's rest pose: its offset from its parent node in the parent's frame (its length the
// rest distance), and its reference frame, which the ragdoll recomputes from the skeleton before each
// pass of joint limits.
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"

class Kelvo_Physics_Ragdoll_RestPose
{
public:
	Kelvo_AVector3 m_xPosition;
	Kelvo_AMatrix3x3 m_xOrientation;
};
