#include "Host/GX/Host_GXLightStage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Host/GX/Host_GXLanes.h"
#include "Host/GX/Host_GXSpan.h"

// The colour channels of each vertex (the rule is in GXLight.h). A channel that is off takes its
// material colour; a channel whose lights are all out of its mask takes material * ambient.
namespace
{
const Host_GXLightRegs& Regs() { return g_xHostGX.m_xLight; }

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
	if (!rxCtrl.m_ucEnable)
		return xLights;
	for (u32 uMask = rxCtrl.m_ucLightMask & ((1u << HOST_GX_NUM_LIGHTS) - 1); uMask; uMask &= uMask - 1)
	{
		const u32 l = static_cast<u32>(std::countr_zero(uMask));
		if (!Black(Regs().m_axLights[l], uFirst, uLast))
			xLights.m_aucIndex[xLights.m_uCount++] = static_cast<u8>(l);
	}
	return xLights;
}

// The lights run over four vertices at a time.
typedef Host_GXLanes Lanes;
typedef Host_GXIntLanes IntLanes;

Lanes Splat(f32 f) { return Host_GXSplat(f); }
Lanes Sqrt(Lanes x) { return Host_GXSqrt(x); }

Lanes Dot(Lanes ax, Lanes ay, Lanes az, const f32* pf) { return ax * pf[0] + ay * pf[1] + az * pf[2]; }

Lanes Polynomial(const f32* pfK, Lanes x) { return pfK[0] + pfK[1] * x + pfK[2] * x * x; }

// Vertices lit together: their view-space positions and normals, and the channel sums, lane-wise.
constexpr u32 BLOCK = 64;
constexpr u32 GROUPS = BLOCK / 4;

struct Block
{
	u32 m_uGroups;
	Lanes m_aaxPos[3][GROUPS];
	Lanes m_aaxNrm[3][GROUPS];
	Lanes m_aaxAcc[4][GROUPS];		  // R, G, B, A
	IntLanes m_axColour[GROUPS];	  // the vertex colours' bytes as words; at the end the outputs
};

// Adds one light's colour components uFirst..uLast to the block's sums: per vertex the diffuse factor
// times the attenuation (the rules are in GXLight.h).
void AddLight(const Host_GXChanCtrl& rxCtrl, const GXLightObj& rxLight, u32 uFirst, u32 uLast, Block& rxBlock)
{
	const f32* pfDir = rxLight.m_afDir;
	const bool bDot = rxCtrl.m_ucDiffFn == GX_DF_SIGN || rxCtrl.m_ucDiffFn == GX_DF_CLAMP;
	const bool bClamp = rxCtrl.m_ucDiffFn == GX_DF_CLAMP;
	const u8 aucColour[4] = {rxLight.m_xColour.r, rxLight.m_xColour.g, rxLight.m_xColour.b, rxLight.m_xColour.a};
	const Lanes xZero = Splat(0.0f), xOne = Splat(1.0f);
	for (u32 g = 0; g < rxBlock.m_uGroups; ++g)
	{
		const Lanes nx = rxBlock.m_aaxNrm[0][g], ny = rxBlock.m_aaxNrm[1][g], nz = rxBlock.m_aaxNrm[2][g];
		Lanes lx = rxLight.m_afPos[0] - rxBlock.m_aaxPos[0][g];
		Lanes ly = rxLight.m_afPos[1] - rxBlock.m_aaxPos[1][g];
		Lanes lz = rxLight.m_afPos[2] - rxBlock.m_aaxPos[2][g];
		const Lanes xDist = Sqrt(lx * lx + ly * ly + lz * lz);
		const Lanes xInv = xDist > xZero ? xOne / xDist : xZero;
		lx *= xInv, ly *= xInv, lz *= xInv;
		Lanes xDiffuse = xOne;
		if (bDot)
		{
			xDiffuse = nx * lx + ny * ly + nz * lz;
			if (bClamp)
				xDiffuse = xDiffuse < xZero ? xZero : xDiffuse;
		}
		Lanes xAttn = xOne;
		if (rxCtrl.m_ucAttnFn == GX_AF_SPOT || rxCtrl.m_ucAttnFn == GX_AF_SPEC)
		{
			const bool bSpot = rxCtrl.m_ucAttnFn == GX_AF_SPOT;
			Lanes c, xArg;
			if (bSpot)
			{
				c = -Dot(lx, ly, lz, pfDir);
				xArg = xDist;
			}
			else
			{
				const Lanes xNH = Dot(nx, ny, nz, pfDir);
				c = xArg = xNH > xZero ? xNH : xZero;
			}
			const Lanes xAngular = Polynomial(rxLight.m_afA, c), xDistance = Polynomial(rxLight.m_afK, xArg);
			auto bLit = (xDistance > xZero) & (xAngular > xZero);
			if (!bSpot)
				bLit &= nx * lx + ny * ly + nz * lz > xZero;
			xAttn = bLit ? xAngular / xDistance : xZero;
		}
		const Lanes xScale = xDiffuse * xAttn;
		for (u32 i = uFirst; i <= uLast; ++i)
			rxBlock.m_aaxAcc[i][g] += static_cast<f32>(aucColour[i]) * xScale;
	}
}

