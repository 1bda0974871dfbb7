// The platform half of the game's look: its start-up, the game's vertex formats, the tagged
// environment, and the choice of each model's render.
//
// The environment draws in codes: red = the texture's red (a palette index, read nearest), green and
// blue = the texel of "gradientgb.tpl" (texel (x, y) = (0, x, y)) that the vertex colour's green and
// blue bytes address, read as a second texture coordinate of two unsigned bytes from the colour array
// one byte in, so that a surface's tag is its vertex colour.
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"

#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationOutput.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

int g_iGradientGBTexture = -1;
bool s_bEarlyTranslucentObjectRender = false;
bool s_bForceFadeOutFlag = true;
bool s_bDisableTranslucentObjects = false;

namespace
{
constexpr const char* kszGradientTexture = "gradientgb.tpl";
constexpr int kiGradientMap = 3;
// The tag coordinate's translation: a little less than one texel, so that the whole-number byte
// lands inside its texel.
constexpr f32 kfTagOffset = 0.99609375f;

void SetupVtxFormat()
{
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGB, GX_RGB565, 0);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_S16, 10);
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX1, GX_TEX_ST, GX_U8, 0);
	GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_CLR1, GX_CLR_RGBA, GX_RGBA8, 0);
	GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_TEX0, GX_TEX_ST, GX_S16, 10);
}

u8 ToByte(f32 f) { return u8(f * 255.0f); }

bool GradientLoaded()
{
	return g_iGradientGBTexture >= 0 && g_iGradientGBTexture < Kelvo_GX_Texture_Management::kiMaxTextures &&
		   Kelvo_GX_Texture_Management::s_apxTextureStorage[g_iGradientGBTexture];
}

// The strip sent vertex by vertex as the engine's immediate path sends it; the game's vertex
// description reads the vertex's own index twice, as texture coordinates 0 and 1.
void RenderTaggedStrip(const Kelvo_GX_Env_Tristrip* pxStrip, bool)
{
	const u16* pusMap = Kelvo_GX_Environment::s_pusPositionMap;
	const u8* pucNormals = Kelvo_GX_Environment::s_pucNormalIndices;
	if (!pxStrip->m_pusVtxIndices || !pusMap)
		return;
	const bool bNormals = Kelvo_GX_Environment::HasNormals() && pucNormals;
	GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, u16(pxStrip->m_uNumberOfIndices));
	Kelvo_GX_Env_Tristrip::Decode(pxStrip->m_pusVtxIndices, pxStrip->m_uCompressedIndices, pxStrip->m_uNumberOfIndices,
								  0x10000, [&](u32 v) {
									  GXPosition1x16(pusMap[v]);
									  if (bNormals)
										  GXNormal1x8(pucNormals[v]);
									  GXTexCoord1x16(u16(v));
									  GXTexCoord1x16(u16(v));
								  });
	GXEnd();
}

// Stage uStage: colour and alpha each (a, b, c, d) added, clamped, into PREV.
void TagStage(GXTevStageID eStage, GXTexCoordID eCoord, GXTexMapID eMap, GXTevSwapSel eTexSwap,
			  const GXTevColorArg (&aeColour)[4], const GXTevAlphaArg (&aeAlpha)[4], GXTevBias eAlphaBias, GXTevScale eAlphaScale)
{
	GXSetTevOrder(eStage, eCoord, eMap, GX_COLOR_NULL);
	GXSetTevSwapMode(eStage, GX_TEV_SWAP0, eTexSwap);
	GXSetTevColorIn(eStage, aeColour[0], aeColour[1], aeColour[2], aeColour[3]);
	GXSetTevColorOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaIn(eStage, aeAlpha[0], aeAlpha[1], aeAlpha[2], aeAlpha[3]);
	GXSetTevAlphaOp(eStage, GX_TEV_ADD, eAlphaBias, eAlphaScale, GX_TRUE, GX_TEVPREV);
}

