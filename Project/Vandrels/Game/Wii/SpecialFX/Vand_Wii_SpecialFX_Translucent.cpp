// Translucent models in two passes. The first, before the outline pass, draws nothing visible: under
// the model's alpha-tested coverage it clears the frame's green and blue (red, the palette index of
// what lies behind, stays), then adds the model's own tag there, so that the model gets its own ink
// outline. The second, over the colourised picture, blends the model's texture colours read through
// the game palette with the model's alpha.
#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Hierarchy.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

namespace
{
constexpr int kiAlphaReference = 10;

bool TwoMapsBound() { return Kelvo_GX::s_cTexturesLoaded == 2; }

// The states of the first pass's two steps: alpha-tested, opaque, then the clearing multiply or the
// tagging add.
void FirstPassStates(bool bTagging)
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestAlphaTest(true, kiAlphaReference);
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	if (bTagging)
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_SET);
	else
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_SET);
}

// The clearing step's descriptor (its alpha-map stage only with an alpha map), or the tagging step's
// with the line identifier's bits in konst 1's blue.
void DispatchFirstPass(bool bTagging)
{
	typedef Vand_Wii_SpecialFX FX;
	if (!bTagging)
	{
		FX::s_TevDesc_RenderStrip_Translucent1a.m_uNumStages = TwoMapsBound() ? 2 : 1;
		FX::s_TevDesc_RenderStrip_Translucent1a.Dispatch();
	}
	else
	{
		TevDescriptor& rx = TwoMapsBound() ? FX::s_TevDesc_RenderStrip_Translucent1b_AlphaTex : FX::s_TevDesc_RenderStrip_Translucent1b;
		rx.Konst(1).b = u8((FX::s_uCurrentDynamicID * 16) & 0x70);
		rx.Dispatch();
	}
	FirstPassStates(bTagging);
}

// The second pass's descriptor with the model's alpha in konst 3, blended over the picture without
// depth writes or alpha test.
void DispatchSecondPass(f32 fAlpha)
{
	TevDescriptor& rx = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent2;
	rx.Konst(3).a = Vand_Wii_SpecialFX::TranslucentAlphaByte(fAlpha);
	rx.m_uNumStages = TwoMapsBound() ? 2 : 1;
	rx.Dispatch();
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestAlphaTest(false, kiAlphaReference);
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_NORMAL);
	rxStates.RequestZBufferWriteEnabled(false);
	GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
}

template <typename Draw> void ForEachCamera(u32 uCamVisFlags, Draw&& fnDraw)
{
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
	{
		if (!(uCamVisFlags & (1u << c)) || !Kelvo_Camera::IsCameraActive(u32(c)))
			continue;
		Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Render::ApplyCameraSettings();
		fnDraw();
	}
}

u32 ProjectFlags(s32 iMaterial)
{
	const Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(iMaterial);
	return pxMaterial ? pxMaterial->m_uProjectFlags : 0;
}
} // namespace

u8 Vand_Wii_SpecialFX::TranslucentAlphaByte(f32 fAlpha)
{
	if (!(fAlpha > 0.0f))
		return 0;
	return fAlpha >= 1.0f ? 255 : u8(u32(255.0f * fAlpha));
}

void Vand_Wii_SpecialFX::BindPaletteTexture(s32 iMaterial, int iTextureIndex)
{
	const int iTexture = iTextureIndex != -1 ? iTextureIndex : Kelvo_Material_System::GetTextureID(iMaterial, 0);
	if (iTexture == -1)
		Kelvo_GX::s_cTexturesLoaded = 0;
	else
		Kelvo_GX_Texture_Management::SetTextureIndexTLUT(0, iTexture, g_xVandrelsPaletteTlutObj);
}

void Vand_Wii_SpecialFX::RenderTranslucentSmoothSkin(u32 uCamVisFlags, int iTextureIndex, u32 uPass, f32 fAlpha)
{
	const Kelvo_Hierarchy_Skin* pxModel = Kelvo_Hierarchy_System::s_pxSkin;
	const Kelvo_GX_SmoothSkin* pxSkin = pxModel ? Kelvo_GX_SmoothSkinRenderer::GetSkin(pxModel->m_uNameHashID) : nullptr;
	if (!pxSkin || (Kelvo_Material_System::GetCurrentMaterialFlags(pxSkin->m_iMaterialID) & kuMaterialNotDrawn))
		return;
	pxSkin->BeginRender(iTextureIndex);
	if (uPass == 1)
		BindPaletteTexture(pxSkin->m_iMaterialID, iTextureIndex);
	else if (uPass == 0)
		BindModelTexture(pxSkin->m_iMaterialID, iTextureIndex);
	SetupSmoothSkinForRender(pxSkin, uCamVisFlags);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	ForEachCamera(uCamVisFlags, [&] {
		if (uPass == 1 && fAlpha > 0.0f)
			RenderTranslucentSkinStrip_SecondPass(pxSkin, fAlpha);
		else if (uPass == 0)
		{
			rxStates.RequestZBufferWriteEnabled(false);
			RenderTranslucentSkinStrip_FirstPass(pxSkin);
		}
	});
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
}

