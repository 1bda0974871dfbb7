#include "Host/GX/Host_GXTexCopy.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12 takes the 512-bit intrinsics' own undefined pass-through operands for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXTexCache.h"
#include "Host/GX/Host_GXTexDecode.h"
#include "Host/OS/OS.h"
#include "Host/OS/Host_BE.h"

// A copy runs a block row (four rows) at a time: each row's source values (filtered, halved), their
// texels and, for the cached textures that take the copy directly, those texels decoded into theirs;
// then the four rows' texels stored into the blocks of the layout. Each format's loops are compiled
// with its texel rule inlined.
namespace
{
u32 Byte(u32 uARGB, u32 uShift) { return (uARGB >> uShift) & 255; }

template <u32 SHIFT> u32 Channel8(u32 uARGB) { return Byte(uARGB, SHIFT); }

// Two channels: the one at SECOND first (the high byte of the word), the one at FIRST after it.
template <u32 FIRST, u32 SECOND> u32 Channels16(u32 uARGB) { return (Byte(uARGB, SECOND) << 8) | Byte(uARGB, FIRST); }

u32 Depth16(u32 uZ)
{
	const u32 uZ16 = (uZ >> 8) & 0xFFFF;
	return ((uZ16 & 255) << 8) | (uZ16 >> 8);
}

u32 RGB565(u32 uARGB) { return ((Byte(uARGB, 16) >> 3) << 11) | ((Byte(uARGB, 8) >> 2) << 5) | (Byte(uARGB, 0) >> 3); }

u32 RGB5A3(u32 uARGB)
{
	const u32 r = Byte(uARGB, 16), g = Byte(uARGB, 8), b = Byte(uARGB, 0), a = Byte(uARGB, 24);
	const u32 uOpaque = 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
	const u32 uTranslucent = ((a >> 5) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
	return a == 255 ? uOpaque : uTranslucent;
}

u32 ARGB(u32 uARGB) { return uARGB; }

typedef void (*TexelsFn)(const u32* puValues, s32 iCount, u32* puTexels);

template <u32 (*TEXEL)(u32)> HOST_GX_SPAN_LOOP void Texels(const u32* __restrict puValues, s32 iCount, u32* __restrict puTexels)
{
	for (s32 i = 0; i < iCount; ++i)
		puTexels[i] = TEXEL(puValues[i]);
}

struct Format
{
	u32 m_uCopyFormat;
	u32 m_uLayout; // the texture format whose layout the texels take
	bool m_bDepth;
	TexelsFn m_pfnTexels;
};

const Format s_axFormats[] = {
	{GX_CTF_R8, GX_TF_I8, false, Texels<Channel8<16>>},
	{GX_CTF_G8, GX_TF_I8, false, Texels<Channel8<8>>},
	{GX_CTF_B8, GX_TF_I8, false, Texels<Channel8<0>>},
	{GX_CTF_A8, GX_TF_I8, false, Texels<Channel8<24>>},
	{GX_CTF_RA8, GX_TF_IA8, false, Texels<Channels16<16, 24>>},
	{GX_CTF_RG8, GX_TF_IA8, false, Texels<Channels16<16, 8>>},
	{GX_CTF_GB8, GX_TF_IA8, false, Texels<Channels16<8, 0>>},
	{GX_TF_Z16, GX_TF_IA8, true, Texels<Depth16>},
	{GX_TF_RGB565, GX_TF_RGB565, false, Texels<RGB565>},
	{GX_TF_RGB5A3, GX_TF_RGB5A3, false, Texels<RGB5A3>},
	{GX_TF_RGBA8, GX_TF_RGBA8, false, Texels<ARGB>},
};

const Format* FindFormat(u32 uCopyFormat)
{
	for (const Format& rxFormat : s_axFormats)
		if (rxFormat.m_uCopyFormat == uCopyFormat)
			return &rxFormat;
	return nullptr;
}

// The 2x2 box filter: each channel the mean of four, halves rounded up.
u32 Box(u32 u00, u32 u10, u32 u01, u32 u11)
{
	u32 uOut = 0;
	for (u32 uShift = 0; uShift < 32; uShift += 8)
		uOut |= ((Byte(u00, uShift) + Byte(u10, uShift) + Byte(u01, uShift) + Byte(u11, uShift) + 2) >> 2) << uShift;
	return uOut;
}

u32 BoxDepth(u32 u00, u32 u10, u32 u01, u32 u11) { return (u00 + u10 + u01 + u11 + 2) >> 2; }

#if HOST_GX_GATHERS
// The colour box filter eight pixels a step by hand: the channels widened to 16 bits, the two lines
// added, each pair of neighbours' 64-bit halves added, rounded and narrowed again.
// Four outputs from eight pixels of each line: 0, 1 in the low 128-bit half, 2, 3 in the high one.
__attribute__((target("avx2"))) inline __m256i HalvedPairs(const u32* puA, const u32* puB)
{
	const __m256i xZero = _mm256_setzero_si256();
	const __m256i xA = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(puA));
	const __m256i xB = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(puB));
	// Per 128-bit half: pixels 0 and 1 (lo), 2 and 3 (hi), four 16-bit channels each.
	const __m256i xLo = _mm256_add_epi16(_mm256_unpacklo_epi8(xA, xZero), _mm256_unpacklo_epi8(xB, xZero));
	const __m256i xHi = _mm256_add_epi16(_mm256_unpackhi_epi8(xA, xZero), _mm256_unpackhi_epi8(xB, xZero));
	const __m256i xSum = _mm256_add_epi16(_mm256_unpacklo_epi64(xLo, xHi), _mm256_unpackhi_epi64(xLo, xHi));
	return _mm256_srli_epi16(_mm256_add_epi16(xSum, _mm256_set1_epi16(2)), 2);
}

