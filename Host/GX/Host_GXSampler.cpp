#include "Host/GX/Host_GXSampler.h"

#include <algorithm>
#include <bit>

#include "Host/GX/Host_GXColour.h"
#include "Host/GX/Host_GXSpan.h"
#if HOST_GX_GATHERS
// The 512-bit intrinsics' headers start some results from undefined values, which the compiler
// takes for uninitialised uses once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

// The reference sampler decides everything per sample. The span samplers serve the common case of
// one level and no level of detail (full-screen passes, unmipmapped textures) with the filter and
// both wraps fixed at compile time; everything else goes through the reference sampler per sample.
namespace
{
u32 BaseFilter(u32 uFilter)
{
	return (uFilter == GX_LINEAR || uFilter == GX_LIN_MIP_NEAR || uFilter == GX_LIN_MIP_LIN) ? GX_LINEAR : GX_NEAR;
}

// The span samplers' wrap modes: the texture's, or repeat over a power-of-two size, which is a mask.
constexpr u32 WRAP_REPEAT_POW2 = 3;
constexpr u32 SPAN_WRAPS = 4;

u8 SpanWrap(u32 uMode, u32 uSize) { return static_cast<u8>(uMode == GX_REPEAT && std::has_single_bit(uSize) ? WRAP_REPEAT_POW2 : uMode); }

template <u32 MODE> s32 Wrap(s32 i, s32 n)
{
	if constexpr (MODE == WRAP_REPEAT_POW2)
		return i & (n - 1);
	else if constexpr (MODE == GX_REPEAT)
	{
		const s32 m = i % n;
		return m < 0 ? m + n : m;
	}
	else if constexpr (MODE == GX_MIRROR)
	{
		s32 m = i % (2 * n);
		m = m < 0 ? m + 2 * n : m;
		return m < n ? m : 2 * n - 1 - m;
	}
	else
	{
		const s32 m = i < n - 1 ? i : n - 1; // as min and max, which gathers take
		return m > 0 ? m : 0;
	}
}

s32 WrapAny(u32 uMode, s32 i, s32 n)
{
	switch (uMode)
	{
	case GX_REPEAT: return Wrap<GX_REPEAT>(i, n);
	case GX_MIRROR: return Wrap<GX_MIRROR>(i, n);
	default: return Wrap<GX_CLAMP>(i, n);
	}
}

// Two channels at a time: red and blue (bits 16 and 0) and alpha and green. The horizontal lerp of a
// pair fits 16 bits a channel; the vertical one runs on 32 bits a channel. Without intermediate
// rounding this is the weighted sum of the four texels exactly.
u64 LerpPairs(u32 uP0, u32 uP1, u32 f)
{
	const u32 uH = uP0 * (256 - f) + uP1 * f; // each channel at most 255 * 256
	return (uH & 0xFFFFu) | (u64(uH >> 16) << 32);
}

u32 Bilinear(u32 t00, u32 t10, u32 t01, u32 t11, u32 f, u32 g)
{
	constexpr u32 M = 0x00FF00FFu;
	constexpr u64 ROUND = (u64(1) << 15) | (u64(1) << 47);
	const u64 uRB = LerpPairs(t00 & M, t10 & M, f) * (256 - g) + LerpPairs(t01 & M, t11 & M, f) * g + ROUND;
	const u64 uAG = LerpPairs((t00 >> 8) & M, (t10 >> 8) & M, f) * (256 - g) + LerpPairs((t01 >> 8) & M, (t11 >> 8) & M, f) * g + ROUND;
	return static_cast<u32>(((uRB >> 16) & 0xFF) | ((uRB >> 32) & 0xFF0000u) | ((uAG >> 8) & 0xFF00u) | ((uAG >> 24) & 0xFF000000u));
}

u32 LevelTexel(const Host_GXTexLevel& rxLevel, const Host_GXSampler& rxSampler, s32 x, s32 y)
{
	x = WrapAny(rxSampler.m_ucWrapS, x, static_cast<s32>(rxLevel.m_uWidth));
	y = WrapAny(rxSampler.m_ucWrapT, y, static_cast<s32>(rxLevel.m_uHeight));
	return rxLevel.m_puTexels[y * rxLevel.m_uStride + x];
}

u32 SampleLevel(const Host_GXSampler& rxSampler, u32 uLevel, s32 iU, s32 iV, bool bLinear)
{
	const u32 uLast = rxSampler.m_pxTexture->m_uNumLevels - 1;
	uLevel = uLevel < uLast ? uLevel : uLast;
	const Host_GXTexLevel& rxLevel = rxSampler.m_pxTexture->m_axLevels[uLevel];
	iU >>= uLevel;
	iV >>= uLevel;
	if (!bLinear)
		return LevelTexel(rxLevel, rxSampler, iU >> 8, iV >> 8);
	iU -= 128;
	iV -= 128;
	const s32 x = iU >> 8, y = iV >> 8;
	return Bilinear(LevelTexel(rxLevel, rxSampler, x, y), LevelTexel(rxLevel, rxSampler, x + 1, y),
					LevelTexel(rxLevel, rxSampler, x, y + 1), LevelTexel(rxLevel, rxSampler, x + 1, y + 1), iU & 255, iV & 255);
}

u32 BlendLevels(u32 uC0, u32 uC1, u32 f)
{
	u32 uOut = 0;
	for (u32 uShift = 0; uShift < 32; uShift += 8)
		uOut |= ((((uC0 >> uShift) & 255) * (16 - f) + ((uC1 >> uShift) & 255) * f + 8) >> 4) << uShift;
	return uOut;
}

// 8 log2(f) rounded down, for a positive finite f: the exponent, and the mantissa against 2^(k/8).
s32 EighthsOfLog2(f32 f)
{
	static const u32 s_auThreshold[7] = {759234, 1587185, 2490071, 3474676, 4548395, 5719293, 6996167};
	const u32 uBits = std::bit_cast<u32>(f);
	const s32 iExponent = static_cast<s32>((uBits >> 23) & 255);
	if (iExponent == 0)
		return HOST_GX_LOD_NONE;
	if (iExponent == 255)
		return -HOST_GX_LOD_NONE;
	s32 k = 0;
	for (u32 uThreshold : s_auThreshold)
		k += (uBits & 0x7FFFFF) >= uThreshold;
	return 8 * (iExponent - 127) + k;
}

// Level 0 as the span samplers read it.
struct Level0
{
	s32 m_iW, m_iH, m_iStride;
	const u32* m_puTexels;
};

Level0 Level0Of(const Host_GXSampler& rxSampler)
{
	const Host_GXTexLevel& rxLevel = rxSampler.m_pxTexture->m_axLevels[0];
	return Level0{static_cast<s32>(rxLevel.m_uWidth), static_cast<s32>(rxLevel.m_uHeight), static_cast<s32>(rxLevel.m_uStride),
				  rxLevel.m_puTexels};
}

// A texel's four channels, each to its array.
inline void PutChannels(s16 (*aasOut)[HOST_GX_SPAN_MAX], s32 i, u32 u)
{
	aasOut[0][i] = static_cast<s16>((u >> 16) & 255);
	aasOut[1][i] = static_cast<s16>((u >> 8) & 255);
	aasOut[2][i] = static_cast<s16>(u & 255);
	aasOut[3][i] = static_cast<s16>(u >> 24);
}

// Bilinear span sampling in two passes: the four texels around each sample and its weights gathered
// pixel by pixel, then the lerps of every channel over those arrays (which vectorise). A span whose
// samples all lie on texel centres (a texture drawn texel for pixel) weighs its first texel alone:
// (t00 256 x 256 + 2^15) >> 16 is t00.
struct Taps
{
	u32 m_aauTexel[4][HOST_GX_SPAN_MAX]; // t00, t10, t01, t11
	u32 m_auF[HOST_GX_SPAN_MAX], m_auG[HOST_GX_SPAN_MAX];
};

Taps s_xTaps;

#if HOST_GX_GATHERS
// Level 0's last column and row (the clamp's bounds; of a power-of-two size, its mask), stride and
// texels, in lanes.
struct Level0Lanes
{
	__m256i m_xLastW, m_xLastH, m_xStride;
	const int* m_piTexels;
};

__attribute__((target("avx2"), always_inline)) inline Level0Lanes Level0LanesOf(const Level0& rxLevel)
{
	return Level0Lanes{_mm256_set1_epi32(rxLevel.m_iW - 1), _mm256_set1_epi32(rxLevel.m_iH - 1), _mm256_set1_epi32(rxLevel.m_iStride),
						reinterpret_cast<const int*>(rxLevel.m_puTexels)};
}

// The coordinates of the eight pixels from i on; past the span's end (a last step) the lanes are 0,
// not read: coordinate arrays may be a kept row's columns from the span's first on, which end with the
// row. Their samples land past the span and are never read.
__attribute__((target("avx2"), always_inline)) inline void LoadCoords(const s32* piU, const s32* piV, s32 i, s32 iCount, __m256i& rxU,
																		__m256i& rxV)
{
	if (i + 8 <= iCount)
	{
		rxU = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piU + i));
		rxV = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piV + i));
		return;
	}
	const __m256i xIn = _mm256_cmpgt_epi32(_mm256_set1_epi32(iCount - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
	rxU = _mm256_maskload_epi32(piU + i, xIn);
	rxV = _mm256_maskload_epi32(piV + i, xIn);
}

// The wraps the gathers take, a clamp or a mask (the others divide): eight samples a step, the texels
// and weights the scalar loops take, pixel for pixel.
template <u32 WS, u32 WT> constexpr bool LANE_WRAPS = (WS == GX_CLAMP || WS == WRAP_REPEAT_POW2) && (WT == GX_CLAMP || WT == WRAP_REPEAT_POW2);

template <u32 MODE> __attribute__((target("avx2"), always_inline)) inline __m256i WrapLanes(__m256i xI, __m256i xLast)
{
	if constexpr (MODE == WRAP_REPEAT_POW2)
		return _mm256_and_si256(xI, xLast);
	else
		return _mm256_max_epi32(_mm256_min_epi32(xI, xLast), _mm256_setzero_si256());
}

// The four taps of eight samples (t00, t10, t01, t11), each wrapped as the scalar loops wrap it, and
// the coordinates less half a texel, whose low bytes are the weights.
struct LaneTaps
{
	__m256i m_axTexel[4];
	__m256i m_xU, m_xV;
};

template <u32 WS, u32 WT>
__attribute__((target("avx2"), always_inline)) inline LaneTaps GatherLaneTaps(const Level0Lanes& rxLanes, __m256i xU, __m256i xV)
{
	const __m256i xHalf = _mm256_set1_epi32(128), xOne = _mm256_set1_epi32(1);
	LaneTaps xTaps;
	xTaps.m_xU = _mm256_sub_epi32(xU, xHalf);
	xTaps.m_xV = _mm256_sub_epi32(xV, xHalf);
	const __m256i xX = _mm256_srai_epi32(xTaps.m_xU, 8), xY = _mm256_srai_epi32(xTaps.m_xV, 8);
	const __m256i xX0 = WrapLanes<WS>(xX, rxLanes.m_xLastW), xX1 = WrapLanes<WS>(_mm256_add_epi32(xX, xOne), rxLanes.m_xLastW);
	const __m256i xRow0 = _mm256_mullo_epi32(WrapLanes<WT>(xY, rxLanes.m_xLastH), rxLanes.m_xStride);
	const __m256i xRow1 = _mm256_mullo_epi32(WrapLanes<WT>(_mm256_add_epi32(xY, xOne), rxLanes.m_xLastH), rxLanes.m_xStride);
	xTaps.m_axTexel[0] = _mm256_i32gather_epi32(rxLanes.m_piTexels, _mm256_add_epi32(xRow0, xX0), 4);
	xTaps.m_axTexel[1] = _mm256_i32gather_epi32(rxLanes.m_piTexels, _mm256_add_epi32(xRow0, xX1), 4);
	xTaps.m_axTexel[2] = _mm256_i32gather_epi32(rxLanes.m_piTexels, _mm256_add_epi32(xRow1, xX0), 4);
	xTaps.m_axTexel[3] = _mm256_i32gather_epi32(rxLanes.m_piTexels, _mm256_add_epi32(xRow1, xX1), 4);
	return xTaps;
}

// The taps of a texture clamped or repeating at power-of-two sizes, eight pixels a step through the
// vector unit's gathers where the host has them (the compiler leaves such loops scalar): the texels
// and weights GatherTaps takes, pixel for pixel. Answers how many pixels it took (whole steps) and ORs
// their fractions into ruFractions.
template <u32 WS, u32 WT>
__attribute__((target("avx2"))) s32 GatherSteps(const Level0& rxLevel, const s32* piU, const s32* piV, s32 iCount, Taps& rxTaps,
													u32& ruFractions)
{
	const Level0Lanes xLanes = Level0LanesOf(rxLevel);
	const __m256i xByte = _mm256_set1_epi32(255);
	__m256i xFractions = _mm256_setzero_si256();
	s32 i = 0;
	for (; i + 8 <= iCount; i += 8)
	{
		const LaneTaps xTaps = GatherLaneTaps<WS, WT>(xLanes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piU + i)),
											  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piV + i)));
		const __m256i xU = xTaps.m_xU, xV = xTaps.m_xV;
		for (u32 k = 0; k < 4; ++k)
			_mm256_storeu_si256(reinterpret_cast<__m256i*>(rxTaps.m_aauTexel[k] + i), xTaps.m_axTexel[k]);
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(rxTaps.m_auF + i), _mm256_and_si256(xU, xByte));
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(rxTaps.m_auG + i), _mm256_and_si256(xV, xByte));
		xFractions = _mm256_or_si256(xFractions, _mm256_and_si256(_mm256_or_si256(xU, xV), xByte));
	}
	ruFractions |= static_cast<u32>(!_mm256_testz_si256(xFractions, xFractions));
	return i;
}

