/*
 * Writes the lighting part of g_xHostGX: the channel controls, the ambient and material colours,
 * and the loaded lights. The GXInit functions only fill in the caller's GXLightObj; its values
 * reach the registers when GXLoadLightObjImm copies the object, so a light changed afterwards has
 * to be loaded again.
 */
#include "Host/GX/GXLight.h"

#include <bit>
#include <cmath>

#include "Host/GX/Host_GXState.h"

namespace
{
Host_GXLightRegs& Regs() { return g_xHostGX.m_xLight; }

// The register entries (colour 0, colour 1, alpha 0, alpha 1) a channel name addresses.
u32 ChannelMask(GXChannelID eChan)
{
	// Bit c is the colour of channel c and bit c + 2 its alpha, an order that the colour setters
	// and the control array both rely on. An unknown name gives 0, which changes no register.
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

void Set3(f32* pf, f32 fX, f32 fY, f32 fZ)
{
	pf[0] = fX;
	pf[1] = fY;
	pf[2] = fZ;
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
	// GX_COLOR0A0 has mask 5, so entries 0 and 2 get the same control.
	for (u32 i = 0; i < 4; ++i)
		if (uMask & (1u << i))
			Regs().m_axCtrl[i] = xCtrl;
	Host_GXFifoWrite(5);
}

void GXSetChanAmbColor(GXChannelID eChan, GXColor xColour) { SetChannelColours(Regs().m_axAmb, eChan, xColour); }
void GXSetChanMatColor(GXChannelID eChan, GXColor xColour) { SetChannelColours(Regs().m_axMat, eChan, xColour); }

void GXInitLightColor(GXLightObj* pxLight, GXColor xColour) { pxLight->m_xColour = xColour; }
void GXInitLightPos(GXLightObj* pxLight, f32 fX, f32 fY, f32 fZ) { Set3(pxLight->m_afPos, fX, fY, fZ); }
void GXInitLightDir(GXLightObj* pxLight, f32 fNx, f32 fNy, f32 fNz) { Set3(pxLight->m_afDir, fNx, fNy, fNz); }

void GXInitLightAttn(GXLightObj* pxLight, f32 fA0, f32 fA1, f32 fA2, f32 fK0, f32 fK1, f32 fK2)
{
	GXInitLightAttnA(pxLight, fA0, fA1, fA2);
	GXInitLightAttnK(pxLight, fK0, fK1, fK2);
}

void GXInitLightAttnA(GXLightObj* pxLight, f32 fA0, f32 fA1, f32 fA2) { Set3(pxLight->m_afA, fA0, fA1, fA2); }
void GXInitLightAttnK(GXLightObj* pxLight, f32 fK0, f32 fK1, f32 fK2) { Set3(pxLight->m_afK, fK0, fK1, fK2); }

void GXInitLightDistAttn(GXLightObj* pxLight, f32 fRefDistance, f32 fRefBrightness, GXDistAttnFn eFn)
{
	// The negated comparisons also catch NaN, which fails every ordered comparison.
	const bool bOff = eFn == GX_DA_OFF || !(fRefDistance > 0.0f) || !(fRefBrightness > 0.0f) || !(fRefBrightness < 1.0f);
	// Chosen so that the denominator at the reference distance is 1 / brightness. Distance 100 and
	// brightness 0.5 give fK = 0.5 / 50 = 0.01 and fK2 = 0.0001; at d = 100 all three curves then
	// reach 1 + 1 = 2, which halves the light.
	const f32 fK = bOff ? 0.0f : (1.0f - fRefBrightness) / (fRefBrightness * fRefDistance);
	const f32 fK2 = bOff ? 0.0f : fK / fRefDistance;
	switch (bOff ? GX_DA_OFF : eFn)
	{
	case GX_DA_GENTLE: return GXInitLightAttnK(pxLight, 1.0f, fK, 0.0f);
	case GX_DA_MEDIUM: return GXInitLightAttnK(pxLight, 1.0f, 0.5f * fK, 0.5f * fK2);
	case GX_DA_STEEP: return GXInitLightAttnK(pxLight, 1.0f, 0.0f, fK2);
	default: return GXInitLightAttnK(pxLight, 1.0f, 0.0f, 0.0f);
	}
}

void GXInitSpecularDir(GXLightObj* pxLight, f32 fNx, f32 fNy, f32 fNz)
{
	constexpr f32 fFar = 1048576.0f;
	Set3(pxLight->m_afPos, -fNx * fFar, -fNy * fFar, -fNz * fFar);
	// The sum of the direction to the light, -n, and the direction to the viewer, (0, 0, 1); it is
	// the half-angle only if n has unit length.
	const f32 fHx = -fNx, fHy = -fNy, fHz = 1.0f - fNz;
	const f32 fLength = std::sqrt(fHx * fHx + fHy * fHy + fHz * fHz);
	// For n = (0, 0, 1) the two directions cancel out, and the zero scale avoids a division by
	// zero.
	const f32 fScale = fLength > 0.0f ? 1.0f / fLength : 0.0f;
	Set3(pxLight->m_afDir, fHx * fScale, fHy * fScale, fHz * fScale);
}

void GXLoadLightObjImm(const GXLightObj* pxLight, GXLightID eLight)
{
	const u32 uBit = static_cast<u32>(eLight) & 0xFF;
	// Zero has no set bit, and countr_zero would then return 32 as the index. Otherwise the lowest
	// set bit picks the slot: 4 loads slot 2.
	if (!uBit)
		return;
	Regs().m_axLights[std::countr_zero(uBit)] = *pxLight;
	Host_GXFifoWrite(5 + 64);
}
