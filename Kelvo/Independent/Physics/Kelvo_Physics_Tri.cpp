/*
 * Builds a collision triangle, moves it into place and picks the face, edge or corner it presents
 * to a direction.
 */
#include "Kelvo/Independent/Physics/Kelvo_Physics_Tri.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"

void Kelvo_Physics_Tri::Transform(const Kelvo_AMatrix3x3& M, const Kelvo_AVector3& P)
{
	for (Kelvo_AVector3& v : m_xV)
		v = v * M + P;
}

u32 Kelvo_Physics_Tri::GetSupportFeature(Kelvo_AVector3* pxPoints, const Kelvo_AVector3& d) const
{
	Kelvo_AVector3 n = GetFaceNormal();
	n.Normalise();
	// With d of unit length, 0.9999 lets the normal stray about 0.81 degrees from d's line.
	if (Kelvo_Maths::Abs(n * d) > 0.9999f)
	{
		pxPoints[0] = m_xV[0];
		pxPoints[1] = m_xV[1];
		pxPoints[2] = m_xV[2];
		return 3;
	}
	static const u32 s_auEdges[3][2] = {{2, 0}, {0, 1}, {1, 2}};
	for (const u32* puEdge : s_auEdges)
	{
		const Kelvo_AVector3& Va = m_xV[puEdge[0]];
		const Kelvo_AVector3& Vb = m_xV[puEdge[1]];
		// The product is the difference between the two corners' projections on d, so below 0.0026
		// they count as equally far.
		if (Kelvo_Maths::Abs((Vb - Va) * d) < 0.0026f)
		{
			pxPoints[0] = Va;
			pxPoints[1] = Vb;
			return 2;
		}
	}
	u32 uBest = 0;
	for (u32 i = 1; i < 3; ++i)
		if (m_xV[i] * d < m_xV[uBest] * d)
			uBest = i;
	pxPoints[0] = m_xV[uBest];
	return 1;
}

Kelvo_Physics_Tri::Kelvo_Physics_Tri(u32 uFaceID)
	: m_xV{Kelvo_Physics_Environment::GetFaceVertex(uFaceID, 0), Kelvo_Physics_Environment::GetFaceVertex(uFaceID, 1),
		   Kelvo_Physics_Environment::GetFaceVertex(uFaceID, 2)}
{
}
