// The software graphics processor on the engine's full-screen passes at 640 x 480, in milliseconds a
// pass. The glow mask: 10 TEV stages, 7 horizontal taps of a 640 x 480 RGB5A3 copy (nearest) through
// a swap table with alpha compares, a depth lookup through an indirect stage (640 x 480 IA8 into a
// 256 x 256 I8 table), konst colours and register chaining. The glow composite: 9 stages, 7 vertical
// bilinear taps of a 320 x 240 IA8 texture. The colourise pass: one stage through a palette. Each
// texture is decoded once; the variants re-check or re-decode them every frame, as after the
// engine's invalidation and after a copy rewrote them.
#include <benchmark/benchmark.h>

#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXTexCache.h"

namespace
{
// Times full-screen passes by handing a set-up function to Run, which makes the textures, sets the
// screen state, sets up the pass and then draws one quad per iteration. The textures are a single
// static set shared by the benchmarks, and the texture objects point into its vectors. Within a
// pass, the stages hand results on through the previous register and register 0, so the order of
// stages, and which register each one writes, carries the calculation.
u8 s_aucFifo[64 * 1024];

struct Textures
{
	std::vector<u8> m_aucColour, m_aucDepth, m_aucTable, m_aucGlow, m_aucIndices;
	u16 m_ausPalette[256];
	GXTexObj m_xColour, m_xDepth, m_xTable, m_xGlow, m_xIndices;
	GXTlutObj m_xPalette;
};

std::vector<u8> RandomBytes(size_t uCount, u32 uSeed)
{
	std::vector<u8> auc(uCount);
	for (u8& ruc : auc)
	{
		uSeed = uSeed * 1664525u + 1013904223u;
		ruc = static_cast<u8>(uSeed >> 24);
	}
	return auc;
}

void InitTexture(GXTexObj& rxObj, const std::vector<u8>& aucBytes, u16 usWidth, u16 usHeight, GXTexFmt eFormat, GXTexFilter eFilter)
{
	GXInitTexObj(&rxObj, aucBytes.data(), usWidth, usHeight, eFormat, GX_CLAMP, GX_CLAMP, GX_FALSE);
	GXInitTexObjLOD(&rxObj, eFilter, eFilter, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
}

// Refills the same static set on each call. The vectors keep their own addresses but take over new
// buffers, so the texture objects are made again afterwards to point at the new bytes.
Textures& MakeTextures()
{
	static Textures s_xTextures;
	Textures& rxT = s_xTextures;
	rxT.m_aucColour = RandomBytes(640 * 480 * 2, 1);
	rxT.m_aucDepth = RandomBytes(640 * 480 * 2, 2);
	rxT.m_aucTable = RandomBytes(256 * 256, 3);
	rxT.m_aucGlow = RandomBytes(320 * 240 * 2, 4);
	rxT.m_aucIndices = RandomBytes(640 * 480, 5);
	// Both bytes of an entry are equal (0x12 gives 0x1212), so it reads the same in either byte
	// order.
	for (u32 i = 0; i < 256; ++i)
		rxT.m_ausPalette[i] = static_cast<u16>(i * 0x0101);
	InitTexture(rxT.m_xColour, rxT.m_aucColour, 640, 480, GX_TF_RGB5A3, GX_NEAR);
	InitTexture(rxT.m_xDepth, rxT.m_aucDepth, 640, 480, GX_TF_IA8, GX_NEAR);
	InitTexture(rxT.m_xTable, rxT.m_aucTable, 256, 256, GX_TF_I8, GX_NEAR);
	InitTexture(rxT.m_xGlow, rxT.m_aucGlow, 320, 240, GX_TF_IA8, GX_LINEAR);
	GXInitTexObjCI(&rxT.m_xIndices, rxT.m_aucIndices.data(), 640, 480, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0);
	GXInitTexObjLOD(&rxT.m_xIndices, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	GXInitTlutObj(&rxT.m_xPalette, rxT.m_ausPalette, GX_TL_RGB565, 256);
	return rxT;
}

void SetUpScreen()
{
	GXInit(s_aucFifo, sizeof(s_aucFifo));
	// Lets vertices be given in pixels from the top left: x from 0 to 640 maps to -1 to 1, and y
	// from 0 to 480 maps to 1 down to -1, so (320, 120) becomes (0, 0.5).
	const f32 aafOrtho[4][4] = {{2.0f / 640.0f, 0, 0, -1}, {0, -2.0f / 480.0f, 0, 1}, {0, 0, 1, -1}, {0, 0, 0, 1}};
	GXSetProjection(aafOrtho, GX_ORTHOGRAPHIC);
	GXSetCullMode(GX_CULL_NONE);
	GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
	GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
	GXSetNumChans(0);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XY, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
}

void FullScreenQuad()
{
	GXBegin(GX_QUADS, GX_VTXFMT2, 4);
	GXPosition2f32(0, 0), GXTexCoord2f32(0, 0);
	GXPosition2f32(640, 0), GXTexCoord2f32(1, 0);
	GXPosition2f32(640, 480), GXTexCoord2f32(1, 1);
	GXPosition2f32(0, 480), GXTexCoord2f32(0, 1);
	GXEnd();
}

// Generator 0 the pixel, 1-6 the taps moved by +-1, 2, 3 steps of fStep along s (or t).
void BlurGenerators(f32 fStep, bool bVertical)
{
	static const f32 s_afSteps[6] = {1, -1, 2, -2, 3, -3};
	GXSetNumTexGens(7);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	for (u32 i = 0; i < 6; ++i)
	{
		const f32 fMove = s_afSteps[i] * fStep;
		const f32 aafM[3][4] = {{1, 0, 0, bVertical ? 0 : fMove}, {0, 1, 0, bVertical ? fMove : 0}, {0, 0, 1, 0}};
		// A matrix takes three rows of matrix memory, hence 3 * i. With fStep = 2/640, i = 2 moves
		// generator 3 by 4/640, four texels of a 640-wide texture.
		GXLoadTexMtxImm(aafM, GX_TEXMTX0 + 3 * i, GX_MTX3x4);
		GXSetTexCoordGen(static_cast<GXTexCoordID>(GX_TEXCOORD1 + i), GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0 + 3 * i);
	}
}

// Sets the colour or alpha half of a stage. An ordinary operation yields d plus or minus (a(1 - c)
// + bc), then bias and scale; a compare yields d, plus c where the test of a against b holds. The
// casts hide mix-ups, so callers must pair GX_CC values with true and GX_CA values with false.
void Half(GXTevStageID eStage, bool bColour, u32 a, u32 b, u32 c, u32 d, GXTevOp eOp, GXTevBias eBias, GXTevScale eScale,
		  GXBool bClamp, GXTevRegID eOut)
{
	if (bColour)
	{
		GXSetTevColorIn(eStage, GXTevColorArg(a), GXTevColorArg(b), GXTevColorArg(c), GXTevColorArg(d));
		GXSetTevColorOp(eStage, eOp, eBias, eScale, bClamp, eOut);
	}
	else
	{
		GXSetTevAlphaIn(eStage, GXTevAlphaArg(a), GXTevAlphaArg(b), GXTevAlphaArg(c), GXTevAlphaArg(d));
		GXSetTevAlphaOp(eStage, eOp, eBias, eScale, bClamp, eOut);
	}
}

// Hands the previous colour on for stages that only work on alpha. Clamping is off so that values
// outside 0 to 255 survive.
void PassColour(GXTevStageID eStage) { Half(eStage, true, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_FALSE, GX_TEVPREV); }

// The engine's glow-mask set-up, stage for stage.
void SetUpGlowMask(Textures& rxT)
{
	GXLoadTexObj(&rxT.m_xColour, GX_TEXMAP0);
	GXLoadTexObj(&rxT.m_xDepth, GX_TEXMAP1);
	GXLoadTexObj(&rxT.m_xTable, GX_TEXMAP2);
	BlurGenerators(2.0f / 640.0f, false);
	GXSetTevKColor(GX_KCOLOR0, GXColor{72, 72, 72, 72});
	GXSetTevKColor(GX_KCOLOR1, GXColor{255, 0, 0, 255});
	GXSetTevKColor(GX_KCOLOR2, GXColor{0, 255, 0, 255});
	// Table 1 swaps red and alpha, so a stage sampling through it gets the texture's red as
	// GX_CC_TEXA or GX_CA_TEXA.
	GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
	GXSetNumIndStages(1);
	GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP1);
	const f32 aafInd[2][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}};
	// 0.5 times 2 to the power 1 is a scale of 1, so the depth texel's bytes become whole texel
	// offsets into the 256 x 256 table.
	GXSetIndTexMtx(GX_ITM_0, aafInd, 1);
	GXSetNumTevStages(10);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
	GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K1);
	// Gives (255, 0, 0) where the copy's red is 0 and black elsewhere. This stays in the previous
	// colour until stage 9 adds to it.
	Half(GX_TEVSTAGE0, true, GX_CC_TEXA, GX_CC_ZERO, GX_CC_KONST, GX_CC_ZERO, GX_TEV_COMP_R8_EQ, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	Half(GX_TEVSTAGE0, false, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEV_ADD, GX_TB_ADDHALF, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
	GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP2, GX_COLOR_NULL);
	GXSetTevIndirect(GX_TEVSTAGE1, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE, GX_FALSE, GX_ITBA_OFF);
	PassColour(GX_TEVSTAGE1);
	// Leaves 255 minus the table value in register 0's alpha; a table value of 55 gives 200.
	Half(GX_TEVSTAGE1, false, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0);
	static const GXTevKAlphaSel s_aeSel[7] = {GX_TEV_KASEL_K0_R, GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K0_B,
											  GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B};
	for (u32 s = 2; s <= 8; ++s)
	{
		const GXTevStageID eStage = static_cast<GXTevStageID>(s);
		GXSetTevOrder(eStage, static_cast<GXTexCoordID>(s - 2), GX_TEXMAP0, GX_COLOR_NULL);
		GXSetTevSwapMode(eStage, GX_TEV_SWAP0, GX_TEV_SWAP1);
		GXSetTevKColorSel(eStage, GX_TEV_KCSEL_K2);
		GXSetTevKAlphaSel(eStage, s_aeSel[s - 2]);
		// Stage 2 puts register 0's alpha into its green alone; stage 3 squares that and adds the
		// red from stage 0, so 200 becomes about 157. Both write register 0, which leaves the
		// previous colour intact for stage 9.
		if (s == 2)
			Half(eStage, true, GX_CC_ZERO, GX_CC_A0, GX_CC_KONST, GX_CC_ZERO, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0);
		else if (s == 3)
			Half(eStage, true, GX_CC_ZERO, GX_CC_C0, GX_CC_C0, GX_CC_CPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0);
		else
			PassColour(eStage);
		// A tap whose red is 0 adds the konst alpha, 72 for each tap because K0's channels are
		// equal. The first tap starts from zero, two hits give 144, and a fourth clamps at 255.
		Half(eStage, false, GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, s == 2 ? GX_CA_ZERO : GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TB_ZERO,
			 GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	}
	GXSetTevOrder(GX_TEVSTAGE9, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
	Half(GX_TEVSTAGE9, true, GX_CC_ZERO, GX_CC_APREV, GX_CC_C0, GX_CC_CPREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	Half(GX_TEVSTAGE9, false, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_FALSE, GX_TEVPREV);
}

// The engine's glow composite: 7 vertical bilinear taps of the glow texture's alpha summed with
// weight intensity / 7, less the centre through swap table 1, in the glow colour.
void SetUpGlowComposite(Textures& rxT)
{
	GXLoadTexObj(&rxT.m_xGlow, GX_TEXMAP0);
	BlurGenerators(2.0f / 640.0f, true);
	GXSetTevKColor(GX_KCOLOR0, GXColor{72, 72, 72, 72});
	GXSetTevKColor(GX_KCOLOR1, GXColor{255, 200, 80, 255});
	GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
	GXSetNumIndStages(0);
	GXSetNumTevStages(9);
	static const GXTevKAlphaSel s_aeSel[7] = {GX_TEV_KASEL_K0_R, GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K0_B,
											  GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K0_B};
	for (u32 s = 0; s < 7; ++s)
	{
		const GXTevStageID eStage = static_cast<GXTevStageID>(s);
		GXSetTevOrder(eStage, static_cast<GXTexCoordID>(s), GX_TEXMAP0, GX_COLOR_NULL);
		GXSetTevSwapMode(eStage, GX_TEV_SWAP0, GX_TEV_SWAP0);
		GXSetTevDirect(eStage);
		GXSetTevKAlphaSel(eStage, s_aeSel[s]);
		PassColour(eStage);
		// Each tap adds its alpha times 72/255, so seven taps of alpha 100 come to about 197.
		Half(eStage, false, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, s == 0 ? GX_CA_ZERO : GX_CA_APREV, GX_TEV_ADD, GX_TB_ZERO,
			 GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	}
	GXSetTevOrder(GX_TEVSTAGE7, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
	GXSetTevSwapMode(GX_TEVSTAGE7, GX_TEV_SWAP0, GX_TEV_SWAP1);
	GXSetTevDirect(GX_TEVSTAGE7);
	PassColour(GX_TEVSTAGE7);
	// Takes off the centre's red, which in an IA8 texture is the intensity, and clamps at 0.
	Half(GX_TEVSTAGE7, false, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevOrder(GX_TEVSTAGE8, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
	GXSetTevSwapMode(GX_TEVSTAGE8, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevDirect(GX_TEVSTAGE8);
	GXSetTevKColorSel(GX_TEVSTAGE8, GX_TEV_KCSEL_K1);
	GXSetTevKAlphaSel(GX_TEVSTAGE8, GX_TEV_KASEL_K1_A);
	// The colour is flat; the tap result goes out as alpha, scaled by K1's alpha of 255, and
	// drives the blend set below.
	Half(GX_TEVSTAGE8, true, GX_CC_KONST, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	Half(GX_TEVSTAGE8, false, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	// Replaces SetUpScreen's plain overwrite, so this pass also reads the frame buffer.
	GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
}

void SetUpColourise(Textures& rxT)
{
	// The index texture was made with slot GX_TLUT0, so the palette has to be loaded there.
	GXLoadTlut(&rxT.m_xPalette, GX_TLUT0);
	GXLoadTexObj(&rxT.m_xIndices, GX_TEXMAP0);
	GXSetNumTexGens(1);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
	Half(GX_TEVSTAGE0, true, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	Half(GX_TEVSTAGE0, false, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_FALSE, GX_TEVPREV);
}

// Argument: 0 textures decoded once; 1 checked against their bytes every frame (GXInvalidateTexAll);
// 2 decoded again every frame (a copy rewrote them).
void Run(benchmark::State& rxState, void (*pfnSetUp)(Textures&), const std::vector<const std::vector<u8>*>& apxRewritten)
{
	// The caller's list points at vectors of this same static set, which this call refills. Their
	// data() is therefore read only at the point of use below.
	Textures& rxT = MakeTextures();
	SetUpScreen();
	pfnSetUp(rxT);
	// An untimed draw, so that the first decoding of the textures stays out of the loop.
	FullScreenQuad();
	for (auto _ : rxState)
	{
		if (rxState.range(0) == 1)
			GXInvalidateTexAll();
		if (rxState.range(0) == 2)
			for (const std::vector<u8>* paucBytes : apxRewritten)
				Host_GXTexCacheInvalidate(paucBytes->data(), static_cast<u32>(paucBytes->size()));
		// Arguments 1 and 2 time the set-up calls too, which load the textures again; argument 0
		// times the quad alone.
		if (rxState.range(0))
			pfnSetUp(rxT);
		FullScreenQuad();
	}
}

void BM_GX_Tev_GlowMask(benchmark::State& rxState)
{
	Textures& rxT = MakeTextures();
	// The table is not listed, so argument 2 invalidates two of the three textures.
	Run(rxState, SetUpGlowMask, {&rxT.m_aucColour, &rxT.m_aucDepth});
}
BENCHMARK(BM_GX_Tev_GlowMask)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GX_Tev_GlowComposite(benchmark::State& rxState)
{
	Textures& rxT = MakeTextures();
	Run(rxState, SetUpGlowComposite, {&rxT.m_aucGlow});
}
BENCHMARK(BM_GX_Tev_GlowComposite)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GX_Tev_Colourise(benchmark::State& rxState)
{
	Textures& rxT = MakeTextures();
	Run(rxState, SetUpColourise, {&rxT.m_aucIndices});
}
BENCHMARK(BM_GX_Tev_Colourise)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
