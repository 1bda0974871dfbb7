/*
 * Relates points and boxes to the segment between an attractor's two nodes. The point queries
 * start from AlongAxis, which projects the point on the unit axis, and then measure what is left
 * over as the distance from the axis. Nothing is cached, so moving a node takes effect at the next
 * call.
 */
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

f32 Kelvo_Attractor_Compiled::AlongAxis(const Kelvo_Vector_3& xPos, Kelvo_Vector_3& rxAxis, f32& rfLength) const
{
	GetAxisDirection(rxAxis);
	rfLength = GetAxisLength();
	// The product is a dot product. For a zero axis it gives 0, so the first node serves as the
	// closest point.
	return (xPos - m_axNodes[0].m_xPosition) * rxAxis;
}

bool Kelvo_Attractor_Compiled::Contains(const Kelvo_Vector_3& xPos, f32 fEndAdjustment, f32 fRadiusOverride) const
{
	Kelvo_Vector_3 xAxis;
	f32 fLength;
	const f32 s = AlongAxis(xPos, xAxis, fLength);
	if (s < -fEndAdjustment || s > fLength + fEndAdjustment)
		return false;
	const f32 r = fRadiusOverride > 0.0f ? fRadiusOverride : m_fRadius;
	// The closest point is not clamped to the ends, so the radius test is purely perpendicular and
	// the ends are flat. For an axis of length 10 and an adjustment of 1, a point at s = 10.5 on
	// the axis is inside.
	const Kelvo_Vector_3 xClosest = m_axNodes[0].m_xPosition + xAxis * s;
	return (xPos - xClosest).MagnitudeSquared() <= r * r;
}

void Kelvo_Attractor_Compiled::GetRelativePosition(const Kelvo_Vector_3& xPos, f32 fEndAdjustment,
												   f32* pfDistanceAlongAxis, Kelvo_Vector_3* pxClosestPointOnAxis,
												   f32* pfDistanceFromAxis, Kelvo_Vector_3* pxVectorFromAxis,
												   bool bClampClosestPosToEnds) const
{
	Kelvo_Vector_3 xAxis;
	f32 fLength;
	f32 s = AlongAxis(xPos, xAxis, fLength);
	// With length 10 and adjustment 1, s = 13 becomes 11. The distance and vector from the axis
	// then start at that end, so they include the overshoot.
	if (bClampClosestPosToEnds)
		s = s < -fEndAdjustment ? -fEndAdjustment : (s > fLength + fEndAdjustment ? fLength + fEndAdjustment : s);
	const Kelvo_Vector_3 xClosest = m_axNodes[0].m_xPosition + xAxis * s;
	const Kelvo_Vector_3 xFromAxis = xPos - xClosest;
	if (pfDistanceAlongAxis)
		*pfDistanceAlongAxis = s;
	if (pxClosestPointOnAxis)
		*pxClosestPointOnAxis = xClosest;
	if (pfDistanceFromAxis)
		*pfDistanceFromAxis = xFromAxis.Magnitude();
	if (pxVectorFromAxis)
		*pxVectorFromAxis = xFromAxis;
}

f32 Kelvo_Attractor_Compiled::GetAxisLength() const
{
	return (m_axNodes[1].m_xPosition - m_axNodes[0].m_xPosition).Magnitude();
}

void Kelvo_Attractor_Compiled::GetAxisDirection(Kelvo_Vector_3& xDirection) const
{
	xDirection = m_axNodes[1].m_xPosition - m_axNodes[0].m_xPosition;
	const f32 fLength = xDirection.Magnitude();
	if (fLength != 0.0f)
		xDirection *= 1.0f / fLength;
}

bool Kelvo_Attractor_Compiled::CouldIntersect(const Kelvo_Bounding_Box& xBox) const
{
	Kelvo_Bounding_Box xAround;
	xAround.Reset();
	xAround.Set(m_axNodes[0].m_xPosition);
	xAround.Set(m_axNodes[1].m_xPosition);
	xAround.Grow(m_fRadius);
	// This is a coarse test: around a slanting axis the box also covers space outside the radius.
	return xAround.Overlaps(xBox);
}
