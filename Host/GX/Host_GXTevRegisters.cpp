#include "Host/GX/Host_GXTevRegisters.h"

#include <cassert>
#include <cstring>

#include "Host/GX/Host_GXColour.h"

namespace
{
s32 s_aiConstValue[HOST_GX_TEV_CONSTS];
u32 s_uNumConst = 0;
u32 s_uConstStarts = 0;

Host_GXTevBuffers& Buffers() { return g_xHostGXTevBuffers; }
const Host_GXTevRegs& TevRegs() { return g_xHostGX.m_xTev; }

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

constexpr u32 FOLD_COMPUTE = 0, FOLD_CONSTANT = 1, FOLD_SHARE = 2, FOLD_COPY = 3;
} // namespace

// What a stage reads besides the registers: its sample and rasterised colour through their swap
// tables, its konst colour and alpha.
struct Host_GXTevRegisters::StageSources
{
	Source m_axTex[4];
	Source m_axRas[4];
	Source m_axKonst[4];
};

// Constant arrays are found among those made before, or filled now. The table starts over at the
// beginning of a build once one more build's worth might not fit, so a build always finds room.
const s16* Host_GXTevRegisters::Const(s32 iValue)
{
	for (u32 i = 0; i < s_uNumConst; ++i)
		if (s_aiConstValue[i] == iValue)
			return Buffers().m_aasConst[i];
	assert(s_uNumConst < HOST_GX_TEV_CONSTS);
	s16* ps = Buffers().m_aasConst[s_uNumConst];
	s_aiConstValue[s_uNumConst++] = iValue;
	for (s32 i = 0; i < HOST_GX_SPAN_MAX; ++i)
		ps[i] = static_cast<s16>(iValue);
	return ps;
}

Host_GXTevRegisters::Source Host_GXTevRegisters::ConstSource(s32 iValue)
{
	Source xSource{Const(iValue), -1, iValue >= 0 && iValue <= 255, false};
	xSource.m_bConst = true;
	xSource.m_iValue = iValue;
	return xSource;
}

u32 Host_GXTevRegisters::ConstStarts() { return s_uConstStarts; }

u32 Host_GXTevRegisters::TexChannels(u32 uStage)
{
	const Host_GXTevStageRegs& rxStage = TevRegs().m_axStage[uStage];
	const u8* pucSwap = TevRegs().m_aaucSwap[rxStage.m_ucTexSwap];
	u32 uMask = 0;
	for (u32 k = 0; k < 4; ++k)
	{
		const u32 uC = rxStage.m_xColour.m_aucIn[k];
		if (uC == GX_CC_TEXC)
			uMask |= (1u << pucSwap[0]) | (1u << pucSwap[1]) | (1u << pucSwap[2]);
		if (uC == GX_CC_TEXA || rxStage.m_xAlpha.m_aucIn[k] == GX_CA_TEXA)
			uMask |= 1u << pucSwap[3];
	}
	return uMask;
}

void Host_GXTevRegisters::Start()
{
	if (s_uNumConst > HOST_GX_TEV_CONSTS - HOST_GX_TEV_CONSTS_PER_BUILD)
	{
		s_uNumConst = 0;
		++s_uConstStarts;
	}
	std::memset(m_aucRefs, 0, sizeof(m_aucRefs));
	m_uNumRelease = 0;
	for (u32 r = 0; r < GX_MAX_TEVREG; ++r)
	{
		const GXColorS10& rxStart = TevRegs().m_axRegister[r];
		const s32 aiValue[4] = {rxStart.r, rxStart.g, rxStart.b, rxStart.a};
		for (u32 c = 0; c < 4; ++c)
			m_aaxSlot[r][c] = ConstSource(aiValue[c]);
	}
}

