#pragma once
// A span (ours): the pixels of one row of one primitive that the rasteriser covers, with the values
// it interpolated for them, in contiguous arrays. The pixel pipeline takes spans whole, so that every
// stage runs one tight loop over the span with its type dispatch decided before.
#include <bit>

#include "Host/GX/Host_GXState.h"

constexpr int HOST_GX_SPAN_MAX = HOST_GX_EFB_WIDTH;

// The span loops that dominate a full-screen pass are compiled three times where the host allows: for
// AVX-512 (x86-64-v4: its 64-bit integer conversions and compares, masks and twice the registers),
// for AVX2 and for the baseline, the one to run chosen when the program starts. All compute the same
// values (integer arithmetic, and floating point without contraction into fused operations).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HOST_GX_SPAN_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define HOST_GX_SPAN_LOOP
#endif

// The vector unit's gathers, on x86-64 hosts that have AVX2 (found when first asked). The compiler
// leaves loops that gather scalar, so the few that pay for it take them by hand.
#if defined(__x86_64__) && defined(__GNUC__)
#define HOST_GX_GATHERS 1
inline bool Host_GXGathers()
{
	static const bool s_bGathers = __builtin_cpu_supports("avx2");
	return s_bGathers;
}
// The 512-bit unit with its byte and word forms (AVX-512F and BW), which the span loops' hand-written
// 512-bit paths take; the others keep to the 256-bit ones.
inline bool Host_GXHasAvx512()
{
	static const bool s_b512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
	return s_b512;
}
#else
#define HOST_GX_GATHERS 0
#endif

// Loops over arrays that hold HOST_GX_SPAN_MAX values may run on past a span's end to a whole number
// of vector steps (the values past the end are left over from earlier spans, computed and ignored),
// so that short spans (a glyph's) take no scalar remainder.
constexpr s32 HOST_GX_VECTOR_STEP = 16;
static_assert(HOST_GX_SPAN_MAX % HOST_GX_VECTOR_STEP == 0);
inline s32 Host_GXPadded(s32 iCount) { return (iCount + HOST_GX_VECTOR_STEP - 1) & ~(HOST_GX_VECTOR_STEP - 1); }

// What the pixel pipeline reads of a span; the rasteriser fills only these.
constexpr u32 HOST_GX_NEED_COLOUR0 = 1u << 0;
constexpr u32 HOST_GX_NEED_COLOUR1 = 1u << 1;
constexpr u32 HOST_GX_NEED_TEX0 = 1u << 2;	// texture coordinate i: HOST_GX_NEED_TEX0 << i
constexpr u32 HOST_GX_NEED_LOD0 = 1u << 10; // its derivatives: HOST_GX_NEED_LOD0 << i
constexpr u32 HOST_GX_NEED_DEPTH = 1u << 18; // the pixels' depths (a depth test)
constexpr u32 HOST_GX_NEED_PLANAR = 1u << 19; // colour channels planar, in g_aaasHostGXRasColour, not as ARGB
constexpr u32 HOST_GX_NEED_ROWS = 1u << 20;	  // short rows of a primitive may come as one span of rows

// No depth test that the rasteriser may trim spans by (Host_GXPixelDepthCull).
constexpr u32 HOST_GX_DEPTH_CULL_OFF = 0xFF;

// The change of a texture coordinate (s, t) for a step of one pixel along x and along y.
struct Host_GXSpanDerivatives
{
	f32 m_afDsDx[HOST_GX_SPAN_MAX], m_afDtDx[HOST_GX_SPAN_MAX];
	f32 m_afDsDy[HOST_GX_SPAN_MAX], m_afDtDy[HOST_GX_SPAN_MAX];
};

// A depth from its fixed-point value: rounded half up, clamped to 24 bits (the plain form of what
// Host_GXDepthAt computes along a span).
inline u32 Host_GXSpanDepth(s64 iFixed)
{
	const s64 i = (iFixed + 32768) >> 16;
	return static_cast<u32>(i < 0 ? 0 : (i > HOST_GX_Z_MAX ? HOST_GX_Z_MAX : i));
}

