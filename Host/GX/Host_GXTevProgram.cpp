#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Host/GX/Host_GXPixelStage.h"
#include "Host/GX/Host_GXTevFastProgram.h"
#include "Host/GX/Host_GXTevRegisters.h"
#include "Host/GX/Host_GXTevProgram.h"
#include "Host/OS/OS.h"

// Builds the span evaluator's program from the TEV registers: the samplers each stage and indirect
// stage reads, the texture coordinates computed once a span (one set per coordinate and scale), and
// the stages' halves over the register file (Host_GXTevRegisters.h).
namespace
{
const Host_GXTevRegs& TevRegs() { return g_xHostGX.m_xTev; }

bool ReadsTexture(const Host_GXTevStageRegs& rxStage)
{
	for (u32 k = 0; k < 4; ++k)
		if (rxStage.m_xColour.m_aucIn[k] == GX_CC_TEXC || rxStage.m_xColour.m_aucIn[k] == GX_CC_TEXA ||
			rxStage.m_xAlpha.m_aucIn[k] == GX_CA_TEXA)
			return true;
	return false;
}

bool ReadsRas(const Host_GXTevStageRegs& rxStage)
{
	for (u32 k = 0; k < 4; ++k)
		if (rxStage.m_xColour.m_aucIn[k] == GX_CC_RASC || rxStage.m_xColour.m_aucIn[k] == GX_CC_RASA ||
			rxStage.m_xAlpha.m_aucIn[k] == GX_CA_RASA)
			return true;
	return false;
}

u32 MapOf(u32 uStage) { return TevRegs().m_axOrder[uStage].m_usTexMap; }
bool CoordValid(u32 uCoord) { return uCoord < HOST_GX_NUM_TEXCOORDS; }

void ResolveSampler(Host_GXSampler& rxSampler, u32 uMap, u32 uCoord)
{
	static const Host_GXTexCoordScale s_xNoScale = {};
	const Host_GXTexCoordScale& rxScale = CoordValid(uCoord) ? g_xHostGX.m_xTex.m_axScale[uCoord] : s_xNoScale;
	static const GXTexObj s_xNoTexture = {};
	const GXTexObj& rxObj = uMap < HOST_GX_NUM_TEXMAPS ? g_xHostGX.m_xTex.m_axMap[uMap] : s_xNoTexture;
	Host_GXSamplerInit(rxSampler, rxObj, Host_GXTexCacheGet(rxObj), rxScale);
}

void ResolveSamplers(Host_GXTevProgram& rxProgram)
{
	const Host_GXTevRegs& rxRegs = TevRegs();
	for (u32 s = 0; s < rxRegs.m_ucNumStages; ++s)
	{
		const u32 uMap = MapOf(s);
		const bool bSamples = (uMap & 0xFF) < HOST_GX_NUM_TEXMAPS && !(uMap & GX_TEX_DISABLE) && ReadsTexture(rxRegs.m_axStage[s]);
		rxProgram.m_abStageSamples[s] = bSamples;
		ResolveSampler(rxProgram.m_axStageSampler[s], uMap & 0xFF, rxRegs.m_axOrder[s].m_ucTexCoord);
	}
	for (u32 k = 0; k < rxRegs.m_ucNumIndStages; ++k)
		ResolveSampler(rxProgram.m_axIndSampler[k], rxRegs.m_axIndOrder[k].m_ucTexMap, rxRegs.m_axIndOrder[k].m_ucTexCoord);
}

// The coordinate set of a coordinate at a sampler's scale, added when new.
s32 CoordSet(s32 iCoord, const Host_GXSampler& rxSampler)
{
	Host_GXTevFastProgram& rxFast = g_xHostGXTevFast;
	const Host_GXTevCoordSet xSet{iCoord, iCoord >= 0 ? rxSampler.m_fScaleS : 0.0f, iCoord >= 0 ? rxSampler.m_fScaleT : 0.0f, false};
	for (u32 k = 0; k < rxFast.m_uNumCoordSets; ++k)
	{
		const Host_GXTevCoordSet& rxOld = rxFast.m_axCoordSets[k];
		if (rxOld.m_iCoord == xSet.m_iCoord && rxOld.m_fScaleS == xSet.m_fScaleS && rxOld.m_fScaleT == xSet.m_fScaleT)
			return static_cast<s32>(k);
	}
	rxFast.m_axCoordSets[rxFast.m_uNumCoordSets] = xSet;
	return static_cast<s32>(rxFast.m_uNumCoordSets++);
}

// A stage's sample is its texture's one texel at every pixel (where it samples at all).
bool UniformSample(const Host_GXTevProgram& rxProgram, u32 uStage)
{
	return rxProgram.m_axStageSampler[uStage].m_bUniform && !Host_GXReferencePath();
}

// Where a stage's coordinate comes from and what it needs of the span.
void BuildCoords(const Host_GXTevProgram& rxProgram, u32 uStage, Host_GXTevFastStage& rxFast, u32& ruNeed)
{
	const Host_GXTevRegs& rxRegs = TevRegs();
	const u32 uCoord = rxRegs.m_axOrder[uStage].m_ucTexCoord;
	rxFast.m_xInd = Host_GXTevIndOf(rxRegs.m_axStage[uStage].m_xInd, rxRegs);
	rxFast.m_xInd.m_bAddPrev = rxFast.m_xInd.m_bAddPrev && uStage > 0;
	const Host_GXTevInd& rxInd = rxFast.m_xInd;
	const bool bNextAdds = uStage + 1 < rxRegs.m_ucNumStages && rxRegs.m_axStage[uStage + 1].m_xInd.m_ucAddPrev;
	rxFast.m_bSample = rxProgram.m_abStageSamples[uStage];
	rxFast.m_uTexChannels = rxFast.m_bSample ? Host_GXTevRegisters::TexChannels(uStage) : 0;
	rxFast.m_pxSampler = &rxProgram.m_axStageSampler[uStage];
	// A uniform texture gives its one texel wherever it is sampled: on the fast path nothing computes
	// coordinates or levels of detail for it (neither vertices, spans nor the span evaluator) unless
	// the next stage adds them. The reference path computes them all.
	rxFast.m_bUniformSample = rxFast.m_bSample && UniformSample(rxProgram, uStage);
	const bool bSampleCoords = rxFast.m_bSample && !rxFast.m_bUniformSample;
	rxFast.m_bCoords = bSampleCoords || bNextAdds;
	rxFast.m_bModified = rxInd.m_bActive || rxInd.m_iWrapMaskS >= 0 || rxInd.m_iWrapMaskT >= 0 || rxInd.m_bAddPrev;
	rxFast.m_iCoord = CoordValid(uCoord) ? static_cast<s32>(uCoord) : -1;
	rxFast.m_bLod = bSampleCoords && rxFast.m_iCoord >= 0 && rxFast.m_pxSampler->m_bNeedsLod;
	if (rxFast.m_bCoords)
		rxFast.m_iCoordSet = CoordSet(rxFast.m_iCoord, *rxFast.m_pxSampler);
	if (rxFast.m_bCoords && rxFast.m_iCoord >= 0)
		ruNeed |= HOST_GX_NEED_TEX0 << uCoord;
	if (rxFast.m_bLod)
		ruNeed |= HOST_GX_NEED_LOD0 << uCoord;
}

void UseIndirect(const Host_GXTevProgram& rxProgram, const Host_GXTevInd& rxInd, u32& ruNeed)
{
	if (rxInd.m_iIndStage < 0 || (!rxInd.m_bActive && rxInd.m_iAlphaComponent < 0))
		return;
	Host_GXTevFastInd& rxFast = g_xHostGXTevFast.m_axInd[rxInd.m_iIndStage];
	if (rxFast.m_bUsed)
		return;
	const Host_GXIndOrder& rxOrder = TevRegs().m_axIndOrder[rxInd.m_iIndStage];
	const s32 iCoord = CoordValid(rxOrder.m_ucTexCoord) ? rxOrder.m_ucTexCoord : -1;
	rxFast.m_bUsed = true;
	rxFast.m_uShiftS = rxOrder.m_ucScaleS;
	rxFast.m_uShiftT = rxOrder.m_ucScaleT;
	rxFast.m_pxSampler = &rxProgram.m_axIndSampler[rxInd.m_iIndStage];
	rxFast.m_iCoordSet = CoordSet(iCoord, *rxFast.m_pxSampler);
	if (iCoord >= 0)
		ruNeed |= HOST_GX_NEED_TEX0 << iCoord;
}

// The last stage's halves that pass their b where the rasterised colour they read is 255: with the
// stage modulating a texture by a white vertex colour (a sky box's faces), its loops change nothing.
void FindWhite(Host_GXTevFastProgram& rxFast)
{
	rxFast.m_iWhiteRas = -1;
	if (!rxFast.m_uNumStages)
		return;
	const u32 uLast = rxFast.m_uNumStages - 1;
	const Host_GXTevFastStage& rxStage = rxFast.m_axStages[uLast];
	const s32 iRas = Host_GXTevRasChannel(TevRegs().m_axOrder[uLast].m_ucChannel);
	if (iRas < 0 || (!rxStage.m_xColour.m_bWhite && !rxStage.m_xAlpha.m_bWhite))
		return;
	rxFast.m_iWhiteRas = iRas;
	std::copy_n(rxFast.m_apsOut, 4, rxFast.m_apsWhiteOut);
	std::fill_n(rxFast.m_apsWhiteTest, 4, nullptr);
	for (u32 c = 0; c < 3; ++c)
		if (rxStage.m_xColour.m_bWhite && (rxStage.m_xColour.m_uChannels & (1u << c)))
		{
			rxFast.m_apsWhiteOut[c] = rxStage.m_xColour.m_apsWhite[c];
			rxFast.m_apsWhiteTest[c] = rxStage.m_xColour.m_apsIn[2][c];
		}
	if (rxStage.m_xAlpha.m_bWhite)
	{
		rxFast.m_apsWhiteOut[3] = rxStage.m_xAlpha.m_apsWhite[0];
		rxFast.m_apsWhiteTest[3] = rxStage.m_xAlpha.m_apsIn[2][0];
	}
}

// One stage that samples at its own coordinates (no indirect offsets, level of detail, bump or other
// indirect stage), whose colour channels pass the sample arrays on as they stand, each its own
// channel's (PREV's red the sample's red, and so on; a sample is a byte, which no clamp changes).
void FindStraightTexels(Host_GXTevFastProgram& rxFast)
{
	const Host_GXTevFastStage& rxStage = rxFast.m_axStages[0];
	bool bStraight = rxFast.m_uNumStages == 1 && rxStage.m_bSample && !rxStage.m_bUniformSample && !rxStage.m_bModified &&
					 !rxStage.m_bLod && !rxStage.m_iBump;
	for (const Host_GXTevFastInd& rxInd : rxFast.m_axInd)
		bStraight = bStraight && !rxInd.m_bUsed;
	bool bOut = bStraight, bWhiteOut = bStraight && rxFast.m_iWhiteRas >= 0;
	for (u32 c = 0; c < 3; ++c)
	{
		bOut = bOut && rxFast.m_apsOut[c] == g_xHostGXTevBuffers.m_aasTex[c];
		bWhiteOut = bWhiteOut && rxFast.m_apsWhiteOut[c] == g_xHostGXTevBuffers.m_aasTex[c];
	}
	rxFast.m_bStraightTexels = bOut;
	rxFast.m_bWhiteStraightTexels = bWhiteOut;
}

// Whether stages p and s (p before s) take the same sample: each its own, of the same texture map at
// the same coordinate, unchanged by indirect offsets, without a level of detail.
bool SameSample(const Host_GXTevFastProgram& rxFast, u32 p, u32 s)
{
	const Host_GXTevFastStage &rxP = rxFast.m_axStages[p], &rxS = rxFast.m_axStages[s];
	auto Own = [](const Host_GXTevFastStage& rx) { return rx.m_bSample && !rx.m_bUniformSample && !rx.m_bModified && !rx.m_bLod; };
	const Host_GXTevRegs& rxRegs = TevRegs();
	return Own(rxP) && Own(rxS) && (MapOf(p) & 0xFF) == (MapOf(s) & 0xFF) && rxRegs.m_axOrder[p].m_ucTexCoord == rxRegs.m_axOrder[s].m_ucTexCoord &&
		   rxP.m_iCoordSet == rxS.m_iCoordSet;
}

// The first stage whose sample a later stage takes again (the ink lines read the pixel's own texel
// in their first stage and its alpha again in their fourth) keeps it, sampling the channels that all
// of them read, and those stages read it instead of sampling.
void FindKeptSample(Host_GXTevFastProgram& rxFast)
{
	for (u32 p = 0; p < rxFast.m_uNumStages; ++p)
	{
		Host_GXTevFastStage& rxKeeper = rxFast.m_axStages[p];
		for (u32 s = p + 1; s < rxFast.m_uNumStages; ++s)
			if (SameSample(rxFast, p, s))
			{
				rxKeeper.m_bKeepSample = true;
				rxFast.m_axStages[s].m_bReadsKept = true;
				rxKeeper.m_uTexChannels |= rxFast.m_axStages[s].m_uTexChannels;
			}
		if (rxKeeper.m_bKeepSample)
			return;
	}
}

// The channels of the sample arrays aasSample (bit k: channel k) that the loops of stages uFirst to
// uEnd (not included) read, and, with bOutcome, that the program's outcome names.
u32 SampleChannelsRead(const Host_GXTevFastProgram& rxFast, u32 uFirst, u32 uEnd, bool bOutcome, const s16 (*aasSample)[HOST_GX_SPAN_MAX])
{
	u32 uRead = 0;
	auto Note = [&](const s16* ps) {
		for (u32 k = 0; k < 4; ++k)
			uRead |= u32(ps == aasSample[k]) << k;
	};
	for (u32 s = uFirst; s < uEnd; ++s)
		for (const Host_GXTevFastHalf* pxHalf : {&rxFast.m_axStages[s].m_xColour, &rxFast.m_axStages[s].m_xAlpha})
		{
			const u32 uChannels = !pxHalf->m_pfnKernel ? 0u : (pxHalf->m_bCompare ? 7u : pxHalf->m_uChannels);
			for (u32 c = 0; c < 3; ++c)
				for (u32 k = 0; k < 4 && (uChannels & (1u << c)); ++k)
					Note(pxHalf->m_apsIn[k][c]);
			for (u32 k = 0; k < 2 && pxHalf->m_pfnKernel && pxHalf->m_bCompare; ++k)
				for (const s16* ps : pxHalf->m_apsCompare[k])
					Note(ps);
		}
	for (u32 c = 0; c < 4 && bOutcome; ++c)
	{
		Note(rxFast.m_apsOut[c]);
		if (rxFast.m_iWhiteRas >= 0)
		{
			Note(rxFast.m_apsWhiteOut[c]);
			Note(rxFast.m_apsWhiteTest[c]);
		}
	}
	return uRead;
}

// The stage writes its samples into the sample arrays, or the kept ones.
bool WritesSamples(const Host_GXTevFastStage& rxStage) { return rxStage.m_bSample && !rxStage.m_bUniformSample && !rxStage.m_bReadsKept; }

// Each stage that samples takes only the channels that are read of all it reads through its swap
// table, up to the next stage that writes the same arrays (which samples whatever is read from it on):
// the tag pass's stage multiplies its texel by a konst colour of one channel, whose zero channels the
// fold leaves unread, and one channel costs its sampler a fourth of the stores.
void NarrowSamples(Host_GXTevFastProgram& rxFast)
{
	for (u32 s = 0; s < rxFast.m_uNumStages; ++s)
	{
		Host_GXTevFastStage& rxStage = rxFast.m_axStages[s];
		if (!WritesSamples(rxStage))
			continue;
		u32 uEnd = s + 1;
		while (uEnd < rxFast.m_uNumStages && (rxStage.m_bKeepSample || !WritesSamples(rxFast.m_axStages[uEnd]) || rxFast.m_axStages[uEnd].m_bKeepSample))
			++uEnd;
		const s16(*aasSample)[HOST_GX_SPAN_MAX] = rxStage.m_bKeepSample ? g_xHostGXTevBuffers.m_aasKeptTex : g_xHostGXTevBuffers.m_aasTex;
		const u32 uRead = rxStage.m_uTexChannels & SampleChannelsRead(rxFast, s, uEnd, uEnd == rxFast.m_uNumStages, aasSample);
		if (uRead)
			rxStage.m_uTexChannels = uRead;
	}
}

// Which coordinate sets are read only where a stage samples them unmodified without a level of
// detail (Host_GXTevCoordSet::m_bFirstOnly).
void FindFirstOnlySets(Host_GXTevFastProgram& rxFast)
{
	for (u32 k = 0; k < rxFast.m_uNumCoordSets; ++k)
		rxFast.m_axCoordSets[k].m_bFirstOnly = true;
	auto Whole = [&rxFast](s32 iSet) { rxFast.m_axCoordSets[iSet].m_bFirstOnly = false; };
	for (u32 s = 0; s < rxFast.m_uNumStages; ++s)
	{
		const Host_GXTevFastStage& rxStage = rxFast.m_axStages[s];
		if (!rxStage.m_bCoords)
			continue;
		const bool bNextAdds = s + 1 < rxFast.m_uNumStages && rxFast.m_axStages[s + 1].m_xInd.m_bAddPrev;
		if (!WritesSamples(rxStage) || rxStage.m_bModified || rxStage.m_bLod || bNextAdds)
			Whole(rxStage.m_iCoordSet);
	}
	for (const Host_GXTevFastInd& rxInd : rxFast.m_axInd)
		if (rxInd.m_bUsed)
			Whole(rxInd.m_iCoordSet);
	if (rxFast.m_uNumStages && rxFast.m_axStages[0].m_bCoords && (rxFast.m_bStraightTexels || rxFast.m_bWhiteStraightTexels))
		Whole(rxFast.m_axStages[0].m_iCoordSet);
}

void BuildFast(const Host_GXTevProgram& rxProgram, u32& ruNeed)
{
	// Only what the program's stages use is cleared: the stages past them are never read.
	Host_GXTevFastProgram& rxFast = g_xHostGXTevFast;
	const Host_GXTevRegs& rxRegs = TevRegs();
	rxFast.m_uNumStages = rxRegs.m_ucNumStages;
	std::memset(rxFast.m_axStages, 0, sizeof(rxFast.m_axStages[0]) * rxFast.m_uNumStages);
	std::memset(rxFast.m_axInd, 0, sizeof(rxFast.m_axInd));
	rxFast.m_uNumCoordSets = 0;
	rxFast.m_uRasChannels = 0;
	static Host_GXTevRegisters s_xRegisters;
	s_xRegisters.Start();
	for (u32 s = 0; s < rxFast.m_uNumStages; ++s)
		BuildCoords(rxProgram, s, rxFast.m_axStages[s], ruNeed);
	FindKeptSample(rxFast);
	// The stages after which none writes the sample arrays (a stage sampling a texture that is not
	// uniform, other than into the kept arrays or from them) or the bump alpha again.
	u32 uSampleStays = 0, uBumpStays = 0;
	for (u32 s = 0; s < rxFast.m_uNumStages; ++s)
	{
		const Host_GXTevFastStage& rxStage = rxFast.m_axStages[s];
		if (rxProgram.m_abStageSamples[s] && !UniformSample(rxProgram, s) && !rxStage.m_bKeepSample && !rxStage.m_bReadsKept)
			uSampleStays = s;
		if (Host_GXTevRasChannel(rxRegs.m_axOrder[s].m_ucChannel) <= -2)
			uBumpStays = s;
	}
	for (u32 s = 0; s < rxFast.m_uNumStages; ++s)
	{
		Host_GXTevFastStage& rxStage = rxFast.m_axStages[s];
		const s32 iRas = Host_GXTevRasChannel(rxRegs.m_axOrder[s].m_ucChannel);
		rxStage.m_iBump = iRas == -2 ? 1 : (iRas == -3 ? 2 : 0);
		if (iRas >= 0 && ReadsRas(rxRegs.m_axStage[s]))
		{
			rxFast.m_uRasChannels |= 1u << iRas;
			ruNeed |= HOST_GX_NEED_COLOUR0 << iRas;
		}
		UseIndirect(rxProgram, rxStage.m_xInd, ruNeed);
		s_xRegisters.BuildStage(s, iRas, s >= uSampleStays, s >= uBumpStays, rxStage);
	}
	for (u32 c = 0; c < 4; ++c)
		rxFast.m_apsOut[c] = s_xRegisters.Channel(GX_TEVPREV, c);
	FindWhite(rxFast);
	NarrowSamples(rxFast);
	rxFast.m_bUniformTextures = true;
	for (u32 s = 0; s < rxFast.m_uNumStages; ++s)
		rxFast.m_bUniformTextures &= !rxFast.m_axStages[s].m_bSample || rxFast.m_axStages[s].m_pxSampler->m_bUniform;
	for (const Host_GXTevFastInd& rxInd : rxFast.m_axInd)
		rxFast.m_bUniformTextures &= !rxInd.m_bUsed || rxInd.m_pxSampler->m_bUniform;
	FindStraightTexels(rxFast);
	FindFirstOnlySets(rxFast);
}

// A single stage that adds nothing to its rasterised colour, unswapped, passes that colour on.
s32 PassChannel()
{
	const Host_GXTevRegs& rxRegs = TevRegs();
	const Host_GXTevStageRegs& rxStage = rxRegs.m_axStage[0];
	const Host_GXTevHalf& rxC = rxStage.m_xColour;
	const Host_GXTevHalf& rxA = rxStage.m_xAlpha;
	const s32 iRas = Host_GXTevRasChannel(rxRegs.m_axOrder[0].m_ucChannel);
	const u8* pucSwap = rxRegs.m_aaucSwap[rxStage.m_ucRasSwap];
	const bool bIdentity = pucSwap[0] == 0 && pucSwap[1] == 1 && pucSwap[2] == 2 && pucSwap[3] == 3;
	const bool bColour = rxC.m_aucIn[0] == GX_CC_ZERO && rxC.m_aucIn[1] == GX_CC_ZERO && rxC.m_aucIn[2] == GX_CC_ZERO &&
						 rxC.m_aucIn[3] == GX_CC_RASC;
	const bool bAlpha = rxA.m_aucIn[0] == GX_CA_ZERO && rxA.m_aucIn[1] == GX_CA_ZERO && rxA.m_aucIn[2] == GX_CA_ZERO &&
						rxA.m_aucIn[3] == GX_CA_RASA;
	auto Plain = [](const Host_GXTevHalf& rxHalf) {
		return rxHalf.m_ucOp == GX_TEV_ADD && rxHalf.m_ucBias == GX_TB_ZERO && rxHalf.m_ucScale == GX_CS_SCALE_1 &&
			   rxHalf.m_ucDest == GX_TEVPREV;
	};
	const bool bPass = rxRegs.m_ucNumStages == 1 && iRas >= 0 && bIdentity && bColour && bAlpha && Plain(rxC) && Plain(rxA);
	return bPass ? iRas : -1;
}

// The alphas one compare passes, a flag each: a loop per function, so that each is plain and
// vectorises (a draw builds the table whenever its state changed).
template <u32 FUNC> void PassingAlphas(u32 uRef, u8* pucPass)
{
	for (u32 a = 0; a < 256; ++a)
	{
		bool b = true;
		if constexpr (FUNC == GX_NEVER) b = false;
		else if constexpr (FUNC == GX_LESS) b = a < uRef;
		else if constexpr (FUNC == GX_EQUAL) b = a == uRef;
		else if constexpr (FUNC == GX_LEQUAL) b = a <= uRef;
		else if constexpr (FUNC == GX_GREATER) b = a > uRef;
		else if constexpr (FUNC == GX_NEQUAL) b = a != uRef;
		else if constexpr (FUNC == GX_GEQUAL) b = a >= uRef;
		pucPass[a] = b;
	}
}

void PassingAlphas(u32 uCompare, u32 uRef, u8* pucPass)
{
	static void (*const s_apfn[8])(u32, u8*) = {PassingAlphas<0>, PassingAlphas<1>, PassingAlphas<2>, PassingAlphas<3>,
											   PassingAlphas<4>, PassingAlphas<5>, PassingAlphas<6>, PassingAlphas<7>};
	s_apfn[uCompare & 7](uRef, pucPass);
}

// The alpha compare of every alpha: the two compares combined; answers whether all pass.
bool AlphaPassTable(const Host_GXTevRegs& rxRegs, u8* pucPass)
{
	u8 aucSecond[256];
	PassingAlphas(rxRegs.m_ucAlphaComp0, rxRegs.m_ucAlphaRef0, pucPass);
	PassingAlphas(rxRegs.m_ucAlphaComp1, rxRegs.m_ucAlphaRef1, aucSecond);
	const u32 uOp = rxRegs.m_ucAlphaOp;
	u32 uAll = 1;
	for (u32 a = 0; a < 256; ++a)
	{
		const u8 b0 = pucPass[a], b1 = aucSecond[a];
		pucPass[a] = static_cast<u8>(uOp == GX_AOP_AND ? b0 & b1 : (uOp == GX_AOP_OR ? b0 | b1 : (uOp == GX_AOP_XOR ? b0 ^ b1 : 1 ^ b0 ^ b1)));
		uAll &= pucPass[a];
	}
	return uAll != 0;
}

// Programs built before, each under everything its build read: the registers of the stages it has,
// the konst values their inputs read (not the selections and colours no input reads, so that draws
// setting those apart share a program), the start values, swap tables, indirect stages and matrices and the alpha compare, the texture
// objects and coordinate scales its samplers were resolved from, the textures those objects find and
// whether each is one texel throughout (and which), the path, and the program object whose samplers
// the stages point at. A build reads nothing else of a texture's texels: its samplers reach them
// through the texture at each span, and a texture that an object finds has the size and levels the
// object gives it. So a texture that a copy rewrites every frame (the screen passes' copies) keeps
// its programs while it stays more than one colour, where keying on its stamp built them anew each
// frame. A draw whose state matches one takes it as it was built, samplers included. A program
// naming constant arrays from before the table last started over is never taken again.
//
// What a build reads of the registers (some hundreds of bytes) stands in a key as the number of its
// bytes in a table of the register parts seen (RegisterPartNumber), so that a key is that number and
// its samplers' inputs: a pass whose draws take a few register sets in turn and change their textures
// hashes and compares a few dozen bytes a draw, and a kept program's key spans three cache lines.
constexpr u32 HASH_STEP = 32, HASH_LANES = 4;
// A register part, padded with zeros to whole hash steps.
constexpr u32 MAX_REGISTER_BYTES = (32 + sizeof(Host_GXTevRegs) + u32(GX_MAX_TEVSTAGE) * 4 + HASH_STEP - 1) / HASH_STEP * HASH_STEP;

void StartHash(u64* auHash)
{
	auHash[0] = 0x9E3779B97F4A7C15ull, auHash[1] = 0xC2B2AE3D27D4EB4Full;
	auHash[2] = 0x165667B19E3779F9ull, auHash[3] = 0x27D4EB2F165667C5ull;
}

// Adds uBytes at puc to the hash lanes, four words a step in four independent sums (one chain of
// products through them all costs its latency at every word), over the bytes and zeros after them
// to a whole step, which it writes.
void HashSteps(u8* puc, u32 uBytes, u64* auHash)
{
	std::memset(puc + uBytes, 0, HASH_STEP);
	for (u32 i = 0; i < uBytes; i += HASH_STEP)
		for (u32 l = 0; l < HASH_LANES; ++l)
		{
			u64 u;
			std::memcpy(&u, puc + i + 8 * l, 8);
			auHash[l] = (auHash[l] ^ u) * 0xFF51AFD7ED558CCDull;
			auHash[l] ^= auHash[l] >> 29;
		}
}

u64 FoldHash(const u64* auHash, u32 uBytes)
{
	u64 uHash = auHash[0] ^ std::rotl(auHash[1], 16) ^ std::rotl(auHash[2], 32) ^ std::rotl(auHash[3], 48) ^ uBytes;
	uHash = (uHash ^ (uHash >> 32)) * 0xFF51AFD7ED558CCDull;
	return uHash ^ (uHash >> 29);
}

// The bytes of n objects at puc; answers where the next go.
template <typename T> u8* Put(u8* puc, const T* pxObjects, u32 n)
{
	const u32 uBytes = static_cast<u32>(sizeof(T)) * n;
	std::memcpy(puc, pxObjects, uBytes);
	return puc + uBytes;
}

u32 StagesOf(const Host_GXTevRegs& rxRegs) { return rxRegs.m_ucNumStages < GX_MAX_TEVSTAGE ? rxRegs.m_ucNumStages : u32(GX_MAX_TEVSTAGE); }
u32 IndStagesOf(const Host_GXTevRegs& rxRegs)
{
	return rxRegs.m_ucNumIndStages < GX_MAX_INDTEXSTAGE ? rxRegs.m_ucNumIndStages : u32(GX_MAX_INDTEXSTAGE);
}

// A stage as its halves read it: its registers but the konst selections, and the konst values its
// inputs read (zero where none reads them). The selections and the four konst colours set for
// other draws' stages change nothing the stage computes.
u8* PutStage(u8* puc, const Host_GXTevRegs& rxRegs, const Host_GXTevStageRegs& rxStage)
{
	u8* pucStage = puc;
	puc = Put(puc, &rxStage, 1);
	pucStage[offsetof(Host_GXTevStageRegs, m_ucKColourSel)] = 0;
	pucStage[offsetof(Host_GXTevStageRegs, m_ucKAlphaSel)] = 0;
	s32 aiKonst[4] = {};
	if (std::count(rxStage.m_xColour.m_aucIn, rxStage.m_xColour.m_aucIn + 4, u8(GX_CC_KONST)))
		Host_GXKonstColour(rxStage.m_ucKColourSel, rxRegs.m_axKonst, aiKonst);
	if (std::count(rxStage.m_xAlpha.m_aucIn, rxStage.m_xAlpha.m_aucIn + 4, u8(GX_CA_KONST)))
		aiKonst[3] = Host_GXKonstAlpha(rxStage.m_ucKAlphaSel, rxRegs.m_axKonst);
	const u8 aucKonst[4] = {u8(aiKonst[0]), u8(aiKonst[1]), u8(aiKonst[2]), u8(aiKonst[3])};
	return Put(puc, aucKonst, 4);
}

// The register part at pucStart, what a build for the program object on the path reads of the
// registers, padded with zeros to whole hash steps; answers its bytes.
u32 BuildRegisters(const Host_GXTevProgram& rxProgram, bool bReference, const Host_GXTevRegs& rxRegs, u8* pucStart)
{
	const u32 uStages = StagesOf(rxRegs), uInd = IndStagesOf(rxRegs);
	const Host_GXTevProgram* pxProgram = &rxProgram;
	// Written through a cursor of its own: a write of bytes may alias any object, so a count kept in
	// the key would be stored and loaded again around every write.
	u8* puc = Put(pucStart, &pxProgram, 1);
	puc = Put(puc, &bReference, 1);
	puc = Put(puc, &rxRegs.m_ucNumStages, 1);
	puc = Put(puc, rxRegs.m_axOrder, uStages);
	if (bReference)
	{
		puc = Put(puc, rxRegs.m_axStage, uStages);
		puc = Put(puc, rxRegs.m_axKonst, GX_MAX_KCOLOR);
	}
	else
		for (u32 s = 0; s < uStages; ++s)
			puc = PutStage(puc, rxRegs, rxRegs.m_axStage[s]);
	puc = Put(puc, rxRegs.m_axRegister, GX_MAX_TEVREG);
	puc = Put(puc, rxRegs.m_aaucSwap, GX_MAX_TEVSWAP);
	puc = Put(puc, &rxRegs.m_ucNumIndStages, 1);
	puc = Put(puc, rxRegs.m_axIndOrder, uInd);
	puc = Put(puc, rxRegs.m_axIndMtx, HOST_GX_NUM_IND_MTX);
	const u8 aucAlpha[5] = {rxRegs.m_ucAlphaComp0, rxRegs.m_ucAlphaRef0, rxRegs.m_ucAlphaOp, rxRegs.m_ucAlphaComp1, rxRegs.m_ucAlphaRef1};
	puc = Put(puc, aucAlpha, 5);
	const u32 uBytes = static_cast<u32>(puc - pucStart);
	const u32 uPadded = (uBytes + HASH_STEP - 1) / HASH_STEP * HASH_STEP;
	std::memset(puc, 0, uPadded - uBytes);
	return uPadded;
}

// Whether two register files give the same register part: the bytes BuildRegisters reads of them,
// the orders and stages of the stages they have and all that follows the stages, the same.
bool SameRegisterPart(const Host_GXTevRegs& rxA, const Host_GXTevRegs& rxB)
{
	if (rxA.m_ucNumStages != rxB.m_ucNumStages)
		return false;
	const u32 uStages = StagesOf(rxA);
	constexpr size_t uTail = offsetof(Host_GXTevRegs, m_axRegister);
	const u8* pucA = reinterpret_cast<const u8*>(&rxA);
	const u8* pucB = reinterpret_cast<const u8*>(&rxB);
	return !std::memcmp(rxA.m_axOrder, rxB.m_axOrder, sizeof(rxA.m_axOrder[0]) * uStages) &&
		   !std::memcmp(rxA.m_axStage, rxB.m_axStage, sizeof(rxA.m_axStage[0]) * uStages) &&
		   !std::memcmp(pucA + uTail, pucB + uTail, sizeof(Host_GXTevRegs) - uTail);
}

// The register parts seen, kept in sets of four by their hash, each set dropping the one it used
// longest ago. A part takes the number it was given while it stays; one seen again after it was
// dropped takes a new number (numbers are never given twice), so that two keys holding the same
// number were made from the same register part.
struct NumberedPart
{
	u64 m_uNumber;
	u64 m_uHash;
	u64 m_uLastUse; // 0: empty
	u32 m_uBytes;
	u8 m_auc[MAX_REGISTER_BYTES];
};
constexpr u32 PART_SETS = 16, PART_WAYS = 4; // sets: a power of two
NumberedPart s_aaxParts[PART_SETS][PART_WAYS];
u64 s_uPartNumbers = 0, s_uPartClock = 0;

u64 NumberOfPart(const u8* puc, u32 uBytes, u64 uHash)
{
	NumberedPart* axSet = s_aaxParts[uHash & (PART_SETS - 1)];
	u32 uOldest = 0;
	for (u32 w = 0; w < PART_WAYS; ++w)
	{
		NumberedPart& rxPart = axSet[w];
		if (rxPart.m_uLastUse && rxPart.m_uHash == uHash && rxPart.m_uBytes == uBytes && !std::memcmp(rxPart.m_auc, puc, uBytes))
		{
			rxPart.m_uLastUse = ++s_uPartClock;
			return rxPart.m_uNumber;
		}
		if (rxPart.m_uLastUse < axSet[uOldest].m_uLastUse)
			uOldest = w;
	}
	NumberedPart& rxNew = axSet[uOldest];
	rxNew.m_uNumber = ++s_uPartNumbers;
	rxNew.m_uHash = uHash;
	rxNew.m_uLastUse = ++s_uPartClock;
	rxNew.m_uBytes = uBytes;
	std::memcpy(rxNew.m_auc, puc, uBytes);
	return rxNew.m_uNumber;
}

// The number of the register part of the registers as they stand, as the last one found it from
// the registers it copies: a pass whose draws change only their textures finds the bytes it reads
// as they were and takes the number as it stands.
u64 RegisterPartNumber(const Host_GXTevProgram& rxProgram)
{
	struct Last
	{
		bool m_bValid = false;
		bool m_bReference = false;
		const Host_GXTevProgram* m_pxProgram = nullptr;
		Host_GXTevRegs m_xRegs;
		u64 m_uNumber = 0;
	};
	static Last s_xLast;
	const Host_GXTevRegs& rxRegs = TevRegs();
	const bool bReference = Host_GXReferencePath();
	if (s_xLast.m_bValid && s_xLast.m_pxProgram == &rxProgram && s_xLast.m_bReference == bReference && SameRegisterPart(s_xLast.m_xRegs, rxRegs))
		return s_xLast.m_uNumber;
	s_xLast.m_bValid = true;
	s_xLast.m_pxProgram = &rxProgram;
	s_xLast.m_bReference = bReference;
	std::memcpy(&s_xLast.m_xRegs, &rxRegs, sizeof(rxRegs)); // bytes and all, as compared
	alignas(8) u8 aucPart[MAX_REGISTER_BYTES + HASH_STEP];
	const u32 uBytes = BuildRegisters(rxProgram, bReference, s_xLast.m_xRegs, aucPart);
	u64 auHash[HASH_LANES];
	StartHash(auHash);
	HashSteps(aucPart, uBytes, auHash);
	s_xLast.m_uNumber = NumberOfPart(aucPart, uBytes, FoldHash(auHash, uBytes));
	return s_xLast.m_uNumber;
}

class ProgramKey
{
public:
	ProgramKey() = default;
	explicit ProgramKey(const Host_GXTevProgram& rxProgram)
	{
		const Host_GXTevRegs& rxRegs = TevRegs();
		const u64 uPart = RegisterPartNumber(rxProgram);
		u8* puc = Put(m_auc, &uPart, 1);
		const u32 uStages = StagesOf(rxRegs), uInd = IndStagesOf(rxRegs);
		for (u32 s = 0; s < uStages; ++s)
			puc = PutSamplerInputs(puc, MapOf(s) & 0xFF, rxRegs.m_axOrder[s].m_ucTexCoord);
		for (u32 k = 0; k < uInd; ++k)
			puc = PutSamplerInputs(puc, rxRegs.m_axIndOrder[k].m_ucTexMap, rxRegs.m_axIndOrder[k].m_ucTexCoord);
		m_uBytes = static_cast<u32>(puc - m_auc);
		u64 auHash[HASH_LANES];
		StartHash(auHash);
		HashSteps(m_auc, m_uBytes, auHash);
		m_uHash = FoldHash(auHash, m_uBytes);
	}