template <u32 WS, u32 WT>
__attribute__((target("avx2"), always_inline)) inline __m256i NearestTexelsAt(const Level0Lanes& rxLanes, __m256i xU, __m256i xV)
{
	const __m256i xX = WrapLanes<WS>(_mm256_srai_epi32(xU, 8), rxLanes.m_xLastW);
	const __m256i xY = WrapLanes<WT>(_mm256_srai_epi32(xV, 8), rxLanes.m_xLastH);
	return _mm256_i32gather_epi32(rxLanes.m_piTexels, _mm256_add_epi32(_mm256_mullo_epi32(xY, rxLanes.m_xStride), xX), 4);
}

template <u32 WS, u32 WT>
__attribute__((target("avx2"), always_inline)) inline __m256i NearestTexels(const Level0Lanes& rxLanes, const s32* piU, const s32* piV)
{
	return NearestTexelsAt<WS, WT>(rxLanes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piU)),
								   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piV)));
}

// The same for the eight pixels from i on, the last step's too (LoadCoords).
template <u32 WS, u32 WT>
__attribute__((target("avx2"), always_inline)) inline __m256i NearestTexelsFrom(const Level0Lanes& rxLanes, const s32* piU, const s32* piV, s32 i,
																				 s32 iCount)
{
	__m256i xU, xV;
	LoadCoords(piU, piV, i, iCount, xU, xV);
	return NearestTexelsAt<WS, WT>(rxLanes, xU, xV);
}

// Eight channel values (0 to 255 in 32-bit lanes) as eight 16-bit values.
__attribute__((target("avx2"), always_inline)) inline void StoreChannelLanes(__m256i x, s16* psOut)
{
	_mm_storeu_si128(reinterpret_cast<__m128i*>(psOut), _mm_packus_epi32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1)));
}

// The channel at SHIFT of eight ARGB texels, in 32-bit lanes.
template <u32 SHIFT> __attribute__((target("avx2"), always_inline)) inline __m256i ChannelLanes(__m256i x)
{
	if constexpr (SHIFT == 24)
		return _mm256_srli_epi32(x, 24);
	else
		return _mm256_and_si256(_mm256_srli_epi32(x, SHIFT), _mm256_set1_epi32(255));
}

// Sixteen, from two such vectors.
__attribute__((target("avx2"), always_inline)) inline void StoreChannelPairs(__m256i xLo, __m256i xHi, s16* psOut)
{
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(psOut), _mm256_permute4x64_epi64(_mm256_packus_epi32(xLo, xHi), 0xD8));
}

// Bilinear samples of all four channels of a texture clamped or repeating at power-of-two sizes, eight pixels
// a step, weighed as Bilinear weighs them without the taps leaving the registers: the horizontal
// lerps of red and blue (and of alpha and green) side by side in 32-bit lanes, each below 2^16; the
// vertical one a multiply-add of each channel's two lerps, taken less 2^15 to fit its signed 16 bits
// and given back after (2^15 (256 - g + g) = 2^23). It takes the span's last pixels in a whole step
// as well (LoadCoords).
__attribute__((target("avx2"), always_inline)) inline __m256i LerpDownLanes(__m256i xPairs, __m256i xWeights)
{
	const __m256i xBias = _mm256_set1_epi32(static_cast<int>(0x80008000u)), xBack = _mm256_set1_epi32((1 << 23) + (1 << 15));
	return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_xor_si256(xPairs, xBias), xWeights), xBack), 16);
}

// The lerps of the channels at bits 0 and 16 of two texels' lanes (left and right), side by side.
__attribute__((target("avx2"), always_inline)) inline __m256i LerpAcrossPairs(__m256i xLeft, __m256i xRight, __m256i xF1, __m256i xF)
{
	const __m256i xPairs = _mm256_set1_epi32(0x00FF00FF);
	return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(xLeft, xPairs), xF1), _mm256_mullo_epi32(_mm256_and_si256(xRight, xPairs), xF));
}

// One channel's lerps of rows 0 and 1 as the low and high 16 bits of a lane: the low halves of two
// lanes of pairs, or the high halves.
__attribute__((target("avx2"), always_inline)) inline __m256i LowHalves(__m256i x0, __m256i x1)
{
	return _mm256_blend_epi16(x0, _mm256_slli_epi32(x1, 16), 0xAA);
}

__attribute__((target("avx2"), always_inline)) inline __m256i HighHalves(__m256i x0, __m256i x1)
{
	return _mm256_blend_epi16(_mm256_srli_epi32(x0, 16), x1, 0xAA);
}

// Eight samples' channels (0 to 255 in 32-bit lanes) from i on: to the channels' arrays, or as ARGB
// texels.
__attribute__((target("avx2"), always_inline)) inline void PutSamples(s16 (*aasOut)[HOST_GX_SPAN_MAX], s32 i, __m256i xR, __m256i xG, __m256i xB,
																	  __m256i xA)
{
	StoreChannelLanes(xR, aasOut[0] + i);
	StoreChannelLanes(xG, aasOut[1] + i);
	StoreChannelLanes(xB, aasOut[2] + i);
	StoreChannelLanes(xA, aasOut[3] + i);
}

__attribute__((target("avx2"), always_inline)) inline void PutSamples(u32* puOut, s32 i, __m256i xR, __m256i xG, __m256i xB, __m256i xA)
{
	const __m256i xARGB = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(xA, 24), _mm256_slli_epi32(xR, 16)),
										  _mm256_or_si256(_mm256_slli_epi32(xG, 8), xB));
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(puOut + i), xARGB);
}

// The bilinear samples of eight pixels from their taps, all four channels, to their arrays (or as
// texels) from i on.
template <typename OUT> __attribute__((target("avx2"), always_inline)) inline void BilinearLanes(const LaneTaps& rxTaps, OUT xOut, s32 i)
{
	const __m256i xByte = _mm256_set1_epi32(255), xWhole = _mm256_set1_epi32(256);
	const __m256i xU = rxTaps.m_xU, xV = rxTaps.m_xV;
	const __m256i t00 = rxTaps.m_axTexel[0], t10 = rxTaps.m_axTexel[1], t01 = rxTaps.m_axTexel[2], t11 = rxTaps.m_axTexel[3];
	const __m256i xF = _mm256_and_si256(xU, xByte), xG = _mm256_and_si256(xV, xByte), xF1 = _mm256_sub_epi32(xWhole, xF);
	const __m256i xWeights = _mm256_or_si256(_mm256_sub_epi32(xWhole, xG), _mm256_slli_epi32(xG, 16)); // 256 - g, g
	const __m256i xRB0 = LerpAcrossPairs(t00, t10, xF1, xF), xRB1 = LerpAcrossPairs(t01, t11, xF1, xF);
	const __m256i xAG0 = LerpAcrossPairs(_mm256_srli_epi32(t00, 8), _mm256_srli_epi32(t10, 8), xF1, xF);
	const __m256i xAG1 = LerpAcrossPairs(_mm256_srli_epi32(t01, 8), _mm256_srli_epi32(t11, 8), xF1, xF);
	PutSamples(xOut, i, LerpDownLanes(HighHalves(xRB0, xRB1), xWeights), LerpDownLanes(LowHalves(xAG0, xAG1), xWeights),
			   LerpDownLanes(LowHalves(xRB0, xRB1), xWeights), LerpDownLanes(HighHalves(xAG0, xAG1), xWeights));
}

