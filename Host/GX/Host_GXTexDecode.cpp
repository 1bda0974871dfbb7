#include "Host/GX/Host_GXTexDecode.h"

#include "Host/GX/GXEnum.h"
#include "Host/GX/Host_GXColour.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/OS/Host_BE.h"
#if HOST_GX_GATHERS
// The 512-bit intrinsics' headers start some results from undefined values, which the compiler
// takes for uninitialised uses once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

// The formats of one or two bytes a texel and RGBA8 are decoded a texel row at a time: the row's bits
// gathered from its blocks, then the texel decoder the copies use run over the row. The 4-bit formats
// are small decoders of the texel at (x, y) of their block in one loop over the blocks; CMPR's
// sub-blocks each carry a palette of four colours.
namespace
{
inline u32 Word(const u8* puc) { return Host_Endian::Load<u16>(puc); }

inline u32 Intensity(u32 i, u32 a) { return Host_GXARGB(a, i, i, i); }

inline u32 RGB565(u32 u) { return Host_GXARGB(255, Host_GXExpand5(u >> 11), Host_GXExpand6((u >> 5) & 63), Host_GXExpand5(u & 31)); }

// Both readings are made and one kept, without a branch: the top bit of copied texels is no pattern
// a predictor learns.
inline u32 RGB5A3(u32 u)
{
	const u32 uOpaque = Host_GXARGB(255, Host_GXExpand5((u >> 10) & 31), Host_GXExpand5((u >> 5) & 31), Host_GXExpand5(u & 31));
	const u32 uTranslucent = Host_GXARGB(Host_GXExpand3((u >> 12) & 7), Host_GXExpand4((u >> 8) & 15),
										 Host_GXExpand4((u >> 4) & 15), Host_GXExpand4(u & 15));
	const u32 uMask = 0u - (u >> 15);
	return (uOpaque & uMask) | (uTranslucent & ~uMask);
}

inline u32 IA8(u32 u) { return Intensity(u & 255, u >> 8); }
inline u32 I8Value(u32 u) { return Intensity(u, u); }
inline u32 IA4Value(u32 u) { return Intensity(Host_GXExpand4(u & 15), Host_GXExpand4(u >> 4)); }

u32 Nibble(const u8* pucRow, u32 x) { return (x & 1) ? (pucRow[x / 2] & 15) : (pucRow[x / 2] >> 4); }

struct I4
{
	static constexpr u32 W = 8, H = 8, BYTES = 32;
	static u32 Texel(const u8* pucB, u32 x, u32 y, const u32*, u32)
	{
		const u32 i = Host_GXExpand4(Nibble(pucB + y * 4, x));
		return Intensity(i, i);
	}
};

struct C4
{
	static constexpr u32 W = 8, H = 8, BYTES = 32;
	static u32 Texel(const u8* pucB, u32 x, u32 y, const u32* puPal, u32 uMask) { return puPal[Nibble(pucB + y * 4, x) & uMask]; }
};

// Texels from their bits, for the level decoder's rows and the copies that write decoded texels as
// they write bytes.
template <u32 (*DECODE)(u32)> HOST_GX_SPAN_LOOP void ValueTexels(const u32* __restrict puBits, u32 uCount, const u32*, u32, u32* __restrict puOut)
{
	for (u32 i = 0; i < uCount; ++i)
		puOut[i] = DECODE(puBits[i]);
}

#if HOST_GX_GATHERS
// Texels looked up in a table at their bits under uMask, eight a step through the gathers; answers how
// many it took (whole steps), or none where a word has bits outside uKeep.
__attribute__((target("avx2"))) u32 LookUpSteps(const u32* puBits, u32 uCount, const u32* puTable, u32 uMask, u32 uKeep, u32* puOut)
{
	const __m256i xMask = _mm256_set1_epi32(static_cast<int>(uMask)), xOutside = _mm256_set1_epi32(static_cast<int>(~uKeep));
	__m256i xStray = _mm256_setzero_si256();
	u32 i = 0;
	for (; i + 8 <= uCount; i += 8)
	{
		const __m256i xBits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(puBits + i));
		xStray = _mm256_or_si256(xStray, _mm256_and_si256(xBits, xOutside));
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(puOut + i),
							_mm256_i32gather_epi32(reinterpret_cast<const int*>(puTable), _mm256_and_si256(xBits, xMask), 4));
	}
	return _mm256_testz_si256(xStray, xStray) ? i : 0;
}

