// The dynamic coronas' life with the special effects and their visibility tests per camera; the
// platform draws the square.
#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

namespace
{
// Kept squared, 5625, so that it can be compared with a squared distance without a square root.
constexpr f32 kfFadeOutDistanceSquared = 75.0f * 75.0f;

// Tests the corona against the current camera only. With an unknown module list it falls back to a
// point-sized box test, which is handed the last known module; otherwise one listed module with
// this camera's bit in the render list is enough.
bool InVisibleModule(const Kelvo_Corona& rxCorona, s32& riLastKnownModule)
{
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	const Kelvo_Vector_3& p = rxCorona.m_xPosition;
	if (rxCorona.m_ausModuleList[0] == Kelvo_Corona::kusUnknownModules)
		return rxModules.DoesBBIntersectVisibleModule(Kelvo_Bounding_Box(p.x, p.x, p.y, p.y, p.z, p.z), &riLastKnownModule);
	if (!rxModules.RenderList)
		return false;
	for (u32 i = 0; i < Kelvo_Corona::kuMaxModules && rxCorona.m_ausModuleList[i] != Kelvo_Corona::kusUnknownModules; ++i)
	{
		const u16 usModule = rxCorona.m_ausModuleList[i];
		// The index is checked against the module count first, so a listed number outside the
		// range is passed over and not used to read the render list.
		if (s32(usModule) < rxModules.NumberOfModules && (rxModules.RenderList[usModule] & Kelvo_Camera::s_ucCameraIndexBitFlag))
			return true;
	}
	return false;
}

} // namespace

bool Kelvo_Corona_System::InFrustum(const Kelvo_Vector_3& xPosition, f32 r)
{
	const Kelvo_CameraData& c = Kelvo_Camera::GetCurrentCamera();
	const Kelvo_Vector_3 v = xPosition - c.Position;
	// The offset from the camera is resolved along the camera's own axes, with z as the depth in
	// front of it.
	const f32 x = v * c.Orientation.GetColumn1(), y = v * c.Orientation.GetColumn2(), z = v * c.Orientation.GetColumn3();
	if (z + r < 0.0f)
		return false;
	// The distance to the slanted side plane is scaled by one over the cosine, so the radius is
	// scaled to match. With a half angle of 45 degrees, z = 10 and r = 1, the sphere passes up to
	// |x| = 10 + 1.414.
	if (std::fabs(x) - z * c.TanHalfFovX > r * c.OneOverCosHalfFovX)
		return false;
	// The vertical tangent is the horizontal one times the aspect ratio.
	return std::fabs(y) - z * c.TanHalfFovX * c.YOverXAspectRatio <= r * c.OneOverCosHalfFovY;
}

void Kelvo_Corona_System::Initialise()
{
	// Freeing first keeps a repeated Initialise from leaking the old pool. If the allocation
	// fails, the handler tries again when a corona is created.
	s_xHandler.FreePool();
	s_xHandler.m_pxCoronaPool = new (std::nothrow) Kelvo_TrackingHandlePool<Kelvo_Corona>(Kelvo_Corona_Handler::kuCoronasPerNode, 0);
	Platform_Initialise();
}

void Kelvo_Corona_System::Reset() { s_xHandler.Reset(); }

void Kelvo_Corona_System::Shutdown()
{
	Platform_Shutdown();
	s_xHandler.FreePool();
}

void Kelvo_Corona_System::Render()
{
	if (!Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_CORONAS])
		return;
	Platform_RenderStart();
	s_xHandler.ForEachInUse([](Kelvo_Corona& rxCorona) { RenderCorona(rxCorona); });
	Platform_RenderEnd();
}

void Kelvo_Corona_System::RenderCorona(Kelvo_Corona& rxCorona)
{
	if (rxCorona.m_bOnlyDrawIfPositionSetPerFrame && !rxCorona.m_bPositionUpdatedThisFrame)
		return;
	// The mark is used up before the hidden test, so a hidden corona loses it too and must be
	// placed again before it can be drawn under the per-frame rule.
	rxCorona.m_bPositionUpdatedThisFrame = false;
	if (rxCorona.m_bIsHidden)
		return;
	if (const u8 ucMask = VisibleCameras(rxCorona))
		Platform_RenderCorona(rxCorona, ucMask);
}

// Selects each camera in turn, since the position, the camera bit and the frustum all follow the
// current index. The last camera tested stays selected on return.
u8 Kelvo_Corona_System::VisibleCameras(Kelvo_Corona& rxCorona)
{
	u8 ucMask = 0;
	s32 iLastKnownModule = rxCorona.m_iLastKnownModule;
	for (s32 c = 0; c < Kelvo_Camera::GetNumberOfCameras() && u32(c) < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		Kelvo_Camera::SetCameraIndex(u32(c));
		const Kelvo_Vector_3 xToCamera = Kelvo_Camera::GetPosition() - rxCorona.m_xPosition;
		// The limit itself is excluded: a corona exactly 75 units away is skipped.
		if (!rxCorona.m_bDoNotFadeOutWithDistance && xToCamera * xToCamera >= kfFadeOutDistanceSquared)
			continue;
		if (rxCorona.m_bUseModuleLinking && !InVisibleModule(rxCorona, iLastKnownModule))
			continue;
		if (InFrustum(rxCorona.m_xPosition, rxCorona.m_fRadius))
			ucMask |= Kelvo_Camera::s_ucCameraIndexBitFlag;
	}
	// The module found last is carried from camera to camera and stored here as the starting point
	// for the next call.
	rxCorona.m_iLastKnownModule = iLastKnownModule;
	return ucMask;
}
