// The shape's platform layer: its render data (stepped over), its material from the shape meshes, and
// the draw of an instance for each camera of its mask.
#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"
#include "Kelvo/Wii/Shapes/Kelvo_Platform_Shape_RenderData.h"

bool Kelvo_Shape::s_bPlatformLit = true;

namespace
{
constexpr u32 kuMaterialFlagsNotOpaque = 0x2 | 0x1000;
} // namespace

Kelvo_Platform_Shape_RenderData::Kelvo_Platform_Shape_RenderData(Kelvo_BE_Cursor& rxCursor) { rxCursor.Skip(kuChunkBytes); }

Kelvo_Shape_RenderData* Kelvo_Shape::Platform_CreateRenderData(Kelvo_BE_Cursor& rxCursor)
{
	return new Kelvo_Platform_Shape_RenderData(rxCursor);
}

s32 Kelvo_Shape::Platform_GetMaterialIdx() const { return Kelvo_GX_ShapeRenderer::GetShapeMaterial(m_uHashID); }

bool Kelvo_Shape::Platform_IsOpaque() const
{
	const Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(Platform_GetMaterialIdx());
	return !pxMaterial || !(pxMaterial->m_uMaterialFlags & kuMaterialFlagsNotOpaque);
}

// The instance is lit at its position (a point box), or by the ambient alone while shapes are not lit;
// the alpha of colour channel 0 is the vertex's, which carries the instance's alpha, rather than the
// specular term the lights put there.
void Kelvo_Shape::Platform_Render(const Kelvo_Shape_Instance* pxInstance, unsigned int, unsigned int uCamVisFlags) const
{
	Kelvo_GX::Set3DProjection(true, false);
	const Kelvo_Vector_3& p = pxInstance->m_xPos;
	const Kelvo_Bounding_Box xLightBox(p.x, p.x, p.y, p.y, p.z, p.z);
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
	{
		Kelvo_Camera::SetCameraIndex(u32(c));
		if (!Kelvo_Camera::IsCameraActive(u32(c)) || !(uCamVisFlags & (1u << c)))
			continue;
		Kelvo_Render::Platform_ApplyCameraSettings();
		if (s_bPlatformLit)
			Kelvo_GX::SetUpEntityLights(xLightBox, nullptr, nullptr);
		else
			Kelvo_GX::SetUpEntityAmbientOnly();
		GXSetChanCtrl(GX_ALPHA0, GX_TRUE, GX_SRC_VTX, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
		Kelvo_GX::LoadModelMatrix(pxInstance->m_xOri, p);
		Kelvo_GX_ShapeRenderer::RenderShape(m_uHashID, uCamVisFlags, pxInstance->m_fAlpha);
	}
}