// Texels looked up in a palette of 256 entries at the low byte of their bits, sixteen a step with the
// 512-bit unit and no gathers: the palette in sixteen registers, each pair of them indexed by the
// byte's low five bits, and the eight results chosen between by its bits 5, 6 and 7. Answers how many
// it took (whole steps).
__attribute__((target("avx512f"))) u32 PaletteSteps256(const u32* puBits, u32 uCount, const u32* puTable, u32* puOut)
{
	__m512i axTable[16];
	for (u32 k = 0; k < 16; ++k)
		axTable[k] = _mm512_loadu_si512(puTable + 16 * k);
	const __m512i xByte = _mm512_set1_epi32(255), xBit5 = _mm512_set1_epi32(32), xBit6 = _mm512_set1_epi32(64), xBit7 = _mm512_set1_epi32(128);
	u32 i = 0;
	for (; i + 16 <= uCount; i += 16)
	{
		const __m512i xIndex = _mm512_and_si512(_mm512_loadu_si512(puBits + i), xByte);
		__m512i axOf32[8];
		for (u32 k = 0; k < 8; ++k)
			axOf32[k] = _mm512_permutex2var_epi32(axTable[2 * k], xIndex, axTable[2 * k + 1]);
		const __mmask16 uBit5 = _mm512_test_epi32_mask(xIndex, xBit5), uBit6 = _mm512_test_epi32_mask(xIndex, xBit6);
		const __mmask16 uBit7 = _mm512_test_epi32_mask(xIndex, xBit7);
		__m512i axOf64[4];
		for (u32 k = 0; k < 4; ++k)
			axOf64[k] = _mm512_mask_blend_epi32(uBit5, axOf32[2 * k], axOf32[2 * k + 1]);
		const __m512i xLow = _mm512_mask_blend_epi32(uBit6, axOf64[0], axOf64[1]), xHigh = _mm512_mask_blend_epi32(uBit6, axOf64[2], axOf64[3]);
		_mm512_storeu_si512(puOut + i, _mm512_mask_blend_epi32(uBit7, xLow, xHigh));
	}
	return i;
}

// A bit field of sixteen words moved to where a texel's ARGB word takes it: (x << SHIFT) & MASK, or
// (x >> -SHIFT) & MASK.
template <int SHIFT, u32 MASK> __attribute__((target("avx512f"), always_inline)) inline __m512i Field(__m512i x)
{
	const __m512i xMoved = SHIFT >= 0 ? _mm512_slli_epi32(x, SHIFT >= 0 ? SHIFT : 0) : _mm512_srli_epi32(x, SHIFT < 0 ? -SHIFT : 0);
	return _mm512_and_si512(xMoved, _mm512_set1_epi32(static_cast<int>(MASK)));
}

