#pragma once
// A legacy object that moves by its own velocity and bounces with its elasticity.
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_Object.h"

class Kelvo_Dynamic_DynamicObject : public Kelvo_Dynamic_Object
{
public:
	Kelvo_Vector_3 m_xLinVelocity{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xLinImpulse{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xCollisionNormal{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xDisplacement{0.0f, 0.0f, 0.0f};
	f32 m_fDistanceLeftToMove = 0.0f;
	f32 m_fElasticity = 0.0f;
	s32 m_iHandleToIgnore = -1;
};
