#include "Host/GX/Host_GXLightStage.h"

#include <cmath>
#include <cstring>

#include "Host/GX/Host_GXSpan.h"

// The colour channels of each vertex (the rule is in GXLight.h). A channel that is off takes its
// material colour; a channel whose lights are all out of its mask takes material * ambient.
namespace
{
const Host_GXLightRegs& Regs() { return g_xHostGX.m_xLight; }

// Channel products round to nearest: (a * b + 127) / 255.
u8 Modulate(u32 uA, u32 uB) { return static_cast<u8>((uA * uB + 127) / 255); }

f32 Dot(const f32* pfA, const f32* pfB) { return pfA[0] * pfB[0] + pfA[1] * pfB[1] + pfA[2] * pfB[2]; }

f32 Polynomial(const f32* pfK, f32 x) { return pfK[0] + pfK[1] * x + pfK[2] * x * x; }

// The vertex's geometry that the lights need: its view-space position and normal.
struct Surface
{
	const f32* m_pfPos;
	f32 m_afNormal[3];
};

f32 Attenuation(const Host_GXChanCtrl& rxCtrl, const GXLightObj& rxLight, const Surface& rxSurface, const f32* pfL, f32 fDist)
{
	f32 c, fDenominatorArg;
	if (rxCtrl.m_ucAttnFn == GX_AF_SPOT)
	{
		c = -Dot(pfL, rxLight.m_afDir);
		fDenominatorArg = fDist;
	}
	else if (rxCtrl.m_ucAttnFn == GX_AF_SPEC)
	{
		if (!(Dot(rxSurface.m_afNormal, pfL) > 0.0f))
			return 0.0f;
		const f32 fNH = Dot(rxSurface.m_afNormal, rxLight.m_afDir);
		c = fNH > 0.0f ? fNH : 0.0f;
		fDenominatorArg = c;
	}
	else
		return 1.0f;
	const f32 fAngular = Polynomial(rxLight.m_afA, c);
	const f32 fDistance = Polynomial(rxLight.m_afK, fDenominatorArg);
	if (!(fDistance > 0.0f) || !(fAngular > 0.0f))
		return 0.0f;
	return fAngular / fDistance;
}

f32 Diffuse(u32 uFn, const Surface& rxSurface, const f32* pfL)
{
	if (uFn != GX_DF_SIGN && uFn != GX_DF_CLAMP)
		return 1.0f;
	const f32 fDot = Dot(rxSurface.m_afNormal, pfL);
	return uFn == GX_DF_CLAMP && fDot < 0.0f ? 0.0f : fDot;
}

// Whether a light's components uFirst..uLast are all zero: it adds zero times a finite scale, which
// leaves the sum as it is, so it is not evaluated (engines park unused lights black in the mask).
bool Black(const GXLightObj& rxLight, u32 uFirst, u32 uLast)
{
	const u8 aucColour[4] = {rxLight.m_xColour.r, rxLight.m_xColour.g, rxLight.m_xColour.b, rxLight.m_xColour.a};
	u32 uAny = 0;
	for (u32 i = uFirst; i <= uLast; ++i)
		uAny |= aucColour[i];
	return uAny == 0;
}

// The lights a channel half (components uFirst..uLast) adds, in order: those of its mask that are
// not black there, found once a draw.
struct Lights
{
	u32 m_uCount;
	u8 m_aucIndex[HOST_GX_NUM_LIGHTS];
};

Lights ActiveLights(const Host_GXChanCtrl& rxCtrl, u32 uFirst, u32 uLast)
{
	Lights xLights{};
	for (u32 l = 0; l < HOST_GX_NUM_LIGHTS; ++l)
		if (rxCtrl.m_ucEnable && (rxCtrl.m_ucLightMask & (1u << l)) && !Black(Regs().m_axLights[l], uFirst, uLast))
			xLights.m_aucIndex[xLights.m_uCount++] = static_cast<u8>(l);
	return xLights;
}

// The sum of the lights of a channel (components uFirst..uLast of R, G, B, A) onto fAcc.
void AddLights(const Host_GXChanCtrl& rxCtrl, const Lights& rxLights, const Surface& rxSurface, u32 uFirst, u32 uLast, f32* pfAcc)
{
	for (u32 k = 0; k < rxLights.m_uCount; ++k)
	{
		const GXLightObj& rxLight = Regs().m_axLights[rxLights.m_aucIndex[k]];
		f32 afL[3] = {rxLight.m_afPos[0] - rxSurface.m_pfPos[0], rxLight.m_afPos[1] - rxSurface.m_pfPos[1],
					  rxLight.m_afPos[2] - rxSurface.m_pfPos[2]};
		const f32 fDist = std::sqrt(Dot(afL, afL));
		const f32 fInv = fDist > 0.0f ? 1.0f / fDist : 0.0f;
		for (f32& rf : afL)
			rf *= fInv;
		const f32 fScale = Diffuse(rxCtrl.m_ucDiffFn, rxSurface, afL) * Attenuation(rxCtrl, rxLight, rxSurface, afL, fDist);
		const u8 aucColour[4] = {rxLight.m_xColour.r, rxLight.m_xColour.g, rxLight.m_xColour.b, rxLight.m_xColour.a};
		for (u32 i = uFirst; i <= uLast; ++i)
			pfAcc[i] += static_cast<f32>(aucColour[i]) * fScale;
	}
}

u32 RoundClamped(f32 f)
{
	if (!(f > 0.0f))
		return 0;
	return f >= 255.0f ? 255u : static_cast<u32>(f + 0.5f);
}

// Components uFirst..uLast of one channel's output.
void LightComponents(const Host_GXChanCtrl& rxCtrl, const Lights& rxLights, const u8* pucVertex, const GXColor& rxMat,
					 const GXColor& rxAmb, const Surface& rxSurface, u32 uFirst, u32 uLast, u8* pucOut)
{
	const u8 aucMat[4] = {rxMat.r, rxMat.g, rxMat.b, rxMat.a};
	const u8 aucAmb[4] = {rxAmb.r, rxAmb.g, rxAmb.b, rxAmb.a};
	f32 afAcc[4];
	for (u32 i = uFirst; i <= uLast; ++i)
		afAcc[i] = rxCtrl.m_ucAmbSrc == GX_SRC_VTX ? pucVertex[i] : aucAmb[i];
	if (rxCtrl.m_ucEnable)
		AddLights(rxCtrl, rxLights, rxSurface, uFirst, uLast, afAcc);
	for (u32 i = uFirst; i <= uLast; ++i)
	{
		const u8 ucMat = rxCtrl.m_ucMatSrc == GX_SRC_VTX ? pucVertex[i] : aucMat[i];
		pucOut[i] = rxCtrl.m_ucEnable ? Modulate(ucMat, RoundClamped(afAcc[i])) : ucMat;
	}
}

// The normal through the normal matrix of the vertex's position matrix (rows beyond the normal
// matrix memory read its first matrix).
Surface SurfaceOf(const Host_GXVertex& rxVertex)
{
	const u32 uRow = rxVertex.m_ucPosMtx + 2u < HOST_GX_NORMAL_ROWS ? rxVertex.m_ucPosMtx : 0u;
	const f32(*aafM)[3] = &g_xHostGX.m_xTransform.m_afNrmMtx[uRow];
	Surface xSurface;
	xSurface.m_pfPos = rxVertex.m_afView;
	for (u32 r = 0; r < 3; ++r)
		xSurface.m_afNormal[r] = aafM[r][0] * rxVertex.m_afNrm[0] + aafM[r][1] * rxVertex.m_afNrm[1] + aafM[r][2] * rxVertex.m_afNrm[2];
	return xSurface;
}

} // namespace