template <u32 WS, u32 WT>
__attribute__((target("avx2"))) void BilinearSteps(const Level0& rxLevel, const s32* piU, const s32* piV, s32 iCount,
													   s16 (*aasOut)[HOST_GX_SPAN_MAX])
{
	const Level0Lanes xLanes = Level0LanesOf(rxLevel);
	for (s32 i = 0; i < iCount; i += 8)
	{
		__m256i xU, xV;
		LoadCoords(piU, piV, i, iCount, xU, xV);
		BilinearLanes(GatherLaneTaps<WS, WT>(xLanes, xU, xV), aasOut, i);
	}
}

// Eight samples with the 512-bit unit's gathers: where every sample of the step within the span has
// its right tap beside its left in memory (x1 = x0 + 1: neither clamped nor wrapped apart), each row's
// two taps of all eight pixels come in one gather of eight 64-bit pairs, two gathers for four; a step
// with taps apart gathers them one by one. Lanes past the span's end read nothing.
template <u32 WS, u32 WT, typename OUT>
__attribute__((target("avx2,avx512f"), always_inline)) inline void BilinearStep8(const Level0Lanes& rxLanes, const s32* piU, const s32* piV,
																				 s32 i, s32 iCount, OUT xOut)
{
	const __m256i xHalf = _mm256_set1_epi32(128), xOne = _mm256_set1_epi32(1), xLanesUp = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
	__m256i xU, xV;
	LoadCoords(piU, piV, i, iCount, xU, xV);
	const __m256i xIn = _mm256_cmpgt_epi32(_mm256_set1_epi32(iCount - i), xLanesUp);
	LaneTaps xTaps;
	xTaps.m_xU = _mm256_sub_epi32(xU, xHalf);
	xTaps.m_xV = _mm256_sub_epi32(xV, xHalf);
	const __m256i xX = _mm256_srai_epi32(xTaps.m_xU, 8), xY = _mm256_srai_epi32(xTaps.m_xV, 8);
	const __m256i xX0 = WrapLanes<WS>(xX, rxLanes.m_xLastW), xX1 = WrapLanes<WS>(_mm256_add_epi32(xX, xOne), rxLanes.m_xLastW);
	const __m256i xApart = _mm256_andnot_si256(_mm256_cmpeq_epi32(xX1, _mm256_add_epi32(xX0, xOne)), xIn);
	if (!_mm256_testz_si256(xApart, xApart))
		return BilinearLanes(GatherLaneTaps<WS, WT>(rxLanes, xU, xV), xOut, i);
	const __mmask8 uIn = static_cast<__mmask8>(_mm256_movemask_ps(_mm256_castsi256_ps(xIn)));
	const __m256i xRow0 = _mm256_mullo_epi32(WrapLanes<WT>(xY, rxLanes.m_xLastH), rxLanes.m_xStride);
	const __m256i xRow1 = _mm256_mullo_epi32(WrapLanes<WT>(_mm256_add_epi32(xY, xOne), rxLanes.m_xLastH), rxLanes.m_xStride);
	const __m512i xPairs0 = _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), uIn, _mm256_add_epi32(xRow0, xX0), rxLanes.m_piTexels, 4);
	const __m512i xPairs1 = _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), uIn, _mm256_add_epi32(xRow1, xX0), rxLanes.m_piTexels, 4);
	// Each pair's left tap in its low 32 bits, its right tap in its high ones.
	xTaps.m_axTexel[0] = _mm512_cvtepi64_epi32(xPairs0);
	xTaps.m_axTexel[1] = _mm512_cvtepi64_epi32(_mm512_srli_epi64(xPairs0, 32));
	xTaps.m_axTexel[2] = _mm512_cvtepi64_epi32(xPairs1);
	xTaps.m_axTexel[3] = _mm512_cvtepi64_epi32(_mm512_srli_epi64(xPairs1, 32));
	BilinearLanes(xTaps, xOut, i);
}

// BilinearLanes' arithmetic on sixteen samples in the 512-bit unit's lanes, pixel for pixel the same.
template <u32 MODE> __attribute__((target("avx512f"), always_inline)) inline __m512i WrapLanes16(__m512i xI, __m512i xLast)
{
	if constexpr (MODE == WRAP_REPEAT_POW2)
		return _mm512_and_si512(xI, xLast);
	else
		return _mm512_max_epi32(_mm512_min_epi32(xI, xLast), _mm512_setzero_si512());
}

__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i LerpDownLanes16(__m512i xPairs, __m512i xWeights)
{
	const __m512i xBias = _mm512_set1_epi32(static_cast<int>(0x80008000u)), xBack = _mm512_set1_epi32((1 << 23) + (1 << 15));
	return _mm512_srli_epi32(_mm512_add_epi32(_mm512_madd_epi16(_mm512_xor_si512(xPairs, xBias), xWeights), xBack), 16);
}

__attribute__((target("avx512f"), always_inline)) inline __m512i LerpAcrossPairs16(__m512i xLeft, __m512i xRight, __m512i xF1, __m512i xF)
{
	const __m512i xPairs = _mm512_set1_epi32(0x00FF00FF);
	return _mm512_add_epi32(_mm512_mullo_epi32(_mm512_and_si512(xLeft, xPairs), xF1), _mm512_mullo_epi32(_mm512_and_si512(xRight, xPairs), xF));
}

// Odd 16-bit halves from the second vector (the blend 0xAA of each 128-bit lane).
constexpr __mmask32 ODD_HALVES = 0xAAAAAAAAu;

__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i LowHalves16(__m512i x0, __m512i x1)
{
	return _mm512_mask_blend_epi16(ODD_HALVES, x0, _mm512_slli_epi32(x1, 16));
}

__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i HighHalves16(__m512i x0, __m512i x1)
{
	return _mm512_mask_blend_epi16(ODD_HALVES, _mm512_srli_epi32(x0, 16), x1);
}

// Sixteen channel values (below 2^16 in 32-bit lanes) as sixteen 16-bit values: what the packs with
// unsigned saturation give them.
__attribute__((target("avx512f"), always_inline)) inline void StoreChannelLanes16(__m512i x, s16* psOut)
{
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(psOut), _mm512_cvtepi32_epi16(x));
}

// A magnified texture's step (the sky box's faces): where the step's samples within the span lie on
// one or two neighbouring texel rows (y the same, or one more for some) and their left taps within
// fifteen columns of each other, the four taps are picked lane by lane from sixteen texels of each
// row read, loaded whole, rather than gathered. The texture must be sixteen texels wide; the window
// starts at the leftmost tap, or sixteen texels from the row's end where that lies closer, so that it
// stays within the row. Lanes past the span's end take zeros, as the gathers give them. Returns false
// where the step does not fit. The step's first row and leftmost tap are taken at its ends (the
// smaller of the first and the last sample's): along a face's row the coordinates run one way, and a
// step where they do not has a lane above that row or left of that tap, which fails the fit.
__attribute__((target("avx512f"), always_inline)) inline s32 SmallerEnd(__m512i x, __m512i xLastLane)
{
	return std::min(_mm_cvtsi128_si32(_mm512_castsi512_si128(x)), _mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi32(xLastLane, x))));
}

template <u32 WT>
__attribute__((target("avx2,avx512f,avx512bw"), always_inline)) inline bool WindowTaps(const Level0& rxLevel, __m512i xX0, __m512i xY,
																						 __mmask16 uIn, __m512i& rt00, __m512i& rt10,
																						 __m512i& rt01, __m512i& rt11)
{
	if (rxLevel.m_iW < 16)
		return false;
	const __m512i xOne = _mm512_set1_epi32(1), xLastLane = _mm512_set1_epi32(31 - std::countl_zero(static_cast<u32>(uIn)));
	const s32 y = SmallerEnd(xY, xLastLane);
	const __m512i xRowStep = _mm512_sub_epi32(xY, _mm512_set1_epi32(y)); // 0 or 1 where the step fits
	if (_mm512_mask_cmpgt_epu32_mask(uIn, xRowStep, xOne))
		return false;
	const s32 iBase = std::min(SmallerEnd(xX0, xLastLane), rxLevel.m_iW - 16);
	const __m512i xIndex = _mm512_sub_epi32(xX0, _mm512_set1_epi32(iBase));
	if (_mm512_mask_cmpgt_epu32_mask(uIn, xIndex, _mm512_set1_epi32(14)))
		return false;
	const __mmask16 uLower = _mm512_mask_cmpeq_epi32_mask(uIn, xRowStep, xOne); // the lanes whose rows are y + 1 and y + 2
	const __mmask16 uUpper = static_cast<__mmask16>(uIn & ~uLower);
	const u32* puWindow = rxLevel.m_puTexels + iBase;
	const __m512i xRow0 = _mm512_loadu_si512(puWindow + Wrap<WT>(y, rxLevel.m_iH) * rxLevel.m_iStride);
	const __m512i xRow1 = _mm512_loadu_si512(puWindow + Wrap<WT>(y + 1, rxLevel.m_iH) * rxLevel.m_iStride);
	const __m512i xIndex1 = _mm512_add_epi32(xIndex, xOne);
	rt00 = _mm512_maskz_permutexvar_epi32(uUpper, xIndex, xRow0);
	rt10 = _mm512_maskz_permutexvar_epi32(uUpper, xIndex1, xRow0);
	rt01 = _mm512_maskz_permutexvar_epi32(uUpper, xIndex, xRow1);
	rt11 = _mm512_maskz_permutexvar_epi32(uUpper, xIndex1, xRow1);
	if (uLower)
	{
		const __m512i xRow2 = _mm512_loadu_si512(puWindow + Wrap<WT>(y + 2, rxLevel.m_iH) * rxLevel.m_iStride);
		rt00 = _mm512_mask_permutexvar_epi32(rt00, uLower, xIndex, xRow1);
		rt10 = _mm512_mask_permutexvar_epi32(rt10, uLower, xIndex1, xRow1);
		rt01 = _mm512_mask_permutexvar_epi32(rt01, uLower, xIndex, xRow2);
		rt11 = _mm512_mask_permutexvar_epi32(rt11, uLower, xIndex1, xRow2);
	}
	return true;
}

