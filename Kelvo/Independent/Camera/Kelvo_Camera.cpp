/*
 * Keeps the view settings of the camera slots and tests or projects points, spheres and boxes
 * against the current one. Setters write through s_pxCurrentCamera and work out the tangents and
 * reciprocals that the tests and the projection read later. The slots share one set of frustum
 * planes, so a change of view or slot marks it stale and IsBoxInView rebuilds it on demand. The
 * physical screen aspect is copied in when a field of view or the defaults are set, so it has to
 * be set before them.
 */
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

Kelvo_CameraData Kelvo_Camera::s_axCameraStorage[kuNumberOfCameraSlots];
Kelvo_CameraData* Kelvo_Camera::s_pxCurrentCamera = &Kelvo_Camera::s_axCameraStorage[0];
// Starts outside the slots, so that a first SetCameraIndex(0) is not taken for no change and sets
// the bit flag.
u32 Kelvo_Camera::s_uCameraIndex = 0xFFFF;
u8 Kelvo_Camera::s_ucCameraIndexBitFlag = 0;
s32 Kelvo_Camera::s_iNumberOfCameras = 1;
f32 Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio = 4.0f / 3.0f;
bool Kelvo_Camera::s_bIsWidescreen = false;
const f32 Kelvo_Camera::s_fOneOverTanHalfStandardFOV = 1.3032254f;
Kelvo_Frustum_Planes Kelvo_Camera::s_xFrustumPlanes(4);

namespace
{
// 16/9 as the engine stores it; a physical aspect of exactly this value is widescreen.
const f32 kfWidescreenAspect = 1.7777778f;
// Half of the default 67.5-degree vertical view.
const f32 kfDefaultHalfFovY = 0.5890486f;
} // namespace

// The field-of-view terms stay 0 until SetToDefaults or SetHorizontalFieldOfView runs for the
// slot. The slots are static, so the platform's clip functions must work during static
// initialisation.
Kelvo_CameraData::Kelvo_CameraData()
	: Position(0.0f, 0.0f, 0.0f), Orientation(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f),
	  OriEuler(0.0f, 0.0f, 0.0f), ViewingArea{}, m_fFarClip(Kelvo_Camera::Platform_GetFarClip()),
	  m_fNearClip(Kelvo_Camera::Platform_GetNearClip()), XOverYAspectRatio(0.0f), YOverXAspectRatio(0.0f),
	  HalfFieldOfViewX(0.0f), OneOverCosHalfFovX(0.0f), TanHalfFovX(0.0f), OneOverTanHalfFovX(0.0f),
	  HalfFieldOfViewY(0.0f), OneOverCosHalfFovY(0.0f), TanHalfFovY(0.0f), OneOverTanHalfFovY(0.0f),
	  m_fLODMetric(0.0f), EntityToIgnore(0), m_bIsActive(true)
{
}

void Kelvo_Camera::SetPhysicalScreenAspectRatio(f32 fRatio)
{
	s_fPhysicalScreenXOverYAspectRatio = fRatio;
	s_bIsWidescreen = fRatio == kfWidescreenAspect;
}

void Kelvo_Camera::SetPosition(const Kelvo_Vector_3& xPosition)
{
	s_pxCurrentCamera->Position = xPosition;
	s_xFrustumPlanes.m_bInvalid = true;
}

void Kelvo_Camera::SetOrientation(const Kelvo_Matrix_3x3& xOrientation)
{
	s_pxCurrentCamera->Orientation = xOrientation;
	s_pxCurrentCamera->OriEuler.FromMatrix(xOrientation);
	s_xFrustumPlanes.m_bInvalid = true;
}

void Kelvo_Camera::SetOrientation(const Kelvo_Euler_3& xOrientation)
{
	s_pxCurrentCamera->OriEuler = xOrientation;
	xOrientation.ToMatrix(s_pxCurrentCamera->Orientation);
	s_xFrustumPlanes.m_bInvalid = true;
}

void Kelvo_Camera::SetHalfFovXTerms(f32 fHalfFov)
{
	Kelvo_CameraData& c = *s_pxCurrentCamera;
	c.HalfFieldOfViewX = fHalfFov;
	c.TanHalfFovX = std::tan(fHalfFov);
	c.OneOverTanHalfFovX = 1.0f / c.TanHalfFovX;
	c.OneOverCosHalfFovX = 1.0f / std::cos(fHalfFov);
}

