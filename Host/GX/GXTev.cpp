#include "Host/GX/GXTev.h"

#include <algorithm>
#include <cstring>

#include "Host/GX/Host_GXTevStage.h"

namespace
{
Host_GXTevRegs& Regs() { return g_xHostGX.m_xTev; }

// The rasterised colour a channel name reads: 0 or 1, or -1 for zero (COLOR_ZERO, COLOR_NULL and the
// bump alphas, which need texturing).
s32 RasterChannel(u8 ucChannel)
{
	switch (ucChannel)
	{
	case GX_COLOR0:
	case GX_ALPHA0:
	case GX_COLOR0A0: return 0;
	case GX_COLOR1:
	case GX_ALPHA1:
	case GX_COLOR1A1: return 1;
	default: return -1;
	}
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

void GXSetNumTevStages(u8 ucStages)
{
	Regs().m_ucNumStages = static_cast<u8>(std::clamp<u32>(ucStages, 1, GX_MAX_TEVSTAGE));
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevOrder(GXTevStageID eStage, GXTexCoordID eCoord, GXTexMapID eMap, GXChannelID eChannel)
{
	if (eStage >= GX_MAX_TEVSTAGE)
		return;
	Regs().m_axOrder[eStage] = Host_GXTevOrder{static_cast<u8>(eCoord), static_cast<u16>(eMap), static_cast<u8>(eChannel)};
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetAlphaCompare(GXCompare eComp0, u8 ucRef0, GXAlphaOp eOp, GXCompare eComp1, u8 ucRef1)
{
	Host_GXTevRegs& rxRegs = Regs();
	rxRegs.m_ucAlphaComp0 = static_cast<u8>(eComp0);
	rxRegs.m_ucAlphaRef0 = ucRef0;
	rxRegs.m_ucAlphaOp = static_cast<u8>(eOp);
	rxRegs.m_ucAlphaComp1 = static_cast<u8>(eComp1);
	rxRegs.m_ucAlphaRef1 = ucRef1;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

bool Host_GXCompare(u32 uCompare, u32 uA, u32 uB)
{
	switch (uCompare & 7)
	{
	case GX_NEVER: return false;
	case GX_LESS: return uA < uB;
	case GX_EQUAL: return uA == uB;
	case GX_LEQUAL: return uA <= uB;
	case GX_GREATER: return uA > uB;
	case GX_NEQUAL: return uA != uB;
	case GX_GEQUAL: return uA >= uB;
	default: return true;
	}
}

void Host_GXTevBuild(Host_GXTevProgram& rxProgram)
{
	// Pass-colour stages: the first passes its rasterised colour, every later one the previous result.
	const Host_GXTevRegs& rxRegs = Regs();
	const s32 iSource = RasterChannel(rxRegs.m_axOrder[0].m_ucChannel);
	rxProgram.m_iSource = iSource;
	rxProgram.m_uNeed = iSource == 0 ? HOST_GX_NEED_COLOUR0 : (iSource == 1 ? HOST_GX_NEED_COLOUR1 : 0u);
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
	if (rxProgram.m_iSource >= 0)
		return rxSpan.m_aauColour[rxProgram.m_iSource];
	std::memset(puScratch, 0, static_cast<size_t>(rxSpan.m_iCount) * sizeof(u32));
	return puScratch;
}
