#pragma once
// Engine cameras placed for culling tests.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"

// Camera c active at the place, turned about y (0 looks along +z), with a 90-degree view over a
// square area, looking through the entity uIgnore; camera c is left current.
inline void Test_PlaceCamera(u32 c, const Kelvo_Vector_3& xPos, f32 fHeading, u32 uIgnore)
{
	Kelvo_Camera::SetCameraIndex(c);
	Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = true;
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetHorizontalFieldOfView(1.5707964f, 1.0f);
	Kelvo_Camera::SetPosition(xPos);
	Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, fHeading, 0.0f));
	Kelvo_Camera::SetEntityToIgnore(uIgnore);
}
