#pragma once
// The TEV's arithmetic (ours), shared by the span evaluator and the per-pixel reference evaluator so
// that both compute every value the same way. All of it is integer, as the console's combiner is.
//
// Add and subtract: a, b, c are the low 8 bits of their inputs, d the full signed value, and c
// counts 255 as 256 (c' = c + (c >> 7)), so that a lerp by 255 reaches b exactly:
//   L = a (256 - c') + b c'            (the lerp in 1/256)
//   V = 256 d +- L + 256 bias          (bias 0, +128, -128)
//   result = (V * scale + 128) >> 8    (scale 1, 2, 4; halving: (V + 256) >> 9)
// rounding halves up (towards +infinity) alike for add and subtract. The console's own rounding of
// the lerp is not published; this one is kept.
// Compares: d + (a op b ? c : 0). R8 compares the red channels, GR16 green and red as one 16-bit
// number (green high), BGR24 blue, green and red as one 24-bit number, RGB8 each colour channel on
// its own, A8 the alphas; the alpha half's R8, GR16 and BGR24 compare the stage's colour inputs a
// and b.
// Every result is clamped to 0..255 with clamp set, else to -1024..1023.
#include "Host/GX/Host_GXState.h"

constexpr s32 HOST_GX_TEV_MIN = -1024;
constexpr s32 HOST_GX_TEV_MAX = 1023;

struct Host_GXTevLerp
{
	s32 m_iSign, m_iBias, m_iShiftUp, m_iRound, m_iShiftDown, m_iMin, m_iMax;
};

inline Host_GXTevLerp Host_GXTevLerpOf(const Host_GXTevHalf& rxHalf)
{
	static const s32 s_aiBias[3] = {0, 128 * 256, -128 * 256};
	const u32 uScale = rxHalf.m_ucScale & 3;
	Host_GXTevLerp xLerp;
	xLerp.m_iSign = rxHalf.m_ucOp == GX_TEV_SUB ? -1 : 1;
	xLerp.m_iBias = s_aiBias[rxHalf.m_ucBias < 3 ? rxHalf.m_ucBias : 0];
	xLerp.m_iShiftUp = uScale == GX_CS_DIVIDE_2 ? 0 : static_cast<s32>(uScale);
	xLerp.m_iShiftDown = uScale == GX_CS_DIVIDE_2 ? 9 : 8;
	xLerp.m_iRound = uScale == GX_CS_DIVIDE_2 ? 256 : 128;
	xLerp.m_iMin = rxHalf.m_ucClamp ? 0 : HOST_GX_TEV_MIN;
	xLerp.m_iMax = rxHalf.m_ucClamp ? 255 : HOST_GX_TEV_MAX;
	return xLerp;
}

inline s32 Host_GXTevClamp(s32 i, s32 iMin, s32 iMax) { return i < iMin ? iMin : (i > iMax ? iMax : i); }

// The products and their sum stay below 2^16 and the result within +-2^13, so the span loops can
// run on 16-bit lanes where the arithmetic allows.
inline s32 Host_GXTevLerpValue(s32 a, s32 b, s32 c, s32 d, const Host_GXTevLerp& rxLerp)
{
	const u16 usC = static_cast<u16>((c & 255) + ((c & 255) >> 7));
	const u16 usL = static_cast<u16>(static_cast<u16>((a & 255) * (256 - usC)) + static_cast<u16>((b & 255) * usC));
	const s32 iV = (d * 256 + rxLerp.m_iSign * static_cast<s32>(usL) + rxLerp.m_iBias) << rxLerp.m_iShiftUp;
	const s16 sR = static_cast<s16>((iV + rxLerp.m_iRound) >> rxLerp.m_iShiftDown);
	return Host_GXTevClamp(sR, rxLerp.m_iMin, rxLerp.m_iMax);
}

