#pragma once
// An edge of a body's object mesh: its two vertex indices and its outward normal (the normalised sum
// of the normals of its two faces), in body space.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Physics_RigidBody_ObjectEdge
{
public:
	Kelvo_AVector3 m_xNormal;
	u16 m_FirstVertexIndex;
	u16 m_SecondVertexIndex;
};
