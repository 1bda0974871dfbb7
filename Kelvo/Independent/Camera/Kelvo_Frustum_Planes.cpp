/*
 * Turns the current camera's orientation, half view angles and position into side planes, then
 * tests boxes against them. The planes are a snapshot that does not follow later camera movement.
 * The box test ignores m_bInvalid, so SetFromCurrentCamera must run first.
 */
#include "Kelvo/Independent/Camera/Kelvo_Frustum_Planes.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

Kelvo_Frustum_Planes::Kelvo_Frustum_Planes(s32 iCount)
	: m_bInvalid(true), m_iCount(iCount), m_afPosition(new f32[iCount]), m_axNormal(new Kelvo_AVector3[iCount])
{
}

Kelvo_Frustum_Planes::~Kelvo_Frustum_Planes()
{
	delete[] m_afPosition;
	delete[] m_axNormal;
}

namespace
{
// The forward direction turned by fAngle about xAxis, crossed with xSide: a side plane's normal.
Kelvo_AVector3 PlaneNormal(const Kelvo_Vector_3& xForward, const Kelvo_Vector_3& xAxis, f32 fAngle,
						   const Kelvo_Vector_3& xSide)
{
	Kelvo_Quat q;
	q.FromRotation(fAngle, xAxis);
	Kelvo_Vector_3 xEdge;
	q.RotateVector(xForward, xEdge);
	// The turned edge stays perpendicular to xSide, so two unit vectors give a unit normal without
	// normalising.
	return Kelvo_AVector3(xEdge ^ xSide);
}
} // namespace

void Kelvo_Frustum_Planes::SetFromCurrentCamera()
{
	const Kelvo_CameraData& c = Kelvo_Camera::GetCurrentCamera();
	const f32 hx = c.HalfFieldOfViewX, hy = c.HalfFieldOfViewY;
	const Kelvo_Vector_3 U = c.Orientation.GetColumn2(), R = c.Orientation.GetColumn1(), F = c.Orientation.GetColumn3();
	const Kelvo_AVector3 axNormals[4] = {PlaneNormal(F, U, -hx, U), PlaneNormal(F, U, hx, -U), PlaneNormal(F, R, -hy, R),
										 PlaneNormal(F, R, hy, -R)};
	const Kelvo_AVector3 P(c.Position);
	// A count of 2 keeps just the camera's -X and +X sides.
	for (s32 i = 0; i < m_iCount && i < 4; i++)
	{
		m_axNormal[i] = axNormals[i];
		// Each side plane passes through the camera, so its position fixes the offset.
		m_afPosition[i] = axNormals[i] * P;
	}
	m_bInvalid = false;
}

bool Kelvo_Frustum_Planes::IsBoxOutside(const Kelvo_Bounding_Box& xBox) const
{
	for (s32 i = 0; i < m_iCount; i++)
	{
		const Kelvo_AVector3& N = m_axNormal[i];
		const Kelvo_AVector3 xNearest(N.m_fX > 0.0f ? xBox.MinX : xBox.MaxX, N.m_fY > 0.0f ? xBox.MinY : xBox.MaxY,
									  N.m_fZ > 0.0f ? xBox.MinZ : xBox.MaxZ);
		// With normal (1, 0, 0) and offset 5, MinX 6 is outside; MinX 5 touches and is kept.
		if (N * xNearest - m_afPosition[i] > 0.0f)
			return true;
	}
	// A box beyond a corner of the view can still get here, so false does not prove it visible.
	return false;
}