// A span's depths from its fixed-point row, the first pixel's value Z and the step dZ, each as
// Host_GXSpanDepth rounds it, in loops that vectorise: the row V + i dV (V = Z + 2^15) splits into
// whole depths and their fractions, V = 2^16 A + a and dV = 2^16 B + b, so that pixel i's depth is
// A + i B + ((a + i b) >> 16) in 32-bit arithmetic wherever that cannot overflow (m_bNarrow; spans
// far steeper than any depth range take the 64-bit row).
struct Host_GXDepthRow
{
	s64 m_iV, m_iDv;
	s32 m_iA, m_iB, m_ia, m_ib;
	bool m_bNarrow;
};

inline Host_GXDepthRow Host_GXDepthRowOf(s64 iZ, s64 iDz)
{
	Host_GXDepthRow xRow;
	xRow.m_iV = iZ + 32768;
	xRow.m_iDv = iDz;
	const s64 iA = xRow.m_iV >> 16, iB = iDz >> 16;
	xRow.m_bNarrow = iA > -(s64(1) << 30) && iA < (s64(1) << 30) && iB > -(s64(1) << 20) && iB < (s64(1) << 20);
	xRow.m_iA = static_cast<s32>(iA);
	xRow.m_iB = static_cast<s32>(iB);
	xRow.m_ia = static_cast<s32>(xRow.m_iV & 0xFFFF);
	xRow.m_ib = static_cast<s32>(iDz & 0xFFFF);
	return xRow;
}

template <bool NARROW> inline u32 Host_GXDepthAt(const Host_GXDepthRow& rxRow, s32 i)
{
	s32 iZ;
	if constexpr (NARROW)
		iZ = rxRow.m_iA + i * rxRow.m_iB + ((rxRow.m_ia + i * rxRow.m_ib) >> 16);
	else
	{
		const s64 iWide = (rxRow.m_iV + i * rxRow.m_iDv) >> 16;
		iZ = static_cast<s32>(iWide < -1 ? -1 : (iWide > HOST_GX_Z_MAX ? HOST_GX_Z_MAX + 1 : iWide));
	}
	return static_cast<u32>(iZ < 0 ? 0 : (iZ > s32(HOST_GX_Z_MAX) ? s32(HOST_GX_Z_MAX) : iZ));
}

// A texture coordinate along a span's row, from the rasteriser's planes: s/w, t/w and q/w at column 0
// of the row and their steps per column. The coordinate at column x is (row + x step) of s/w (t/w)
// divided by that of q/w, in double precision and then rounded to float; where q/w is exactly 1
// along the row (an orthographic projection through 2x4 matrices) the division is left out, which
// changes nothing.
struct Host_GXSpanCoord
{
	f64 m_adRow[3];	 // s/w, t/w, q/w at column 0
	f64 m_adStep[3]; // their change per column
	bool m_bAffine;
	bool m_abSameRows[2]; // s (t) has these row values on every row of the primitive
};

// Component uComp (0 s, 1 t) of a span coordinate at column x.
inline f32 Host_GXSpanCoordAt(const Host_GXSpanCoord& rxCoord, u32 uComp, s32 iX)
{
	const f64 dX = static_cast<f64>(iX);
	const f64 d = rxCoord.m_adRow[uComp] + rxCoord.m_adStep[uComp] * dX;
	return static_cast<f32>(rxCoord.m_bAffine ? d : d / (rxCoord.m_adRow[2] + rxCoord.m_adStep[2] * dX));
}

// Four double, signed and unsigned 64-bit values in vector lanes.
typedef f64 Host_GXF64Lanes __attribute__((vector_size(32)));
typedef s64 Host_GXS64Lanes __attribute__((vector_size(32)));
typedef u64 Host_GXU64Lanes __attribute__((vector_size(32)));

