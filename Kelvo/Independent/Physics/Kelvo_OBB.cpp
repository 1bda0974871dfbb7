/*
 * Builds oriented boxes and answers geometric questions about them: the feature facing a
 * direction, the overlap with another box and the extent on the world axes. Each answer comes from
 * projecting the half extents on some axis, and relies on the orientation's columns being unit and
 * orthogonal. Nothing is cached, so the members may be changed freely between calls.
 */
#include "Kelvo/Independent/Physics/Kelvo_OBB.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"

namespace
{
Kelvo_AVector3 HalfSizes(const Kelvo_Bounding_Box& xBox)
{
	return Kelvo_AVector3(xBox.GetSize()) * 0.5f;
}

// Cross products of nearly parallel axes are skipped below this squared length.
const f32 kfShortestTestAxis = 0.01f;

// Half the length of the box's shadow on a. It grows with the length of a, as the projected
// centres do, so SeparatedAlong needs no unit axis.
f32 ProjectedRadius(const Kelvo_OBB& xBox, const Kelvo_AVector3& a)
{
	const Kelvo_AMatrix3x3& M = xBox.m_xOrientation;
	return Kelvo_Maths::Abs(a * M.m_xCol1) * xBox.m_xHalfExtents.m_fX +
		   Kelvo_Maths::Abs(a * M.m_xCol2) * xBox.m_xHalfExtents.m_fY +
		   Kelvo_Maths::Abs(a * M.m_xCol3) * xBox.m_xHalfExtents.m_fZ;
}

bool SeparatedAlong(const Kelvo_OBB& x1, const Kelvo_OBB& x2, const Kelvo_AVector3& a)
{
	const f32 c1 = a * x1.m_xCentre, r1 = ProjectedRadius(x1, a);
	const f32 c2 = a * x2.m_xCentre, r2 = ProjectedRadius(x2, a);
	// Strict comparisons, so shadows that only touch do not separate the boxes.
	return c1 + r1 < c2 - r2 || c1 - r1 > c2 + r2;
}
} // namespace

Kelvo_OBB::Kelvo_OBB(const Kelvo_Bounding_Box& xBox, const Kelvo_AVector3& xOffset)
	: m_xHalfExtents(HalfSizes(xBox)), m_xCentre(Kelvo_AVector3(xBox.GetCentre()) + xOffset),
	  m_xOrientation(Kelvo_Maths::IdentityAMatrix3x3)
{
}

Kelvo_OBB::Kelvo_OBB(const Kelvo_Bounding_Box& xBox, const Kelvo_AVector3& xOffset, const Kelvo_AMatrix3x3& M)
	: m_xHalfExtents(HalfSizes(xBox)), m_xCentre(Kelvo_AVector3(xBox.GetCentre()) * M + xOffset), m_xOrientation(M)
{
}

f32 Kelvo_OBB::GetMaximumHalfExtent() const
{
	return Kelvo_Maths::Max(m_xHalfExtents.m_fX, Kelvo_Maths::Max(m_xHalfExtents.m_fY, m_xHalfExtents.m_fZ));
}