	bool operator==(const ProgramKey& rxOther) const
	{
		return m_uHash == rxOther.m_uHash && m_uBytes == rxOther.m_uBytes && !std::memcmp(m_auc, rxOther.m_auc, m_uBytes);
	}
	u64 Hash() const { return m_uHash; }
	// Copies the key's bytes only (the array holds room for the largest).
	void CopyTo(ProgramKey& rxTo) const
	{
		std::memcpy(rxTo.m_auc, m_auc, m_uBytes);
		rxTo.m_uBytes = m_uBytes;
		rxTo.m_uHash = m_uHash;
	}

private:
	static constexpr u32 SAMPLER_INPUT_BYTES = sizeof(GXTexObj) + sizeof(Host_GXTexCoordScale) + sizeof(void*) + sizeof(u64);
	static constexpr u32 MAX_BYTES = sizeof(u64) + (u32(GX_MAX_TEVSTAGE) + u32(GX_MAX_INDTEXSTAGE)) * SAMPLER_INPUT_BYTES + HASH_STEP;

	// What a sampler is resolved from (ResolveSampler): the texture object of its map and the scale of
	// its coordinate, each where it names one.
	static u8* PutSamplerInputs(u8* puc, u32 uMap, u32 uCoord)
	{
		static const GXTexObj s_xNoTexture = {};
		static const Host_GXTexCoordScale s_xNoScale = {};
		const GXTexObj& rxObj = uMap < HOST_GX_NUM_TEXMAPS ? g_xHostGX.m_xTex.m_axMap[uMap] : s_xNoTexture;
		puc = Put(puc, &rxObj, 1);
		puc = Put(puc, CoordValid(uCoord) ? &g_xHostGX.m_xTex.m_axScale[uCoord] : &s_xNoScale, 1);
		const Host_GXTexture* pxTexture = Host_GXTexCacheGet(rxObj);
		const u64 uUniform = pxTexture && pxTexture->m_bUniform ? (u64(1) << 32) | pxTexture->m_uUniform : 0;
		puc = Put(puc, &pxTexture, 1);
		return Put(puc, &uUniform, 1);
	}

