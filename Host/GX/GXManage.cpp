/*
 * Owns the graphics state g_xHostGX, brings it to its start values and signals draw syncs and
 * finished draws. GXInit zeroes the state, attaches the FIFO, runs one initialiser per group of
 * registers, mostly through the same setters a caller uses, and then clears the frame buffer.
 * After that, GXSetDrawSync and GXSetDrawDone call the registered callback before they return,
 * which leaves the wait and flush functions nothing to do.
 */
#include "Host/GX/GXManage.h"

#include <cstring>

#include "Host/GX/GXAttr.h"
#include "Host/GX/GXBump.h"
#include "Host/GX/GXFifo.h"
#include "Host/GX/GXFrameBuf.h"
#include "Host/GX/GXGeometry.h"
#include "Host/GX/GXLight.h"
#include "Host/GX/GXPixel.h"
#include "Host/GX/GXTev.h"
#include "Host/GX/GXTransform.h"
#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXLeftOut.h"
#include "Host/GX/Host_GXTexCache.h"

Host_GXState g_xHostGX;

namespace
{
GXFifoObj s_xDefaultFifo;
// GXInit leaves both callbacks in place, so they survive a second start-up; only the last token
// goes back to 0.
GXDrawSyncCallback s_pfnDrawSync = nullptr;
GXDrawDoneCallback s_pfnDrawDone = nullptr;
u16 s_usLastToken = 0;

const f32 s_aafIdentity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

void InitVertexState()
{
	GXClearVtxDesc();
	for (u32 f = 0; f < GX_MAX_VTXFMT; ++f)
	{
		const GXVtxFmt eFmt = static_cast<GXVtxFmt>(f);
		GXSetVtxAttrFmt(eFmt, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
		GXSetVtxAttrFmt(eFmt, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
		GXSetVtxAttrFmt(eFmt, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
		GXSetVtxAttrFmt(eFmt, GX_VA_CLR1, GX_CLR_RGBA, GX_RGBA8, 0);
		for (u32 t = GX_VA_TEX0; t <= GX_VA_TEX7; ++t)
			GXSetVtxAttrFmt(eFmt, static_cast<GXAttr>(t), GX_TEX_ST, GX_F32, 0);
	}
	for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a)
		GXSetArray(static_cast<GXAttr>(a), nullptr, 0);
}

void InitTransformState()
{
	const f32 aafOrtho[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
	GXSetProjection(aafOrtho, GX_ORTHOGRAPHIC);
	GXLoadPosMtxImm(s_aafIdentity, GX_PNMTX0);
	GXLoadNrmMtxImm(s_aafIdentity, GX_PNMTX0);
	// InitTextureState points every texture coordinate generator at GX_IDENTITY, and this load
	// puts the identity matrix behind that name.
	GXLoadPosMtxImm(s_aafIdentity, GX_IDENTITY);
	GXSetCurrentMtx(GX_PNMTX0);
	GXSetViewport(0, 0, 640, 480, 0, 1);
	GXSetZScaleOffset(1.0f, 0.0f);
	GXSetScissor(0, 0, 640, 480);
	GXSetCullMode(GX_CULL_BACK);
}

void InitColourState()
{
	GXSetNumChans(0);
	// With the material taken from the vertex, the white material registers set below take effect
	// only once a channel is switched to GX_SRC_REG.
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetChanCtrl(GX_COLOR1A1, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
	GXSetChanAmbColor(GX_COLOR1A1, GXColor{0, 0, 0, 0});
	GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
	GXSetChanMatColor(GX_COLOR1A1, GXColor{255, 255, 255, 255});
}

// Every stage passes its colour (stage 0 the rasterised colour of channel 0, the others the previous
// result), so that vertex colours draw as they are until the caller sets up its stages.
void InitTevState()
{
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	for (u32 s = 0; s < GX_MAX_TEVSTAGE; ++s)
	{
		const GXTevStageID eStage = static_cast<GXTevStageID>(s);
		// Stage 0 keeps the order set above the loop, which is its source of the rasterised
		// colour.
		if (s > 0)
			GXSetTevOrder(eStage, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
		GXSetTevOp(eStage, GX_PASSCLR);
		GXSetTevSwapMode(eStage, GX_TEV_SWAP0, GX_TEV_SWAP0);
		GXSetTevKColorSel(eStage, GX_TEV_KCSEL_1);
		GXSetTevKAlphaSel(eStage, GX_TEV_KASEL_1);
		GXSetTevDirect(eStage);
	}
	GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
	// Tables 1 to 3 spread a single colour channel over red, green and blue and keep alpha. They
	// have no effect yet, since every stage above selects table 0.
	GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA);
	GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_ALPHA);
	GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
	GXSetNumIndStages(0);
	for (u32 k = 0; k < GX_MAX_INDTEXSTAGE; ++k)
		GXSetIndTexCoordScale(static_cast<GXIndTexStageID>(k), GX_ITS_1, GX_ITS_1);
	// Both comparisons pass, so no pixel is rejected by its alpha, whatever the references are.
	GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
}

// One generator per coordinate from its own texture attribute through the identity; the texture
// cache is emptied and the palette memory cleared.
void InitTextureState()
{
	GXSetNumTexGens(1);
	for (u32 c = 0; c < GX_MAX_TEXCOORD; ++c)
	{
		const GXTexCoordID eCoord = static_cast<GXTexCoordID>(c);
		// Adding c relies on the GX_TG_TEX enumerators being consecutive. All coordinates are set
		// up although only one generator is active, so raising the count finds the others ready.
		GXSetTexCoordGen(eCoord, GX_TG_MTX2x4, static_cast<GXTexGenSrc>(GX_TG_TEX0 + c), GX_IDENTITY);
		GXSetTexCoordScaleManually(eCoord, GX_FALSE, 0, 0);
		GXSetTexCoordBias(eCoord, GX_TRUE, GX_TRUE);
	}
	Host_GXTexCacheReset();
}

void InitPixelState()
{
	GXSetBlendMode(GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
	// Together with the frame buffer cleared to the largest depth, less-or-equal lets the first
	// pixel drawn at any spot pass.
	GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
	GXSetZCompLoc(GX_TRUE);
	GXSetColorUpdate(GX_TRUE);
	GXSetAlphaUpdate(GX_TRUE);
	GXSetDither(GX_TRUE);
	GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
}

void InitCopyState()
{
	GXSetDispCopySrc(0, 0, 640, 480);
	GXSetDispCopyDst(640, 480);
	// Needed before the first display copy: the memset in GXInit leaves the step at 0, and the
	// line count divides by it. Scale 1 gives step 256, so 480 rows make 479 * 256 / 256 + 1 = 480
	// lines.
	GXSetDispCopyYScale(1.0f);
	// The filter is off, but its weights are stored as well. They put 64 on the middle line and 0
	// on its neighbours, so switching it on with these weights would give the same picture.
	GXSetCopyFilter(GX_FALSE, GXNtsc480Prog.sample_pattern, GX_FALSE, GXNtsc480Prog.vfilter);
	GXSetDispCopyGamma(GX_GM_1_0);
	GXSetCopyClear(GXColor{0, 0, 0, 0}, HOST_GX_Z_MAX);
}

void ClearEfb()
{
	// Opaque black, unlike the copy clear colour set in InitCopyState, whose alpha is 0.
	for (auto& rauRow : g_xHostGXEfb.m_aauColour)
		for (u32& ru : rauRow)
			ru = 0xFF000000u;
	for (auto& rauRow : g_xHostGXEfb.m_aauZ)
		for (u32& ru : rauRow)
			ru = HOST_GX_Z_MAX;
}
} // namespace

GXFifoObj* GXInit(void* pBase, u32 uSize)
{
	// Has to come before the setters below, as it would wipe out what they store.
	std::memset(&g_xHostGX, 0, sizeof(g_xHostGX));
	GXInitFifoBase(&s_xDefaultFifo, pBase, uSize);
	GXSetCPUFifo(&s_xDefaultFifo);
	GXSetGPFifo(&s_xDefaultFifo);
	InitVertexState();
	InitTransformState();
	InitColourState();
	InitTevState();
	InitTextureState();
	InitPixelState();
	InitCopyState();
	ClearEfb();
	Host_GXLeftOutReset();
	s_usLastToken = 0;
	// Sets every dirty bit, so that whatever was derived from the registers before the reset
	// counts as stale.
	g_xHostGX.m_uDirty = ~0u;
	return &s_xDefaultFifo;
}

void GXSetDrawSync(u16 usToken)
{
	Host_GXFifoWrite(5);
	// Stored before the callback runs, so that GXReadDrawSync called from inside it already
	// returns the new token.
	s_usLastToken = usToken;
	if (s_pfnDrawSync)
		s_pfnDrawSync(usToken);
}

u16 GXReadDrawSync() { return s_usLastToken; }

GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback pfnCallback)
{
	// The old callback is returned so that the caller can restore or chain it; null switches the
	// notification off.
	const GXDrawSyncCallback pfnOld = s_pfnDrawSync;
	s_pfnDrawSync = pfnCallback;
	return pfnOld;
}

GXDrawDoneCallback GXSetDrawDoneCallback(GXDrawDoneCallback pfnCallback)
{
	const GXDrawDoneCallback pfnOld = s_pfnDrawDone;
	s_pfnDrawDone = pfnCallback;
	return pfnOld;
}

void GXSetDrawDone()
{
	Host_GXFifoWrite(5);
	if (s_pfnDrawDone)
		s_pfnDrawDone();
}

void GXWaitDrawDone() {}

void GXDrawDone()
{
	GXSetDrawDone();
	GXWaitDrawDone();
}

void GXFlush() {}
void GXPixModeSync() { Host_GXFifoWrite(5); }