// Answers how many pixels it made.
__attribute__((target("avx2"))) s32 HalveColourSteps(const u32* pu0, const u32* pu1, s32 iCount, u32* puOut)
{
	s32 x = 0;
	for (; x + 8 <= iCount; x += 8)
	{
		// Outputs packed as 0, 1, 4, 5 | 2, 3, 6, 7, then put in order.
		const __m256i xPacked = _mm256_packus_epi16(HalvedPairs(pu0 + 2 * x, pu1 + 2 * x), HalvedPairs(pu0 + 2 * x + 8, pu1 + 2 * x + 8));
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(puOut + x), _mm256_permute4x64_epi64(xPacked, 0xD8));
	}
	return x;
}
#endif

template <bool DEPTH> HOST_GX_SPAN_LOOP void Halve(const u32* __restrict pu0, const u32* __restrict pu1, s32 iCount, u32* __restrict puOut)
{
	s32 x = 0;
#if HOST_GX_GATHERS
	if (!DEPTH && Host_GXGathers())
		x = HalveColourSteps(pu0, pu1, iCount, puOut);
#endif
	for (; x < iCount; ++x)
		puOut[x] = DEPTH ? BoxDepth(pu0[2 * x], pu0[2 * x + 1], pu1[2 * x], pu1[2 * x + 1])
						 : Box(pu0[2 * x], pu0[2 * x + 1], pu1[2 * x], pu1[2 * x + 1]);
}

// One source line: the depth row, or the colour line through the vertical filter.
const u32* SourceLine(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource, bool bDepth, s32 iLine, u32* puBuffer)
{
	if (bDepth)
		return &g_xHostGXEfb.m_aauZ[iLine][rxSource.m_iLeft];
	return Host_GXCopyLine(rxRegs, iLine, rxSource.m_iLeft, rxSource.m_iWidth, rxSource.m_iTop, rxSource.m_iTop + rxSource.m_iHeight - 1,
						   false, puBuffer);
}

