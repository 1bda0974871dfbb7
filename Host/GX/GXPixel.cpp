#include "Host/GX/GXPixel.h"

#include <array>
#include <cstring>
#include <utility>

#include "Host/GX/Host_GXColour.h"
#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXFlatSpan.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXTevProgram.h"

#if HOST_GX_GATHERS
// The 512-bit intrinsics' headers start some results from undefined values, which the compiler
// takes for uninitialised uses once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

// A span goes through the stages in the console's order: early depth (test and write), the TEV, the
// alpha compare, late depth, then blending and the masked, format-reduced write. Each stage is one
// loop over the span with a coverage mask. The common opaque case (no depth test, or depth less or
// less-or-equal with update; no blending, or blending by one and zero; the alpha compare always
// passing; 24-bit colour) has one fused loop beside it. Updated 24-bit colour that is stored or
// blended by factors takes the planar path: the combiner's channels unpacked, each test one
// branch-free loop into the coverage mask, and one loop per pair of factors blending under it.
namespace
{
typedef void (*ZStageFn)(const u32* puZ, u32* puBuffer, u8* pucMask, s32 iCount, bool bUpdate);
// The planar path's write: the combiner's channels (red, green, blue, alpha, not yet clamped), stored
// or blended where the mask is set (every pixel for the unmasked loops, which ignore it).
typedef void (*ChannelSpanFn)(const s16* const* apsChannels, const u8* pucMask, u32* puBuffer, s32 iCount);
typedef void (*ZMaskFn)(const u32* puZ, u32* puBuffer, u8* pucMask, s32 iCount);
typedef void (*TexelsUnderDepthFn)(const u32* puTexels, const u32* puZ, const u32* puZBuffer, s32 iCount, u32* puBuffer);
struct PixelProgram;
// The planar path's rows of a span of rows, from the combiner's channels and the alpha compare's
// outcome of each pixel.
typedef void (*PlanarRowsFn)(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, const s16* const* apsChannels, const u8* pucAlpha,
							 bool bEarlyZ);

// The alpha compare as the planar path tests it: passing always, within [lo, hi] (or outside it,
// inverted), or, for the sets that are no such range, through the table of every alpha.
enum AlphaTest : u8
{
	ALPHA_ALWAYS,
	ALPHA_RANGE,
	ALPHA_TABLE,
};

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
	ChannelSpanFn m_pfnChannels; // every pixel written, from the combiner's channels (none: the paths above)
	bool m_bStoreTexels;		 // ... stored as they are (StoreChannels): a run of texels may be stored straight
	bool m_bStoreMaskedTexels;	 // the planar write stores them so under the depth test alone (every alpha passing): the same
	// The planar path (none: the paths above): its write under the mask, its depth test, and its alpha
	// compare.
	ChannelSpanFn m_pfnMaskedChannels;
	ZMaskFn m_pfnZMask;
	// Where the planar write stores texels as they are and the depth test writes no depth: the test
	// and the store in one loop (null: none such).
	TexelsUnderDepthFn m_pfnTexelsUnderDepth;
	PlanarRowsFn m_pfnRows;
	u8 m_ucZFunc;
	AlphaTest m_eAlphaTest;
	bool m_bAlphaInvert;
	u8 m_ucAlphaLo, m_ucAlphaHi;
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

u32 Clamp255(s32 i) { return static_cast<u32>(i < 0 ? 0 : (i > 255 ? 255 : i)); }

// Factor pairs whose weighted sum stays below 2^16 (one factor zero, or the two adding up to 255)
// divide by 255 in 16-bit arithmetic: (x + 1 + (x >> 8)) >> 8 is x / 255 for every x below 65535.
template <u32 SF, u32 DF> constexpr bool SumFits16()
{
	const bool bComplement = (SF == GX_BL_SRCALPHA && DF == GX_BL_INVSRCALPHA) || (SF == GX_BL_INVSRCALPHA && DF == GX_BL_SRCALPHA) ||
							 (SF == GX_BL_DSTALPHA && DF == GX_BL_INVDSTALPHA) || (SF == GX_BL_INVDSTALPHA && DF == GX_BL_DSTALPHA);
	return SF == GX_BL_ZERO || DF == GX_BL_ZERO || bComplement;
}

// One channel blended as BlendChannel blends it, saturated. Pairs whose sum fits 16 bits run on
// 16-bit values throughout, so that the span loops take sixteen pixels a step.
template <u32 SF, u32 DF> u32 BlendOne(u32 s, u32 d, u32 sa, u32 da)
{
	if constexpr (SumFits16<SF, DF>())
	{
		const u16 usS = static_cast<u16>(s), usD = static_cast<u16>(d), usSa = static_cast<u16>(sa), usDa = static_cast<u16>(da);
		const u16 usSum = static_cast<u16>(static_cast<u16>(usS * static_cast<u16>(Factor<SF, false>(usS, usD, usSa, usDa))) +
										   static_cast<u16>(usD * static_cast<u16>(Factor<DF, true>(usS, usD, usSa, usDa))) + 127);
		return static_cast<u16>(static_cast<u16>(usSum + 1 + (usSum >> 8)) >> 8);
	}
	const u32 uSum = Host_GXDiv255(s * Factor<SF, false>(s, d, sa, da) + d * Factor<DF, true>(s, d, sa, da) + 127);
	return uSum < 255 ? uSum : 255;
}

// The combiner's channels stored into 24-bit colour without being packed first: every pixel, or
// (MASKED) those the mask keeps.
template <bool MASKED> HOST_GX_SPAN_LOOP void StoreChannels(const s16* const* apsIn, const u8* pucMask, u32* puBuffer, s32 iCount)
{
	const s16 *psR = apsIn[0], *psG = apsIn[1], *psB = apsIn[2];
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uOut = 0xFF000000u | (Clamp255(psR[i]) << 16) | (Clamp255(psG[i]) << 8) | Clamp255(psB[i]);
		if constexpr (MASKED)
		{
			const u32 uMask = 0u - static_cast<u32>(pucMask[i] != 0);
			puBuffer[i] = (uOut & uMask) | (puBuffer[i] & ~uMask);
		}
		else
			puBuffer[i] = uOut;
	}
}

