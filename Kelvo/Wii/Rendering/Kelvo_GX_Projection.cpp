// Projections, views, viewports and the depth mode of the graphics layer.
#include <cmath>
#include <cstring>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
constexpr f32 kfPi = 3.14159265f;
// The hand-built projection's depth terms: near 0.25, far 2000 (-0.25 / 1999.75 as a float).
constexpr f32 kfProjectionZScale = -0.000125015620f;
constexpr f32 kfProjectionZOffset = -0.25f;
// Cameras whose view cannot be built by hand get this perspective.
constexpr f32 kfFallbackFovY = 75.0f, kfFallbackAspect = 1.3333334f, kfFallbackNear = 0.1f, kfFallbackFar = 2000.0f;
// The 2D view: the eye 800 units in front of the z = 0 plane, between the near and far planes.
constexpr f32 kf2DNear = 500.0f, kf2DFar = 1000.0f, kf2DEyeZ = 800.0f, kf2DTargetZ = -100.0f;

// Half away from zero.
s32 RoundToPixel(f32 fValue) { return static_cast<s32>(fValue > 0.0f ? fValue + 0.5f : fValue - 0.5f); }
} // namespace

void Kelvo_GX::ClearZBuffer()
{
	s_fCurrentZOffset -= 0.5f;
	GXSetZScaleOffset(1.0f, s_fCurrentZOffset);
}

void Kelvo_GX::SetViewingArea()
{
	const Kelvo_ViewingArea& rxArea = Kelvo_Camera::GetCurrentCamera().ViewingArea;
	const f32 fScreenWidth = static_cast<f32>(Kelvo_Viewport::Width);
	const f32 fScreenHeight = static_cast<f32>(Kelvo_Viewport::Height);
	const s32 iHeight = RoundToPixel(rxArea.Height * fScreenHeight);
	const s32 iWidth = RoundToPixel(rxArea.Width * fScreenWidth);
	const s32 iY = RoundToPixel(rxArea.YOffset * fScreenHeight);
	const s32 iX = RoundToPixel(rxArea.XOffset * fScreenWidth);
	GXSetViewport(static_cast<f32>(iX), static_cast<f32>(iY), static_cast<f32>(iWidth), static_cast<f32>(iHeight), 0.0f, 1.0f);
	GXSetScissor(static_cast<u32>(iX), static_cast<u32>(iY), static_cast<u32>(iWidth), static_cast<u32>(iHeight));
	Set3DProjection(true, true);
}

void Kelvo_GX::Set3DProjection(bool bThreeD, bool bForce)
{
	if (s_bThreeD == bThreeD && !bForce)
		return;
	s_bThreeD = bThreeD;
	if (bThreeD)
		SetProjection3D();
	else
		SetProjection2D();
}

void Kelvo_GX::SetProjection3D()
{
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	const f32 fFovY = 2.0f * rxCamera.HalfFieldOfViewY;
	if (rxCamera.XOverYAspectRatio != 0.0f && fFovY > 0.0f && fFovY <= kfPi)
	{
		std::memset(s_xProjMatrix, 0, sizeof(s_xProjMatrix));
		const f32 fP00 = 1.0f / std::tan(rxCamera.HalfFieldOfViewX);
		const Kelvo_ViewingArea& rxArea = rxCamera.ViewingArea;
		s_xProjMatrix[0][0] = fP00;
		s_xProjMatrix[1][1] = (rxArea.Width / rxArea.Height) * fP00 * Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio;
		s_xProjMatrix[2][2] = kfProjectionZScale;
		s_xProjMatrix[2][3] = kfProjectionZOffset;
		s_xProjMatrix[3][2] = -1.0f;
	}
	else
		MTXPerspective(s_xProjMatrix, kfFallbackFovY, kfFallbackAspect, kfFallbackNear, kfFallbackFar);
	GXSetProjection(s_xProjMatrix, GX_PERSPECTIVE);

	// Camera x stays right; camera y (down) and z (the view direction) turn into the view space's up
	// and backwards.
	const Kelvo_Matrix_3x3& o = rxCamera.Orientation;
	const Mtx xRotation = {{o.e11, o.e21, o.e31, 0.0f}, {-o.e12, -o.e22, -o.e32, 0.0f}, {-o.e13, -o.e23, -o.e33, 0.0f}};
	Mtx xTranslation;
	MTXTrans(xTranslation, -rxCamera.Position.x, -rxCamera.Position.y, -rxCamera.Position.z);
	MTXConcat(xRotation, xTranslation, s_xViewMatrix);
	GXLoadPosMtxImm(s_xViewMatrix, GX_PNMTX0);
	Mtx xNormal;
	MTXInverse(s_xViewMatrix, xNormal);
	MTXTranspose(xNormal, xNormal);
	GXLoadNrmMtxImm(xNormal, GX_PNMTX0);
}

// Screen pixels: x right from 0 to the screen's width, y down from 0 to its height.
void Kelvo_GX::SetProjection2D()
{
	Mtx44 xOrtho;
	MTXOrtho(xOrtho, 0.0f, static_cast<f32>(Kelvo_Viewport::Height), 0.0f, static_cast<f32>(Kelvo_Viewport::Width),
			 kf2DNear, kf2DFar);
	GXSetProjection(xOrtho, GX_ORTHOGRAPHIC);
	const Vec xEye{0.0f, 0.0f, kf2DEyeZ}, xUp{0.0f, 1.0f, 0.0f}, xTarget{0.0f, 0.0f, kf2DTargetZ};
	MTXLookAt(s_xViewMatrix, &xEye, &xUp, &xTarget);
	GXLoadPosMtxImm(s_xViewMatrix, GX_PNMTX0);
	GXSetViewport(0.0f, 0.0f, s_xRenderModeObj.fbWidth, s_xRenderModeObj.efbHeight, 0.0f, 1.0f);
}

void Kelvo_GX::SetZBufferMode(bool bEnable, KELVO_ZBUFFERCMP_ID eCompare, bool bUpdate)
{
	GXCompare eFunc;
	switch (eCompare)
	{
	case KELVO_ZBUFFERCMP_LESSEQUAL: eFunc = GX_LEQUAL; break;
	case KELVO_ZBUFFERCMP_ALWAYS: eFunc = GX_ALWAYS; break;
	case KELVO_ZBUFFERCMP_EQUALS: eFunc = GX_EQUAL; break;
	default: return; // GREATER: the hardware keeps its depth mode
	}
	GXSetZMode(bEnable ? GX_TRUE : GX_FALSE, eFunc, bUpdate ? GX_TRUE : GX_FALSE);
}