// RGB5A3 texels from their 16-bit words with the 512-bit unit, sixteen a step, both readings made in
// lanes and one kept by the word's top bit (RGB5A3 computes the same). Answers how many it took
// (whole steps), or none where a word has bits above its sixteen.
__attribute__((target("avx512f"))) u32 RGB5A3Steps(const u32* puBits, u32 uCount, u32* puOut)
{
	const __m512i xTop = _mm512_set1_epi32(0x8000);
	__m512i xStray = _mm512_setzero_si512();
	u32 i = 0;
	for (; i + 16 <= uCount; i += 16)
	{
		const __m512i x = _mm512_loadu_si512(puBits + i);
		xStray = _mm512_or_si512(xStray, _mm512_andnot_si512(_mm512_set1_epi32(0xFFFF), x));
		// Opaque: red, green and blue of five bits each, each c as (c << 3) | (c >> 2); alpha 255.
		const __m512i xOpaque = _mm512_or_si512(
			_mm512_or_si512(_mm512_or_si512(Field<9, 0x00F80000u>(x), Field<4, 0x00070000u>(x)),
							_mm512_or_si512(Field<6, 0x0000F800u>(x), Field<1, 0x00000700u>(x))),
			_mm512_or_si512(_mm512_or_si512(Field<3, 0x000000F8u>(x), Field<-2, 0x00000007u>(x)), _mm512_set1_epi32(static_cast<int>(0xFF000000u))));
		// Translucent: alpha of three bits as (a << 5) | (a << 2) | (a >> 1), the others of four as c x 17.
		const __m512i xTranslucent = _mm512_or_si512(
			_mm512_or_si512(_mm512_or_si512(Field<17, 0xE0000000u>(x), Field<14, 0x1C000000u>(x)),
							_mm512_or_si512(Field<11, 0x03000000u>(x), Field<12, 0x00F00000u>(x))),
			_mm512_or_si512(_mm512_or_si512(Field<8, 0x000F0000u>(x), Field<8, 0x0000F000u>(x)),
							_mm512_or_si512(_mm512_or_si512(Field<4, 0x00000F00u>(x), Field<4, 0x000000F0u>(x)), Field<0, 0x0000000Fu>(x))));
		_mm512_storeu_si512(puOut + i, _mm512_mask_blend_epi32(_mm512_test_epi32_mask(x, xTop), xTranslucent, xOpaque));
	}
	return _mm512_test_epi32_mask(xStray, xStray) ? 0 : i;
}

// Texels whose bytes are bytes of their bits (I8: intensity four times; IA8: intensity three times,
// then alpha), eight a step by one byte shuffle; answers how many it took (whole steps), or none
// where a word has bits above the ones the format reads.
// uPick gives the bytes of the first texel of each four (their indices in its bits).
__attribute__((target("avx2"))) u32 ShuffleSteps(const u32* puBits, u32 uCount, u32 uPick, u32 uKeep, u32* puOut)
{
	const int iPick = static_cast<int>(uPick), iNext = 0x04040404;
	const __m256i xBytes = _mm256_setr_epi32(iPick, iPick + iNext, iPick + 2 * iNext, iPick + 3 * iNext, iPick, iPick + iNext, iPick + 2 * iNext,
											 iPick + 3 * iNext);
	const __m256i xOutside = _mm256_set1_epi32(static_cast<int>(~uKeep));
	__m256i xStray = _mm256_setzero_si256();
	u32 i = 0;
	for (; i + 8 <= uCount; i += 8)
	{
		const __m256i xBits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(puBits + i));
		xStray = _mm256_or_si256(xStray, _mm256_and_si256(xBits, xOutside));
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(puOut + i), _mm256_shuffle_epi8(xBits, xBytes));
	}
	return _mm256_testz_si256(xStray, xStray) ? i : 0;
}
#endif

// Every 16-bit word's RGB5A3 texel, built when first asked: a copy's words are looked up, not decoded
// (two readings and a choice cost more than a load).
const u32* RGB5A3Table()
{
	static u32 s_auTable[1u << 16];
	static const bool s_bBuilt = [] {
		for (u32 u = 0; u < (1u << 16); ++u)
			s_auTable[u] = RGB5A3(u);
		return true;
	}();
	(void)s_bBuilt;
	return s_auTable;
}

