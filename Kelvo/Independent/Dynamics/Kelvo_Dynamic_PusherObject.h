#pragma once
// A legacy object that pushes others along by its velocity.
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamic_Object.h"

class Kelvo_Dynamic_PusherObject : public Kelvo_Dynamic_Object
{
public:
	Kelvo_Vector_3 m_xLinVelocity{0.0f, 0.0f, 0.0f};
};