// Host_GXTevLerpValue before its clamp, in 16-bit arithmetic for the span loops: the bias folds into
// d (d' = d + 128, d - 128 or d), and since 256 d' is a whole multiple of 256, (256 d' +- L) x scale
// rounded and shifted down is scale x d' plus L's share alone: (L + 128) >> 8 adding and
// -((L + 127) >> 8) subtracting at scale 1, the same with 64 and 63 >> 7 at 2, 32 and 31 >> 6 at 4;
// halving, (d' + (L >> 8) + 1) >> 1 and (d' + 1 - ((L + 255) >> 8)) >> 1. L is at most 255 x 256,
// so each sum fits 16 bits unsigned; checked against Host_GXTevLerpValue for every a, b, c.
template <bool SUB, u32 SCALE> inline s16 Host_GXTevLerp16(s16 a, s16 b, s16 c, s16 d, s16 sBias)
{
	const u16 usC = static_cast<u16>((c & 255) + ((c & 255) >> 7));
	const u16 usL = static_cast<u16>(static_cast<u16>((a & 255) * (256 - usC)) + static_cast<u16>((b & 255) * usC));
	const s16 sD = static_cast<s16>(d + sBias);
	if constexpr (SCALE == GX_CS_SCALE_1)
		return static_cast<s16>(SUB ? sD - (static_cast<u16>(usL + 127) >> 8) : sD + (static_cast<u16>(usL + 128) >> 8));
	else if constexpr (SCALE == GX_CS_SCALE_2)
		return static_cast<s16>(SUB ? 2 * sD - (static_cast<u16>(usL + 63) >> 7) : 2 * sD + (static_cast<u16>(usL + 64) >> 7));
	else if constexpr (SCALE == GX_CS_SCALE_4)
		return static_cast<s16>(SUB ? 4 * sD - (static_cast<u16>(usL + 31) >> 6) : 4 * sD + (static_cast<u16>(usL + 32) >> 6));
	else
		return static_cast<s16>(SUB ? (sD + 1 - (static_cast<u16>(usL + 255) >> 8)) >> 1 : (sD + (usL >> 8) + 1) >> 1);
}

// The compare kinds: op >> 1 & 3 of the compare operations.
constexpr u32 HOST_GX_CMP_R8 = 0, HOST_GX_CMP_GR16 = 1, HOST_GX_CMP_BGR24 = 2, HOST_GX_CMP_RGB8 = 3;

inline bool Host_GXTevIsCompare(u32 uOp) { return uOp >= GX_TEV_COMP_R8_GT; }
inline u32 Host_GXTevCompareKind(u32 uOp) { return (uOp >> 1) & 3; }
inline bool Host_GXTevCompareEqual(u32 uOp) { return uOp & 1; }

// The packed value that R8, GR16 and BGR24 compare, of a colour's (red, green, blue).
template <u32 KIND> inline s32 Host_GXTevPacked(s32 r, s32 g, s32 b)
{
	if constexpr (KIND == HOST_GX_CMP_R8)
		return r & 255;
	else if constexpr (KIND == HOST_GX_CMP_GR16)
		return ((g & 255) << 8) | (r & 255);
	else
		return ((b & 255) << 16) | ((g & 255) << 8) | (r & 255);
}

template <bool EQUAL> inline bool Host_GXTevTest(s32 a, s32 b) { return EQUAL ? a == b : a > b; }

inline s32 Host_GXTevCompareValue(bool bPass, s32 c, s32 d, s32 iMin, s32 iMax)
{
	return Host_GXTevClamp(d + (bPass ? (c & 255) : 0), iMin, iMax);
}

// The colour (red, green, blue) of a konst colour selection, and the value of a konst alpha
// selection. Fractions n/8 are n * 32, 8/8 being 255; a whole-colour selection in the alpha half
// reads that konst's alpha.
inline s32 Host_GXKonstFraction(u32 uSel) { return uSel == 0 ? 255 : static_cast<s32>(8 - uSel) * 32; }

inline void Host_GXKonstColour(u32 uSel, const GXColor* pxKonst, s32 aiOut[3])
{
	if (uSel < 8)
		aiOut[0] = aiOut[1] = aiOut[2] = Host_GXKonstFraction(uSel);
	else if (uSel < 16)
	{
		const GXColor& rxK = pxKonst[uSel & 3];
		aiOut[0] = uSel < 12 ? 0 : rxK.r;
		aiOut[1] = uSel < 12 ? 0 : rxK.g;
		aiOut[2] = uSel < 12 ? 0 : rxK.b;
	}
	else
	{
		const GXColor& rxK = pxKonst[uSel & 3];
		const u8 aucChannels[4] = {rxK.r, rxK.g, rxK.b, rxK.a};
		aiOut[0] = aiOut[1] = aiOut[2] = aucChannels[(uSel - 16) >> 2];
	}
}

