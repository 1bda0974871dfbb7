#include "Host/GX/GXPixel.h"

#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXFlatSpan.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXTevStage.h"

// A span goes through the stages in the console's order: early depth (test and write), the TEV, the
// alpha compare, late depth, then blending and the masked, format-reduced write. Each stage is one
// loop over the span with a coverage mask. The common opaque case (no depth test, or depth less or
// less-or-equal with update; no blending, or blending by one and zero; the alpha compare always
// passing; 24-bit colour) has one fused loop beside it, and blending into 24-bit colour one loop per
// pair of factors.
namespace
{
typedef void (*ZStageFn)(const u32* puZ, u32* puBuffer, u8* pucMask, s32 iCount, bool bUpdate);
typedef void (*BlendSpanFn)(const u32* puColour, const u8* pucMask, u32* puBuffer, s32 iCount);
typedef void (*ChannelSpanFn)(const s16* const* apsChannels, u32* puBuffer, s32 iCount);

struct PixelProgram
{
	Host_GXTevProgram m_xTev;
	ZStageFn m_pfnZ; // null: no depth test
	bool m_bZUpdate;
	bool m_bZEarly;
	bool m_bFast;
	bool m_bOpaque; // no blending, or blending that keeps the source (one, zero)
	u32 m_uFastZ;	// the fast path's depth test
	u8 m_ucPixelFmt;
	bool m_bDither;
	bool m_bColourUpdate;
	bool m_bAlphaUpdate;
	u8 m_ucBlendMode, m_ucSrcFactor, m_ucDstFactor, m_ucLogicOp;
	BlendSpanFn m_pfnBlend; // blending into a 24-bit frame buffer, factors fixed at compile time
	ChannelSpanFn m_pfnChannels; // every pixel written, from the combiner's channels (none: the paths above)
};

constexpr u32 FAST_Z_OFF = HOST_GX_FLAT_Z_OFF, FAST_Z_LESS = HOST_GX_FLAT_Z_LESS, FAST_Z_LEQUAL = HOST_GX_FLAT_Z_LEQUAL;

PixelProgram s_xProgram;
bool s_bReferencePath = false;

Host_GXPixelRegs& Regs() { return g_xHostGX.m_xPixel; }

template <u32 FUNC> bool ZPasses(u32 uZ, u32 uBuffer)
{
	if constexpr (FUNC == GX_NEVER) return false;
	else if constexpr (FUNC == GX_LESS) return uZ < uBuffer;
	else if constexpr (FUNC == GX_EQUAL) return uZ == uBuffer;
	else if constexpr (FUNC == GX_LEQUAL) return uZ <= uBuffer;
	else if constexpr (FUNC == GX_GREATER) return uZ > uBuffer;
	else if constexpr (FUNC == GX_NEQUAL) return uZ != uBuffer;
	else if constexpr (FUNC == GX_GEQUAL) return uZ >= uBuffer;
	else return true;
}

template <u32 FUNC, bool Z16> void ZStage(const u32* puZ, u32* puBuffer, u8* pucMask, s32 iCount, bool bUpdate)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uZ = Z16 ? Host_GXEncodeZ(puZ[i], GX_PF_RGB565_Z16) : puZ[i];
		const bool bPass = pucMask[i] && ZPasses<FUNC>(uZ, puBuffer[i]);
		pucMask[i] = bPass;
		if (bPass && bUpdate)
			puBuffer[i] = uZ;
	}
}

template <bool Z16> ZStageFn ChooseZStage(u32 uFunc)
{
	static const ZStageFn s_apfn[8] = {ZStage<0, Z16>, ZStage<1, Z16>, ZStage<2, Z16>, ZStage<3, Z16>,
									   ZStage<4, Z16>, ZStage<5, Z16>, ZStage<6, Z16>, ZStage<7, Z16>};
	return s_apfn[uFunc & 7];
}

// A blend factor (0..255) of the ones the factor tables of BlendChannel name, for a channel of the
// source s and destination d with the alphas sa and da; DST: the destination's factor.
template <u32 FACTOR, bool DST> u32 Factor(u32 s, u32 d, u32 sa, u32 da)
{
	if constexpr (FACTOR == GX_BL_ZERO) return 0;
	else if constexpr (FACTOR == GX_BL_ONE) return 255;
	else if constexpr (FACTOR == GX_BL_SRCCLR) return DST ? s : d;
	else if constexpr (FACTOR == GX_BL_INVSRCCLR) return 255 - (DST ? s : d);
	else if constexpr (FACTOR == GX_BL_SRCALPHA) return sa;
	else if constexpr (FACTOR == GX_BL_INVSRCALPHA) return 255 - sa;
	else if constexpr (FACTOR == GX_BL_DSTALPHA) return da;
	else return 255 - da;
}

