#pragma once
// An attractor fixed in the world: a capsule of m_fRadius around the axis from its first node to its
// second, facing m_xNormal. Distances along the axis are measured from the first node; an end
// adjustment lengthens (or, negative, shortens) the usable axis at both ends.
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Data.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Bounding_Box;

struct Kelvo_Attractor_Node_Data
{
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
};

class Kelvo_Attractor_Compiled : public Kelvo_Attractor_Data
{
public:
	// Whether the point lies in the capsule, ends and surface included. A radius override above 0
	// replaces m_fRadius.
	bool Contains(const Kelvo_Vector_3& xPos, f32 fEndAdjustment, f32 fRadiusOverride) const;
	// Relates the point to the axis; each output may be null. The distance along the axis is
	// unclamped unless bClampClosestPosToEnds, which keeps it within the adjusted ends.
	void GetRelativePosition(const Kelvo_Vector_3& xPos, f32 fEndAdjustment, f32* pfDistanceAlongAxis,
							 Kelvo_Vector_3* pxClosestPointOnAxis, f32* pfDistanceFromAxis,
							 Kelvo_Vector_3* pxVectorFromAxis, bool bClampClosestPosToEnds) const;
	f32 GetAxisLength() const;
	// The unit axis, or zero when both nodes are one point.
	void GetAxisDirection(Kelvo_Vector_3& xDirection) const;
	// Whether the box around both nodes, grown by the radius, meets the box (touching counts).
	bool CouldIntersect(const Kelvo_Bounding_Box& xBox) const;
	virtual void GetNormal(Kelvo_Vector_3& xNormal) const { xNormal = m_xNormal; }

	Kelvo_Attractor_Node_Data m_axNodes[2];
	Kelvo_Vector_3 m_xNormal = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);

private:
	// The unit axis (zero when degenerate), its length and the point's unclamped distance along it.
	f32 AlongAxis(const Kelvo_Vector_3& xPos, Kelvo_Vector_3& rxAxis, f32& rfLength) const;
};