// The values of destination row y: a source line, or two of them halved.
const u32* SourceRow(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource, bool bDepth, s32 y, s32 iWidth, u32* puRow)
{
	static u32 s_aauLine[2][HOST_GX_EFB_WIDTH];
	const s32 iTop = rxSource.m_iTop;
	if (!rxRegs.m_ucTexMipmap)
		return SourceLine(rxRegs, rxSource, bDepth, iTop + y, s_aauLine[0]);
	const u32* pu0 = SourceLine(rxRegs, rxSource, bDepth, iTop + 2 * y, s_aauLine[0]);
	const u32* pu1 = SourceLine(rxRegs, rxSource, bDepth, iTop + 2 * y + 1, s_aauLine[1]);
	(bDepth ? Halve<true> : Halve<false>)(pu0, pu1, iWidth, puRow);
	return puRow;
}

// Stores one row of texels into the blocks of the layout (uAcross blocks a block row): each
// block's part of the row is a run of bytes, the texels big-endian, put together and stored whole;
// RGBA8's blocks hold the alpha/red pairs, then 32 bytes on the green/blue pairs.
template <typename T, u32 GB> void PutTexel(u8* puc, u32 uTexel, u32 k) // GB: where RGBA8's green/blue pairs start
{
	if constexpr (sizeof(T) == 4)
	{
		Host_Endian::Store<u16>(puc + 2 * k, static_cast<u16>(uTexel >> 16));
		Host_Endian::Store<u16>(puc + GB + 2 * k, static_cast<u16>(uTexel));
	}
	else
		Host_Endian::Store<T>(puc + sizeof(T) * k, static_cast<T>(uTexel));
}

// Whole blocks first, then the part block at the right edge with only its own texels. One- and
// two-byte texels of the whole blocks are stored in one loop over the row (which vectorises), run
// after run, and each run then goes to its block; RGBA8's blocks build their runs in registers.
template <typename T, u32 BW, u32 BH, u32 BLOCK>
HOST_GX_SPAN_LOOP void StoreRow(const u32* __restrict puTexels, s32 y, s32 iWidth, u32 uAcross, u8* __restrict pucDest)
{
	constexpr u32 RUN = BW * (sizeof(T) == 4 ? 2 : sizeof(T)); // bytes of one block row (per half for RGBA8)
	u8* pucRow = pucDest + static_cast<size_t>(u32(y) / BH) * uAcross * BLOCK + (u32(y) % BH) * RUN;
	const u32 uWhole = u32(iWidth) / BW;
	if constexpr (sizeof(T) < 4)
	{
		u8 aucRuns[HOST_GX_EFB_WIDTH * sizeof(T)];
		for (u32 i = 0; i < uWhole * BW; ++i)
			PutTexel<T, RUN>(aucRuns, puTexels[i], i);
		for (u32 b = 0; b < uWhole; ++b)
			std::memcpy(pucRow + b * BLOCK, aucRuns + b * RUN, RUN);
	}
	else
		for (u32 b = 0; b < uWhole; ++b)
		{
			u8 aucRun[2 * RUN];
			for (u32 k = 0; k < BW; ++k)
				PutTexel<T, RUN>(aucRun, puTexels[b * BW + k], k);
			std::memcpy(pucRow + b * BLOCK, aucRun, RUN);
			std::memcpy(pucRow + b * BLOCK + 32, aucRun + RUN, RUN);
		}
	for (u32 k = 0; k < u32(iWidth) - uWhole * BW; ++k)
		PutTexel<T, 32>(pucRow + uWhole * BLOCK, puTexels[uWhole * BW + k], k);
}

// A whole block row of whole blocks at once, for the layouts of four rows to a block whose texels
// take one or two bytes: each block's texels, four rows of BW, gathered into the lanes of one vector,
// cut to their width (big-endian) and stored whole, the blocks one after the other, so that the
// destination is written front to back in whole blocks. Where the row's last block is a part one,
// or the copy's last block row has fewer than four rows, the rows are stored one by one.
typedef u8 U8x8 __attribute__((vector_size(8)));
typedef u8 U8x16 __attribute__((vector_size(16)));

