/*
 * Both constructors go through ChangeBB, so the radius is derived from the stored box.
 */
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"

Kelvo_Collision_Box::Kelvo_Collision_Box(f32 fMinX, f32 fMaxX, f32 fMinY, f32 fMaxY, f32 fMinZ, f32 fMaxZ)
{
	ChangeBB(Kelvo_Bounding_Box(fMinX, fMaxX, fMinY, fMaxY, fMinZ, fMaxZ));
}

Kelvo_Collision_Box::Kelvo_Collision_Box(const Kelvo_Bounding_Box& xBox) { ChangeBB(xBox); }

void Kelvo_Collision_Box::ChangeBB(const Kelvo_Bounding_Box& xBox)
{
	m_xBoundingBox = xBox;
	// Must precede the radius, which is measured on the widened box.
	ResetBB();
	const Kelvo_Vector_3 xMax(m_xBoundingBox.MaxX, m_xBoundingBox.MaxY, m_xBoundingBox.MaxZ);
	m_fBoundingRadius = (xMax - m_xBoundingBox.GetCentre()).Magnitude();
}