// The blend of BlendChannel over a span of a 24-bit frame buffer (its alpha stays 255), branch-free.
template <u32 SF, u32 DF> HOST_GX_SPAN_LOOP void BlendSpan(const u32* puColour, const u8* pucMask, u32* puBuffer, s32 iCount)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uSrc = puColour[i], uDst = puBuffer[i];
		const u32 sa = uSrc >> 24, da = uDst >> 24;
		u32 uOut = 0xFF000000u;
		for (u32 uShift = 0; uShift < 24; uShift += 8)
		{
			const u32 s = (uSrc >> uShift) & 255, d = (uDst >> uShift) & 255;
			const u32 uSum = (s * Factor<SF, false>(s, d, sa, da) + d * Factor<DF, true>(s, d, sa, da) + 127) / 255;
			uOut |= (uSum < 255 ? uSum : 255) << uShift;
		}
		const u32 uMask = 0u - static_cast<u32>(pucMask[i] != 0);
		puBuffer[i] = (uOut & uMask) | (uDst & ~uMask);
	}
}

template <u32 SF> BlendSpanFn ChooseBlend(u32 uDst)
{
	static const BlendSpanFn s_apfn[8] = {BlendSpan<SF, 0>, BlendSpan<SF, 1>, BlendSpan<SF, 2>, BlendSpan<SF, 3>,
										  BlendSpan<SF, 4>, BlendSpan<SF, 5>, BlendSpan<SF, 6>, BlendSpan<SF, 7>};
	return s_apfn[uDst & 7];
}

BlendSpanFn ChooseBlend(u32 uSrc, u32 uDst)
{
	static BlendSpanFn (*const s_apfn[8])(u32) = {ChooseBlend<0>, ChooseBlend<1>, ChooseBlend<2>, ChooseBlend<3>,
												  ChooseBlend<4>, ChooseBlend<5>, ChooseBlend<6>, ChooseBlend<7>};
	return s_apfn[uSrc & 7](uDst);
}

u32 Clamp255(s32 i) { return static_cast<u32>(i < 0 ? 0 : (i > 255 ? 255 : i)); }

// Where every pixel of a span is written (no depth test, the alpha compare always passing, colour
// updated, 24-bit colour), the combiner's channels go to the frame buffer without being packed
// first: stored, or blended as BlendSpan blends.
HOST_GX_SPAN_LOOP void StoreChannels(const s16* const* apsIn, u32* puBuffer, s32 iCount)
{
	const s16 *psR = apsIn[0], *psG = apsIn[1], *psB = apsIn[2];
	for (s32 i = 0; i < iCount; ++i)
		puBuffer[i] = 0xFF000000u | (Clamp255(psR[i]) << 16) | (Clamp255(psG[i]) << 8) | Clamp255(psB[i]);
}

// Factor pairs whose weighted sum stays below 2^16 (one factor zero, or the two adding up to 255)
// divide by 255 in 16-bit arithmetic: (x + 1 + (x >> 8)) >> 8 is x / 255 for every x below 65535.
template <u32 SF, u32 DF> constexpr bool SumFits16()
{
	const bool bComplement = (SF == GX_BL_SRCALPHA && DF == GX_BL_INVSRCALPHA) || (SF == GX_BL_INVSRCALPHA && DF == GX_BL_SRCALPHA) ||
							 (SF == GX_BL_DSTALPHA && DF == GX_BL_INVDSTALPHA) || (SF == GX_BL_INVDSTALPHA && DF == GX_BL_DSTALPHA);
	return SF == GX_BL_ZERO || DF == GX_BL_ZERO || bComplement;
}

template <u32 SF, u32 DF> u32 BlendOne(u32 s, u32 d, u32 sa, u32 da)
{
	if constexpr (SumFits16<SF, DF>())
	{
		const u16 usSum = static_cast<u16>(static_cast<u16>(s * Factor<SF, false>(s, d, sa, da)) +
										   static_cast<u16>(d * Factor<DF, true>(s, d, sa, da)) + 127);
		return static_cast<u16>((usSum + 1 + (usSum >> 8)) >> 8);
	}
	const u32 uSum = (s * Factor<SF, false>(s, d, sa, da) + d * Factor<DF, true>(s, d, sa, da) + 127) / 255;
	return uSum < 255 ? uSum : 255;
}