// PutSamples for sixteen samples in the 512-bit unit's lanes.
__attribute__((target("avx512f"), always_inline)) inline void PutSamples16(s16 (*aasOut)[HOST_GX_SPAN_MAX], s32 i, __m512i xR, __m512i xG,
																		   __m512i xB, __m512i xA)
{
	StoreChannelLanes16(xR, aasOut[0] + i);
	StoreChannelLanes16(xG, aasOut[1] + i);
	StoreChannelLanes16(xB, aasOut[2] + i);
	StoreChannelLanes16(xA, aasOut[3] + i);
}

__attribute__((target("avx512f"), always_inline)) inline void PutSamples16(u32* puOut, s32 i, __m512i xR, __m512i xG, __m512i xB, __m512i xA)
{
	const __m512i xRGB = _mm512_ternarylogic_epi32(_mm512_slli_epi32(xR, 16), _mm512_slli_epi32(xG, 8), xB, 0xFE); // a | b | c
	_mm512_storeu_si512(puOut + i, _mm512_or_si512(xRGB, _mm512_slli_epi32(xA, 24)));
}

// Bilinear samples of all four channels with the 512-bit unit, sixteen pixels a step: where every
// sample of the step within the span has its taps side by side, the taps are picked from texel rows
// loaded whole where the step lies close enough (WindowTaps), else four gathers of eight 64-bit pairs
// bring both rows' taps, and the lerps run on sixteen lanes at once; a step with taps apart is
// taken as two steps of eight (BilinearStep8). Lanes past the span's end read nothing. The samples go
// to the channels' arrays, or as ARGB texels (OUT u32*) to one array.
template <u32 WS, u32 WT, typename OUT>
__attribute__((target("avx2,avx512f,avx512bw"))) void BilinearSteps512(const Level0& rxLevel, const s32* piU, const s32* piV, s32 iCount, OUT xOut)
{
	const Level0Lanes xLanes = Level0LanesOf(rxLevel);
	const __m512i xLastW = _mm512_set1_epi32(rxLevel.m_iW - 1), xLastH = _mm512_set1_epi32(rxLevel.m_iH - 1);
	const __m512i xStride = _mm512_set1_epi32(rxLevel.m_iStride);
	const __m512i xHalf = _mm512_set1_epi32(128), xOne = _mm512_set1_epi32(1), xByte = _mm512_set1_epi32(255), xWhole = _mm512_set1_epi32(256);
	const __m512i xEven = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
	const __m512i xOdd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
	for (s32 i = 0; i < iCount; i += 16)
	{
		const __mmask16 uIn = iCount - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (iCount - i)) - 1);
		const __m512i xU = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(uIn, piU + i), xHalf);
		const __m512i xV = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(uIn, piV + i), xHalf);
		const __m512i xX = _mm512_srai_epi32(xU, 8), xY = _mm512_srai_epi32(xV, 8);
		const __m512i xX0 = WrapLanes16<WS>(xX, xLastW);
		if (_mm512_mask_cmpneq_epi32_mask(uIn, WrapLanes16<WS>(_mm512_add_epi32(xX, xOne), xLastW), _mm512_add_epi32(xX0, xOne)))
		{
			BilinearStep8<WS, WT>(xLanes, piU, piV, i, iCount, xOut);
			if (i + 8 < iCount)
				BilinearStep8<WS, WT>(xLanes, piU, piV, i + 8, iCount, xOut);
			continue;
		}
		__m512i t00, t10, t01, t11;
		if (!WindowTaps<WT>(rxLevel, xX0, xY, uIn, t00, t10, t01, t11))
		{
			const __m512i xTexel0 = _mm512_add_epi32(_mm512_mullo_epi32(WrapLanes16<WT>(xY, xLastH), xStride), xX0);
			const __m512i xTexel1 = _mm512_add_epi32(_mm512_mullo_epi32(WrapLanes16<WT>(_mm512_add_epi32(xY, xOne), xLastH), xStride), xX0);
			const __mmask8 uLow = static_cast<__mmask8>(uIn), uHigh = static_cast<__mmask8>(uIn >> 8);
			const __m512i xZero = _mm512_setzero_si512();
			const __m512i xPairs0Lo = _mm512_mask_i32gather_epi64(xZero, uLow, _mm512_castsi512_si256(xTexel0), xLanes.m_piTexels, 4);
			const __m512i xPairs0Hi = _mm512_mask_i32gather_epi64(xZero, uHigh, _mm512_extracti64x4_epi64(xTexel0, 1), xLanes.m_piTexels, 4);
			const __m512i xPairs1Lo = _mm512_mask_i32gather_epi64(xZero, uLow, _mm512_castsi512_si256(xTexel1), xLanes.m_piTexels, 4);
			const __m512i xPairs1Hi = _mm512_mask_i32gather_epi64(xZero, uHigh, _mm512_extracti64x4_epi64(xTexel1, 1), xLanes.m_piTexels, 4);
			// Each pair's left tap in its low 32 bits, its right tap in its high ones.
			t00 = _mm512_permutex2var_epi32(xPairs0Lo, xEven, xPairs0Hi), t10 = _mm512_permutex2var_epi32(xPairs0Lo, xOdd, xPairs0Hi);
			t01 = _mm512_permutex2var_epi32(xPairs1Lo, xEven, xPairs1Hi), t11 = _mm512_permutex2var_epi32(xPairs1Lo, xOdd, xPairs1Hi);
		}
		const __m512i xF = _mm512_and_si512(xU, xByte), xG = _mm512_and_si512(xV, xByte), xF1 = _mm512_sub_epi32(xWhole, xF);
		const __m512i xWeights = _mm512_or_si512(_mm512_sub_epi32(xWhole, xG), _mm512_slli_epi32(xG, 16)); // 256 - g, g
		const __m512i xRB0 = LerpAcrossPairs16(t00, t10, xF1, xF), xRB1 = LerpAcrossPairs16(t01, t11, xF1, xF);
		const __m512i xAG0 = LerpAcrossPairs16(_mm512_srli_epi32(t00, 8), _mm512_srli_epi32(t10, 8), xF1, xF);
		const __m512i xAG1 = LerpAcrossPairs16(_mm512_srli_epi32(t01, 8), _mm512_srli_epi32(t11, 8), xF1, xF);
		PutSamples16(xOut, i, LerpDownLanes16(HighHalves16(xRB0, xRB1), xWeights), LerpDownLanes16(LowHalves16(xAG0, xAG1), xWeights),
					 LerpDownLanes16(LowHalves16(xRB0, xRB1), xWeights), LerpDownLanes16(HighHalves16(xAG0, xAG1), xWeights));
	}
}

// Sixteen ARGB texels (xLo the first eight) as sixteen values of each channel: the bytes sorted by
// channel within each half (blue, green, red, alpha: four of each), the halves' channels brought
// together, then each channel's bytes widened to 16 bits.
__attribute__((target("avx2"), always_inline)) inline void StoreChannels16(__m256i xLo, __m256i xHi, s16 (*aasOut)[HOST_GX_SPAN_MAX], s32 i)
{
	const __m256i xByChannel = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14,
												3, 7, 11, 15);
	const __m256i xHalves = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
	// each: blue 0-7, green 0-7 | red 0-7, alpha 0-7 (of its eight texels)
	const __m256i xL = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(xLo, xByChannel), xHalves);
	const __m256i xH = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(xHi, xByChannel), xHalves);
	const __m256i xBR = _mm256_unpacklo_epi64(xL, xH), xGA = _mm256_unpackhi_epi64(xL, xH);
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(aasOut[2] + i), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(xBR)));
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(aasOut[0] + i), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(xBR, 1)));
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(aasOut[1] + i), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(xGA)));
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(aasOut[3] + i), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(xGA, 1)));
}

// The channel at byte uByte (0 blue .. 3 alpha) of sixteen ARGB texels as sixteen 16-bit values.
__attribute__((target("avx2"), always_inline)) inline void StoreChannel16(__m256i xLo, __m256i xHi, __m256i xPick, s16* psOut)
{
	StoreChannelPairs(_mm256_shuffle_epi8(xLo, xPick), _mm256_shuffle_epi8(xHi, xPick), psOut);
}

// Picks byte uByte of each 32-bit lane into its low 16 bits, the rest zero.
__attribute__((target("avx2"), always_inline)) inline __m256i PickByte(u32 uByte)
{
	const u32 uLane = 0x80808000u | uByte;
	return _mm256_set_epi32(int(uLane + 12), int(uLane + 8), int(uLane + 4), int(uLane), int(uLane + 12), int(uLane + 8), int(uLane + 4),
							int(uLane));
}

// A run of texels read straight, sixteen a step: one channel, or all four, to iOut on. Each answers
// how many it took (whole steps).
__attribute__((target("avx2"))) s32 RunChannelSteps(const u32* puRun, s32 iCount, u32 uShift, s16* psOut, s32 iOut)
{
	const __m256i xPick = PickByte(uShift / 8);
	s32 i = 0;
	for (; i + 16 <= iCount; i += 16)
		StoreChannel16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(puRun + i)),
					   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(puRun + i + 8)), xPick, psOut + iOut + i);
	return i;
}

