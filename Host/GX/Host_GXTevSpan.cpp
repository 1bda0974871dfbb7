#include "Host/GX/Host_GXTevFastProgram.h"

#include <bit>
#include <cstring>

#include "Host/GX/Host_GXColour.h"

#if HOST_GX_GATHERS
// The 512-bit intrinsics' headers start some results from undefined values, which the compiler
// takes for uninitialised uses once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

// The span evaluator: each half-stage is one loop over the span, its arithmetic decided at compile
// time but for the add/subtract parameters, which are loop-invariant locals.
namespace
{
Host_GXTevBuffers& Buffers() { return g_xHostGXTevBuffers; }

// ZERO_A: every channel's a is a constant with low byte zero (a modulation), whose product is left out.
template <u32 CHANNELS, bool SUB, u32 SCALE, bool ZERO_A> HOST_GX_SPAN_LOOP void LerpKernel(const Host_GXTevFastHalf& rxHalf, s32 iCount)
{
	const s16 sBias = static_cast<s16>(rxHalf.m_xLerp.m_iBias / 256);
	const s16 sMin = static_cast<s16>(rxHalf.m_xLerp.m_iMin), sMax = static_cast<s16>(rxHalf.m_xLerp.m_iMax);
	for (u32 c = 0; c < CHANNELS; ++c)
	{
		if (!(rxHalf.m_uChannels & (1u << c)))
			continue;
		const s16 *psA = rxHalf.m_apsIn[0][c], *psB = rxHalf.m_apsIn[1][c], *psC = rxHalf.m_apsIn[2][c], *psD = rxHalf.m_apsIn[3][c];
		s16* psOut = rxHalf.m_apsOut[c];
		for (s32 i = 0; i < iCount; ++i)
		{
			const s16 sR = Host_GXTevLerp16<SUB, SCALE>(ZERO_A ? s16(0) : psA[i], psB[i], psC[i], psD[i], sBias);
			psOut[i] = sR < sMin ? sMin : (sR > sMax ? sMax : sR);
		}
	}
}

template <u32 CHANNELS, bool ZERO_A> Host_GXTevKernel LerpKernelFor(const Host_GXTevHalf& rxHalf)
{
	static const Host_GXTevKernel s_aapfn[2][4] = {{LerpKernel<CHANNELS, false, 0, ZERO_A>, LerpKernel<CHANNELS, false, 1, ZERO_A>,
													 LerpKernel<CHANNELS, false, 2, ZERO_A>, LerpKernel<CHANNELS, false, 3, ZERO_A>},
													{LerpKernel<CHANNELS, true, 0, ZERO_A>, LerpKernel<CHANNELS, true, 1, ZERO_A>,
													 LerpKernel<CHANNELS, true, 2, ZERO_A>, LerpKernel<CHANNELS, true, 3, ZERO_A>}};
	return s_aapfn[rxHalf.m_ucOp == GX_TEV_SUB][rxHalf.m_ucScale & 3];
}

template <u32 CHANNELS> Host_GXTevKernel LerpKernelFor(const Host_GXTevHalf& rxHalf, bool bZeroA)
{
	return bZeroA ? LerpKernelFor<CHANNELS, true>(rxHalf) : LerpKernelFor<CHANNELS, false>(rxHalf);
}

template <u32 CHANNELS> HOST_GX_SPAN_LOOP void CopyKernel(const Host_GXTevFastHalf& rxHalf, s32 iCount)
{
	const s32 iMin = rxHalf.m_xLerp.m_iMin, iMax = rxHalf.m_xLerp.m_iMax;
	for (u32 c = 0; c < CHANNELS; ++c)
	{
		if (!(rxHalf.m_uChannels & (1u << c)))
			continue;
		const s16* psD = rxHalf.m_apsIn[3][c];
		s16* psOut = rxHalf.m_apsOut[c];
		for (s32 i = 0; i < iCount; ++i)
			psOut[i] = static_cast<s16>(Host_GXTevClamp(psD[i], iMin, iMax));
	}
}

// The compares of R8, GR16 and BGR24 read every colour channel of a and b: their outcome is found
// for the whole span first, then each channel adds c where it holds. The channels' registers are
// each written by their own loop only, so a result written in place is never read by another
// channel's loop; RGB8 compares channel by channel in the same way.
// A compare of the packed values of (a0, a1, a2) and (b0, b1, b2) as all ones where it holds.
// Equality is that of the channels the kind packs, tested in 16 bits; greater compares the packed
// numbers.
template <u32 KIND, bool EQUAL> inline s16 PackedPass(s16 a0, s16 a1, s16 a2, s16 b0, s16 b1, s16 b2)
{
	if constexpr (EQUAL)
	{
		s16 sDiffer = static_cast<s16>(a0 ^ b0);
		if constexpr (KIND != HOST_GX_CMP_R8)
			sDiffer = static_cast<s16>(sDiffer | (a1 ^ b1));
		if constexpr (KIND == HOST_GX_CMP_BGR24)
			sDiffer = static_cast<s16>(sDiffer | (a2 ^ b2));
		return static_cast<s16>(-static_cast<s16>((sDiffer & 255) == 0));
	}
	return static_cast<s16>(-static_cast<s32>(Host_GXTevPacked<KIND>(a0, a1, a2) > Host_GXTevPacked<KIND>(b0, b1, b2)));
}

template <u32 KIND, bool EQUAL> HOST_GX_SPAN_LOOP void ComparePass(const Host_GXTevFastHalf& rxHalf, s32 iCount, s16* psPass)
{
	const s16 *psA0 = rxHalf.m_apsIn[0][0], *psA1 = rxHalf.m_apsIn[0][1], *psA2 = rxHalf.m_apsIn[0][2];
	const s16 *psB0 = rxHalf.m_apsIn[1][0], *psB1 = rxHalf.m_apsIn[1][1], *psB2 = rxHalf.m_apsIn[1][2];
	for (s32 i = 0; i < iCount; ++i)
		psPass[i] = PackedPass<KIND, EQUAL>(psA0[i], psA1[i], psA2[i], psB0[i], psB1[i], psB2[i]);
}

// d plus c where the compare passes, held to the range.
inline s16 CompareAddValue(s16 sPass, s16 sC, s16 sD, s16 sMin, s16 sMax)
{
	const s16 sR = static_cast<s16>(sD + (sC & 255 & sPass));
	return sR < sMin ? sMin : (sR > sMax ? sMax : sR);
}

HOST_GX_SPAN_LOOP void CompareAdd(const s16* psPass, const s16* psC, const s16* psD, s32 iMin, s32 iMax, s32 iCount, s16* psOut)
{
	const s16 sMin = static_cast<s16>(iMin), sMax = static_cast<s16>(iMax);
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = CompareAddValue(psPass[i], psC[i], psD[i], sMin, sMax);
}

template <bool EQUAL> HOST_GX_SPAN_LOOP void CompareChannel(const Host_GXTevFastHalf& rxHalf, u32 c, s32 iCount)
{
	const s16 *psA = rxHalf.m_apsIn[0][c], *psB = rxHalf.m_apsIn[1][c], *psC = rxHalf.m_apsIn[2][c], *psD = rxHalf.m_apsIn[3][c];
	const s32 iMin = rxHalf.m_xLerp.m_iMin, iMax = rxHalf.m_xLerp.m_iMax;
	s16* psOut = rxHalf.m_apsOut[c];
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = static_cast<s16>(Host_GXTevCompareValue(Host_GXTevTest<EQUAL>(psA[i] & 255, psB[i] & 255), psC[i], psD[i], iMin, iMax));
}

// The compare of all three channels in one loop: each pixel's pass, then each channel's add. A
// channel's result is never another channel's input (the register renaming), and an input it
// shares with its own result is read at a pixel before the result is written there, so no pixel
// depends on another and the loop runs in vector steps.
template <u32 KIND, bool EQUAL> HOST_GX_SPAN_LOOP void CompareAddChannels(const Host_GXTevFastHalf& rxHalf, s32 iCount)
{
	const s16 *psA0 = rxHalf.m_apsIn[0][0], *psA1 = rxHalf.m_apsIn[0][1], *psA2 = rxHalf.m_apsIn[0][2];
	const s16 *psB0 = rxHalf.m_apsIn[1][0], *psB1 = rxHalf.m_apsIn[1][1], *psB2 = rxHalf.m_apsIn[1][2];
	const s16 *psC0 = rxHalf.m_apsIn[2][0], *psC1 = rxHalf.m_apsIn[2][1], *psC2 = rxHalf.m_apsIn[2][2];
	const s16 *psD0 = rxHalf.m_apsIn[3][0], *psD1 = rxHalf.m_apsIn[3][1], *psD2 = rxHalf.m_apsIn[3][2];
	s16 *psOut0 = rxHalf.m_apsOut[0], *psOut1 = rxHalf.m_apsOut[1], *psOut2 = rxHalf.m_apsOut[2];
	const s16 sMin = static_cast<s16>(rxHalf.m_xLerp.m_iMin), sMax = static_cast<s16>(rxHalf.m_xLerp.m_iMax);
#pragma GCC ivdep
	for (s32 i = 0; i < iCount; ++i)
	{
		const s16 sPass = PackedPass<KIND, EQUAL>(psA0[i], psA1[i], psA2[i], psB0[i], psB1[i], psB2[i]);
		const s16 sC0 = psC0[i], sC1 = psC1[i], sC2 = psC2[i], sD0 = psD0[i], sD1 = psD1[i], sD2 = psD2[i];
		psOut0[i] = CompareAddValue(sPass, sC0, sD0, sMin, sMax);
		psOut1[i] = CompareAddValue(sPass, sC1, sD1, sMin, sMax);
		psOut2[i] = CompareAddValue(sPass, sC2, sD2, sMin, sMax);
	}
}

template <u32 KIND, bool EQUAL> void ColourCompareKernel(const Host_GXTevFastHalf& rxHalf, s32 iCount)
{
	if constexpr (KIND == HOST_GX_CMP_RGB8)
	{
		for (u32 c = 0; c < 3; ++c)
			if (rxHalf.m_uChannels & (1u << c))
				CompareChannel<EQUAL>(rxHalf, c, iCount);
		return;
	}
	if (rxHalf.m_uChannels == 7)
		return CompareAddChannels<KIND, EQUAL>(rxHalf, iCount);
	s16* psPass = Buffers().m_asPass;
	ComparePass<KIND, EQUAL>(rxHalf, iCount, psPass);
	for (u32 c = 0; c < 3; ++c)
		if (rxHalf.m_uChannels & (1u << c))
			CompareAdd(psPass, rxHalf.m_apsIn[2][c], rxHalf.m_apsIn[3][c], rxHalf.m_xLerp.m_iMin, rxHalf.m_xLerp.m_iMax, iCount,
				   rxHalf.m_apsOut[c]);
}

// KIND RGB8 is A8 here: the alphas compared; the others compare the colour inputs.
template <u32 KIND, bool EQUAL> HOST_GX_SPAN_LOOP void AlphaCompareKernel(const Host_GXTevFastHalf& rxHalf, s32 iCount)
{
	if constexpr (KIND != HOST_GX_CMP_RGB8)
	{
		s16* psPass = Buffers().m_asPass;
		const Host_GXTevFastHalf xColours = {nullptr, {{rxHalf.m_apsCompare[0][0], rxHalf.m_apsCompare[0][1], rxHalf.m_apsCompare[0][2]},
													   {rxHalf.m_apsCompare[1][0], rxHalf.m_apsCompare[1][1], rxHalf.m_apsCompare[1][2]}},
											 {}, {}, {}, 0, false, {}, true};
		ComparePass<KIND, EQUAL>(xColours, iCount, psPass);
		return CompareAdd(psPass, rxHalf.m_apsIn[2][0], rxHalf.m_apsIn[3][0], rxHalf.m_xLerp.m_iMin, rxHalf.m_xLerp.m_iMax, iCount,
						  rxHalf.m_apsOut[0]);
	}
	const s16 sMin = static_cast<s16>(rxHalf.m_xLerp.m_iMin), sMax = static_cast<s16>(rxHalf.m_xLerp.m_iMax);
	const s16 *psA = rxHalf.m_apsIn[0][0], *psB = rxHalf.m_apsIn[1][0], *psC = rxHalf.m_apsIn[2][0], *psD = rxHalf.m_apsIn[3][0];
	s16* psOut = rxHalf.m_apsOut[0];
	for (s32 i = 0; i < iCount; ++i)
	{
		const s16 sPass = static_cast<s16>(-static_cast<s16>(Host_GXTevTest<EQUAL>(psA[i] & 255, psB[i] & 255)));
		const s16 sR = static_cast<s16>(psD[i] + (psC[i] & 255 & sPass));
		psOut[i] = sR < sMin ? sMin : (sR > sMax ? sMax : sR);
	}
}

// Channel k (red, green, blue, alpha) of ARGB words.
HOST_GX_SPAN_LOOP void UnpackChannel(const u32* puIn, u32 uChannel, s32 iCount, s16* psOut)
{
	const u32 uShift = uChannel == 3 ? 24 : 16 - 8 * uChannel;
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = static_cast<s16>((puIn[i] >> uShift) & 255);
}

// The rasterised colours the stages read: where the span carries them as ARGB, unpacked into the
// planar arrays the rasteriser otherwise writes itself.
void UnpackRas(const Host_GXSpan& rxSpan, u32 uChannels, s32 iCount)
{
	if (rxSpan.m_bPlanarColours)
		return;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
		if (uChannels & (1u << c))
			for (u32 k = 0; k < 4; ++k)
				UnpackChannel(rxSpan.m_aauColour[c], k, iCount, g_aaasHostGXRasColour[c][k]);
}

HOST_GX_SPAN_LOOP void FillS16(s16 sValue, s32 iCount, s16* psOut)
{
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = sValue;
}

// One component of a coordinate row in texels, pixel by pixel (x0 the first pixel's column).
template <bool AFFINE>
HOST_GX_SPAN_LOOP void RowTexels(const Host_GXSpanCoord& rxCoord, u32 uComp, f32 fScale, s32 iX0, s32 iCount, s32* piOut)
{
	Host_GXSpanCoord xCoord = rxCoord;
	xCoord.m_bAffine = AFFINE;
	for (s32 i = 0; i < iCount; ++i)
		piOut[i] = Host_GXTexelCoord(Host_GXSpanCoordAt(xCoord, uComp, iX0 + i), fScale);
}

#if HOST_GX_GATHERS
// Sixteen pixels' coordinates in texels (Host_GXTexelCoord) from their quotients, eight a vector of
// doubles: each rounded to float, scaled, held to +-2^30 and rounded down. The hold is the maximum
// and minimum instructions, which give the bound where the value is not a number, as the plain
// compares do; the rounding down of a whole number within s32 converts exactly.
__attribute__((target("avx512f"), always_inline)) inline __m512i TexelLanes16(__m512d xLo, __m512d xHi, __m512 xScale)
{
	const __m512 xCoord = _mm512_castpd_ps(
		_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(_mm512_cvtpd_ps(xLo))), _mm256_castps_pd(_mm512_cvtpd_ps(xHi)), 1));
	const __m512 xLimit = _mm512_set1_ps(1073741824.0f);
	const __m512 xHeld = _mm512_min_ps(_mm512_max_ps(_mm512_add_ps(_mm512_mul_ps(xCoord, xScale), _mm512_set1_ps(0.5f)), -xLimit), xLimit);
	return _mm512_cvt_roundps_epi32(xHeld, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}