// The same blended as BlendChannel blends, saturated, alpha 255; the channels one by one, not in a loop over an array, so
// that the span loop vectorises.
template <u32 SF, u32 DF, bool MASKED>
HOST_GX_SPAN_LOOP void BlendChannels(const s16* const* apsIn, const u8* pucMask, u32* puBuffer, s32 iCount)
{
	const s16 *psR = apsIn[0], *psG = apsIn[1], *psB = apsIn[2], *psA = apsIn[3];
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uDst = puBuffer[i];
		const u32 sa = Clamp255(psA[i]), da = uDst >> 24;
		const u32 r = BlendOne<SF, DF>(Clamp255(psR[i]), (uDst >> 16) & 255, sa, da);
		const u32 g = BlendOne<SF, DF>(Clamp255(psG[i]), (uDst >> 8) & 255, sa, da);
		const u32 b = BlendOne<SF, DF>(Clamp255(psB[i]), uDst & 255, sa, da);
		const u32 uOut = 0xFF000000u | (r << 16) | (g << 8) | b;
		if constexpr (MASKED)
		{
			const u32 uMask = 0u - static_cast<u32>(pucMask[i] != 0);
			puBuffer[i] = (uOut & uMask) | (uDst & ~uMask);
		}
		else
			puBuffer[i] = uOut;
	}
}

template <u32 SF, bool MASKED> ChannelSpanFn ChooseBlendChannels(u32 uDst)
{
	static const ChannelSpanFn s_apfn[8] = {BlendChannels<SF, 0, MASKED>, BlendChannels<SF, 1, MASKED>, BlendChannels<SF, 2, MASKED>,
											BlendChannels<SF, 3, MASKED>, BlendChannels<SF, 4, MASKED>, BlendChannels<SF, 5, MASKED>,
											BlendChannels<SF, 6, MASKED>, BlendChannels<SF, 7, MASKED>};
	return s_apfn[uDst & 7];
}

// The planar write of a program: stored where it is opaque, else blended by its factors.
template <bool MASKED> ChannelSpanFn ChooseWrite(const PixelProgram& rxProgram)
{
	static ChannelSpanFn (*const s_apfn[8])(u32) = {ChooseBlendChannels<0, MASKED>, ChooseBlendChannels<1, MASKED>,
													ChooseBlendChannels<2, MASKED>, ChooseBlendChannels<3, MASKED>,
													ChooseBlendChannels<4, MASKED>, ChooseBlendChannels<5, MASKED>,
													ChooseBlendChannels<6, MASKED>, ChooseBlendChannels<7, MASKED>};
	return rxProgram.m_bOpaque ? StoreChannels<MASKED> : s_apfn[rxProgram.m_ucSrcFactor & 7](rxProgram.m_ucDstFactor);
}

bool Planar(const PixelProgram& rxProgram)
{
	const bool b24Bit = rxProgram.m_ucPixelFmt == GX_PF_RGB8_Z24 || rxProgram.m_ucPixelFmt == GX_PF_Z24;
	return b24Bit && rxProgram.m_bColourUpdate && (rxProgram.m_bOpaque || rxProgram.m_ucBlendMode == GX_BM_BLEND);
}

// Where every pixel of a span is written (no depth test, the alpha compare always passing) and the
// stages compute, the combiner's channels go to the frame buffer without a mask.
ChannelSpanFn ChooseChannels(const PixelProgram& rxProgram)
{
	const bool bEveryPixel = !rxProgram.m_pfnZ && rxProgram.m_xTev.m_bAlphaAlwaysPasses;
	if (!bEveryPixel || rxProgram.m_xTev.m_iPassChannel >= 0 || !Planar(rxProgram))
		return nullptr;
	return ChooseWrite<false>(rxProgram);
}

// The depth test into the mask, branch-free (a pixel the mask has dropped neither passes nor writes).
template <u32 FUNC, bool UPDATE> HOST_GX_SPAN_LOOP void ZMask(const u32* puZ, u32* puBuffer, u8* pucMask, s32 iCount)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uZ = puZ[i], uBuffer = puBuffer[i];
		const bool bPass = pucMask[i] != 0 && ZPasses<FUNC>(uZ, uBuffer);
		pucMask[i] = bPass;
		if constexpr (UPDATE)
			puBuffer[i] = bPass ? uZ : uBuffer;
	}
}

template <bool UPDATE> ZMaskFn ChooseZMask(u32 uFunc)
{
	static const ZMaskFn s_apfn[8] = {ZMask<0, UPDATE>, ZMask<1, UPDATE>, ZMask<2, UPDATE>, ZMask<3, UPDATE>,
									  ZMask<4, UPDATE>, ZMask<5, UPDATE>, ZMask<6, UPDATE>, ZMask<7, UPDATE>};
	return s_apfn[uFunc & 7];
}

// The alpha compare's passing alphas as one range [lo, hi] or the complement of one, where they are.
void ChooseAlphaTest(PixelProgram& rxProgram)
{
	const u8* pucPass = rxProgram.m_xTev.m_aucAlphaPass;
	rxProgram.m_eAlphaTest = rxProgram.m_xTev.m_bAlphaAlwaysPasses ? ALPHA_ALWAYS : ALPHA_TABLE;
	if (rxProgram.m_xTev.m_bAlphaAlwaysPasses)
		return;
	u32 uRuns = 0;
	for (u32 a = 1; a < 256; ++a)
		uRuns += pucPass[a] != pucPass[a - 1];
	if (uRuns > 2)
		return;
	// At most two changes: the run that differs from both ends (or, with one change, the end that
	// differs from alpha 0) is the range; it passes, or the set is its complement.
	u32 uLo = 0, uHi = 255;
	u32 a = 1;
	while (a < 256 && pucPass[a] == pucPass[0])
		++a;
	if (uRuns == 2)
	{
		uLo = a;
		while (a < 256 && pucPass[a] == pucPass[uLo])
			++a;
		uHi = a - 1;
	}
	else if (uRuns == 1)
		uLo = a;
	const bool bRangePasses = uRuns == 0 ? pucPass[0] != 0 : pucPass[uLo] != 0;
	rxProgram.m_eAlphaTest = ALPHA_RANGE;
	rxProgram.m_ucAlphaLo = static_cast<u8>(uLo);
	rxProgram.m_ucAlphaHi = static_cast<u8>(uHi);
	rxProgram.m_bAlphaInvert = !bRangePasses;
}

