// The screen half of the game's look: the buffers, texture objects, palette, depth-fade table,
// matrices and five screen descriptors set up once at start-up, and the post-process that turns each
// coded frame (red a palette index, green and blue a tag) into the finished picture: the red,
// green/blue and depth copies, the glow mask and its halved copy, the colourise pass through the
// palette, what draws in real colours over it (the filtered environment, the sky box, the fading
// translucent models), the ink lines where a pixel's tag differs from its right or lower neighbour's
// (faded out with distance), the glow composite, and the restore of the engine's states.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#endif

#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Host/OS/OSCache.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Project/Vandrels/Game/Independent/Rendering/Vand_SortedRender.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/TevDescriptor.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"

u8* g_pcRBuffer = nullptr;
u32* g_puRGBABuffer = nullptr;
u16* g_pusZBuffer = nullptr;
u8* g_pucZMappingBuffer = nullptr;
u8* g_pucGlowBuffer = nullptr;
u16* g_pusVandrelsPaletteBuffer = nullptr;
GXTexObj g_xRTexObj, g_xRGBATexObj, g_xZTexObj, g_xZMappingTexObj, g_xGlowTexObj;
void (*g_pfnScreenPassObserver)(const char* szPass) = nullptr;
bool g_bScreenPassesWhole = false;
Mtx g_xMtxUnit, g_xTexMtx1, g_xTexMtx2;
Mtx g_xTexBlurs[12];

bool s_bDebugRenderLines = false;
bool s_bDisableFilteredTextures = false;
bool s_bDisableSecondPass = false;
bool s_bDepthFadeLines = true;
bool s_bMaskLines = true;
bool s_bShowOutlineMask = false;
unsigned int s_uMaskThreshold = 128;
f32 s_fGlowBlurAmount = 2.0f;
f32 s_fGlowIntensity = 2.0f;
bool s_bShowGlowMask = false;

const u32 Vand_SpecialFX::s_auPalette[256] = {
	0xFF000000, 0xFF181A1D, 0xFF43464C, 0xFF494E54, 0xFF65696F, 0xFF8A9197, 0xFF969DA3, 0xFFB6BBC2,
	0xFFD2D2D6, 0xFFDBDCDD, 0xFFE1E1E5, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF033D77, 0xFF1955A3, 0xFF2664DE, 0xFF198AD7, 0xFF229BF1, 0xFF51A3E1, 0xFF7DCCEE, 0xFF3A84BF,
	0xFF4A80BB, 0xFF5377A1, 0xFF5A799A, 0xFF56698F, 0xFF425375, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF2D1546, 0xFF1E123F, 0xFF110D44, 0xFF28135D, 0xFF260079, 0xFF260079, 0xFF1E2B82, 0xFF283DB3,
	0xFF555BCB, 0xFF7583E7, 0xFF7583E7, 0xFFA1C3ED, 0xFFB9D0FE, 0xFFC9E2FE, 0xFFC9E6FE, 0xFFFFFFFF,
	0xFF102C31, 0xFF1D4E58, 0xFF3C7089, 0xFF337A95, 0xFF76A8B6, 0xFF8DBFC5, 0xFF94C4C2, 0xFFB1D9D2,
	0xFF83A0A5, 0xFF079994, 0xFF45CCC1, 0xFF99E6E0, 0xFFA3E7F4, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF0A1E00, 0xFF001E1D, 0xFF072B22, 0xFF003834, 0xFF003B42, 0xFF005149, 0xFF105049, 0xFF3E5654,
	0xFF166E61, 0xFF1C634A, 0xFF45742A, 0xFF668F44, 0xFFAAC081, 0xFFBAB022, 0xFF888216, 0xFF565218,
	0xFF1D4200, 0xFF066100, 0xFF188126, 0xFF45CE18, 0xFF82D02F, 0xFFB7D855, 0xFFA9C219, 0xFF197547,
	0xFF348F64, 0xFF4FAA7A, 0xFF93E2A1, 0xFFCBFCD0, 0xFFDAF8E8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF282400, 0xFF4C3B19, 0xFF634E26, 0xFF6E5C20, 0xFFEBCF61, 0xFFF3DA73, 0xFFFEF3AB, 0xFFFFFBD0,
	0xFFFFEE68, 0xFFF5E200, 0xFFFECB18, 0xFFFEC824, 0xFFDCA300, 0xFFCA952B, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF2F1308, 0xFF3E271D, 0xFF523B2A, 0xFF543A21, 0xFF553406, 0xFF704A2E, 0xFF978268, 0xFF9A9182,
	0xFFB8AC97, 0xFFBEB5AA, 0xFFE1D5C6, 0xFFB7ABA8, 0xFF9C868F, 0xFF9C7D79, 0xFF815C5A, 0xFF724E55,
	0xFF461A1D, 0xFF5A2F0B, 0xFF66341E, 0xFF7F3D00, 0xFF994F00, 0xFFB4795A, 0xFFC4957A, 0xFFDCAF92,
	0xFFE6A370, 0xFFFDAE74, 0xFFF8B887, 0xFFFBC591, 0xFFFFCDA3, 0xFFFFFFFF, 0xFF906369, 0xFFAF8589,
	0xFF805823, 0xFF926A34, 0xFF945F1A, 0xFFA36C28, 0xFFA56E1D, 0xFFA56E1D, 0xFFA6723A, 0xFFAB7D4F,
	0xFFC9904F, 0xFFD7A866, 0xFFE8CB88, 0xFFFEE2B4, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFFBA5207, 0xFFB85B19, 0xFFBB6304, 0xFFC26700, 0xFFE75801, 0xFFF55E00, 0xFFFF743D, 0xFFFF8600,
	0xFFFF964B, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFFA9583D, 0xFFAF4E40, 0xFFDC6F5E, 0xFFE08D6F, 0xFFF98D6C, 0xFFFDA28B, 0xFFFFA3AB, 0xFFF88C93,
	0xFFF58A93, 0xFFEE7280, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF2A0D08, 0xFF5E1E17, 0xFF792925, 0xFF93321A, 0xFF8A2E38, 0xFF791029, 0xFF7A0517, 0xFF830C20,
	0xFFA30036, 0xFFE4395B, 0xFFFA5C84, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFFC50723, 0xFFCA0000, 0xFFEF0101, 0xFFE7275D, 0xFFE7275D, 0xFFF00068, 0xFFFE6DB5, 0xFFF17EC1,
	0xFFFF8AC1, 0xFFFFA3C1, 0xFFFEA0BE, 0xFFFAC3D3, 0xFFD64F90, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF3C1F34, 0xFF380036, 0xFF502547, 0xFF54164C, 0xFF610061, 0xFF70386E, 0xFF9B659F, 0xFF93098D,
	0xFFBA5DB4, 0xFFEE9BE2, 0xFFFACEFE, 0xFFF2CAEE, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
	0xFF6D3FA2, 0xFF8F72B7, 0xFFA69ADC, 0xFFBFB6FC, 0xFFDAD4FD, 0xFF9FA9D4, 0xFF8786A3, 0xFF73668C,
	0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
};

