#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"

namespace
{
float Smooth(float p0, float p1, float p2, float p3, float t, float t2, float t3)
{
	return p1 + 0.5f * ((p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 + (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
} // namespace

void SmoothTrackPosition(const Kelvo_Vector_3* pxPivots, float t, Kelvo_Vector_3* pxOut)
{
	const float t2 = t * t;
	const float t3 = t2 * t;
	const Kelvo_Vector_3* p = pxPivots;
	pxOut->Set(Smooth(p[0].x, p[1].x, p[2].x, p[3].x, t, t2, t3), Smooth(p[0].y, p[1].y, p[2].y, p[3].y, t, t2, t3),
			   Smooth(p[0].z, p[1].z, p[2].z, p[3].z, t, t2, t3));
}