// ProjectiveTexels with the 512-bit unit, sixteen pixels a step over whole steps (the arrays hold
// HOST_GX_SPAN_MAX values): the columns counted up in doubles (whole numbers, exact), the same
// products, sums and quotients in the same order. The compiler's own vectors of the loop below take
// the bounds as compares and blends and convert the columns afresh each step: about 1.4 times the time.
__attribute__((target("avx512f"))) void ProjectiveTexels16(const Host_GXSpanCoord& rxCoord, f32 fScaleS, f32 fScaleT, s32 iX0,
															 s32 iCount, s32* __restrict piU, s32* __restrict piV)
{
	const __m512d xS0 = _mm512_set1_pd(rxCoord.m_adRow[0]), xT0 = _mm512_set1_pd(rxCoord.m_adRow[1]), xQ0 = _mm512_set1_pd(rxCoord.m_adRow[2]);
	const __m512d xSStep = _mm512_set1_pd(rxCoord.m_adStep[0]), xTStep = _mm512_set1_pd(rxCoord.m_adStep[1]);
	const __m512d xQStep = _mm512_set1_pd(rxCoord.m_adStep[2]), xSixteen = _mm512_set1_pd(16.0);
	const __m512 xScaleS = _mm512_set1_ps(fScaleS * 256.0f), xScaleT = _mm512_set1_ps(fScaleT * 256.0f);
	__m512d xLo = _mm512_add_pd(_mm512_set1_pd(static_cast<f64>(iX0)), _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0));
	__m512d xHi = _mm512_add_pd(xLo, _mm512_set1_pd(8.0));
	for (s32 i = 0; i < iCount; i += 16)
	{
		const __m512d xQLo = _mm512_add_pd(xQ0, _mm512_mul_pd(xQStep, xLo)), xQHi = _mm512_add_pd(xQ0, _mm512_mul_pd(xQStep, xHi));
		const __m512d xSLo = _mm512_div_pd(_mm512_add_pd(xS0, _mm512_mul_pd(xSStep, xLo)), xQLo);
		const __m512d xSHi = _mm512_div_pd(_mm512_add_pd(xS0, _mm512_mul_pd(xSStep, xHi)), xQHi);
		const __m512d xTLo = _mm512_div_pd(_mm512_add_pd(xT0, _mm512_mul_pd(xTStep, xLo)), xQLo);
		const __m512d xTHi = _mm512_div_pd(_mm512_add_pd(xT0, _mm512_mul_pd(xTStep, xHi)), xQHi);
		_mm512_storeu_si512(piU + i, TexelLanes16(xSLo, xSHi, xScaleS));
		_mm512_storeu_si512(piV + i, TexelLanes16(xTLo, xTHi, xScaleT));
		xLo = _mm512_add_pd(xLo, xSixteen);
		xHi = _mm512_add_pd(xHi, xSixteen);
	}
}
#endif

