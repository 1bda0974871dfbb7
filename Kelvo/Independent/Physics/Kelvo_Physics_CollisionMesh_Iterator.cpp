/*
 * Steps a two-part cursor, a polygon index and a second-half flag, over a mesh's polygons and
 * builds each triangle from the vertex array on request. The constructor already stands on the
 * first triangle. The mesh is read afresh at each call, so it must outlive the iterator.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionMesh_Iterator.h"

#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

Kelvo_Physics_CollisionMesh_Iterator::Kelvo_Physics_CollisionMesh_Iterator(const Kelvo_CollisionMesh* pxMesh)
	: m_uCurrentPoly(0), m_bCurrentTriIsSecondInQuad(false), m_pxCollisionMesh(pxMesh)
{
}

void Kelvo_Physics_CollisionMesh_Iterator::AccessFirstTri()
{
	m_uCurrentPoly = 0;
	m_bCurrentTriIsSecondInQuad = false;
}

void Kelvo_Physics_CollisionMesh_Iterator::AccessNextTri()
{
	if (m_uCurrentPoly >= m_pxCollisionMesh->m_uNumberOfPolys)
		return;
	if (!m_bCurrentTriIsSecondInQuad && m_pxCollisionMesh->m_pxPolys[m_uCurrentPoly].IsQuad())
	{
		// The index stays put, so a quad at 0 followed by a triangle at 1 is walked as (0, first),
		// (0, second), (1, first).
		m_bCurrentTriIsSecondInQuad = true;
		return;
	}
	++m_uCurrentPoly;
	m_bCurrentTriIsSecondInQuad = false;
}

bool Kelvo_Physics_CollisionMesh_Iterator::GetCurrentTri(Kelvo_Physics_Tri& xTri) const
{
	if (m_uCurrentPoly >= m_pxCollisionMesh->m_uNumberOfPolys)
		return false;
	// Both halves keep the outline's order, so those of a flat convex quad face the same way.
	static const u32 s_aauCorners[2][3] = {{0, 1, 2}, {2, 3, 0}};
	const u16* pusVertex = m_pxCollisionMesh->m_pxPolys[m_uCurrentPoly].m_usVertexID;
	const u32* puCorners = s_aauCorners[m_bCurrentTriIsSecondInQuad ? 1 : 0];
	for (u32 i = 0; i < 3; ++i)
		xTri.m_xV[i] = Kelvo_AVector3(m_pxCollisionMesh->m_pxVertices[pusVertex[puCorners[i]]]);
	return true;
}

u16 Kelvo_Physics_CollisionMesh_Iterator::GetFlagsOfCurrentTri() const
{
	if (m_uCurrentPoly >= m_pxCollisionMesh->m_uNumberOfPolys)
		return 0;
	return m_pxCollisionMesh->GetEffectivePolyFlags(m_uCurrentPoly);
}