void Vand_Wii_SpecialFX::RenderTranslucentSkinStrip_FirstPass(const Kelvo_GX_SmoothSkin* pxSkin)
{
	DispatchFirstPass(false);
	RenderTaggedSkinStrip(pxSkin);
	DispatchFirstPass(true);
	RenderTaggedSkinStrip(pxSkin);
}

void Vand_Wii_SpecialFX::RenderTranslucentSkinStrip_SecondPass(const Kelvo_GX_SmoothSkin* pxSkin, f32 fAlpha)
{
	DispatchSecondPass(fAlpha);
	RenderTaggedSkinStrip(pxSkin);
}

void Vand_Wii_SpecialFX::RenderTranslucentHierarchy(u32 uCamVisFlags, u32 uPass, f32 fAlpha, int iTextureIndex)
{
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::s_pxSkin;
	const Kelvo_GX_Hierarchy* pxMesh = pxSkin ? Kelvo_GX_HierarchyRenderer::GetHierarchy(pxSkin->m_uNameHashID) : nullptr;
	if (!pxMesh)
		return;
	SetupHierarchyForRender(pxMesh);
	ForEachCamera(uCamVisFlags, [&] {
		if (uPass == 1 && fAlpha > 0.0f)
			RenderTranslucentHierarchyStrip_SecondPass(pxMesh, fAlpha, iTextureIndex);
		else if (uPass == 0)
		{
			// Unlike a skin, a hierarchy writes depth in its first pass (when it shows at all).
			Kelvo_Render::CurrentStates.RequestZBufferWriteEnabled(fAlpha > 0.0f);
			RenderTranslucentHierarchyStrip_FirstPass(pxMesh, iTextureIndex);
		}
	});
}

// Two walks, clearing then tagging. Strips not drawn (material flag 0x80000) or kept out of the first
// pass (project flag 0x800) still move the cursor to their end.
void Vand_Wii_SpecialFX::RenderTranslucentHierarchyStrip_FirstPass(const Kelvo_GX_Hierarchy* pxMesh, int iTextureIndex)
{
	for (const bool bTagging : {false, true})
	{
		u32 uCursor = 0;
		s32 iMaterial = kiNoMaterialYet;
		for (u32 s = 0; s < pxMesh->m_uNumberOfStrips; ++s)
		{
			const Kelvo_GX_Hierarchy_Strip& rxStrip = pxMesh->m_pxStrips[s];
			if ((Kelvo_Material_System::GetCurrentMaterialFlags(rxStrip.m_iMaterialID) & kuMaterialNotDrawn) ||
				(ProjectFlags(rxStrip.m_iMaterialID) & kuMaterialSecondPassOnly))
			{
				uCursor = rxStrip.m_uHighestStripIndex;
				continue;
			}
			if (rxStrip.m_iMaterialID != iMaterial)
			{
				iMaterial = rxStrip.m_iMaterialID;
				BindModelTexture(iMaterial, iTextureIndex);
				DispatchFirstPass(bTagging);
			}
			SetupHierarchyMatrix(s);
			PushHierarchyDataToGPU(pxMesh, s, uCursor);
		}
	}
}

void Vand_Wii_SpecialFX::RenderTranslucentHierarchyStrip_SecondPass(const Kelvo_GX_Hierarchy* pxMesh, f32 fAlpha, int iTextureIndex)
{
	u32 uCursor = 0;
	s32 iMaterial = kiNoMaterialYet;
	for (u32 s = 0; s < pxMesh->m_uNumberOfStrips; ++s)
	{
		const Kelvo_GX_Hierarchy_Strip& rxStrip = pxMesh->m_pxStrips[s];
		if (Kelvo_Material_System::GetCurrentMaterialFlags(rxStrip.m_iMaterialID) & kuMaterialNotDrawn)
		{
			uCursor = rxStrip.m_uHighestStripIndex;
			continue;
		}
		if (rxStrip.m_iMaterialID != iMaterial)
		{
			iMaterial = rxStrip.m_iMaterialID;
			BindPaletteTexture(iMaterial, iTextureIndex);
			DispatchSecondPass(fAlpha);
		}
		SetupHierarchyMatrix(s);
		PushHierarchyDataToGPU(pxMesh, s, uCursor);
	}
}