HOST_GX_SPAN_LOOP void RGB5A3Texels(const u32* __restrict puBits, u32 uCount, const u32*, u32, u32* __restrict puOut)
{
	u32 i = 0;
#if HOST_GX_GATHERS
	if (Host_GXGathers())
		i = Host_GXHasAvx512() ? RGB5A3Steps(puBits, uCount, puOut) : LookUpSteps(puBits, uCount, RGB5A3Table(), 0xFFFF, 0xFFFF, puOut);
#endif
	for (; i < uCount; ++i)
		puOut[i] = RGB5A3(puBits[i]);
}

template <u32 INDEX_MASK>
HOST_GX_SPAN_LOOP void IndexTexels(const u32* __restrict puBits, u32 uCount, const u32* __restrict puPalette, u32 uPaletteEntries, u32* __restrict puOut)
{
	u32 i = 0;
#if HOST_GX_GATHERS
	if (Host_GXGathers())
		i = (INDEX_MASK & (uPaletteEntries - 1)) == 255 && Host_GXHasAvx512()
				? PaletteSteps256(puBits, uCount, puPalette, puOut)
				: LookUpSteps(puBits, uCount, puPalette, INDEX_MASK & (uPaletteEntries - 1), ~0u, puOut);
#endif
	for (; i < uCount; ++i)
		puOut[i] = puPalette[puBits[i] & INDEX_MASK & (uPaletteEntries - 1)];
}

// I8 and IA8 texels: the byte shuffle where the host has it, ValueTexels' loop for the rest.
template <u32 (*DECODE)(u32), u32 KEEP, u32 PICK>
HOST_GX_SPAN_LOOP void ShuffledTexels(const u32* __restrict puBits, u32 uCount, const u32*, u32, u32* __restrict puOut)
{
	u32 i = 0;
#if HOST_GX_GATHERS
	if (Host_GXGathers())
		i = ShuffleSteps(puBits, uCount, PICK, KEEP, puOut);
#endif
	for (; i < uCount; ++i)
		puOut[i] = DECODE(puBits[i]);
}

inline u32 ARGBValue(u32 u) { return u; }

u32 BlocksAcross(u32 uSize, u32 uBlock) { return (uSize + uBlock - 1) / uBlock; }

template <typename F>
void DecodeBlocks(const u8* pucSource, u32 uWidth, u32 uHeight, u32 uStride, const u32* puPal, u32 uMask, u32* puOut)
{
	const u32 uAcross = BlocksAcross(uWidth, F::W), uDown = BlocksAcross(uHeight, F::H);
	for (u32 by = 0; by < uDown; ++by)
		for (u32 bx = 0; bx < uAcross; ++bx, pucSource += F::BYTES)
		{
			u32* puBlock = puOut + by * F::H * uStride + bx * F::W;
			for (u32 y = 0; y < F::H; ++y)
				for (u32 x = 0; x < F::W; ++x)
					puBlock[y * uStride + x] = F::Texel(pucSource, x, y, puPal, uMask);
		}
}

// The formats of one or two bytes a texel, and RGBA8, a texel row at a time: the row's bits gathered
// from its blocks (each block holds W texels of it, at row y of the block), then decoded by the
// format's texel decoder in one pass over the row.
template <u32 W, u32 BYTES, u32 TEXEL_BYTES>
HOST_GX_SPAN_LOOP void RowBits(const u8* __restrict pucBlocks, u32 uAcross, u32 y, u32* __restrict puBits)
{
	for (u32 bx = 0; bx < uAcross; ++bx)
	{
		const u8* pucRow = pucBlocks + bx * BYTES + y * W * TEXEL_BYTES;
		u32* puOut = puBits + bx * W;
		for (u32 x = 0; x < W; ++x)
		{
			if constexpr (BYTES == 64) // RGBA8: alpha and red pairs in the first 32 bytes, green and blue in the second
				puOut[x] = (u32(pucRow[2 * x]) << 24) | (u32(pucRow[2 * x + 1]) << 16) | (u32(pucRow[32 + 2 * x]) << 8) | pucRow[33 + 2 * x];
			else if constexpr (TEXEL_BYTES == 2)
				puOut[x] = (u32(pucRow[2 * x]) << 8) | pucRow[2 * x + 1];
			else
				puOut[x] = pucRow[x];
		}
	}
}

