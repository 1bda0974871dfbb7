// The filtered environment: strips whose material has project flag 0x100, or whose strip flags have
// bit 0, drawn again over the colourised frame in their texture's palette colours (read filtered),
// those with bit 0 darkened to 178/255, in the states the outline pass left (blend one/zero, depth
// test less-or-equal with write): they overwrite their own colourised pixels at equal depth.
#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationOutput.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

void Vand_Wii_SpecialFX::RenderFilteredEnvironment()
{
	Kelvo_GX_Environment::RenderSetup();
	Kelvo_GX_Environment::ForEachDrawnModule(Kelvo_Module_System::s_xHandler, RenderFilteredModule);
}

void Vand_Wii_SpecialFX::RenderFilteredModule(u32 uModule)
{
	static const GXColor DarkenColour = {178, 178, 178, 0};
	const Kelvo_GX_Env_Mesh& rxMesh = Kelvo_GX_Environment::s_pxMeshStorage[uModule];
	rxMesh.SetupLighting();
	rxMesh.SetupArrays(uModule);
	for (u32 s = 0; s < rxMesh.m_uNumberOfStrips; ++s)
	{
		const Kelvo_GX_Env_Tristrip& rxStrip = rxMesh.m_pxStrips[s];
		const s32 iMaterial = s32(rxStrip.m_iMaterialID);
		const Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(iMaterial);
		const u32 uProjectFlags = pxMaterial ? pxMaterial->m_uProjectFlags : 0;
		const bool bDarkened = (rxStrip.m_uStripFlags & kuStripDarkened) != 0;
		if (!(uProjectFlags & kuMaterialFiltered) && !bDarkened)
			continue;
		const u32 uFlags = Kelvo_Material_System::GetCurrentMaterialFlags(iMaterial);
		if (uFlags & kuMaterialNotDrawn)
			continue;
		Kelvo_GX_Texture_Management::SetTextureIndexTLUT(0, Kelvo_Material_System::GetTextureID(iMaterial, 0), g_xVandrelsPaletteTlutObj);
		Kelvo_TextureAnimationOutput xAnimation;
		const bool bAnimated = Kelvo_Material_System::GetTextureAnimationState(iMaterial, nullptr, &xAnimation) != 0;
		Kelvo_GX::InitialiseTevStages(uFlags, 0, 0, bAnimated ? &xAnimation : nullptr);
		GXSetNumTevStages(1);
		GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
		if (bDarkened)
		{
			GXSetNumTevStages(2);
			GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
			GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP0);
			GXSetTevDirect(GX_TEVSTAGE1);
			GXSetTevKColor(GX_KCOLOR1, DarkenColour);
			GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K1);
			GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_KONST, GX_CC_CPREV, GX_CC_ZERO);
			GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
			GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
			GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
		}
		rxStrip.Render(true);
	}
}
