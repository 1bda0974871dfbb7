#pragma once
// The engine's description of the view: four camera slots (one per split-screen view), one of them
// current. Every setter and getter acts on the current camera; every setter but the screen aspect,
// the entity to ignore and the number of cameras marks the frustum planes invalid. The game camera,
// cutscene cameras and menus write it; the renderer, culling, sound and effects read it. Main thread
// only.
#include "Kelvo/Independent/Camera/Kelvo_CameraData.h"
#include "Kelvo/Independent/Camera/Kelvo_Frustum_Planes.h"

class Kelvo_Camera
{
public:
	static constexpr u32 kuNumberOfCameraSlots = 4;

	static void SetPhysicalScreenAspectRatio(f32 fRatio);
	static void SetPosition(const Kelvo_Vector_3& xPosition);
	static void SetOrientation(const Kelvo_Matrix_3x3& xOrientation);
	static void SetOrientation(const Kelvo_Euler_3& xOrientation);
	// fFov: the horizontal view in radians; fAspect: the view's share of the physical screen's shape.
	static void SetHorizontalFieldOfView(f32 fFov, f32 fAspect);
	static void SetViewingArea(f32 fWidth, f32 fHeight, f32 fXOffset, f32 fYOffset);
	static void SetViewingArea(const Kelvo_ViewingArea& xArea);
	// Full screen, the physical aspect and a 67.5-degree vertical view; no entity to ignore. Position
	// and orientation stay as they are.
	static void SetToDefaults();
	static void SetEntityToIgnore(u32 uGuid);
	static void SetNumberOfCameras(s32 iCount);
	static void SetCameraIndex(u32 uIndex);

	static bool IsCameraActive(u32 uIndex) { return s_axCameraStorage[uIndex].m_bIsActive; }
	static bool IsWidescreen() { return s_bIsWidescreen; }
	static s32 GetNumberOfCameras() { return s_iNumberOfCameras; }
	static f32 GetHorizontalFieldOfView() { return 2.0f * s_pxCurrentCamera->HalfFieldOfViewX; }
	static f32 GetVerticalFieldOfView() { return 2.0f * s_pxCurrentCamera->HalfFieldOfViewY; }
	static const Kelvo_Vector_3& GetPosition() { return s_pxCurrentCamera->Position; }
	static const Kelvo_CameraData& GetCurrentCamera() { return *s_pxCurrentCamera; }
	// Column 2: camera +Y, towards the lower edge of the screen.
	static void GetUpVector(Kelvo_Vector_3& xOut) { xOut = s_pxCurrentCamera->Orientation.GetColumn2(); }
	// Columns 1 and 3; flattened, with y set to 0 and scaled to unit length (zero stays zero).
	static void GetRightVector(Kelvo_Vector_3& xOut, bool bFlatten);
	static void GetForwardVector(Kelvo_Vector_3& xOut, bool bFlatten);

	// Projects rxPoint in place to fractions of the camera's viewing area ((0, 0) its top left, z the
	// depth in front of the camera), or to screen pixels with bInPixels. True when x and y lie within
	// 0..1; depth is not tested (a point behind the camera has z < 0).
	static bool ProjectWorldCoordsToScreenSpace(Kelvo_Vector_3& rxPoint, bool bInPixels);
	// Whether a sphere may be seen by the current camera: not wholly behind it and not wholly outside
	// any of the four sides of its view (the near and far planes are not tested).
	static bool IsSphereInView(const Kelvo_Vector_3& xCentre, f32 fRadius);
	// Whether a box may be seen by the current camera: not when the sphere about its centre of 1.001
	// times half its diagonal is out of view; yes when the sphere of 0.4995 times its smallest extent
	// lies wholly inside the view; otherwise by the box against the view's side planes (rebuilt first
	// when stale).
	static bool IsBoxInView(const Kelvo_Bounding_Box& xBox);

	// The platform's clip distances for new cameras.
	static f32 Platform_GetFarClip();
	static f32 Platform_GetNearClip();

	static Kelvo_CameraData s_axCameraStorage[kuNumberOfCameraSlots];
	static Kelvo_CameraData* s_pxCurrentCamera;
	static u32 s_uCameraIndex;
	static u8 s_ucCameraIndexBitFlag;
	static s32 s_iNumberOfCameras;
	static f32 s_fPhysicalScreenXOverYAspectRatio;
	static bool s_bIsWidescreen;
	static const f32 s_fOneOverTanHalfStandardFOV;
	static Kelvo_Frustum_Planes s_xFrustumPlanes;

private:
	static void SetHalfFovXTerms(f32 fHalfFov);
	static void SetHalfFovYTerms(f32 fHalfFov);
	static void Flattened(Kelvo_Vector_3& rxVector, bool bFlatten);
};
