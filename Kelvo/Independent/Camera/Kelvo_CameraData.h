#pragma once
// One camera of Kelvo_Camera's four slots: where it is, how it is turned, which part of the screen it
// draws to, its clip distances and the field-of-view terms that projection and culling use.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

// The part of the viewport a camera draws to, as fractions of it (the full screen is 1, 1, 0, 0).
class Kelvo_ViewingArea
{
public:
	f32 Width, Height, XOffset, YOffset;
};

class Kelvo_CameraData
{
public:
	Kelvo_Vector_3 Position;
	// Columns: camera +X (screen right), camera +Y (screen down), camera +Z (the view direction).
	Kelvo_Matrix_3x3 Orientation;
	Kelvo_Euler_3 OriEuler;
	Kelvo_ViewingArea ViewingArea;
	f32 m_fFarClip, m_fNearClip;
	f32 XOverYAspectRatio, YOverXAspectRatio;
	f32 HalfFieldOfViewX, OneOverCosHalfFovX, TanHalfFovX, OneOverTanHalfFovX;
	f32 HalfFieldOfViewY, OneOverCosHalfFovY, TanHalfFovY, OneOverTanHalfFovY;
	// tan(HalfFieldOfViewX) / tan(37.5 degrees): 1 at the standard 75-degree horizontal view.
	f32 m_fLODMetric;
	u32 EntityToIgnore; // GUID of the entity this camera looks through; 0 none
	bool m_bIsActive;

	// At the origin, unturned, active, with the platform's clip distances; the viewing area and the
	// field of view come from SetToDefaults or the setters.
	Kelvo_CameraData();
};