// Rows wider than this are decoded in parts of as many texels.
constexpr u32 ROW_TEXELS = 1024;

template <u32 W, u32 H, u32 BYTES, u32 TEXEL_BYTES>
void DecodeRows(const u8* pucSource, u32 uWidth, u32 uHeight, u32 uStride, Host_GXTexelsFn pfnTexels, const u32* puPal, u32 uEntries,
				u32* puOut)
{
	constexpr u32 PART_BLOCKS = ROW_TEXELS / W;
	const u32 uAcross = BlocksAcross(uWidth, W), uDown = BlocksAcross(uHeight, H);
	alignas(64) u32 auBits[ROW_TEXELS];
	for (u32 by = 0; by < uDown; ++by, pucSource += uAcross * BYTES)
		for (u32 y = 0; y < H; ++y)
			for (u32 bx = 0; bx < uAcross; bx += PART_BLOCKS)
			{
				const u32 uBlocks = uAcross - bx < PART_BLOCKS ? uAcross - bx : PART_BLOCKS;
				RowBits<W, BYTES, TEXEL_BYTES>(pucSource + bx * BYTES, uBlocks, y, auBits);
				pfnTexels(auBits, uBlocks * W, puPal, uEntries, puOut + (by * H + y) * uStride + bx * W);
			}
}

u32 Blend(u32 uA, u32 uB, u32 uWeightA, u32 uWeightB, u32 uShift)
{
	u32 uOut = 0;
	for (u32 c = 0; c < 3; ++c)
		uOut |= (((Host_GXChannel(uA, c) * uWeightA + Host_GXChannel(uB, c) * uWeightB) >> uShift) & 255) << (16 - 8 * c);
	return uOut;
}

// One 4x4 sub-block of CMPR into the output at puOut.
void DecodeCmprSubBlock(const u8* pucB, u32 uStride, u32* puOut)
{
	const u32 u0 = Word(pucB), u1 = Word(pucB + 2);
	u32 auColour[4] = {RGB565(u0), RGB565(u1), 0, 0};
	if (u0 > u1)
	{
		auColour[2] = 0xFF000000u | Blend(auColour[0], auColour[1], 5, 3, 3);
		auColour[3] = 0xFF000000u | Blend(auColour[0], auColour[1], 3, 5, 3);
	}
	else
	{
		auColour[2] = 0xFF000000u | Blend(auColour[0], auColour[1], 1, 1, 1);
		auColour[3] = auColour[2] & 0x00FFFFFFu;
	}
	for (u32 y = 0; y < 4; ++y)
		for (u32 x = 0; x < 4; ++x)
			puOut[y * uStride + x] = auColour[(pucB[4 + y] >> (6 - 2 * x)) & 3];
}

void DecodeCmpr(const u8* pucSource, u32 uWidth, u32 uHeight, u32 uStride, u32* puOut)
{
	const u32 uAcross = BlocksAcross(uWidth, 8), uDown = BlocksAcross(uHeight, 8);
	for (u32 by = 0; by < uDown; ++by)
		for (u32 bx = 0; bx < uAcross; ++bx)
			for (u32 s = 0; s < 4; ++s, pucSource += 8)
				DecodeCmprSubBlock(pucSource, uStride, puOut + (by * 8 + (s / 2) * 4) * uStride + bx * 8 + (s % 2) * 4);
}
} // namespace