// The channels one by one, not in a loop over an array, so that the span loop vectorises.
template <u32 SF, u32 DF> HOST_GX_SPAN_LOOP void BlendChannels(const s16* const* apsIn, u32* puBuffer, s32 iCount)
{
	const s16 *psR = apsIn[0], *psG = apsIn[1], *psB = apsIn[2], *psA = apsIn[3];
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uDst = puBuffer[i];
		const u32 sa = Clamp255(psA[i]), da = uDst >> 24;
		const u32 r = BlendOne<SF, DF>(Clamp255(psR[i]), (uDst >> 16) & 255, sa, da);
		const u32 g = BlendOne<SF, DF>(Clamp255(psG[i]), (uDst >> 8) & 255, sa, da);
		const u32 b = BlendOne<SF, DF>(Clamp255(psB[i]), uDst & 255, sa, da);
		puBuffer[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
	}
}

template <u32 SF> ChannelSpanFn ChooseBlendChannels(u32 uDst)
{
	static const ChannelSpanFn s_apfn[8] = {BlendChannels<SF, 0>, BlendChannels<SF, 1>, BlendChannels<SF, 2>, BlendChannels<SF, 3>,
											BlendChannels<SF, 4>, BlendChannels<SF, 5>, BlendChannels<SF, 6>, BlendChannels<SF, 7>};
	return s_apfn[uDst & 7];
}

ChannelSpanFn ChooseChannels(const PixelProgram& rxProgram)
{
	static ChannelSpanFn (*const s_apfn[8])(u32) = {ChooseBlendChannels<0>, ChooseBlendChannels<1>, ChooseBlendChannels<2>,
													ChooseBlendChannels<3>, ChooseBlendChannels<4>, ChooseBlendChannels<5>,
													ChooseBlendChannels<6>, ChooseBlendChannels<7>};
	const bool b24Bit = rxProgram.m_ucPixelFmt == GX_PF_RGB8_Z24 || rxProgram.m_ucPixelFmt == GX_PF_Z24;
	const bool bEveryPixel = !rxProgram.m_pfnZ && rxProgram.m_xTev.m_bAlphaAlwaysPasses && rxProgram.m_bColourUpdate && b24Bit;
	if (!bEveryPixel || rxProgram.m_xTev.m_iPassChannel >= 0)
		return nullptr;
	if (rxProgram.m_bOpaque)
		return StoreChannels;
	return rxProgram.m_ucBlendMode == GX_BM_BLEND ? s_apfn[rxProgram.m_ucSrcFactor & 7](rxProgram.m_ucDstFactor) : nullptr;
}

bool HasAlpha(u32 uPixelFmt) { return uPixelFmt == GX_PF_RGBA6_Z24; }

