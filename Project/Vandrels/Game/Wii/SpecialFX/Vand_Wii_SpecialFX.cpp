// The tagged meshes' descriptors, the choice of a model's render and what the model renders share;
// hierarchies are in Vand_Wii_SpecialFX_Hierarchy.cpp, skins in Vand_Wii_SpecialFX_Skin.cpp.
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Hierarchy.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"

u32 Vand_Wii_SpecialFX::s_uCurrentDynamicID = 0;
bool Vand_Wii_SpecialFX::s_bRenderWithGlow = false;
GXTlutObj Vand_Wii_SpecialFX::g_xVandrelsPaletteTlutObj;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_AlphaTex;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Glow;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_GlowAlphaTex;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent1a;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent1b;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent1b_AlphaTex;
TevDescriptor Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent2;

namespace
{
// The halves of the stage tables: inputs a, b, c, d added into PREV, clamped or not, with the konst
// selection where the half reads a konst input; bias +1/2 and scale 2 where the table says so.
TevColourStage Colour(GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, bool bClamp,
					  GXTevKColorSel eKonst = GX_TEV_KCSEL_K0)
{
	return TevColourStage(a, b, c, d, GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, bClamp, eKonst);
}

TevAlphaStage Alpha(GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d, bool bClamp,
					GXTevKAlphaSel eKonst = GX_TEV_KASEL_K0_A)
{
	return TevAlphaStage(a, b, c, d, GX_TEVPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, bClamp, eKonst);
}

// Alpha 1 whatever comes in: nothing, plus one half, times 2, clamped.
TevAlphaStage AlphaOne()
{
	return TevAlphaStage(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_TB_ADDHALF,
						 GX_CS_SCALE_2, 1, GX_TEV_KASEL_K0_A);
}

const TevColourStage kxPassColour = Colour(GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV, false);
const TevAlphaStage kxPassAlpha = Alpha(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, false);
// The texture's red alone (konst 0 is (255, 0, 0)), over nothing or the rasterised colour.
const TevColourStage kxTextureRed = Colour(GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO, true, GX_TEV_KCSEL_K0);
const TevColourStage kxTextureRedOverVertex = Colour(GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_RASC, true, GX_TEV_KCSEL_K0);
// Konst 1 added: the line identifier's bits in blue.
const TevColourStage kxAddKonst1 = Colour(GX_CC_ZERO, GX_CC_ONE, GX_CC_KONST, GX_CC_CPREV, true, GX_TEV_KCSEL_K1);
// The alpha so far times the alpha map's (through swap table 1).
const TevAlphaStage kxTimesAlphaMap = Alpha(GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO, true);
const TevAlphaStage kxTextureAlpha = Alpha(GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, true);

// From a default descriptor (a start-up after another fills them anew): one colour channel or none,
// one generator at its default, no swap table of its own.
void StripDefaults(TevDescriptor& rx, u32 uChannels)
{
	rx = TevDescriptor();
	rx.SetNumColours(uChannels);
	rx.SetNumTexGens(1);
	rx.SetPresentSwaps(0);
}

void FillOpaqueDescriptors()
{
	TevDescriptor& rxPlain = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip;
	StripDefaults(rxPlain, 1);
	rxPlain.Konst(0) = GXColor{255, 0, 0, 0};
	rxPlain.Konst(1) = GXColor{0, 0, 255, 0};
	rxPlain.AddStage(TevStage(kxTextureRedOverVertex, AlphaOne(), GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, GX_TEV_SWAP0, GX_TEV_SWAP0));
	rxPlain.AddStage(TevStage(kxAddKonst1, kxPassAlpha, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP1));

	TevDescriptor& rxAlphaTex = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_AlphaTex;
	rxAlphaTex = rxPlain;
	rxAlphaTex.Stage(1) = TevStage(kxAddKonst1, kxTimesAlphaMap, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP1);

	TevDescriptor& rxGlow = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Glow;
	StripDefaults(rxGlow, 1);
	rxGlow.Konst(0) = GXColor{255, 0, 0, 0};
	rxGlow.Konst(1) = GXColor{0, 0, 255, 0};
	rxGlow.Konst(2) = GXColor{0, 255, 0, 0};
	rxGlow.AddStage(TevStage(kxTextureRed, kxTextureAlpha, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP0));
	rxGlow.AddStage(TevStage(kxPassColour, AlphaOne(), GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0, GX_TEV_SWAP0, GX_TEV_SWAP0));
	rxGlow.AddStage(TevStage(kxAddKonst1, kxPassAlpha, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP1));

	TevDescriptor& rxGlowAlphaTex = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_GlowAlphaTex;
	rxGlowAlphaTex = rxGlow;
	rxGlowAlphaTex.Stage(1).SetTexSwap(GX_TEV_SWAP1);
	rxGlowAlphaTex.Stage(2) = TevStage(kxAddKonst1, kxTimesAlphaMap, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP1);
}

void FillTranslucentDescriptors()
{
	TevDescriptor& rxClear = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent1a;
	StripDefaults(rxClear, 0);
	rxClear.Konst(0) = GXColor{255, 0, 0, 255};
	rxClear.AddStage(TevStage(Colour(GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST, true, GX_TEV_KCSEL_K0),
							  Alpha(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, true), GX_TEXCOORD0, GX_TEXMAP0,
							  GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP0));
	rxClear.AddStage(TevStage(kxPassColour, kxTimesAlphaMap, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP1));

	// Konst 0 selects the vertex's green and blue; konst 1's blue becomes the line identifier's bits.
	TevDescriptor& rxTag = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent1b;
	StripDefaults(rxTag, 1);
	rxTag.Konst(0) = GXColor{0, 255, 255, 0};
	rxTag.Konst(1) = GXColor{0, 0, 0, 0};
	const TevColourStage xKonst1 = Colour(GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST, true, GX_TEV_KCSEL_K1);
	const TevColourStage xVertexTag = Colour(GX_CC_ZERO, GX_CC_RASC, GX_CC_KONST, GX_CC_CPREV, true, GX_TEV_KCSEL_K0);
	rxTag.AddStage(TevStage(xKonst1, Alpha(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, true), GX_TEXCOORD0, GX_TEXMAP0,
							GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP0));
	rxTag.AddStage(TevStage(xVertexTag, Alpha(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, true), GX_TEXCOORD_NULL,
							GX_TEXMAP_NULL, GX_COLOR0A0, GX_TEV_SWAP0, GX_TEV_SWAP0));

	TevDescriptor& rxTagAlphaTex = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent1b_AlphaTex;
	rxTagAlphaTex = rxTag;
	rxTagAlphaTex.Stage(1) = TevStage(xVertexTag, kxTimesAlphaMap, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0, GX_TEV_SWAP0, GX_TEV_SWAP1);

	// Konst 3's alpha becomes the model's alpha before each use. Konst 1, which the alpha-map stage
	// adds, is named black so that it adds nothing, whatever an earlier set-up left there.
	TevDescriptor& rxSecond = Vand_Wii_SpecialFX::s_TevDesc_RenderStrip_Translucent2;
	StripDefaults(rxSecond, 0);
	rxSecond.Konst(1) = GXColor{0, 0, 0, 0};
	rxSecond.Konst(3) = GXColor{255, 255, 255, 0};
	rxSecond.AddStage(TevStage(Colour(GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO, true, GX_TEV_KCSEL_K3),
							   Alpha(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO, true, GX_TEV_KASEL_K3_A), GX_TEXCOORD0,
							   GX_TEXMAP0, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP0));
	rxSecond.AddStage(TevStage(kxAddKonst1, Alpha(GX_CA_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_ZERO, true), GX_TEXCOORD0,
							   GX_TEXMAP1, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP1));
}
} // namespace

