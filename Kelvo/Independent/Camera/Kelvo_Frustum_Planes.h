#pragma once
// The side planes of the current camera's view, for visibility tests: planes 0 and 1 bound the
// camera's -X and +X sides, planes 2 and 3 its +Y and -Y sides (the lower and upper edges of the
// screen). There are no near and far planes. Normals have unit length and point out of the view: a
// point x lies outside plane i when m_axNormal[i] . x - m_afPosition[i] > 0. Whoever finds
// m_bInvalid set rebuilds the planes with SetFromCurrentCamera before testing.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Bounding_Box;

class Kelvo_Frustum_Planes
{
public:
	bool m_bInvalid;
	s32 m_iCount;
	f32* m_afPosition;
	Kelvo_AVector3* m_axNormal;

	explicit Kelvo_Frustum_Planes(s32 iCount);
	virtual ~Kelvo_Frustum_Planes();
	Kelvo_Frustum_Planes(const Kelvo_Frustum_Planes&) = delete;
	Kelvo_Frustum_Planes& operator=(const Kelvo_Frustum_Planes&) = delete;

	void SetFromCurrentCamera();
	// True when the box lies wholly outside one plane: its corner nearest the inside of that plane
	// is still outside.
	bool IsBoxOutside(const Kelvo_Bounding_Box& xBox) const;
};