constexpr u32 BLOCK_ROWS = 4;
typedef u32 TexelRows[BLOCK_ROWS][HOST_GX_EFB_WIDTH];

inline U8x16 Bytes16(const u32* pu)
{
	U8x16 x;
	std::memcpy(&x, pu, sizeof(x));
	return x;
}

// The two-byte texels of four texel words (their low halves), big-endian.
inline U8x8 Words4(const u32* pu)
{
	const U8x16 x = Bytes16(pu);
	if constexpr (std::endian::native == std::endian::little)
		return __builtin_shufflevector(x, x, 1, 0, 5, 4, 9, 8, 13, 12);
	else
		return __builtin_shufflevector(x, x, 2, 3, 6, 7, 10, 11, 14, 15);
}

// The one-byte texels of eight texel words (their low bytes).
inline U8x8 Bytes8(const u32* pu)
{
	const U8x16 x0 = Bytes16(pu), x1 = Bytes16(pu + 4);
	if constexpr (std::endian::native == std::endian::little)
		return __builtin_shufflevector(x0, x1, 0, 4, 8, 12, 16, 20, 24, 28);
	else
		return __builtin_shufflevector(x0, x1, 3, 7, 11, 15, 19, 23, 27, 31);
}

inline void StorePair(u8* puc, U8x8 x0, U8x8 x1)
{
	const U8x16 x = __builtin_shufflevector(x0, x1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
	std::memcpy(puc, &x, sizeof(x));
}

#if HOST_GX_GATHERS
// Two blocks a step by hand (the compiler's form puts each block together from four 16-byte loads):
// each row's eight texels in one vector, their bytes picked within each 128-bit half, two rows'
// halves paired, then the two blocks' halves exchanged. Answers how many blocks it stored.
__attribute__((target("avx2"))) u32 StoreBlockPairs16(const TexelRows& rxRows, u32 uBlocks, u8* pucBlocks)
{
	// Each texel word's low half, big-endian, into the half's first eight bytes.
	const __m256i xPick = _mm256_setr_epi8(1, 0, 5, 4, 9, 8, 13, 12, -1, -1, -1, -1, -1, -1, -1, -1, 1, 0, 5, 4, 9, 8, 13, 12, -1, -1,
										   -1, -1, -1, -1, -1, -1);
	u32 b = 0;
	for (; b + 2 <= uBlocks; b += 2)
	{
		__m256i axRow[BLOCK_ROWS];
		for (u32 r = 0; r < BLOCK_ROWS; ++r)
			axRow[r] = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&rxRows[r][4 * b])), xPick);
		const __m256i x01 = _mm256_unpacklo_epi64(axRow[0], axRow[1]), x23 = _mm256_unpacklo_epi64(axRow[2], axRow[3]);
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(pucBlocks + 32 * b), _mm256_permute2x128_si256(x01, x23, 0x20));
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(pucBlocks + 32 * b + 32), _mm256_permute2x128_si256(x01, x23, 0x31));
	}
	return b;
}

// The same for the one-byte layout, whose texel words are bytes: each row's sixteen texels packed to
// bytes by two saturating packs (no texel exceeds 255), the packs' order of four-byte groups undone.
__attribute__((target("avx2"))) u32 StoreBlockPairs8(const TexelRows& rxRows, u32 uBlocks, u8* pucBlocks)
{
	const __m256i xOrder = _mm256_setr_epi32(0, 4, 2, 6, 1, 5, 3, 7);
	u32 b = 0;
	for (; b + 2 <= uBlocks; b += 2)
	{
		__m256i axWords[BLOCK_ROWS];
		for (u32 r = 0; r < BLOCK_ROWS; ++r)
			axWords[r] = _mm256_packus_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&rxRows[r][8 * b])),
											 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&rxRows[r][8 * b + 8])));
		const __m256i x01 = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(axWords[0], axWords[1]), xOrder);
		const __m256i x23 = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(axWords[2], axWords[3]), xOrder);
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(pucBlocks + 32 * b), _mm256_permute2x128_si256(x01, x23, 0x20));
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(pucBlocks + 32 * b + 32), _mm256_permute2x128_si256(x01, x23, 0x31));
	}
	return b;
}
#endif