// Mesh m's strips in codes. The environment's lights bind their attenuation map on map 3, which the
// gradient shares: the gradient is bound after them. Without the gradient (missing or refused) its
// stage is left out and the strips carry tag 0.
void RenderTaggedModule(u32 uModule)
{
	const Kelvo_GX_Env_Mesh& rxMesh = Kelvo_GX_Environment::s_pxMeshStorage[uModule];
	rxMesh.SetupLighting();
	rxMesh.SetupArrays(uModule);
	const bool bGradient = GradientLoaded();
	if (bGradient)
		Kelvo_GX_Texture_Management::SetTextureIndexUnfiltered(kiGradientMap, g_iGradientGBTexture);
	GXSetArray(GX_VA_TEX1, rxMesh.m_pcColours ? rxMesh.m_pcColours + 1 : nullptr, 3);
	Mtx xTagMatrix;
	MTXTrans(xTagMatrix, kfTagOffset, kfTagOffset, kfTagOffset);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	for (u32 s = 0; s < rxMesh.m_uNumberOfStrips; ++s)
	{
		const Kelvo_GX_Env_Tristrip& rxStrip = rxMesh.m_pxStrips[s];
		const s32 iMaterial = s32(rxStrip.m_iMaterialID);
		const u32 uFlags = Kelvo_Material_System::GetCurrentMaterialFlags(iMaterial);
		if (uFlags & Vand_Wii_SpecialFX::kuMaterialNotDrawn)
			continue;
		const int iTexture = Kelvo_Material_System::GetTextureID(iMaterial, 0);
		if (iTexture == -1)
			Kelvo_GX::s_cTexturesLoaded = 0;
		else
			Kelvo_GX_Texture_Management::SetTextureIndexUnfiltered(0, iTexture);
		Kelvo_TextureAnimationOutput xAnimation;
		const bool bAnimated = Kelvo_Material_System::GetTextureAnimationState(iMaterial, nullptr, &xAnimation) != 0;
		Kelvo_GX::InitialiseTevStages(uFlags, 0, 0, bAnimated ? &xAnimation : nullptr);

		GXSetNumTexGens(2);
		GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX1, GX_TEXMTX1);
		GXLoadTexMtxImm(xTagMatrix, GX_TEXMTX1, GX_MTX3x4);
		GXSetTexCoordScaleManually(GX_TEXCOORD1, GX_TRUE, 1, 1);
		GXSetTexCoordBias(GX_TEXCOORD1, GX_FALSE, GX_FALSE);

		GXSetTevKColor(GX_KCOLOR0, GXColor{255, 0, 0, 0});
		GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
		TagStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_TEV_SWAP0, {GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO},
				 {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO}, GX_TB_ADDHALF, GX_CS_SCALE_2);
		u32 uStages = 1;
		if (bGradient)
			TagStage(GXTevStageID(uStages++), GX_TEXCOORD1, GXTexMapID(kiGradientMap), GX_TEV_SWAP0,
					 {GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV}, {GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV},
					 GX_TB_ZERO, GX_CS_SCALE_1);
		if (uFlags & Vand_Wii_SpecialFX::kuMaterialAlphaTested)
		{
			rxStates.RequestAlphaTest(true, Kelvo_GX::kiModelAlphaReference);
			if (Kelvo_GX::s_cTexturesLoaded == 2)
				TagStage(GXTevStageID(uStages++), GX_TEXCOORD0, GX_TEXMAP1, GX_TEV_SWAP1,
						 {GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV}, {GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO},
						 GX_TB_ZERO, GX_CS_SCALE_1);
		}
		GXSetNumTevStages(u8(uStages));
		rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
		GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_NOOP);

		rxStrip.Render(true);

		GXSetTexCoordScaleManually(GX_TEXCOORD1, GX_FALSE, 0, 0);
		GXSetTexCoordBias(GX_TEXCOORD1, GX_TRUE, GX_TRUE);
	}
}