Host_GXTevRegisters::StageSources Host_GXTevRegisters::Sources(u32 uStage, s32 iRas, bool bSampleStays, bool bBumpStays,
															  const Host_GXTevFastStage& rxFast) const
{
	const bool bSamples = rxFast.m_bSample;
	const Host_GXTevRegs& rxRegs = TevRegs();
	const Host_GXTevStageRegs& rxStage = rxRegs.m_axStage[uStage];
	const u8* pucTexSwap = rxRegs.m_aaucSwap[rxStage.m_ucTexSwap];
	const u8* pucRasSwap = rxRegs.m_aaucSwap[rxStage.m_ucRasSwap];
	StageSources xSources;
	s32 aiKonst[3];
	Host_GXKonstColour(rxStage.m_ucKColourSel, rxRegs.m_axKonst, aiKonst);
	const Source xZero = ConstSource(0);
	// The kept sample's arrays are written by their stage alone, before any stage reads them.
	const bool bKept = rxFast.m_bKeepSample || rxFast.m_bReadsKept;
	s16(*const aasSample)[HOST_GX_SPAN_MAX] = bKept ? Buffers().m_aasKeptTex : Buffers().m_aasTex;
	for (u32 c = 0; c < 4; ++c)
	{
		xSources.m_axTex[c] = !bSamples				 ? xZero
							  : rxFast.m_bUniformSample ? ConstSource(s32(Host_GXChannel(rxFast.m_pxSampler->m_uUniform, pucTexSwap[c])))
														: Source{aasSample[pucTexSwap[c]], -1, true, !bKept && !bSampleStays};
		xSources.m_axRas[c] = iRas >= 0 ? Source{g_aaasHostGXRasColour[iRas][pucRasSwap[c]], -1, true, false, false, 0, true} : xZero;
		const s32 iKonst = c < 3 ? aiKonst[c] : Host_GXKonstAlpha(rxStage.m_ucKAlphaSel, rxRegs.m_axKonst);
		xSources.m_axKonst[c] = ConstSource(iKonst);
	}
	if (iRas <= -2)
		xSources.m_axRas[3] = Source{Buffers().m_asBump, -1, true, !bBumpStays};
	return xSources;
}

Host_GXTevRegisters::Source Host_GXTevRegisters::ColourArg(const StageSources& rxSources, u32 uArg, u32 uChannel) const
{
	switch (uArg)
	{
	case GX_CC_CPREV:
	case GX_CC_C0:
	case GX_CC_C1:
	case GX_CC_C2: return m_aaxSlot[uArg / 2][uChannel];
	case GX_CC_APREV:
	case GX_CC_A0:
	case GX_CC_A1:
	case GX_CC_A2: return m_aaxSlot[uArg / 2][3];
	case GX_CC_TEXC: return rxSources.m_axTex[uChannel];
	case GX_CC_TEXA: return rxSources.m_axTex[3];
	case GX_CC_RASC: return rxSources.m_axRas[uChannel];
	case GX_CC_RASA: return rxSources.m_axRas[3];
	case GX_CC_ONE: return ConstSource(255);
	case GX_CC_HALF: return ConstSource(128);
	case GX_CC_KONST: return rxSources.m_axKonst[uChannel];
	default: return ConstSource(0);
	}
}

Host_GXTevRegisters::Source Host_GXTevRegisters::AlphaArg(const StageSources& rxSources, u32 uArg) const
{
	switch (uArg)
	{
	case GX_CA_APREV:
	case GX_CA_A0:
	case GX_CA_A1:
	case GX_CA_A2: return m_aaxSlot[uArg][3];
	case GX_CA_TEXA: return rxSources.m_axTex[3];
	case GX_CA_RASA: return rxSources.m_axRas[3];
	case GX_CA_KONST: return rxSources.m_axKonst[3];
	default: return ConstSource(0);
	}
}

// One channel of an add or subtract: c decides which of a and b count (a counts unless c is 255, b
// unless c is 0); with everything that counts constant, the result is; with nothing added, d passes
// (unchanged where a clamp cannot change it); with d zero and a plain add, the one input that counts
// passes where it lies in 0..255.
Host_GXTevRegisters::Fold Host_GXTevRegisters::FoldLerp(const Host_GXTevHalf& rxHalf, const Source* const* apxIn)
{
	const Source &rxA = *apxIn[0], &rxB = *apxIn[1], &rxC = *apxIn[2], &rxD = *apxIn[3];
	const Host_GXTevLerp xLerp = Host_GXTevLerpOf(rxHalf);
	const bool bA = !rxC.m_bConst || (rxC.m_iValue & 255) != 255, bB = !rxC.m_bConst || (rxC.m_iValue & 255) != 0;
	const bool bNoA = !bA || (rxA.m_bConst && (rxA.m_iValue & 255) == 0), bNoB = !bB || (rxB.m_bConst && (rxB.m_iValue & 255) == 0);
	const bool bPlain = rxHalf.m_ucBias == GX_TB_ZERO && rxHalf.m_ucScale == GX_CS_SCALE_1;
	if ((!bA || rxA.m_bConst) && (!bB || rxB.m_bConst) && rxC.m_bConst && rxD.m_bConst)
		return Fold{FOLD_CONSTANT, Host_GXTevLerpValue(rxA.m_iValue, rxB.m_iValue, rxC.m_iValue, rxD.m_iValue, xLerp), rxD};
	if (bNoA && bNoB && bPlain && (rxHalf.m_ucOp == GX_TEV_ADD || rxHalf.m_ucOp == GX_TEV_SUB))
		return PassD(rxHalf, rxD);
	const Source* pxOnly = bNoA ? (bNoB ? nullptr : &rxB) : (bNoB ? &rxA : nullptr);
	const bool bWhole = rxC.m_bConst && ((rxC.m_iValue & 255) == 0 || (rxC.m_iValue & 255) == 255);
	if (pxOnly && bWhole && pxOnly->m_bByte && rxD.m_bConst && rxD.m_iValue == 0 && bPlain && rxHalf.m_ucOp == GX_TEV_ADD)
		return Fold{pxOnly->m_bVolatile ? FOLD_COPY : FOLD_SHARE, 0, *pxOnly};
	return Fold{FOLD_COMPUTE, 0, rxD};
}