HOST_GX_SPAN_LOOP void AlphaRangeMask(const s16* psA, u32 uLo, u32 uWidth, bool bInvert, s32 iCount, u8* pucMask)
{
	for (s32 i = 0; i < iCount; ++i)
		pucMask[i] = static_cast<u8>(pucMask[i] & ((Clamp255(psA[i]) - uLo <= uWidth) != bInvert));
}

void AlphaTableMask(const s16* psA, const u8* pucPass, s32 iCount, u8* pucMask)
{
	for (s32 i = 0; i < iCount; ++i)
		pucMask[i] = static_cast<u8>(pucMask[i] & pucPass[Clamp255(psA[i])]);
}

PlanarRowsFn ChoosePlanarRows(const PixelProgram& rxProgram);
TexelsUnderDepthFn ChooseTexelsUnderDepth(const PixelProgram& rxProgram);

void BuildPlanar(PixelProgram& rxProgram)
{
	rxProgram.m_pfnMaskedChannels = nullptr;
	rxProgram.m_bStoreMaskedTexels = false;
	rxProgram.m_pfnTexelsUnderDepth = nullptr;
	if (!Planar(rxProgram))
		return;
	ChooseAlphaTest(rxProgram);
	rxProgram.m_pfnZMask = !rxProgram.m_pfnZ ? nullptr
											 : (rxProgram.m_bZUpdate ? ChooseZMask<true>(Regs().m_ucZFunc) : ChooseZMask<false>(Regs().m_ucZFunc));
	rxProgram.m_pfnMaskedChannels = ChooseWrite<true>(rxProgram);
	rxProgram.m_ucZFunc = Regs().m_ucZFunc & 7;
	rxProgram.m_pfnRows = ChoosePlanarRows(rxProgram);
	rxProgram.m_bStoreMaskedTexels = rxProgram.m_pfnMaskedChannels == StoreChannels<true> && rxProgram.m_eAlphaTest == ALPHA_ALWAYS &&
									 rxProgram.m_xTev.m_iPassChannel < 0;
	rxProgram.m_pfnTexelsUnderDepth = ChooseTexelsUnderDepth(rxProgram);
}

bool HasAlpha(u32 uPixelFmt) { return uPixelFmt == GX_PF_RGBA6_Z24; }

// What the pixel program's choices below the stages were last made from: the pixel registers and
// what they read of the stages' program (its passed channel and its alpha compare). A pass whose draws
// change only their textures finds them as they were and keeps the choices.
struct ChoicesFrom
{
	bool m_bValid = false;
	Host_GXPixelRegs m_xRegs;
	s32 m_iPassChannel;
	bool m_bAlphaAlwaysPasses;
	u8 m_aucAlphaPass[256]; // read only where not every alpha passes
};

// Whether the choices stand as they were made (and else notes what they are now made from).
bool ChoicesStand(const Host_GXTevProgram& rxTev)
{
	static ChoicesFrom s_xFrom;
	const Host_GXPixelRegs& rxRegs = Regs();
	const bool bStand = s_xFrom.m_bValid && !std::memcmp(&s_xFrom.m_xRegs, &rxRegs, sizeof(rxRegs)) &&
						s_xFrom.m_iPassChannel == rxTev.m_iPassChannel && s_xFrom.m_bAlphaAlwaysPasses == rxTev.m_bAlphaAlwaysPasses &&
						(rxTev.m_bAlphaAlwaysPasses || !std::memcmp(s_xFrom.m_aucAlphaPass, rxTev.m_aucAlphaPass, sizeof(rxTev.m_aucAlphaPass)));
	if (bStand)
		return true;
	s_xFrom.m_bValid = true;
	std::memcpy(&s_xFrom.m_xRegs, &rxRegs, sizeof(rxRegs));
	s_xFrom.m_iPassChannel = rxTev.m_iPassChannel;
	s_xFrom.m_bAlphaAlwaysPasses = rxTev.m_bAlphaAlwaysPasses;
	if (!rxTev.m_bAlphaAlwaysPasses)
		std::memcpy(s_xFrom.m_aucAlphaPass, rxTev.m_aucAlphaPass, sizeof(rxTev.m_aucAlphaPass));
	return false;
}

void Build(PixelProgram& rxProgram)
{
	const Host_GXPixelRegs& rxRegs = Regs();
	Host_GXTevBuild(rxProgram.m_xTev);
	if (ChoicesStand(rxProgram.m_xTev))
		return;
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
	rxProgram.m_pfnChannels = ChooseChannels(rxProgram);
	rxProgram.m_bStoreTexels = rxProgram.m_pfnChannels == StoreChannels<false>;
	BuildPlanar(rxProgram);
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
	ColourStage(rxProgram, auColour, aucMask, puBuffer, rxSpan.m_iX, rxSpan.m_iY, iCount);
}

// From element HOST_GX_SPAN_MAX - n on: n ones, then a step's worth of zeros (the mask of a span of n
// pixels padded to whole vector steps).
constexpr std::array<u8, HOST_GX_SPAN_MAX + HOST_GX_VECTOR_STEP> SpanMasks()
{
	std::array<u8, HOST_GX_SPAN_MAX + HOST_GX_VECTOR_STEP> aucMasks{};
	for (s32 i = 0; i < HOST_GX_SPAN_MAX; ++i)
		aucMasks[static_cast<size_t>(i)] = 1;
	return aucMasks;
}
constexpr std::array<u8, HOST_GX_SPAN_MAX + HOST_GX_VECTOR_STEP> s_aucSpanMasks = SpanMasks();