void Kelvo_Camera::SetHalfFovYTerms(f32 fHalfFov)
{
	Kelvo_CameraData& c = *s_pxCurrentCamera;
	c.HalfFieldOfViewY = fHalfFov;
	c.TanHalfFovY = std::tan(fHalfFov);
	c.OneOverTanHalfFovY = 1.0f / c.TanHalfFovY;
	c.OneOverCosHalfFovY = 1.0f / std::cos(fHalfFov);
}

void Kelvo_Camera::SetHorizontalFieldOfView(f32 fFov, f32 fAspect)
{
	Kelvo_CameraData& c = *s_pxCurrentCamera;
	c.XOverYAspectRatio = fAspect * s_fPhysicalScreenXOverYAspectRatio;
	c.YOverXAspectRatio = 1.0f / c.XOverYAspectRatio;
	SetHalfFovXTerms(fFov / 2.0f);
	// Needs the horizontal tangent just set. On a 4:3 screen with fAspect 1, a 90-degree fFov
	// gives atan(1 / 1.3333), about 36.9 degrees, so 73.7 vertically.
	SetHalfFovYTerms(std::atan2(c.TanHalfFovX, c.XOverYAspectRatio));
	// Grows with the tangent of the half view: a 90-degree view gives about 1.303.
	c.m_fLODMetric = s_fOneOverTanHalfStandardFOV / c.OneOverTanHalfFovX;
	s_xFrustumPlanes.m_bInvalid = true;
}

void Kelvo_Camera::SetViewingArea(f32 fWidth, f32 fHeight, f32 fXOffset, f32 fYOffset)
{
	s_pxCurrentCamera->ViewingArea = Kelvo_ViewingArea{fWidth, fHeight, fXOffset, fYOffset};
	s_xFrustumPlanes.m_bInvalid = true;
}

void Kelvo_Camera::SetViewingArea(const Kelvo_ViewingArea& xArea)
{
	SetViewingArea(xArea.Width, xArea.Height, xArea.XOffset, xArea.YOffset);
}

void Kelvo_Camera::SetToDefaults()
{
	Kelvo_CameraData& c = *s_pxCurrentCamera;
	c.ViewingArea = Kelvo_ViewingArea{1.0f, 1.0f, 0.0f, 0.0f};
	c.XOverYAspectRatio = s_fPhysicalScreenXOverYAspectRatio;
	c.YOverXAspectRatio = 1.0f / c.XOverYAspectRatio;
	SetHalfFovYTerms(kfDefaultHalfFovY);
	// Here the vertical terms come first and the horizontal ones follow: a 4:3 screen gives about
	// 83.4 degrees across.
	SetHalfFovXTerms(std::atan2(c.TanHalfFovY, c.YOverXAspectRatio));
	c.m_fLODMetric = s_fOneOverTanHalfStandardFOV / c.OneOverTanHalfFovX;
	c.EntityToIgnore = 0;
	s_xFrustumPlanes.m_bInvalid = true;
}

void Kelvo_Camera::SetEntityToIgnore(u32 uGuid) { s_pxCurrentCamera->EntityToIgnore = uGuid; }

void Kelvo_Camera::SetNumberOfCameras(s32 iCount) { s_iNumberOfCameras = iCount; }

void Kelvo_Camera::SetCameraIndex(u32 uIndex)
{
	// An index past the slots is ignored and the current camera stays.
	if (uIndex == s_uCameraIndex || uIndex >= kuNumberOfCameraSlots)
		return;
	s_uCameraIndex = uIndex;
	s_pxCurrentCamera = &s_axCameraStorage[uIndex];
	s_ucCameraIndexBitFlag = static_cast<u8>(1u << uIndex);
	s_xFrustumPlanes.m_bInvalid = true;
}

bool Kelvo_Camera::IsSphereInView(const Kelvo_Vector_3& xCentre, f32 r)
{
	const Kelvo_CameraData& rxCamera = *s_pxCurrentCamera;
	const Kelvo_Vector_3 d = xCentre - rxCamera.Position;
	const Kelvo_Matrix_3x3& o = rxCamera.Orientation;
	const f32 x = d.x * o.e11 + d.y * o.e21 + d.z * o.e31;
	const f32 y = d.x * o.e12 + d.y * o.e22 + d.z * o.e32;
	const f32 z = d.x * o.e13 + d.y * o.e23 + d.z * o.e33;
	const f32 fSideX = z * rxCamera.TanHalfFovX, fSideY = fSideX * rxCamera.YOverXAspectRatio;
	// The sides slant, so a sphere touching one has its centre r / cos(half view) beyond it,
	// measured along the axis. In a 90-degree view at z = 10, a sphere of radius 1 passes up to x
	// = 11.41.
	const f32 fRadiusX = r * rxCamera.OneOverCosHalfFovX, fRadiusY = r * rxCamera.OneOverCosHalfFovY;
	return z + r >= 0.0f && x - fSideX <= fRadiusX && -x - fSideX <= fRadiusX && y - fSideY <= fRadiusY &&
		   -y - fSideY <= fRadiusY;
}