// Both components of a projective coordinate row in texels, as RowTexels<false> computes them: each
// divided by q/w, found once a pixel for both. Two divisions a pixel take fewer instructions, and no
// more time, than one reciprocal, two products and a test of both for a rounding that the products
// may not give as the divisions do.
HOST_GX_SPAN_LOOP void ProjectiveTexels(const Host_GXSpanCoord& rxCoord, f32 fScaleS, f32 fScaleT, s32 iX0, s32 iCount,
										s32* __restrict piU, s32* __restrict piV)
{
	const f64 dS0 = rxCoord.m_adRow[0], dT0 = rxCoord.m_adRow[1], dQ0 = rxCoord.m_adRow[2];
	const f64 dSStep = rxCoord.m_adStep[0], dTStep = rxCoord.m_adStep[1], dQStep = rxCoord.m_adStep[2];
	for (s32 i = 0; i < iCount; ++i)
	{
		const f64 dX = static_cast<f64>(iX0 + i);
		const f64 dQ = dQ0 + dQStep * dX;
		piU[i] = Host_GXTexelCoord(static_cast<f32>((dS0 + dSStep * dX) / dQ), fScaleS);
		piV[i] = Host_GXTexelCoord(static_cast<f32>((dT0 + dTStep * dX) / dQ), fScaleT);
	}
}

// Rows of texel coordinates across the frame buffer, kept for the spans that follow: a component that
// is the same on every row of a primitive (a screen-aligned quad's s, say) is converted once for the
// primitive rather than once a span. A row's values depend on nothing but its key and the column, so a
// row found again is the row computed again; each holds the columns spans have asked for so far, one
// run that grows as they ask for more (a small quad converts its own columns, not the screen's). A
// span never loses a row it already took: with every row taken by the span, the component is
// converted for the span alone.
struct CachedRow
{
	u64 m_auKey[3]; // the row value, the step and the scale, bit for bit
	u64 m_uLastUse;
	u64 m_uId;
	bool m_bUnit; // see Host_GXTexelRow; over the columns held
	s32 m_iUnitOffset;
	bool m_bCentred;
	s32 m_iLo, m_iHi; // the columns held: [lo, hi)
	s32 m_aiTexels[HOST_GX_EFB_WIDTH];
};

constexpr u32 CACHED_ROWS = 16;
CachedRow s_axRows[CACHED_ROWS];
u64 s_uRowClock = 0, s_uRowIds = 0, s_uSpanStart = 0;

bool SameKey(const u64* puA, const u64* puB) { return puA[0] == puB[0] && puA[1] == puB[1] && puA[2] == puB[2]; }

CachedRow* FindRow(const u64* puKey)
{
	CachedRow* pxOldest = nullptr;
	for (CachedRow& rxRow : s_axRows)
	{
		if (SameKey(rxRow.m_auKey, puKey))
			return &rxRow;
		if (rxRow.m_uLastUse <= s_uSpanStart && (!pxOldest || rxRow.m_uLastUse < pxOldest->m_uLastUse))
			pxOldest = &rxRow;
	}
	if (pxOldest)
		pxOldest->m_uId = 0;
	return pxOldest;
}