// A write loop over the span (pucMask null: every pixel), run over whole vector steps so that short
// spans (a glyph's) take no scalar remainder: where the padding stays on the span's row of the frame
// buffer, the masked loop runs over it and leaves its pixels as they are.
void WriteSpan(const PixelProgram& rxProgram, ChannelSpanFn pfnWrite, const s16* const* apsChannels, const u8* pucMask,
			   u32* puBuffer, s32 iX, s32 iCount)
{
	const s32 iPadded = Host_GXPadded(iCount);
	if (iPadded != iCount && iX + iPadded <= HOST_GX_EFB_WIDTH)
		return rxProgram.m_pfnMaskedChannels(apsChannels, pucMask ? pucMask : &s_aucSpanMasks[HOST_GX_SPAN_MAX - iCount], puBuffer,
											 iPadded);
	pfnWrite(apsChannels, pucMask, puBuffer, iCount);
}

// Every pixel of the span written from the stages' channels; a run of texels that the stages pass on
// as they stand (a screen pass drawing a texture 1:1) goes to the frame buffer straight, as
// StoreChannels would store its channels (each a byte, alpha 255), without being split into channels
// and put together again.
HOST_GX_SPAN_LOOP void StoreTexels(const u32* __restrict puTexels, s32 iCount, u32* __restrict puBuffer)
{
	for (s32 i = 0; i < iCount; ++i)
		puBuffer[i] = puTexels[i] | 0xFF000000u;
}

// The same under the mask.
HOST_GX_SPAN_LOOP void StoreMaskedTexels(const u32* __restrict puTexels, const u8* __restrict pucMask, s32 iCount, u32* __restrict puBuffer)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uMask = 0u - static_cast<u32>(pucMask[i] != 0);
		puBuffer[i] = ((puTexels[i] | 0xFF000000u) & uMask) | (puBuffer[i] & ~uMask);
	}
}

// The same where the depth test passes (one that writes no depth), tested in the same loop: no mask
// is written and read again.
template <u32 FUNC>
HOST_GX_SPAN_LOOP void StoreTexelsUnderDepth(const u32* __restrict puTexels, const u32* __restrict puZ, const u32* __restrict puZBuffer,
											 s32 iCount, u32* __restrict puBuffer)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uMask = 0u - static_cast<u32>(ZPasses<FUNC>(puZ[i], puZBuffer[i]));
		puBuffer[i] = ((puTexels[i] | 0xFF000000u) & uMask) | (puBuffer[i] & ~uMask);
	}
}

TexelsUnderDepthFn ChooseTexelsUnderDepth(const PixelProgram& rxProgram)
{
	static const TexelsUnderDepthFn s_apfn[8] = {StoreTexelsUnderDepth<0>, StoreTexelsUnderDepth<1>, StoreTexelsUnderDepth<2>,
												 StoreTexelsUnderDepth<3>, StoreTexelsUnderDepth<4>, StoreTexelsUnderDepth<5>,
												 StoreTexelsUnderDepth<6>, StoreTexelsUnderDepth<7>};
	if (!rxProgram.m_bStoreMaskedTexels || !rxProgram.m_pfnZMask || rxProgram.m_bZUpdate)
		return nullptr;
	return s_apfn[rxProgram.m_ucZFunc & 7];
}

void ChannelsSpan(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puBuffer)
{
	const u32* puTexels = nullptr;
	const s16* const* apsChannels = Host_GXTevRunChannelsOrTexels(rxProgram.m_xTev, rxSpan, rxProgram.m_bStoreTexels ? &puTexels : nullptr);
	if (!apsChannels)
		return StoreTexels(puTexels, rxSpan.m_iCount, puBuffer);
	WriteSpan(rxProgram, rxProgram.m_pfnChannels, apsChannels, nullptr, puBuffer, rxSpan.m_iX, rxSpan.m_iCount);
}

// The planar path: early depth, the stages' channels (unpacked where they pass a rasterised colour
// on), the alpha compare, late depth, each into the mask, then the write under it.
void PlanarSpan(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puZBuffer, u32* puBuffer)
{
	static s16 s_aasPassed[4][HOST_GX_SPAN_MAX];
	static const s16* const s_apsPassed[4] = {s_aasPassed[0], s_aasPassed[1], s_aasPassed[2], s_aasPassed[3]};
	u8 aucMask[HOST_GX_SPAN_MAX];
	const s32 iCount = rxSpan.m_iCount;
	const s32 iPadded = Host_GXPadded(iCount);
	// The span's mask, with the early depth test in it. A depth test that writes no depth reads
	// nothing the stages write: where the texels may be stored with it in one loop (with no mask), the
	// mask waits until the stages have answered whether they are.
	auto StartMask = [&]() {
		std::memcpy(aucMask, &s_aucSpanMasks[HOST_GX_SPAN_MAX - iCount], static_cast<size_t>(iPadded));
		if (rxProgram.m_bZEarly && rxProgram.m_pfnZMask)
			rxProgram.m_pfnZMask(rxSpan.m_auZ, puZBuffer, aucMask, iCount);
	};
	const bool bZLater = rxProgram.m_pfnTexelsUnderDepth != nullptr;
	if (!bZLater)
		StartMask();
	// The frame buffer's depths and colours under the span, read and written last, asked of the cache
	// now: they come while the stages compute (a long span's rows are seldom in the core's cache).
	if (bZLater)
		for (s32 i = 0; i < iCount; i += 16)
		{
			__builtin_prefetch(puZBuffer + i);
			__builtin_prefetch(puBuffer + i, 1);
		}
	const s16* const* apsChannels = s_apsPassed;
	const u32* puTexels = nullptr;
	if (rxProgram.m_xTev.m_iPassChannel >= 0)
		Host_GXUnpackARGB(rxSpan.m_aauColour[rxProgram.m_xTev.m_iPassChannel], iCount, s_aasPassed);
	else
		apsChannels = Host_GXTevRunChannelsOrTexels(rxProgram.m_xTev, rxSpan, rxProgram.m_bStoreMaskedTexels ? &puTexels : nullptr);
	if (!apsChannels && bZLater)
		return rxProgram.m_pfnTexelsUnderDepth(puTexels, rxSpan.m_auZ, puZBuffer, iCount, puBuffer);
	if (bZLater)
		StartMask();
	if (!apsChannels) // texels stored as they are: every alpha passes
	{
		if (!rxProgram.m_bZEarly && rxProgram.m_pfnZMask)
			rxProgram.m_pfnZMask(rxSpan.m_auZ, puZBuffer, aucMask, iCount);
		return StoreMaskedTexels(puTexels, aucMask, iCount, puBuffer);
	}
	// One colour along the span: one alpha compare, which keeps the span's mask or ends the span.
	const bool bUniform = Host_GXTevSpanIsUniform(rxProgram.m_xTev, rxSpan);
	if (bUniform && !rxProgram.m_xTev.m_aucAlphaPass[Clamp255(apsChannels[3][0])])
		return;
	if (!bUniform && rxProgram.m_eAlphaTest == ALPHA_RANGE)
		AlphaRangeMask(apsChannels[3], rxProgram.m_ucAlphaLo, u32(rxProgram.m_ucAlphaHi - rxProgram.m_ucAlphaLo), rxProgram.m_bAlphaInvert,
					   iPadded, aucMask);
	else if (!bUniform && rxProgram.m_eAlphaTest == ALPHA_TABLE)
		AlphaTableMask(apsChannels[3], rxProgram.m_xTev.m_aucAlphaPass, iCount, aucMask);
	if (!rxProgram.m_bZEarly && rxProgram.m_pfnZMask)
		rxProgram.m_pfnZMask(rxSpan.m_auZ, puZBuffer, aucMask, iCount);
	WriteSpan(rxProgram, rxProgram.m_pfnMaskedChannels, apsChannels, aucMask, puBuffer, rxSpan.m_iX, iCount);
}