void Vand_Wii_SpecialFX::Initialize()
{
	Kelvo_GX_Hierarchy::s_pfnCalcDisplayList = CreateHierarchyDisplayList;
	FillOpaqueDescriptors();
	FillTranslucentDescriptors();
	Kelvo_CommandConsole::AddVar(u"Wii.UseDisplayLists", &dbg_bUseDisplayLists, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

Vand_Wii_SpecialFX::ModelRender Vand_Wii_SpecialFX::ChooseModelRender(f32 fAlpha, bool bOpaqueSkin, bool bFades)
{
	if (fAlpha == 1.0f && bOpaqueSkin)
		return MODEL_TAGGED;
	if (s_bDisableTranslucentObjects)
		return MODEL_NOT_DRAWN;
	const u32 uPass = Vand_SpecialFX::s_uTranslucentPass;
	if (uPass != 0 && bFades != s_bEarlyTranslucentObjectRender)
		return MODEL_NOT_DRAWN;
	return s_bEarlyTranslucentObjectRender || uPass != 0 ? MODEL_TRANSLUCENT_SECOND_PASS : MODEL_TRANSLUCENT_FIRST_PASS;
}

void Vand_Wii_SpecialFX::SetupEntityTevStages()
{
	TevDescriptor* const apxDescriptors[4] = {&s_TevDesc_RenderStrip, &s_TevDesc_RenderStrip_Glow,
											  &s_TevDesc_RenderStrip_AlphaTex, &s_TevDesc_RenderStrip_GlowAlphaTex};
	TevDescriptor& rxDescriptor = *apxDescriptors[(s_bRenderWithGlow ? 1 : 0) + (Kelvo_GX::s_cTexturesLoaded == 2 ? 2 : 0)];
	rxDescriptor.Konst(1).b = u8((s_uCurrentDynamicID * 16) & 0x70);
	rxDescriptor.Dispatch();
	Kelvo_Render::CurrentStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
}

void Vand_Wii_SpecialFX::SetupUnlitChannels()
{
	GXSetChanCtrl(GX_COLOR0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
}

// A texture index of -1 binds nothing: no map, so no alpha map either.
void Vand_Wii_SpecialFX::BindModelTexture(s32 iMaterial, int iTextureIndex)
{
	const int iTexture = iTextureIndex != -1 ? iTextureIndex : Kelvo_Material_System::GetTextureID(iMaterial, 0);
	if (iTexture == -1)
		Kelvo_GX::s_cTexturesLoaded = 0;
	else
		Kelvo_GX_Texture_Management::SetTextureIndexUnfiltered(0, iTexture);
}