// Columns [lo, hi) mapping each column x into texel x + iOffset (a texture as wide as the screen
// across it, or moved by whole texels), which nearest sampling reads as a run.
HOST_GX_SPAN_LOOP bool IsUnitRun(const s32* piTexels, s32 iLo, s32 iHi, s32 iOffset)
{
	bool bUnit = true;
	for (s32 x = iLo; x < iHi; ++x)
		bUnit &= (piTexels[x] >> 8) == x + iOffset;
	return bUnit;
}

// Columns [lo, hi) whose coordinates all lie on texel centres (a texture drawn texel for pixel).
HOST_GX_SPAN_LOOP bool IsCentredRun(const s32* piTexels, s32 iLo, s32 iHi)
{
	bool bCentred = true;
	for (s32 x = iLo; x < iHi; ++x)
		bCentred &= (piTexels[x] & 255) == 128;
	return bCentred;
}

// Converts columns [lo, hi) of a kept row.
void ConvertColumns(CachedRow& rxRow, const Host_GXSpanCoord& rxCoord, u32 uComp, f32 fScale, s32 iLo, s32 iHi)
{
	RowTexels<true>(rxCoord, uComp, fScale, iLo, iHi - iLo, rxRow.m_aiTexels + iLo);
	rxRow.m_bUnit = rxRow.m_bUnit && IsUnitRun(rxRow.m_aiTexels, iLo, iHi, rxRow.m_iUnitOffset);
	rxRow.m_bCentred = rxRow.m_bCentred && IsCentredRun(rxRow.m_aiTexels, iLo, iHi);
}

// The kept row of a component holding at least the span's columns [x0, x0 + count), in rxRow (id 0:
// none). The row this component of the coordinate set found last (rpxLast) is looked at first: the
// spans of a primitive share theirs. (Written in place: a row returned whole is read back in wider
// moves than it was written in, which wait for the writes to reach the cache.)
void RowOfTexels(const Host_GXSpanCoord& rxCoord, u32 uComp, f32 fScale, s32 iX0, s32 iCount, CachedRow*& rpxLast, Host_GXTexelRow& rxRow)
{
	const u64 auKey[3] = {std::bit_cast<u64>(rxCoord.m_adRow[uComp]), std::bit_cast<u64>(rxCoord.m_adStep[uComp]),
						  std::bit_cast<u32>(fScale) | (u64(1) << 32)};
	CachedRow* pxRow = rpxLast;
	if (!SameKey(pxRow->m_auKey, auKey))
	{
		pxRow = FindRow(auKey);
		if (!pxRow)
		{
			rxRow = Host_GXTexelRow{0, nullptr};
			return;
		}
		rpxLast = pxRow;
	}
	if (!pxRow->m_uId)
	{
		std::memcpy(pxRow->m_auKey, auKey, sizeof(auKey));
		pxRow->m_uId = ++s_uRowIds;
		pxRow->m_iLo = iX0;
		pxRow->m_iHi = iX0 + iCount;
		RowTexels<true>(rxCoord, uComp, fScale, iX0, iCount, pxRow->m_aiTexels + iX0);
		pxRow->m_iUnitOffset = (pxRow->m_aiTexels[iX0] >> 8) - iX0;
		pxRow->m_bUnit = IsUnitRun(pxRow->m_aiTexels, iX0, iX0 + iCount, pxRow->m_iUnitOffset);
		pxRow->m_bCentred = IsCentredRun(pxRow->m_aiTexels, iX0, iX0 + iCount);
	}
	if (iX0 < pxRow->m_iLo)
	{
		ConvertColumns(*pxRow, rxCoord, uComp, fScale, iX0, pxRow->m_iLo);
		pxRow->m_iLo = iX0;
	}
	if (iX0 + iCount > pxRow->m_iHi)
	{
		ConvertColumns(*pxRow, rxCoord, uComp, fScale, pxRow->m_iHi, iX0 + iCount);
		pxRow->m_iHi = iX0 + iCount;
	}
	pxRow->m_uLastUse = ++s_uRowClock;
	rxRow = Host_GXTexelRow{pxRow->m_uId, pxRow->m_aiTexels, pxRow->m_bUnit, pxRow->m_iUnitOffset, pxRow->m_bCentred};
}

HOST_GX_SPAN_LOOP void Fill(s32 iValue, s32 iCount, s32* piOut)
{
	for (s32 i = 0; i < iCount; ++i)
		piOut[i] = iValue;
}

// Both components of a coordinate set given pixel by pixel.
HOST_GX_SPAN_LOOP void PixelTexels(const f32* __restrict pfS, const f32* __restrict pfT, f32 fScaleS, f32 fScaleT, s32 iCount,
								   s32* __restrict piU, s32* __restrict piV)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		piU[i] = Host_GXTexelCoord(pfS[i], fScaleS);
		piV[i] = Host_GXTexelCoord(pfT[i], fScaleT);
	}
}

// Whether every pixel of the span has the first pixel's coordinate, bit for bit (so the same texel
// coordinates): the last pixel's first, which tells most spans apart at once, then all of them, in
// whole vector steps whose lanes past the span's end count for nothing (no scalar remainder).
HOST_GX_SPAN_LOOP bool SameAlong(const f32* __restrict pfS, const f32* __restrict pfT, s32 iCount)
{
	u32 uS0, uT0, uDiff = 0;
	std::memcpy(&uS0, pfS, sizeof(uS0));
	std::memcpy(&uT0, pfT, sizeof(uT0));
	const s32 iPadded = Host_GXPadded(iCount);
	for (s32 i = 0; i < iPadded; ++i)
	{
		u32 uS, uT;
		std::memcpy(&uS, pfS + i, sizeof(uS));
		std::memcpy(&uT, pfT + i, sizeof(uT));
		uDiff |= ((uS ^ uS0) | (uT ^ uT0)) & (0u - static_cast<u32>(i < iCount));
	}
	return !uDiff;
}

bool OneCoordinate(const f32* pfS, const f32* pfT, s32 iCount)
{
	const s32 iLast = iCount - 1;
	return std::bit_cast<u32>(pfS[iLast]) == std::bit_cast<u32>(pfS[0]) && std::bit_cast<u32>(pfT[iLast]) == std::bit_cast<u32>(pfT[0]) &&
		   SameAlong(pfS, pfT, iCount);
}

// Each coordinate set's component last found in a kept row, by set and component: where its next span
// looks first.
CachedRow* s_aapxLastRow[HOST_GX_TEV_COORD_SETS][2];

