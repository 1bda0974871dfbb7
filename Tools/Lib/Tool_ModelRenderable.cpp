#include "Tools/Lib/Tool_ModelRenderable.h"

#include <map>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"

namespace
{
typedef Kelvo_Hierarchy_System HS;

std::map<const Kelvo_Animation*, const Tool_ModelRenderable*> s_xShown;

void Pose(const Kelvo_Animation* pxAnimation)
{
	const auto xFound = s_xShown.find(pxAnimation);
	if (xFound == s_xShown.end())
		return;
	HS::s_bBonesInWorldspace = true;
	const auto& axBones = xFound->second->m_axBones;
	for (size_t b = 0; b < axBones.size() && b < HS::kuWorkspaceBones; ++b)
	{
		HS::s_axBonePos[b] = axBones[b].first;
		HS::s_axBoneOri[b] = axBones[b].second;
	}
}

void DrawSkin(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags, const Kelvo_Vector_3& xCentre, f32 fRadius)
{
	Pose(pxAnimation);
	HS::Project_RenderSkin(pxAnimation, uCamVisFlags, uRenderFlags, xCentre, fRadius);
}

void DrawHierarchy(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags, const Kelvo_Vector_3& xCentre,
				   f32 fRadius)
{
	Pose(pxAnimation);
	HS::Project_RenderHierarchy(pxAnimation, uCamVisFlags, uRenderFlags, xCentre, fRadius);
}
} // namespace

Tool_ModelRenderable::Tool_ModelRenderable(u32 uGuid, Kelvo_Hierarchy_Skin& rxSkin, const Kelvo_Vector_3& xPos)
	: Kelvo_Entity_Renderable(uGuid), m_xAnimation(0u), m_xPos(xPos)
{
	Classification = kusClassification;
	m_xAnimation.Skin = &rxSkin;
	m_xOri.Identity();
	s_xShown[&m_xAnimation] = this;
}

Tool_ModelRenderable::~Tool_ModelRenderable() { s_xShown.erase(&m_xAnimation); }

void Tool_ModelRenderable::Render()
{
	u32 uMask = 0;
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
		uMask = uMask << 1 | (Kelvo_Camera::IsCameraActive(u32(c)) ? 1u : 0u);
	HS::Render(&m_xAnimation, m_xPos, m_xOri, uMask, 0, m_xPos, 2.0f, true);
}

void Tool_ModelRenderable::InstallDraws()
{
	HS::s_pfnSkinRenderFunction = DrawSkin;
	HS::s_pfnHierarchyRenderFunction = DrawHierarchy;
}

void Tool_ModelRenderable::RemoveDraws()
{
	HS::s_pfnSkinRenderFunction = nullptr;
	HS::s_pfnHierarchyRenderFunction = nullptr;
}
