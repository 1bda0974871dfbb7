#include "Host/GX/GXLight.h"

#include <cstring>

#include "Host/GX/Host_GXLightStage.h"
#include "Host/GX/Host_GXState.h"

namespace
{
Host_GXLightRegs& Regs() { return g_xHostGX.m_xLight; }

// The register entries (colour 0, colour 1, alpha 0, alpha 1) a channel name addresses.
u32 ChannelMask(GXChannelID eChan)
{
	switch (eChan)
	{
	case GX_COLOR0: return 1u;
	case GX_COLOR1: return 2u;
	case GX_ALPHA0: return 4u;
	case GX_ALPHA1: return 8u;
	case GX_COLOR0A0: return 1u | 4u;
	case GX_COLOR1A1: return 2u | 8u;
	default: return 0u;
	}
}

// Channel products round to nearest: (a * b + 127) / 255.
u8 Modulate(u32 uA, u32 uB) { return static_cast<u8>((uA * uB + 127) / 255); }

// One component (colour channels 0..2 or alpha 3) of one channel's output.
void LightComponents(const Host_GXChanCtrl& rxCtrl, const u8* pucVertex, const GXColor& rxMat, const GXColor& rxAmb,
					 u32 uFirst, u32 uLast, u8* pucOut)
{
	const u8 aucMat[4] = {rxMat.r, rxMat.g, rxMat.b, rxMat.a};
	const u8 aucAmb[4] = {rxAmb.r, rxAmb.g, rxAmb.b, rxAmb.a};
	for (u32 i = uFirst; i <= uLast; ++i)
	{
		const u8 ucMat = rxCtrl.m_ucMatSrc == GX_SRC_VTX ? pucVertex[i] : aucMat[i];
		const u8 ucAmb = rxCtrl.m_ucAmbSrc == GX_SRC_VTX ? pucVertex[i] : aucAmb[i];
		pucOut[i] = rxCtrl.m_ucEnable ? Modulate(ucMat, ucAmb) : ucMat;
	}
}
// Ambient or material registers: a colour name sets red, green and blue, an alpha name the alpha.
void SetChannelColours(GXColor* pxRegs, GXChannelID eChan, GXColor xColour)
{
	const u32 uMask = ChannelMask(eChan);
	for (u32 c = 0; c < 2; ++c)
	{
		GXColor& rxReg = pxRegs[c];
		if (uMask & (1u << c))
			rxReg = GXColor{xColour.r, xColour.g, xColour.b, rxReg.a};
		if (uMask & (4u << c))
			rxReg.a = xColour.a;
	}
	Host_GXFifoWrite(5);
}
} // namespace

void GXSetNumChans(u8 ucCount)
{
	Regs().m_ucNumChans = ucCount > 2 ? 2 : ucCount;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetChanCtrl(GXChannelID eChan, GXBool bEnable, GXColorSrc eAmbSrc, GXColorSrc eMatSrc, u32 uLightMask,
				   GXDiffuseFn eDiffFn, GXAttnFn eAttnFn)
{
	const Host_GXChanCtrl xCtrl = {bEnable, static_cast<u8>(eAmbSrc), static_cast<u8>(eMatSrc),
								   static_cast<u8>(uLightMask), static_cast<u8>(eDiffFn), static_cast<u8>(eAttnFn)};
	const u32 uMask = ChannelMask(eChan);
	for (u32 i = 0; i < 4; ++i)
		if (uMask & (1u << i))
			Regs().m_axCtrl[i] = xCtrl;
	Host_GXFifoWrite(5);
}

void GXSetChanAmbColor(GXChannelID eChan, GXColor xColour) { SetChannelColours(Regs().m_axAmb, eChan, xColour); }
void GXSetChanMatColor(GXChannelID eChan, GXColor xColour) { SetChannelColours(Regs().m_axMat, eChan, xColour); }

void Host_GXLightVertices(Host_GXVertex* pxVertices, u32 uCount)
{
	const Host_GXLightRegs& rxRegs = Regs();
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
	{
		const Host_GXChanCtrl& rxColour = rxRegs.m_axCtrl[c];
		const Host_GXChanCtrl& rxAlpha = rxRegs.m_axCtrl[2 + c];
		const bool bActive = c < rxRegs.m_ucNumChans;
		const bool bVertexColour = !rxColour.m_ucEnable && !rxAlpha.m_ucEnable && rxColour.m_ucMatSrc == GX_SRC_VTX &&
								   rxAlpha.m_ucMatSrc == GX_SRC_VTX;
		for (u32 v = 0; v < uCount; ++v)
		{
			Host_GXVertex& rxVertex = pxVertices[v];
			u8* pucOut = rxVertex.m_aaucChan[c];
			if (!bActive)
				std::memset(pucOut, 0, 4);
			else if (bVertexColour)
				std::memcpy(pucOut, rxVertex.m_aaucColour[c], 4);
			else
			{
				LightComponents(rxColour, rxVertex.m_aaucColour[c], rxRegs.m_axMat[c], rxRegs.m_axAmb[c], 0, 2, pucOut);
				LightComponents(rxAlpha, rxVertex.m_aaucColour[c], rxRegs.m_axMat[c], rxRegs.m_axAmb[c], 3, 3, pucOut);
			}
		}
	}
}