// One component (COMP 0: u, 1: v) of an affine coordinate row for the span: constant along the row, a
// kept row, or converted pixel by pixel. Says where the component is constant and, for u, the kept row
// it comes from (id 0: none). A constant v is written for the first pixel only (WholeV writes the rest).
template <u32 COMP>
__attribute__((always_inline)) inline const s32* AffineComponent(const Host_GXSpan& rxSpan, const Host_GXSpanCoord& rxCoord, f32 fScale,
																  u32 uSet, s32* piOut, Host_GXTexelRow& rxRow, bool& rbSame)
{
	const s32 iX = rxSpan.m_iX, iCount = rxSpan.m_iCount;
	rbSame = rxCoord.m_adStep[COMP] == 0.0;
	if (rbSame)
	{
		const s32 iTexel = Host_GXTexelCoord(Host_GXSpanCoordAt(rxCoord, COMP, iX), fScale);
		if (COMP)
			piOut[0] = iTexel;
		else
			Fill(iTexel, iCount, piOut);
		return piOut;
	}
	if (rxCoord.m_abSameRows[COMP])
	{
		CachedRow*& rpxLast = s_aapxLastRow[uSet][COMP];
		if (!rpxLast)
			rpxLast = s_axRows;
		Host_GXTexelRow xOther;
		Host_GXTexelRow& rxFound = COMP ? xOther : rxRow;
		RowOfTexels(rxCoord, COMP, fScale, iX, iCount, rpxLast, rxFound);
		if (rxFound.m_uId)
			return rxFound.m_piTexels + iX;
	}
	RowTexels<true>(rxCoord, COMP, fScale, iX, iCount, piOut);
	return piOut;
}

// Each coordinate set's texel coordinates for the span.
void CoordSets(const Host_GXTevFastProgram& rxProgram, const Host_GXSpan& rxSpan)
{
	static const s32 s_aiZero[HOST_GX_SPAN_MAX] = {};
	Host_GXTevBuffers& rxB = Buffers();
	s_uSpanStart = s_uRowClock;
	for (u32 k = 0; k < rxProgram.m_uNumCoordSets; ++k)
	{
		const Host_GXTevCoordSet& rxSet = rxProgram.m_axCoordSets[k];
		Host_GXTexelRow& rxRowU = rxB.m_axSetRowU[k];
		rxRowU = Host_GXTexelRow{0, nullptr};
		rxB.m_abSetFirstV[k] = false;
		rxB.m_abSetOne[k] = false;
		if (rxSet.m_iCoord < 0)
		{
			rxB.m_apiSetU[k] = rxB.m_apiSetV[k] = s_aiZero;
			rxB.m_abSetSameV[k] = rxB.m_abSetOne[k] = true;
			continue;
		}
		rxB.m_abSetSameV[k] = false;
		rxB.m_apiSetU[k] = rxB.m_aaiSetU[k];
		rxB.m_apiSetV[k] = rxB.m_aaiSetV[k];
		if (!rxSpan.m_bCoordRows)
		{
			const f32 *pfS = rxSpan.m_aafS[rxSet.m_iCoord], *pfT = rxSpan.m_aafT[rxSet.m_iCoord];
			// A coordinate that a span's pixels share (a surface's tag read as a coordinate) is
			// converted once.
			rxB.m_abSetOne[k] = OneCoordinate(pfS, pfT, rxSpan.m_iCount);
			if (!rxB.m_abSetOne[k])
				PixelTexels(pfS, pfT, rxSet.m_fScaleS, rxSet.m_fScaleT, Host_GXPadded(rxSpan.m_iCount), rxB.m_aaiSetU[k], rxB.m_aaiSetV[k]);
			else
			{
				rxB.m_aaiSetU[k][0] = Host_GXTexelCoord(pfS[0], rxSet.m_fScaleS);
				rxB.m_aaiSetV[k][0] = Host_GXTexelCoord(pfT[0], rxSet.m_fScaleT);
				if (!rxSet.m_bFirstOnly)
				{
					Fill(rxB.m_aaiSetU[k][0], rxSpan.m_iCount, rxB.m_aaiSetU[k]);
					Fill(rxB.m_aaiSetV[k][0], rxSpan.m_iCount, rxB.m_aaiSetV[k]);
				}
			}
			continue;
		}
		const Host_GXSpanCoord& rxCoord = rxSpan.m_axCoordRows[rxSet.m_iCoord];
		if (!rxCoord.m_bAffine)
		{
			// A projective row: both components at once, pixel by pixel.
#if HOST_GX_GATHERS
			if (Host_GXHasAvx512())
			{
				ProjectiveTexels16(rxCoord, rxSet.m_fScaleS, rxSet.m_fScaleT, rxSpan.m_iX, rxSpan.m_iCount, rxB.m_aaiSetU[k], rxB.m_aaiSetV[k]);
				continue;
			}
#endif
			ProjectiveTexels(rxCoord, rxSet.m_fScaleS, rxSet.m_fScaleT, rxSpan.m_iX, rxSpan.m_iCount, rxB.m_aaiSetU[k], rxB.m_aaiSetV[k]);
			continue;
		}
		bool bSameU;
		rxB.m_apiSetU[k] = AffineComponent<0>(rxSpan, rxCoord, rxSet.m_fScaleS, k, rxB.m_aaiSetU[k], rxRowU, bSameU);
		rxB.m_apiSetV[k] = AffineComponent<1>(rxSpan, rxCoord, rxSet.m_fScaleT, k, rxB.m_aaiSetV[k], rxRowU, rxB.m_abSetSameV[k]);
		rxB.m_abSetFirstV[k] = rxB.m_abSetSameV[k] && rxB.m_apiSetV[k] == rxB.m_aaiSetV[k];
		rxB.m_abSetOne[k] = bSameU && rxB.m_abSetSameV[k];
	}
}

// The v of a span's pixels from piV on, where a reader takes more than the first: a coordinate set's
// constant v (AffineComponent<1>) is written along the span the first time.
const s32* WholeV(const s32* piV, s32 iCount)
{
	Host_GXTevBuffers& rxB = Buffers();
	for (u32 k = 0; k < g_pxHostGXTevFast->m_uNumCoordSets; ++k)
		if (rxB.m_abSetFirstV[k] && piV == rxB.m_aaiSetV[k])
		{
			Fill(piV[0], iCount, rxB.m_aaiSetV[k]);
			rxB.m_abSetFirstV[k] = false;
		}
	return piV;
}

HOST_GX_SPAN_LOOP void ShiftCoords(const s32* __restrict piSetU, const s32* __restrict piSetV, u32 uShiftS, u32 uShiftT, s32 iCount,
									s32* __restrict piU, s32* __restrict piV)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		piU[i] = piSetU[i] >> uShiftS;
		piV[i] = piSetV[i] >> uShiftT;
	}
}

// An indirect stage's sample, each channel into its own array: its alpha, blue and green are the
// components s, t and u. Unscaled coordinates with one v along the span (a screen-aligned pass's)
// take the samplers of one texel row, as a stage's samples do.
void IndirectLookup(const Host_GXTevFastInd& rxInd, const Host_GXSpan& rxSpan, s16 (*aasOut)[HOST_GX_SPAN_MAX])
{
	const s32 iCount = rxSpan.m_iCount;
	const Host_GXTevBuffers& rxB = Buffers();
	const s32 k = rxInd.m_iCoordSet;
	if (!rxInd.m_uShiftS && !rxInd.m_uShiftT && rxB.m_abSetSameV[k] &&
		Host_GXSamplerTakesRows(*rxInd.m_pxSampler, rxB.m_axSetRowU[k], rxB.m_apiSetV[k][0], false))
		return Host_GXSampleRowChannels(*rxInd.m_pxSampler, rxB.m_apiSetU[k], rxB.m_axSetRowU[k], rxB.m_apiSetV[k][0], rxSpan.m_iX,
										iCount, aasOut);
	s32* piU = Buffers().m_aaiU[0];
	s32* piV = Buffers().m_aaiV[0];
	ShiftCoords(Buffers().m_apiSetU[rxInd.m_iCoordSet], WholeV(Buffers().m_apiSetV[rxInd.m_iCoordSet], iCount), rxInd.m_uShiftS,
				rxInd.m_uShiftT, iCount, piU, piV);
	const Host_GXSampler& rxSampler = *rxInd.m_pxSampler;
	rxSampler.m_pfnChannels(rxSampler, piU, piV, iCount, aasOut);
}