namespace
{
constexpr u16 kusWidth = 640, kusHeight = 480;
constexpr u32 kuRBytes = 0x4B000, kuRGBABytes = 0x12C000, kuZBytes = 0x96000, kuZMappingBytes = 0x10000,
			  kuGlowBytes = 0x25800, kuPaletteBytes = 0x200;

// How far the blur taps reach, fixed with the blur matrices at start-up: the glow mask's taps in
// pixels along a row (three steps of "Rendering.GlowBlurAmount" and a margin), the glow composite's
// in texel rows of the halved glow texture (three steps, the filter's second row and a margin).
u32 s_uGlowReach = 8, s_uGlowTexelRowReach = 4;

TevDescriptor s_TevDesc_CreateGlowTex;
TevDescriptor s_TevDesc_RenderGlow;
TevDescriptor s_TevDesc_DebugGlowTex;
TevDescriptor s_TevDesc_DebugRenderLines;
TevDescriptor s_TevDesc_ColouriseScreen;

template <typename T> T* Allocate(u32 uBytes)
{
	void* p = Kelvo_AllocateAlign(uBytes, 32);
	std::memset(p, 0, uBytes);
	return static_cast<T*>(p);
}

template <typename T> void Release(T*& rp)
{
	if (rp)
		Kelvo_Malloc::free(rp);
	rp = nullptr;
}

void InitialiseLOD(GXTexObj& rxObj, GXTexFilter eFilter)
{
	GXInitTexObjLOD(&rxObj, eFilter, eFilter, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
}

// Texel (x, y) for the 16-bit depth 256 y + x: 0 near, 255 from a view distance of 150 on (near plane
// 0.25, far plane 2000), row-major, then packed into the I8 tiles of 8 x 4 texels.
void BuildDepthTable()
{
	std::unique_ptr<u8[]> pucRows(new u8[kuZMappingBytes]);
	for (u32 z = 0; z < kuZMappingBytes; ++z)
		pucRows[z] = Vand_DepthFade(u16(z));
	std::memset(g_pucZMappingBuffer, 0, kuZMappingBytes);
	for (u32 y = 0; y < 256; ++y)
		for (u32 x = 0; x < 256; ++x)
			g_pucZMappingBuffer[((y / 4) * 32 + x / 8) * 32 + (y % 4) * 8 + x % 8] = pucRows[y * 256 + x];
	DCFlushRange(g_pucZMappingBuffer, kuZMappingBytes);
}

void Translated(Mtx xOut, f32 fS, f32 fT)
{
	MTXIdentity(xOut);
	xOut[0][3] = fS;
	xOut[1][3] = fT;
}

// The unit, right and down matrices; the blur steps of w = "Rendering.GlowBlurAmount" / 640 as it is
// now, S moved by +w, -w, +2w, -2w, +3w, -3w, then T by the same (also over 640).
void BuildMatrices()
{
	Translated(g_xMtxUnit, 0.0f, 0.0f);
	Translated(g_xTexMtx1, 1.0f / 640.0f, 0.0f);
	Translated(g_xTexMtx2, 0.0f, 1.0f / 480.0f);
	const f32 w = s_fGlowBlurAmount / 640.0f;
	s_uGlowReach = u32(std::ceil(3.0f * s_fGlowBlurAmount)) + 2;
	s_uGlowTexelRowReach = u32(std::ceil(3.0f * w * f32(kusHeight / 2))) + 2;
	const f32 afSteps[6] = {w, -w, 2 * w, -2 * w, 3 * w, -3 * w};
	for (u32 i = 0; i < 6; ++i)
	{
		Translated(g_xTexBlurs[i], afSteps[i], 0.0f);
		Translated(g_xTexBlurs[6 + i], 0.0f, afSteps[i]);
	}
}

TevColourStage Colour(GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, GXTevOp eOp = GX_TEV_ADD,
					  GXTevRegID eDest = GX_TEVPREV, GXTevKColorSel eKonst = GX_TEV_KCSEL_K0, bool bClamp = true)
{
	return TevColourStage(a, b, c, d, eDest, eOp, GX_TB_ZERO, GX_CS_SCALE_1, bClamp, eKonst);
}

TevAlphaStage Alpha(GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d, GXTevOp eOp = GX_TEV_ADD,
					GXTevRegID eDest = GX_TEVPREV, GXTevKAlphaSel eKonst = GX_TEV_KASEL_K0_A, bool bClamp = true)
{
	return TevAlphaStage(a, b, c, d, eDest, eOp, GX_TB_ZERO, GX_CS_SCALE_1, bClamp, eKonst);
}

TevStage Stage(const TevColourStage& rxColour, const TevAlphaStage& rxAlpha, u32 uCoord, u32 uMap, GXTevSwapSel eTexSwap)
{
	return TevStage(rxColour, rxAlpha, GXTexCoordID(uCoord), GXTexMapID(uMap), GX_COLOR_NULL, GX_TEV_SWAP0, eTexSwap);
}

constexpr u32 NONE = 0xFF;
const TevColourStage kxPassColour = TevColourStage();
const TevAlphaStage kxPassAlpha = TevAlphaStage();
// Swap table 1 puts the texel's alpha where red was and red where alpha was.
const TevSwap kxSwapAlphaRed(GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);

// The pixel (generator 0) and the six blur taps (generators 1-6 through matrix slots 0-5, pointing at
// blur matrices uFirstBlur to uFirstBlur + 5).
void BlurTaps(TevDescriptor& rx, u32 uFirstBlur)
{
	rx.AddTexgen(TexGen(GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY));
	for (u32 i = 0; i < 6; ++i)
	{
		rx.AddTexgen(TexGen(GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0 + 3 * i));
		rx.Matrix(GX_TEXMTX0 + 3 * i) = g_xTexBlurs[uFirstBlur + i];
	}
}

void FillScreenDescriptors()
{
	const f32 fTap = s_fGlowIntensity / 7.0f;

	// The glow mask: seven horizontal taps of the green/blue copy, each adding a seventh of the
	// intensity to the alpha where the tap's red (through swap table 1) is zero; the centre marked in
	// red; the green scaled by (1 - the depth fade)^2 through the indirect lookup.
	TevDescriptor& rxMask = s_TevDesc_CreateGlowTex;
	rxMask = TevDescriptor();
	rxMask.Texture(0) = &g_xRGBATexObj;
	rxMask.Texture(1) = &g_xZTexObj;
	rxMask.Texture(2) = &g_xZMappingTexObj;
	BlurTaps(rxMask, 0);
	rxMask.AddIndirection(TevIndirection(GX_TEXCOORD0, GX_TEXMAP1));
	rxMask.SetKonst(0, fTap, fTap, fTap, fTap);
	rxMask.Konst(1) = GXColor{255, 0, 0, 255};
	rxMask.Konst(2) = GXColor{0, 255, 0, 255};
	rxMask.Swap(1) = kxSwapAlphaRed;
	rxMask.AddStage(Stage(Colour(GX_CC_TEXA, GX_CC_ZERO, GX_CC_KONST, GX_CC_ZERO, GX_TEV_COMP_R8_EQ, GX_TEVPREV, GX_TEV_KCSEL_K1),
						  TevAlphaStage(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_TB_ADDHALF,
										GX_CS_SCALE_2, 1, GX_TEV_KASEL_K0_A),
						  0, 0, GX_TEV_SWAP1));
	rxMask.AddStage(TevStage(Alpha(GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_SUB, GX_TEVREG0),
							 TevStageIndirection(GX_INDTEXSTAGE0, GX_ITM_0), GX_TEXCOORD_NULL, GX_TEXMAP2, GX_COLOR_NULL,
							 GX_TEV_SWAP0, GX_TEV_SWAP0));
	rxMask.AddStage(Stage(Colour(GX_CC_ZERO, GX_CC_A0, GX_CC_KONST, GX_CC_ZERO, GX_TEV_ADD, GX_TEVREG0, GX_TEV_KCSEL_K2),
						  Alpha(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_ZERO, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_R),
						  0, 0, GX_TEV_SWAP1));
	rxMask.AddStage(Stage(Colour(GX_CC_ZERO, GX_CC_C0, GX_CC_C0, GX_CC_CPREV, GX_TEV_ADD, GX_TEVREG0),
						  Alpha(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_G),
						  1, 0, GX_TEV_SWAP1));
	const GXTevKAlphaSel aeTapKonst[5] = {GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B,
										  GX_TEV_KASEL_K0_B};
	for (u32 i = 0; i < 5; ++i)
		rxMask.AddStage(Stage(kxPassColour, Alpha(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, aeTapKonst[i]),
							  2 + i, 0, GX_TEV_SWAP1));
	rxMask.AddStage(Stage(Colour(GX_CC_ZERO, GX_CC_APREV, GX_CC_C0, GX_CC_CPREV), kxPassAlpha, NONE, NONE, GX_TEV_SWAP0));

	// The glow composite: seven vertical taps of the glow texture's alpha, each weighted a seventh of
	// the intensity, less the centre's alpha through swap table 1, in the glow colour (konst 1).
	TevDescriptor& rxGlow = s_TevDesc_RenderGlow;
	rxGlow = TevDescriptor();
	rxGlow.Texture(0) = &g_xGlowTexObj;
	BlurTaps(rxGlow, 6);
	rxGlow.SetKonst(0, fTap, fTap, fTap, fTap);
	Kelvo_RGBA xGlow;
	Vand_SpecialFX::GetGlowColour(xGlow);
	rxGlow.SetKonst(1, xGlow.m_fR, xGlow.m_fG, xGlow.m_fB, xGlow.m_fA);
	rxGlow.Swap(1) = kxSwapAlphaRed;
	const GXTevKAlphaSel aeGlowKonst[7] = {GX_TEV_KASEL_K0_R, GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K0_B,
										   GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B};
	for (u32 i = 0; i < 7; ++i)
		rxGlow.AddStage(Stage(kxPassColour,
							  Alpha(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, i ? GX_CA_APREV : GX_CA_ZERO, GX_TEV_ADD, GX_TEVPREV, aeGlowKonst[i]),
							  i, 0, GX_TEV_SWAP0));
	rxGlow.AddStage(Stage(kxPassColour, Alpha(GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_SUB), 0, 0, GX_TEV_SWAP1));
	rxGlow.AddStage(Stage(Colour(GX_CC_KONST, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KCSEL_K1),
						  Alpha(GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K1_A),
						  NONE, NONE, GX_TEV_SWAP0));

	// The debug views: the glow texture in yellow, the green/blue copy as it is.
	TevDescriptor& rxDebugGlow = s_TevDesc_DebugGlowTex;
	rxDebugGlow = TevDescriptor();
	rxDebugGlow.Texture(0) = &g_xGlowTexObj;
	rxDebugGlow.AddTexgen(TexGen());
	rxDebugGlow.Konst(0) = GXColor{255, 255, 0, 255};
	rxDebugGlow.Swap(1) = kxSwapAlphaRed;
	rxDebugGlow.AddStage(Stage(Colour(GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO), kxPassAlpha, 0, 0, GX_TEV_SWAP1));

	TevDescriptor& rxDebugLines = s_TevDesc_DebugRenderLines;
	rxDebugLines = TevDescriptor();
	rxDebugLines.Texture(0) = &g_xRGBATexObj;
	rxDebugLines.AddTexgen(TexGen());
	rxDebugLines.Swap(1) = kxSwapAlphaRed;
	rxDebugLines.AddStage(Stage(Colour(GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO), kxPassAlpha, 0, 0, GX_TEV_SWAP1));

	// Colourise: the red copy's value through the palette.
	TevDescriptor& rxColourise = s_TevDesc_ColouriseScreen;
	rxColourise = TevDescriptor();
	rxColourise.Texture(0) = &g_xRTexObj;
	rxColourise.Tlut(0) = &Vand_Wii_SpecialFX::g_xVandrelsPaletteTlutObj;
	rxColourise.AddTexgen(TexGen());
	rxColourise.AddStage(Stage(Colour(GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO), kxPassAlpha, 0, 0, GX_TEV_SWAP0));
}

// The benchmarks' observer told of each pass as it begins.
void Pass(const char* szPass)
{
	if (g_pfnScreenPassObserver)
		g_pfnScreenPassObserver(szPass);
}

// The screen-pass state: screen projection, alpha test off at reference 10, no culling, no
// translucency, no depth test or write, blend one/zero.
void OutLineSetup()
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	Kelvo_GX::Set3DProjection(false, false);
	if (rxStates.AlphaTest || rxStates.m_iAlphaTestRef != 10)
	{
		rxStates.m_iAlphaTestRef = 10;
		rxStates.SetAlphaTest(false);
	}
	rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	rxStates.RequestZBufferEnabled(false);
	rxStates.RequestZBufferWriteEnabled(false);
	Kelvo_GX::SetZBufferMode(false, KELVO_ZBUFFERCMP_ALWAYS, false);
	GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
}

// The full-screen quad with its pixels kept to a rectangle of the screen by the scissor: each pixel
// it draws has the values the whole quad gives it.
void RenderScreenQuadWithin(u32 uLeft, u32 uTop, u32 uRight, u32 uBottom)
{
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetViewport(0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f);
	GXSetScissor(uLeft, uTop, uRight - uLeft, uBottom - uTop);
	GXBegin(GX_QUADS, GX_VTXFMT2, 4);
	GXPosition2f32(0.0f, 0.0f);
	GXTexCoord2f32(0.0f, 0.0f);
	GXPosition2f32(640.0f, 0.0f);
	GXTexCoord2f32(1.0f, 0.0f);
	GXPosition2f32(640.0f, 480.0f);
	GXTexCoord2f32(1.0f, 1.0f);
	GXPosition2f32(0.0f, 480.0f);
	GXTexCoord2f32(0.0f, 1.0f);
	GXEnd();
}

void RenderFullScreenQuad() { RenderScreenQuadWithin(0, 0, kusWidth, kusHeight); }

// The screen passes in parts. The glow mask is black (0, 0, 0) wherever none of a pixel's seven taps
// along its row falls on a glowing pixel (flag 0: red 0 in the green/blue copy read as RGB5A3), the
// ink lines leave a pixel as it is wherever its texel and its right and lower neighbours' agree, and
// the glow composite leaves a pixel as it is wherever none of its seven taps down the halved glow
// texture meets a texel with glow (alpha). So each is drawn only over the bands of eight rows, and
// within them the runs of columns, that its taps can reach from what the copies hold; the mask's
// other pixels are filled black, the others' are left. The pictures are those of the full quads.
constexpr u32 kuBandRows = 8, kuBands = kusHeight / kuBandRows;
constexpr u32 kuTileColumns = kusWidth / 4, kuGlowTileColumns = kusWidth / 2 / 4;
// Runs of columns closer than this are drawn as one. Each run's rows are spans, and a span costs the
// stages their set-up (texel rows, taps) before its first pixel: joining runs over wider gaps draws
// more pixels in fewer spans. 128 drew the bench's passes fastest of 32, 64, 128 and 256.
constexpr u32 kuRunGap = 128;
constexpr u32 kuEdgeReach = 2; // the ink lines' pixels beside a texel that differs from its neighbour

// A band's columns in groups of four (bit c: columns 4c to 4c + 3).
struct BandColumns
{
	u64 m_auBits[(kuTileColumns + 63) / 64];
	void Set(u32 c) { m_auBits[c / 64] |= u64(1) << (c % 64); }
	bool Test(u32 c) const { return (m_auBits[c / 64] >> (c % 64)) & 1; }
	void Merge(const BandColumns& rx)
	{
		for (u32 i = 0; i < std::size(m_auBits); ++i)
			m_auBits[i] |= rx.m_auBits[i];
	}
};

// The screen's runs of the passes: per band, the column runs [left, right) to draw.
struct ScreenRuns
{
	static constexpr u32 kuMaxRuns = kusWidth / kuRunGap + 1;
	u16 m_aausRuns[kuBands][kuMaxRuns][2];
	u8 m_aucCount[kuBands];
};

// The runs of a band from its marked groups of uGroupWidth columns (each from x = uGroupWidth g), each
// widened by uReach columns to both sides, runs closer than kuRunGap joined.
void BandRuns(const BandColumns& rxColumns, u32 uGroups, u32 uGroupWidth, u32 uReach, ScreenRuns& rxRuns, u32 uBand)
{
	u16(&rausRuns)[ScreenRuns::kuMaxRuns][2] = rxRuns.m_aausRuns[uBand];
	u32 uCount = 0;
	for (u32 w = 0; w < std::size(rxColumns.m_auBits); ++w)
		for (u64 uBits = rxColumns.m_auBits[w]; uBits; uBits &= uBits - 1) // the marked groups, in order
		{
			const u32 g = 64 * w + u32(std::countr_zero(uBits));
			if (g >= uGroups)
				break;
			const u32 uLeft = uGroupWidth * g > uReach ? uGroupWidth * g - uReach : 0;
			const u32 uRight = std::min(uGroupWidth * (g + 1) + uReach, u32(kusWidth));
			if (uCount && (uLeft <= u32(rausRuns[uCount - 1][1]) + kuRunGap || uCount == ScreenRuns::kuMaxRuns))
				rausRuns[uCount - 1][1] = u16(std::max(uRight, u32(rausRuns[uCount - 1][1])));
			else
			{
				rausRuns[uCount][0] = u16(uLeft);
				rausRuns[uCount++][1] = u16(uRight);
			}
		}
	rxRuns.m_aucCount[uBand] = u8(uCount);
}

// Four texels of a tiled row of 16-bit texels, each texel's first byte in bits 8k..8k+7 of a
// little-endian word (the word's bytes in memory order).
u64 TexelRow(const u8* puc)
{
	u64 u;
	std::memcpy(&u, puc, sizeof(u));
	if constexpr (std::endian::native == std::endian::big)
		u = __builtin_bswap64(u);
	return u;
}

// Two rows of a tile of 16-bit texels, eight texels, each texel's first byte in the low byte of its lane.
typedef u16 TileRowsVector __attribute__((vector_size(16)));
typedef u64 TileRowsWords __attribute__((vector_size(16)));

TileRowsVector TileRows(const u8* puc)
{
	TileRowsVector x;
	std::memcpy(&x, puc, sizeof(x));
	if constexpr (std::endian::native == std::endian::big)
		x = (x << 8) | (x >> 8);
	return x;
}

bool AnyLane(TileRowsVector x)
{
	const TileRowsWords u = TileRowsWords(x);
	return (u[0] | u[1]) != 0;
}

// Each texel's right neighbour within two rows: the next three of its row, then the first of the same
// row of xNext (the tile to the right); on a little-endian host by shifts of each row's 64-bit word.
TileRowsVector RightOf(TileRowsVector x, TileRowsVector xNext)
{
	if constexpr (std::endian::native == std::endian::little)
		return TileRowsVector((TileRowsWords(x) >> 16) | (TileRowsWords(xNext) << 48));
	else
		return __builtin_shufflevector(x, xNext, 1, 2, 3, 8, 5, 6, 7, 12);
}

// In place of the tile to the right past the screen's edge: each row's last texel as its first.
TileRowsVector EdgeNext(TileRowsVector x) { return __builtin_shufflevector(x, x, 3, 3, 3, 3, 7, 7, 7, 7); }

// The lanes of glowing texels: the first byte is the copy's blue, RGB5A3's top byte, whose red is
// bits 2-6 where its top bit is set, else bits 0-3; glowing where that red is 0.
TileRowsVector Glowing(TileRowsVector x)
{
	const TileRowsVector xTop = x & 0xFF;
	return TileRowsVector((xTop & (((xTop >> 7) * 0x73) ^ 0x0F)) == 0);
}

constexpr u32 kuTileBytes = 32, kuTileRowBytes = kuTileColumns * kuTileBytes;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Two tiles side by side (32 texels, each tile's 16 row by row), each texel's first byte in the low
// byte of its lane.
typedef u16 TilePairVector __attribute__((vector_size(64)));
typedef u64 TilePairWords __attribute__((vector_size(64)));

// Bit t: tile t of the pair has a lane marked (tile 0 in the low 16 lanes, tile 1 in the high).
inline u32 TilesOfLanes(__mmask32 uLanes) { return u32((uLanes & 0xFFFF) != 0) | u32((uLanes >> 16) != 0) << 1; }

// The tiles of the pair with a lane set, and with a lane of zero.
__attribute__((target("avx512bw"))) inline u32 TilesWithAnyLane(TilePairVector x)
{
	return TilesOfLanes(_mm512_test_epi16_mask(__m512i(x), __m512i(x)));
}

__attribute__((target("avx512bw"))) inline u32 TilesWithZeroLane(TilePairVector x)
{
	return TilesOfLanes(_mm512_testn_epi16_mask(__m512i(x), __m512i(x)));
}

// ScanCopy's tests of a tile row, two tiles a step on the 512-bit unit, where the tile to the right of
// the pair and the tile row below exist (every row but the last, up to the last two tiles): each
// texel's right neighbour is the next lane of its row, or the first of the same row in the next tile;
// its lower neighbour four lanes on, or in the tile row below. Each pair's two bits go straight into
// the marks' word (a pair starts at an even column, so both bits fall in one word). Returns the tile
// column it stops at.
__attribute__((target("avx512bw"))) u32 ScanTileRowPairs(const u8* pucRow, BandColumns& rxGlowing, BandColumns& rxEdges)
{
	u32 c = 0;
	for (; c + 2 < kuTileColumns; c += 2)
	{
		const u8* puc = pucRow + c * kuTileBytes;
		__builtin_prefetch(puc + 2 * kuTileRowBytes);
		TilePairVector x, xNext, xBelow;
		std::memcpy(&x, puc, sizeof(x));
		std::memcpy(&xNext, puc + kuTileBytes, sizeof(xNext));
		std::memcpy(&xBelow, puc + kuTileRowBytes, sizeof(xBelow));
		if constexpr (std::endian::native == std::endian::big)
			x = (x << 8) | (x >> 8), xNext = (xNext << 8) | (xNext >> 8), xBelow = (xBelow << 8) | (xBelow >> 8);
		const TilePairVector xRight = __builtin_shufflevector(x, xNext, 1, 2, 3, 32, 5, 6, 7, 36, 9, 10, 11, 40, 13, 14, 15, 44, 17,
															  18, 19, 48, 21, 22, 23, 52, 25, 26, 27, 56, 29, 30, 31, 60);
		const TilePairVector xLower = __builtin_shufflevector(x, xBelow, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 32, 33, 34, 35, 20,
															  21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 48, 49, 50, 51);
		const TilePairVector xTop = x & 0xFF;
		// The glowing lanes: those whose red is zero.
		const u32 uGlowing = TilesWithZeroLane(xTop & (((xTop >> 7) * 0x73) ^ 0x0F));
		const u32 uEdges = TilesWithAnyLane((x ^ xRight) | (x ^ xLower));
		rxGlowing.m_auBits[c / 64] |= u64(uGlowing) << (c % 64);
		rxEdges.m_auBits[c / 64] |= u64(uEdges) << (c % 64);
	}
	return c;
}

bool HasTilePairs()
{
	static const bool s_bHas = __builtin_cpu_supports("avx512bw");
	return s_bHas;
}
#else
u32 ScanTileRowPairs(const u8*, BandColumns&, BandColumns&) { return 0; }
bool HasTilePairs() { return false; }
#endif

// The green/blue copy (RGB5A3 tiles of 4 x 4) by groups of four columns: where pixels glow, and where
// a pixel's texel differs from its right or lower neighbour's (only there can an ink line fall). A
// band's glow is gathered with the tile rows of four above and below it (a margin for the taps' rows);
// its edges from its own two tile rows only: each pixel's line reads its own texel and its right and
// lower neighbours' alone, and the tile row holding a band's last row tests that row against the row
// below. A tile is taken as two vectors of two rows each, where the 512-bit unit does not take two
// tiles at once.
void ScanCopy(BandColumns (&axGlowing)[kuBands], BandColumns (&axEdges)[kuBands])
{
	DCInvalidateRange(g_puRGBABuffer, kuRGBABytes); // the copy wrote it, the processor reads it
	constexpr u32 kuTileRows = kusHeight / 4;
	BandColumns axGlowingRows[kuTileRows] = {}, axEdgeRows[kuTileRows] = {};
	const u8* pucCopy = reinterpret_cast<const u8*>(g_puRGBABuffer);
	const bool bPairs = HasTilePairs();
	for (u32 uTileRow = 0; uTileRow < kuTileRows; ++uTileRow)
		for (u32 c = bPairs && uTileRow + 1 < kuTileRows
						 ? ScanTileRowPairs(pucCopy + uTileRow * kuTileRowBytes, axGlowingRows[uTileRow], axEdgeRows[uTileRow])
						 : 0;
			 c < kuTileColumns; ++c)
		{
			const u8* puc = pucCopy + uTileRow * kuTileRowBytes + c * kuTileBytes;
			// The copy is long out of the cache: the tile row below the next is fetched while this
			// one is scanned.
			if (!(c & 1) && uTileRow + 2 < kuTileRows)
				__builtin_prefetch(puc + 2 * kuTileRowBytes);
			const TileRowsVector xUpper = TileRows(puc), xLower = TileRows(puc + 16);
			// The neighbours past the screen's right and lower edges are the edge texels themselves.
			const bool bRight = c + 1 < kuTileColumns, bBelow = uTileRow + 1 < kuTileRows;
			const TileRowsVector xUpperNext = bRight ? TileRows(puc + kuTileBytes) : EdgeNext(xUpper);
			const TileRowsVector xLowerNext = bRight ? TileRows(puc + kuTileBytes + 16) : EdgeNext(xLower);
			const TileRowsVector xBelow =
				bBelow ? TileRows(puc + kuTileRowBytes) : __builtin_shufflevector(xLower, xLower, 4, 5, 6, 7, 4, 5, 6, 7);
			const TileRowsVector xDiffers = (xUpper ^ RightOf(xUpper, xUpperNext)) | (xLower ^ RightOf(xLower, xLowerNext)) |
											(xUpper ^ __builtin_shufflevector(xUpper, xLower, 4, 5, 6, 7, 8, 9, 10, 11)) |
											(xLower ^ __builtin_shufflevector(xLower, xBelow, 4, 5, 6, 7, 8, 9, 10, 11));
			if (AnyLane(Glowing(xUpper) | Glowing(xLower)))
				axGlowingRows[uTileRow].Set(c);
			if (AnyLane(xDiffers))
				axEdgeRows[uTileRow].Set(c);
		}
	for (u32 b = 0; b < kuBands; ++b)
	{
		axGlowing[b] = axEdges[b] = BandColumns{};
		const u32 uFirst = b * 2 > 0 ? b * 2 - 1 : 0, uLast = std::min(b * 2 + 2, kuTileRows - 1);
		for (u32 t = uFirst; t <= uLast; ++t)
			axGlowing[b].Merge(axGlowingRows[t]);
		axEdges[b].Merge(axEdgeRows[2 * b]);
		axEdges[b].Merge(axEdgeRows[2 * b + 1]);
	}
}

// The halved glow texture's texels with glow (IA8 tiles of 4 x 4, alpha first), by tile columns,
// gathered for each band over the texel rows its taps reach.
void GlowTexelColumns(BandColumns (&axBands)[kuBands])
{
	constexpr u32 kuTileRows = kusHeight / 2 / 4;
	DCInvalidateRange(g_pucGlowBuffer, kuGlowBytes);
	BandColumns axRows[kuTileRows] = {};
	const u8* puc = g_pucGlowBuffer;
	for (u32 uTileRow = 0; uTileRow < kuTileRows; ++uTileRow)
		for (u32 c = 0; c < kuGlowTileColumns; ++c, puc += 32)
		{
			u64 uAlpha = 0;
			for (u32 r = 0; r < 4; ++r)
				uAlpha |= TexelRow(puc + 8 * r) & 0x00FF00FF00FF00FFull;
			if (uAlpha)
				axRows[uTileRow].Set(c);
		}
	for (u32 b = 0; b < kuBands; ++b)
	{
		axBands[b] = BandColumns{};
		// Screen rows 8b to 8b + 7 sample texel rows 4b to 4b + 3 and the rows the taps reach from them.
		const s32 iFirst = s32(4 * b) - s32(s_uGlowTexelRowReach), iLast = s32(4 * b + 3 + s_uGlowTexelRowReach);
		const u32 uFirst = u32(std::max(iFirst, 0)) / 4, uLast = u32(std::min(iLast, s32(kusHeight / 2 - 1))) / 4;
		for (u32 t = uFirst; t <= uLast; ++t)
			axBands[b].Merge(axRows[t]);
	}
}

void RenderRuns(const ScreenRuns& rxRuns)
{
	for (u32 b = 0; b < kuBands; ++b)
		for (u32 i = 0; i < rxRuns.m_aucCount[b]; ++i)
			RenderScreenQuadWithin(rxRuns.m_aausRuns[b][i][0], b * kuBandRows, rxRuns.m_aausRuns[b][i][1], (b + 1) * kuBandRows);
}

// Whether a pass has no run at all.
bool NoRuns(const ScreenRuns& rxRuns)
{
	for (u32 b = 0; b < kuBands; ++b)
		if (rxRuns.m_aucCount[b])
			return false;
	return true;
}

// The black stage: one stage of zeros, no channel, generator or texture.
void SetBlackStage()
{
	GXSetNumChans(0);
	GXSetNumTexGens(0);
	GXSetNumIndStages(0);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
	GXSetTevDirect(GX_TEVSTAGE0);
	GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
	GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
	GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

// Black over everything outside the runs.
void RenderBlackOutside(const ScreenRuns& rxRuns)
{
	SetBlackStage();
	u32 uEmptyFrom = 0; // the first of the bands without runs not yet drawn
	for (u32 b = 0; b <= kuBands; ++b)
	{
		if (b < kuBands && !rxRuns.m_aucCount[b])
			continue;
		if (uEmptyFrom < b)
			RenderScreenQuadWithin(0, uEmptyFrom * kuBandRows, kusWidth, b * kuBandRows);
		uEmptyFrom = b + 1;
		if (b == kuBands)
			break;
		u32 uLeft = 0;
		for (u32 i = 0; i < rxRuns.m_aucCount[b]; ++i)
		{
			if (uLeft < rxRuns.m_aausRuns[b][i][0])
				RenderScreenQuadWithin(uLeft, b * kuBandRows, rxRuns.m_aausRuns[b][i][0], (b + 1) * kuBandRows);
			uLeft = rxRuns.m_aausRuns[b][i][1];
		}
		if (uLeft < kusWidth)
			RenderScreenQuadWithin(uLeft, b * kuBandRows, kusWidth, (b + 1) * kuBandRows);
	}
}

// Whether the passes may be drawn in parts: on the 24-bit frame buffer, where a pixel left as it is
// and one blended with alpha 0, or multiplied by white, are the same (a 16-bit one dithers what it
// writes).
bool PassesInParts() { return !g_bScreenPassesWhole && !Kelvo_GX::s_xRenderModeObj.aa; }

void CopyTo(void* pDest, u16 usWidth, u16 usHeight, GXTexFmt eFormat, GXBool bHalve)
{
	GXSetTexCopyDst(usWidth, usHeight, eFormat, bHalve);
	GXCopyTex(pDest, GX_FALSE);
}

// Whether every byte of the glow texture is zero, as a halved copy of a black glow mask leaves it:
// set where GlowTextureBlack zeroes it, cleared wherever a copy writes it or it is allocated anew.
bool s_bGlowTextureBlack = false;

// The halved copy of a glow mask that is black everywhere, without the mask drawn or copied: the
// texture's bytes zeroed (and flushed, so that the texture cache decodes them again), unless they
// are already. The copy's registers are set as the copy would set them. Only the glow texture sees
// the mask: the colourise pass then draws over every pixel of the frame buffer, one for zero, with
// no test.
void GlowTextureBlack()
{
	GXSetTexCopyDst(kusWidth / 2, kusHeight / 2, GXTexFmt(GX_CTF_RG8), GX_TRUE);
	if (s_bGlowTextureBlack)
		return;
	std::memset(g_pucGlowBuffer, 0, kuGlowBytes);
	DCFlushRange(g_pucGlowBuffer, kuGlowBytes);
	s_bGlowTextureBlack = true;
}

// The ink-line quad's set-up by direct calls: the pixel's tag against its right and lower
// neighbours', the mask test of all three, the depth fade, the mask or the lines. The lines come out
// white, and so leave the picture as it is, wherever the three texels agree: given the runs where they
// may not, the quad is drawn over those only.
void InkLines(const ScreenRuns* pxRuns)
{
	GXLoadTexObj(&g_xZMappingTexObj, GX_TEXMAP3);
	GXLoadTexObj(&g_xRTexObj, GX_TEXMAP2);
	GXLoadTexObj(&g_xRGBATexObj, GX_TEXMAP1);
	GXLoadTexObj(&g_xZTexObj, GX_TEXMAP0);
	GXLoadTlut(&Vand_Wii_SpecialFX::g_xVandrelsPaletteTlutObj, GX_TLUT0);
	GXSetNumChans(0);
	GXSetNumTexGens(3);
	GXLoadTexMtxImm(g_xMtxUnit, GX_TEXMTX0, GX_MTX3x4);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
	GXLoadTexMtxImm(g_xTexMtx1, GX_TEXMTX1, GX_MTX3x4);
	GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX1);
	GXLoadTexMtxImm(g_xTexMtx2, GX_TEXMTX2, GX_MTX3x4);
	GXSetTexCoordGen(GX_TEXCOORD2, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX2);
	GXSetNumTevStages(6);
	GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
	GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
	for (u32 s = 0; s < 6; ++s)
		GXSetTevSwapMode(GXTevStageID(s), GX_TEV_SWAP0, s < 4 ? GX_TEV_SWAP1 : GX_TEV_SWAP0);
	GXSetTevKColor(GX_KCOLOR2, GXColor{255, 255, 255, 255});
	GXSetTevKColor(GX_KCOLOR1, GXColor{255, 255, 255, u8(s_uMaskThreshold)});
	GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K2_A);
	for (u32 s = 1; s < 4; ++s)
		GXSetTevKAlphaSel(GXTevStageID(s), GX_TEV_KASEL_K1_A);
	GXSetNumIndStages(1);
	for (u32 s = 0; s < 6; ++s)
		GXSetTevDirect(GXTevStageID(s));
	if (s_bDepthFadeLines)
	{
		GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
		GXSetTevIndirect(GX_TEVSTAGE4, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE, GX_FALSE,
						 GX_ITBA_OFF);
		Vand_LoadDepthFadeMatrix();
	}
	auto Order = [](u32 s, GXTexCoordID eCoord, GXTexMapID eMap) { GXSetTevOrder(GXTevStageID(s), eCoord, eMap, GX_COLOR_NULL); };
	auto ColourOp = [](u32 s, GXTevOp eOp, GXTevRegID eDest) { GXSetTevColorOp(GXTevStageID(s), eOp, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, eDest); };
	auto AlphaOp = [](u32 s, GXTevOp eOp) { GXSetTevAlphaOp(GXTevStageID(s), eOp, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV); };
	// 0: the pixel's texel kept in REG1; alpha 1.
	Order(0, GX_TEXCOORD0, GX_TEXMAP1);
	GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
	ColourOp(0, GX_TEV_ADD, GX_TEVREG1);
	GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_KONST, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
	AlphaOp(0, GX_TEV_ADD);
	// 1-3: a half for each neighbour whose texel equals it, white when both do; the alpha kept while
	// each texel's alpha passes the threshold.
	const GXTexCoordID aeCoords[3] = {GX_TEXCOORD1, GX_TEXCOORD2, GX_TEXCOORD0};
	for (u32 s = 1; s < 4; ++s)
	{
		Order(s, aeCoords[s - 1], GX_TEXMAP1);
		if (s == 3)
			GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_ONE, GX_CC_CPREV, GX_CC_ONE, GX_CC_ZERO);
		else
			GXSetTevColorIn(GXTevStageID(s), GX_CC_C1, GX_CC_TEXC, GX_CC_HALF, s == 1 ? GX_CC_ZERO : GX_CC_CPREV);
		ColourOp(s, GX_TEV_COMP_BGR24_EQ, GX_TEVPREV);
		GXSetTevAlphaIn(GXTevStageID(s), GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO);
		AlphaOp(s, GX_TEV_COMP_A8_GT);
	}
	// 4: the depth fade added (white from a view distance of 150).
	if (s_bDepthFadeLines)
		Order(4, GX_TEXCOORD_NULL, GX_TEXMAP3);
	else
		Order(4, GX_TEXCOORD_NULL, GX_TEXMAP_NULL);
	GXSetTevColorIn(GX_TEVSTAGE4, GX_CC_ONE, GX_CC_CPREV, GX_CC_ONE, GX_CC_ZERO);
	ColourOp(4, GX_TEV_ADD, GX_TEVPREV);
	if (s_bDepthFadeLines)
		GXSetTevAlphaIn(GX_TEVSTAGE4, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
	else
		GXSetTevAlphaIn(GX_TEVSTAGE4, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
	AlphaOp(4, GX_TEV_ADD);
	// 5: the mask itself, or the lines blended towards white where the mask passes, or the lines.
	Order(5, GX_TEXCOORD_NULL, GX_TEXMAP_NULL);
	if (s_bShowOutlineMask)
		GXSetTevColorIn(GX_TEVSTAGE5, GX_CC_ONE, GX_CC_ZERO, GX_CC_APREV, GX_CC_ZERO);
	else if (s_bMaskLines)
		GXSetTevColorIn(GX_TEVSTAGE5, GX_CC_CPREV, GX_CC_ONE, GX_CC_APREV, GX_CC_ZERO);
	else
		GXSetTevColorIn(GX_TEVSTAGE5, GX_CC_CPREV, GX_CC_ONE, GX_CC_ZERO, GX_CC_ZERO);
	ColourOp(5, GX_TEV_ADD, GX_TEVPREV);
	GXSetTevAlphaIn(GX_TEVSTAGE5, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
	GXSetTevAlphaOp(GX_TEVSTAGE5, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_FALSE, GX_TEVPREV);
	GXSetBlendMode(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_SET);
	if (pxRuns)
	{
		RenderRuns(*pxRuns);
		GXSetScissor(0, 0, kusWidth, kusHeight);
	}
	else
		RenderFullScreenQuad();
	GXSetTevDirect(GX_TEVSTAGE4);
}

// The engine's states back: no generators, every alpha passing, the 3D projection, depth test
// less-or-equal with write, swap tables 0 on stages 0 and 1, map 0 forgotten, blend one/zero.
void Restore(bool bWhole)
{
	GXSetNumTexGens(0);
	GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
	Kelvo_GX::Set3DProjection(true, false);
	Kelvo_GX::SetZBufferMode(true, KELVO_ZBUFFERCMP_LESSEQUAL, true);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP0);
	Kelvo_Render::CurrentStates.RequestTextureIndex(0, -1);
	if (!bWhole)
		return;
	GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_NOOP);
	Kelvo_Render::CurrentStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
}
} // namespace