// Thirty-two texels of a run as their channels with the 512-bit unit's byte permutes: each channel's
// bytes picked from the two registers of texels at once, then widened to 16 bits. Answers how many it
// took (whole steps).
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) s32 RunChannelsSteps512(const u32* puRun, s32 iCount, s16 (*aasOut)[HOST_GX_SPAN_MAX],
																			  s32 iOut)
{
	// Byte k of an ARGB word in memory: blue, green, red, alpha; by channel: red 2, green 1, blue 0, alpha 3.
	static constexpr u32 s_auByte[4] = {2, 1, 0, 3};
	__m512i axPick[4];
	for (u32 c = 0; c < 4; ++c)
	{
		alignas(64) u8 aucPick[64] = {};
		for (u32 j = 0; j < 32; ++j)
			aucPick[j] = static_cast<u8>(4 * j + s_auByte[c]);
		axPick[c] = _mm512_load_si512(aucPick);
	}
	s32 i = 0;
	for (; i + 32 <= iCount; i += 32)
	{
		const __m512i xLo = _mm512_loadu_si512(puRun + i), xHi = _mm512_loadu_si512(puRun + i + 16);
		for (u32 c = 0; c < 4; ++c)
			_mm512_storeu_si512(aasOut[c] + iOut + i,
								_mm512_cvtepu8_epi16(_mm512_castsi512_si256(_mm512_permutex2var_epi8(xLo, axPick[c], xHi))));
	}
	return i;
}

bool HasVbmi()
{
	static const bool s_bVbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
	return s_bVbmi;
}

__attribute__((target("avx2"))) s32 RunChannelsSteps(const u32* puRun, s32 iCount, s16 (*aasOut)[HOST_GX_SPAN_MAX], s32 iOut)
{
	s32 i = HasVbmi() ? RunChannelsSteps512(puRun, iCount, aasOut, iOut) : 0;
	for (; i + 16 <= iCount; i += 16)
		StoreChannels16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(puRun + i)),
						_mm256_loadu_si256(reinterpret_cast<const __m256i*>(puRun + i + 8)), aasOut, iOut + i);
	return i;
}

// Each takes the span's last pixels in a whole step as well (LoadCoords) and answers how many it took.
template <u32 WS, u32 WT>
__attribute__((target("avx2"))) s32 NearestChannelSteps(const Level0& rxLevel, const s32* piU, const s32* piV, s32 iCount, u32 uShift, s16* psOut)
{
	const Level0Lanes xLanes = Level0LanesOf(rxLevel);
	const __m128i xShift = _mm_cvtsi32_si128(static_cast<int>(uShift));
	const __m256i xByte = _mm256_set1_epi32(255), xPick = PickByte(uShift / 8);
	s32 i = 0;
	for (; i + 16 <= iCount; i += 16)
		StoreChannel16(NearestTexels<WS, WT>(xLanes, piU + i, piV + i), NearestTexels<WS, WT>(xLanes, piU + i + 8, piV + i + 8), xPick, psOut + i);
	for (; i < iCount; i += 8)
	{
		StoreChannelLanes(_mm256_and_si256(_mm256_srl_epi32(NearestTexelsFrom<WS, WT>(xLanes, piU, piV, i, iCount), xShift), xByte), psOut + i);
	}
	return i;
}

template <u32 WS, u32 WT>
__attribute__((target("avx2"))) s32 NearestChannelsSteps(const Level0& rxLevel, const s32* piU, const s32* piV, s32 iCount,
														  s16 (*aasOut)[HOST_GX_SPAN_MAX])
{
	const Level0Lanes xLanes = Level0LanesOf(rxLevel);
	s32 i = 0;
	for (; i + 16 <= iCount; i += 16)
	{
		StoreChannels16(NearestTexels<WS, WT>(xLanes, piU + i, piV + i), NearestTexels<WS, WT>(xLanes, piU + i + 8, piV + i + 8), aasOut, i);
	}
	for (; i < iCount; i += 8)
	{
		const __m256i x = NearestTexelsFrom<WS, WT>(xLanes, piU, piV, i, iCount);
		StoreChannelLanes(ChannelLanes<16>(x), aasOut[0] + i);
		StoreChannelLanes(ChannelLanes<8>(x), aasOut[1] + i);
		StoreChannelLanes(ChannelLanes<0>(x), aasOut[2] + i);
		StoreChannelLanes(ChannelLanes<24>(x), aasOut[3] + i);
	}
	return i;
}

// Horizontal lerps of one channel along a texel row (LerpAlong), eight columns a step from iLo;
// answers the first column it did not take.
template <u32 WS>
__attribute__((target("avx2"))) s32 LerpAlongSteps(s32 iW, const u32* puRow, const s32* piU, u32 uShift, s32 iLo, s32 iHi, u16* pusOut)
{
	const __m256i xLast = _mm256_set1_epi32(iW - 1), xHalf = _mm256_set1_epi32(128), xOne = _mm256_set1_epi32(1),
				  xByte = _mm256_set1_epi32(255), xWhole = _mm256_set1_epi32(256);
	const __m128i xShift = _mm_cvtsi32_si128(static_cast<int>(uShift));
	const int* piRow = reinterpret_cast<const int*>(puRow);
	s32 x = iLo;
	for (; x + 8 <= iHi; x += 8)
	{
		const __m256i xU = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(piU + x)), xHalf);
		const __m256i xX = _mm256_srai_epi32(xU, 8), xF = _mm256_and_si256(xU, xByte);
		const __m256i xC0 = _mm256_and_si256(_mm256_srl_epi32(_mm256_i32gather_epi32(piRow, WrapLanes<WS>(xX, xLast), 4), xShift), xByte);
		const __m256i xC1 = _mm256_and_si256(
			_mm256_srl_epi32(_mm256_i32gather_epi32(piRow, WrapLanes<WS>(_mm256_add_epi32(xX, xOne), xLast), 4), xShift), xByte);
		const __m256i xLerp = _mm256_add_epi32(_mm256_mullo_epi32(xC0, _mm256_sub_epi32(xWhole, xF)), _mm256_mullo_epi32(xC1, xF));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(pusOut + x), _mm_packus_epi32(_mm256_castsi256_si128(xLerp), _mm256_extracti128_si256(xLerp, 1)));
	}
	return x;
}
#else
s32 RunChannelSteps(const u32*, s32, u32, s16*, s32) { return 0; }
s32 RunChannelsSteps(const u32*, s32, s16 (*)[HOST_GX_SPAN_MAX], s32) { return 0; }
#endif

// Gathers the taps; answers whether any weight is not whole (a sample off its texel's centre).
template <u32 WS, u32 WT>
HOST_GX_SPAN_LOOP bool GatherTaps(const Level0& rxLevel, const s32* __restrict piU, const s32* __restrict piV, s32 iCount, Taps& rxTaps)
{
	const s32 iW = rxLevel.m_iW, iH = rxLevel.m_iH, iStride = rxLevel.m_iStride;
	const u32* __restrict puTexels = rxLevel.m_puTexels;
	u32 uFractions = 0;
	s32 iFirst = 0;
#if HOST_GX_GATHERS
	if constexpr (LANE_WRAPS<WS, WT>)
		if (iCount >= 8 && Host_GXGathers())
			iFirst = GatherSteps<WS, WT>(rxLevel, piU, piV, iCount, rxTaps, uFractions);
#endif
	for (s32 i = iFirst; i < iCount; ++i)
	{
		const s32 iU = piU[i] - 128, iV = piV[i] - 128;
		const s32 x0 = Wrap<WS>(iU >> 8, iW), x1 = Wrap<WS>((iU >> 8) + 1, iW);
		const u32* puRow0 = puTexels + Wrap<WT>(iV >> 8, iH) * iStride;
		const u32* puRow1 = puTexels + Wrap<WT>((iV >> 8) + 1, iH) * iStride;
		rxTaps.m_aauTexel[0][i] = puRow0[x0];
		rxTaps.m_aauTexel[1][i] = puRow0[x1];
		rxTaps.m_aauTexel[2][i] = puRow1[x0];
		rxTaps.m_aauTexel[3][i] = puRow1[x1];
		rxTaps.m_auF[i] = static_cast<u32>(iU & 255);
		rxTaps.m_auG[i] = static_cast<u32>(iV & 255);
		uFractions |= static_cast<u32>((iU | iV) & 255);
	}
	return uFractions != 0;
}

// One channel (at uShift of the ARGB word) of the four taps weighed, as Bilinear weighs it.
inline u32 LerpTaps(const Taps& rxTaps, s32 i, u32 uShift)
{
	const u32 f = rxTaps.m_auF[i], g = rxTaps.m_auG[i];
	const u32 uH0 = ((rxTaps.m_aauTexel[0][i] >> uShift) & 255) * (256 - f) + ((rxTaps.m_aauTexel[1][i] >> uShift) & 255) * f;
	const u32 uH1 = ((rxTaps.m_aauTexel[2][i] >> uShift) & 255) * (256 - f) + ((rxTaps.m_aauTexel[3][i] >> uShift) & 255) * f;
	return (uH0 * (256 - g) + uH1 * g + 32768) >> 16;
}

HOST_GX_SPAN_LOOP void LerpTapsChannel(const Taps& rxTaps, s32 iCount, u32 uShift, s16* __restrict psOut)
{
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = static_cast<s16>(LerpTaps(rxTaps, i, uShift));
}

HOST_GX_SPAN_LOOP void LerpTapsChannels(const Taps& rxTaps, s32 iCount, s16 (*__restrict aasOut)[HOST_GX_SPAN_MAX])
{
	s16 *psR = aasOut[0], *psG = aasOut[1], *psB = aasOut[2], *psA = aasOut[3];
	for (s32 i = 0; i < iCount; ++i)
	{
		psR[i] = static_cast<s16>(LerpTaps(rxTaps, i, 16));
		psG[i] = static_cast<s16>(LerpTaps(rxTaps, i, 8));
		psB[i] = static_cast<s16>(LerpTaps(rxTaps, i, 0));
		psA[i] = static_cast<s16>(LerpTaps(rxTaps, i, 24));
	}
}

HOST_GX_SPAN_LOOP void TexelsChannel(const u32* __restrict puIn, s32 iCount, u32 uShift, s16* __restrict psOut)
{
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = static_cast<s16>((puIn[i] >> uShift) & 255);
}