	// The hash and size first, beside the first bytes: a lookup that compares a kept key starts on
	// the line the bytes start on.
	u64 m_uHash = 0;
	u32 m_uBytes = 0;
	alignas(8) u8 m_auc[MAX_BYTES];
};

void CopyFast(const Host_GXTevFastProgram& rxFrom, Host_GXTevFastProgram& rxTo)
{
	rxTo.m_uNumStages = rxFrom.m_uNumStages;
	std::memcpy(rxTo.m_axStages, rxFrom.m_axStages, sizeof(rxFrom.m_axStages[0]) * rxFrom.m_uNumStages);
	std::memcpy(rxTo.m_axInd, rxFrom.m_axInd, sizeof(rxFrom.m_axInd));
	rxTo.m_uNumCoordSets = rxFrom.m_uNumCoordSets;
	std::memcpy(rxTo.m_axCoordSets, rxFrom.m_axCoordSets, sizeof(rxFrom.m_axCoordSets[0]) * rxFrom.m_uNumCoordSets);
	rxTo.m_uRasChannels = rxFrom.m_uRasChannels;
	std::memcpy(rxTo.m_apsOut, rxFrom.m_apsOut, sizeof(rxFrom.m_apsOut));
	rxTo.m_iWhiteRas = rxFrom.m_iWhiteRas;
	std::memcpy(rxTo.m_apsWhiteOut, rxFrom.m_apsWhiteOut, sizeof(rxFrom.m_apsWhiteOut));
	std::memcpy(rxTo.m_apsWhiteTest, rxFrom.m_apsWhiteTest, sizeof(rxFrom.m_apsWhiteTest));
	rxTo.m_bUniformTextures = rxFrom.m_bUniformTextures;
	rxTo.m_bStraightTexels = rxFrom.m_bStraightTexels;
	rxTo.m_bWhiteStraightTexels = rxFrom.m_bWhiteStraightTexels;
}

struct KeptProgram
{
	ProgramKey m_xKey;
	u64 m_uLastUse = 0; // 0: empty
	u32 m_uConstStarts = 0;
	u32 m_uNeed = 0;
	s32 m_iPassChannel = -1;
	bool m_bAlphaAlwaysPasses = false;
	u8 m_aucAlphaPass[256] = {};
	bool m_abStageSamples[GX_MAX_TEVSTAGE] = {};
	Host_GXSampler m_axStageSampler[GX_MAX_TEVSTAGE] = {};
	Host_GXSampler m_axIndSampler[GX_MAX_INDTEXSTAGE] = {};
	Host_GXTevFastProgram m_xFast{};