u8 Vand_DepthFade(u16 usZ)
{
	const f32 d = f32(65535u - usZ) * 1.5259021893143654e-05f;
	const f32 fDistance = 500.0f / (0.25f + 1999.75f * d);
	f32 f = fDistance / 150.0f;
	f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
	return u8(255.0f * f);
}

void Vand_LoadDepthFadeMatrix()
{
	const f32 aafRows[2][3] = {{0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}};
	GXSetIndTexMtx(GX_ITM_0, aafRows, 1);
}

u16 Vand_PaletteEntry565(u32 uEntry)
{
	const u32 c = Vand_SpecialFX::s_auPalette[uEntry & 0xFF];
	return u16(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

void Vand_SpecialFX::GetGlowColour(Kelvo_RGBA& rxColour) { rxColour = s_xGlowColour; }

void Vand_InitialiseScreenPasses()
{
	Vand_SpecialFX::Platform_Shutdown(); // a start-up after another without its shutdown allocates anew
	g_pcRBuffer = Allocate<u8>(kuRBytes);
	g_puRGBABuffer = Allocate<u32>(kuRGBABytes);
	g_pusZBuffer = Allocate<u16>(kuZBytes);
	g_pucZMappingBuffer = Allocate<u8>(kuZMappingBytes);
	g_pucGlowBuffer = Allocate<u8>(kuGlowBytes);
	s_bGlowTextureBlack = false;
	g_pusVandrelsPaletteBuffer = Allocate<u16>(kuPaletteBytes);

	GXInitTexObjCI(&g_xRTexObj, g_pcRBuffer, kusWidth, kusHeight, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0);
	for (u32 i = 0; i < 256; ++i)
		Kelvo_Endian::Store<u16>(g_pusVandrelsPaletteBuffer + i, Vand_PaletteEntry565(i));
	DCFlushRange(g_pusVandrelsPaletteBuffer, kuPaletteBytes);
	GXInitTlutObj(&Vand_Wii_SpecialFX::g_xVandrelsPaletteTlutObj, g_pusVandrelsPaletteBuffer, GX_TL_RGB565, 256);

	GXInitTexObj(&g_xRGBATexObj, g_puRGBABuffer, kusWidth, kusHeight, GX_TF_RGB5A3, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObj(&g_xZTexObj, g_pusZBuffer, kusWidth, kusHeight, GX_TF_IA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObj(&g_xZMappingTexObj, g_pucZMappingBuffer, 256, 256, GX_TF_I8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObj(&g_xGlowTexObj, g_pucGlowBuffer, kusWidth / 2, kusHeight / 2, GX_TF_IA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
	InitialiseLOD(g_xRTexObj, GX_NEAR);
	InitialiseLOD(g_xRGBATexObj, GX_NEAR);
	InitialiseLOD(g_xZTexObj, GX_NEAR);
	InitialiseLOD(g_xZMappingTexObj, GX_NEAR);
	InitialiseLOD(g_xGlowTexObj, GX_LINEAR);

	BuildDepthTable();
	BuildMatrices();
	FillScreenDescriptors();
	// The ink-line pass loads the depth-fade rows each frame; the glow mask reads them before it, so
	// they are there from the first frame on, and while the lines are off.
	Vand_LoadDepthFadeMatrix();
}

void Vand_RegisterScreenVariables()
{
	typedef Kelvo_CommandConsole C;
	C::AddVar(u"Rendering.DebugRenderLines", &s_bDebugRenderLines, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.DisableFilteredTextures", &s_bDisableFilteredTextures, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.DisableSecondPass", &s_bDisableSecondPass, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.DepthFadeLines", &s_bDepthFadeLines, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.MaskLines", &s_bMaskLines, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.ShowOutlineMask", &s_bShowOutlineMask, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.MaskThreshold", &s_uMaskThreshold, 0u, 255u, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.ForceFadeOutFlag", &s_bForceFadeOutFlag, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.GlowBlurAmount", &s_fGlowBlurAmount, 1.0f, 500.0f, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.GlowIntensity", &s_fGlowIntensity, 0.0f, 5.0f, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.ShowGlowMask", &s_bShowGlowMask, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Rendering.DisableTranslucentObjects", &s_bDisableTranslucentObjects, C::REMOVE_AT_SHUTDOWN, 0);
}

void Vand_SpecialFX::Platform_Shutdown()
{
	Release(g_pcRBuffer);
	Release(g_puRGBABuffer);
	Release(g_pusZBuffer);
	Release(g_pucZMappingBuffer);
	Release(g_pucGlowBuffer);
	Release(g_pusVandrelsPaletteBuffer);
}

void Vand_SpecialFX::Platform_RenderLines()
{
	if (!g_pcRBuffer)
		return;
	const f32 fTap = s_fGlowIntensity / 7.0f;
	const GXRenderModeObj& rxMode = Kelvo_GX::s_xRenderModeObj;
	Pass("copies");
	OutLineSetup();
	// The three copies, unfiltered.
	GXSetCopyFilter(GX_FALSE, rxMode.sample_pattern, GX_FALSE, rxMode.vfilter);
	GXSetTexCopySrc(0, 0, kusWidth, kusHeight);
	CopyTo(g_pcRBuffer, kusWidth, kusHeight, GXTexFmt(GX_CTF_R8), GX_FALSE);
	CopyTo(g_puRGBABuffer, kusWidth, kusHeight, GXTexFmt(GX_CTF_GB8), GX_FALSE);
	CopyTo(g_pusZBuffer, kusWidth, kusHeight, GX_TF_Z16, GX_FALSE);
	GXSetCopyFilter(GX_FALSE, rxMode.sample_pattern, GX_TRUE, rxMode.vfilter);
	GXPixModeSync();
	GXInvalidateTexAll();
	GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);

	// The glow mask, then its halved copy.
	Pass("glow mask");
	const bool bInParts = PassesInParts();
	static ScreenRuns s_xRuns, s_xEdgeRuns;
	static BandColumns s_axBands[kuBands], s_axEdges[kuBands];
	if (bInParts)
	{
		ScanCopy(s_axBands, s_axEdges);
		for (u32 b = 0; b < kuBands; ++b)
		{
			BandRuns(s_axBands[b], kuTileColumns, 4, s_uGlowReach, s_xRuns, b);
			BandRuns(s_axEdges[b], kuTileColumns, 4, kuEdgeReach, s_xEdgeRuns, b);
		}
	}
	// Where no pixel glows, with the colourise pass to follow and no debug view of the mask, the mask
	// is black everywhere and only its halved copy is made.
	const bool bBlackMask = bInParts && NoRuns(s_xRuns) && !s_bDebugRenderLines && !s_bShowGlowMask;
	if (bBlackMask)
		SetBlackStage();
	else if (bInParts)
		RenderBlackOutside(s_xRuns);
	s_TevDesc_CreateGlowTex.SetKonst(0, fTap, fTap, fTap, fTap);
	s_TevDesc_CreateGlowTex.Dispatch();
	if (bInParts)
	{
		RenderRuns(s_xRuns);
		GXSetScissor(0, 0, kusWidth, kusHeight);
	}
	else
		RenderFullScreenQuad();
	GXSetTevDirect(GX_TEVSTAGE1);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	Pass("halved copy");
	if (bBlackMask)
		GlowTextureBlack();
	else
	{
		CopyTo(g_pucGlowBuffer, kusWidth / 2, kusHeight / 2, GXTexFmt(GX_CTF_RG8), GX_TRUE);
		s_bGlowTextureBlack = false;
	}
	GXPixModeSync();
	GXInvalidateTexAll();

	if (s_bDebugRenderLines)
	{
		s_TevDesc_DebugRenderLines.Dispatch();
		RenderFullScreenQuad();
		Restore(false);
		Pass(nullptr);
		return;
	}

	Pass("colourise");
	s_TevDesc_ColouriseScreen.Dispatch();
	RenderFullScreenQuad();

	// What draws in real colours over the colourised frame.
	GXSetNumTexGens(0);
	Kelvo_GX::Set3DProjection(true, false);
	Kelvo_GX::SetZBufferMode(true, KELVO_ZBUFFERCMP_LESSEQUAL, true);
	Pass("filtered environment");
	if (!s_bDisableFilteredTextures)
		Vand_Wii_SpecialFX::RenderFilteredEnvironment();
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX1, GX_IDENTITY);
	Pass("sky box");
	Kelvo_Skybox::Render();
	Kelvo_SpecialFX_System::RenderSkyboxEffects();
	Pass("outline replay");
	s_bEarlyTranslucentObjectRender = true;
	Vand_SortedRender::RenderTranslucentModels();
	s_bEarlyTranslucentObjectRender = false;

	Pass("ink lines");
	OutLineSetup();
	if (!s_bDisableSecondPass)
		InkLines(bInParts && !s_bShowOutlineMask ? &s_xEdgeRuns : nullptr);

	Pass("glow composite");
	Kelvo_RGBA xGlow;
	GetGlowColour(xGlow);
	s_TevDesc_RenderGlow.SetKonst(0, fTap, fTap, fTap, fTap);
	s_TevDesc_RenderGlow.SetKonst(1, xGlow.m_fR, xGlow.m_fG, xGlow.m_fB, xGlow.m_fA);
	s_TevDesc_RenderGlow.Dispatch();
	GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
	if (bInParts)
	{
		// A black mask's zeroed texture has no glow: no runs, as the mask had none.
		if (!bBlackMask)
		{
			GlowTexelColumns(s_axBands);
			// A texel column c reaches screen columns 2c - 1 to 2c + 2 through the filter.
			for (u32 b = 0; b < kuBands; ++b)
				BandRuns(s_axBands[b], kuGlowTileColumns, 8, 4, s_xRuns, b);
		}
		RenderRuns(s_xRuns);
		GXSetScissor(0, 0, kusWidth, kusHeight);
	}
	else
		RenderFullScreenQuad();

	if (s_bShowGlowMask)
	{
		s_TevDesc_DebugGlowTex.Dispatch();
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
		RenderFullScreenQuad();
	}
	Restore(true);
	Pass(nullptr);
}