// The model's line identifier and glow, its render chosen by its alpha, then the glow cleared.
template <typename Tagged, typename Translucent>
void RenderModel(const Kelvo_Animation* pxAnimation, u32 uCamVisFlags, Tagged&& fnTagged, Translucent&& fnTranslucent)
{
	Vand_Wii_SpecialFX::SetDynamicID(Vand_SpecialFX::GetLineID(pxAnimation));
	Vand_Wii_SpecialFX::SetRenderWithGlow(Vand_SpecialFX::GetAnimationProjectFlag(pxAnimation, Vand_SpecialFX::kuFlagGlow));
	const f32 fAlpha = pxAnimation->m_xRGBA.m_fA;
	const int iTexture = pxAnimation->m_iAnimTexID;
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::s_pxSkin;
	const bool bFades = Vand_SpecialFX::GetAnimationProjectFlag(pxAnimation, Vand_SpecialFX::kuFlagFade) || s_bForceFadeOutFlag;
	switch (Vand_Wii_SpecialFX::ChooseModelRender(fAlpha, !pxSkin || pxSkin->Platform_IsOpaque(), bFades))
	{
	case Vand_Wii_SpecialFX::MODEL_TAGGED:
		fnTagged(uCamVisFlags, iTexture);
		break;
	case Vand_Wii_SpecialFX::MODEL_TRANSLUCENT_FIRST_PASS:
		fnTranslucent(uCamVisFlags, iTexture, 0u, fAlpha);
		break;
	case Vand_Wii_SpecialFX::MODEL_TRANSLUCENT_SECOND_PASS:
		fnTranslucent(uCamVisFlags, iTexture, 1u, fAlpha);
		break;
	case Vand_Wii_SpecialFX::MODEL_NOT_DRAWN:
		break;
	}
	Vand_Wii_SpecialFX::SetRenderWithGlow(false);
}
} // namespace

void Vand_SpecialFX::Platform_Initialise()
{
	Vand_InitialiseScreenPasses();
	Kelvo_GX::s_pfnVertexFormatSetupCB = SetupVtxFormat;
	Kelvo_GX::InitVertexFormats();
	Vand_RegisterScreenVariables();
	Vand_Wii_SpecialFX::SetDynamicID(0);
	Vand_Wii_SpecialFX::SetRenderWithGlow(false);
	const Kelvo_RGBA xClear = Kelvo_RGBA::FromUIntRGBA(Vand_Wii_SpecialFX::GetEncodedTagColour(0, false));
	GXSetCopyClear(GXColor{ToByte(xClear.m_fR), ToByte(xClear.m_fG), ToByte(xClear.m_fB), ToByte(xClear.m_fA)}, 0xFFFFFF);
	g_iGradientGBTexture =
		Kelvo_Texture_Management::AddTextureWithResetGroup(kszGradientTexture, Kelvo_Texture_Management::kuPersistentResetGroup, nullptr);
	if (!GradientLoaded())
		Kelvo_LogLoadFault("graphics/gradientgb.tpl", 0, "the tag gradient did not load: the environment is drawn with tag 0");
	Kelvo_GX_Env_Tristrip::s_pfnRenderStripCB = RenderTaggedStrip;
	Vand_Wii_SpecialFX::Initialize();
}

void Vand_SpecialFX::Platform_BeginGeometryLineRendering() {}

void Vand_SpecialFX::Platform_RenderEnvironment(const Kelvo_Module_Handler* pxHandler)
{
	Kelvo_GX_Environment::RenderSetup();
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	if (Kelvo_GX_Environment::HasNormals())
		GXSetVtxDesc(GX_VA_NRM, GX_INDEX8);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
	GXSetVtxDesc(GX_VA_TEX1, GX_INDEX16);
	GXSetChanCtrl(GX_COLOR0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	Kelvo_GX_Environment::ForEachDrawnModule(*pxHandler, RenderTaggedModule);
}

void Vand_SpecialFX::Platform_RenderHierarchy(const Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32, const Kelvo_Vector_3&, f32)
{
	RenderModel(pxAnimation, uCamVisFlags, Vand_Wii_SpecialFX::RenderTaggedHierarchy,
				[](u32 uMask, int iTexture, u32 uPass, f32 fAlpha) {
					Vand_Wii_SpecialFX::RenderTranslucentHierarchy(uMask, uPass, fAlpha, iTexture);
				});
}

void Vand_SpecialFX::Platform_RenderSkin(const Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32, const Kelvo_Vector_3&, f32)
{
	RenderModel(pxAnimation, uCamVisFlags, Vand_Wii_SpecialFX::RenderTaggedSmoothSkin, Vand_Wii_SpecialFX::RenderTranslucentSmoothSkin);
}