// A block's row of BW texels: the one-byte layout's eight, the two-byte layouts' four.
template <u32 BW> U8x8 BlockRow(const u32* pu)
{
	if constexpr (BW == 8)
		return Bytes8(pu);
	else
		return Words4(pu);
}

template <u32 BW> HOST_GX_SPAN_LOOP void StoreBlocks(const TexelRows& rxRows, u32 uBlocks, u8* __restrict pucBlocks)
{
	u32 b = 0;
#if HOST_GX_GATHERS
	if (Host_GXGathers())
		b = BW == 8 ? StoreBlockPairs8(rxRows, uBlocks, pucBlocks) : StoreBlockPairs16(rxRows, uBlocks, pucBlocks);
#endif
	for (; b < uBlocks; ++b)
	{
		StorePair(pucBlocks + 32 * b, BlockRow<BW>(&rxRows[0][BW * b]), BlockRow<BW>(&rxRows[1][BW * b]));
		StorePair(pucBlocks + 32 * b + 16, BlockRow<BW>(&rxRows[2][BW * b]), BlockRow<BW>(&rxRows[3][BW * b]));
	}
}

typedef void (*StoreBlocksFn)(const TexelRows& rxRows, u32 uBlocks, u8* pucBlocks);

// The frame buffer is read line after line, each line once: the lines some rows ahead are fetched
// while this row is made (the frame buffer is larger than the core's cache, and the copy reads it
// faster than the hardware's own prefetch keeps up with).
constexpr s32 PREFETCH_ROWS = 4;

void PrefetchLines(const Host_GXCopyRect& rxSource, bool bDepth, s32 iFirst, s32 iCount, s32 iLines)
{
	for (s32 i = iFirst; i < iFirst + iCount && i < iLines; ++i)
	{
		const u32* pu = bDepth ? &g_xHostGXEfb.m_aauZ[rxSource.m_iTop + i][rxSource.m_iLeft]
							   : &g_xHostGXEfb.m_aauColour[rxSource.m_iTop + i][rxSource.m_iLeft];
		for (s32 x = 0; x < rxSource.m_iWidth; x += 16)
			__builtin_prefetch(pu + x);
	}
}

typedef void (*StoreRowFn)(const u32* puTexels, s32 y, s32 iWidth, u32 uAcross, u8* pucDest);

StoreRowFn StoreFor(u32 uLayout)
{
	switch (uLayout)
	{
	case GX_TF_I8: return StoreRow<u8, 8, 4, 32>;
	case GX_TF_RGBA8: return StoreRow<u32, 4, 4, 64>;
	default: return StoreRow<u16, 4, 4, 32>;
	}
}

// The whole-block store of a layout; none for RGBA8, whose blocks split each texel in two.
StoreBlocksFn StoreBlocksFor(u32 uLayout)
{
	switch (uLayout)
	{
	case GX_TF_I8: return StoreBlocks<8>;
	case GX_TF_RGBA8: return nullptr;
	default: return StoreBlocks<4>;
	}
}
} // namespace

namespace
{
// The copy's format, texels across and down and the bytes it writes; null format when it writes
// nothing (an unsupported format, reported, or nothing to copy).
struct CopySize
{
	const Format* m_pxFormat = nullptr;
	s32 m_iWidth = 0, m_iHeight = 0;
	u32 m_uBytes = 0;
};

CopySize SizeOf(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource)
{
	const Format* pxFormat = FindFormat(rxRegs.m_ucTexFormat);
	if (!pxFormat)
	{
		OSReport("GX: texture copy format 0x%X is not supported; nothing is copied\n", rxRegs.m_ucTexFormat);
		return {};
	}
	const u32 uShift = rxRegs.m_ucTexMipmap ? 1 : 0;
	const s32 iWidth = std::min<s32>(rxSource.m_iWidth >> uShift, static_cast<s32>(rxRegs.m_uTexDstWidth));
	const s32 iHeight = std::min<s32>(rxSource.m_iHeight >> uShift, static_cast<s32>(rxRegs.m_uTexDstHeight));
	if (iWidth <= 0 || iHeight <= 0)
		return {};
	return {pxFormat, iWidth, iHeight, Host_GXTexLevelBytes(pxFormat->m_uLayout, rxRegs.m_uTexDstWidth, rxRegs.m_uTexDstHeight)};
}
} // namespace