// The frame buffer's depth and colour under each row of a span of rows, asked of the cache before the
// stages compute: the rows lie far apart in buffers larger than the core's cache, and each row's
// write waited on their loads.
void FetchRows(const Host_GXSpan& rxSpan)
{
	for (s32 r = 0; r < rxSpan.m_iRows; ++r)
	{
		const Host_GXSpanRow& rxRow = rxSpan.m_axRows[r];
		const s32 iLast = rxRow.m_iX + rxRow.m_iCount - 1;
		__builtin_prefetch(&g_xHostGXEfb.m_aauZ[rxRow.m_iY][rxRow.m_iX], 1);
		__builtin_prefetch(&g_xHostGXEfb.m_aauZ[rxRow.m_iY][iLast], 1);
		__builtin_prefetch(&g_xHostGXEfb.m_aauColour[rxRow.m_iY][rxRow.m_iX], 1);
		__builtin_prefetch(&g_xHostGXEfb.m_aauColour[rxRow.m_iY][iLast], 1);
	}
}

// One row of a span of rows on the planar path through the stages' own loops: its depth test
// (before the alpha compare's outcome where depth comes early, so that it still updates where the
// compare fails) and its write under the mask.
void PlanarRow(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, const Host_GXSpanRow& rxRow, const s16* const* apsChannels,
			   const u8* pucAlpha, bool bEarlyZ)
{
	u8 aucMask[HOST_GX_SPAN_MAX];
	const s32 iStart = rxRow.m_iStart, iCount = rxRow.m_iCount;
	u32* puZBuffer = &g_xHostGXEfb.m_aauZ[rxRow.m_iY][rxRow.m_iX];
	if (bEarlyZ)
	{
		std::memset(aucMask, 1, static_cast<size_t>(iCount));
		rxProgram.m_pfnZMask(rxSpan.m_auZ + iStart, puZBuffer, aucMask, iCount);
		for (s32 i = 0; i < iCount; ++i)
			aucMask[i] &= pucAlpha[iStart + i];
	}
	else
	{
		std::memcpy(aucMask, pucAlpha + iStart, static_cast<size_t>(iCount));
		if (rxProgram.m_pfnZMask)
			rxProgram.m_pfnZMask(rxSpan.m_auZ + iStart, puZBuffer, aucMask, iCount);
	}
	const s16* const apsRow[4] = {apsChannels[0] + iStart, apsChannels[1] + iStart, apsChannels[2] + iStart, apsChannels[3] + iStart};
	rxProgram.m_pfnMaskedChannels(apsRow, aucMask, &g_xHostGXEfb.m_aauColour[rxRow.m_iY][rxRow.m_iX], iCount);
}

// A pixel of the planar write (WRITE_STORE, or the blend factors source x 8 + destination) over the
// frame buffer's uDst, as StoreChannels and BlendChannels write it.
constexpr u32 WRITE_STORE = 64;
template <u32 WRITE> u32 PlanarPixel(s16 sR, s16 sG, s16 sB, s16 sA, u32 uDst)
{
	if constexpr (WRITE == WRITE_STORE)
		return 0xFF000000u | (Clamp255(sR) << 16) | (Clamp255(sG) << 8) | Clamp255(sB);
	else
	{
		constexpr u32 SF = WRITE >> 3, DF = WRITE & 7;
		const u32 sa = Clamp255(sA), da = uDst >> 24;
		const u32 r = BlendOne<SF, DF>(Clamp255(sR), (uDst >> 16) & 255, sa, da);
		const u32 g = BlendOne<SF, DF>(Clamp255(sG), (uDst >> 8) & 255, sa, da);
		const u32 b = BlendOne<SF, DF>(Clamp255(sB), uDst & 255, sa, da);
		return 0xFF000000u | (r << 16) | (g << 8) | b;
	}
}

// The rows of a span of rows on the planar path, in order, pixel by pixel: each pixel's depth test
// (any function, as the bits less, equal and greater of GXCompare), alpha compare and write in one
// step, branch-free, with nothing called per row. The rows come from a draw's smallest shapes, mostly
// one or two pixels long, where a loop per stage and row costs many times the row's pixels; longer
// rows take those loops (PlanarRow).
constexpr s32 PIXELWISE_ROW_MAX = 8;