// The components (s, t, u) an indirect TEV stage reads: its indirect stage's alpha, blue and green,
// or zeros.
void IndComponents(const Host_GXTevInd& rxInd, const s16** apsOut)
{
	static const s16 s_asZero[HOST_GX_SPAN_MAX] = {};
	for (u32 k = 0; k < 3; ++k)
		apsOut[k] = rxInd.m_iIndStage < 0 ? s_asZero : Buffers().m_aaasInd[rxInd.m_iIndStage][3 - k];
}

struct Coords
{
	const s32* m_piU;
	const s32* m_piV;
};

// The offsets of a stage with a matrix and no add-previous, in 32-bit arithmetic: a component is at
// most 256 away from zero and a matrix entry 1024, so each row's sum stays below 2^20 and, shifted
// left at most 8 bits or right, within the 2^30 that Host_GXTevIndOffset saturates at; the
// coordinate plus the offset stays inside 32 bits before it is held to +-2^30 as Host_GXTevIndCoord
// holds it.
constexpr s32 NARROW_SHIFT_MAX = 8;

template <bool RIGHT>
HOST_GX_SPAN_LOOP void NarrowOffsets(const Host_GXTevInd& rxInd, const s16* const* apsC, const s32* piSetU, const s32* piSetV, s32 iCount,
									 s32* __restrict piU, s32* __restrict piV)
{
	const s16 *psS = apsC[0], *psT = apsC[1], *psU = apsC[2];
	const s32 iMask = rxInd.m_iMask, iB0 = rxInd.m_aiBias[0], iB1 = rxInd.m_aiBias[1], iB2 = rxInd.m_aiBias[2];
	const s32 m00 = rxInd.m_aaiM[0][0], m01 = rxInd.m_aaiM[0][1], m02 = rxInd.m_aaiM[0][2];
	const s32 m10 = rxInd.m_aaiM[1][0], m11 = rxInd.m_aaiM[1][1], m12 = rxInd.m_aaiM[1][2];
	const s32 iShift = RIGHT ? -rxInd.m_iShift : rxInd.m_iShift, iWrapS = rxInd.m_iWrapMaskS, iWrapT = rxInd.m_iWrapMaskT;
	constexpr s32 LIMIT = 1 << 30;
	for (s32 i = 0; i < iCount; ++i)
	{
		const s32 s = (psS[i] & iMask) + iB0, t = (psT[i] & iMask) + iB1, u = (psU[i] & iMask) + iB2;
		const s32 iSumS = m00 * s + m01 * t + m02 * u, iSumT = m10 * s + m11 * t + m12 * u;
		const s32 iU = (piSetU[i] & iWrapS) + (RIGHT ? iSumS >> iShift : iSumS << iShift);
		const s32 iV = (piSetV[i] & iWrapT) + (RIGHT ? iSumT >> iShift : iSumT << iShift);
		piU[i] = iU < -LIMIT ? -LIMIT : (iU > LIMIT ? LIMIT : iU);
		piV[i] = iV < -LIMIT ? -LIMIT : (iV > LIMIT ? LIMIT : iV);
	}
}

Coords StageCoords(const Host_GXTevFastStage& rxStage, s32 iCount, u32 uStage, const Coords& rxPrev)
{
	const s32* piSetU = Buffers().m_apiSetU[rxStage.m_iCoordSet];
	const s32* piSetV = Buffers().m_apiSetV[rxStage.m_iCoordSet];
	if (!rxStage.m_bModified)
		return Coords{piSetU, piSetV};
	const Host_GXTevInd& rxInd = rxStage.m_xInd;
	const s16* apsC[3];
	IndComponents(rxInd, apsC);
	WholeV(piSetV, iCount);
	if (rxInd.m_bAddPrev)
		WholeV(rxPrev.m_piV, iCount);
	s32* piU = Buffers().m_aaiU[uStage & 1];
	s32* piV = Buffers().m_aaiV[uStage & 1];
	if (rxInd.m_bActive && !rxInd.m_bAddPrev && rxInd.m_iShift <= NARROW_SHIFT_MAX)
	{
		(rxInd.m_iShift < 0 ? NarrowOffsets<true> : NarrowOffsets<false>)(rxInd, apsC, piSetU, piSetV, iCount, piU, piV);
		return Coords{piU, piV};
	}
	for (s32 i = 0; i < iCount; ++i)
	{
		const s32 iOffS = Host_GXTevIndOffset(rxInd, 0, apsC[0][i], apsC[1][i], apsC[2][i]);
		const s32 iOffT = Host_GXTevIndOffset(rxInd, 1, apsC[0][i], apsC[1][i], apsC[2][i]);
		piU[i] = Host_GXTevIndCoord(piSetU[i], rxInd.m_iWrapMaskS, iOffS, rxInd.m_bAddPrev ? rxPrev.m_piU[i] : 0, rxInd.m_bAddPrev);
		piV[i] = Host_GXTevIndCoord(piSetV[i], rxInd.m_iWrapMaskT, iOffT, rxInd.m_bAddPrev ? rxPrev.m_piV[i] : 0, rxInd.m_bAddPrev);
	}
	return Coords{piU, piV};
}

// A value along whole vector steps of an array, in place (a span's few steps cost less written here
// than through a loop of its own).
__attribute__((always_inline)) inline void FillSteps(s16 sValue, s32 iPadded, s16* psOut)
{
	typedef s16 StepS16 __attribute__((vector_size(2 * HOST_GX_VECTOR_STEP)));
	const StepS16 xValue = StepS16{} + sValue;
	for (s32 i = 0; i < iPadded; i += HOST_GX_VECTOR_STEP)
		std::memcpy(psOut + i, &xValue, sizeof(xValue));
}

// The sample of the span's first pixel repeated along it, in the channels the stage samples (those
// read; every channel where none is named): where its coordinate is the same at every pixel and
// neither offset nor given a level of detail of its own, every pixel's sample is that one. The one
// texel comes from the plain sampler, which the span samplers match bit for bit, without a span
// sampler's set-up for one pixel.
void OneSample(const Host_GXSampler& rxSampler, const Coords& rxCoords, const s32* piLod, u32 uChannels, s32 iCount,
			   s16 (*aasOut)[HOST_GX_SPAN_MAX])
{
	const s32 iPadded = Host_GXPadded(iCount);
	const u32 uTexel = Host_GXSample(rxSampler, rxCoords.m_piU[0], rxCoords.m_piV[0], rxSampler.m_bNeedsLod ? piLod[0] : HOST_GX_LOD_NONE);
	const bool bOne = uChannels && !(uChannels & (uChannels - 1));
	for (u32 c = 0; c < 4; ++c)
	{
		const s16 sValue = static_cast<s16>(Host_GXChannel(uTexel, c));
		if (!uChannels || (uChannels & (1u << c)))
			FillSteps(sValue, iPadded, aasOut[c]);
		else if (!bOne) // as the samplers of more than one channel give them
			aasOut[c][0] = sValue;
	}
}