inline s32 Host_GXKonstAlpha(u32 uSel, const GXColor* pxKonst)
{
	if (uSel < 8)
		return Host_GXKonstFraction(uSel);
	if (uSel < 16)
		return uSel < 12 ? 0 : pxKonst[uSel & 3].a;
	const GXColor& rxK = pxKonst[uSel & 3];
	const u8 aucChannels[4] = {rxK.r, rxK.g, rxK.b, rxK.a};
	return aucChannels[(uSel - 16) >> 2];
}

// A TEV stage's indirect set-up resolved for evaluation (GXBump.h describes the rule).
struct Host_GXTevInd
{
	bool m_bActive;			// the stage takes offsets (a static matrix)
	s32 m_iIndStage;		// -1: no indirect stage (components zero)
	s32 m_iMask;			// offset bits of a component
	s32 m_aiBias[3];		// added to s, t, u
	s32 m_aaiM[2][3];		// matrix entries with 10 fraction bits
	s32 m_iShift;			// exponent - 2: from 10 fraction bits to the coordinates' 8
	s32 m_iWrapMaskS, m_iWrapMaskT; // -1: no wrap; else the coordinate is ANDed with it
	bool m_bAddPrev;
	s32 m_iAlphaComponent;	// -1: no bump alpha
	s32 m_iAlphaMask;
};

Host_GXTevInd Host_GXTevIndOf(const Host_GXTevIndirect& rxInd, const Host_GXTevRegs& rxRegs);

// The offset along one row of the matrix for components (s, t, u).
inline s32 Host_GXTevIndOffset(const Host_GXTevInd& rxInd, u32 uRow, s32 s, s32 t, s32 u)
{
	if (!rxInd.m_bActive)
		return 0;
	const s32 aiC[3] = {(s & rxInd.m_iMask) + rxInd.m_aiBias[0], (t & rxInd.m_iMask) + rxInd.m_aiBias[1],
						(u & rxInd.m_iMask) + rxInd.m_aiBias[2]};
	const s64 iSum = s64(rxInd.m_aaiM[uRow][0]) * aiC[0] + s64(rxInd.m_aaiM[uRow][1]) * aiC[1] + s64(rxInd.m_aaiM[uRow][2]) * aiC[2];
	const s64 iShifted = rxInd.m_iShift >= 0 ? iSum * (s64(1) << rxInd.m_iShift) : iSum >> -rxInd.m_iShift;
	return static_cast<s32>(iShifted < -(s64(1) << 30) ? -(s64(1) << 30) : (iShifted > (s64(1) << 30) ? (s64(1) << 30) : iShifted));
}

// A stage's coordinate (texels with 8 fraction bits): its own, wrapped, plus the offset and, with
// add-previous, the previous stage's coordinate; kept within +-2^30 like every coordinate.
inline s32 Host_GXTevIndCoord(s32 iCoord, s32 iWrapMask, s32 iOffset, s32 iPrev, bool bAddPrev)
{
	const s64 iWrapped = iWrapMask < 0 ? iCoord : (iCoord & iWrapMask);
	const s64 iSum = iWrapped + iOffset + (bAddPrev ? iPrev : 0);
	constexpr s64 LIMIT = s64(1) << 30;
	return static_cast<s32>(iSum < -LIMIT ? -LIMIT : (iSum > LIMIT ? LIMIT : iSum));
}

inline s32 Host_GXTevBumpAlpha(const Host_GXTevInd& rxInd, s32 s, s32 t, s32 u)
{
	const s32 aiC[3] = {s, t, u};
	return rxInd.m_iAlphaComponent < 0 ? 0 : (aiC[rxInd.m_iAlphaComponent] & rxInd.m_iAlphaMask);
}

// The rasterised-colour channel a stage's order names: 0 or 1, or -1 for none (zero), -2 bump alpha,
// -3 normalised bump alpha.
s32 Host_GXTevRasChannel(u32 uChannel);