// One channel (at uShift of the ARGB word) with the same weights.
template <u32 WS, u32 WT, bool LINEAR>
HOST_GX_SPAN_LOOP void ChannelLevel0(const Host_GXSampler& rxSampler, const s32* __restrict piU, const s32* __restrict piV,
									 s32 iCount, u32 uShift, s16* __restrict psOut) // overlapping no texels, no coordinates
{
	const Level0 xLevel = Level0Of(rxSampler);
	if constexpr (LINEAR)
	{
		if (GatherTaps<WS, WT>(xLevel, piU, piV, iCount, s_xTaps))
			return LerpTapsChannel(s_xTaps, Host_GXPadded(iCount), uShift, psOut);
		return TexelsChannel(s_xTaps.m_aauTexel[0], iCount, uShift, psOut);
	}
	const s32 iW = xLevel.m_iW, iH = xLevel.m_iH, iStride = xLevel.m_iStride;
	const u32* __restrict puTexels = xLevel.m_puTexels;
	s32 iFirst = 0;
#if HOST_GX_GATHERS
	if constexpr (LANE_WRAPS<WS, WT>)
		if (Host_GXGathers())
			iFirst = NearestChannelSteps<WS, WT>(xLevel, piU, piV, iCount, uShift, psOut);
#endif
	for (s32 i = iFirst; i < iCount; ++i)
		psOut[i] = static_cast<s16>((puTexels[Wrap<WT>(piV[i] >> 8, iH) * iStride + Wrap<WS>(piU[i] >> 8, iW)] >> uShift) & 255);
}

// All four channels with the same weights, each to its own array.
template <u32 WS, u32 WT, bool LINEAR>
HOST_GX_SPAN_LOOP void ChannelsLevel0(const Host_GXSampler& rxSampler, const s32* __restrict piU, const s32* __restrict piV, s32 iCount,
									  s16 (*__restrict aasOut)[HOST_GX_SPAN_MAX]) // overlapping no texels, no coordinates
{
	const Level0 xLevel = Level0Of(rxSampler);
	if constexpr (LINEAR)
	{
#if HOST_GX_GATHERS
		if constexpr (LANE_WRAPS<WS, WT>)
			if (Host_GXGathers())
			{
				if (Host_GXHasAvx512())
					BilinearSteps512<WS, WT>(xLevel, piU, piV, iCount, aasOut);
				else
					BilinearSteps<WS, WT>(xLevel, piU, piV, iCount, aasOut);
				return;
			}
#endif
		if (GatherTaps<WS, WT>(xLevel, piU, piV, iCount, s_xTaps))
			return LerpTapsChannels(s_xTaps, Host_GXPadded(iCount), aasOut);
		return Host_GXUnpackARGB(s_xTaps.m_aauTexel[0], iCount, aasOut);
	}
	const s32 iW = xLevel.m_iW, iH = xLevel.m_iH, iStride = xLevel.m_iStride;
	const u32* __restrict puTexels = xLevel.m_puTexels;
	s16 *psR = aasOut[0], *psG = aasOut[1], *psB = aasOut[2], *psA = aasOut[3];
	s32 iFirst = 0;
#if HOST_GX_GATHERS
	if constexpr (LANE_WRAPS<WS, WT>)
		if (Host_GXGathers())
			iFirst = NearestChannelsSteps<WS, WT>(xLevel, piU, piV, iCount, aasOut);
#endif
	for (s32 i = iFirst; i < iCount; ++i)
	{
		const u32 u = puTexels[Wrap<WT>(piV[i] >> 8, iH) * iStride + Wrap<WS>(piU[i] >> 8, iW)];
		psR[i] = static_cast<s16>((u >> 16) & 255);
		psG[i] = static_cast<s16>((u >> 8) & 255);
		psB[i] = static_cast<s16>(u & 255);
		psA[i] = static_cast<s16>(u >> 24);
	}
}

#if HOST_GX_GATHERS
// The bilinear samples of level 0 as ARGB texels, with the 512-bit unit.
template <u32 WS, u32 WT>
void TexelsLevel0(const Host_GXSampler& rxSampler, const s32* __restrict piU, const s32* __restrict piV, s32 iCount, u32* __restrict puOut)
{
	BilinearSteps512<WS, WT>(Level0Of(rxSampler), piU, piV, iCount, puOut);
}

template <u32 WS, u32 WT> constexpr Host_GXSampleTexelsFn TexelsFor()
{
	if constexpr (LANE_WRAPS<WS, WT>)
		return TexelsLevel0<WS, WT>;
	else
		return nullptr;
}

// The texels sampler of a bilinear sampler where the host has the 512-bit unit; none otherwise.
Host_GXSampleTexelsFn ChooseTexels(const Host_GXSampler& rxSampler)
{
	static const Host_GXSampleTexelsFn s_aapfnTexels[SPAN_WRAPS][SPAN_WRAPS] = {
		{TexelsFor<0, 0>(), TexelsFor<0, 1>(), TexelsFor<0, 2>(), TexelsFor<0, 3>()},
		{TexelsFor<1, 0>(), TexelsFor<1, 1>(), TexelsFor<1, 2>(), TexelsFor<1, 3>()},
		{TexelsFor<2, 0>(), TexelsFor<2, 1>(), TexelsFor<2, 2>(), TexelsFor<2, 3>()},
		{TexelsFor<3, 0>(), TexelsFor<3, 1>(), TexelsFor<3, 2>(), TexelsFor<3, 3>()}};
	return Host_GXGathers() && Host_GXHasAvx512() ? s_aapfnTexels[rxSampler.m_ucSpanWrapS][rxSampler.m_ucSpanWrapT] : nullptr;
}
#else
Host_GXSampleTexelsFn ChooseTexels(const Host_GXSampler&) { return nullptr; }
#endif

template <bool LINEAR> void ChooseSpans(Host_GXSampler& rxSampler)
{
	static const Host_GXSampleChannelsFn s_aapfnChannels[SPAN_WRAPS][SPAN_WRAPS] = {
		{ChannelsLevel0<0, 0, LINEAR>, ChannelsLevel0<0, 1, LINEAR>, ChannelsLevel0<0, 2, LINEAR>, ChannelsLevel0<0, 3, LINEAR>},
		{ChannelsLevel0<1, 0, LINEAR>, ChannelsLevel0<1, 1, LINEAR>, ChannelsLevel0<1, 2, LINEAR>, ChannelsLevel0<1, 3, LINEAR>},
		{ChannelsLevel0<2, 0, LINEAR>, ChannelsLevel0<2, 1, LINEAR>, ChannelsLevel0<2, 2, LINEAR>, ChannelsLevel0<2, 3, LINEAR>},
		{ChannelsLevel0<3, 0, LINEAR>, ChannelsLevel0<3, 1, LINEAR>, ChannelsLevel0<3, 2, LINEAR>, ChannelsLevel0<3, 3, LINEAR>}};
	static const Host_GXSampleChannelFn s_aapfnChannel[SPAN_WRAPS][SPAN_WRAPS] = {
		{ChannelLevel0<0, 0, LINEAR>, ChannelLevel0<0, 1, LINEAR>, ChannelLevel0<0, 2, LINEAR>, ChannelLevel0<0, 3, LINEAR>},
		{ChannelLevel0<1, 0, LINEAR>, ChannelLevel0<1, 1, LINEAR>, ChannelLevel0<1, 2, LINEAR>, ChannelLevel0<1, 3, LINEAR>},
		{ChannelLevel0<2, 0, LINEAR>, ChannelLevel0<2, 1, LINEAR>, ChannelLevel0<2, 2, LINEAR>, ChannelLevel0<2, 3, LINEAR>},
		{ChannelLevel0<3, 0, LINEAR>, ChannelLevel0<3, 1, LINEAR>, ChannelLevel0<3, 2, LINEAR>, ChannelLevel0<3, 3, LINEAR>}};
	rxSampler.m_pfnChannels = s_aapfnChannels[rxSampler.m_ucSpanWrapS][rxSampler.m_ucSpanWrapT];
	rxSampler.m_pfnChannel = s_aapfnChannel[rxSampler.m_ucSpanWrapS][rxSampler.m_ucSpanWrapT];
	rxSampler.m_pfnTexels = LINEAR ? ChooseTexels(rxSampler) : nullptr;
}

// Horizontal lerps of one channel of one texel row along a kept row of u coordinates, over the columns
// spans have asked for (one run that grows, as the kept row's does): (c(x0) (256 - f) + c(x1) f), at
// most 255 * 256. The table is direct-mapped, a slot per texel row (and kept row and channel), so
// that the two rows a sample lerps between never take the same slot.
struct LerpRow
{
	const u32* m_puTexels;
	u64 m_uRowId;
	u32 m_uShift, m_uWrapS;
	s32 m_iY;
	u64 m_uEpoch;
	s32 m_iLo, m_iHi; // the columns held: [lo, hi)
	u16 m_ausLerp[HOST_GX_EFB_WIDTH];
};

constexpr u32 LERP_ROWS = 64; // a power of two
LerpRow s_axLerpRows[LERP_ROWS];
u64 s_uLerpEpoch = 1;

template <u32 WS>
HOST_GX_SPAN_LOOP void LerpAlong(s32 iW, const u32* __restrict puRow, const s32* __restrict piU, u32 uShift, s32 iLo, s32 iHi,
								 u16* __restrict pusOut)
{
#if HOST_GX_GATHERS
	if constexpr (WS == GX_CLAMP || WS == WRAP_REPEAT_POW2)
		if (Host_GXGathers())
			iLo = LerpAlongSteps<WS>(iW, puRow, piU, uShift, iLo, iHi, pusOut);
#endif
	for (s32 x = iLo; x < iHi; ++x)
	{
		const s32 iU = piU[x] - 128;
		const s32 x0 = Wrap<WS>(iU >> 8, iW), x1 = Wrap<WS>((iU >> 8) + 1, iW);
		const u32 f = static_cast<u32>(iU & 255);
		pusOut[x] = static_cast<u16>(((puRow[x0] >> uShift) & 255) * (256 - f) + ((puRow[x1] >> uShift) & 255) * f);
	}
}