// One channel of a compare: d + (a op b ? c : 0); a c of zero passes d.
Host_GXTevRegisters::Fold Host_GXTevRegisters::FoldCompare(const Host_GXTevHalf& rxHalf, const Source* const* apxIn)
{
	const Source &rxC = *apxIn[2], &rxD = *apxIn[3];
	if (!rxC.m_bConst || (rxC.m_iValue & 255) != 0)
		return Fold{FOLD_COMPUTE, 0, rxD};
	if (!rxD.m_bConst)
		return PassD(rxHalf, rxD);
	const Host_GXTevLerp xLerp = Host_GXTevLerpOf(rxHalf);
	return Fold{FOLD_CONSTANT, Host_GXTevCompareValue(false, 0, rxD.m_iValue, xLerp.m_iMin, xLerp.m_iMax), rxD};
}

// d passed on: shared where the half's clamp cannot change it and it stays from stage to stage,
// else copied (and clamped) by a loop.
Host_GXTevRegisters::Fold Host_GXTevRegisters::PassD(const Host_GXTevHalf& rxHalf, const Source& rxD)
{
	const bool bKept = !rxHalf.m_ucClamp || rxD.m_bByte;
	return Fold{bKept && !rxD.m_bVolatile ? FOLD_SHARE : FOLD_COPY, 0, rxD};
}

void Host_GXTevRegisters::Release(u32 uReg, u32 uChannel)
{
	if (m_aaxSlot[uReg][uChannel].m_iPool >= 0)
		m_aiRelease[m_uNumRelease++] = m_aaxSlot[uReg][uChannel].m_iPool;
}

s16* Host_GXTevRegisters::Writable(u32 uReg, u32 uChannel, bool bFresh, bool bByte)
{
	Source& rxSlot = m_aaxSlot[uReg][uChannel];
	rxSlot.m_bByte = bByte;
	rxSlot.m_bConst = rxSlot.m_bVolatile = false; // the stage computes it into an array of its own
	if (rxSlot.m_iPool >= 0 && !bFresh && m_aucRefs[rxSlot.m_iPool] == 1)
		return Buffers().m_aasPool[rxSlot.m_iPool];
	Release(uReg, uChannel);
	u32 uPool = 0;
	while (m_aucRefs[uPool]) // 16 channels live and at most 4 new arrays a stage: never past the pool
		++uPool;
	assert(uPool < HOST_GX_TEV_POOL);
	m_aucRefs[uPool] = 1;
	rxSlot.m_iPool = static_cast<s32>(uPool);
	rxSlot.m_ps = Buffers().m_aasPool[uPool];
	return Buffers().m_aasPool[uPool];
}

void Host_GXTevRegisters::Share(u32 uReg, u32 uChannel, const Source& rxSource)
{
	if (rxSource.m_iPool >= 0)
		++m_aucRefs[rxSource.m_iPool];
	Release(uReg, uChannel);
	m_aaxSlot[uReg][uChannel] = rxSource;
}

void Host_GXTevRegisters::EndStage()
{
	for (u32 i = 0; i < m_uNumRelease; ++i)
		--m_aucRefs[m_aiRelease[i]];
	m_uNumRelease = 0;
}