u32 Kelvo_OBB::GetSupportFeature(Kelvo_AVector3* pxPoints, const Kelvo_AVector3& xDirection) const
{
	const Kelvo_AVector3 axAxis[3] = {m_xOrientation.m_xCol1 * m_xHalfExtents.m_fX,
									  m_xOrientation.m_xCol2 * m_xHalfExtents.m_fY,
									  m_xOrientation.m_xCol3 * m_xHalfExtents.m_fZ};
	// The smallest projection on xDirection is the largest on its opposite, so the signs below
	// pick the side of each axis to use.
	const Kelvo_AVector3 xAgainst = -xDirection;
	const f32 afDot[3] = {xAgainst * m_xOrientation.m_xCol1, xAgainst * m_xOrientation.m_xCol2,
						  xAgainst * m_xOrientation.m_xCol3};
	const f32 afSign[3] = {Kelvo_Maths::Sign(afDot[0]), Kelvo_Maths::Sign(afDot[1]), Kelvo_Maths::Sign(afDot[2])};
	for (u32 i = 0; i < 3; ++i)
	{
		// Needs a unit xDirection; the limit is about 0.8 degrees. For direction (0, -1, 0) and an
		// unrotated box at the origin with half extents (1, 2, 3), the Y face answers: (1, 2, 3),
		// (1, 2, -3), (-1, 2, -3), (-1, 2, 3).
		if (Kelvo_Maths::Abs(afDot[i]) <= 0.9999f)
			continue;
		const Kelvo_AVector3 b = m_xCentre + axAxis[i] * afSign[i];
		// The corners around the face, from the other two axes: (2, 3) for an X face, (1, 3) for a Y
		// face, and (2, 1) for a Z face.
		const Kelvo_AVector3& xFirst = axAxis[i == 1 ? 0 : 1];
		const Kelvo_AVector3& xSecond = axAxis[i == 2 ? 0 : 2];
		pxPoints[0] = b + xFirst + xSecond;
		pxPoints[1] = b + xFirst - xSecond;
		pxPoints[2] = b - xFirst - xSecond;
		pxPoints[3] = b - xFirst + xSecond;
		return 4;
	}
	for (u32 i = 0; i < 3; ++i)
	{
		// At most one axis can pass here for a unit direction: two this square to it would put the
		// third beyond 0.9999, which the face loop has already taken.
		if (Kelvo_Maths::Abs(afDot[i]) >= 0.0026f)
			continue;
		const u32 j = (i + 1) % 3, k = (i + 2) % 3;
		const Kelvo_AVector3 b = m_xCentre + axAxis[j] * afSign[j] + axAxis[k] * afSign[k];
		pxPoints[0] = b + axAxis[i];
		pxPoints[1] = b - axAxis[i];
		return 2;
	}
	pxPoints[0] = m_xCentre + axAxis[0] * afSign[0] + axAxis[1] * afSign[1] + axAxis[2] * afSign[2];
	return 1;
}

bool Kelvo_OBB::Intersects(const Kelvo_OBB& xOther) const
{
	const Kelvo_AVector3* axThis[3] = {&m_xOrientation.m_xCol1, &m_xOrientation.m_xCol2, &m_xOrientation.m_xCol3};
	const Kelvo_AVector3* axOther[3] = {&xOther.m_xOrientation.m_xCol1, &xOther.m_xOrientation.m_xCol2,
										&xOther.m_xOrientation.m_xCol3};
	// The six face axes come first as they need no cross product; one separating axis settles the
	// answer.
	for (u32 i = 0; i < 3; ++i)
		if (SeparatedAlong(*this, xOther, *axThis[i]))
			return false;
	for (u32 i = 0; i < 3; ++i)
		if (SeparatedAlong(*this, xOther, *axOther[i]))
			return false;
	for (u32 i = 0; i < 3; ++i)
		for (u32 j = 0; j < 3; ++j)
		{
			const Kelvo_AVector3 a = *axThis[i] ^ *axOther[j];
			// For unit axes the length is the sine of their angle, so pairs within about 5.7
			// degrees are skipped. Skipping can only turn a miss into an overlap, never the
			// reverse.
			if (a.MagnitudeSquared() >= kfShortestTestAxis && SeparatedAlong(*this, xOther, a))
				return false;
		}
	return true;
}

Kelvo_AVector3 Kelvo_OBB::GetAxisAlignedHalfExtent() const
{
	const Kelvo_AMatrix3x3& M = m_xOrientation;
	const Kelvo_AVector3& h = m_xHalfExtents;
	// Each world axis sums the absolute shares of the three box axes. Half extents (1, 1, 1)
	// turned 45 degrees about Z give about 1.414 on X and Y, and 1 on Z.
	return Kelvo_AVector3(Kelvo_Maths::Abs(M.m_xCol1.m_fX) * h.m_fX + Kelvo_Maths::Abs(M.m_xCol2.m_fX) * h.m_fY +
							  Kelvo_Maths::Abs(M.m_xCol3.m_fX) * h.m_fZ,
						  Kelvo_Maths::Abs(M.m_xCol1.m_fY) * h.m_fX + Kelvo_Maths::Abs(M.m_xCol2.m_fY) * h.m_fY +
							  Kelvo_Maths::Abs(M.m_xCol3.m_fY) * h.m_fZ,
						  Kelvo_Maths::Abs(M.m_xCol1.m_fZ) * h.m_fX + Kelvo_Maths::Abs(M.m_xCol2.m_fZ) * h.m_fY +
							  Kelvo_Maths::Abs(M.m_xCol3.m_fZ) * h.m_fZ);
}