// The lerps of a texel row holding at least the span's columns [x0, x0 + count).
const u16* LerpsOf(const Host_GXSampler& rxSampler, const Level0& rxLevel, const Host_GXTexelRow& rxRowU, u32 uShift, s32 iY, s32 iX0,
				   s32 iCount)
{
	static void (*const s_apfnLerp[SPAN_WRAPS])(s32, const u32*, const s32*, u32, s32, s32, u16*) = {LerpAlong<0>, LerpAlong<1>, LerpAlong<2>,
																											  LerpAlong<3>};
	const auto Lerp = [&](LerpRow& rxRow, s32 iLo, s32 iHi) {
		s_apfnLerp[rxSampler.m_ucSpanWrapS](rxLevel.m_iW, rxLevel.m_puTexels + iY * rxLevel.m_iStride, rxRowU.m_piTexels, uShift, iLo, iHi,
										rxRow.m_ausLerp);
	};
	LerpRow& rxRow = s_axLerpRows[(static_cast<u32>(iY) + uShift + static_cast<u32>(rxRowU.m_uId) * 7) & (LERP_ROWS - 1)];
	if (!(rxRow.m_uEpoch == s_uLerpEpoch && rxRow.m_uRowId == rxRowU.m_uId && rxRow.m_iY == iY && rxRow.m_uShift == uShift &&
		  rxRow.m_puTexels == rxLevel.m_puTexels && rxRow.m_uWrapS == rxSampler.m_ucWrapS))
	{
		rxRow.m_puTexels = rxLevel.m_puTexels;
		rxRow.m_uRowId = rxRowU.m_uId;
		rxRow.m_uShift = uShift;
		rxRow.m_uWrapS = rxSampler.m_ucWrapS;
		rxRow.m_iY = iY;
		rxRow.m_uEpoch = s_uLerpEpoch;
		rxRow.m_iLo = rxRow.m_iHi = iX0;
	}
	if (iX0 < rxRow.m_iLo)
	{
		Lerp(rxRow, iX0, rxRow.m_iLo);
		rxRow.m_iLo = iX0;
	}
	if (iX0 + iCount > rxRow.m_iHi)
	{
		Lerp(rxRow, rxRow.m_iHi, iX0 + iCount);
		rxRow.m_iHi = iX0 + iCount;
	}
	return rxRow.m_ausLerp;
}

// Nearest samples of one channel along a kept row of u coordinates from one texel row.
template <u32 WS>
HOST_GX_SPAN_LOOP void NearestAlong(s32 iW, const u32* __restrict puRow, const s32* __restrict piU, u32 uShift, s32 iCount, s16* __restrict psOut)
{
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = static_cast<s16>((puRow[Wrap<WS>(piU[i] >> 8, iW)] >> uShift) & 255);
}

template <u32 WS>
HOST_GX_SPAN_LOOP void NearestChannelsAlong(s32 iW, const u32* __restrict puRow, const s32* __restrict piU, s32 iCount,
											s16 (*__restrict aasOut)[HOST_GX_SPAN_MAX])
{
	for (s32 i = 0; i < iCount; ++i)
		PutChannels(aasOut, i, puRow[Wrap<WS>(piU[i] >> 8, iW)]);
}

// Nearest samples along a unit row: pixel i lies in texel iFirst + i. Those inside the texel row read
// its run straight (a wrap leaves them as they are); those past either end go through the wrap.
// fnSteps(i, n) takes the first of the run's pixels i to i + n - 1 in whole vector steps and answers
// how many it took.
template <u32 WS, typename PUT, typename STEPS>
__attribute__((always_inline)) inline void AlongUnit(s32 iW, const u32* __restrict puRow, s32 iFirst, s32 iCount, PUT fnPut, STEPS fnSteps)
{
	const s32 iLo = std::clamp(-iFirst, 0, iCount), iHi = std::clamp(iW - iFirst, iLo, iCount);
	for (s32 i = 0; i < iLo; ++i)
		fnPut(i, puRow[Wrap<WS>(iFirst + i, iW)]);
	const u32* puRun = puRow + iFirst;
	s32 iRun = iLo;
#if HOST_GX_GATHERS
	if (Host_GXGathers())
		iRun += fnSteps(iLo, iHi - iLo);
#endif
	for (s32 i = iRun; i < iHi; ++i)
		fnPut(i, puRun[i]);
	for (s32 i = iHi; i < iCount; ++i)
		fnPut(i, puRow[Wrap<WS>(iFirst + i, iW)]);
}

template <u32 WS>
HOST_GX_SPAN_LOOP void NearestUnit(s32 iW, const u32* __restrict puRow, s32 iFirst, u32 uShift, s32 iCount, s16* __restrict psOut)
{
	AlongUnit<WS>(
		iW, puRow, iFirst, iCount, [=](s32 i, u32 u) { psOut[i] = static_cast<s16>((u >> uShift) & 255); },
		[=](s32 i, s32 n) { return RunChannelSteps(puRow + iFirst + i, n, uShift, psOut, i); });
}

template <u32 WS>
HOST_GX_SPAN_LOOP void NearestChannelsUnit(s32 iW, const u32* __restrict puRow, s32 iFirst, s32 iCount,
										   s16 (*__restrict aasOut)[HOST_GX_SPAN_MAX])
{
	AlongUnit<WS>(
		iW, puRow, iFirst, iCount, [=](s32 i, u32 u) { PutChannels(aasOut, i, u); },
		[=](s32 i, s32 n) { return RunChannelsSteps(puRow + iFirst + i, n, aasOut, i); });
}

bool UnitRow(const Host_GXTexelRow& rxRowU) { return rxRowU.m_uId && rxRowU.m_bUnit; }

// Bilinear samples along a centred kept row at a centred v: (u - 128) >> 8 is u >> 8 and its weight
// whole, and the same for v, so each is the nearest sample.
bool OnCentres(const Host_GXTexelRow& rxRowU, s32 iV) { return rxRowU.m_uId && rxRowU.m_bCentred && ((iV - 128) & 255) == 0; }

#if HOST_GX_GATHERS
// LerpDown sixteen columns a step in 16-bit lanes: the low halves of the two products (each below
// 2^24) are added, and the high halves take the carries of that sum and of its rounding half (the
// low sum's top bit). Answers how many columns it took (whole steps).
__attribute__((target("avx2"))) s32 LerpDownSteps(const u16* pusRow0, const u16* pusRow1, u32 g, s32 iCount, s16* psOut)
{
	const __m256i xW0 = _mm256_set1_epi16(static_cast<short>(256 - g)), xW1 = _mm256_set1_epi16(static_cast<short>(g));
	const __m256i xOne = _mm256_set1_epi16(1);
	s32 i = 0;
	for (; i + 16 <= iCount; i += 16)
	{
		const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pusRow0 + i));
		const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pusRow1 + i));
		const __m256i xLo0 = _mm256_mullo_epi16(x0, xW0), xLo = _mm256_add_epi16(xLo0, _mm256_mullo_epi16(x1, xW1));
		const __m256i xHi = _mm256_add_epi16(_mm256_mulhi_epu16(x0, xW0), _mm256_mulhi_epu16(x1, xW1));
		const __m256i xNoCarry = _mm256_cmpeq_epi16(_mm256_max_epu16(xLo, xLo0), xLo); // all ones where the sum did not wrap
		const __m256i xOut = _mm256_add_epi16(_mm256_add_epi16(xHi, _mm256_add_epi16(xNoCarry, xOne)), _mm256_srli_epi16(xLo, 15));
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(psOut + i), xOut);
	}
	return i;
}
#endif

HOST_GX_SPAN_LOOP void LerpDown(const u16* __restrict pusRow0, const u16* __restrict pusRow1, u32 g, s32 iCount, s16* __restrict psOut)
{
	s32 iFirst = 0;
#if HOST_GX_GATHERS
	if (Host_GXGathers())
		iFirst = LerpDownSteps(pusRow0, pusRow1, g, iCount, psOut);
#endif
	for (s32 i = iFirst; i < iCount; ++i)
		psOut[i] = static_cast<s16>((u32(pusRow0[i]) * (256 - g) + u32(pusRow1[i]) * g + 32768) >> 16);
}

void ChannelZero(const Host_GXSampler&, const s32*, const s32*, s32 iCount, u32, s16* psOut)
{
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = 0;
}

void ChannelsZero(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, s32 iCount, s16 (*aasOut)[HOST_GX_SPAN_MAX])
{
	for (u32 c = 0; c < 4; ++c)
		ChannelZero(rxSampler, piU, piV, iCount, 0, aasOut[c]);
}
} // namespace

void Host_GXSamplerInit(Host_GXSampler& rxSampler, const GXTexObj& rxObj, const Host_GXTexture* pxTexture,
						const Host_GXTexCoordScale& rxScale)
{
	rxSampler.m_pxTexture = pxTexture;
	rxSampler.m_ucWrapS = rxObj.m_ucWrapS < GX_MAX_TEXWRAPMODE ? rxObj.m_ucWrapS : u8(GX_CLAMP);
	rxSampler.m_ucWrapT = rxObj.m_ucWrapT < GX_MAX_TEXWRAPMODE ? rxObj.m_ucWrapT : u8(GX_CLAMP);
	rxSampler.m_ucSpanWrapS = pxTexture ? SpanWrap(rxSampler.m_ucWrapS, pxTexture->m_axLevels[0].m_uWidth) : rxSampler.m_ucWrapS;
	rxSampler.m_ucSpanWrapT = pxTexture ? SpanWrap(rxSampler.m_ucWrapT, pxTexture->m_axLevels[0].m_uHeight) : rxSampler.m_ucWrapT;
	rxSampler.m_ucMinFilter = rxObj.m_ucMinFilter;
	rxSampler.m_ucMagFilter = rxObj.m_ucMagFilter;
	rxSampler.m_iMinLod = rxObj.m_ucMinLod;
	rxSampler.m_iMaxLod = rxObj.m_ucMaxLod > rxObj.m_ucMinLod ? rxObj.m_ucMaxLod : rxObj.m_ucMinLod;
	rxSampler.m_iLodBias = rxObj.m_sLodBias;
	const bool bOneLevel = !pxTexture || pxTexture->m_uNumLevels == 1;
	rxSampler.m_bNeedsLod = !bOneLevel || BaseFilter(rxObj.m_ucMinFilter) != rxObj.m_ucMagFilter;
	rxSampler.m_fScaleS = rxScale.m_ucManual ? static_cast<f32>(rxScale.m_usScaleS) : static_cast<f32>(rxObj.m_usWidth);
	rxSampler.m_fScaleT = rxScale.m_ucManual ? static_cast<f32>(rxScale.m_usScaleT) : static_cast<f32>(rxObj.m_usHeight);
	rxSampler.m_bUniform = !pxTexture || pxTexture->m_bUniform;
	rxSampler.m_uUniform = pxTexture ? pxTexture->m_uUniform : 0;
	if (!pxTexture)
	{
		rxSampler.m_pfnChannel = ChannelZero;
		rxSampler.m_pfnChannels = ChannelsZero;
		rxSampler.m_pfnTexels = nullptr;
	}
	else if (rxObj.m_ucMagFilter == GX_LINEAR)
		ChooseSpans<true>(rxSampler);
	else
		ChooseSpans<false>(rxSampler);
}