void Host_GXLightVertices(Host_GXVertex* pxVertices, u32 uCount, u32 uNeed)
{
	const Host_GXLightRegs& rxRegs = Regs();
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
	{
		if (!(uNeed & (HOST_GX_NEED_COLOUR0 << c)))
			continue;
		const Host_GXChanCtrl& rxColour = rxRegs.m_axCtrl[c];
		const Host_GXChanCtrl& rxAlpha = rxRegs.m_axCtrl[2 + c];
		const bool bActive = c < rxRegs.m_ucNumChans;
		const bool bVertexColour = !rxColour.m_ucEnable && !rxAlpha.m_ucEnable && rxColour.m_ucMatSrc == GX_SRC_VTX &&
								   rxAlpha.m_ucMatSrc == GX_SRC_VTX;
		const Lights xColourLights = ActiveLights(rxColour, 0, 2), xAlphaLights = ActiveLights(rxAlpha, 3, 3);
		const bool bNormals = xColourLights.m_uCount || xAlphaLights.m_uCount;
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
				const Surface xSurface = bNormals ? SurfaceOf(rxVertex) : Surface{rxVertex.m_afView, {0, 0, 0}};
				LightComponents(rxColour, xColourLights, rxVertex.m_aaucColour[c], rxRegs.m_axMat[c], rxRegs.m_axAmb[c], xSurface, 0,
								2, pucOut);
				LightComponents(rxAlpha, xAlphaLights, rxVertex.m_aaucColour[c], rxRegs.m_axMat[c], rxRegs.m_axAmb[c], xSurface, 3,
								3, pucOut);
			}
		}
	}
}