void StageSample(const Host_GXTevFastStage& rxStage, const Host_GXSpan& rxSpan, const Coords& rxCoords)
{
	const s32 iCount = rxSpan.m_iCount;
	s32* piLod = Buffers().m_aiLod;
	const Host_GXSampler& rxSampler = *rxStage.m_pxSampler;
	if (rxStage.m_bLod)
	{
		const Host_GXSpanDerivatives& rxD = rxSpan.m_axDerivatives[rxStage.m_iCoord];
		for (s32 i = 0; i < iCount; ++i)
			piLod[i] = Host_GXSamplerLod(rxSampler, rxD.m_afDsDx[i], rxD.m_afDtDx[i], rxD.m_afDsDy[i], rxD.m_afDtDy[i]);
	}
	else if (rxSampler.m_bNeedsLod)
		for (s32 i = 0; i < iCount; ++i)
			piLod[i] = HOST_GX_LOD_NONE;
	const u32 uChannels = rxStage.m_uTexChannels;
	s16(*const aasOut)[HOST_GX_SPAN_MAX] = rxStage.m_bKeepSample ? Buffers().m_aasKeptTex : Buffers().m_aasTex;
	const s32 k = rxStage.m_iCoordSet;
	if (!rxStage.m_bModified && !rxStage.m_bLod && Buffers().m_abSetOne[k])
		return OneSample(rxSampler, rxCoords, piLod, uChannels, iCount, aasOut);
	const Host_GXTexelRow& rxRowU = Buffers().m_axSetRowU[k];
	const bool bOneRow = !rxStage.m_bModified && Buffers().m_abSetSameV[k];
	if (uChannels && !(uChannels & (uChannels - 1))) // one channel (std::has_single_bit calls a library popcount here)
	{
		const u32 uChannel = static_cast<u32>(std::countr_zero(uChannels));
		if (bOneRow && Host_GXSamplerTakesRows(rxSampler, rxRowU, rxCoords.m_piV[0], true))
			return Host_GXSampleRowChannel(rxSampler, rxCoords.m_piU, rxRowU, rxCoords.m_piV[0], rxSpan.m_iX, iCount, uChannel,
										   aasOut[uChannel]);
		return Host_GXSampleSpanChannel(rxSampler, rxCoords.m_piU, WholeV(rxCoords.m_piV, iCount), piLod, iCount, uChannel, aasOut[uChannel]);
	}
	if (bOneRow && Host_GXSamplerTakesRows(rxSampler, rxRowU, rxCoords.m_piV[0], false))
		return Host_GXSampleRowChannels(rxSampler, rxCoords.m_piU, rxRowU, rxCoords.m_piV[0], rxSpan.m_iX, iCount, aasOut);
	Host_GXSampleSpanChannels(rxSampler, rxCoords.m_piU, WholeV(rxCoords.m_piV, iCount), piLod, iCount, aasOut);
}

void StageBump(const Host_GXTevFastStage& rxStage, s32 iCount)
{
	const s16* apsC[3];
	IndComponents(rxStage.m_xInd, apsC);
	s16* psBump = Buffers().m_asBump;
	for (s32 i = 0; i < iCount; ++i)
	{
		const s32 iBump = Host_GXTevBumpAlpha(rxStage.m_xInd, apsC[0][i], apsC[1][i], apsC[2][i]);
		psBump[i] = static_cast<s16>(rxStage.m_iBump == 2 ? iBump + (iBump >> 5) : iBump);
	}
}

HOST_GX_SPAN_LOOP void Pack(const s16* const* apsIn, s32 iCount, u32* puOut)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const s32 r = Host_GXTevClamp(apsIn[0][i], 0, 255), g = Host_GXTevClamp(apsIn[1][i], 0, 255);
		const s32 b = Host_GXTevClamp(apsIn[2][i], 0, 255), a = Host_GXTevClamp(apsIn[3][i], 0, 255);
		puOut[i] = (u32(a) << 24) | (u32(r) << 16) | (u32(g) << 8) | u32(b);
	}
}
} // namespace

Host_GXTevFastProgram g_xHostGXTevFast;
const Host_GXTevFastProgram* g_pxHostGXTevFast = &g_xHostGXTevFast;
Host_GXTevBuffers g_xHostGXTevBuffers;

Host_GXTevKernel Host_GXTevColourKernel(const Host_GXTevHalf& rxHalf, bool bZeroA)
{
	const u32 uOp = rxHalf.m_ucOp;
	static const Host_GXTevKernel s_apfnCompare[8] = {
		ColourCompareKernel<HOST_GX_CMP_R8, false>,	  ColourCompareKernel<HOST_GX_CMP_R8, true>,
		ColourCompareKernel<HOST_GX_CMP_GR16, false>, ColourCompareKernel<HOST_GX_CMP_GR16, true>,
		ColourCompareKernel<HOST_GX_CMP_BGR24, false>, ColourCompareKernel<HOST_GX_CMP_BGR24, true>,
		ColourCompareKernel<HOST_GX_CMP_RGB8, false>, ColourCompareKernel<HOST_GX_CMP_RGB8, true>};
	return Host_GXTevIsCompare(uOp) ? s_apfnCompare[uOp - GX_TEV_COMP_R8_GT] : LerpKernelFor<3>(rxHalf, bZeroA);
}

Host_GXTevKernel Host_GXTevAlphaKernel(const Host_GXTevHalf& rxHalf, bool bZeroA)
{
	const u32 uOp = rxHalf.m_ucOp;
	static const Host_GXTevKernel s_apfnCompare[8] = {
		AlphaCompareKernel<HOST_GX_CMP_R8, false>,	 AlphaCompareKernel<HOST_GX_CMP_R8, true>,
		AlphaCompareKernel<HOST_GX_CMP_GR16, false>, AlphaCompareKernel<HOST_GX_CMP_GR16, true>,
		AlphaCompareKernel<HOST_GX_CMP_BGR24, false>, AlphaCompareKernel<HOST_GX_CMP_BGR24, true>,
		AlphaCompareKernel<HOST_GX_CMP_RGB8, false>, AlphaCompareKernel<HOST_GX_CMP_RGB8, true>};
	return Host_GXTevIsCompare(uOp) ? s_apfnCompare[uOp - GX_TEV_COMP_R8_GT] : LerpKernelFor<1>(rxHalf, bZeroA);
}

Host_GXTevKernel Host_GXTevCopyKernel(bool bColour) { return bColour ? CopyKernel<3> : CopyKernel<1>; }