// One channel of a draw: its two halves' controls and lights, and its registers.
struct Channel
{
	u32 m_uIndex;
	const Host_GXChanCtrl* m_apxCtrl[2]; // colour, alpha
	Lights m_axLights[2];
	u8 m_aucMat[4], m_aucAmb[4];
};

const Host_GXChanCtrl& Half(const Channel& rxChannel, u32 i) { return *rxChannel.m_apxCtrl[i / 3]; }

// Component i (R, G, B, A) of colours whose four bytes are read as one word.
s32 ComponentShift(u32 i) { return static_cast<s32>(std::endian::native == std::endian::little ? 8 * i : 24 - 8 * i); }
IntLanes Component(IntLanes xWords, u32 i) { return (xWords >> ComponentShift(i)) & 255; }

// Channel products in lanes: (a * b + 127) / 255, for products of 8-bit values.
IntLanes Modulate(IntLanes a, IntLanes b)
{
	const IntLanes x = a * b + 127;
	return (x + 1 + (x >> 8)) >> 8;
}

// A sum rounded to the nearest 8-bit value: not above 0 (or not a number) is 0, from 255 up 255.
IntLanes RoundClamped(Lanes f)
{
	f = f > 0.0f ? f : Splat(0.0f);
	f = f < 255.0f ? f : Splat(255.0f);
	return __builtin_convertvector(f + 0.5f, IntLanes);
}

// The normals of the block through the normal matrix of each vertex's position matrix (rows beyond
// the normal matrix memory read its first matrix): lane-wise where the block's vertices share one
// matrix.
void TransformNormals(const u8* pucMatrix, u32 uCount, Block& rxBlock)
{
	auto Matrix = [](u32 uRow) { return &g_xHostGX.m_xTransform.m_afNrmMtx[uRow + 2u < HOST_GX_NORMAL_ROWS ? uRow : 0u]; };
	bool bShared = true;
	for (u32 v = 1; v < uCount; ++v)
		bShared &= pucMatrix[v] == pucMatrix[0];
	Lanes(*aaxN)[GROUPS] = rxBlock.m_aaxNrm;
	if (bShared)
	{
		const f32(*aafM)[3] = Matrix(pucMatrix[0]);
		for (u32 g = 0; g < rxBlock.m_uGroups; ++g)
		{
			const Lanes x = aaxN[0][g], y = aaxN[1][g], z = aaxN[2][g];
			for (u32 r = 0; r < 3; ++r)
				aaxN[r][g] = aafM[r][0] * x + aafM[r][1] * y + aafM[r][2] * z;
		}
		return;
	}
	for (u32 v = 0; v < uCount; ++v)
	{
		const f32(*aafM)[3] = Matrix(pucMatrix[v]);
		const u32 g = v / 4, l = v % 4;
		const f32 x = aaxN[0][g][l], y = aaxN[1][g][l], z = aaxN[2][g][l];
		for (u32 r = 0; r < 3; ++r)
			aaxN[r][g][l] = aafM[r][0] * x + aafM[r][1] * y + aafM[r][2] * z;
	}
}

