/*
 * Computes the ARGB colour of each pixel of a span by running the TEV stages on a private copy of
 * the registers. For each pixel the start registers are loaded, the indirect stages are sampled,
 * the stages run in order, and PREV is clamped and packed. Stages communicate only through the
 * pixel's registers and its previous texture coordinate, so no pixel depends on another. The
 * program supplies the samplers and says which stages sample; everything else comes from the
 * global registers at run time, which must therefore still be those the program was built from.
 */
#include "Host/GX/Host_GXColour.h"
#include "Host/GX/Host_GXTevMath.h"
#include "Host/GX/Host_GXTevProgram.h"

// The reference evaluator: pixel by pixel, stage by stage, every input looked up in the registers
// as it is read. It shares only the arithmetic (Host_GXTevMath.h) and the samplers with the span
// evaluator.
namespace
{
struct Pixel
{
	const Host_GXSpan* m_pxSpan;
	s32 m_iIndex;
	// Channels are red, green, blue, alpha; values are signed and may lie outside 0..255 between
	// stages.
	s32 m_aaiReg[GX_MAX_TEVREG][4];
	s32 m_aaiInd[GX_MAX_INDTEXSTAGE][3]; // s, t, u of each indirect stage
	s32 m_iPrevU, m_iPrevV;
};

// What a stage reads besides the registers; a source the stage lacks stays zero.
struct StageInputs
{
	s32 m_aiTex[4], m_aiRas[4], m_aiKonst[4];
};

const Host_GXTevRegs& Regs() { return g_xHostGX.m_xTev; }

s32 SpanCoord(const Pixel& rxPixel, u32 uCoord, bool bT, f32 fScale)
{
	// A coordinate number outside the span's arrays reads as 0 instead of indexing past them.
	if (uCoord >= HOST_GX_NUM_TEXCOORDS)
		return 0;
	const Host_GXSpan& rxSpan = *rxPixel.m_pxSpan;
	return Host_GXTexelCoord((bT ? rxSpan.m_aafT : rxSpan.m_aafS)[uCoord][rxPixel.m_iIndex], fScale);
}

void Unpack(u32 uARGB, s32* piOut)
{
	for (u32 c = 0; c < 4; ++c)
		piOut[c] = static_cast<s32>(Host_GXChannel(uARGB, c));
}

void IndirectStages(const Host_GXTevProgram& rxProgram, Pixel& rxPixel)
{
	for (u32 k = 0; k < Regs().m_ucNumIndStages; ++k)
	{
		const Host_GXIndOrder& rxOrder = Regs().m_axIndOrder[k];
		const Host_GXSampler& rxSampler = rxProgram.m_axIndSampler[k];
		// The shift acts on the integer coordinate, after the sampler's scale: 40 with a shift of
		// 2 becomes 10.
		const s32 iU = SpanCoord(rxPixel, rxOrder.m_ucTexCoord, false, rxSampler.m_fScaleS) >> rxOrder.m_ucScaleS;
		const s32 iV = SpanCoord(rxPixel, rxOrder.m_ucTexCoord, true, rxSampler.m_fScaleT) >> rxOrder.m_ucScaleT;
		s32 aiTexel[4];
		Unpack(Host_GXSample(rxSampler, iU, iV, 0), aiTexel);
		// s, t and u come from the texel's alpha, blue and green; its red is not used.
		rxPixel.m_aaiInd[k][0] = aiTexel[3];
		rxPixel.m_aaiInd[k][1] = aiTexel[2];
		rxPixel.m_aaiInd[k][2] = aiTexel[1];
	}
}

// Table entry c names the input channel that output c takes; the arrays must differ, or later
// channels would read overwritten values.
void Swap(const s32* piIn, u32 uTable, s32* piOut)
{
	for (u32 c = 0; c < 4; ++c)
		piOut[c] = piIn[Regs().m_aaucSwap[uTable][c]];
}

// The stage's coordinate, sample, rasterised colour and konst colour.
StageInputs Inputs(const Host_GXTevProgram& rxProgram, u32 uStage, Pixel& rxPixel)
{
	const Host_GXTevOrder& rxOrder = Regs().m_axOrder[uStage];
	const Host_GXTevStageRegs& rxStage = Regs().m_axStage[uStage];
	const Host_GXSampler& rxSampler = rxProgram.m_axStageSampler[uStage];
	Host_GXTevInd xInd = Host_GXTevIndOf(rxStage.m_xInd, Regs());
	// The first stage has no earlier coordinate to add.
	xInd.m_bAddPrev = xInd.m_bAddPrev && uStage > 0;
	static const s32 s_aiNoInd[3] = {0, 0, 0};
	const s32* piInd = xInd.m_iIndStage >= 0 ? rxPixel.m_aaiInd[xInd.m_iIndStage] : s_aiNoInd;
	s32 iU = SpanCoord(rxPixel, rxOrder.m_ucTexCoord, false, rxSampler.m_fScaleS);
	s32 iV = SpanCoord(rxPixel, rxOrder.m_ucTexCoord, true, rxSampler.m_fScaleT);
	iU = Host_GXTevIndCoord(iU, xInd.m_iWrapMaskS, Host_GXTevIndOffset(xInd, 0, piInd[0], piInd[1], piInd[2]), rxPixel.m_iPrevU, xInd.m_bAddPrev);
	iV = Host_GXTevIndCoord(iV, xInd.m_iWrapMaskT, Host_GXTevIndOffset(xInd, 1, piInd[0], piInd[1], piInd[2]), rxPixel.m_iPrevV, xInd.m_bAddPrev);
	// Kept even when this stage samples nothing, since the next stage may add it to its own
	// coordinate.
	rxPixel.m_iPrevU = iU;
	rxPixel.m_iPrevV = iV;

	StageInputs xIn{};
	if (rxProgram.m_abStageSamples[uStage])
	{
		s32 iLod = HOST_GX_LOD_NONE;
		// The derivatives are indexed by coordinate number, so an out-of-range one must leave the
		// level unset.
		if (rxSampler.m_bNeedsLod && rxOrder.m_ucTexCoord < HOST_GX_NUM_TEXCOORDS)
		{
			const Host_GXSpanDerivatives& rxD = rxPixel.m_pxSpan->m_axDerivatives[rxOrder.m_ucTexCoord];
			const s32 i = rxPixel.m_iIndex;
			iLod = Host_GXSamplerLod(rxSampler, rxD.m_afDsDx[i], rxD.m_afDtDx[i], rxD.m_afDsDy[i], rxD.m_afDtDy[i]);
		}
		s32 aiTexel[4];
		Unpack(Host_GXSample(rxSampler, iU, iV, iLod), aiTexel);
		Swap(aiTexel, rxStage.m_ucTexSwap, xIn.m_aiTex);
	}
	// From 0 up this is a colour channel of the span, -2 and -3 select the bump alpha, and -1
	// leaves all four channels zero.
	const s32 iRas = Host_GXTevRasChannel(rxOrder.m_ucChannel);
	if (iRas >= 0)
	{
		s32 aiRas[4];
		Unpack(rxPixel.m_pxSpan->m_aauColour[iRas][rxPixel.m_iIndex], aiRas);
		Swap(aiRas, rxStage.m_ucRasSwap, xIn.m_aiRas);
	}
	else if (iRas <= -2)
	{
		const s32 iBump = Host_GXTevBumpAlpha(xInd, piInd[0], piInd[1], piInd[2]);
		// Only alpha is set, without the swap table; -3 also adds the top bits back in at the
		// bottom, so 248 becomes 248 + 7 = 255.
		xIn.m_aiRas[3] = iRas == -3 ? iBump + (iBump >> 5) : iBump;
	}
	Host_GXKonstColour(rxStage.m_ucKColourSel, Regs().m_axKonst, xIn.m_aiKonst);
	xIn.m_aiKonst[3] = Host_GXKonstAlpha(rxStage.m_ucKAlphaSel, Regs().m_axKonst);
	return xIn;
}

s32 ColourArg(const Pixel& rxPixel, const StageInputs& rxIn, u32 uArg, u32 c)
{
	switch (uArg)
	{
	case GX_CC_CPREV:
	case GX_CC_C0:
	case GX_CC_C1:
	// Colour and alpha selectors alternate register by register, so halving gives the register:
	// GX_CC_C1 (4) and GX_CC_A1 (5) both give 2.
	case GX_CC_C2: return rxPixel.m_aaiReg[uArg / 2][c];
	case GX_CC_APREV:
	case GX_CC_A0:
	case GX_CC_A1:
	case GX_CC_A2: return rxPixel.m_aaiReg[uArg / 2][3];
	case GX_CC_TEXC: return rxIn.m_aiTex[c];
	case GX_CC_TEXA: return rxIn.m_aiTex[3];
	case GX_CC_RASC: return rxIn.m_aiRas[c];
	case GX_CC_RASA: return rxIn.m_aiRas[3];
	case GX_CC_ONE: return 255;
	case GX_CC_HALF: return 128;
	case GX_CC_KONST: return rxIn.m_aiKonst[c];
	default: return 0;
	}
}

s32 AlphaArg(const Pixel& rxPixel, const StageInputs& rxIn, u32 uArg)
{
	switch (uArg)
	{
	case GX_CA_APREV:
	case GX_CA_A0:
	case GX_CA_A1:
	// The alpha selectors count registers directly, with no halving.
	case GX_CA_A2: return rxPixel.m_aaiReg[uArg][3];
	case GX_CA_TEXA: return rxIn.m_aiTex[3];
	case GX_CA_RASA: return rxIn.m_aiRas[3];
	case GX_CA_KONST: return rxIn.m_aiKonst[3];
	default: return 0;
	}
}

// Joins the channels a compare looks at into one number; the per-channel RGB8 kind is handled by
// the callers and must not come here.
s32 Packed(u32 uKind, const s32* piRGB)
{
	switch (uKind)
	{
	case HOST_GX_CMP_R8: return Host_GXTevPacked<HOST_GX_CMP_R8>(piRGB[0], piRGB[1], piRGB[2]);
	case HOST_GX_CMP_GR16: return Host_GXTevPacked<HOST_GX_CMP_GR16>(piRGB[0], piRGB[1], piRGB[2]);
	default: return Host_GXTevPacked<HOST_GX_CMP_BGR24>(piRGB[0], piRGB[1], piRGB[2]);
	}
}

bool Test(u32 uOp, s32 iA, s32 iB) { return Host_GXTevCompareEqual(uOp) ? iA == iB : iA > iB; }

void RunStage(const Host_GXTevProgram& rxProgram, u32 uStage, Pixel& rxPixel)
{
	const Host_GXTevStageRegs& rxStage = Regs().m_axStage[uStage];
	// Every input of both halves is fetched before either writes its result, so the alpha half
	// sees the old registers even where the colour half overwrites them.
	const StageInputs xIn = Inputs(rxProgram, uStage, rxPixel);
	s32 aaiC[4][3], aiA[4];
	for (u32 k = 0; k < 4; ++k)
	{
		for (u32 c = 0; c < 3; ++c)
			aaiC[k][c] = ColourArg(rxPixel, xIn, rxStage.m_xColour.m_aucIn[k], c);
		aiA[k] = AlphaArg(rxPixel, xIn, rxStage.m_xAlpha.m_aucIn[k]);
	}
	const Host_GXTevHalf& rxC = rxStage.m_xColour;
	const Host_GXTevLerp xLerpC = Host_GXTevLerpOf(rxC);
	s32 aiColour[3];
	for (u32 c = 0; c < 3; ++c)
	{
		if (!Host_GXTevIsCompare(rxC.m_ucOp))
			aiColour[c] = Host_GXTevLerpValue(aaiC[0][c], aaiC[1][c], aaiC[2][c], aaiC[3][c], xLerpC);
		else
		{
			const u32 uKind = Host_GXTevCompareKind(rxC.m_ucOp);
			// RGB8 decides each channel by its own low bytes, so 259 compares as 3; the other
			// kinds reach one decision from the packed colour, the same for all three channels.
			const bool bPass = uKind == HOST_GX_CMP_RGB8 ? Test(rxC.m_ucOp, aaiC[0][c] & 255, aaiC[1][c] & 255)
														: Test(rxC.m_ucOp, Packed(uKind, aaiC[0]), Packed(uKind, aaiC[1]));
			aiColour[c] = Host_GXTevCompareValue(bPass, aaiC[2][c], aaiC[3][c], xLerpC.m_iMin, xLerpC.m_iMax);
		}
	}
	const Host_GXTevHalf& rxA = rxStage.m_xAlpha;
	const Host_GXTevLerp xLerpA = Host_GXTevLerpOf(rxA);
	s32 iAlpha;
	if (!Host_GXTevIsCompare(rxA.m_ucOp))
		iAlpha = Host_GXTevLerpValue(aiA[0], aiA[1], aiA[2], aiA[3], xLerpA);
	else
	{
		const u32 uKind = Host_GXTevCompareKind(rxA.m_ucOp);
		// The wider kinds compare the colour half's a and b here too, while c and d remain the
		// alpha inputs.
		const bool bPass = uKind == HOST_GX_CMP_RGB8 ? Test(rxA.m_ucOp, aiA[0] & 255, aiA[1] & 255)
													: Test(rxA.m_ucOp, Packed(uKind, aaiC[0]), Packed(uKind, aaiC[1]));
		iAlpha = Host_GXTevCompareValue(bPass, aiA[2], aiA[3], xLerpA.m_iMin, xLerpA.m_iMax);
	}
	for (u32 c = 0; c < 3; ++c)
		rxPixel.m_aaiReg[rxC.m_ucDest][c] = aiColour[c];
	// The halves may name different destination registers, so each writes only its own channels.
	rxPixel.m_aaiReg[rxA.m_ucDest][3] = iAlpha;
}
} // namespace

