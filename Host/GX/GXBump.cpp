/*
 * Records the indirect-texturing setup in the shared TEV registers, and the manual scale and bias
 * of texture coordinates in the texture state; the offsets themselves are not computed here. A
 * stage, matrix or coordinate index out of range leaves the state as it was and reports nothing.
 * Other arguments are clamped, replaced by a neutral value, cut to their bits or stored as given.
 */
#include "Host/GX/GXBump.h"

#include "Host/GX/Host_GXState.h"

namespace
{
Host_GXTevRegs& Regs() { return g_xHostGX.m_xTev; }
} // namespace

void GXSetNumIndStages(u8 ucStages)
{
	Regs().m_ucNumIndStages = static_cast<u8>(ucStages < GX_MAX_INDTEXSTAGE ? ucStages : u8(GX_MAX_INDTEXSTAGE));
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetIndTexOrder(GXIndTexStageID eStage, GXTexCoordID eCoord, GXTexMapID eMap)
{
	if (eStage >= GX_MAX_INDTEXSTAGE)
		return;
	Host_GXIndOrder& rxOrder = Regs().m_axIndOrder[eStage];
	rxOrder.m_ucTexCoord = static_cast<u8>(eCoord);
	rxOrder.m_ucTexMap = static_cast<u8>(eMap);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetIndTexCoordScale(GXIndTexStageID eStage, GXIndTexScale eScaleS, GXIndTexScale eScaleT)
{
	if (eStage >= GX_MAX_INDTEXSTAGE)
		return;
	Host_GXIndOrder& rxOrder = Regs().m_axIndOrder[eStage];
	// The value kept is the exponent of the divisor, so GX_ITS_4 is stored as 2; one past
	// GX_ITS_256 falls back to no division.
	rxOrder.m_ucScaleS = static_cast<u8>(eScaleS < GX_MAX_ITSCALE ? eScaleS : GX_ITS_1);
	rxOrder.m_ucScaleT = static_cast<u8>(eScaleT < GX_MAX_ITSCALE ? eScaleT : GX_ITS_1);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetIndTexMtx(GXIndTexMtxID eMtx, const f32 aafOffset[2][3], s8 cScaleExp)
{
	// Only the three static matrices have entries to load: GX_ITM_1 (2) goes to index 1, and
	// GX_ITM_OFF and the dynamic matrices are ignored.
	if (eMtx < GX_ITM_0 || eMtx > GX_ITM_2)
		return;
	Host_GXIndMtx& rxMtx = Regs().m_axIndMtx[eMtx - GX_ITM_0];
	for (u32 r = 0; r < 2; ++r)
		for (u32 c = 0; c < 3; ++c)
			rxMtx.m_aafM[r][c] = aafOffset[r][c];
	rxMtx.m_cScaleExp = cScaleExp;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevIndirect(GXTevStageID eStage, GXIndTexStageID eIndStage, GXIndTexFormat eFormat, GXIndTexBiasSel eBias,
					  GXIndTexMtxID eMtx, GXIndTexWrap eWrapS, GXIndTexWrap eWrapT, GXBool bAddPrev, GXBool bUtcLod,
					  GXIndTexAlphaSel eAlpha)
{
	if (eStage >= GX_MAX_TEVSTAGE)
		return;
	Host_GXTevIndirect& rxInd = Regs().m_axStage[eStage].m_xInd;
	rxInd.m_ucIndStage = static_cast<u8>(eIndStage & 3);
	rxInd.m_ucFormat = static_cast<u8>(eFormat & 3);
	rxInd.m_ucBias = static_cast<u8>(eBias & 7);
	// Four bits hold the highest selector, GX_ITM_T2 (11), so a stage can name a dynamic matrix
	// even though GXSetIndTexMtx refuses one.
	rxInd.m_ucMtx = static_cast<u8>(eMtx & 15);
	// Seven wraps exist, so a three-bit mask would let 7 through; the comparison turns it into
	// GX_ITW_OFF.
	rxInd.m_ucWrapS = static_cast<u8>(eWrapS < GX_MAX_ITWRAP ? eWrapS : GX_ITW_OFF);
	rxInd.m_ucWrapT = static_cast<u8>(eWrapT < GX_MAX_ITWRAP ? eWrapT : GX_ITW_OFF);
	rxInd.m_ucAddPrev = bAddPrev ? 1 : 0;
	rxInd.m_ucUtcLod = bUtcLod ? 1 : 0;
	rxInd.m_ucAlpha = static_cast<u8>(eAlpha & 3);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTevDirect(GXTevStageID eStage)
{
	// Rewrites the stage's whole indirect record, so no bias, wrap or add-previous from an earlier
	// setup remains.
	GXSetTevIndirect(eStage, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_OFF, GX_ITW_OFF, GX_ITW_OFF, GX_FALSE, GX_FALSE,
					 GX_ITBA_OFF);
}

void GXSetTexCoordScaleManually(GXTexCoordID eCoord, GXBool bEnable, u16 usScaleS, u16 usScaleT)
{
	if (eCoord >= GX_MAX_TEXCOORD)
		return;
	Host_GXTexCoordScale& rxScale = g_xHostGX.m_xTex.m_axScale[eCoord];
	// The scales are stored even with bEnable off; m_ucManual tells whether they apply.
	rxScale.m_ucManual = bEnable ? 1 : 0;
	rxScale.m_usScaleS = usScaleS;
	rxScale.m_usScaleT = usScaleT;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetTexCoordBias(GXTexCoordID eCoord, GXBool bBiasS, GXBool bBiasT)
{
	if (eCoord >= GX_MAX_TEXCOORD)
		return;
	g_xHostGX.m_xTex.m_axScale[eCoord].m_ucBiasS = bBiasS ? 1 : 0;
	g_xHostGX.m_xTex.m_axScale[eCoord].m_ucBiasT = bBiasT ? 1 : 0;
	// Only the command's size is reported, with no dirty flag, as the bias changes nothing drawn.
	Host_GXFifoWrite(5);
}