void Build(PixelProgram& rxProgram)
{
	const Host_GXPixelRegs& rxRegs = Regs();
	Host_GXTevBuild(rxProgram.m_xTev);
	const bool bZ16 = rxRegs.m_ucPixelFmt == GX_PF_RGB565_Z16;
	rxProgram.m_pfnZ = !rxRegs.m_ucZEnable ? nullptr : (bZ16 ? ChooseZStage<true>(rxRegs.m_ucZFunc) : ChooseZStage<false>(rxRegs.m_ucZFunc));
	rxProgram.m_bZUpdate = rxRegs.m_ucZUpdate != 0;
	rxProgram.m_bZEarly = rxRegs.m_ucZCompBeforeTex != 0;
	rxProgram.m_ucPixelFmt = rxRegs.m_ucPixelFmt;
	rxProgram.m_bDither = rxRegs.m_ucDither != 0;
	rxProgram.m_bColourUpdate = rxRegs.m_ucColourUpdate != 0;
	rxProgram.m_bAlphaUpdate = rxRegs.m_ucAlphaUpdate != 0 && HasAlpha(rxRegs.m_ucPixelFmt);
	rxProgram.m_ucBlendMode = rxRegs.m_ucBlendMode;
	rxProgram.m_ucSrcFactor = rxRegs.m_ucSrcFactor;
	rxProgram.m_ucDstFactor = rxRegs.m_ucDstFactor;
	rxProgram.m_ucLogicOp = rxRegs.m_ucLogicOp;
	rxProgram.m_bOpaque = rxProgram.m_ucBlendMode == GX_BM_NONE ||
						  (rxProgram.m_ucBlendMode == GX_BM_BLEND && rxProgram.m_ucSrcFactor == GX_BL_ONE && rxProgram.m_ucDstFactor == GX_BL_ZERO);
	const bool bPlainZ = rxRegs.m_ucZEnable && rxProgram.m_bZUpdate && (rxRegs.m_ucZFunc == GX_LEQUAL || rxRegs.m_ucZFunc == GX_LESS);
	rxProgram.m_uFastZ = !rxRegs.m_ucZEnable ? FAST_Z_OFF : (rxRegs.m_ucZFunc == GX_LESS ? FAST_Z_LESS : FAST_Z_LEQUAL);
	const bool b24Bit = rxProgram.m_ucPixelFmt == GX_PF_RGB8_Z24 || rxProgram.m_ucPixelFmt == GX_PF_Z24;
	rxProgram.m_bFast = rxProgram.m_bOpaque && (bPlainZ || !rxRegs.m_ucZEnable) && rxProgram.m_xTev.m_bAlphaAlwaysPasses &&
						rxProgram.m_bColourUpdate && b24Bit;
	const bool bBlend = rxProgram.m_ucBlendMode == GX_BM_BLEND && !rxProgram.m_bOpaque && rxProgram.m_bColourUpdate && b24Bit;
	rxProgram.m_pfnBlend = bBlend ? ChooseBlend(rxProgram.m_ucSrcFactor, rxProgram.m_ucDstFactor) : nullptr;
	rxProgram.m_pfnChannels = ChooseChannels(rxProgram);
}

u32 Channel(u32 uARGB, u32 uShift) { return (uARGB >> uShift) & 255; }

u32 LogicOp(u32 uOp, u32 s, u32 d)
{
	switch (uOp & 15)
	{
	case GX_LO_CLEAR: return 0;
	case GX_LO_AND: return s & d;
	case GX_LO_REVAND: return s & ~d;
	case GX_LO_COPY: return s;
	case GX_LO_INVAND: return ~s & d;
	case GX_LO_NOOP: return d;
	case GX_LO_XOR: return s ^ d;
	case GX_LO_OR: return s | d;
	case GX_LO_NOR: return ~(s | d);
	case GX_LO_EQUIV: return ~(s ^ d);
	case GX_LO_INV: return ~d;
	case GX_LO_REVOR: return s | ~d;
	case GX_LO_INVCOPY: return ~s;
	case GX_LO_INVOR: return ~s | d;
	case GX_LO_NAND: return ~(s & d);
	default: return 0xFFFFFFFFu;
	}
}

// One channel blended: the factor tables are indexed by GXBlendFactor (2 and 3 read the other side's
// colour; for the alpha channel, its alpha).
u32 BlendChannel(const PixelProgram& rxProgram, u32 s, u32 d, u32 sa, u32 da)
{
	const u32 auSrcFactor[8] = {0, 255, d, 255 - d, sa, 255 - sa, da, 255 - da};
	const u32 auDstFactor[8] = {0, 255, s, 255 - s, sa, 255 - sa, da, 255 - da};
	const u32 uSum = s * auSrcFactor[rxProgram.m_ucSrcFactor & 7] + d * auDstFactor[rxProgram.m_ucDstFactor & 7];
	const u32 uOut = (uSum + 127) / 255;
	return uOut > 255 ? 255 : uOut;
}

u32 Blend(const PixelProgram& rxProgram, u32 uSrc, u32 uDst)
{
	const u32 sa = Channel(uSrc, 24), da = Channel(uDst, 24);
	u32 uOut = 0;
	for (u32 uShift = 0; uShift < 32; uShift += 8)
	{
		const u32 s = Channel(uSrc, uShift), d = Channel(uDst, uShift);
		u32 c;
		if (rxProgram.m_ucBlendMode == GX_BM_BLEND)
			c = BlendChannel(rxProgram, s, d, sa, da);
		else if (rxProgram.m_ucBlendMode == GX_BM_SUBTRACT)
			c = d > s ? d - s : 0;
		else
			c = LogicOp(rxProgram.m_ucLogicOp, s, d) & 255;
		uOut |= c << uShift;
	}
	return uOut;
}

