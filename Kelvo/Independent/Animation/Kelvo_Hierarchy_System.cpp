#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"

Kelvo_Hierarchy_Skin* Kelvo_Hierarchy_System::s_pxSkin = nullptr;
Kelvo_Hierarchy_System::RenderFunction Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = nullptr;
Kelvo_Hierarchy_System::RenderFunction Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = nullptr;

void Kelvo_Hierarchy_System::Initialise()
{
	Project_Initialise();
	Platform_Initialise();
}

void Kelvo_Hierarchy_System::Reset()
{
	Project_Reset();
	Platform_Reset();
}

void Kelvo_Hierarchy_System::Shutdown()
{
	Project_Shutdown();
	Platform_Shutdown();
}

void Kelvo_Hierarchy_System::Render(Kelvo_Animation* pxAnimation, const Kelvo_Vector_3& xPosition,
									const Kelvo_Matrix_3x3& xOrient, u32 uCamVisFlags, u32 uRenderFlags,
									const Kelvo_Vector_3& xBSCentre, f32 fBSRadius, bool bMakeCurrent)
{
	if (!Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS])
		return;
	if (bMakeCurrent)
		s_pxSkin = pxAnimation->Skin;
	if (Kelvo_SortedRender::IsActive())
	{
		Kelvo_SortedRender::AddAnimation(pxAnimation, xPosition, xOrient, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius);
		return;
	}
	const bool bSmooth = pxAnimation->Skin && pxAnimation->Skin->NumberOfVertices != 0;
	RenderFunction pfnDraw = bSmooth ? s_pfnSkinRenderFunction : s_pfnHierarchyRenderFunction;
	if (pfnDraw)
		pfnDraw(pxAnimation, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius);
	++(bSmooth ? Kelvo_Render::s_uNumSmoothSkinsRendered : Kelvo_Render::s_uNumHierarchiesRendered);
}