namespace
{
// A span whose every input is one value: the stages run for its first pixel, every sample the
// texture's one texel, and the outcome is repeated along the span.
const s16* const* RunUniform(const Host_GXTevFastProgram& rxProgram, const Host_GXSpan& rxSpan)
{
	Host_GXTevBuffers& rxB = Buffers();
	UnpackRas(rxSpan, rxProgram.m_uRasChannels, 1);
	for (u32 k = 0; k < GX_MAX_INDTEXSTAGE; ++k)
		if (rxProgram.m_axInd[k].m_bUsed)
		{
			const u32 uTexel = rxProgram.m_axInd[k].m_pxSampler->m_uUniform;
			for (u32 c = 0; c < 4; ++c)
				rxB.m_aaasInd[k][c][0] = static_cast<s16>(Host_GXChannel(uTexel, c));
		}
	for (u32 s = 0; s < rxProgram.m_uNumStages; ++s)
	{
		const Host_GXTevFastStage& rxStage = rxProgram.m_axStages[s];
		if (rxStage.m_bSample)
			for (u32 c = 0; c < 4; ++c)
				rxB.m_aasTex[c][0] = static_cast<s16>(Host_GXChannel(rxStage.m_pxSampler->m_uUniform, c));
		if (rxStage.m_iBump)
			StageBump(rxStage, 1);
		if (rxStage.m_xColour.m_pfnKernel)
			rxStage.m_xColour.m_pfnKernel(rxStage.m_xColour, 1);
		if (rxStage.m_xAlpha.m_pfnKernel)
			rxStage.m_xAlpha.m_pfnKernel(rxStage.m_xAlpha, 1);
	}
	static const s16* const s_apsUniform[4] = {rxB.m_aasUniform[0], rxB.m_aasUniform[1], rxB.m_aasUniform[2], rxB.m_aasUniform[3]};
	for (u32 c = 0; c < 4; ++c)
		FillS16(rxProgram.m_apsOut[c][0], Host_GXPadded(rxSpan.m_iCount), rxB.m_aasUniform[c]);
	return s_apsUniform;
}

// The planar colours of the span's flat channels along the whole span, where the rasteriser gave
// only their first vector step (Host_GXSpan::m_uFlatFirstStep).
void FillFlatColours(const Host_GXSpan& rxSpan, s32 iPadded)
{
	for (u32 uChannels = rxSpan.m_uFlatFirstStep; uChannels; uChannels &= uChannels - 1)
		for (s16* ps : g_aaasHostGXRasColour[std::countr_zero(uChannels)])
			FillS16(ps[0], iPadded, ps);
}

// Whether the span's rasterised colour is 255 wherever the last stage's white halves read it: one
// colour along the span (its first pixel's, after UnpackRas), so the test of one value holds for all.
bool WhiteSpan(const Host_GXTevFastProgram& rxProgram, const Host_GXSpan& rxSpan)
{
	if (rxProgram.m_iWhiteRas < 0 || !((rxSpan.m_uFlatColours >> rxProgram.m_iWhiteRas) & 1))
		return false;
	for (const s16* ps : rxProgram.m_apsWhiteTest)
		if (ps && ps[0] != 255)
			return false;
	return true;
}

// The texels that a straight program's span takes (FindStraightTexels), after CoordSets: one texel
// row's run, or the samples its sampler gives as texels (not for a span of one texel row that the
// row samplers take, which cost less); null where neither serves.
const u32* StraightTexels(const Host_GXTevFastProgram& rxProgram, const Host_GXSpan& rxSpan)
{
	const Host_GXTevFastStage& rxStage = rxProgram.m_axStages[0];
	const Host_GXSampler& rxSampler = *rxStage.m_pxSampler;
	Host_GXTevBuffers& rxB = Buffers();
	const s32 k = rxStage.m_iCoordSet, iCount = rxSpan.m_iCount;
	if (rxB.m_abSetSameV[k])
	{
		const s32 iV = rxB.m_apiSetV[k][0];
		if (const u32* puRun = Host_GXSampleRowRun(rxSampler, rxB.m_axSetRowU[k], iV, rxSpan.m_iX, iCount))
			return puRun;
		if (Host_GXSamplerTakesRows(rxSampler, rxB.m_axSetRowU[k], iV, false))
			return nullptr;
	}
	return Host_GXSampleSpanTexels(rxSampler, rxB.m_apiSetU[k], WholeV(rxB.m_apiSetV[k], iCount), iCount, rxB.m_auTexels) ? rxB.m_auTexels
																														   : nullptr;
}
} // namespace

const s16* const* Host_GXTevRunPlanar(const Host_GXSpan& rxSpan) { return Host_GXTevRunPlanarOrTexels(rxSpan, nullptr); }

const s16* const* Host_GXTevRunPlanarOrTexels(const Host_GXSpan& rxSpan, const u32** ppuTexels)
{
	const Host_GXTevFastProgram& rxProgram = *g_pxHostGXTevFast;
	if (Host_GXTevSpanIsUniform(rxSpan))
		return RunUniform(rxProgram, rxSpan);
	const s32 iCount = rxSpan.m_iCount, iPadded = Host_GXPadded(iCount); // sampling reads no further than the span
	UnpackRas(rxSpan, rxProgram.m_uRasChannels, iPadded);
	CoordSets(rxProgram, rxSpan);
	const bool bWhite = WhiteSpan(rxProgram, rxSpan);
	if (ppuTexels && (rxProgram.m_bStraightTexels || (bWhite && rxProgram.m_bWhiteStraightTexels)))
		if ((*ppuTexels = StraightTexels(rxProgram, rxSpan)))
			return nullptr;
	FillFlatColours(rxSpan, iPadded);
	for (u32 k = 0; k < GX_MAX_INDTEXSTAGE; ++k)
		if (rxProgram.m_axInd[k].m_bUsed)
			IndirectLookup(rxProgram.m_axInd[k], rxSpan, Buffers().m_aaasInd[k]);
	Coords xPrev{nullptr, nullptr};
	for (u32 s = 0; s < rxProgram.m_uNumStages; ++s)
	{
		const Host_GXTevFastStage& rxStage = rxProgram.m_axStages[s];
		const bool bWhiteStage = bWhite && s + 1 == rxProgram.m_uNumStages;
		if (rxStage.m_bCoords)
			xPrev = StageCoords(rxStage, iCount, s, xPrev);
		if (rxStage.m_bSample && !rxStage.m_bUniformSample && !rxStage.m_bReadsKept) // a uniform sample's stage reads constants
			StageSample(rxStage, rxSpan, xPrev);
		if (rxStage.m_iBump)
			StageBump(rxStage, iCount);
		if (rxStage.m_xColour.m_pfnKernel && !(bWhiteStage && rxStage.m_xColour.m_bWhite))
			rxStage.m_xColour.m_pfnKernel(rxStage.m_xColour, iPadded);
		if (rxStage.m_xAlpha.m_pfnKernel && !(bWhiteStage && rxStage.m_xAlpha.m_bWhite))
			rxStage.m_xAlpha.m_pfnKernel(rxStage.m_xAlpha, iPadded);
	}
	return bWhite ? rxProgram.m_apsWhiteOut : rxProgram.m_apsOut;
}

bool Host_GXTevSpanIsUniform(const Host_GXSpan& rxSpan)
{
	const Host_GXTevFastProgram& rxProgram = *g_pxHostGXTevFast;
	return rxProgram.m_bUniformTextures && (rxSpan.m_uFlatColours & rxProgram.m_uRasChannels) == rxProgram.m_uRasChannels;
}

void Host_GXTevRunFast(const Host_GXSpan& rxSpan, u32* puOut) { Pack(Host_GXTevRunPlanar(rxSpan), rxSpan.m_iCount, puOut); }