	// The samplers of the stages and indirect stages the registers have.
	static u32 Stages() { return StagesOf(TevRegs()); }
	static u32 IndStages() { return IndStagesOf(TevRegs()); }

	void Restore(Host_GXTevProgram& rxProgram) const
	{
		std::copy_n(m_abStageSamples, Stages(), rxProgram.m_abStageSamples);
		std::copy_n(m_axStageSampler, Stages(), rxProgram.m_axStageSampler);
		std::copy_n(m_axIndSampler, IndStages(), rxProgram.m_axIndSampler);
		rxProgram.m_uNeed = m_uNeed;
		rxProgram.m_iPassChannel = m_iPassChannel;
		// A table where every alpha passes is all ones, as the program's is when it says so.
		if (!m_bAlphaAlwaysPasses || !rxProgram.m_bAlphaAlwaysPasses)
			std::memcpy(rxProgram.m_aucAlphaPass, m_aucAlphaPass, sizeof(m_aucAlphaPass));
		rxProgram.m_bAlphaAlwaysPasses = m_bAlphaAlwaysPasses;
		g_pxHostGXTevFast = &m_xFast;
	}
};

// Kept in sets of four by their key's hash, each set dropping the one it used longest ago. A kept
// program takes some 48 KB, most of it never touched (room for every stage and sampler), so the
// lookup reads each way's hash, last use and constant-table start from a small table of their own
// and touches the program only where the hash matches.
constexpr u32 KEPT_SETS = 128, KEPT_WAYS = 4; // sets: a power of two
// Each way's program is made on the heap the first time the way keeps one, so that the ways never
// used (most of some 7 MB) cost nothing: no pages written before main, and none for the sanitizer
// build's leak checker to read at every exit, as it reads all of the static data. The programs hold
// pointers to texels on the heap, so they stay where that checker looks. They last as long as the
// process, made by the host's own allocator: the game's operator new would take them from its memory.
KeptProgram* s_aapxKept[KEPT_SETS][KEPT_WAYS];

KeptProgram& MakeKept()
{
	constexpr size_t uBytes = (sizeof(KeptProgram) + alignof(KeptProgram) - 1) / alignof(KeptProgram) * alignof(KeptProgram);
	void* p = std::aligned_alloc(alignof(KeptProgram), uBytes);
	if (!p)
		OSPanic(__FILE__, __LINE__, "no room for a kept shader program\n");
	return *std::construct_at(static_cast<KeptProgram*>(p));
}

struct KeptWay
{
	u64 m_uHash;
	u64 m_uLastUse; // 0: empty
	u32 m_uConstStarts;
};
KeptWay s_aaxKeptWays[KEPT_SETS][KEPT_WAYS];
u64 s_uKeptClock = 0;

u32 SetOf(const ProgramKey& rxKey) { return static_cast<u32>(rxKey.Hash() & (KEPT_SETS - 1)); }

const KeptProgram* FindKept(const ProgramKey& rxKey)
{
	const u32 uConstStarts = Host_GXTevRegisters::ConstStarts();
	const u32 uSet = SetOf(rxKey);
	for (u32 w = 0; w < KEPT_WAYS; ++w)
	{
		KeptWay& rxWay = s_aaxKeptWays[uSet][w];
		if (rxWay.m_uLastUse && rxWay.m_uHash == rxKey.Hash() && rxWay.m_uConstStarts == uConstStarts && s_aapxKept[uSet][w]->m_xKey == rxKey)
		{
			rxWay.m_uLastUse = s_aapxKept[uSet][w]->m_uLastUse = ++s_uKeptClock;
			return s_aapxKept[uSet][w];
		}
	}
	return nullptr;
}

// Keeps the program just built in place of the one of its set used longest ago.
const KeptProgram& Keep(const ProgramKey& rxKey, const Host_GXTevProgram& rxProgram)
{
	const u32 uSet = SetOf(rxKey);
	u32 uOldest = 0;
	for (u32 w = 1; w < KEPT_WAYS; ++w)
		if (s_aaxKeptWays[uSet][w].m_uLastUse < s_aaxKeptWays[uSet][uOldest].m_uLastUse)
			uOldest = w;
	KeptProgram*& rpxKept = s_aapxKept[uSet][uOldest];
	if (!rpxKept)
		rpxKept = &MakeKept();
	KeptProgram& rxKept = *rpxKept;
	rxKey.CopyTo(rxKept.m_xKey);
	rxKept.m_uLastUse = ++s_uKeptClock;
	rxKept.m_uConstStarts = Host_GXTevRegisters::ConstStarts();
	s_aaxKeptWays[uSet][uOldest] = KeptWay{rxKey.Hash(), rxKept.m_uLastUse, rxKept.m_uConstStarts};
	rxKept.m_uNeed = rxProgram.m_uNeed;
	rxKept.m_iPassChannel = rxProgram.m_iPassChannel;
	rxKept.m_bAlphaAlwaysPasses = rxProgram.m_bAlphaAlwaysPasses;
	std::memcpy(rxKept.m_aucAlphaPass, rxProgram.m_aucAlphaPass, sizeof(rxKept.m_aucAlphaPass));
	std::copy_n(rxProgram.m_abStageSamples, KeptProgram::Stages(), rxKept.m_abStageSamples);
	std::copy_n(rxProgram.m_axStageSampler, KeptProgram::Stages(), rxKept.m_axStageSampler);
	std::copy_n(rxProgram.m_axIndSampler, KeptProgram::IndStages(), rxKept.m_axIndSampler);
	CopyFast(g_xHostGXTevFast, rxKept.m_xFast);
	return rxKept;
}
} // namespace

