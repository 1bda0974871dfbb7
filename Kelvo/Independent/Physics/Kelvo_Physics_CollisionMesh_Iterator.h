#pragma once
// A walk over the triangles of a body's collision mesh in the mesh's own space: polygon by polygon,
// a triangle (c0, c1, c2) for each, and for a quad a second one (c2, c3, c0), as the static world
// splits its faces.
//
//     Kelvo_Physics_CollisionMesh_Iterator it(pxMesh);
//     Kelvo_Physics_Tri xTri;
//     for (it.AccessFirstTri(); it.GetCurrentTri(xTri); it.AccessNextTri()) ...
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_CollisionMesh;
class Kelvo_Physics_Tri;

class Kelvo_Physics_CollisionMesh_Iterator
{
public:
	u32 m_uCurrentPoly;
	bool m_bCurrentTriIsSecondInQuad;
	const Kelvo_CollisionMesh* m_pxCollisionMesh;

	explicit Kelvo_Physics_CollisionMesh_Iterator(const Kelvo_CollisionMesh* pxMesh);

	void AccessFirstTri();
	// The quad's second triangle after its first, else the next polygon's first; nothing past the end.
	void AccessNextTri();
	// False past the last polygon.
	bool GetCurrentTri(Kelvo_Physics_Tri& xTri) const;
	// The current polygon's effective flags (its own or the mesh's overall flags, with its material's
	// polygon bits); 0 past the last polygon.
	u16 GetFlagsOfCurrentTri() const;
};
