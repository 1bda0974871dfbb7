// The hierarchy system's platform hooks: the draws of a model's mesh through the platform's hierarchy
// mesh and smooth-skin renderers, and the texture a skin's mesh is keyed by in the sorted render.
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"

void Kelvo_Hierarchy_System::Platform_Initialise() {}
void Kelvo_Hierarchy_System::Platform_Reset() {}
void Kelvo_Hierarchy_System::Platform_Shutdown() {}

namespace
{
u32 DrawnCameras(u32 uCamVisFlags)
{
	return Kelvo_Hierarchy_System::s_bJustRenderForCurCam ? 1u << Kelvo_Camera::s_uCameraIndex : uCamVisFlags;
}
} // namespace

void Kelvo_Hierarchy_System::Platform_RenderSkin(Kelvo_Animation*, f32, s32 iTexIDOverride, u32 uCamVisFlags, u32,
												 const Kelvo_Vector_3&, f32, void*)
{
	if (s_pxSkin)
		Kelvo_GX_SmoothSkinRenderer::RenderSmoothSkin(s_pxSkin->m_uNameHashID, DrawnCameras(uCamVisFlags), iTexIDOverride);
}

void Kelvo_Hierarchy_System::Platform_RenderHierarchy(Kelvo_Animation*, u32 uCamVisFlags, u32, const Kelvo_Vector_3&,
													  f32, s32, void*)
{
	if (s_pxSkin)
		Kelvo_GX_HierarchyRenderer::RenderHierarchy(s_pxSkin->m_uNameHashID, DrawnCameras(uCamVisFlags));
}

int Kelvo_Hierarchy_Skin::Platform_GetTextureIndex() const
{
	const s32 iMaterial = NumberOfVertices != 0 ? Kelvo_GX_SmoothSkinRenderer::GetMaterialIndex(m_uNameHashID)
												: Kelvo_GX_HierarchyRenderer::GetMaterialIndex(m_uNameHashID);
	return Kelvo_Material_System::GetTextureID(iMaterial, 0);
}