s32 Host_GXTevRasChannel(u32 uChannel)
{
	switch (uChannel)
	{
	case GX_COLOR0:
	case GX_ALPHA0:
	case GX_COLOR0A0: return 0;
	case GX_COLOR1:
	case GX_ALPHA1:
	case GX_COLOR1A1: return 1;
	case GX_ALPHA_BUMP: return -2;
	case GX_ALPHA_BUMPN: return -3;
	default: return -1;
	}
}

Host_GXTevInd Host_GXTevIndOf(const Host_GXTevIndirect& rxInd, const Host_GXTevRegs& rxRegs)
{
	static const s32 s_aiMask[4] = {255, 31, 15, 7};
	static const s32 s_aiAlphaMask[4] = {0xF8, 0xE0, 0xF0, 0xF8};
	Host_GXTevInd xInd{};
	const u32 uFormat = rxInd.m_ucFormat & 3;
	xInd.m_bActive = rxInd.m_ucMtx >= GX_ITM_0 && rxInd.m_ucMtx <= GX_ITM_2;
	xInd.m_iIndStage = rxInd.m_ucIndStage < rxRegs.m_ucNumIndStages ? rxInd.m_ucIndStage : -1;
	xInd.m_iMask = s_aiMask[uFormat];
	for (u32 k = 0; k < 3; ++k)
		xInd.m_aiBias[k] = (rxInd.m_ucBias & (1u << k)) ? (uFormat == GX_ITF_8 ? -128 : 1) : 0;
	if (xInd.m_bActive)
	{
		const Host_GXIndMtx& rxMtx = rxRegs.m_axIndMtx[rxInd.m_ucMtx - GX_ITM_0];
		for (u32 r = 0; r < 2; ++r)
			for (u32 c = 0; c < 3; ++c)
			{
				const f32 f = std::floor(rxMtx.m_aafM[r][c] * 1024.0f + 0.5f);
				xInd.m_aaiM[r][c] = f < -1024.0f ? -1024 : (f > 1023.0f ? 1023 : static_cast<s32>(f));
			}
		// Exponents -17..46; past 40 every offset but zero saturates anyway, and the products stay
		// inside 64 bits.
		xInd.m_iShift = (rxMtx.m_cScaleExp < -17 ? -17 : (rxMtx.m_cScaleExp > 42 ? 42 : rxMtx.m_cScaleExp)) - 2;
	}
	auto WrapMask = [](u32 uWrap) { return uWrap == GX_ITW_OFF ? -1 : (uWrap >= GX_ITW_0 ? 0 : ((256 >> (uWrap - 1)) << 8) - 1); };
	xInd.m_iWrapMaskS = WrapMask(rxInd.m_ucWrapS);
	xInd.m_iWrapMaskT = WrapMask(rxInd.m_ucWrapT);
	xInd.m_bAddPrev = rxInd.m_ucAddPrev != 0;
	xInd.m_iAlphaComponent = rxInd.m_ucAlpha == GX_ITBA_OFF ? -1 : static_cast<s32>(rxInd.m_ucAlpha) - 1;
	xInd.m_iAlphaMask = s_aiAlphaMask[uFormat];
	return xInd;
}

