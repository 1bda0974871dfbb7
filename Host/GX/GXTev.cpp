/*
 * Records the TEV setup in the register block inside g_xHostGX; no pixel is computed here. The
 * setters for a single stage find its registers through Stage and share SetIn and SetOp for the
 * colour and alpha halves, and a write to an invalid stage is dropped. Indices of registers, konst
 * colours and swap tables are masked instead, so they wrap. Every accepted write ends in
 * Host_GXRegWrite with the pixel dirty flag, and GXSetTevOp builds its presets from the other
 * setters.
 */
#include "Host/GX/GXTev.h"

#include <algorithm>

#include "Host/GX/Host_GXTevProgram.h"

namespace
{
Host_GXTevRegs& Regs() { return g_xHostGX.m_xTev; }

// The stage a setter addresses, or null for an invalid one (the write is dropped).
Host_GXTevStageRegs* Stage(GXTevStageID eStage)
{
	return eStage < GX_MAX_TEVSTAGE ? &Regs().m_axStage[eStage] : nullptr;
}

// uMax is the half's own zero argument and also its largest valid selector, so an out-of-range
// input reads as zero instead of reaching the stage as an unknown selector.
void SetIn(Host_GXTevHalf& rxHalf, u32 uA, u32 uB, u32 uC, u32 uD, u32 uMax)
{
	const u32 auIn[4] = {uA, uB, uC, uD};
	for (u32 i = 0; i < 4; ++i)
		rxHalf.m_aucIn[i] = static_cast<u8>(auIn[i] <= uMax ? auIn[i] : uMax);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

// Operation, scale and destination are masked to their field widths, so a scale of 5 is stored as
// 1; an out-of-range bias becomes no bias.
void SetOp(Host_GXTevHalf& rxHalf, GXTevOp eOp, GXTevBias eBias, GXTevScale eScale, GXBool bClamp, GXTevRegID eOut)
{
	rxHalf.m_ucOp = static_cast<u8>(eOp & 15);
	rxHalf.m_ucBias = static_cast<u8>(eBias < GX_MAX_TEVBIAS ? eBias : GX_TB_ZERO);
	rxHalf.m_ucScale = static_cast<u8>(eScale & 3);
	rxHalf.m_ucClamp = bClamp ? 1 : 0;
	rxHalf.m_ucDest = static_cast<u8>(eOut & 3);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}
} // namespace

void GXSetNumTevStages(u8 ucStages)
{
	// At least one stage always runs: 0 is stored as 1, and 20 as 16.
	Regs().m_ucNumStages = static_cast<u8>(std::clamp<u32>(ucStages, 1, GX_MAX_TEVSTAGE));
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevOrder(GXTevStageID eStage, GXTexCoordID eCoord, GXTexMapID eMap, GXChannelID eChannel)
{
	if (eStage >= GX_MAX_TEVSTAGE)
		return;
	// The map keeps 16 bits where the others keep 8, because eMap may carry GX_TEX_DISABLE on top
	// of the map number.
	Regs().m_axOrder[eStage] = Host_GXTevOrder{static_cast<u8>(eCoord), static_cast<u16>(eMap), static_cast<u8>(eChannel)};
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevColorIn(GXTevStageID eStage, GXTevColorArg eA, GXTevColorArg eB, GXTevColorArg eC, GXTevColorArg eD)
{
	if (Host_GXTevStageRegs* pxStage = Stage(eStage))
		SetIn(pxStage->m_xColour, eA, eB, eC, eD, GX_CC_ZERO);
}

void GXSetTevAlphaIn(GXTevStageID eStage, GXTevAlphaArg eA, GXTevAlphaArg eB, GXTevAlphaArg eC, GXTevAlphaArg eD)
{
	if (Host_GXTevStageRegs* pxStage = Stage(eStage))
		SetIn(pxStage->m_xAlpha, eA, eB, eC, eD, GX_CA_ZERO);
}

void GXSetTevColorOp(GXTevStageID eStage, GXTevOp eOp, GXTevBias eBias, GXTevScale eScale, GXBool bClamp, GXTevRegID eOut)
{
	if (Host_GXTevStageRegs* pxStage = Stage(eStage))
		SetOp(pxStage->m_xColour, eOp, eBias, eScale, bClamp, eOut);
}

void GXSetTevAlphaOp(GXTevStageID eStage, GXTevOp eOp, GXTevBias eBias, GXTevScale eScale, GXBool bClamp, GXTevRegID eOut)
{
	if (Host_GXTevStageRegs* pxStage = Stage(eStage))
		SetOp(pxStage->m_xAlpha, eOp, eBias, eScale, bClamp, eOut);
}

// Channels of 0..255 lie inside the signed register range, so the clamp in GXSetTevColorS10 leaves
// them unchanged.
void GXSetTevColor(GXTevRegID eReg, GXColor xColour) { GXSetTevColorS10(eReg, GXColorS10{xColour.r, xColour.g, xColour.b, xColour.a}); }

void GXSetTevColorS10(GXTevRegID eReg, GXColorS10 xColour)
{
	// Keeps the registers within the range the d input can hold: 2000 is stored as 1023, -3000 as
	// -1024.
	auto Clamp = [](s16 s) { return static_cast<s16>(std::clamp<s32>(s, -1024, 1023)); };
	Regs().m_axRegister[eReg & 3] = GXColorS10{Clamp(xColour.r), Clamp(xColour.g), Clamp(xColour.b), Clamp(xColour.a)};
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevKColor(GXTevKColorID eKonst, GXColor xColour)
{
	Regs().m_axKonst[eKonst & 3] = xColour;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevKColorSel(GXTevStageID eStage, GXTevKColorSel eSel)
{
	if (Host_GXTevStageRegs* pxStage = Stage(eStage))
	{
		pxStage->m_ucKColourSel = static_cast<u8>(eSel & 31);
		Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
	}
}

void GXSetTevKAlphaSel(GXTevStageID eStage, GXTevKAlphaSel eSel)
{
	if (Host_GXTevStageRegs* pxStage = Stage(eStage))
	{
		pxStage->m_ucKAlphaSel = static_cast<u8>(eSel & 31);
		Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
	}
}

void GXSetTevSwapMode(GXTevStageID eStage, GXTevSwapSel eRasSel, GXTevSwapSel eTexSel)
{
	if (Host_GXTevStageRegs* pxStage = Stage(eStage))
	{
		pxStage->m_ucRasSwap = static_cast<u8>(eRasSel & 3);
		pxStage->m_ucTexSwap = static_cast<u8>(eTexSel & 3);
		Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
	}
}

void GXSetTevSwapModeTable(GXTevSwapSel eTable, GXTevColorChan eRed, GXTevColorChan eGreen, GXTevColorChan eBlue,
						   GXTevColorChan eAlpha)
{
	// The position in the table is the channel written and the value is the channel read, so green
	// in the first three entries shows green as grey. Stages refer to a table by number, so a
	// change reaches every stage that selects it.
	u8* pucTable = Regs().m_aaucSwap[eTable & 3];
	pucTable[0] = static_cast<u8>(eRed & 3);
	pucTable[1] = static_cast<u8>(eGreen & 3);
	pucTable[2] = static_cast<u8>(eBlue & 3);
	pucTable[3] = static_cast<u8>(eAlpha & 3);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevOp(GXTevStageID eStage, GXTevMode eMode)
{
	// Stage 0 has no earlier result to build on, so it starts from the rasterised colour; later
	// stages continue from PREV, which lets presets be chained.
	const GXTevColorArg eRasC = eStage == GX_TEVSTAGE0 ? GX_CC_RASC : GX_CC_CPREV;
	const GXTevAlphaArg eRasA = eStage == GX_TEVSTAGE0 ? GX_CA_RASA : GX_CA_APREV;
	switch (eMode)
	{
	case GX_MODULATE:
		// With a and d zero, (1 - c) a + c b + d leaves b * c: texture 0.5 and ras 0.5 give 0.25.
		GXSetTevColorIn(eStage, GX_CC_ZERO, GX_CC_TEXC, eRasC, GX_CC_ZERO);
		GXSetTevAlphaIn(eStage, GX_CA_ZERO, GX_CA_TEXA, eRasA, GX_CA_ZERO);
		break;
	case GX_DECAL:
		// Texture alpha is the weight c between a and b: at 0.25 the result is 0.75 ras + 0.25
		// texture.
		GXSetTevColorIn(eStage, eRasC, GX_CC_TEXC, GX_CC_TEXA, GX_CC_ZERO);
		GXSetTevAlphaIn(eStage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, eRasA);
		break;
	case GX_BLEND:
		GXSetTevColorIn(eStage, eRasC, GX_CC_ONE, GX_CC_TEXC, GX_CC_ZERO);
		GXSetTevAlphaIn(eStage, GX_CA_ZERO, GX_CA_TEXA, eRasA, GX_CA_ZERO);
		break;
	case GX_REPLACE:
		// With a, b and c zero only d is left, so the texture passes unscaled.
		GXSetTevColorIn(eStage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
		GXSetTevAlphaIn(eStage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
		break;
	default:
		// Also taken for any mode not listed above. Passing PREV through d keeps its sign and full
		// range until the clamp below; a, b and c would see only its low 8 bits.
		GXSetTevColorIn(eStage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, eRasC);
		GXSetTevAlphaIn(eStage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, eRasA);
		break;
	}
	// Common to all presets: without it the stage would keep the operation, bias, scale or
	// destination of an earlier setup, and the next stage might not find the result in PREV.
	GXSetTevColorOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

void GXSetAlphaCompare(GXCompare eComp0, u8 ucRef0, GXAlphaOp eOp, GXCompare eComp1, u8 ucRef1)
{
	// Both comparisons and the operation joining them are replaced together. For example GX_GEQUAL
	// with 128, GX_AOP_AND and GX_ALWAYS pass alpha 128 and above.
	Host_GXTevRegs& rxRegs = Regs();
	rxRegs.m_ucAlphaComp0 = static_cast<u8>(eComp0);
	rxRegs.m_ucAlphaRef0 = ucRef0;
	rxRegs.m_ucAlphaOp = static_cast<u8>(eOp);
	rxRegs.m_ucAlphaComp1 = static_cast<u8>(eComp1);
	rxRegs.m_ucAlphaRef1 = ucRef1;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}