template <bool DEPTH, u32 WRITE>
void PixelwiseRows(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, const s16* const* apsChannels, const u8* pucAlpha, bool bEarlyZ)
{
	const s16 *psR = apsChannels[0], *psG = apsChannels[1], *psB = apsChannels[2], *psA = apsChannels[3];
	const u32 uZFunc = rxProgram.m_ucZFunc, uZUpdate = rxProgram.m_bZUpdate, uEarly = bEarlyZ;
	for (s32 r = 0; r < rxSpan.m_iRows; ++r)
	{
		const Host_GXSpanRow& rxRow = rxSpan.m_axRows[r];
		if (rxRow.m_iCount > PIXELWISE_ROW_MAX)
		{
			PlanarRow(rxProgram, rxSpan, rxRow, apsChannels, pucAlpha, bEarlyZ);
			continue;
		}
		u32* puZBuffer = &g_xHostGXEfb.m_aauZ[rxRow.m_iY][rxRow.m_iX];
		u32* puBuffer = &g_xHostGXEfb.m_aauColour[rxRow.m_iY][rxRow.m_iX];
		for (s32 i = 0, p = rxRow.m_iStart; i < rxRow.m_iCount; ++i, ++p)
		{
			const u32 uAlpha = pucAlpha[p];
			u32 uPass = uAlpha;
			if constexpr (DEPTH)
			{
				const u32 uZ = rxSpan.m_auZ[p], uZBuffer = puZBuffer[i];
				const u32 uZPass = (uZFunc >> (u32(uZ > uZBuffer) * 2 + u32(uZ == uZBuffer))) & 1;
				puZBuffer[i] = (uZPass & uZUpdate & (uEarly | uAlpha)) ? uZ : uZBuffer;
				uPass &= uZPass;
			}
			const u32 uDst = puBuffer[i];
			const u32 uOut = PlanarPixel<WRITE>(psR[p], psG[p], psB[p], psA[p], uDst);
			puBuffer[i] = uPass ? uOut : uDst;
		}
	}
}

template <bool DEPTH, size_t... WRITE> constexpr std::array<PlanarRowsFn, sizeof...(WRITE)> PixelwiseRowsTable(std::index_sequence<WRITE...>)
{
	return {PixelwiseRows<DEPTH, WRITE>...};
}

// The planar rows' writer of a program (BuildPlanar).
PlanarRowsFn ChoosePlanarRows(const PixelProgram& rxProgram)
{
	static constexpr std::array<PlanarRowsFn, WRITE_STORE + 1> s_apfnDepth = PixelwiseRowsTable<true>(std::make_index_sequence<WRITE_STORE + 1>());
	static constexpr std::array<PlanarRowsFn, WRITE_STORE + 1> s_apfnNoDepth =
		PixelwiseRowsTable<false>(std::make_index_sequence<WRITE_STORE + 1>());
	const u32 uWrite = rxProgram.m_bOpaque ? WRITE_STORE : (rxProgram.m_ucSrcFactor & 7) * 8 + (rxProgram.m_ucDstFactor & 7);
	return (rxProgram.m_pfnZMask ? s_apfnDepth : s_apfnNoDepth)[uWrite];
}

// A span of rows on the planar path: the stages once for every row, the alpha compare over them all
// (none passing where one colour fails it), then the rows in order into their own rows of the frame
// buffer.
void PlanarRows(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan)
{
	u8 aucAlpha[HOST_GX_SPAN_MAX];
	const s32 iPadded = Host_GXPadded(rxSpan.m_iCount);
	FetchRows(rxSpan);
	const s16* const* apsChannels = Host_GXTevRunChannels(rxProgram.m_xTev, rxSpan);
	const bool bUniform = Host_GXTevSpanIsUniform(rxProgram.m_xTev, rxSpan);
	const bool bAnyPass = !bUniform || rxProgram.m_xTev.m_aucAlphaPass[Clamp255(apsChannels[3][0])] != 0;
	const bool bEarlyZ = rxProgram.m_bZEarly && rxProgram.m_pfnZMask;
	if (!bAnyPass && !bEarlyZ)
		return;
	std::memset(aucAlpha, bAnyPass, static_cast<size_t>(iPadded));
	if (!bUniform && rxProgram.m_eAlphaTest == ALPHA_RANGE)
		AlphaRangeMask(apsChannels[3], rxProgram.m_ucAlphaLo, u32(rxProgram.m_ucAlphaHi - rxProgram.m_ucAlphaLo), rxProgram.m_bAlphaInvert,
					   iPadded, aucAlpha);
	else if (!bUniform && rxProgram.m_eAlphaTest == ALPHA_TABLE)
		AlphaTableMask(apsChannels[3], rxProgram.m_xTev.m_aucAlphaPass, rxSpan.m_iCount, aucAlpha);
	rxProgram.m_pfnRows(rxProgram, rxSpan, apsChannels, aucAlpha, bEarlyZ);
}

// Branch-free: depth values are below 2^24, so signed compares serve and the loop vectorises.
template <u32 ZTEST> HOST_GX_SPAN_LOOP void FastLoop(const u32* __restrict puColour, const u32* __restrict puZ, s32 iCount,
												   u32* __restrict puZBuffer, u32* __restrict puBuffer)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const s32 iZ = static_cast<s32>(puZ[i]), iBuffer = static_cast<s32>(puZBuffer[i]);
		const u32 uMask = 0u - static_cast<u32>(ZTEST == FAST_Z_LESS ? iZ < iBuffer : iZ <= iBuffer);
		puZBuffer[i] = (puZ[i] & uMask) | (puZBuffer[i] & ~uMask);
		puBuffer[i] = ((puColour[i] | 0xFF000000u) & uMask) | (puBuffer[i] & ~uMask);
	}
}