void Host_GXTevBuild(Host_GXTevProgram& rxProgram)
{
	// The key of the program in place (the one last built or taken, which the program object and the
	// span evaluator's program hold), as its kept program holds it (a kept program's key changes only
	// where another is kept in its place, which then is the one in place): a draw whose state changed
	// back to it, or not at all (a texture object or palette loaded again, the same descriptor set
	// again), keeps it as it stands.
	static const ProgramKey* s_pxInPlace = nullptr;
	Host_GXSamplerBeginDraw();
	Host_GXTexCacheBeginUse(); // the key's lookups belong to the draw
	const ProgramKey xKey(rxProgram);
	if (s_pxInPlace && xKey == *s_pxInPlace)
		return;
	if (const KeptProgram* pxKept = FindKept(xKey))
	{
		s_pxInPlace = &pxKept->m_xKey;
		return pxKept->Restore(rxProgram);
	}
	ResolveSamplers(rxProgram);
	u32 uNeed = 0;
	BuildFast(rxProgram, uNeed);
	g_pxHostGXTevFast = &g_xHostGXTevFast;
	rxProgram.m_iPassChannel = PassChannel();
	rxProgram.m_uNeed = uNeed;
	rxProgram.m_bAlphaAlwaysPasses = AlphaPassTable(TevRegs(), rxProgram.m_aucAlphaPass);
	// Kept under the textures as the build leaves them.
	s_pxInPlace = &Keep(ProgramKey(rxProgram), rxProgram).m_xKey;
}

const u32* Host_GXTevRun(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puScratch)
{
	if (rxProgram.m_iPassChannel >= 0)
		return rxSpan.m_aauColour[rxProgram.m_iPassChannel];
	Host_GXTevRunFast(rxSpan, puScratch);
	return puScratch;
}

const s16* const* Host_GXTevRunChannels(const Host_GXTevProgram&, const Host_GXSpan& rxSpan) { return Host_GXTevRunPlanar(rxSpan); }

const s16* const* Host_GXTevRunChannelsOrTexels(const Host_GXTevProgram&, const Host_GXSpan& rxSpan, const u32** ppuTexels)
{
	return Host_GXTevRunPlanarOrTexels(rxSpan, ppuTexels);
}

bool Host_GXTevSpanIsUniform(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan)
{
	if (rxProgram.m_iPassChannel >= 0)
		return (rxSpan.m_uFlatColours >> rxProgram.m_iPassChannel) & 1;
	return Host_GXTevSpanIsUniform(rxSpan);
}
