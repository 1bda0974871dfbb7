#include <cmath>
#include <cstring>

#include "Host/GX/Host_GXTevFast.h"
#include "Host/GX/Host_GXTevStage.h"

// Builds the span evaluator's program from the TEV registers. Register values are tracked as the
// array that holds each channel: a constant array (the start values of GXSetTevColor) until a stage
// writes the channel, then an array of the pool that the channel owns. A half-stage writes its
// channels in place, except where the channel is still a constant, or where the stage's alpha
// compare reads the colour the colour half is writing (it must see the old value): then it takes a
// fresh array, and the old one returns to the pool after the stage.
namespace
{
struct Slot
{
	const s16* m_ps;
	s32 m_iPool; // -1: a constant array
};

struct Builder
{
	Slot m_aaxReg[GX_MAX_TEVREG][4];
	bool m_abPoolUsed[HOST_GX_TEV_POOL];
	s32 m_aiRelease[8]; // pool arrays freed at the end of the stage
	u32 m_uNumRelease;
};

s32 s_aiConstValue[HOST_GX_TEV_CONSTS];
u32 s_uNumConst = 0;

Host_GXTevBuffers& Buffers() { return g_xHostGXTevBuffers; }
const Host_GXTevRegs& TevRegs() { return g_xHostGX.m_xTev; }

// An array of the span holding one value: found among those made before, or filled now. The table
// starts over at the beginning of a build once it is half full, so one build always finds room.
const s16* Const(s32 iValue)
{
	for (u32 i = 0; i < s_uNumConst; ++i)
		if (s_aiConstValue[i] == iValue)
			return Buffers().m_aasConst[i];
	s16* ps = Buffers().m_aasConst[s_uNumConst];
	s_aiConstValue[s_uNumConst++] = iValue;
	for (s32 i = 0; i < HOST_GX_SPAN_MAX; ++i)
		ps[i] = static_cast<s16>(iValue);
	return ps;
}

s32 TakePool(Builder& rxBuilder)
{
	for (u32 i = 0; i < HOST_GX_TEV_POOL; ++i)
		if (!rxBuilder.m_abPoolUsed[i])
		{
			rxBuilder.m_abPoolUsed[i] = true;
			return static_cast<s32>(i);
		}
	return -1; // cannot happen: 16 channels live, at most 4 new a stage
}

s16* Writable(Builder& rxBuilder, u32 uReg, u32 uChannel, bool bFresh)
{
	Slot& rxSlot = rxBuilder.m_aaxReg[uReg][uChannel];
	if (rxSlot.m_iPool >= 0 && !bFresh)
		return Buffers().m_aasPool[rxSlot.m_iPool];
	if (rxSlot.m_iPool >= 0)
		rxBuilder.m_aiRelease[rxBuilder.m_uNumRelease++] = rxSlot.m_iPool;
	rxSlot.m_iPool = TakePool(rxBuilder);
	rxSlot.m_ps = Buffers().m_aasPool[rxSlot.m_iPool];
	return Buffers().m_aasPool[rxSlot.m_iPool];
}

void EndStage(Builder& rxBuilder)
{
	for (u32 i = 0; i < rxBuilder.m_uNumRelease; ++i)
		rxBuilder.m_abPoolUsed[rxBuilder.m_aiRelease[i]] = false;
	rxBuilder.m_uNumRelease = 0;
}

void StartRegisters(Builder& rxBuilder)
{
	std::memset(&rxBuilder, 0, sizeof(rxBuilder));
	for (u32 r = 0; r < GX_MAX_TEVREG; ++r)
	{
		const GXColorS10& rxStart = TevRegs().m_axRegister[r];
		const s32 aiValue[4] = {rxStart.r, rxStart.g, rxStart.b, rxStart.a};
		for (u32 c = 0; c < 4; ++c)
			rxBuilder.m_aaxReg[r][c] = Slot{Const(aiValue[c]), -1};
	}
}

// What a stage reads besides the registers: its sample and rasterised colour through their swap
// tables, its konst colour and alpha.
struct StageSources
{
	const s16* m_apsTex[4];
	const s16* m_apsRas[4];
	const s16* m_apsKonst[4];
};

StageSources Sources(u32 uStage, s32 iRas, bool bSamples)
{
	const Host_GXTevRegs& rxRegs = TevRegs();
	const Host_GXTevStageRegs& rxStage = rxRegs.m_axStage[uStage];
	const u8* pucTexSwap = rxRegs.m_aaucSwap[rxStage.m_ucTexSwap];
	const u8* pucRasSwap = rxRegs.m_aaucSwap[rxStage.m_ucRasSwap];
	StageSources xSources;
	s32 aiKonst[3];
	Host_GXKonstColour(rxStage.m_ucKColourSel, rxRegs.m_axKonst, aiKonst);
	for (u32 c = 0; c < 4; ++c)
	{
		xSources.m_apsTex[c] = bSamples ? Buffers().m_aasTex[pucTexSwap[c]] : Const(0);
		xSources.m_apsRas[c] = iRas >= 0 ? Buffers().m_aaasRas[iRas][pucRasSwap[c]] : Const(0);
		xSources.m_apsKonst[c] = Const(c < 3 ? aiKonst[c] : Host_GXKonstAlpha(rxStage.m_ucKAlphaSel, rxRegs.m_axKonst));
	}
	if (iRas <= -2)
		xSources.m_apsRas[3] = Buffers().m_asBump;
	return xSources;
}

const s16* ColourArg(const Builder& rxBuilder, const StageSources& rxSources, u32 uArg, u32 uChannel)
{
	switch (uArg)
	{
	case GX_CC_CPREV:
	case GX_CC_C0:
	case GX_CC_C1:
	case GX_CC_C2: return rxBuilder.m_aaxReg[uArg / 2][uChannel].m_ps;
	case GX_CC_APREV:
	case GX_CC_A0:
	case GX_CC_A1:
	case GX_CC_A2: return rxBuilder.m_aaxReg[uArg / 2][3].m_ps;
	case GX_CC_TEXC: return rxSources.m_apsTex[uChannel];
	case GX_CC_TEXA: return rxSources.m_apsTex[3];
	case GX_CC_RASC: return rxSources.m_apsRas[uChannel];
	case GX_CC_RASA: return rxSources.m_apsRas[3];
	case GX_CC_ONE: return Const(255);
	case GX_CC_HALF: return Const(128);
	case GX_CC_KONST: return rxSources.m_apsKonst[uChannel];
	default: return Const(0);
	}
}

const s16* AlphaArg(const Builder& rxBuilder, const StageSources& rxSources, u32 uArg)
{
	switch (uArg)
	{
	case GX_CA_APREV:
	case GX_CA_A0:
	case GX_CA_A1:
	case GX_CA_A2: return rxBuilder.m_aaxReg[uArg][3].m_ps;
	case GX_CA_TEXA: return rxSources.m_apsTex[3];
	case GX_CA_RASA: return rxSources.m_apsRas[3];
	case GX_CA_KONST: return rxSources.m_apsKonst[3];
	default: return Const(0);
	}
}

bool IsAlphaColourCompare(u32 uOp) { return Host_GXTevIsCompare(uOp) && Host_GXTevCompareKind(uOp) != HOST_GX_CMP_RGB8; }

// The colour half must not write in place when the alpha half compares colours and one of its
// colour inputs a, b is the register the colour half writes.
bool ColourNeedsFresh(const Host_GXTevStageRegs& rxStage)
{
	if (!IsAlphaColourCompare(rxStage.m_xAlpha.m_ucOp))
		return false;
	for (u32 k = 0; k < 2; ++k)
	{
		const u32 uArg = rxStage.m_xColour.m_aucIn[k];
		if (uArg <= GX_CC_A2 && uArg / 2 == rxStage.m_xColour.m_ucDest)
			return true;
	}
	return false;
}

void BuildHalves(Builder& rxBuilder, u32 uStage, s32 iRas, Host_GXTevFastStage& rxFast)
{
	const Host_GXTevStageRegs& rxStage = TevRegs().m_axStage[uStage];
	const StageSources xSources = Sources(uStage, iRas, rxFast.m_bSample);
	Host_GXTevFastHalf& rxColour = rxFast.m_xColour;
	Host_GXTevFastHalf& rxAlpha = rxFast.m_xAlpha;
	for (u32 k = 0; k < 4; ++k)
	{
		for (u32 c = 0; c < 3; ++c)
			rxColour.m_apsIn[k][c] = ColourArg(rxBuilder, xSources, rxStage.m_xColour.m_aucIn[k], c);
		rxAlpha.m_apsIn[k][0] = rxAlpha.m_apsIn[k][1] = rxAlpha.m_apsIn[k][2] = AlphaArg(rxBuilder, xSources, rxStage.m_xAlpha.m_aucIn[k]);
	}
	for (u32 k = 0; k < 2; ++k)
		for (u32 c = 0; c < 3; ++c)
			rxAlpha.m_apsCompare[k][c] = rxColour.m_apsIn[k][c];
	const bool bFresh = ColourNeedsFresh(rxStage);
	for (u32 c = 0; c < 3; ++c)
		rxColour.m_apsOut[c] = Writable(rxBuilder, rxStage.m_xColour.m_ucDest, c, bFresh);
	rxAlpha.m_apsOut[0] = rxAlpha.m_apsOut[1] = rxAlpha.m_apsOut[2] = Writable(rxBuilder, rxStage.m_xAlpha.m_ucDest, 3, false);
	rxColour.m_xLerp = Host_GXTevLerpOf(rxStage.m_xColour);
	rxAlpha.m_xLerp = Host_GXTevLerpOf(rxStage.m_xAlpha);
	rxColour.m_pfnKernel = Host_GXTevColourKernel(rxStage.m_xColour.m_ucOp);
	rxAlpha.m_pfnKernel = Host_GXTevAlphaKernel(rxStage.m_xAlpha.m_ucOp);
	EndStage(rxBuilder);
}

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

// Where a stage's coordinate comes from and what it needs of the span.
void BuildCoords(const Host_GXTevProgram& rxProgram, u32 uStage, Host_GXTevFastStage& rxFast, u32& ruNeed)
{
	const Host_GXTevRegs& rxRegs = TevRegs();
	const u32 uCoord = rxRegs.m_axOrder[uStage].m_ucTexCoord;
	rxFast.m_xInd = Host_GXTevIndOf(rxRegs.m_axStage[uStage].m_xInd, rxRegs);
	rxFast.m_xInd.m_bAddPrev = rxFast.m_xInd.m_bAddPrev && uStage > 0;
	const bool bNextAdds = uStage + 1 < rxRegs.m_ucNumStages && rxRegs.m_axStage[uStage + 1].m_xInd.m_ucAddPrev;
	rxFast.m_bSample = rxProgram.m_abStageSamples[uStage];
	rxFast.m_bCoords = rxFast.m_bSample || bNextAdds;
	rxFast.m_iCoord = CoordValid(uCoord) ? static_cast<s32>(uCoord) : -1;
	rxFast.m_pxSampler = &rxProgram.m_axStageSampler[uStage];
	rxFast.m_bLod = rxFast.m_bSample && rxFast.m_iCoord >= 0 && rxFast.m_pxSampler->m_bNeedsLod;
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
	const Host_GXIndOrder& rxOrder = TevRegs().m_axIndOrder[rxInd.m_iIndStage];
	rxFast.m_bUsed = true;
	rxFast.m_iCoord = CoordValid(rxOrder.m_ucTexCoord) ? rxOrder.m_ucTexCoord : -1;
	rxFast.m_uShiftS = rxOrder.m_ucScaleS;
	rxFast.m_uShiftT = rxOrder.m_ucScaleT;
	rxFast.m_pxSampler = &rxProgram.m_axIndSampler[rxInd.m_iIndStage];
	if (rxFast.m_iCoord >= 0)
		ruNeed |= HOST_GX_NEED_TEX0 << rxFast.m_iCoord;
}

void BuildFast(const Host_GXTevProgram& rxProgram, u32& ruNeed)
{
	Host_GXTevFastProgram& rxFast = g_xHostGXTevFast;
	std::memset(&rxFast, 0, sizeof(rxFast));
	if (s_uNumConst > HOST_GX_TEV_CONSTS / 2)
		s_uNumConst = 0;
	Builder xBuilder;
	StartRegisters(xBuilder);
	const Host_GXTevRegs& rxRegs = TevRegs();
	rxFast.m_uNumStages = rxRegs.m_ucNumStages;
	for (u32 s = 0; s < rxFast.m_uNumStages; ++s)
	{
		Host_GXTevFastStage& rxStage = rxFast.m_axStages[s];
		BuildCoords(rxProgram, s, rxStage, ruNeed);
		const s32 iRas = Host_GXTevRasChannel(rxRegs.m_axOrder[s].m_ucChannel);
		rxStage.m_iBump = iRas == -2 ? 1 : (iRas == -3 ? 2 : 0);
		if (iRas >= 0 && ReadsRas(rxRegs.m_axStage[s]))
		{
			rxFast.m_uRasChannels |= 1u << iRas;
			ruNeed |= HOST_GX_NEED_COLOUR0 << iRas;
		}
		UseIndirect(rxProgram, rxStage.m_xInd, ruNeed);
		BuildHalves(xBuilder, s, iRas, rxStage);
	}
	for (u32 c = 0; c < 4; ++c)
		rxFast.m_apsOut[c] = xBuilder.m_aaxReg[GX_TEVPREV][c].m_ps;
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

bool AlphaPasses(const Host_GXTevRegs& rxRegs, u32 uAlpha)
{
	const bool b0 = Host_GXCompare(rxRegs.m_ucAlphaComp0, uAlpha, rxRegs.m_ucAlphaRef0);
	const bool b1 = Host_GXCompare(rxRegs.m_ucAlphaComp1, uAlpha, rxRegs.m_ucAlphaRef1);
	switch (rxRegs.m_ucAlphaOp)
	{
	case GX_AOP_AND: return b0 && b1;
	case GX_AOP_OR: return b0 || b1;
	case GX_AOP_XOR: return b0 != b1;
	default: return b0 == b1;
	}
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
		xInd.m_iShift = (rxMtx.m_cScaleExp < -17 ? -17 : (rxMtx.m_cScaleExp > 46 ? 46 : rxMtx.m_cScaleExp)) - 2;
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
	Host_GXTexCacheBeginUse();
	ResolveSamplers(rxProgram);
	u32 uNeed = 0;
	BuildFast(rxProgram, uNeed);
	rxProgram.m_iPassChannel = PassChannel();
	rxProgram.m_uNeed = uNeed;
	const Host_GXTevRegs& rxRegs = TevRegs();
	bool bAlways = true;
	for (u32 a = 0; a < 256; ++a)
	{
		rxProgram.m_aucAlphaPass[a] = AlphaPasses(rxRegs, a) ? 1 : 0;
		bAlways = bAlways && rxProgram.m_aucAlphaPass[a];
	}
	rxProgram.m_bAlphaAlwaysPasses = bAlways;
}

const u32* Host_GXTevRun(const Host_GXTevProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puScratch)
{
	if (rxProgram.m_iPassChannel >= 0)
		return rxSpan.m_aauColour[rxProgram.m_iPassChannel];
	Host_GXTevRunFast(rxSpan, puScratch);
	return puScratch;
}