// The same from the combiner's channels (red, green, blue, not yet clamped), packed as StoreChannels
// packs them.
template <u32 ZTEST>
HOST_GX_SPAN_LOOP void FastChannelsLoop(const s16* const* apsIn, const u32* __restrict puZ, s32 iCount, u32* __restrict puZBuffer,
										u32* __restrict puBuffer)
{
	const s16 *psR = apsIn[0], *psG = apsIn[1], *psB = apsIn[2];
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 uOut = 0xFF000000u | (Clamp255(psR[i]) << 16) | (Clamp255(psG[i]) << 8) | Clamp255(psB[i]);
		const s32 iZ = static_cast<s32>(puZ[i]), iBuffer = static_cast<s32>(puZBuffer[i]);
		const u32 uMask = 0u - static_cast<u32>(ZTEST == FAST_Z_LESS ? iZ < iBuffer : iZ <= iBuffer);
		puZBuffer[i] = (puZ[i] & uMask) | (puZBuffer[i] & ~uMask);
		puBuffer[i] = (uOut & uMask) | (puBuffer[i] & ~uMask);
	}
}

// The rows of a span of rows, each to its own row of the frame buffer, from the span's colours packed
// once for the whole span (StoreChannels: one loop over every row's pixels, not a packing per row).
// A row of at most two ROW_STEPs of pixels whose frame-buffer row holds the steps' pixels from its start
// is one or two fixed steps over them, the pixels past its end keeping their depth and colour (read
// and written back as they are, before any later row can reach them): no loop of the row's own length,
// whose end the branch predictor misses for rows of one to a few pixels, and no scalar tail after a
// vector step. A span of rows ends a vector step or more before its arrays do (the rasteriser sends it
// on before it would come nearer), so they hold two ROW_STEPs of values from every row's start.
constexpr s32 ROW_STEP = 8;
static_assert(2 * ROW_STEP <= HOST_GX_VECTOR_STEP);

// The step in vector lanes, each lane what FastLoop computes for its pixel.
typedef s32 StepS32 __attribute__((vector_size(4 * ROW_STEP)));
typedef u32 StepU32 __attribute__((vector_size(4 * ROW_STEP)));

// (Out parameters: a function returning a vector this wide has another ABI without AVX.)
template <typename T> __attribute__((always_inline)) inline void LoadStep(const void* p, T& rx) { std::memcpy(&rx, p, sizeof(rx)); }

template <u32 ZTEST>
__attribute__((always_inline)) inline void FastStep(const u32* __restrict puColour, const u32* __restrict puZ, s32 iCount,
													u32* __restrict puZBuffer, u32* __restrict puBuffer)
{
	static_assert(ROW_STEP == 8);
	StepU32 xOut, xZ, xZBuffer, xBuffer;
	LoadStep(puColour, xOut);
	LoadStep(puZ, xZ);
	LoadStep(puZBuffer, xZBuffer);
	LoadStep(puBuffer, xBuffer);
	const StepS32 xZs = reinterpret_cast<StepS32>(xZ), xZBufferS = reinterpret_cast<StepS32>(xZBuffer);
	const StepS32 xLanes = {0, 1, 2, 3, 4, 5, 6, 7};
	const StepU32 xMask = reinterpret_cast<StepU32>((xLanes < iCount) & (ZTEST == FAST_Z_LESS ? xZs < xZBufferS : xZs <= xZBufferS));
	const StepU32 xNewZ = (xZ & xMask) | (xZBuffer & ~xMask), xNew = (xOut & xMask) | (xBuffer & ~xMask);
	std::memcpy(puZBuffer, &xNewZ, sizeof(xNewZ));
	std::memcpy(puBuffer, &xNew, sizeof(xNew));
}

template <u32 ZTEST> HOST_GX_SPAN_LOOP void FastRows(const u32* puColour, const Host_GXSpan& rxSpan)
{
	for (s32 r = 0; r < rxSpan.m_iRows; ++r)
	{
		const Host_GXSpanRow& rxRow = rxSpan.m_axRows[r];
		const s32 iStart = rxRow.m_iStart, iCount = rxRow.m_iCount;
		const u32 *puRowColour = puColour + iStart, *puZ = rxSpan.m_auZ + iStart;
		u32* puZBuffer = &g_xHostGXEfb.m_aauZ[rxRow.m_iY][rxRow.m_iX];
		u32* puBuffer = &g_xHostGXEfb.m_aauColour[rxRow.m_iY][rxRow.m_iX];
		const s32 iSteps = iCount > ROW_STEP ? 2 : 1;
		if (iCount > 2 * ROW_STEP || rxRow.m_iX + iSteps * ROW_STEP > HOST_GX_EFB_WIDTH)
		{
			FastLoop<ZTEST>(puRowColour, puZ, iCount, puZBuffer, puBuffer);
			continue;
		}
		FastStep<ZTEST>(puRowColour, puZ, iCount, puZBuffer, puBuffer);
		if (iSteps == 2)
			FastStep<ZTEST>(puRowColour + ROW_STEP, puZ + ROW_STEP, iCount - ROW_STEP, puZBuffer + ROW_STEP, puBuffer + ROW_STEP);
	}
}

#if HOST_GX_GATHERS
// FastRows with the 512-bit unit's masks: each row eight pixels a step under a mask of its own
// pixels, which the depth test narrows to those passing; depth and colour are stored under it, so the
// frame buffer's colour is never read and the pixels past a row's end are neither read nor written
// (nor a row near the right edge held to a loop of its own).
template <u32 ZTEST> __attribute__((target("avx512f,avx512vl"))) void FastRowsMasked(const u32* puColour, const Host_GXSpan& rxSpan)
{
	for (s32 r = 0; r < rxSpan.m_iRows; ++r)
	{
		const Host_GXSpanRow& rxRow = rxSpan.m_axRows[r];
		const s32 iStart = rxRow.m_iStart;
		u32* puZBuffer = &g_xHostGXEfb.m_aauZ[rxRow.m_iY][rxRow.m_iX];
		u32* puBuffer = &g_xHostGXEfb.m_aauColour[rxRow.m_iY][rxRow.m_iX];
		for (s32 i = 0; i < rxRow.m_iCount; i += 8)
		{
			const s32 iLeft = rxRow.m_iCount - i;
			const __mmask8 uRow = static_cast<__mmask8>(iLeft >= 8 ? 0xFFu : (1u << iLeft) - 1);
			const __m256i xZ = _mm256_maskz_loadu_epi32(uRow, rxSpan.m_auZ + iStart + i);
			const __m256i xZBuffer = _mm256_maskz_loadu_epi32(uRow, puZBuffer + i);
			const __mmask8 uPass =
				ZTEST == FAST_Z_LESS ? _mm256_mask_cmplt_epi32_mask(uRow, xZ, xZBuffer) : _mm256_mask_cmple_epi32_mask(uRow, xZ, xZBuffer);
			_mm256_mask_storeu_epi32(puZBuffer + i, uPass, xZ);
			_mm256_mask_storeu_epi32(puBuffer + i, uPass, _mm256_maskz_loadu_epi32(uRow, puColour + iStart + i));
		}
	}
}