// Lights uCount (at most BLOCK) vertices of the list for one channel with an active light.
void LightBlock(const Channel& rxChannel, Host_GXVertex* pxVertices, const u16* pusList, u32 uCount, Block& rxBlock)
{
	const u32 c = rxChannel.m_uIndex;
	const u32 uGroups = rxBlock.m_uGroups = (uCount + 3) / 4;
	for (u32 r = 0; r < 3; ++r)
		rxBlock.m_aaxPos[r][uGroups - 1] = rxBlock.m_aaxNrm[r][uGroups - 1] = Splat(0.0f);
	u8 aucMatrix[BLOCK];
	for (u32 v = 0; v < uCount; ++v)
	{
		const Host_GXVertex& rxVertex = pxVertices[pusList ? pusList[v] : v];
		const u32 g = v / 4, l = v % 4;
		u32 uColour;
		std::memcpy(&uColour, rxVertex.m_aaucColour[c], 4);
		rxBlock.m_axColour[g][l] = static_cast<s32>(uColour);
		for (u32 r = 0; r < 3; ++r)
		{
			rxBlock.m_aaxPos[r][g][l] = rxVertex.m_afView[r];
			rxBlock.m_aaxNrm[r][g][l] = rxVertex.m_afNrm[r];
		}
		aucMatrix[v] = rxVertex.m_ucPosMtx;
	}
	TransformNormals(aucMatrix, uCount, rxBlock);
	bool abAmbVertex[4], abMatVertex[4], abEnable[4];
	for (u32 i = 0; i < 4; ++i)
	{
		abAmbVertex[i] = Half(rxChannel, i).m_ucAmbSrc == GX_SRC_VTX;
		abMatVertex[i] = Half(rxChannel, i).m_ucMatSrc == GX_SRC_VTX;
		abEnable[i] = Half(rxChannel, i).m_ucEnable != 0;
	}
	auto Source = [&](const IntLanes& rxColour, bool bVertex, const u8* pucRegister, u32 i) {
		return bVertex ? Component(rxColour, i) : IntLanes{} + pucRegister[i];
	};
	for (u32 i = 0; i < 4; ++i)
		for (u32 g = 0; g < uGroups; ++g)
			rxBlock.m_aaxAcc[i][g] = __builtin_convertvector(Source(rxBlock.m_axColour[g], abAmbVertex[i], rxChannel.m_aucAmb, i), Lanes);
	for (u32 h = 0; h < 2; ++h)
		for (u32 k = 0; k < rxChannel.m_axLights[h].m_uCount; ++k)
			AddLight(*rxChannel.m_apxCtrl[h], Regs().m_axLights[rxChannel.m_axLights[h].m_aucIndex[k]], h ? 3 : 0, h ? 3 : 2, rxBlock);
	for (u32 g = 0; g < uGroups; ++g)
	{
		IntLanes xOut{};
		for (u32 i = 0; i < 4; ++i)
		{
			const IntLanes xSource = Source(rxBlock.m_axColour[g], abMatVertex[i], rxChannel.m_aucMat, i);
			xOut |= (abEnable[i] ? Modulate(xSource, RoundClamped(rxBlock.m_aaxAcc[i][g])) : xSource) << ComponentShift(i);
		}
		rxBlock.m_axColour[g] = xOut;
	}
	for (u32 v = 0; v < uCount; ++v)
	{
		const u32 uColour = static_cast<u32>(rxBlock.m_axColour[v / 4][v % 4]);
		std::memcpy(pxVertices[pusList ? pusList[v] : v].m_aaucChan[c], &uColour, 4);
	}
}

