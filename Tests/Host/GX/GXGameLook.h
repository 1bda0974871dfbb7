#pragma once
// The game's look as the graphics processor sees it each frame (shared by the frame test and the
// frame benchmark): a world drawn in codes (palette index in red, tag in green and blue) and the
// engine's screen post-process over it, call for call: the red, green/blue and depth copies, the
// glow mask (10 stages, seven horizontal taps, the depth fade through an indirect lookup), the
// halved red/green copy, the colourise pass through the palette, the ink lines (6 stages, three
// taps, the depth fade), the glow composite (9 stages, seven vertical bilinear taps) and the display
// copy that clears the frame for the next one. The set-ups follow the engine's stage tables; the
// world is a stand-in: 100 tilted meshes of tagged triangles at view distances 3 to 120.
#include <cmath>
#include <vector>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"

namespace GXGameLookStages
{
struct Half
{
	u8 m_aucIn[4];
	u8 m_ucOp, m_ucBias, m_ucScale, m_ucClamp, m_ucDest, m_ucKSel;
};

// One TEV stage of a stage table: order, swap tables, halves, indirect from stage 0.
struct Stage
{
	u8 m_ucCoord, m_ucMap, m_ucChannel, m_ucRasSwap, m_ucTexSwap;
	Half m_xColour, m_xAlpha;
	bool m_bIndirect;
};

constexpr Half C(u8 a, u8 b, u8 c, u8 d, u8 ucOp = GX_TEV_ADD, u8 ucDest = GX_TEVPREV, u8 ucKSel = GX_TEV_KCSEL_K0,
						u8 ucBias = GX_TB_ZERO, u8 ucScale = GX_CS_SCALE_1, u8 ucClamp = 1)
{
	return Half{{a, b, c, d}, ucOp, ucBias, ucScale, ucClamp, ucDest, ucKSel};
}
constexpr Half PASS_C = {{GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV}, GX_TEV_ADD, 0, 0, 0, GX_TEVPREV, GX_TEV_KCSEL_K0};
constexpr Half PASS_A = {{GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV}, GX_TEV_ADD, 0, 0, 0, GX_TEVPREV, GX_TEV_KASEL_K0_A};
constexpr u8 NO_COORD = GX_TEXCOORD_NULL, NO_MAP = GX_TEXMAP_NULL, NO_CHAN = GX_COLOR_NULL;

// The glow mask: seven taps (coordinates 0-6) of the green/blue copy marked where their red
// through swap table 1 is zero, the depth fade from the table through the indirect stage.
constexpr Stage s_axGlowMask[10] = {
	{0, 0, NO_CHAN, 0, 1, C(GX_CC_TEXA, GX_CC_ZERO, GX_CC_KONST, GX_CC_ZERO, GX_TEV_COMP_R8_EQ, GX_TEVPREV, GX_TEV_KCSEL_K1),
	 C(GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_A, GX_TB_ADDHALF, GX_CS_SCALE_2), false},
	{NO_COORD, 2, NO_CHAN, 0, 0, PASS_C, C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_SUB, GX_TEVREG0, GX_TEV_KASEL_K0_A), true},
	{0, 0, NO_CHAN, 0, 1, C(GX_CC_ZERO, GX_CC_A0, GX_CC_KONST, GX_CC_ZERO, GX_TEV_ADD, GX_TEVREG0, GX_TEV_KCSEL_K2),
	 C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_ZERO, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_R), false},
	{1, 0, NO_CHAN, 0, 1, C(GX_CC_ZERO, GX_CC_C0, GX_CC_C0, GX_CC_CPREV, GX_TEV_ADD, GX_TEVREG0),
	 C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_G), false},
	{2, 0, NO_CHAN, 0, 1, PASS_C, C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_G), false},
	{3, 0, NO_CHAN, 0, 1, PASS_C, C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{4, 0, NO_CHAN, 0, 1, PASS_C, C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{5, 0, NO_CHAN, 0, 1, PASS_C, C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{6, 0, NO_CHAN, 0, 1, PASS_C, C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_TEV_COMP_A8_EQ, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{NO_COORD, NO_MAP, NO_CHAN, 0, 0, C(GX_CC_ZERO, GX_CC_APREV, GX_CC_C0, GX_CC_CPREV), PASS_A, false},
};

// The glow composite: seven vertical taps of the glow texture's alpha weighted intensity / 7,
// less the centre's intensity, in the glow colour.
constexpr Stage s_axGlowComposite[9] = {
	{0, 0, NO_CHAN, 0, 0, PASS_C, C(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_R), false},
	{1, 0, NO_CHAN, 0, 0, PASS_C, C(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_G), false},
	{2, 0, NO_CHAN, 0, 0, PASS_C, C(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_G), false},
	{3, 0, NO_CHAN, 0, 0, PASS_C, C(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{4, 0, NO_CHAN, 0, 0, PASS_C, C(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{5, 0, NO_CHAN, 0, 0, PASS_C, C(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{6, 0, NO_CHAN, 0, 0, PASS_C, C(GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K0_B), false},
	{0, 0, NO_CHAN, 0, 1, PASS_C, C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEV_SUB), false},
	{NO_COORD, NO_MAP, NO_CHAN, 0, 0, C(GX_CC_KONST, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KCSEL_K1),
	 C(GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K1_A), false},
};

constexpr Stage s_axColourise[1] = {
	{0, 0, NO_CHAN, 0, 0, C(GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO), PASS_A, false},
};

// The ink lines: the pixel's tag against its right and lower neighbours' (coordinates 1 and 2)
// and the mask test of all three; stage 4 adds the depth fade, stage 5 masks.
constexpr Stage s_axInkLines[6] = {
	{0, 1, NO_CHAN, 0, 1, C(GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC, GX_TEV_ADD, GX_TEVREG1),
	 C(GX_CA_KONST, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEV_ADD, GX_TEVPREV, GX_TEV_KASEL_K2_A), false},
	{1, 1, NO_CHAN, 0, 1, C(GX_CC_C1, GX_CC_TEXC, GX_CC_HALF, GX_CC_ZERO, GX_TEV_COMP_BGR24_EQ),
	 C(GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEV_COMP_A8_GT, GX_TEVPREV, GX_TEV_KASEL_K1_A), false},
	{2, 1, NO_CHAN, 0, 1, C(GX_CC_C1, GX_CC_TEXC, GX_CC_HALF, GX_CC_CPREV, GX_TEV_COMP_BGR24_EQ),
	 C(GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEV_COMP_A8_GT, GX_TEVPREV, GX_TEV_KASEL_K1_A), false},
	{0, 1, NO_CHAN, 0, 1, C(GX_CC_ONE, GX_CC_CPREV, GX_CC_ONE, GX_CC_ZERO, GX_TEV_COMP_BGR24_EQ),
	 C(GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEV_COMP_A8_GT, GX_TEVPREV, GX_TEV_KASEL_K1_A), false},
	{NO_COORD, 3, NO_CHAN, 0, 0, C(GX_CC_ONE, GX_CC_CPREV, GX_CC_ONE, GX_CC_ZERO), C(GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV), true},
	{NO_COORD, NO_MAP, NO_CHAN, 0, 0, C(GX_CC_CPREV, GX_CC_ONE, GX_CC_APREV, GX_CC_ZERO), PASS_A, false},
};
} // namespace GXGameLookStages

class GXGameLook
{
public:
	using Stage = GXGameLookStages::Stage;
	using Half = GXGameLookStages::Half;

	static constexpr u32 MESHES = 100;

	// The engine's one-time set-up: buffers, texture objects, palette, depth-fade table, matrices,
	// copy clear; uTrianglesPerMesh sets the world's size (a multiple of 2).
	explicit GXGameLook(u32 uTrianglesPerMesh = 500)
	{
		GXInit(m_aucFifo, sizeof(m_aucFifo));
		InitTextures();
		BuildPalette();
		BuildDepthTable();
		BuildMatrices();
		BuildWorld(uTrianglesPerMesh);
		GXSetCopyClear(GXColor{0, 0, 4, 0}, 0xFFFFFF);
		GXCopyDisp(m_aucXfb.data(), GX_TRUE);
	}

	void Frame()
	{
		DrawWorld();
		PostProcess();
		GXCopyDisp(m_aucXfb.data(), GX_TRUE);
	}

	void PostProcess()
	{
		CopyFrame();
		GlowMask();
		CopyGlow();
		Colourise();
		InkLines();
		GlowComposite();
		Restore();
	}

	void DrawWorld()
	{
		const f32 fCot = 1.0f / std::tan(0.5f * 75.0f * 3.14159265f / 180.0f);
		const f32 aafProj[4][4] = {{fCot / 1.3333334f, 0, 0, 0}, {0, fCot, 0, 0}, {0, 0, -0.000125015620f, -0.25f}, {0, 0, -1, 0}};
		GXSetProjection(aafProj, GX_PERSPECTIVE);
		GXSetCullMode(GX_CULL_NONE);
		GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
		GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_NOOP);
		GXSetNumChans(1);
		GXSetNumTexGens(0);
		GXSetNumIndStages(0);
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
		GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
		GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
		GXClearVtxDesc();
		GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
		GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
		GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
		GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
		GXSetArray(GX_VA_POS, m_aucPositions.data(), 12);
		GXSetArray(GX_VA_CLR0, m_aucColours.data(), 4);
		for (const std::vector<u8>& raucList : m_aaucLists)
			GXCallDisplayList(raucList.data(), static_cast<u32>(raucList.size()));
	}

	// Copies the red, green/blue and depth of the frame into their textures.
	void CopyFrame()
	{
		OutLineSetup();
		GXSetCopyFilter(GX_FALSE, GXNtsc480IntDf.sample_pattern, GX_FALSE, GXNtsc480IntDf.vfilter);
		GXSetTexCopySrc(0, 0, 640, 480);
		GXSetTexCopyDst(640, 480, GX_CTF_R8, GX_FALSE);
		GXCopyTex(m_aucR.data(), GX_FALSE);
		GXSetTexCopyDst(640, 480, GX_CTF_GB8, GX_FALSE);
		GXCopyTex(m_aucGB.data(), GX_FALSE);
		GXSetTexCopyDst(640, 480, GX_TF_Z16, GX_FALSE);
		GXCopyTex(m_aucZ.data(), GX_FALSE);
		GXSetCopyFilter(GX_FALSE, GXNtsc480IntDf.sample_pattern, GX_TRUE, GXNtsc480IntDf.vfilter);
		GXPixModeSync();
		GXInvalidateTexAll();
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
	}

	void GlowMask()
	{
		const GXColor xIntensity = {72, 72, 72, 72}; // "Rendering.GlowIntensity" 2.0 / 7
		const GXColor axKonst[3] = {xIntensity, {255, 0, 0, 255}, {0, 255, 0, 255}};
		Descriptor xDesc{};
		xDesc.m_apxTextures[0] = &m_xGBTex, xDesc.m_apxTextures[1] = &m_xZTex, xDesc.m_apxTextures[2] = &m_xZMapTex;
		xDesc.m_pxKonst = axKonst, xDesc.m_uNumKonst = 3;
		xDesc.m_apxBlur = &m_aaafBlur[0];
		xDesc.m_bSwap1 = xDesc.m_bIndirect = true;
		xDesc.m_pxStages = GXGameLookStages::s_axGlowMask, xDesc.m_uNumStages = 10;
		Dispatch(xDesc);
		FullScreenQuad();
		GXSetTevDirect(GX_TEVSTAGE1);
		GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	}

	void CopyGlow()
	{
		GXSetTexCopyDst(320, 240, GX_CTF_RG8, GX_TRUE);
		GXCopyTex(m_aucGlow.data(), GX_FALSE);
		GXPixModeSync();
		GXInvalidateTexAll();
	}

	void Colourise()
	{
		Descriptor xDesc{};
		xDesc.m_apxTextures[0] = &m_xRTex;
		xDesc.m_pxTlut = &m_xPalette;
		xDesc.m_pxStages = GXGameLookStages::s_axColourise, xDesc.m_uNumStages = 1;
		Dispatch(xDesc);
		FullScreenQuad();
		GXSetNumTexGens(0);
	}

	// The ink lines with the depth fade and the mask on.
	void InkLines()
	{
		OutLineSetup();
		GXLoadTexObj(&m_xZMapTex, GX_TEXMAP3);
		GXLoadTexObj(&m_xRTex, GX_TEXMAP2);
		GXLoadTexObj(&m_xGBTex, GX_TEXMAP1);
		GXLoadTexObj(&m_xZTex, GX_TEXMAP0);
		GXLoadTlut(&m_xPalette, GX_TLUT0);
		GXSetNumChans(0);
		GXSetNumTexGens(3);
		const f32(*aapafMtx[3])[4] = {m_aafUnit, m_aafRight, m_aafDown};
		for (u32 i = 0; i < 3; ++i)
		{
			GXLoadTexMtxImm(aapafMtx[i], GX_TEXMTX0 + 3 * i, GX_MTX3x4);
			GXSetTexCoordGen(static_cast<GXTexCoordID>(i), GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0 + 3 * i);
		}
		GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
		GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
		GXSetTevKColor(GX_KCOLOR2, GXColor{255, 255, 255, 255});
		GXSetTevKColor(GX_KCOLOR1, GXColor{255, 255, 255, 128}); // "Rendering.MaskThreshold"
		GXSetNumIndStages(1);
		GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
		const f32 aafInd[2][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}};
		GXSetIndTexMtx(GX_ITM_0, aafInd, 1);
		Stages(GXGameLookStages::s_axInkLines, 6);
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_SET);
		FullScreenQuad();
		GXSetTevDirect(GX_TEVSTAGE4);
	}

	void GlowComposite()
	{
		const GXColor axKonst[2] = {{72, 72, 72, 72}, {255, 255, 255, 127}}; // the glow colour (1, 1, 1, 0.5)
		Descriptor xDesc{};
		xDesc.m_apxTextures[0] = &m_xGlowTex;
		xDesc.m_pxKonst = axKonst, xDesc.m_uNumKonst = 2;
		xDesc.m_apxBlur = &m_aaafBlur[6];
		xDesc.m_bSwap1 = true;
		xDesc.m_pxStages = GXGameLookStages::s_axGlowComposite, xDesc.m_uNumStages = 9;
		Dispatch(xDesc);
		GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
		FullScreenQuad();
	}

	void Restore()
	{
		GXSetNumTexGens(0);
		GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
		GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
		GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP0);
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_NOOP);
	}

	// The engine's overlay quad over the whole screen, texture coordinates 0 to 1.
	static void FullScreenQuad()
	{
		GXClearVtxDesc();
		GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
		GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
		GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XY, GX_F32, 0);
		GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
		GXSetViewport(0, 0, 640, 480, 0, 1);
		GXSetScissor(0, 0, 640, 480);
		GXBegin(GX_QUADS, GX_VTXFMT2, 4);
		GXPosition2f32(0, 0), GXTexCoord2f32(0, 0);
		GXPosition2f32(640, 0), GXTexCoord2f32(1, 0);
		GXPosition2f32(640, 480), GXTexCoord2f32(1, 1);
		GXPosition2f32(0, 480), GXTexCoord2f32(0, 1);
		GXEnd();
	}

	const std::vector<u8>& Xfb() const { return m_aucXfb; }

private:
	// What a descriptor names beyond its stages: textures on maps 0-2, palette 0, konst colours from
	// 0, the six blur matrices, an indirect stage 0 reading coordinate 0 on map 1.
	struct Descriptor
	{
		const GXTexObj* m_apxTextures[3];
		const GXTlutObj* m_pxTlut;
		const GXColor* m_pxKonst;
		u32 m_uNumKonst;
		const f32 (*m_apxBlur)[3][4];
		bool m_bSwap1; // swap table 1 reads alpha, green, blue, red; else every table is the identity
		bool m_bIndirect;
		const Stage* m_pxStages;
		u32 m_uNumStages;
	};

	static bool ReadsKonst(const Half& rxHalf, u8 ucKonst)
	{
		for (u8 uc : rxHalf.m_aucIn)
			if (uc == ucKonst)
				return true;
		return false;
	}

	// The stages in the engine's order of calls; an indirect stage reads indirect stage 0 through
	// matrix 0 with 8-bit offsets.
	static void Stages(const Stage* pxStages, u32 uCount)
	{
		GXSetNumTevStages(static_cast<u8>(uCount));
		for (u32 s = 0; s < uCount; ++s)
		{
			const Stage& rxS = pxStages[s];
			const GXTevStageID eStage = static_cast<GXTevStageID>(s);
			GXSetTevSwapMode(eStage, static_cast<GXTevSwapSel>(rxS.m_ucRasSwap), static_cast<GXTevSwapSel>(rxS.m_ucTexSwap));
			GXSetTevOrder(eStage, static_cast<GXTexCoordID>(rxS.m_ucCoord), static_cast<GXTexMapID>(rxS.m_ucMap),
						  static_cast<GXChannelID>(rxS.m_ucChannel));
			if (rxS.m_bIndirect)
				GXSetTevIndirect(eStage, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE, GX_FALSE, GX_ITBA_OFF);
			else
				GXSetTevDirect(eStage);
			SetHalf(eStage, rxS.m_xColour, GX_CC_KONST, GXSetTevKColorSel, GXSetTevColorIn, GXSetTevColorOp);
			SetHalf(eStage, rxS.m_xAlpha, GX_CA_KONST, GXSetTevKAlphaSel, GXSetTevAlphaIn, GXSetTevAlphaOp);
		}
	}

	// One half: its konst selection only where an input reads the konst, its inputs, its operation.
	template <typename SEL, typename ARG>
	static void SetHalf(GXTevStageID eStage, const Half& rxH, u8 ucKonst, void (*pfnSel)(GXTevStageID, SEL),
						void (*pfnIn)(GXTevStageID, ARG, ARG, ARG, ARG),
						void (*pfnOp)(GXTevStageID, GXTevOp, GXTevBias, GXTevScale, GXBool, GXTevRegID))
	{
		if (ReadsKonst(rxH, ucKonst))
			pfnSel(eStage, static_cast<SEL>(rxH.m_ucKSel));
		pfnIn(eStage, ARG(rxH.m_aucIn[0]), ARG(rxH.m_aucIn[1]), ARG(rxH.m_aucIn[2]), ARG(rxH.m_aucIn[3]));
		pfnOp(eStage, GXTevOp(rxH.m_ucOp), GXTevBias(rxH.m_ucBias), GXTevScale(rxH.m_ucScale), rxH.m_ucClamp, GXTevRegID(rxH.m_ucDest));
	}

	// A screen descriptor's dispatch: no colour channel, its konst colours, palette, textures and
	// blur matrices, all four swap tables, generator 0 the pixel
	// and 1-6 through the blur matrices, the indirect stage, then the stages.
	static void Dispatch(const Descriptor& rxDesc)
	{
		GXSetNumChans(0);
		for (u32 k = 0; k < rxDesc.m_uNumKonst; ++k)
			GXSetTevKColor(static_cast<GXTevKColorID>(k), rxDesc.m_pxKonst[k]);
		if (rxDesc.m_pxTlut)
			GXLoadTlut(rxDesc.m_pxTlut, GX_TLUT0);
		for (u32 m = 0; m < 3; ++m)
			if (rxDesc.m_apxTextures[m])
				GXLoadTexObj(rxDesc.m_apxTextures[m], static_cast<GXTexMapID>(m));
		const u32 uGens = rxDesc.m_apxBlur ? 7 : 1;
		for (u32 i = 1; i < uGens; ++i)
			GXLoadTexMtxImm(rxDesc.m_apxBlur[i - 1], GX_TEXMTX0 + 3 * (i - 1), GX_MTX3x4);
		for (u32 t = 0; t < 4; ++t)
		{
			const bool bSwapped = t == 1 && rxDesc.m_bSwap1;
			GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(t), bSwapped ? GX_CH_ALPHA : GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE,
								  bSwapped ? GX_CH_RED : GX_CH_ALPHA);
		}
		GXSetNumTexGens(static_cast<u8>(uGens));
		for (u32 i = 0; i < uGens; ++i)
			GXSetTexCoordGen2(static_cast<GXTexCoordID>(i), GX_TG_MTX2x4, GX_TG_TEX0, i ? GX_TEXMTX0 + 3 * (i - 1) : u32(GX_IDENTITY),
							  GX_FALSE, GX_PTIDENTITY);
		GXSetNumIndStages(rxDesc.m_bIndirect ? 1 : 0);
		if (rxDesc.m_bIndirect)
			GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, GX_TEXMAP1);
		Stages(rxDesc.m_pxStages, rxDesc.m_uNumStages);
	}

	// Screen-space projection, no alpha test, no culling, no depth test or update, blend one/zero.
	static void OutLineSetup()
	{
		const f32 aafOrtho[4][4] = {{2.0f / 640.0f, 0, 0, -1}, {0, -2.0f / 480.0f, 0, 1}, {0, 0, 1, -0.5f}, {0, 0, 0, 1}};
		GXSetProjection(aafOrtho, GX_ORTHOGRAPHIC);
		GXSetAlphaCompare(GX_ALWAYS, 10, GX_AOP_AND, GX_ALWAYS, 0);
		GXSetCullMode(GX_CULL_NONE);
		GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
	}

	void InitTexture(GXTexObj& rxObj, std::vector<u8>& raucBytes, size_t uBytes, u16 usW, u16 usH, GXTexFmt eFormat,
					 GXTexFilter eFilter = GX_NEAR)
	{
		raucBytes.assign(uBytes, 0);
		GXInitTexObj(&rxObj, raucBytes.data(), usW, usH, eFormat, GX_CLAMP, GX_CLAMP, GX_FALSE);
		GXInitTexObjLOD(&rxObj, eFilter, eFilter, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
	}

	void InitTextures()
	{
		m_aucR.assign(640 * 480, 0);
		GXInitTexObjCI(&m_xRTex, m_aucR.data(), 640, 480, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0);
		GXInitTexObjLOD(&m_xRTex, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
		InitTexture(m_xGBTex, m_aucGB, 640 * 480 * 4, 640, 480, GX_TF_RGB5A3);
		InitTexture(m_xZTex, m_aucZ, 640 * 480 * 2, 640, 480, GX_TF_IA8);
		InitTexture(m_xZMapTex, m_aucZMap, 256 * 256, 256, 256, GX_TF_I8);
		InitTexture(m_xGlowTex, m_aucGlow, 320 * 240 * 2, 320, 240, GX_TF_IA8, GX_LINEAR);
	}

	// 256 RGB565 colours, entry 0 black.
	void BuildPalette()
	{
		for (u32 i = 0; i < 256; ++i)
		{
			const u32 uRGB = i ? (i * 0x9E3779B1u) >> 8 : 0;
			const u32 u565 = ((uRGB >> 8) & 0xF800) | ((uRGB >> 5) & 0x07E0) | ((uRGB >> 3) & 0x001F);
			Kelvo_Endian::Store<u16>(m_aucPalette + 2 * i, static_cast<u16>(u565));
		}
		GXInitTlutObj(&m_xPalette, m_aucPalette, GX_TL_RGB565, 256);
	}

	// Texel (x, y) of the 256 x 256 table: the fade of the 16-bit depth 256 y + x, 0 near and 255 from
	// a view distance of 150, tiled as I8.
	void BuildDepthTable()
	{
		for (u32 y = 0; y < 256; ++y)
			for (u32 x = 0; x < 256; ++x)
			{
				const f32 d = static_cast<f32>(65535u - (256 * y + x)) * 1.5259021893143654e-05f;
				const f32 f = (500.0f / (0.25f + 1999.75f * d)) / 150.0f;
				m_aucZMap[((y / 4) * 32 + x / 8) * 32 + (y % 4) * 8 + x % 8] = static_cast<u8>(255.0f * (f < 0 ? 0 : (f > 1 ? 1 : f)));
			}
	}

	// Identity, one texel right, one texel down, and the twelve blur steps of w = 2 / 640: S moved by
	// +w, -w, +2w, -2w, +3w, -3w, then T by the same.
	void BuildMatrices()
	{
		const f32 aafIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
		auto Moved = [&aafIdentity](f32 (*aafOut)[4], u32 uRow, f32 fMove) {
			for (u32 r = 0; r < 3; ++r)
				for (u32 c = 0; c < 4; ++c)
					aafOut[r][c] = aafIdentity[r][c];
			aafOut[uRow][3] = fMove;
		};
		Moved(m_aafUnit, 0, 0.0f);
		Moved(m_aafRight, 0, 1.0f / 640.0f);
		Moved(m_aafDown, 1, 1.0f / 480.0f);
		const f32 afSteps[6] = {1, -1, 2, -2, 3, -3};
		for (u32 i = 0; i < 12; ++i)
			Moved(m_aaafBlur[i], i < 6 ? 0 : 1, afSteps[i % 6] * (2.0f / 640.0f));
	}

	// Each mesh: a tilted grid of quads, two triangles each, of one code colour: a palette index, the
	// mesh's tag in green, and in blue its line id with a flag (4 plain, 15 masked) or, every tenth
	// mesh, the glow (0). Sent as a display list of 16-bit indices.
	void BuildWorld(u32 uTriangles)
	{
		u32 uSeed = 2024;
		auto Next = [&uSeed]() {
			uSeed = uSeed * 1664525u + 1013904223u;
			return static_cast<f32>(uSeed >> 8) / 16777216.0f;
		};
		const u32 uCols = 5, uRows = uTriangles / (2 * uCols);
		for (u32 m = 0; m < MESHES; ++m)
		{
			const f32 fDistance = 3.0f + 117.0f * Next() * Next(), fTilt = Next() - 0.5f;
			const f32 fX = (Next() * 2 - 1) * 0.75f * fDistance, fY = (Next() * 2 - 1) * 0.55f * fDistance, fSize = 0.35f * fDistance;
			const u32 uFirst = static_cast<u32>(m_aucPositions.size() / 12);
			for (u32 j = 0; j <= uRows; ++j)
				for (u32 i = 0; i <= uCols; ++i)
				{
					const f32 u = static_cast<f32>(i) / uCols - 0.5f, v = static_cast<f32>(j) / uRows - 0.5f;
					AddVertex(fX + u * fSize, fY + v * fSize * 0.8f, -fDistance + fTilt * u * fSize, MeshColour(m));
				}
			std::vector<u8> aucList = {u8(u32(GX_TRIANGLES) | u32(GX_VTXFMT3))};
			Append<u16>(aucList, static_cast<u16>(uTriangles * 3));
			for (u32 j = 0; j < uRows; ++j)
				for (u32 i = 0; i < uCols; ++i)
				{
					const u32 k = uFirst + j * (uCols + 1) + i;
					for (u32 uIndex : {k, k + 1, k + uCols + 2, k, k + uCols + 2, k + uCols + 1})
						Append<u32>(aucList, uIndex * 0x10001u); // position and colour index
				}
			m_aaucLists.push_back(aucList);
		}
	}

	static u32 MeshColour(u32 m)
	{
		const u32 uId = m & 7, uBlue = m % 10 == 9 ? uId << 4 : (uId << 4) | (m % 3 ? 0x04 : 0x0F);
		return (((m * 37) % 255 + 1) << 24) | ((m + 1) << 16) | (uBlue << 8) | 0xFF;
	}

	template <typename T> static void Append(std::vector<u8>& raucBytes, T xValue)
	{
		raucBytes.resize(raucBytes.size() + sizeof(T));
		Kelvo_Endian::Store<T>(raucBytes.data() + raucBytes.size() - sizeof(T), xValue);
	}

	void AddVertex(f32 fX, f32 fY, f32 fZ, u32 uRGBA)
	{
		for (f32 f : {fX, fY, fZ})
			Append<f32>(m_aucPositions, f);
		Append<u32>(m_aucColours, uRGBA);
	}

	u8 m_aucFifo[64 * 1024];
	std::vector<u8> m_aucXfb = std::vector<u8>(640 * 480 * 2);
	std::vector<u8> m_aucR, m_aucGB, m_aucZ, m_aucZMap, m_aucGlow;
	u8 m_aucPalette[512];
	GXTexObj m_xRTex, m_xGBTex, m_xZTex, m_xZMapTex, m_xGlowTex;
	GXTlutObj m_xPalette;
	f32 m_aafUnit[3][4], m_aafRight[3][4], m_aafDown[3][4], m_aaafBlur[12][3][4];
	std::vector<u8> m_aucPositions, m_aucColours;
	std::vector<std::vector<u8>> m_aaucLists;
};