const u32* Host_GXTevRunReference(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puScratch)
{
	for (s32 i = 0; i < rxSpan.m_iCount; ++i)
	{
		Pixel xPixel{};
		xPixel.m_pxSpan = &rxSpan;
		xPixel.m_iIndex = i;
		// Reloaded for every pixel, because the stages overwrite the registers.
		for (u32 r = 0; r < GX_MAX_TEVREG; ++r)
		{
			const GXColorS10& rxStart = Regs().m_axRegister[r];
			const s32 aiStart[4] = {rxStart.r, rxStart.g, rxStart.b, rxStart.a};
			for (u32 c = 0; c < 4; ++c)
				xPixel.m_aaiReg[r][c] = aiStart[c];
		}
		// Must come before the stages, which read these results for their coordinate offsets and
		// bump alpha.
		IndirectStages(rxProgram, xPixel);
		for (u32 s = 0; s < Regs().m_ucNumStages; ++s)
			RunStage(rxProgram, s, xPixel);
		u32 uARGB = 0;
		// Clamping first keeps a channel inside its byte: 300 becomes 255 and -5 becomes 0, where
		// a raw negative would set its neighbours' bits. Red, green and blue shift by 16, 8 and 0,
		// alpha by 24.
		for (u32 c = 0; c < 4; ++c)
			uARGB |= static_cast<u32>(Host_GXTevClamp(xPixel.m_aaiReg[GX_TEVPREV][c], 0, 255)) << (c == 3 ? 24 : 16 - 8 * c);
		puScratch[i] = uARGB;
	}
	return puScratch;
}