// Rounds to 16 fraction bits, halves up (floor without a library call or a branch; the values stay
// far inside the range of s64): truncation, less one where it cut a negative value up.
inline s64 Host_GXToFixed(f64 d)
{
	const f64 dScaled = d * 65536.0 + 0.5;
	const s64 i = static_cast<s64>(dScaled);
	return i - static_cast<s64>(static_cast<f64>(i) > dScaled);
}

// Host_GXToFixed of four values at once, in vector lanes: where v 2^16 + 1/2 lies within 2^51 of zero,
// its sum with 1.5 2^52 is the nearest whole number exactly, in the bits below the exponent, and one
// less where that rounded up is its floor. rxExact is -1 in those lanes and 0 in the others, whose
// values Host_GXToFixed must give.
__attribute__((always_inline)) inline void Host_GXToFixedLanes(const Host_GXF64Lanes& x, Host_GXS64Lanes& rxFixed, Host_GXS64Lanes& rxExact)
{
	const Host_GXF64Lanes xMagic = Host_GXF64Lanes{} + 0x1.8p52;
	const Host_GXF64Lanes xScaled = x * 65536.0 + 0.5;
	rxExact = (xScaled < 0x1p51) & (xScaled > -0x1p51);
	const Host_GXF64Lanes xSum = xScaled + xMagic;
	// In unsigned arithmetic: the lanes out of range may wrap.
	rxFixed = (Host_GXS64Lanes)((Host_GXU64Lanes)xSum - (Host_GXU64Lanes)xMagic + (Host_GXU64Lanes)((xSum - xMagic) > xScaled));
}

// One row of a span of several rows: its first pixel's column and row, and where its pixels start in
// the span's arrays.
struct Host_GXSpanRow
{
	s32 m_iX, m_iY, m_iStart, m_iCount;
};
constexpr s32 HOST_GX_SPAN_ROWS = 128;

// The colour channels of the span being drawn as 16-bit arrays (red, green, blue, alpha; 0..255), where
// its draw asked for them so (HOST_GX_NEED_PLANAR): the span evaluator reads them in place, with
// nothing packed or unpacked. They hold the values of a whole number of vector steps
// (Host_GXPadded), those past the span's end computed and ignored.
extern s16 g_aaasHostGXRasColour[HOST_GX_NUM_COLOUR_CHANNELS][4][HOST_GX_SPAN_MAX];

struct Host_GXSpan
{
	s32 m_iX, m_iY, m_iCount;
	// 0: one row, at (m_iX, m_iY). Else the rows of one primitive (HOST_GX_NEED_ROWS) whose pixels lie
	// one row after the other in the arrays (m_iCount of them in all), each row's coordinates given per
	// pixel (never as rows).
	s32 m_iRows;
	Host_GXSpanRow m_axRows[HOST_GX_SPAN_ROWS];
	u32 m_auZ[HOST_GX_SPAN_MAX];										// 24-bit depth
	u32 m_aauColour[HOST_GX_NUM_COLOUR_CHANNELS][HOST_GX_SPAN_MAX];	// channel outputs, ARGB
	bool m_bPlanarColours; // the channel outputs are in g_aaasHostGXRasColour instead
	u32 m_uFlatColours; // bit c: colour channel c is one colour over the whole span
	// Bit c: channel c, planar and flat, holds its colour in the first vector step of its arrays only;
	// the span evaluator fills the rest where its stages read them (a span whose samples are stored
	// as they stand reads only the first).
	u32 m_uFlatFirstStep = 0;
	// Texture coordinates: from the rasteriser as rows (m_bCoordRows), which the span evaluator reads;
	// as normalised values per pixel where the reference path or a level of detail needs them, or
	// where a span was made without a rasteriser.
	bool m_bCoordRows;
	Host_GXSpanCoord m_axCoordRows[HOST_GX_NUM_TEXCOORDS];
	f32 m_aafS[HOST_GX_NUM_TEXCOORDS][HOST_GX_SPAN_MAX];
	f32 m_aafT[HOST_GX_NUM_TEXCOORDS][HOST_GX_SPAN_MAX];
	Host_GXSpanDerivatives m_axDerivatives[HOST_GX_NUM_TEXCOORDS];
};