u32 Host_GXTexCopyBytes(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource) { return SizeOf(rxRegs, rxSource).m_uBytes; }

u32 Host_GXTexCopyWrite(const Host_GXCopyRegs& rxRegs, const Host_GXCopyRect& rxSource, u8* pucDest)
{
	const CopySize xSize = SizeOf(rxRegs, rxSource);
	const Format* pxFormat = xSize.m_pxFormat;
	if (!pxFormat)
		return 0;
	Host_GXTexLayout xLayout;
	Host_GXTexFormatLayout(pxFormat->m_uLayout, xLayout);
	const u32 uDstWidth = rxRegs.m_uTexDstWidth, uShift = rxRegs.m_ucTexMipmap ? 1 : 0;
	const s32 iWidth = xSize.m_iWidth, iHeight = xSize.m_iHeight;
	const u32 uBytes = xSize.m_uBytes;
	Host_GXTexCopyTarget axTargets[HOST_GX_COPY_TARGETS];
	const u32 uTargets = Host_GXTexCacheBeginCopy(pucDest, uBytes, pxFormat->m_uLayout, uDstWidth, u32(iWidth), u32(iHeight), axTargets);
	const u32 uAcross = (uDstWidth + xLayout.m_uBlockWidth - 1) / xLayout.m_uBlockWidth;
	const StoreRowFn pfnStore = StoreFor(pxFormat->m_uLayout);
	const StoreBlocksFn pfnStoreBlocks = StoreBlocksFor(pxFormat->m_uLayout);
	const u32 uWholeBlocks = u32(iWidth) / xLayout.m_uBlockWidth;
	const bool bWholeBlocks = pfnStoreBlocks && uWholeBlocks * xLayout.m_uBlockWidth == u32(iWidth);
	u32 auRow[HOST_GX_EFB_WIDTH];
	TexelRows aauTexels;
	const s32 iSourceLines = rxSource.m_iHeight, iLinesPerRow = 1 << uShift;
	for (s32 y0 = 0; y0 < iHeight; y0 += BLOCK_ROWS)
	{
		const s32 iRows = std::min<s32>(BLOCK_ROWS, iHeight - y0);
		for (s32 r = 0; r < iRows; ++r)
		{
			const s32 y = y0 + r;
			PrefetchLines(rxSource, pxFormat->m_bDepth, iLinesPerRow * (y + PREFETCH_ROWS), iLinesPerRow, iSourceLines);
			pxFormat->m_pfnTexels(SourceRow(rxRegs, rxSource, pxFormat->m_bDepth, y, iWidth, auRow), iWidth, aauTexels[r]);
			for (u32 t = 0; t < uTargets; ++t)
			{
				const Host_GXTexCopyTarget& rxT = axTargets[t];
				rxT.m_pfnTexels(aauTexels[r], u32(iWidth), rxT.m_puPalette, rxT.m_uPaletteEntries,
								rxT.m_puTexels + u32(y) * rxT.m_uStride);
			}
		}
		if (bWholeBlocks && iRows == s32(BLOCK_ROWS))
			pfnStoreBlocks(aauTexels, uWholeBlocks, pucDest + static_cast<size_t>(u32(y0) / BLOCK_ROWS) * uAcross * 32);
		else
			for (s32 r = 0; r < iRows; ++r)
				pfnStore(aauTexels[r], y0 + r, iWidth, uAcross, pucDest);
	}
	Host_GXTexCacheEndCopy(axTargets, uTargets);
	return uBytes;
}