void ColourStage(const PixelProgram& rxProgram, const u32* puColour, const u8* pucMask, u32* puBuffer, s32 iX, s32 iY, s32 iCount)
{
	const u32 uKeep = (rxProgram.m_bColourUpdate ? 0u : 0x00FFFFFFu) | (rxProgram.m_bAlphaUpdate ? 0u : 0xFF000000u);
	for (s32 i = 0; i < iCount; ++i)
	{
		if (!pucMask[i])
			continue;
		const u32 uDst = puBuffer[i];
		const u32 uBlended = rxProgram.m_bOpaque ? puColour[i] : Blend(rxProgram, puColour[i], uDst);
		const u32 uMerged = (uBlended & ~uKeep) | (uDst & uKeep);
		puBuffer[i] = Host_GXEncodeColour(uMerged, rxProgram.m_ucPixelFmt, rxProgram.m_bDither, iX + i, iY);
	}
}

void DepthStage(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puZBuffer, u8* pucMask)
{
	if (rxProgram.m_pfnZ)
		rxProgram.m_pfnZ(rxSpan.m_auZ, puZBuffer, pucMask, rxSpan.m_iCount, rxProgram.m_bZUpdate);
}

void ReferenceSpan(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puZBuffer, u32* puBuffer)
{
	u8 aucMask[HOST_GX_SPAN_MAX];
	u32 auScratch[HOST_GX_SPAN_MAX];
	const s32 iCount = rxSpan.m_iCount;
	for (s32 i = 0; i < iCount; ++i)
		aucMask[i] = 1;
	if (rxProgram.m_bZEarly)
		DepthStage(rxProgram, rxSpan, puZBuffer, aucMask);
	const u32* auColour = s_bReferencePath ? Host_GXTevRunReference(rxProgram.m_xTev, rxSpan, auScratch)
										   : Host_GXTevRun(rxProgram.m_xTev, rxSpan, auScratch);
	for (s32 i = 0; i < iCount; ++i)
		aucMask[i] = aucMask[i] && rxProgram.m_xTev.m_aucAlphaPass[auColour[i] >> 24];
	if (!rxProgram.m_bZEarly)
		DepthStage(rxProgram, rxSpan, puZBuffer, aucMask);
	if (rxProgram.m_pfnBlend && !s_bReferencePath)
		rxProgram.m_pfnBlend(auColour, aucMask, puBuffer, iCount);
	else
		ColourStage(rxProgram, auColour, aucMask, puBuffer, rxSpan.m_iX, rxSpan.m_iY, iCount);
}

// Branch-free: depth values are below 2^24, so signed compares serve and the loop vectorises.
template <u32 ZTEST> void FastSpan(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puZBuffer, u32* puBuffer)
{
	u32 auScratch[HOST_GX_SPAN_MAX];
	const u32* auColour = Host_GXTevRun(rxProgram.m_xTev, rxSpan, auScratch);
	const u32* puZ = rxSpan.m_auZ;
	if constexpr (ZTEST == FAST_Z_OFF)
	{
		for (s32 i = 0; i < rxSpan.m_iCount; ++i)
			puBuffer[i] = auColour[i] | 0xFF000000u;
		return;
	}
	for (s32 i = 0; i < rxSpan.m_iCount; ++i)
	{
		const s32 iZ = static_cast<s32>(puZ[i]), iBuffer = static_cast<s32>(puZBuffer[i]);
		const u32 uMask = 0u - static_cast<u32>(ZTEST == FAST_Z_LESS ? iZ < iBuffer : iZ <= iBuffer);
		puZBuffer[i] = (puZ[i] & uMask) | (puZBuffer[i] & ~uMask);
		puBuffer[i] = ((auColour[i] | 0xFF000000u) & uMask) | (puBuffer[i] & ~uMask);
	}
}
} // namespace

Host_GXEfb g_xHostGXEfb;

