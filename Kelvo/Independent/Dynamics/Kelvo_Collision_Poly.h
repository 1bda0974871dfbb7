#pragma once
// One world-space triangle handed out by a collision object's FillPolyArray: three corners and the
// unit normal of (Vertex1 - Vertex0) x (Vertex2 - Vertex0), zero for a degenerate triangle.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Collision_Poly
{
public:
	Kelvo_Vector_3 Vertex[3];
	Kelvo_Vector_3 Normal;

	void Set(const Kelvo_Vector_3& v0, const Kelvo_Vector_3& v1, const Kelvo_Vector_3& v2, const Kelvo_Vector_3& xNormal)
	{
		Vertex[0] = v0;
		Vertex[1] = v1;
		Vertex[2] = v2;
		Normal = xNormal;
	}
	// The unit normal of the triangle v0 v1 v2 (zero when degenerate).
	static Kelvo_Vector_3 UnitNormal(const Kelvo_Vector_3& v0, const Kelvo_Vector_3& v1, const Kelvo_Vector_3& v2)
	{
		Kelvo_Vector_3 n = (v1 - v0) ^ (v2 - v0);
		n.Normalise();
		return n;
	}
};