// One half: each channel folded where it can be (FoldLerp, FoldCompare), the others computed by the
// operation's loop over the channels it is given, or copied (clamped) where they only pass an
// array that changes from stage to stage.
void Host_GXTevRegisters::BuildHalf(const Host_GXTevHalf& rxHalf, const Source (*axIn)[3], u32 uChannels, bool bFresh,
									Host_GXTevFastHalf& rxFast)
{
	for (u32 k = 0; k < 4; ++k)
		for (u32 c = 0; c < 3; ++c)
			rxFast.m_apsIn[k][c] = axIn[k][uChannels == 3 ? c : 0].m_ps;
	rxFast.m_xLerp = Host_GXTevLerpOf(rxHalf);
	const u32 uFirst = uChannels == 3 ? 0 : 3;
	const bool bCompare = Host_GXTevIsCompare(rxHalf.m_ucOp);
	Fold axFolds[3];
	u32 uCompute = 0, uCopy = 0;
	bool bZeroA = true;
	for (u32 c = 0; c < uChannels; ++c)
	{
		const Source* apxIn[4] = {&axIn[0][c], &axIn[1][c], &axIn[2][c], &axIn[3][c]};
		axFolds[c] = bCompare ? FoldCompare(rxHalf, apxIn) : FoldLerp(rxHalf, apxIn);
		uCompute |= axFolds[c].m_uKind == FOLD_COMPUTE || axFolds[c].m_uKind == FOLD_COPY ? 1u << c : 0u;
		uCopy |= axFolds[c].m_uKind == FOLD_COPY ? 1u << c : 0u;
		// a adds nothing where its low byte is a constant zero or its weight (256 - c') is (c is 255).
		const bool bNoA = (axIn[0][c].m_bConst && (axIn[0][c].m_iValue & 255) == 0) || (axIn[2][c].m_bConst && (axIn[2][c].m_iValue & 255) == 255);
		bZeroA = bZeroA && (!(uCompute & (1u << c)) || bNoA);
	}
	const bool bAllCopies = uCompute && uCopy == uCompute;
	for (u32 c = 0; c < uChannels; ++c)
	{
		const Fold& rxFold = axFolds[c];
		if (rxFold.m_uKind == FOLD_CONSTANT)
			Share(rxHalf.m_ucDest, uFirst + c, ConstSource(rxFold.m_iValue));
		else if (rxFold.m_uKind == FOLD_SHARE)
			Share(rxHalf.m_ucDest, uFirst + c, rxFold.m_xSource);
		else
		{
			if (bAllCopies) // the copy loop copies d: make it what the channel passes
				rxFast.m_apsIn[3][c] = rxFold.m_xSource.m_ps;
			const bool bByte = rxHalf.m_ucClamp || (bAllCopies && rxFold.m_xSource.m_bByte);
			rxFast.m_apsOut[c] = Writable(rxHalf.m_ucDest, uFirst + c, bFresh, bByte);
		}
	}
	rxFast.m_uChannels = uCompute;
	rxFast.m_bCompare = bCompare;
	rxFast.m_bWhite = uCompute && !bCompare && rxHalf.m_ucDest == GX_TEVPREV && rxHalf.m_ucOp == GX_TEV_ADD &&
					  rxHalf.m_ucBias == GX_TB_ZERO && rxHalf.m_ucScale == GX_CS_SCALE_1;
	for (u32 c = 0; c < uChannels; ++c)
		if (uCompute & (1u << c))
		{
			rxFast.m_bWhite = rxFast.m_bWhite && axIn[2][c].m_bRas && axIn[1][c].m_bByte && axIn[3][c].m_bConst && axIn[3][c].m_iValue == 0;
			rxFast.m_apsWhite[c] = axIn[1][c].m_ps;
		}
	rxFast.m_pfnKernel = !uCompute ? nullptr
								   : (bAllCopies ? Host_GXTevCopyKernel(uChannels == 3)
												 : (uChannels == 3 ? Host_GXTevColourKernel(rxHalf, bZeroA) : Host_GXTevAlphaKernel(rxHalf, bZeroA)));
	for (u32 c = uChannels; c < 3; ++c)
		rxFast.m_apsOut[c] = rxFast.m_apsOut[0];
}

void Host_GXTevRegisters::BuildStage(u32 uStage, s32 iRas, bool bSampleStays, bool bBumpStays, Host_GXTevFastStage& rxFast)
{
	const Host_GXTevStageRegs& rxStage = TevRegs().m_axStage[uStage];
	const StageSources xSources = Sources(uStage, iRas, bSampleStays, bBumpStays, rxFast);
	Source aaxColour[4][3], aaxAlpha[4][3];
	for (u32 k = 0; k < 4; ++k)
	{
		for (u32 c = 0; c < 3; ++c)
			aaxColour[k][c] = ColourArg(xSources, rxStage.m_xColour.m_aucIn[k], c);
		aaxAlpha[k][0] = aaxAlpha[k][1] = aaxAlpha[k][2] = AlphaArg(xSources, rxStage.m_xAlpha.m_aucIn[k]);
	}
	for (u32 k = 0; k < 2; ++k)
		for (u32 c = 0; c < 3; ++c)
			rxFast.m_xAlpha.m_apsCompare[k][c] = aaxColour[k][c].m_ps;
	BuildHalf(rxStage.m_xColour, aaxColour, 3, ColourNeedsFresh(rxStage), rxFast.m_xColour);
	BuildHalf(rxStage.m_xAlpha, aaxAlpha, 1, false, rxFast.m_xAlpha);
	EndStage();
}