// IsSphereInView with a negative radius asks for the sphere wholly inside: in front of the camera by
// its radius and inside each side by its radius.
bool Kelvo_Camera::IsBoxInView(const Kelvo_Bounding_Box& xBox)
{
	const Kelvo_Vector_3 xMin(xBox.MinX, xBox.MinY, xBox.MinZ), xMax(xBox.MaxX, xBox.MaxY, xBox.MaxZ);
	const Kelvo_Vector_3 xCentre = (xMin + xMax) * 0.5f, xSize = xMax - xMin;
	// The outer sphere encloses the box and the inner one fits inside it, so each can settle the
	// answer without the planes. A box of 2 by 4 by 4 has a diagonal of 6, giving radii of 3.003
	// and 0.999.
	if (!IsSphereInView(xCentre, 1.001f * 0.5f * xSize.Magnitude()))
		return false;
	if (IsSphereInView(xCentre, -0.4995f * std::min(xSize.x, std::min(xSize.y, xSize.z))))
		return true;
	if (s_xFrustumPlanes.m_bInvalid)
		s_xFrustumPlanes.SetFromCurrentCamera();
	return !s_xFrustumPlanes.IsBoxOutside(xBox);
}

void Kelvo_Camera::Flattened(Kelvo_Vector_3& rxVector, bool bFlatten)
{
	if (!bFlatten)
		return;
	// Dropping y shortens a slanted vector, hence the scaling: (0.6, 0.8, 0) becomes (1, 0, 0).
	rxVector.y = 0.0f;
	rxVector.Normalise();
}

void Kelvo_Camera::GetRightVector(Kelvo_Vector_3& xOut, bool bFlatten)
{
	xOut = s_pxCurrentCamera->Orientation.GetColumn1();
	Flattened(xOut, bFlatten);
}

void Kelvo_Camera::GetForwardVector(Kelvo_Vector_3& xOut, bool bFlatten)
{
	xOut = s_pxCurrentCamera->Orientation.GetColumn3();
	Flattened(xOut, bFlatten);
}

bool Kelvo_Camera::ProjectWorldCoordsToScreenSpace(Kelvo_Vector_3& rxPoint, bool bInPixels)
{
	const Kelvo_CameraData& c = *s_pxCurrentCamera;
	const Kelvo_Vector_3 v = rxPoint - c.Position;
	rxPoint = c.Orientation.ApplyTranspose(v);
	// A point level with the camera cannot be divided by its depth; it lands in the centre and
	// counts as on screen.
	if (rxPoint.z == 0.0f)
		rxPoint.x = rxPoint.y = 0.5f;
	else
	{
		// With a half-view tangent of 1 and an aspect of 4/3, camera-space (5, 3, 10) gives k =
		// 0.05 and so (0.75, 0.7). A negative z flips the point through the centre, so it can
		// still fall within 0..1 and callers must check z themselves.
		const f32 k = 0.5f / rxPoint.z;
		const f32 x = Kelvo_Render::s_bRenderMirrored ? -rxPoint.x : rxPoint.x;
		rxPoint.x = 0.5f + k * x * c.OneOverTanHalfFovX;
		rxPoint.y = 0.5f + k * rxPoint.y * c.XOverYAspectRatio * c.OneOverTanHalfFovX;
	}
	const bool bOnScreen = rxPoint.x >= 0.0f && rxPoint.x <= 1.0f && rxPoint.y >= 0.0f && rxPoint.y <= 1.0f;
	if (bInPixels)
	{
		// The fractions are of the viewing area: in a right half (Width 0.5, XOffset 0.5), x =
		// 0.75 lands at 0.875 of the viewport's width.
		const Kelvo_ViewingArea& a = c.ViewingArea;
		rxPoint.x = (a.XOffset + rxPoint.x * a.Width) * static_cast<f32>(Kelvo_Viewport::Width) +
					Kelvo_Render::s_xSubPixelOffset.x;
		rxPoint.y = (a.YOffset + rxPoint.y * a.Height) * static_cast<f32>(Kelvo_Viewport::Height) +
					Kelvo_Render::s_xSubPixelOffset.y;
	}
	return bOnScreen;
}
