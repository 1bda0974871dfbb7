/*
 * Each query carries the point into the box's unturned frame when there is a rotation, so the
 * axis-aligned box does all the geometry.
 */
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"

Kelvo_Vector_3 Kelvo_OrientedVolume::ToBoxFrame(const Kelvo_Vector_3& xPoint) const
{
	const Kelvo_Vector_3 c = m_xBox.GetCentre();
	Kelvo_Vector_3 d;
	m_xOrient.Conjugate().RotateVector(xPoint - c, d);
	return c + d;
}

bool Kelvo_OrientedVolume::Contains(const Kelvo_Vector_3& xPoint) const
{
	return m_xBox.Contains(IsTurned() ? ToBoxFrame(xPoint) : xPoint);
}

void Kelvo_OrientedVolume::CalcMinVectorIntoVolume(const Kelvo_Vector_3& xPoint, Kelvo_Vector_3& xOut) const
{
	if (!IsTurned())
	{
		m_xBox.CalcMinVectorIntoBox(xPoint, xOut);
		return;
	}
	Kelvo_Vector_3 xInBox;
	m_xBox.CalcMinVectorIntoBox(ToBoxFrame(xPoint), xInBox);
	// The push is a difference of two points, so it is only rotated; no centre is added back.
	m_xOrient.RotateVector(xInBox, xOut);
}
