#pragma once
// A triangle of the static collision world or of a polygonal body: the corners V0, V1, V2. Its face
// normal is (V1 - V0) x (V2 - V0), not normalised; the side it points to is the front.
#include "Kelvo/Independent/Core/Maths/Kelvo_AMatrix3x3.h"

class Kelvo_Physics_Tri
{
public:
	Kelvo_AVector3 m_xV[3];

	Kelvo_Physics_Tri() = default;
	Kelvo_Physics_Tri(const Kelvo_AVector3& V0, const Kelvo_AVector3& V1, const Kelvo_AVector3& V2) : m_xV{V0, V1, V2} {}
	// The triangle of a static-world triangle identifier (Kelvo_Physics_Environment): (c0, c1, c2) of
	// its face, or (c2, c3, c0) for the second triangle of a quad; both keep the face's winding.
	explicit Kelvo_Physics_Tri(u32 uFaceID);

	Kelvo_AVector3 GetFaceNormal() const { return (m_xV[1] - m_xV[0]) ^ (m_xV[2] - m_xV[0]); }
	// Replaces each corner v by M.v + P (a polygonal body's mesh triangle placed in the world).
	void Transform(const Kelvo_AMatrix3x3& M, const Kelvo_AVector3& P);

	// The part of the triangle furthest against d, written into pxPoints (room for 4): the face
	// (V0, V1, V2; 3) when its unit normal lies within 0.9999 of d either way, else the first edge of
	// (V2, V0), (V0, V1), (V1, V2) square to d within 0.0026 (the edge vector is not scaled, so the
	// tolerance grows with its length; 2), else the corner with the smallest projection (ties keep the
	// lower index; 1).
	u32 GetSupportFeature(Kelvo_AVector3* pxPoints, const Kelvo_AVector3& d) const;
};