// A channel none of whose lights is active, four vertices at a time with their sixteen components in
// 16-bit lanes: each component is its material source, times its ambient source where its half is
// enabled, as Modulate rounds it (a product of two 8-bit values and the rounding's terms stay below
// 2^16).
HOST_GX_SPAN_LOOP void UnlitChannel(const Channel& rxChannel, Host_GXVertex* pxVertices, const u16* pusList, u32 uCount)
{
	typedef u16 Shorts __attribute__((vector_size(32)));
	typedef u8 Bytes __attribute__((vector_size(16)));
	typedef u32 Words __attribute__((vector_size(16)));
	const u32 c = rxChannel.m_uIndex;
	Shorts xMatVertex, xAmbVertex, xEnable, xMat, xAmb;
	for (u32 l = 0; l < 16; ++l)
	{
		const u32 i = l % 4;
		xMatVertex[l] = Half(rxChannel, i).m_ucMatSrc == GX_SRC_VTX ? 0xFFFF : 0;
		xAmbVertex[l] = Half(rxChannel, i).m_ucAmbSrc == GX_SRC_VTX ? 0xFFFF : 0;
		xEnable[l] = Half(rxChannel, i).m_ucEnable != 0 ? 0xFFFF : 0;
		xMat[l] = xMatVertex[l] ? 0 : rxChannel.m_aucMat[i];
		xAmb[l] = xAmbVertex[l] ? 0 : rxChannel.m_aucAmb[i];
	}
	// The vertices v .. v + n - 1 (n at most four; lanes past them repeat the first).
	auto Group = [&](u32 v, u32 n) __attribute__((always_inline)) {
		Host_GXVertex* apxVertex[4];
		u32 auColour[4];
		for (u32 l = 0; l < 4; ++l)
		{
			const u32 w = v + (l < n ? l : 0);
			apxVertex[l] = &pxVertices[pusList ? pusList[w] : w];
			std::memcpy(&auColour[l], apxVertex[l]->m_aaucColour[c], 4);
		}
		const Words xWords = {auColour[0], auColour[1], auColour[2], auColour[3]};
		const Shorts xColour = __builtin_convertvector(reinterpret_cast<Bytes>(xWords), Shorts);
		const Shorts xSource = (xColour & xMatVertex) | xMat;
		const Shorts x = xSource * ((xColour & xAmbVertex) | xAmb) + 127;
		const Shorts xOut = (((x + 1 + (x >> 8)) >> 8) & xEnable) | (xSource & ~xEnable);
		const Words xChan = reinterpret_cast<Words>(__builtin_convertvector(xOut, Bytes));
		for (u32 l = 0; l < 4; ++l)
			if (l < n)
			{
				const u32 uChan = xChan[l];
				std::memcpy(apxVertex[l]->m_aaucChan[c], &uChan, 4);
			}
	};
	u32 v = 0;
	for (; v + 4 <= uCount; v += 4)
		Group(v, 4);
	if (v < uCount)
		Group(v, uCount - v);
}
} // namespace

bool Host_GXLightsVertices(u32 uNeed)
{
	const Host_GXLightRegs& rxRegs = Regs();
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS && c < rxRegs.m_ucNumChans; ++c)
		if ((uNeed & (HOST_GX_NEED_COLOUR0 << c)) &&
			(ActiveLights(rxRegs.m_axCtrl[c], 0, 2).m_uCount || ActiveLights(rxRegs.m_axCtrl[2 + c], 3, 3).m_uCount))
			return true;
	return false;
}

void Host_GXLightVertices(Host_GXVertex* pxVertices, u32 uCount, u32 uNeed, const u16* pusList)
{
	const Host_GXLightRegs& rxRegs = Regs();
	static Block s_xBlock;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
	{
		if (!(uNeed & (HOST_GX_NEED_COLOUR0 << c)))
			continue;
		const Host_GXChanCtrl& rxColour = rxRegs.m_axCtrl[c];
		const Host_GXChanCtrl& rxAlpha = rxRegs.m_axCtrl[2 + c];
		if (c >= rxRegs.m_ucNumChans)
		{
			for (u32 v = 0; v < uCount; ++v)
				std::memset(pxVertices[pusList ? pusList[v] : v].m_aaucChan[c], 0, 4);
			continue;
		}
		if (!rxColour.m_ucEnable && !rxAlpha.m_ucEnable && rxColour.m_ucMatSrc == GX_SRC_VTX && rxAlpha.m_ucMatSrc == GX_SRC_VTX)
		{
			for (u32 v = 0; v < uCount; ++v)
			{
				Host_GXVertex& rxVertex = pxVertices[pusList ? pusList[v] : v];
				std::memcpy(rxVertex.m_aaucChan[c], rxVertex.m_aaucColour[c], 4);
			}
			continue;
		}
		const GXColor& rxMat = rxRegs.m_axMat[c];
		const GXColor& rxAmb = rxRegs.m_axAmb[c];
		const Channel xChannel{c,
							   {&rxColour, &rxAlpha},
							   {ActiveLights(rxColour, 0, 2), ActiveLights(rxAlpha, 3, 3)},
							   {rxMat.r, rxMat.g, rxMat.b, rxMat.a},
							   {rxAmb.r, rxAmb.g, rxAmb.b, rxAmb.a}};
		if (!xChannel.m_axLights[0].m_uCount && !xChannel.m_axLights[1].m_uCount)
		{
			UnlitChannel(xChannel, pxVertices, pusList, uCount);
			continue;
		}
		for (u32 v = 0; v < uCount; v += BLOCK)
			LightBlock(xChannel, pxVertices + (pusList ? 0 : v), pusList ? pusList + v : nullptr, std::min(BLOCK, uCount - v), s_xBlock);
	}
}