void GXSetBlendMode(GXBlendMode eMode, GXBlendFactor eSrc, GXBlendFactor eDst, GXLogicOp eOp)
{
	Host_GXPixelRegs& rxRegs = Regs();
	rxRegs.m_ucBlendMode = static_cast<u8>(eMode);
	rxRegs.m_ucSrcFactor = static_cast<u8>(eSrc);
	rxRegs.m_ucDstFactor = static_cast<u8>(eDst);
	rxRegs.m_ucLogicOp = static_cast<u8>(eOp);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetZMode(GXBool bCompare, GXCompare eFunc, GXBool bUpdate)
{
	Regs().m_ucZEnable = bCompare;
	Regs().m_ucZFunc = static_cast<u8>(eFunc);
	Regs().m_ucZUpdate = bUpdate;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetZCompLoc(GXBool bBeforeTex)
{
	Regs().m_ucZCompBeforeTex = bBeforeTex;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetColorUpdate(GXBool bUpdate)
{
	Regs().m_ucColourUpdate = bUpdate;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetAlphaUpdate(GXBool bUpdate)
{
	Regs().m_ucAlphaUpdate = bUpdate;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetDither(GXBool bDither)
{
	Regs().m_ucDither = bDither;
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

void GXSetPixelFmt(GXPixelFmt ePixelFmt, GXZFmt16 eZFmt)
{
	Regs().m_ucPixelFmt = static_cast<u8>(ePixelFmt);
	Regs().m_ucZFmt = static_cast<u8>(eZFmt);
	Host_GXRegWrite(HOST_GX_DIRTY_PIXEL);
}

u32 Host_GXEncodeColour(u32 uARGB, u32 uPixelFmt, bool bDither, s32 iX, s32 iY)
{
	if (uPixelFmt != GX_PF_RGBA6_Z24 && uPixelFmt != GX_PF_RGB565_Z16)
		return uARGB | 0xFF000000u;
	const u32 uDither = bDither ? Host_GXDitherValue(iX, iY) : 0;
	auto Reduce = [uDither](u32 c, u32 uBits) {
		const u32 uAdd = uDither >> (uBits - 4);
		const u32 u = (c + uAdd > 255 ? 255 : c + uAdd) >> (8 - uBits);
		return (u << (8 - uBits)) | (u >> (2 * uBits - 8));
	};
	const u32 r = Channel(uARGB, 16), g = Channel(uARGB, 8), b = Channel(uARGB, 0), a = Channel(uARGB, 24);
	if (uPixelFmt == GX_PF_RGB565_Z16)
		return 0xFF000000u | (Reduce(r, 5) << 16) | (Reduce(g, 6) << 8) | Reduce(b, 5);
	return (Reduce(a, 6) << 24) | (Reduce(r, 6) << 16) | (Reduce(g, 6) << 8) | Reduce(b, 6);
}

u32 Host_GXPixelBeginDraw()
{
	if (g_xHostGX.m_uDirty & HOST_GX_DIRTY_PIXEL)
	{
		Build(s_xProgram);
		g_xHostGX.m_uDirty &= ~HOST_GX_DIRTY_PIXEL;
	}
	return s_xProgram.m_xTev.m_uNeed | (s_xProgram.m_pfnZ ? HOST_GX_NEED_DEPTH : 0u);
}

void Host_GXPixelSpan(const Host_GXSpan& rxSpan)
{
	u32* puZBuffer = &g_xHostGXEfb.m_aauZ[rxSpan.m_iY][rxSpan.m_iX];
	u32* puBuffer = &g_xHostGXEfb.m_aauColour[rxSpan.m_iY][rxSpan.m_iX];
	const PixelProgram& rxProgram = s_xProgram;
	if (rxProgram.m_pfnChannels && !s_bReferencePath)
		rxProgram.m_pfnChannels(Host_GXTevRunChannels(rxProgram.m_xTev, rxSpan), puBuffer, rxSpan.m_iCount);
	else if (!rxProgram.m_bFast || s_bReferencePath)
		ReferenceSpan(rxProgram, rxSpan, puZBuffer, puBuffer);
	else if (rxProgram.m_uFastZ == FAST_Z_OFF)
		FastSpan<FAST_Z_OFF>(rxProgram, rxSpan, puZBuffer, puBuffer);
	else if (rxProgram.m_uFastZ == FAST_Z_LESS)
		FastSpan<FAST_Z_LESS>(rxProgram, rxSpan, puZBuffer, puBuffer);
	else
		FastSpan<FAST_Z_LEQUAL>(rxProgram, rxSpan, puZBuffer, puBuffer);
}

s32 Host_GXPixelFlatChannel()
{
	const PixelProgram& rxProgram = s_xProgram;
	return rxProgram.m_bFast && !s_bReferencePath ? rxProgram.m_xTev.m_iPassChannel : -1;
}

u32 Host_GXPixelFlatDepthTest() { return s_xProgram.m_uFastZ; }

void Host_GXSetReferencePath(bool bReference) { s_bReferencePath = bReference; }
bool Host_GXReferencePath() { return s_bReferencePath; }