s32 Host_GXSamplerLod(const Host_GXSampler& rxSampler, f32 fDsDx, f32 fDtDx, f32 fDsDy, f32 fDtDy)
{
	const f32 fUx = fDsDx * rxSampler.m_fScaleS, fVx = fDtDx * rxSampler.m_fScaleT;
	const f32 fUy = fDsDy * rxSampler.m_fScaleS, fVy = fDtDy * rxSampler.m_fScaleT;
	const f32 fX = fUx * fUx + fVx * fVx, fY = fUy * fUy + fVy * fVy;
	const f32 fRho2 = fX > fY ? fX : fY;
	if (!(fRho2 > 0.0f))
		return HOST_GX_LOD_NONE;
	return EighthsOfLog2(fRho2) + rxSampler.m_iLodBias;
}

u32 Host_GXSample(const Host_GXSampler& rxSampler, s32 iU, s32 iV, s32 iLod)
{
	if (!rxSampler.m_pxTexture)
		return 0;
	if (!rxSampler.m_bNeedsLod || iLod <= 0)
		return SampleLevel(rxSampler, 0, iU, iV, rxSampler.m_ucMagFilter == GX_LINEAR);
	const s32 iClamped = iLod < rxSampler.m_iMinLod ? rxSampler.m_iMinLod : (iLod > rxSampler.m_iMaxLod ? rxSampler.m_iMaxLod : iLod);
	const u32 uMin = rxSampler.m_ucMinFilter;
	const bool bLinear = BaseFilter(uMin) == GX_LINEAR;
	if (uMin == GX_NEAR || uMin == GX_LINEAR)
		return SampleLevel(rxSampler, 0, iU, iV, bLinear);
	if (uMin == GX_NEAR_MIP_NEAR || uMin == GX_LIN_MIP_NEAR)
		return SampleLevel(rxSampler, static_cast<u32>((iClamped + 8) >> 4), iU, iV, bLinear);
	const u32 uLevel = static_cast<u32>(iClamped >> 4), f = static_cast<u32>(iClamped & 15);
	const u32 uC0 = SampleLevel(rxSampler, uLevel, iU, iV, bLinear);
	if (f == 0 || uLevel + 1 >= rxSampler.m_pxTexture->m_uNumLevels)
		return uC0;
	return BlendLevels(uC0, SampleLevel(rxSampler, uLevel + 1, iU, iV, bLinear), f);
}

void Host_GXSampleSpanChannel(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, const s32* piLod, s32 iCount,
							  u32 uChannel, s16* psOut)
{
	const u32 uShift = uChannel == 3 ? 24 : 16 - 8 * uChannel;
	if (!rxSampler.m_bNeedsLod || !rxSampler.m_pxTexture)
		return rxSampler.m_pfnChannel(rxSampler, piU, piV, iCount, uShift, psOut);
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = static_cast<s16>((Host_GXSample(rxSampler, piU[i], piV[i], piLod[i]) >> uShift) & 255);
}

void Host_GXSampleSpanChannels(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, const s32* piLod, s32 iCount,
							   s16 (*aasOut)[HOST_GX_SPAN_MAX])
{
	if (!rxSampler.m_bNeedsLod || !rxSampler.m_pxTexture)
		return rxSampler.m_pfnChannels(rxSampler, piU, piV, iCount, aasOut);
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 u = Host_GXSample(rxSampler, piU[i], piV[i], piLod[i]);
		for (u32 c = 0; c < 4; ++c)
			aasOut[c][i] = static_cast<s16>(Host_GXChannel(u, c));
	}
}

bool Host_GXSampleSpanTexels(const Host_GXSampler& rxSampler, const s32* piU, const s32* piV, s32 iCount, u32* puOut)
{
	if (!rxSampler.m_pfnTexels || rxSampler.m_bNeedsLod)
		return false;
	rxSampler.m_pfnTexels(rxSampler, piU, piV, iCount, puOut);
	return true;
}

bool Host_GXSamplerTakesRows(const Host_GXSampler& rxSampler, const Host_GXTexelRow& rxRowU, s32 iV, bool bOneChannel)
{
	const bool bNearest = rxSampler.m_ucMagFilter != GX_LINEAR || OnCentres(rxRowU, iV);
	return rxSampler.m_pxTexture && !rxSampler.m_bNeedsLod && (bNearest || (bOneChannel && rxRowU.m_uId));
}

void Host_GXSampleRowChannel(const Host_GXSampler& rxSampler, const s32* piU, const Host_GXTexelRow& rxRowU, s32 iV, s32 iX0,
							 s32 iCount, u32 uChannel, s16* psOut)
{
	const Level0 xLevel = Level0Of(rxSampler);
	const u32 uShift = uChannel == 3 ? 24 : 16 - 8 * uChannel;
	if (rxSampler.m_ucMagFilter != GX_LINEAR || OnCentres(rxRowU, iV))
	{
		static void (*const s_apfnNearest[SPAN_WRAPS])(s32, const u32*, const s32*, u32, s32, s16*) = {
			NearestAlong<0>, NearestAlong<1>, NearestAlong<2>, NearestAlong<3>};
		static void (*const s_apfnUnit[SPAN_WRAPS])(s32, const u32*, s32, u32, s32, s16*) = {NearestUnit<0>, NearestUnit<1>, NearestUnit<2>,
																							 NearestUnit<3>};
		const u32* puRow = xLevel.m_puTexels + WrapAny(rxSampler.m_ucWrapT, iV >> 8, xLevel.m_iH) * xLevel.m_iStride;
		if (UnitRow(rxRowU))
			return s_apfnUnit[rxSampler.m_ucSpanWrapS](xLevel.m_iW, puRow, iX0 + rxRowU.m_iUnitOffset, uShift, iCount, psOut);
		return s_apfnNearest[rxSampler.m_ucSpanWrapS](xLevel.m_iW, puRow, piU, uShift, iCount, psOut);
	}
	iV -= 128;
	const s32 iY0 = WrapAny(rxSampler.m_ucWrapT, iV >> 8, xLevel.m_iH), iY1 = WrapAny(rxSampler.m_ucWrapT, (iV >> 8) + 1, xLevel.m_iH);
	const u16* pusRow0 = LerpsOf(rxSampler, xLevel, rxRowU, uShift, iY0, iX0, iCount);
	const u16* pusRow1 = LerpsOf(rxSampler, xLevel, rxRowU, uShift, iY1, iX0, iCount);
	LerpDown(pusRow0 + iX0, pusRow1 + iX0, static_cast<u32>(iV & 255), iCount, psOut);
}

void Host_GXSampleRowChannels(const Host_GXSampler& rxSampler, const s32* piU, const Host_GXTexelRow& rxRowU, s32 iV, s32 iX0,
							  s32 iCount, s16 (*aasOut)[HOST_GX_SPAN_MAX])
{
	static void (*const s_apfnNearest[SPAN_WRAPS])(s32, const u32*, const s32*, s32, s16(*)[HOST_GX_SPAN_MAX]) = {
		NearestChannelsAlong<0>, NearestChannelsAlong<1>, NearestChannelsAlong<2>, NearestChannelsAlong<3>};
	static void (*const s_apfnUnit[SPAN_WRAPS])(s32, const u32*, s32, s32, s16(*)[HOST_GX_SPAN_MAX]) = {
		NearestChannelsUnit<0>, NearestChannelsUnit<1>, NearestChannelsUnit<2>, NearestChannelsUnit<3>};
	const Level0 xLevel = Level0Of(rxSampler);
	const u32* puRow = xLevel.m_puTexels + WrapAny(rxSampler.m_ucWrapT, iV >> 8, xLevel.m_iH) * xLevel.m_iStride;
	if (UnitRow(rxRowU))
		return s_apfnUnit[rxSampler.m_ucSpanWrapS](xLevel.m_iW, puRow, iX0 + rxRowU.m_iUnitOffset, iCount, aasOut);
	s_apfnNearest[rxSampler.m_ucSpanWrapS](xLevel.m_iW, puRow, piU, iCount, aasOut);
}

const u32* Host_GXSampleRowRun(const Host_GXSampler& rxSampler, const Host_GXTexelRow& rxRowU, s32 iV, s32 iX0, s32 iCount)
{
	if (!UnitRow(rxRowU) || !Host_GXSamplerTakesRows(rxSampler, rxRowU, iV, false))
		return nullptr;
	const Level0 xLevel = Level0Of(rxSampler);
	const s32 iFirst = iX0 + rxRowU.m_iUnitOffset;
	if (iFirst < 0 || iFirst + iCount > xLevel.m_iW)
		return nullptr;
	return xLevel.m_puTexels + WrapAny(rxSampler.m_ucWrapT, iV >> 8, xLevel.m_iH) * xLevel.m_iStride + iFirst;
}

void Host_GXSamplerBeginDraw() { ++s_uLerpEpoch; }

HOST_GX_SPAN_LOOP void Host_GXUnpackARGB(const u32* __restrict puIn, s32 iCount, s16 (*__restrict aasOut)[HOST_GX_SPAN_MAX])
{
	for (s32 i = 0; i < iCount; ++i)
	{
		const u32 u = puIn[i];
		aasOut[0][i] = static_cast<s16>((u >> 16) & 255);
		aasOut[1][i] = static_cast<s16>((u >> 8) & 255);
		aasOut[2][i] = static_cast<s16>(u & 255);
		aasOut[3][i] = static_cast<s16>(u >> 24);
	}
}
