#pragma once
// A vertex of the static world: its world position in metres.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Physics_Environment_Vertex
{
public:
	Kelvo_AVector3 m_xPosition;
};