bool Host_GXTexFormatLayout(u32 uFormat, Host_GXTexLayout& rxLayout)
{
	switch (uFormat)
	{
	case GX_TF_I4: rxLayout = {8, 8, 32, false}; return true;
	case GX_TF_I8:
	case GX_TF_IA4: rxLayout = {8, 4, 32, false}; return true;
	case GX_TF_IA8:
	case GX_TF_RGB565:
	case GX_TF_RGB5A3: rxLayout = {4, 4, 32, false}; return true;
	case GX_TF_RGBA8: rxLayout = {4, 4, 64, false}; return true;
	case GX_TF_CMPR: rxLayout = {8, 8, 32, false}; return true;
	case GX_TF_C4: rxLayout = {8, 8, 32, true}; return true;
	case GX_TF_C8: rxLayout = {8, 4, 32, true}; return true;
	case GX_TF_C14X2: rxLayout = {4, 4, 32, true}; return true;
	default: return false;
	}
}

u32 Host_GXTexLevelBytes(u32 uFormat, u32 uWidth, u32 uHeight)
{
	Host_GXTexLayout xLayout;
	if (!Host_GXTexFormatLayout(uFormat, xLayout))
		return 0;
	const u64 uBytes = u64(BlocksAcross(uWidth, xLayout.m_uBlockWidth)) * BlocksAcross(uHeight, xLayout.m_uBlockHeight) * xLayout.m_uBlockBytes;
	return uBytes > 0xFFFFFFFFu ? 0 : static_cast<u32>(uBytes);
}

void Host_GXDecodeTexLevel(u32 uFormat, const u8* pucSource, u32 uWidth, u32 uHeight, u32 uStride, const u32* puPalette,
						   u32 uPaletteEntries, u32* puOut)
{
	const u32 uMask = uPaletteEntries - 1;
	const Host_GXTexelsFn pfnTexels = Host_GXTexelDecoder(uFormat);
	switch (uFormat)
	{
	case GX_TF_I4: return DecodeBlocks<I4>(pucSource, uWidth, uHeight, uStride, puPalette, uMask, puOut);
	case GX_TF_I8:
	case GX_TF_IA4:
	case GX_TF_C8: return DecodeRows<8, 4, 32, 1>(pucSource, uWidth, uHeight, uStride, pfnTexels, puPalette, uPaletteEntries, puOut);
	case GX_TF_IA8:
	case GX_TF_RGB565:
	case GX_TF_RGB5A3:
	case GX_TF_C14X2: return DecodeRows<4, 4, 32, 2>(pucSource, uWidth, uHeight, uStride, pfnTexels, puPalette, uPaletteEntries, puOut);
	case GX_TF_RGBA8: return DecodeRows<4, 4, 64, 2>(pucSource, uWidth, uHeight, uStride, pfnTexels, puPalette, uPaletteEntries, puOut);
	case GX_TF_CMPR: return DecodeCmpr(pucSource, uWidth, uHeight, uStride, puOut);
	case GX_TF_C4: return DecodeBlocks<C4>(pucSource, uWidth, uHeight, uStride, puPalette, uMask, puOut);
	default: return;
	}
}

u32 Host_GXDecodeTlutEntry(u32 uFormat, u16 usEntry)
{
	switch (uFormat)
	{
	case GX_TL_IA8: return IA8(usEntry);
	case GX_TL_RGB565: return RGB565(usEntry);
	default: return RGB5A3(usEntry);
	}
}

Host_GXTexelsFn Host_GXTexelDecoder(u32 uFormat)
{
	switch (uFormat)
	{
	case GX_TF_I8: return ShuffledTexels<I8Value, 0xFF, 0x00000000u>;
	case GX_TF_IA4: return ValueTexels<IA4Value>;
	case GX_TF_IA8: return ShuffledTexels<IA8, 0xFFFF, 0x01000000u>;
	case GX_TF_RGB565: return ValueTexels<RGB565>;
	case GX_TF_RGB5A3: return RGB5A3Texels;
	case GX_TF_RGBA8: return ValueTexels<ARGBValue>;
	case GX_TF_C8: return IndexTexels<0xFF>;
	case GX_TF_C14X2: return IndexTexels<0x3FFF>;
	default: return nullptr;
	}
}