bool HasMaskedSteps()
{
	static const bool s_bMasked = Host_GXHasAvx512() && __builtin_cpu_supports("avx512vl");
	return s_bMasked;
}
#endif

// The stages' channels packed once for the span, then its rows.
template <u32 ZTEST> void FastChannelsRows(const s16* const* apsIn, const Host_GXSpan& rxSpan)
{
	static u32 s_auColour[HOST_GX_SPAN_MAX];
	StoreChannels<false>(apsIn, nullptr, s_auColour, Host_GXPadded(rxSpan.m_iCount));
#if HOST_GX_GATHERS
	if (HasMaskedSteps())
		return FastRowsMasked<ZTEST>(s_auColour, rxSpan);
#endif
	FastRows<ZTEST>(s_auColour, rxSpan);
}

// Where the stages compute, their channels are written without being packed first; where they pass
// a rasterised colour on, it is written as it stands.
template <u32 ZTEST> void FastSpan(const PixelProgram& rxProgram, const Host_GXSpan& rxSpan, u32* puZBuffer, u32* puBuffer)
{
	const s32 iCount = rxSpan.m_iCount;
	if (rxProgram.m_xTev.m_iPassChannel < 0)
	{
		if (ZTEST != FAST_Z_OFF && rxSpan.m_iRows)
			FetchRows(rxSpan);
		const s16* const* apsChannels = Host_GXTevRunChannels(rxProgram.m_xTev, rxSpan);
		if constexpr (ZTEST == FAST_Z_OFF)
			return WriteSpan(rxProgram, StoreChannels<false>, apsChannels, nullptr, puBuffer, rxSpan.m_iX, iCount);
		else
		{
			if (!rxSpan.m_iRows)
				return FastChannelsLoop<ZTEST>(apsChannels, rxSpan.m_auZ, iCount, puZBuffer, puBuffer);
			return FastChannelsRows<ZTEST>(apsChannels, rxSpan);
		}
	}
	const u32* puColour = rxSpan.m_aauColour[rxProgram.m_xTev.m_iPassChannel];
	if constexpr (ZTEST == FAST_Z_OFF)
	{
		for (s32 i = 0; i < iCount; ++i)
			puBuffer[i] = puColour[i] | 0xFF000000u;
	}
	else
		FastLoop<ZTEST>(puColour, rxSpan.m_auZ, iCount, puZBuffer, puBuffer);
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
	// Where the stages compute on the fast path, the span evaluator reads the rasterised colours planar;
	// where, besides, the opaque depth-tested loop or the planar path's masked write writes them and
	// no level of detail is needed, short rows of a primitive may come as one span.
	const PixelProgram& rxProgram = s_xProgram;
	const bool bPlanar = !s_bReferencePath && rxProgram.m_xTev.m_iPassChannel < 0;
	const bool bRowWrite = rxProgram.m_bFast ? rxProgram.m_uFastZ != FAST_Z_OFF : rxProgram.m_pfnMaskedChannels != nullptr;
	const bool bRows = bPlanar && bRowWrite && !rxProgram.m_pfnChannels && !(rxProgram.m_xTev.m_uNeed & (0xFF * HOST_GX_NEED_LOD0));
	return rxProgram.m_xTev.m_uNeed | (rxProgram.m_pfnZ ? HOST_GX_NEED_DEPTH : 0u) | (bPlanar ? HOST_GX_NEED_PLANAR : 0u) |
		   (bRows ? HOST_GX_NEED_ROWS : 0u);
}

void Host_GXPixelSpan(const Host_GXSpan& rxSpan)
{
	u32* puZBuffer = &g_xHostGXEfb.m_aauZ[rxSpan.m_iY][rxSpan.m_iX];
	u32* puBuffer = &g_xHostGXEfb.m_aauColour[rxSpan.m_iY][rxSpan.m_iX];
	const PixelProgram& rxProgram = s_xProgram;
	if (s_bReferencePath)
		ReferenceSpan(rxProgram, rxSpan, puZBuffer, puBuffer);
	else if (rxProgram.m_pfnChannels)
		ChannelsSpan(rxProgram, rxSpan, puBuffer);
	else if (!rxProgram.m_bFast && rxSpan.m_iRows)
		PlanarRows(rxProgram, rxSpan);
	else if (!rxProgram.m_bFast)
		rxProgram.m_pfnMaskedChannels ? PlanarSpan(rxProgram, rxSpan, puZBuffer, puBuffer) : ReferenceSpan(rxProgram, rxSpan, puZBuffer, puBuffer);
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

u32 Host_GXPixelDepthCull()
{
	const PixelProgram& rxProgram = s_xProgram;
	if (s_bReferencePath || !rxProgram.m_pfnZ || rxProgram.m_ucPixelFmt == GX_PF_RGB565_Z16)
		return HOST_GX_DEPTH_CULL_OFF;
	return Regs().m_ucZFunc & 7u;
}

// The programs are built for one path: a change of path rebuilds them.
void Host_GXSetReferencePath(bool bReference)
{
	s_bReferencePath = bReference;
	g_xHostGX.m_uDirty |= HOST_GX_DIRTY_PIXEL;
}
bool Host_GXReferencePath() { return s_bReferencePath; }
