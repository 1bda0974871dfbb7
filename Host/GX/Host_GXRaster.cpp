#include "Host/GX/Host_GXRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Host/GX/Host_GXSpan.h"
#if HOST_GX_GATHERS
// The 512-bit intrinsics' headers start some results from undefined values, which the compiler
// takes for uninitialised uses once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include "Host/GX/Host_GXFlatSpan.h"
#include "Host/GX/Host_GXRasterReference.h"

namespace
{

// Vector lanes: the same arithmetic as the scalar code, lane by lane.
typedef Host_GXF64Lanes F64x4;
typedef Host_GXU64Lanes U64x4;
typedef Host_GXS64Lanes S64x4;
typedef f64 F64x8 __attribute__((vector_size(64)));
typedef f32 F32x4 __attribute__((vector_size(16)));
typedef u8 U8x16 __attribute__((vector_size(16)));
typedef s32 S32x8 __attribute__((vector_size(32)));
typedef s32 S32x4 __attribute__((vector_size(16)));
typedef s32 S32x2 __attribute__((vector_size(8)));
typedef u32 U32x4 __attribute__((vector_size(16)));

// The planes of a triangle's attributes as arrays in groups of four, so that a row's values of all of
// them come from one loop: the red, green, blue and alpha of each colour channel the draw needs, then
// a group for each texture coordinate it needs (s/w, t/w, q/w and a fourth lane), the depth in the
// first of these (a group of its own where there is no coordinate), the other fourth lanes zeros.
constexpr u32 PLANES_PADDED = 4 * HOST_GX_NUM_COLOUR_CHANNELS + 4 * HOST_GX_NUM_TEXCOORDS;

struct Setup
{
	const Host_GXVertex* m_apxV[3];
	Host_GXEdge m_axEdges[3];
	u32 m_uNeed;						// what the planes are set up for
	u64 m_uShape;						// the shape's number, counted from the start
	bool m_bPlanes;						// the planes and flat colours are set up
	u32 m_uPlanes;						// how many planes, whole groups of four
	u32 m_uComponents;					// colour components: four a channel the draw needs, from plane 0 on
	u32 m_uZ;							// the depth's plane: the fourth lane of the group after them
	u8 m_aucChannelAt[HOST_GX_NUM_COLOUR_CHANNELS]; // the plane of a needed channel's red
	u8 m_aucCoordAt[HOST_GX_NUM_TEXCOORDS];			// the plane of a needed coordinate's s/w
	bool m_abFlat[HOST_GX_NUM_COLOUR_CHANNELS];		// the channel's three vertices agree
	u32 m_auFlat[HOST_GX_NUM_COLOUR_CHANNELS];		// the ARGB of a flat channel
	alignas(32) f64 m_adBase[PLANES_PADDED];		// value at the centre of pixel (0, 0)
	alignas(32) f64 m_adDx[PLANES_PADDED], m_adDy[PLANES_PADDED];
	alignas(32) s64 m_aiStep[PLANES_PADDED]; // the components' and depth's steps per pixel in 16.16 (and others')
	// How its spans go on (SPANS_*), found at its first span with the planes. For spans of rows, what
	// every row reads of the planes, found once: the coordinates in order (their numbers; the k-th
	// one's planes follow the colours' at 4 k), bit k where the k-th one's q/w is 1 everywhere (its rows
	// divide by nothing), the needed channels that are one colour (bit c), and the depth's steps to
	// the first eight pixels of a row.
	u8 m_ucSpans;
	u8 m_ucRowCoords;
	u8 m_aucRowCoord[HOST_GX_NUM_TEXCOORDS];
	u32 m_uAffine;
	u32 m_uFlatChannels;
	alignas(64) s64 m_aiZLanes[8];
	F64x4 m_xInvW; // 1 / w of vertices 0 to 2 (and 1), where the draw needs coordinates
};

constexpr u8 SPANS_UNKNOWN = 0, SPANS_FLAT = 1, SPANS_ROWS = 2, SPANS_ALONE = 3;

s64 FloorDiv(s64 iNum, s64 iDen) // iDen > 0
{
	const s64 q = iNum / iDen;
	return (iNum % iDen != 0 && iNum < 0) ? q - 1 : q;
}

// Division by 16 rounding down is the arithmetic shift; up, the shift of the negation.
s64 FloorDiv16(s64 iNum) { return iNum >> 4; }
s64 CeilDiv16(s64 iNum) { return -(-iNum >> 4); }

// Walks one edge's bound down the rows without a division per row: for an edge whose inside lies to
// the right (A > 0) the bound is the first pixel inside, ceil(-B(y) / A); to the left (A < 0) the
// last, floor(B(y) / -A); B grows by 16 dx a row, so quotient and remainder step exactly.
struct EdgeWalk
{
	s64 m_iQ, m_iR;	  // bound and remainder (0 <= r < divisor)
	s64 m_iDq, m_iDr; // their steps per row
	s64 m_iDivisor;
	s64 m_iB, m_iDB;  // horizontal edges: the edge value and its step per row
	s32 m_iSide;	  // +1 left bound, -1 right bound, 0 horizontal
};

EdgeWalk StartWalk(const Host_GXEdge& rxEdge, s64 y)
{
	EdgeWalk xWalk{};
	const s64 iB = rxEdge.m_iB0 + 16 * rxEdge.m_iDx * y, iDB = 16 * rxEdge.m_iDx;
	xWalk.m_iSide = rxEdge.m_iA > 0 ? 1 : (rxEdge.m_iA < 0 ? -1 : 0);
	xWalk.m_iB = iB;
	xWalk.m_iDB = iDB;
	xWalk.m_iDivisor = INT64_MAX;
	if (xWalk.m_iSide == 0)
		return xWalk;
	// Left bound: floor((A - 1 - B) / A); right bound: floor(B / -A). Both numerators step by -+dB.
	const s64 iDivisor = xWalk.m_iSide > 0 ? rxEdge.m_iA : -rxEdge.m_iA;
	const s64 iNum = xWalk.m_iSide > 0 ? iDivisor - 1 - iB : iB, iDNum = xWalk.m_iSide > 0 ? -iDB : iDB;
	xWalk.m_iDivisor = iDivisor;
	xWalk.m_iQ = FloorDiv(iNum, iDivisor);
	xWalk.m_iR = iNum - xWalk.m_iQ * iDivisor;
	xWalk.m_iDq = FloorDiv(iDNum, iDivisor);
	xWalk.m_iDr = iDNum - xWalk.m_iDq * iDivisor;
	return xWalk;
}

// Horizontal edges have a divisor that no remainder reaches, so one branch-free step serves all.
void StepWalk(EdgeWalk& rxWalk)
{
	rxWalk.m_iB += rxWalk.m_iDB;
	rxWalk.m_iQ += rxWalk.m_iDq;
	rxWalk.m_iR += rxWalk.m_iDr;
	const s64 iCarry = rxWalk.m_iR >= rxWalk.m_iDivisor;
	rxWalk.m_iR -= iCarry * rxWalk.m_iDivisor;
	rxWalk.m_iQ += iCarry;
}

// A triangle's pixel-space geometry as its planes are solved with it, held in registers: the set-up's
// own fields are stored into between its groups, and the compiler (with no strict aliasing) loaded
// them again after every store.
struct Geometry
{
	f64 m_dE1x, m_dE1y, m_dE2x, m_dE2y, m_dDet;
	f64 m_dX, m_dY; // from vertex 0 to the centre of pixel (0, 0)
};

// A group of four attributes' planes: values at the centre of pixel (0, 0) and steps along x and y.
struct GroupPlanes
{
	F64x4 m_xBase, m_xDx, m_xDy;
};

// The planes of a group of four attributes from their values at the three vertices, in vector lanes,
// stored at plane p (a multiple of four) and given back. The values come in registers and the planes
// go out whole: put together in memory lane by lane and read back four at a time, they waited on
// those stores; what is found from them next takes them from the registers, not the stores.
__attribute__((always_inline)) inline GroupPlanes SolveGroup(Setup& rxSetup, const Geometry& rxGeometry, const F64x4& x0, const F64x4& x1,
															  const F64x4& x2, u32 p)
{
	const f64 dE1x = rxGeometry.m_dE1x, dE1y = rxGeometry.m_dE1y, dE2x = rxGeometry.m_dE2x, dE2y = rxGeometry.m_dE2y;
	const F64x4 xA1 = x1 - x0, xA2 = x2 - x0;
	// Both steps in one division of eight lanes (one instruction where the vector unit has them).
	const F64x8 xSteps = __builtin_shufflevector(xA1 * dE2y - xA2 * dE1y, xA2 * dE1x - xA1 * dE2x, 0, 1, 2, 3, 4, 5, 6, 7) / rxGeometry.m_dDet;
	const F64x4 xDx = __builtin_shufflevector(xSteps, xSteps, 0, 1, 2, 3), xDy = __builtin_shufflevector(xSteps, xSteps, 4, 5, 6, 7);
	const GroupPlanes xPlanes{x0 + xDx * rxGeometry.m_dX + xDy * rxGeometry.m_dY, xDx, xDy};
	*reinterpret_cast<F64x4*>(&rxSetup.m_adBase[p]) = xPlanes.m_xBase;
	*reinterpret_cast<F64x4*>(&rxSetup.m_adDx[p]) = xDx;
	*reinterpret_cast<F64x4*>(&rxSetup.m_adDy[p]) = xDy;
	return xPlanes;
}

// The steps per pixel in 16.16 of a group's steps xDx (Host_GXToFixed, four lanes at once), stored at
// plane p and in rxStep, of the lanes of uLanes (bit k: lane k) that are read; the others' are
// whatever the lanes give.
__attribute__((always_inline)) inline void GroupSteps(Setup& rxSetup, const F64x4& xDx, u32 p, u32 uLanes, S64x4& rxStep)
{
	S64x4& xStep = rxStep;
	S64x4 xExact;
	Host_GXToFixedLanes(xDx, xStep, xExact);
	if (!(xExact[0] & xExact[1] & xExact[2] & xExact[3]))
		for (u32 k = 0; k < 4; ++k)
			xStep[k] = xExact[k] || !((uLanes >> k) & 1) ? xStep[k] : Host_GXToFixed(xDx[k]);
	*reinterpret_cast<S64x4*>(rxSetup.m_aiStep + p) = xStep;
}

// Fixed-point values with 16 fraction bits (Host_GXSpan.h).
s64 ToFixed(f64 d) { return Host_GXToFixed(d); }

u32 WordOf(const u8* puc)
{
	u32 u;
	std::memcpy(&u, puc, 4);
	return u;
}

// RGBA bytes as ARGB: alpha where it lies in the little-endian word, red, green and blue reversed.
u32 ARGBOf(const u8* puc)
{
	static_assert(std::endian::native == std::endian::little);
	const u32 u = WordOf(puc);
	return (u & 0xFF000000u) | (__builtin_bswap32(u) >> 8);
}

// The depth's steps to the first eight pixels of a row, 0 to 7 steps, from its step iStep.
__attribute__((always_inline)) inline void SetDepthLanes(Setup& rxSetup, s64 iStep)
{
	const S64x4 xStep = S64x4{} + iStep, xTwo = xStep + xStep;
	const S64x4 xFirst = (xStep & S64x4{0, -1, 0, -1}) + (xTwo & S64x4{0, 0, -1, -1});
	*reinterpret_cast<S64x4*>(rxSetup.m_aiZLanes) = xFirst;
	*reinterpret_cast<S64x4*>(rxSetup.m_aiZLanes + 4) = xFirst + (xTwo + xTwo);
}

// The vertices' pixel-space positions, found with the planes and not with the edges: a thin triangle
// between pixel centres needs none.
__attribute__((always_inline)) inline Geometry GeometryOf(const Host_GXVertex* const apxV[3])
{
	Geometry xGeometry;
	const f64 dX0 = apxV[0]->m_iX / 16.0, dY0 = apxV[0]->m_iY / 16.0;
	xGeometry.m_dE1x = apxV[1]->m_iX / 16.0 - dX0;
	xGeometry.m_dE1y = apxV[1]->m_iY / 16.0 - dY0;
	xGeometry.m_dE2x = apxV[2]->m_iX / 16.0 - dX0;
	xGeometry.m_dE2y = apxV[2]->m_iY / 16.0 - dY0;
	xGeometry.m_dDet = xGeometry.m_dE1x * xGeometry.m_dE2y - xGeometry.m_dE2x * xGeometry.m_dE1y;
	xGeometry.m_dX = 0.5 - dX0;
	xGeometry.m_dY = 0.5 - dY0;
	return xGeometry;
}

// Where each needed colour channel's four planes go, and which channels are one colour at all three
// vertices; answers the planes the channels take.
__attribute__((always_inline)) inline u32 PlaceChannels(Setup& rxSetup, const Host_GXVertex* const apxV[3], u32 uNeed)
{
	u32 n = 0;
	u32 uFlatChannels = 0;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
	{
		rxSetup.m_abFlat[c] = false;
		rxSetup.m_auFlat[c] = 0;
	}
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
		if (uNeed & (HOST_GX_NEED_COLOUR0 << c))
		{
			const u8 *puc0 = apxV[0]->m_aaucChan[c], *puc1 = apxV[1]->m_aaucChan[c], *puc2 = apxV[2]->m_aaucChan[c];
			const bool bFlat = WordOf(puc0) == WordOf(puc1) && WordOf(puc0) == WordOf(puc2);
			rxSetup.m_abFlat[c] = bFlat;
			uFlatChannels |= u32(bFlat) << c;
			rxSetup.m_auFlat[c] = ARGBOf(puc0);
			rxSetup.m_aucChannelAt[c] = static_cast<u8>(n);
			n += 4;
		}
	rxSetup.m_uFlatChannels = uFlatChannels;
	rxSetup.m_uComponents = n;
	rxSetup.m_uZ = n + 3;
	return n;
}

// The colour channels' planes, a channel's four components in one group.
__attribute__((always_inline)) inline void SolveChannels(Setup& rxSetup, const Geometry& rxGeometry, const Host_GXVertex* const apxV[3], u32 uNeed)
{
	const u32 uFlatChannels = rxSetup.m_uFlatChannels;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
		if (uNeed & (HOST_GX_NEED_COLOUR0 << c))
		{
			F64x4 axValues[3];
			for (u32 v = 0; v < 3; ++v)
			{
				const U8x16 xBytes = (U8x16)(U32x4{WordOf(apxV[v]->m_aaucChan[c]), 0, 0, 0}), xZero = {};
				const U8x16 xWords = __builtin_shufflevector(xBytes, xZero, 0, 16, 16, 16, 1, 16, 16, 16, 2, 16, 16, 16, 3, 16, 16, 16);
				axValues[v] = __builtin_convertvector((S32x4)xWords, F64x4);
			}
			const u32 p = rxSetup.m_aucChannelAt[c];
			// A channel whose three vertices agree: its values and no steps, which solving gives too (the
			// steps are zeros divided by the area, which no plane reads by its sign, and the values plus
			// zeros are the values), without the division.
			if ((uFlatChannels >> c) & 1)
			{
				*reinterpret_cast<F64x4*>(&rxSetup.m_adBase[p]) = axValues[0];
				*reinterpret_cast<F64x4*>(&rxSetup.m_adDx[p]) = F64x4{};
				*reinterpret_cast<F64x4*>(&rxSetup.m_adDy[p]) = F64x4{};
				*reinterpret_cast<S64x4*>(&rxSetup.m_aiStep[p]) = S64x4{};
				continue;
			}
			const GroupPlanes xPlanes = SolveGroup(rxSetup, rxGeometry, axValues[0], axValues[1], axValues[2], p);
			S64x4 xSteps;
			GroupSteps(rxSetup, xPlanes.m_xDx, p, 15, xSteps);
		}
}

// The coordinates' groups from plane n on: s/w, t/w and q/w of each in the lanes of one product (the
// three reciprocals in one division), the depth in the first group's fourth lane.
__attribute__((always_inline)) inline void SolveCoords(Setup& rxSetup, const Geometry& rxGeometry, const Host_GXVertex* const apxV[3],
													   const F64x4 (&axZ)[3], u32 uCoords, u32 n)
{
	const F64x4 xInvW = rxSetup.m_xInvW;
	const U32x4 xThree = {~0u, ~0u, ~0u, 0};
	F64x4 axFourth[3] = {axZ[0], axZ[1], axZ[2]}; // the fourth lanes: the depth in the first group, zeros after
	u32 uAffine = 0, uRowCoords = 0;
	for (bool bFirst = true; uCoords; uCoords &= uCoords - 1, bFirst = false)
	{
		const u32 t = static_cast<u32>(std::countr_zero(uCoords));
		rxSetup.m_aucCoordAt[t] = static_cast<u8>(n);
		F64x4 axCoord[3];
		for (u32 v = 0; v < 3; ++v)
		{
			F32x4 xF; // s, t, q and the float after them, cleared
			std::memcpy(&xF, apxV[v]->m_aafCoord[t], sizeof(xF));
			xF = (F32x4)((U32x4)xF & xThree);
			axCoord[v] = __builtin_shufflevector(__builtin_convertvector(xF, F64x4) * xInvW[v], axFourth[v], 0, 1, 2, 7);
			axFourth[v] = F64x4{};
		}
		const GroupPlanes xPlanes = SolveGroup(rxSetup, rxGeometry, axCoord[0], axCoord[1], axCoord[2], n);
		if (bFirst)
		{
			S64x4 xSteps;
			GroupSteps(rxSetup, xPlanes.m_xDx, n, 8, xSteps);
			SetDepthLanes(rxSetup, xSteps[3]);
		}
		// q/w of 1 at every pixel: its rows take no division (Host_GXSpanCoord::m_bAffine on every row).
		const bool bAffine = xPlanes.m_xDx[2] == 0.0 && xPlanes.m_xDy[2] == 0.0 && xPlanes.m_xBase[2] == 1.0;
		uAffine |= u32(bAffine) << uRowCoords;
		rxSetup.m_aucRowCoord[uRowCoords++] = static_cast<u8>(t);
		n += 4;
	}
	rxSetup.m_uAffine = uAffine;
	rxSetup.m_ucRowCoords = static_cast<u8>(uRowCoords);
	rxSetup.m_uPlanes = n;
}

// A flat channel's planes come out exactly flat (zero steps, its value everywhere), so every path
// may read them as planes. What the rows of a span of rows read of the planes is found with them.
HOST_GX_SPAN_LOOP void SetupPlanes(Setup& rxSetup, s32 iFlatChannel)
{
	const u32 uNeed = rxSetup.m_uNeed;
	rxSetup.m_bPlanes = true;
	const Host_GXVertex* const apxV[3] = {rxSetup.m_apxV[0], rxSetup.m_apxV[1], rxSetup.m_apxV[2]};
	const Geometry xGeometry = GeometryOf(apxV);
	const u32 n = PlaceChannels(rxSetup, apxV, uNeed);
	// Every span of a shape whose flat-span channel is one colour is a flat span, which reads only the
	// depth's plane: the others are left unset.
	if (iFlatChannel >= 0 && (uNeed & (HOST_GX_NEED_COLOUR0 << iFlatChannel)) && ((rxSetup.m_uFlatChannels >> iFlatChannel) & 1))
	{
		const u32 z = n + 3;
		const f64 d0 = apxV[0]->m_dZ, dA1 = apxV[1]->m_dZ - d0, dA2 = apxV[2]->m_dZ - d0;
		const f64 dDx = (dA1 * xGeometry.m_dE2y - dA2 * xGeometry.m_dE1y) / xGeometry.m_dDet;
		const f64 dDy = (dA2 * xGeometry.m_dE1x - dA1 * xGeometry.m_dE2x) / xGeometry.m_dDet;
		rxSetup.m_adBase[z] = d0 + dDx * xGeometry.m_dX + dDy * xGeometry.m_dY;
		rxSetup.m_adDx[z] = dDx;
		rxSetup.m_adDy[z] = dDy;
		rxSetup.m_aiStep[z] = ToFixed(dDx);
		rxSetup.m_uPlanes = z + 1;
		return;
	}
	SolveChannels(rxSetup, xGeometry, apxV, uNeed);
	const F64x4 axZ[3] = {F64x4{0, 0, 0, apxV[0]->m_dZ}, F64x4{0, 0, 0, apxV[1]->m_dZ}, F64x4{0, 0, 0, apxV[2]->m_dZ}};
	const u32 uCoords = (uNeed / HOST_GX_NEED_TEX0) & 0xFF;
	if (uCoords)
		return SolveCoords(rxSetup, xGeometry, apxV, axZ, uCoords, n);
	// No coordinates: the depth's group alone.
	const GroupPlanes xPlanes = SolveGroup(rxSetup, xGeometry, axZ[0], axZ[1], axZ[2], n);
	S64x4 xSteps;
	GroupSteps(rxSetup, xPlanes.m_xDx, n, 8, xSteps);
	SetDepthLanes(rxSetup, xSteps[3]);
	rxSetup.m_uAffine = 0;
	rxSetup.m_ucRowCoords = 0;
	rxSetup.m_uPlanes = n + 4;
}

// The fixed-point value of plane p (depth or a colour component) at pixel x0 of row y: the row's
// value at column 0 plus x0 steps.
s64 SpanStart(const Setup& rxSetup, u32 p, s64 x0, s64 y)
{
	return ToFixed(rxSetup.m_adBase[p] + rxSetup.m_adDy[p] * static_cast<f64>(y)) + rxSetup.m_aiStep[p] * x0;
}

s64 RoundClamp(s64 iFixed, s64 iMax)
{
	const s64 i = (iFixed + 32768) >> 16;
	return i < 0 ? 0 : (i > iMax ? iMax : i);
}

HOST_GX_SPAN_LOOP void FillU32(u32 uValue, s32 iCount, u32* __restrict puOut)
{
	for (s32 i = 0; i < iCount; ++i)
		puOut[i] = uValue;
}

template <bool NARROW> HOST_GX_SPAN_LOOP void Depths(const Host_GXDepthRow& rxRow, s32 iCount, u32* __restrict puZ)
{
	for (s32 i = 0; i < iCount; ++i)
		puZ[i] = Host_GXDepthAt<NARROW>(rxRow, i);
}

// The depths of the iCount pixels of row y from column x on. A row whose first and last depths are
// the same has that depth throughout, since the depths rounded and clamped from a linear row never
// turn back: it is filled (a sky box's rows, all at the far plane, are such).
void FillDepth(const Setup& rxSetup, s32 iX, s32 iY, s32 iCount, u32* puZ)
{
	const Host_GXDepthRow xRow = Host_GXDepthRowOf(SpanStart(rxSetup, rxSetup.m_uZ, iX, iY), rxSetup.m_aiStep[rxSetup.m_uZ]);
	if (iCount <= 0)
		return;
	const u32 uFirst = xRow.m_bNarrow ? Host_GXDepthAt<true>(xRow, 0) : Host_GXDepthAt<false>(xRow, 0);
	const u32 uLast = xRow.m_bNarrow ? Host_GXDepthAt<true>(xRow, iCount - 1) : Host_GXDepthAt<false>(xRow, iCount - 1);
	if (uFirst == uLast)
		return FillU32(uFirst, iCount, puZ);
	xRow.m_bNarrow ? Depths<true>(xRow, iCount, puZ) : Depths<false>(xRow, iCount, puZ);
}

// A fixed-point colour value whose rounding stays exact in 32-bit arithmetic.
bool Narrow(s64 iFixed) { return iFixed > -(s64(1) << 30) && iFixed < (s64(1) << 30); }

// The ARGB words of a span whose colour values, linear along it, are narrow at both ends (so at every
// pixel): value i of a component is start + i step in 32 bits, rounded and clamped as RoundClamp does,
// in a loop that vectorises.
HOST_GX_SPAN_LOOP void ColourRow(const s64* aiStart, const s64* aiStep, s32 iCount, u32* __restrict puColour)
{
	const u32 uR = u32(aiStart[0]), uG = u32(aiStart[1]), uB = u32(aiStart[2]), uA = u32(aiStart[3]);
	const u32 uDr = u32(aiStep[0]), uDg = u32(aiStep[1]), uDb = u32(aiStep[2]), uDa = u32(aiStep[3]);
	auto Component = [](u32 uStart, u32 uStep, s32 i) {
		const s32 iValue = static_cast<s32>(uStart + u32(i) * uStep + 32768u) >> 16;
		return static_cast<u32>(iValue < 0 ? 0 : (iValue > 255 ? 255 : iValue));
	};
	for (s32 i = 0; i < iCount; ++i)
		puColour[i] = (Component(uA, uDa, i) << 24) | (Component(uR, uDr, i) << 16) | (Component(uG, uDg, i) << 8) | Component(uB, uDb, i);
}

// A channel's four components at the first of iCount pixels of row y from column x on and their
// steps, fixed point; whether they are narrow at both ends of the run (so at every pixel).
bool ColourStarts(const Setup& rxSetup, u32 uChannel, s32 iX, s32 iY, s32 iCount, s64* aiValue, s64* aiStep)
{
	bool bNarrow = true;
	for (u32 k = 0; k < 4; ++k)
	{
		const u32 p = rxSetup.m_aucChannelAt[uChannel] + k;
		aiStep[k] = rxSetup.m_aiStep[p];
		aiValue[k] = SpanStart(rxSetup, p, iX, iY);
		bNarrow &= Narrow(aiValue[k]) & Narrow(aiValue[k] + aiStep[k] * (iCount - 1));
	}
	return bNarrow;
}

// A channel whose three vertices agree is one colour (its planes are exactly flat): a plain fill.
void FillColour(const Setup& rxSetup, u32 uChannel, Host_GXSpan& rxSpan)
{
	static const u32 s_auShift[4] = {16, 8, 0, 24}; // R, G, B, A into ARGB
	u32* puColour = rxSpan.m_aauColour[uChannel];
	const s32 iCount = rxSpan.m_iCount;
	if (rxSetup.m_abFlat[uChannel])
	{
		const u32 uFlat = rxSetup.m_auFlat[uChannel];
		for (s32 i = 0; i < iCount; ++i)
			puColour[i] = uFlat;
		return;
	}
	s64 aiValue[4], aiStep[4];
	if (ColourStarts(rxSetup, uChannel, rxSpan.m_iX, rxSpan.m_iY, iCount, aiValue, aiStep))
		return ColourRow(aiValue, aiStep, iCount, puColour);
	for (s32 i = 0; i < iCount; ++i)
	{
		u32 uARGB = 0;
		for (u32 k = 0; k < 4; ++k)
		{
			uARGB |= static_cast<u32>(RoundClamp(aiValue[k], 255)) << s_auShift[k];
			aiValue[k] += aiStep[k];
		}
		puColour[i] = uARGB;
	}
}

// The planar form of ColourRow: each component into its own array, over iCount values, a whole number
// of vector steps.
inline s16 PlanarComponent(u32 uStart, u32 uStep, s32 i)
{
	const s32 iValue = static_cast<s32>(uStart + u32(i) * uStep + 32768u) >> 16;
	return static_cast<s16>(iValue < 0 ? 0 : (iValue > 255 ? 255 : iValue));
}

HOST_GX_SPAN_LOOP void PlanarRow(const s64* aiStart, const s64* aiStep, s32 iCount, s16* const* apsOut)
{
	const u32 uR = u32(aiStart[0]), uG = u32(aiStart[1]), uB = u32(aiStart[2]), uA = u32(aiStart[3]);
	const u32 uDr = u32(aiStep[0]), uDg = u32(aiStep[1]), uDb = u32(aiStep[2]), uDa = u32(aiStep[3]);
	const auto Component = PlanarComponent;
	s16 *__restrict psR = apsOut[0], *__restrict psG = apsOut[1], *__restrict psB = apsOut[2], *__restrict psA = apsOut[3];
	for (s32 iStep = 0; iStep < iCount; iStep += HOST_GX_VECTOR_STEP)
		for (s32 i = iStep; i < iStep + HOST_GX_VECTOR_STEP; ++i)
		{
			psR[i] = Component(uR, uDr, i);
			psG[i] = Component(uG, uDg, i);
			psB[i] = Component(uB, uDb, i);
			psA[i] = Component(uA, uDa, i);
		}
}

HOST_GX_SPAN_LOOP void FillS16(s16 sValue, s32 iCount, s16* __restrict psOut)
{
	for (s32 i = 0; i < iCount; ++i)
		psOut[i] = sValue;
}

// A channel's colours of a span, as FillColour finds them, planar, into g_aaasHostGXRasColour over
// whole vector steps (values past the span's end wrap around 32 bits harmlessly: they are ignored).
void FillPlanarColour(const Setup& rxSetup, u32 uChannel, s32 iX, s32 iY, s32 iCount)
{
	s16* apsOut[4];
	for (u32 k = 0; k < 4; ++k)
		apsOut[k] = g_aaasHostGXRasColour[uChannel][k];
	const s32 iPadded = Host_GXPadded(iCount);
	if (rxSetup.m_abFlat[uChannel]) // the first vector step (Host_GXSpan::m_uFlatFirstStep)
	{
		const u8* puc = rxSetup.m_apxV[0]->m_aaucChan[uChannel];
		for (u32 k = 0; k < 4; ++k)
			FillS16(static_cast<s16>(puc[k]), HOST_GX_VECTOR_STEP, apsOut[k]);
		return;
	}
	s64 aiValue[4], aiStep[4];
	if (ColourStarts(rxSetup, uChannel, iX, iY, iCount, aiValue, aiStep))
		return PlanarRow(aiValue, aiStep, iPadded, apsOut);
	for (s32 i = 0; i < iPadded; ++i)
		for (u32 k = 0; k < 4; ++k)
		{
			apsOut[k][i] = static_cast<s16>(RoundClamp(aiValue[k], 255));
			aiValue[k] += aiStep[k];
		}
}

// The coordinate's row: s/w, t/w and q/w at column 0 of row y and their steps. Where q/w is exactly 1
// everywhere (an orthographic projection with 2x4 texture matrices) the division by it changes
// nothing and is skipped.
void CoordRow(const Setup& rxSetup, u32 uCoord, s32 iY, Host_GXSpanCoord& rxCoord)
{
	const u32 p = rxSetup.m_aucCoordAt[uCoord];
	const f64 dY = static_cast<f64>(iY);
	for (u32 k = 0; k < 3; ++k)
	{
		rxCoord.m_adRow[k] = rxSetup.m_adBase[p + k] + rxSetup.m_adDy[p + k] * dY;
		rxCoord.m_adStep[k] = rxSetup.m_adDx[p + k];
	}
	rxCoord.m_bAffine = rxCoord.m_adStep[2] == 0.0 && rxCoord.m_adRow[2] == 1.0;
	rxCoord.m_abSameRows[0] = rxSetup.m_adDy[p] == 0.0;
	rxCoord.m_abSameRows[1] = rxSetup.m_adDy[p + 1] == 0.0;
}

__attribute__((always_inline)) inline void StoreF32x4(f32* pf, const F64x4& x)
{
	const F32x4 xF = __builtin_convertvector(x, F32x4);
	std::memcpy(pf, &xF, sizeof(xF));
}

// The normalised coordinates of iCount pixels of a row from column x on, four at a time in vector
// lanes (past the row's end within the arrays: a span of rows leaves room), each lane dividing as
// Host_GXSpanCoordAt does (two divisions a lane cost less than one and a test of the result on both).
// pdRow holds s/w, t/w and q/w at column 0 of the row, pdStep their steps along it; bAffine says that
// q/w is 1 along the row (Host_GXSpanCoord::m_bAffine; a division by 1 that is left out changes
// nothing).
__attribute__((always_inline)) inline void RowCoords(const f64* pdRow, const f64* pdStep, bool bAffine, s32 iX, s32 iCount,
													 f32* __restrict pfS, f32* __restrict pfT)
{
	const F64x4 xLanes = {0.0, 1.0, 2.0, 3.0};
	if (bAffine)
	{
		for (s32 i = 0; i < iCount; i += 4)
		{
			const F64x4 xX = static_cast<f64>(iX + i) + xLanes;
			StoreF32x4(pfS + i, pdRow[0] + pdStep[0] * xX);
			StoreF32x4(pfT + i, pdRow[1] + pdStep[1] * xX);
		}
		return;
	}
	// The divider takes time by the lanes it divides, used or not: the last one or two pixels of a row
	// (most rows of a small triangle have no more) divide only their own lanes.
	typedef f64 F64x2 __attribute__((vector_size(16)));
	typedef f32 F32x2 __attribute__((vector_size(8)));
	const s32 iTail = iCount & 3;
	if (iTail == 1 || iTail == 2)
	{
		const s32 i = iCount - iTail;
		const f64 dX = static_cast<f64>(iX + i);
		if (iTail == 1)
		{
			const F64x2 xQ = F64x2{} + (pdRow[2] + pdStep[2] * dX);
			const F64x2 xQuotients = F64x2{pdRow[0] + pdStep[0] * dX, pdRow[1] + pdStep[1] * dX} / xQ;
			pfS[i] = static_cast<f32>(xQuotients[0]);
			pfT[i] = static_cast<f32>(xQuotients[1]);
		}
		else
		{
			const F64x2 xX = dX + F64x2{0.0, 1.0};
			const F64x2 xQ = pdRow[2] + pdStep[2] * xX;
			const F64x4 xQuotients = __builtin_shufflevector(pdRow[0] + pdStep[0] * xX, pdRow[1] + pdStep[1] * xX, 0, 1, 2, 3) /
									 __builtin_shufflevector(xQ, xQ, 0, 1, 0, 1);
			const F32x2 xS = __builtin_convertvector(__builtin_shufflevector(xQuotients, xQuotients, 0, 1), F32x2);
			const F32x2 xT = __builtin_convertvector(__builtin_shufflevector(xQuotients, xQuotients, 2, 3), F32x2);
			std::memcpy(pfS + i, &xS, sizeof(xS));
			std::memcpy(pfT + i, &xT, sizeof(xT));
		}
		iCount = i;
	}
	for (s32 i = 0; i < iCount; i += 4)
	{
		const F64x4 xX = static_cast<f64>(iX + i) + xLanes;
		const F64x4 xQ = pdRow[2] + pdStep[2] * xX;
		// Both quotients in one division of eight lanes (one instruction where the vector unit has them).
		const F64x8 xST = __builtin_shufflevector(pdRow[0] + pdStep[0] * xX, pdRow[1] + pdStep[1] * xX, 0, 1, 2, 3, 4, 5, 6, 7);
		const F64x8 xQuotients = xST / __builtin_shufflevector(xQ, xQ, 0, 1, 2, 3, 0, 1, 2, 3);
		StoreF32x4(pfS + i, __builtin_shufflevector(xQuotients, xQuotients, 0, 1, 2, 3));
		StoreF32x4(pfT + i, __builtin_shufflevector(xQuotients, xQuotients, 4, 5, 6, 7));
	}
}

// The normalised coordinates of the span's pixels.
HOST_GX_SPAN_LOOP void FillTexCoords(u32 uCoord, Host_GXSpan& rxSpan)
{
	const Host_GXSpanCoord& rxCoord = rxSpan.m_axCoordRows[uCoord];
	f32* pfS = rxSpan.m_aafS[uCoord];
	f32* pfT = rxSpan.m_aafT[uCoord];
	for (s32 i = 0; i < rxSpan.m_iCount; ++i)
	{
		pfS[i] = Host_GXSpanCoordAt(rxCoord, 0, rxSpan.m_iX + i);
		pfT[i] = Host_GXSpanCoordAt(rxCoord, 1, rxSpan.m_iX + i);
	}
}

// d(S/Q) = (dS - s dQ) / Q along x and y, from the planes of S = s/w, T = t/w and Q = q/w.
void FillDerivatives(const Setup& rxSetup, u32 uCoord, Host_GXSpan& rxSpan)
{
	const u32 p = rxSetup.m_aucCoordAt[uCoord];
	const f64 *pdDx = rxSetup.m_adDx + p, *pdDy = rxSetup.m_adDy + p;
	Host_GXSpanDerivatives& rxD = rxSpan.m_axDerivatives[uCoord];
	const f64 dY = static_cast<f64>(rxSpan.m_iY);
	const f64 dRowQ = rxSetup.m_adBase[p + 2] + pdDy[2] * dY;
	for (s32 i = 0; i < rxSpan.m_iCount; ++i)
	{
		const f64 dQ = dRowQ + pdDx[2] * static_cast<f64>(rxSpan.m_iX + i);
		const f64 dS = rxSpan.m_aafS[uCoord][i], dT = rxSpan.m_aafT[uCoord][i];
		rxD.m_afDsDx[i] = static_cast<f32>((pdDx[0] - dS * pdDx[2]) / dQ);
		rxD.m_afDtDx[i] = static_cast<f32>((pdDx[1] - dT * pdDx[2]) / dQ);
		rxD.m_afDsDy[i] = static_cast<f32>((pdDy[0] - dS * pdDy[2]) / dQ);
		rxD.m_afDtDy[i] = static_cast<f32>((pdDy[1] - dT * pdDy[2]) / dQ);
	}
}

// Coordinates go to the span as rows; per pixel only where the reference path or a level of detail
// reads them. The depths are filled unless bDepths says they are there.
void FillSpan(const Setup& rxSetup, const Host_GXRasterTarget& rxTarget, Host_GXSpan& rxSpan, bool bDepths)
{
	const u32 uNeed = rxTarget.m_uNeed;
	if ((uNeed & HOST_GX_NEED_DEPTH) && !bDepths)
		FillDepth(rxSetup, rxSpan.m_iX, rxSpan.m_iY, rxSpan.m_iCount, rxSpan.m_auZ);
	rxSpan.m_uFlatColours = 0;
	rxSpan.m_bPlanarColours = (uNeed & HOST_GX_NEED_PLANAR) != 0;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
		if (uNeed & (HOST_GX_NEED_COLOUR0 << c))
		{
			rxSpan.m_bPlanarColours ? FillPlanarColour(rxSetup, c, rxSpan.m_iX, rxSpan.m_iY, rxSpan.m_iCount)
									: FillColour(rxSetup, c, rxSpan);
			rxSpan.m_uFlatColours |= u32(rxSetup.m_abFlat[c]) << c;
		}
	rxSpan.m_uFlatFirstStep = rxSpan.m_bPlanarColours ? rxSpan.m_uFlatColours : 0;
	const u32 uLods = (uNeed / HOST_GX_NEED_LOD0) & 0xFF;
	rxSpan.m_bCoordRows = true;
	for (u32 uCoords = (uNeed / HOST_GX_NEED_TEX0) & 0xFF; uCoords; uCoords &= uCoords - 1)
	{
		const u32 uCoord = static_cast<u32>(std::countr_zero(uCoords));
		CoordRow(rxSetup, uCoord, rxSpan.m_iY, rxSpan.m_axCoordRows[uCoord]);
		if (rxTarget.m_bReference || (uLods & (1u << uCoord)))
			FillTexCoords(uCoord, rxSpan);
	}
	for (u32 uCoords = uLods; uCoords; uCoords &= uCoords - 1)
		FillDerivatives(rxSetup, static_cast<u32>(std::countr_zero(uCoords)), rxSpan);
}

Host_GXSpan s_xSpan;

// Short rows of a draw's shapes gathered into one span of rows (where the draw takes them,
// HOST_GX_NEED_ROWS), so that the pixel stage runs once for them all; rows longer than this go alone.
// The span goes on when it is full, before any other span or write of the frame buffer, and at the
// end of the draw (Host_GXRasterFlush): the pixel stage writes its rows in order, so a later shape's
// pixels still meet an earlier one's depths.
constexpr s32 ROWS_RUN_MAX = 32;
constexpr s64 SMALL_START = s64(1) << 29, SMALL_STEP = s64(1) << 19; // rows' colours taken in 32 bits throughout
Host_GXSpan s_xRows;
u64 s_uRowsShape = 0; // the number of the shape whose row came last
u32 s_auRowsFlat[HOST_GX_NUM_COLOUR_CHANNELS]; // the ARGB of the channels one colour in every shape so far

// The components of a run of pixels, LANES at once, pixel by pixel: start + i step (+ 2^15 to round)
// in 32 bits as PlanarComponent has it, reached by adding the step (the same modulo 2^32).
typedef u32 Lanes4 __attribute__((vector_size(16)));
typedef s32 SignedLanes4 __attribute__((vector_size(16)));
typedef u32 Lanes8 __attribute__((vector_size(32)));
typedef s32 SignedLanes8 __attribute__((vector_size(32)));
template <u32 LANES> struct LanesOf;
template <> struct LanesOf<4>
{
	typedef Lanes4 Unsigned;
	typedef SignedLanes4 Signed;
};
template <> struct LanesOf<8>
{
	typedef Lanes8 Unsigned;
	typedef SignedLanes8 Signed;
};

// The N components of a run of pixels (into arrays HOST_GX_SPAN_MAX apart) at once, pixel by pixel,
// from their 32-bit starts (with 2^15 added to round) and steps.
template <u32 N>
__attribute__((always_inline)) inline void ComponentLanes(typename LanesOf<N>::Unsigned xValue, typename LanesOf<N>::Unsigned xStep, s32 iCount,
														   s16* psOut)
{
	typedef typename LanesOf<N>::Signed SignedLanes;
	const SignedLanes xZero = {}, xMax = xZero + 255;
	for (s32 i = 0; i < iCount; ++i, xValue += xStep)
	{
		SignedLanes xComponent = reinterpret_cast<const SignedLanes&>(xValue) >> 16;
		xComponent = xComponent < xZero ? xZero : xComponent;
		xComponent = xComponent > xMax ? xMax : xComponent;
		for (u32 k = 0; k < N; ++k)
			psOut[k * HOST_GX_SPAN_MAX + i] = static_cast<s16>(xComponent[k]);
	}
}

// The low 32 bits of N 64-bit values, four to a group.
template <u32 N> __attribute__((always_inline)) inline void LowHalves(const S64x4* ax, typename LanesOf<N>::Unsigned& rx)
{
	if constexpr (N == 4)
		rx = __builtin_convertvector(ax[0], U32x4);
	else
		rx = __builtin_shufflevector(__builtin_convertvector(ax[0], U32x4), __builtin_convertvector(ax[1], U32x4), 0, 1, 2, 3, 4, 5, 6, 7);
}

// The colours of iCount pixels of a row from column x on, the N components the spans read, planar,
// from index iStart on, as FillPlanarColour finds them, from the row's values at column 0 (in short
// loops: rows of a span of rows are short). The components' fixed-point starts come four at a time
// in vector lanes (Host_GXToFixedLanes).
template <u32 N> __attribute__((always_inline)) inline void RowColours(const Setup& rxSetup, const f64* adRow, s32 iX, s32 iCount, s16* psOut)
{
	constexpr u32 G = N / 4;
	S64x4 axValue[G], axStep[G];
	S64x4 xAll = ~S64x4{};
	for (u32 g = 0; g < G; ++g)
	{
		S64x4 xExact;
		Host_GXToFixedLanes(*reinterpret_cast<const F64x4*>(adRow + 4 * g), axValue[g], xExact);
		xAll &= xExact;
		axStep[g] = *reinterpret_cast<const S64x4*>(rxSetup.m_aiStep + 4 * g);
	}
	if (!(xAll[0] & xAll[1] & xAll[2] & xAll[3]))
		for (u32 k = 0; k < N; ++k)
			axValue[k / 4][k % 4] = ToFixed(adRow[k]);
	// Starts within 2^29 and steps within 2^19 stay within 2^30 over the first 2^10 columns, where the
	// values at column x come from 32-bit starts and steps as well, with no 64-bit products.
	static_assert(HOST_GX_SPAN_MAX + ROWS_RUN_MAX <= 1024);
	S64x4 xSmall = S64x4{} - s64(u32(iX) < u32(HOST_GX_SPAN_MAX));
	for (u32 g = 0; g < G; ++g)
		xSmall &= (axValue[g] > -SMALL_START) & (axValue[g] < SMALL_START) & (axStep[g] > -SMALL_STEP) & (axStep[g] < SMALL_STEP);
	typename LanesOf<N>::Unsigned xValue, xStep;
	if (xSmall[0] & xSmall[1] & xSmall[2] & xSmall[3])
	{
		LowHalves<N>(axValue, xValue);
		LowHalves<N>(axStep, xStep);
		return ComponentLanes<N>(xValue + xStep * u32(iX) + 32768u, xStep, iCount, psOut);
	}
	S64x4 xNarrow = ~S64x4{};
	constexpr s64 NARROW = s64(1) << 30;
	for (u32 g = 0; g < G; ++g)
	{
		axValue[g] += axStep[g] * s64(iX);
		const S64x4 xEnd = axValue[g] + axStep[g] * s64(iCount - 1);
		xNarrow &= (axValue[g] > -NARROW) & (axValue[g] < NARROW) & (xEnd > -NARROW) & (xEnd < NARROW);
	}
	if (xNarrow[0] & xNarrow[1] & xNarrow[2] & xNarrow[3])
	{
		LowHalves<N>(axValue, xValue);
		LowHalves<N>(axStep, xStep);
		return ComponentLanes<N>(xValue + 32768u, xStep, iCount, psOut);
	}
	for (u32 k = 0; k < N; ++k)
		for (s32 i = 0; i < iCount; ++i)
			psOut[k * HOST_GX_SPAN_MAX + i] = static_cast<s16>(RoundClamp(axValue[k / 4][k % 4] + axStep[k / 4][k % 4] * i, 255));
}

// The depths of iCount pixels of a row from column x on, as Host_GXSpanDepth rounds them, from the
// depth's fixed-point value at column 0 of the row: V + i dV in 64-bit lanes (no row of a span of rows
// comes near their range), MAX at most at a time (four or eight; more in steps of eight).
template <s32 MAX> struct DepthLanes
{
	typedef s64 Wide __attribute__((vector_size(64)));
	typedef u32 Narrow __attribute__((vector_size(32)));
};
template <> struct DepthLanes<4>
{
	typedef s64 Wide __attribute__((vector_size(32)));
	typedef u32 Narrow __attribute__((vector_size(16)));
};

template <s32 MAX> __attribute__((always_inline)) inline void RowDepths(const Setup& rxSetup, s64 iRowZ, s32 iX, s32 iCount, u32* puZ)
{
	typedef typename DepthLanes<MAX <= 4 ? 4 : 8>::Wide S64xN;
	typedef typename DepthLanes<MAX <= 4 ? 4 : 8>::Narrow U32xN;
	constexpr s32 LANES = MAX <= 4 ? 4 : 8;
	const s64 iStep = rxSetup.m_aiStep[rxSetup.m_uZ];
	S64xN xV;
	std::memcpy(&xV, rxSetup.m_aiZLanes, sizeof(xV));
	xV += iRowZ + iStep * iX + 32768;
	for (s32 i = 0; i < iCount; i += LANES)
	{
		S64xN xZ = xV >> 16;
		xZ = xZ < 0 ? S64xN{} : xZ;
		xZ = xZ > s64(HOST_GX_Z_MAX) ? S64xN{} + s64(HOST_GX_Z_MAX) : xZ;
		const U32xN xOut = __builtin_convertvector(xZ, U32xN);
		std::memcpy(puZ + i, &xOut, sizeof(xOut));
		if constexpr (MAX <= LANES)
			break;
		xV += iStep * LANES;
	}
}

// A span of rows' channels are one colour where each is in every shape of it, the same colour: a
// shape's first row there (or the span's) keeps those of its own that are.
inline void ShapeFlatColours(const Setup& rxSetup, Host_GXSpan& rxSpan)
{
	u32 uFlat = rxSetup.m_uFlatChannels;
	if (rxSpan.m_iRows)
	{
		uFlat &= rxSpan.m_uFlatColours;
		for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
			uFlat &= ~(u32(s_auRowsFlat[c] != rxSetup.m_auFlat[c]) << c);
	}
	rxSpan.m_uFlatColours = uFlat;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
		s_auRowsFlat[c] = rxSetup.m_auFlat[c];
	s_uRowsShape = rxSetup.m_uShape;
}

// A short row's colours (a narrow box's, at most eight pixels), the C components the spans read,
// planar, pixel by pixel: each component's fixed-point value at the row's first pixel in 64-bit lanes,
// rounded and clamped as RoundClamp does, then the next pixel's by a step.
template <u32 C> __attribute__((always_inline)) inline void ShortRowColours(const Setup& rxSetup, const f64* adRow, s32 iX, s32 iCount, s16* psOut)
{
	for (u32 g = 0; g < C / 4; ++g)
	{
		S64x4 xValue, xExact;
		Host_GXToFixedLanes(*reinterpret_cast<const F64x4*>(adRow + 4 * g), xValue, xExact);
		if (!(xExact[0] & xExact[1] & xExact[2] & xExact[3]))
			for (u32 k = 0; k < 4; ++k)
				xValue[k] = ToFixed(adRow[4 * g + k]);
		const S64x4 xStep = *reinterpret_cast<const S64x4*>(rxSetup.m_aiStep + 4 * g);
		xValue += xStep * s64(iX) + 32768;
		s16* ps = psOut + 4 * g * HOST_GX_SPAN_MAX;
		for (s32 i = 0; i < iCount; ++i, xValue += xStep)
		{
			S64x4 xComponent = xValue >> 16;
			xComponent = xComponent < 0 ? S64x4{} : xComponent;
			xComponent = xComponent > 255 ? S64x4{} + 255 : xComponent;
			for (u32 k = 0; k < 4; ++k)
				ps[k * HOST_GX_SPAN_MAX + i] = static_cast<s16>(xComponent[k]);
		}
	}
}

// What the rows of a shape of a known layout (T coordinates) read of the coordinates' planes, spread
// once over the lanes of their divisions: with T 1, s of four pixels then t of them; with T 2, s0 of
// two pixels, then t0, s1 and t1 of them (each array's two values side by side). Each lane's value at column 0 of row y is its base plus y
// times its change a row, as the row finds it; the q/w lanes divide those of s and t.
struct CoordLanes
{
	F64x8 m_xBase, m_xDy, m_xStep, m_xBaseQ, m_xDyQ, m_xStepQ, m_xLanes;
	bool m_bDivide; // some coordinate's q/w is not 1 everywhere
};

template <u32 T> __attribute__((always_inline)) inline void SpreadCoordLanes(const Setup& rxSetup, CoordLanes& rxLanes)
{
	static_assert(T == 1 || T == 2);
	const u32 p0 = rxSetup.m_uComponents, p1 = p0 + 4 * (T - 1);
	const f64* apdPlanes[3] = {rxSetup.m_adBase, rxSetup.m_adDy, rxSetup.m_adDx};
	F64x8* apxOut[3] = {&rxLanes.m_xBase, &rxLanes.m_xDy, &rxLanes.m_xStep};
	F64x8* apxOutQ[3] = {&rxLanes.m_xBaseQ, &rxLanes.m_xDyQ, &rxLanes.m_xStepQ};
	for (u32 k = 0; k < 3; ++k)
	{
		const F64x4 x0 = *reinterpret_cast<const F64x4*>(apdPlanes[k] + p0), x1 = *reinterpret_cast<const F64x4*>(apdPlanes[k] + p1);
		if constexpr (T == 1)
		{
			*apxOut[k] = __builtin_shufflevector(x0, x0, 0, 0, 0, 0, 1, 1, 1, 1);
			*apxOutQ[k] = __builtin_shufflevector(x0, x0, 2, 2, 2, 2, 2, 2, 2, 2);
		}
		else
		{
			*apxOut[k] = __builtin_shufflevector(x0, x1, 0, 0, 1, 1, 4, 4, 5, 5);
			*apxOutQ[k] = __builtin_shufflevector(x0, x1, 2, 2, 2, 2, 6, 6, 6, 6);
		}
	}
	rxLanes.m_xLanes = T == 1 ? F64x8{0, 1, 2, 3, 0, 1, 2, 3} : F64x8{0, 1, 0, 1, 0, 1, 0, 1};
	rxLanes.m_bDivide = rxSetup.m_uAffine != (1u << T) - 1;
}

// A short row's T coordinates at row y, several pixels at a time: each one's s/w, t/w and q/w at the
// pixel (as RowCoords finds them) and their quotients in one division of eight lanes, four pixels' of
// one coordinate or two pixels' of two (the divider takes as long for eight lanes as for two or four),
// where a coordinate whose q/w is 1 everywhere divides by exactly 1 and so changes nothing; where
// every one's is, none divides. A row's last step may run past its end (a span of rows leaves room).
template <u32 T>
__attribute__((always_inline)) inline void ShortRowCoords(const CoordLanes& rxLanes, f64 dY, s32 iX, s32 iCount, f32* const* apfS,
														  f32* const* apfT)
{
	typedef f32 F32x8 __attribute__((vector_size(32)));
	constexpr s32 PIXELS = T == 1 ? 4 : 2; // a step's
	const F64x8 xRows = rxLanes.m_xBase + rxLanes.m_xDy * dY, xRowsQ = rxLanes.m_xBaseQ + rxLanes.m_xDyQ * dY;
	for (s32 i = 0; i < iCount; i += PIXELS)
	{
		const F64x8 xX = static_cast<f64>(iX + i) + rxLanes.m_xLanes;
		F64x8 xQuotients = xRows + rxLanes.m_xStep * xX;
		if (rxLanes.m_bDivide)
			xQuotients /= xRowsQ + rxLanes.m_xStepQ * xX;
		const F32x8 xF = __builtin_convertvector(xQuotients, F32x8);
		if constexpr (T == 1)
		{
			std::memcpy(apfS[0] + i, &xF, 4 * sizeof(f32));
			std::memcpy(apfT[0] + i, reinterpret_cast<const f32*>(&xF) + 4, 4 * sizeof(f32));
		}
		else
		{
			const f32* pf = reinterpret_cast<const f32*>(&xF);
			std::memcpy(apfS[0] + i, pf, 2 * sizeof(f32));
			std::memcpy(apfT[0] + i, pf + 2, 2 * sizeof(f32));
			std::memcpy(apfS[1] + i, pf + 4, 2 * sizeof(f32));
			std::memcpy(apfT[1] + i, pf + 6, 2 * sizeof(f32));
		}
	}
}

// Adds a row to the span of rows: depths, planar colours and coordinates per pixel, from every
// plane's value at column 0 of the row, found in one loop. The shape's layout (C colour components,
// T coordinates; -1: the set-up's, found as the row runs) and a row's most pixels (MAX) are fixed
// where a row's loops are compiled for them: rows are short, and a short row's loops over its
// channels and coordinates and their tests cost as much as its values.
template <int C, int T, s32 MAX>
__attribute__((always_inline)) inline void AddRow(const Setup& rxSetup, const CoordLanes& rxLanes, s32 iX, s32 iY, s32 iCount)
{
	Host_GXSpan& rxSpan = s_xRows;
	const s32 iStart = rxSpan.m_iCount;
	const u32 uComponents = C >= 0 ? u32(C) : rxSetup.m_uComponents;
	const u32 uCoords = T >= 0 ? u32(T) : rxSetup.m_ucRowCoords;
	// A known layout's coordinates come from their lanes (rxLanes), and the depth alone from its group.
	const u32 uGroups = uComponents / 4 + (T > 0 ? 0 : uCoords ? uCoords : 1);
	alignas(32) f64 adRow[PLANES_PADDED];
	const f64 dY = static_cast<f64>(iY);
	for (u32 g = 0; g < uGroups; ++g)
		*reinterpret_cast<F64x4*>(&adRow[4 * g]) =
			*reinterpret_cast<const F64x4*>(&rxSetup.m_adBase[4 * g]) + *reinterpret_cast<const F64x4*>(&rxSetup.m_adDy[4 * g]) * dY;
	const u32 z = rxSetup.m_uZ;
	if (rxSetup.m_uNeed & HOST_GX_NEED_DEPTH)
		RowDepths<MAX>(rxSetup, ToFixed(T > 0 ? rxSetup.m_adBase[z] + rxSetup.m_adDy[z] * dY : adRow[z]), iX, iCount, rxSpan.m_auZ + iStart);
	if (!rxSpan.m_iRows || s_uRowsShape != rxSetup.m_uShape)
		ShapeFlatColours(rxSetup, rxSpan);
	// The needed channels' components lie one after the other from the first needed channel's red on.
	s16* psColours = g_aaasHostGXRasColour[(rxSetup.m_uNeed & HOST_GX_NEED_COLOUR0) ? 0 : 1][0] + iStart;
	if constexpr (MAX <= 8 && C > 0)
		ShortRowColours<C>(rxSetup, adRow, iX, iCount, psColours);
	else if (uComponents == 4)
		RowColours<4>(rxSetup, adRow, iX, iCount, psColours);
	else if (uComponents == 4 * HOST_GX_NUM_COLOUR_CHANNELS)
		RowColours<4 * HOST_GX_NUM_COLOUR_CHANNELS>(rxSetup, adRow, iX, iCount, psColours);
	if constexpr (T > 0)
	{
		f32* apfS[T];
		f32* apfT[T];
		for (u32 k = 0; k < T; ++k)
		{
			apfS[k] = rxSpan.m_aafS[rxSetup.m_aucRowCoord[k]] + iStart;
			apfT[k] = rxSpan.m_aafT[rxSetup.m_aucRowCoord[k]] + iStart;
		}
		ShortRowCoords<T>(rxLanes, dY, iX, iCount, apfS, apfT);
	}
	else
		for (u32 k = 0; k < uCoords; ++k)
		{
			const u32 p = uComponents + 4 * k, uCoord = rxSetup.m_aucRowCoord[k];
			RowCoords(adRow + p, rxSetup.m_adDx + p, (rxSetup.m_uAffine >> k) & 1, iX, iCount, rxSpan.m_aafS[uCoord] + iStart,
					  rxSpan.m_aafT[uCoord] + iStart);
		}
	rxSpan.m_axRows[rxSpan.m_iRows++] = Host_GXSpanRow{iX, iY, iStart, iCount};
	rxSpan.m_iCount += iCount;
}

// Sends the rows gathered so far on as one span.
void FlushRows(const Host_GXRasterTarget& rxTarget)
{
	Host_GXSpan& rxSpan = s_xRows;
	if (!rxSpan.m_iRows)
		return;
	rxSpan.m_iX = rxSpan.m_axRows[0].m_iX;
	rxSpan.m_iY = rxSpan.m_axRows[0].m_iY;
	rxSpan.m_bPlanarColours = true;
	rxSpan.m_bCoordRows = false;
	rxTarget.m_pfnSpan(rxSpan);
	rxSpan.m_iRows = 0;
	rxSpan.m_iCount = 0;
}
} // namespace

s16 g_aaasHostGXRasColour[HOST_GX_NUM_COLOUR_CHANNELS][4][HOST_GX_SPAN_MAX];

namespace
{

// A flat span carries its depth row and colour, not its pixels' values.
void EmitFlatSpan(const Setup& rxSetup, const Host_GXRasterTarget& rxTarget, s64 y, s64 iLeft, s64 iRight)
{
	Host_GXFlatSpan xSpan;
	xSpan.m_iX = static_cast<s32>(iLeft);
	xSpan.m_iY = static_cast<s32>(y);
	xSpan.m_iCount = static_cast<s32>(iRight - iLeft + 1);
	xSpan.m_iDz = rxSetup.m_aiStep[rxSetup.m_uZ];
	xSpan.m_iZ = SpanStart(rxSetup, rxSetup.m_uZ, iLeft, y);
	xSpan.m_uColour = rxSetup.m_auFlat[rxTarget.m_iFlatChannel];
	Host_GXWriteFlatSpan(xSpan, rxTarget.m_uFlatZ);
}

// The rows of a shape that cover a pixel centre, from the top: the k-th is row m_aiY[k], its pixels
// from column m_aiLeft[k] on, m_aiCount[k] of them. The coverage loops add every row and count only
// those that cover a pixel, with no branch a row (where a shape's rows are few, whether the next one is
// empty is hard to foresee).
struct Rows
{
	s32 m_iCount;
	s32 m_aiY[HOST_GX_EFB_HEIGHT], m_aiLeft[HOST_GX_EFB_HEIGHT], m_aiCount[HOST_GX_EFB_HEIGHT];

	void Add(s32 y, s32 iLeft, s32 iCount)
	{
		m_aiY[m_iCount] = y;
		m_aiLeft[m_iCount] = iLeft;
		m_aiCount[m_iCount] = iCount;
		m_iCount += iCount > 0;
	}
};

// How the shape's spans go on, found once at its first span (with the planes, unless the shape set
// them up before).
void PrepareSpans(Setup& rxSetup, const Host_GXRasterTarget& rxTarget)
{
	if (!rxSetup.m_bPlanes)
		SetupPlanes(rxSetup, rxTarget.m_iFlatChannel);
	const u32 uNeed = rxSetup.m_uNeed;
	if (rxTarget.m_iFlatChannel >= 0 && rxSetup.m_abFlat[rxTarget.m_iFlatChannel])
	{
		rxSetup.m_ucSpans = SPANS_FLAT;
		return;
	}
	rxSetup.m_ucSpans = (uNeed & HOST_GX_NEED_ROWS) ? SPANS_ROWS : SPANS_ALONE;
}

// A depth test (GXCompare: its bits pass less, equal and greater) against the frame buffer's depths.
struct DepthTest
{
	u32 m_uLess, m_uEqual, m_uGreater;
	explicit DepthTest(u32 uFunc) : m_uLess(uFunc & 1), m_uEqual((uFunc >> 1) & 1), m_uGreater((uFunc >> 2) & 1) {}
	u32 Passes(u32 uZ, u32 uBuffer) const { return (u32(uZ < uBuffer) & m_uLess) | (u32(uZ == uBuffer) & m_uEqual) | (u32(uZ > uBuffer) & m_uGreater); }
	// Whether each of eight depths passes, depth k's as bit k, by four lanes at a time.
	u32 Passes8(const u32* puZ, const u32* puBuffer) const
	{
		const U32x4 xLess = U32x4{} - m_uLess, xEqual = U32x4{} - m_uEqual, xGreater = U32x4{} - m_uGreater;
		u32 uBits = 0;
		for (u32 h = 0; h < 2; ++h)
		{
			U32x4 xZ, xBuffer;
			std::memcpy(&xZ, puZ + 4 * h, sizeof(xZ));
			std::memcpy(&xBuffer, puBuffer + 4 * h, sizeof(xBuffer));
			const U32x4 xPass = (U32x4(xZ < xBuffer) & xLess) | (U32x4(xZ == xBuffer) & xEqual) | (U32x4(xZ > xBuffer) & xGreater);
#if defined(__SSE2__)
			uBits |= u32(_mm_movemask_ps(__m128(xPass))) << (4 * h);
#else
			for (u32 k = 0; k < 4; ++k)
				uBits |= (xPass[k] & 1) << (4 * h + k);
#endif
		}
		return uBits;
	}
};

// The pixels [riFirst, riEnd) of iCount from the first to the last whose depths pass uFunc against
// the frame buffer's from puBuffer on; an empty run where none does. Each end is searched from its
// side, eight depths a step, so that a span whose ends pass reads little of the frame buffer here.
#if HOST_GX_GATHERS
// DepthPassRun with the 512-bit unit: sixteen depths a step in one compare of the function's (CMP, an
// unsigned _MM_CMPINT_ predicate), the last step of each end masked to the pixels left.
template <int CMP> __attribute__((target("avx512f"), always_inline)) inline u32 Passes16(const u32* puZ, const u32* puBuffer, s32 n)
{
	const __mmask16 uIn = n >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << n) - 1);
	return u32(_mm512_mask_cmp_epu32_mask(uIn, _mm512_maskz_loadu_epi32(uIn, puZ), _mm512_maskz_loadu_epi32(uIn, puBuffer), CMP));
}

template <int CMP>
__attribute__((target("avx512f"))) void DepthPassRun16(const u32* puZ, const u32* puBuffer, s32 iCount, s32& riFirst, s32& riEnd)
{
	constexpr auto Passes = Passes16<CMP>;
	s32 i = 0;
	for (; i < iCount; i += 16)
		if (const u32 u = Passes(puZ + i, puBuffer + i, iCount - i))
		{
			i += std::countr_zero(u);
			break;
		}
	i = std::min(i, iCount);
	s32 e = iCount;
	while (e > i)
	{
		const s32 iStart = std::max(e - 16, i);
		if (const u32 u = Passes(puZ + iStart, puBuffer + iStart, e - iStart))
		{
			e = iStart + 32 - std::countl_zero(u);
			break;
		}
		e = iStart;
	}
	riFirst = i;
	riEnd = e;
}
#endif

void DepthPassRun(u32 uFunc, const u32* puZ, const u32* puBuffer, s32 iCount, s32& riFirst, s32& riEnd)
{
#if HOST_GX_GATHERS
	if (Host_GXHasAvx512())
	{
		typedef void (*RunFn)(const u32*, const u32*, s32, s32&, s32&);
		// By the function's bits (greater, equal, less): never (predicate 3, false), less, equal, less or
		// equal, greater, not equal, greater or equal, always (predicate 7, true).
		static const RunFn s_apfnRuns[8] = {DepthPassRun16<3>,			   DepthPassRun16<_MM_CMPINT_LT>,  DepthPassRun16<_MM_CMPINT_EQ>,
											DepthPassRun16<_MM_CMPINT_LE>, DepthPassRun16<_MM_CMPINT_NLE>, DepthPassRun16<_MM_CMPINT_NE>,
											DepthPassRun16<_MM_CMPINT_NLT>, DepthPassRun16<7>};
		return s_apfnRuns[uFunc & 7](puZ, puBuffer, iCount, riFirst, riEnd);
	}
#endif
	const DepthTest xTest(uFunc);
	s32 i = 0;
	for (; i + 8 <= iCount; i += 8)
		if (const u32 u = xTest.Passes8(puZ + i, puBuffer + i))
		{
			i += std::countr_zero(u);
			break;
		}
	while (i < iCount && !xTest.Passes(puZ[i], puBuffer[i]))
		++i;
	s32 e = iCount;
	for (; e - 8 >= i; e -= 8)
		if (const u32 u = xTest.Passes8(puZ + e - 8, puBuffer + e - 8))
		{
			e -= std::countl_zero(u) - 24;
			break;
		}
	while (e > i && !xTest.Passes(puZ[e - 1], puBuffer[e - 1]))
		--e;
	riFirst = i;
	riEnd = e;
}

// A span alone: its pixels' values in the span's arrays, straight on to the pixel stage. Where the
// draw's depth test lets it (m_uDepthCull), the pixels before the first and after the last that pass
// it are left out, and a span where none passes goes nowhere: they would change nothing, and their
// stages (texture samples, as a sky box's behind the level's ground) need not run. Every value of
// the span depends only on its pixel's column, not on where the span begins.
void EmitAlone(const Setup& rxSetup, const Host_GXRasterTarget& rxTarget, s32 y, s32 iLeft, s32 iCount)
{
	if (s_xRows.m_iRows) // the span writes the planar colours the rows hold, and follows them
		FlushRows(rxTarget);
	const bool bCull = rxTarget.m_uDepthCull != HOST_GX_DEPTH_CULL_OFF && (rxTarget.m_uNeed & HOST_GX_NEED_DEPTH);
	if (bCull)
	{
		u32* puZ = s_xSpan.m_auZ;
		// The depths under the span a row further down, asked of the cache for the shape's next spans:
		// a long span's search reads its row of the frame buffer's depths, seldom in the core's cache.
		if (y + 2 < HOST_GX_EFB_HEIGHT)
			for (s32 i = 0; i < iCount; i += 16)
				__builtin_prefetch(&g_xHostGXEfb.m_aauZ[y + 2][iLeft + i]);
		FillDepth(rxSetup, iLeft, y, iCount, puZ);
		s32 iFirst, iEnd;
		DepthPassRun(rxTarget.m_uDepthCull, puZ, &g_xHostGXEfb.m_aauZ[y][iLeft], iCount, iFirst, iEnd);
		if (iFirst == iEnd)
			return;
		if (iFirst)
			std::memmove(puZ, puZ + iFirst, static_cast<size_t>(iEnd - iFirst) * sizeof(u32));
		iLeft += iFirst;
		iCount = iEnd - iFirst;
	}
	s_xSpan.m_iX = iLeft;
	s_xSpan.m_iY = y;
	s_xSpan.m_iCount = iCount;
	FillSpan(rxSetup, rxTarget, s_xSpan, bCull);
	rxTarget.m_pfnSpan(s_xSpan);
}

// The spans of a shape's rows, where the draw takes spans of rows: short rows are added to the span
// of rows, longer ones (where the shape's rows may be longer than MAX) go alone. The loops over the
// rows are compiled for each common layout (AddRow).
template <int C, int T, s32 MAX>
HOST_GX_SPAN_LOOP void SpansOfRows(const Setup& rxSetup, const Host_GXRasterTarget& rxTarget, const Rows& rxRows)
{
	constexpr s32 ROW_MAX = MAX < ROWS_RUN_MAX ? MAX : ROWS_RUN_MAX;
	CoordLanes xLanes;
	if constexpr (T > 0)
		SpreadCoordLanes<T>(rxSetup, xLanes);
	for (s32 k = 0; k < rxRows.m_iCount; ++k)
	{
		const s32 y = rxRows.m_aiY[k], iLeft = rxRows.m_aiLeft[k], iCount = rxRows.m_aiCount[k];
		if (MAX > ROWS_RUN_MAX && iCount > ROWS_RUN_MAX)
		{
			EmitAlone(rxSetup, rxTarget, y, iLeft, iCount);
			continue;
		}
		if (s_xRows.m_iRows == HOST_GX_SPAN_ROWS || s_xRows.m_iCount + iCount + HOST_GX_VECTOR_STEP > HOST_GX_SPAN_MAX)
			FlushRows(rxTarget);
		AddRow<C, T, ROW_MAX>(rxSetup, xLanes, iLeft, y, iCount);
	}
}

// Sends on the spans of a shape's rows. Its planes are set up here, where a row covers a pixel
// centre: a thin triangle between pixel centres needs none.
template <s32 MAX> __attribute__((always_inline)) inline void EmitRows(Setup& rxSetup, const Host_GXRasterTarget& rxTarget, const Rows& rxRows)
{
	if (!rxRows.m_iCount)
		return;
	if (rxSetup.m_ucSpans == SPANS_UNKNOWN)
		PrepareSpans(rxSetup, rxTarget);
	if (rxSetup.m_ucSpans == SPANS_ROWS)
		switch (rxSetup.m_uComponents * 16 + rxSetup.m_ucRowCoords)
		{
		case 1: return SpansOfRows<0, 1, MAX>(rxSetup, rxTarget, rxRows);
		case 2: return SpansOfRows<0, 2, MAX>(rxSetup, rxTarget, rxRows);
		case 4 * 16 + 1: return SpansOfRows<4, 1, MAX>(rxSetup, rxTarget, rxRows);
		case 4 * 16 + 2: return SpansOfRows<4, 2, MAX>(rxSetup, rxTarget, rxRows);
		default: return SpansOfRows<-1, -1, MAX>(rxSetup, rxTarget, rxRows);
		}
	if (rxSetup.m_ucSpans == SPANS_FLAT && s_xRows.m_iRows) // the flat spans follow them into the frame buffer
		FlushRows(rxTarget);
	for (s32 k = 0; k < rxRows.m_iCount; ++k)
	{
		const s32 y = rxRows.m_aiY[k], iLeft = rxRows.m_aiLeft[k], iCount = rxRows.m_aiCount[k];
		if (rxSetup.m_ucSpans == SPANS_FLAT)
			EmitFlatSpan(rxSetup, rxTarget, y, iLeft, iLeft + iCount - 1);
		else
			EmitAlone(rxSetup, rxTarget, y, iLeft, iCount);
	}
}

// The rows of a convex shape of N edges (a triangle, or a quad whose two triangles share their
// planes), each edge's bound walked down the box.
template <u32 N>
__attribute__((always_inline)) inline void WalkRows(const Host_GXEdge* pxEdges, s64 iTop, s64 iBottom, s64 iLeft, s64 iRight, Rows& rxRows)
{
	EdgeWalk axWalks[N];
	for (u32 e = 0; e < N; ++e)
		axWalks[e] = StartWalk(pxEdges[e], iTop);
	rxRows.m_iCount = 0;
	for (s64 y = iTop; y <= iBottom; ++y)
	{
		s64 iL = iLeft, iR = iRight;
		for (EdgeWalk& rxWalk : axWalks)
		{
			const s64 iQ = rxWalk.m_iQ;
			iL = rxWalk.m_iSide > 0 && iQ > iL ? iQ : iL;
			iR = rxWalk.m_iSide < 0 && iQ < iR ? iQ : iR;
			// A horizontal edge the row's centres lie outside of empties the row: left of the box, for
			// a side's bound may lie past the box's right column, which the row's left is held to.
			iR = rxWalk.m_iSide == 0 && rxWalk.m_iB < 0 ? iLeft - 1 : iR;
			StepWalk(rxWalk);
		}
		// Within a column of the box, so that an empty row stays empty in 32 bits.
		iL = iL < iRight + 1 ? iL : iRight + 1;
		iR = iR > iLeft - 1 ? iR : iLeft - 1;
		rxRows.Add(static_cast<s32>(y), static_cast<s32>(iL), static_cast<s32>(iR - iL + 1));
	}
}

__attribute__((always_inline)) inline void TriangleRows(Setup& rxSetup, const Host_GXRasterTarget& rxTarget, s64 iTop, s64 iBottom, s64 iLeft, s64 iRight)
{
	Rows xRows;
	WalkRows<3>(rxSetup.m_axEdges, iTop, iBottom, iLeft, iRight, xRows);
	EmitRows<HOST_GX_SPAN_MAX>(rxSetup, rxTarget, xRows);
}

HOST_GX_SPAN_LOOP void QuadRows(Setup& rxSetup, const Host_GXEdge* pxEdges, const Host_GXRasterTarget& rxTarget, s64 iTop, s64 iBottom, s64 iLeft,
								s64 iRight)
{
	Rows xRows;
	WalkRows<4>(pxEdges, iTop, iBottom, iLeft, iRight, xRows);
	EmitRows<HOST_GX_SPAN_MAX>(rxSetup, rxTarget, xRows);
}

// A triangle's rows as the reference coverage finds them, pixel by pixel.
void ReferenceRows(Setup& rxSetup, const Host_GXRasterTarget& rxTarget, s64 iTop, s64 iBottom, s64 iLeft, s64 iRight)
{
	Rows xRows;
	xRows.m_iCount = 0;
	for (s64 y = iTop; y <= iBottom; ++y)
	{
		s64 iFirst = 0, iLast = 0;
		Host_GXRasterReferenceRun(rxSetup.m_axEdges, y, iLeft, iRight, iFirst, iLast);
		xRows.Add(static_cast<s32>(y), static_cast<s32>(iFirst), static_cast<s32>(iLast - iFirst + 1));
	}
	EmitRows<HOST_GX_SPAN_MAX>(rxSetup, rxTarget, xRows);
}

// The pixel centres of the bounding box of uCount vertices within the target (x + 0.5 >= min / 16 and
// so on); false when there are none.
struct Box
{
	s64 m_iLeft, m_iRight, m_iTop, m_iBottom;
};

template <u32 N> inline bool PixelBox(const Host_GXVertex* const* apxV, const Host_GXRasterTarget& rxTarget, Box& rxBox)
{
	s32 iMinX = apxV[0]->m_iX, iMaxX = iMinX, iMinY = apxV[0]->m_iY, iMaxY = iMinY;
	for (u32 i = 1; i < N; ++i)
	{
		iMinX = std::min(iMinX, apxV[i]->m_iX);
		iMaxX = std::max(iMaxX, apxV[i]->m_iX);
		iMinY = std::min(iMinY, apxV[i]->m_iY);
		iMaxY = std::max(iMaxY, apxV[i]->m_iY);
	}
	rxBox.m_iLeft = std::max<s64>(CeilDiv16(s64(iMinX) - 8), rxTarget.m_iLeft);
	rxBox.m_iRight = std::min<s64>(FloorDiv16(s64(iMaxX) - 8), rxTarget.m_iRight - 1);
	rxBox.m_iTop = std::max<s64>(CeilDiv16(s64(iMinY) - 8), rxTarget.m_iTop);
	rxBox.m_iBottom = std::min<s64>(FloorDiv16(s64(iMaxY) - 8), rxTarget.m_iBottom - 1);
	return rxBox.m_iLeft <= rxBox.m_iRight && rxBox.m_iTop <= rxBox.m_iBottom;
}

// PixelBox<3> in the lanes of one vector: the corners' (x, y, -x, -y) give (min x, min y, -max x,
// -max y) in one minimum, and (8 - min x, 8 - min y, max x - 8, max y - 8) / 16 rounded down are the
// box's (-left, -top, right, bottom), held within the target's by one more. Positions lie within
// +-2^24 (the transform snaps them within +-2^20 pixels), so no 32-bit lane overflows.
__attribute__((always_inline)) inline bool TriangleBox(const Host_GXVertex* const* apxV, const Host_GXRasterTarget& rxTarget, Box& rxBox)
{
	const S32x4 xNegate = {0, 0, -1, -1};
	static_assert(offsetof(Host_GXVertex, m_iY) == offsetof(Host_GXVertex, m_iX) + sizeof(s32));
	auto Corner = [&xNegate](const Host_GXVertex* pxV) {
		S32x2 xXY;
		std::memcpy(&xXY, &pxV->m_iX, sizeof(xXY));
		return (__builtin_shufflevector(xXY, xXY, 0, 1, 0, 1) ^ xNegate) - xNegate;
	};
	const S32x4 x0 = Corner(apxV[0]), x1 = Corner(apxV[1]), x2 = Corner(apxV[2]);
	S32x4 xMin = x0 < x1 ? x0 : x1;
	xMin = x2 < xMin ? x2 : xMin;
	S32x4 xBox = (S32x4{8, 8, -8, -8} - xMin) >> 4;
	static_assert(offsetof(Host_GXRasterTarget, m_iBottom) == offsetof(Host_GXRasterTarget, m_iLeft) + 3 * sizeof(s32));
	S32x4 xTarget;
	std::memcpy(&xTarget, &rxTarget.m_iLeft, sizeof(xTarget)); // left, top, right, bottom
	xTarget = (xTarget ^ S32x4{-1, -1, 0, 0}) + S32x4{1, 1, -1, -1};
	xBox = xTarget < xBox ? xTarget : xBox;
	const S32x4 xWidths = xBox + __builtin_shufflevector(xBox, xBox, 2, 3, 0, 1); // columns and rows less one
	if ((xWidths[0] | xWidths[1]) < 0)
		return false;
	rxBox = Box{-xBox[0], xBox[2], -xBox[1], xBox[3]};
	return true;
}

// The sign bits of four lanes, lane k's as bit k.
__attribute__((always_inline)) inline u32 SignBits(const S64x4& x)
{
#if defined(__SSE2__)
	typedef f64 F64x2 __attribute__((vector_size(16)));
	const F64x2 xLow = __builtin_shufflevector((F64x4)x, (F64x4)x, 0, 1), xHigh = __builtin_shufflevector((F64x4)x, (F64x4)x, 2, 3);
	return u32(_mm_movemask_pd(xLow)) | (u32(_mm_movemask_pd(xHigh)) << 2);
#else
	const U64x4 xSign = (U64x4)x >> 63;
	return u32(xSign[0] | (xSign[1] << 1) | (xSign[2] << 2) | (xSign[3] << 3));
#endif
}

// An edge function at the four pixels of a row from column x on (lane k at x + k), its step a row
// and its step four columns to the right.
struct EdgeLanes
{
	S64x4 m_xE, m_xDown, m_xAcross;
};

// The three edges v0 v1, v1 v2 and v2 v0 as Host_GXEdge::Make has them, each edge in a lane (the
// fourth repeats the first), their functions at the centre of pixel (x, y) and in lanes from there
// (StartLanes). The arithmetic wraps as the plain form's would.
struct TriangleLanes
{
	U64x4 m_xE, m_xA, m_xDown;
};

__attribute__((always_inline)) inline TriangleLanes EdgesAt(const Host_GXVertex* const* apxV, s64 x, s64 y)
{
	const U64x4 xAx = {u64(s64(apxV[0]->m_iX)), u64(s64(apxV[1]->m_iX)), u64(s64(apxV[2]->m_iX)), u64(s64(apxV[0]->m_iX))};
	const U64x4 xAy = {u64(s64(apxV[0]->m_iY)), u64(s64(apxV[1]->m_iY)), u64(s64(apxV[2]->m_iY)), u64(s64(apxV[0]->m_iY))};
	const U64x4 xDx = __builtin_shufflevector(xAx, xAx, 1, 2, 0, 1) - xAx, xDy = __builtin_shufflevector(xAy, xAy, 1, 2, 0, 1) - xAy;
	const S64x4 xSx = (S64x4)xDx, xSy = (S64x4)xDy;
	const U64x4 xTopLeft = (U64x4)(((xSy == 0) & (xSx > 0)) | (xSy < 0)); // all ones where the edge is a top or left one
	const U64x4 xB0 = xDx * (8 - xAy) + xDy * (xAx - 8) + ~xTopLeft;
	const U64x4 xA = -16 * xDy, xDown = 16 * xDx;
	return TriangleLanes{xB0 + xDown * u64(y) + xA * u64(x), xA, xDown};
}

// Edge k's lanes from the triangle's.
__attribute__((always_inline)) inline EdgeLanes StartLanes(const TriangleLanes& rxEdges, u32 k)
{
	const S64x4 xE = (S64x4)(U64x4{} + rxEdges.m_xE[k]);
	const S64x4 xA = (S64x4)(U64x4{} + rxEdges.m_xA[k]), xA2 = xA + xA;
	return EdgeLanes{xE + (xA & S64x4{0, -1, 0, -1}) + (xA2 & S64x4{0, 0, -1, -1}), (S64x4)(U64x4{} + rxEdges.m_xDown[k]), xA2 + xA2};
}

// The rows of a triangle whose pixel box is at most 4 G columns wide (G 1, 2 or 4), found as the
// reference path finds them (a centre is covered where every edge function is not negative, so where
// their bitwise or is not), the box's columns in vector lanes: the edge functions step by whole rows,
// and no walk needs its divisions to start. Every row's coverage comes first, in a loop that calls
// nothing and holds the edge functions in vectors the compiler keeps in registers (a group of four
// columns each, the groups unrolled; filled lane by lane in memory, the loop waited on those stores);
// then the spans. The edges come from the vertices again, for the same reason: the set-up stored its
// own a moment ago.
template <u32 G> __attribute__((always_inline)) inline void NarrowRowsOf(Setup& rxSetup, const Host_GXRasterTarget& rxTarget, const Box& rxBox)
{
	static_assert(G == 1 || G == 2 || G == 4);
	// The rows' masks of covered columns first (bit k: column left + k), those that cover a pixel
	// centre counted; then their runs.
	Rows xRows;
	u32 auInside[HOST_GX_EFB_HEIGHT];
	s32 n = 0;
	const s32 iRows = static_cast<s32>(rxBox.m_iBottom - rxBox.m_iTop + 1), iTop = static_cast<s32>(rxBox.m_iTop); // within the frame buffer
	{
		const Host_GXVertex* const* apxV = rxSetup.m_apxV;
		const TriangleLanes xEdges = EdgesAt(apxV, rxBox.m_iLeft, rxBox.m_iTop);
		const EdgeLanes x0 = StartLanes(xEdges, 0), x1 = StartLanes(xEdges, 1), x2 = StartLanes(xEdges, 2);
		S64x4 axE0[G], axE1[G], axE2[G]; // group g: columns 4 g to 4 g + 3
		axE0[0] = x0.m_xE, axE1[0] = x1.m_xE, axE2[0] = x2.m_xE;
#pragma GCC unroll 4
		for (u32 g = 1; g < G; ++g)
			axE0[g] = axE0[g - 1] + x0.m_xAcross, axE1[g] = axE1[g - 1] + x1.m_xAcross, axE2[g] = axE2[g - 1] + x2.m_xAcross;
		const u32 uColumns = static_cast<u32>(rxBox.m_iRight - rxBox.m_iLeft + 1);
		const u32 uBox = uColumns >= 32 ? ~0u : (1u << uColumns) - 1;
		for (s32 r = 0; r < iRows; ++r)
		{
			u32 uOutside = 0;
#pragma GCC unroll 4
			for (u32 g = 0; g < G; ++g)
			{
				uOutside |= SignBits(axE0[g] | axE1[g] | axE2[g]) << (4 * g);
				axE0[g] += x0.m_xDown, axE1[g] += x1.m_xDown, axE2[g] += x2.m_xDown;
			}
			const u32 uInside = ~uOutside & uBox;
			auInside[n] = uInside;
			xRows.m_aiY[n] = iTop + r;
			n += uInside != 0;
		}
	}
	const s32 iLeft = static_cast<s32>(rxBox.m_iLeft);
	for (s32 k = 0; k < n; ++k)
	{
		const s32 iFirst = std::countr_zero(auInside[k]);
		xRows.m_aiLeft[k] = iLeft + iFirst;
		xRows.m_aiCount[k] = 32 - std::countl_zero(auInside[k]) - iFirst;
	}
	xRows.m_iCount = n;
	EmitRows<4 * G>(rxSetup, rxTarget, xRows);
}

s64 Area(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2)
{
	return (s64(rxV1.m_iX) - rxV0.m_iX) * (s64(rxV2.m_iY) - rxV0.m_iY) - (s64(rxV1.m_iY) - rxV0.m_iY) * (s64(rxV2.m_iX) - rxV0.m_iX);
}

// A triangle's set-up, its vertices in the order that makes its area positive: with bEdges its edges
// (the narrow boxes' rows make their own from the vertices), with bPlanes its planes (else at its
// first span).
__attribute__((always_inline)) inline void MakeSetup(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, bool bPositive, u32 uNeed,
			   bool bEdges, bool bPlanes, Setup& rxSetup)
{
	rxSetup.m_apxV[0] = &rxV0;
	rxSetup.m_apxV[1] = bPositive ? &rxV1 : &rxV2;
	rxSetup.m_apxV[2] = bPositive ? &rxV2 : &rxV1;
	const Host_GXVertex* const* apxV = rxSetup.m_apxV;
	if (bEdges)
		for (u32 e = 0; e < 3; ++e)
			rxSetup.m_axEdges[e] = Host_GXEdge::Make(*apxV[e], *apxV[(e + 1) % 3]);
	// The coordinates' planes start from the reciprocals of the vertices' w: their division is begun
	// here, ahead of the coverage, so that its time passes under that work and not at the head of the
	// planes' chain of divisions (a triangle that covers no pixel centre pays for one division).
	if (uNeed & (0xFFu * HOST_GX_NEED_TEX0))
		rxSetup.m_xInvW = 1.0 / F64x4{apxV[0]->m_afClip[3], apxV[1]->m_afClip[3], apxV[2]->m_afClip[3], 1.0f};
	static u64 s_uShapes = 0;
	rxSetup.m_uNeed = uNeed;
	rxSetup.m_uShape = ++s_uShapes;
	rxSetup.m_bPlanes = false;
	rxSetup.m_ucSpans = SPANS_UNKNOWN;
	if (bPlanes) // every plane: the quad compares them
		SetupPlanes(rxSetup, -1);
}

bool SamePlane(const Setup& rxA, const Setup& rxB, u32 p, u32 uCount)
{
	const size_t uBytes = uCount * sizeof(f64);
	return std::memcmp(rxA.m_adBase + p, rxB.m_adBase + p, uBytes) == 0 && std::memcmp(rxA.m_adDx + p, rxB.m_adDx + p, uBytes) == 0 &&
		   std::memcmp(rxA.m_adDy + p, rxB.m_adDy + p, uBytes) == 0;
}

// Whether two triangles interpolate every value the draw needs with the same planes, bit for bit, so
// that the spans of either give every pixel the value the other would (a flat channel by its colour).
bool SamePlanes(const Setup& rxA, const Setup& rxB, u32 uNeed)
{
	if (!SamePlane(rxA, rxB, rxA.m_uZ, 1) || rxA.m_aiStep[rxA.m_uZ] != rxB.m_aiStep[rxB.m_uZ])
		return false;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
	{
		if (!(uNeed & (HOST_GX_NEED_COLOUR0 << c)))
			continue;
		if (rxA.m_abFlat[c] != rxB.m_abFlat[c] || rxA.m_auFlat[c] != rxB.m_auFlat[c])
			return false;
		if (!rxA.m_abFlat[c] && !SamePlane(rxA, rxB, rxA.m_aucChannelAt[c], 4))
			return false;
	}
	for (u32 t = 0; t < HOST_GX_NUM_TEXCOORDS; ++t)
		if ((uNeed & (HOST_GX_NEED_TEX0 << t)) && !SamePlane(rxA, rxB, rxA.m_aucCoordAt[t], 3))
			return false;
	return true;
}
} // namespace

namespace
{
// Draws a triangle of area of sign bPositive whose pixel box within the target is not empty. Its
// set-up and coverage are compiled into the callers' vector forms (HOST_GX_SPAN_LOOP), with no call
// between them: made apart in the baseline form, its set-up took the reciprocals of w in scalar
// conversions and two divisions, and each triangle paid two more calls.
__attribute__((always_inline)) inline void DrawTriangle(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, bool bPositive,
														 const Box& rxBox, const Host_GXRasterTarget& rxTarget)
{
	Setup xSetup;
	const s64 iColumns = rxBox.m_iRight - rxBox.m_iLeft + 1;
	MakeSetup(rxV0, rxV1, rxV2, bPositive, rxTarget.m_uNeed, rxTarget.m_bReference || iColumns > 16, false, xSetup);
	if (rxTarget.m_bReference)
		ReferenceRows(xSetup, rxTarget, rxBox.m_iTop, rxBox.m_iBottom, rxBox.m_iLeft, rxBox.m_iRight);
	else
	{
		if (iColumns <= 4)
			NarrowRowsOf<1>(xSetup, rxTarget, rxBox);
		else if (iColumns <= 8)
			NarrowRowsOf<2>(xSetup, rxTarget, rxBox);
		else if (iColumns <= 16)
			NarrowRowsOf<4>(xSetup, rxTarget, rxBox);
		else
			TriangleRows(xSetup, rxTarget, rxBox.m_iTop, rxBox.m_iBottom, rxBox.m_iLeft, rxBox.m_iRight);
	}
}
} // namespace

bool Host_GXRasterReaches(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2,
						  const Host_GXRasterTarget& rxTarget, Host_GXRasterReach& rxReach)
{
	const s64 iArea = Area(rxV0, rxV1, rxV2);
	const Host_GXVertex* const apxV[3] = {&rxV0, &rxV1, &rxV2};
	Box xBox;
	if (iArea == 0 || !TriangleBox(apxV, rxTarget, xBox))
		return false;
	// Within the target, so within the frame buffer.
	rxReach = Host_GXRasterReach{static_cast<s16>(xBox.m_iLeft), static_cast<s16>(xBox.m_iRight), static_cast<s16>(xBox.m_iTop),
								 static_cast<s16>(xBox.m_iBottom), iArea > 0};
	return true;
}

HOST_GX_SPAN_LOOP void Host_GXRasterReached(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, const Host_GXRasterReach& rxReach,
											const Host_GXRasterTarget& rxTarget)
{
	DrawTriangle(rxV0, rxV1, rxV2, rxReach.m_bPositive, Box{rxReach.m_sLeft, rxReach.m_sRight, rxReach.m_sTop, rxReach.m_sBottom}, rxTarget);
}

void Host_GXRasterTriangle(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2,
						   const Host_GXRasterTarget& rxTarget)
{
	Host_GXRasterTriangleOfArea(rxV0, rxV1, rxV2, Area(rxV0, rxV1, rxV2), rxTarget);
}

HOST_GX_SPAN_LOOP void Host_GXRasterTriangleOfArea(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, s64 iArea,
								 const Host_GXRasterTarget& rxTarget)
{
	if (iArea == 0)
		return;
	// A triangle between pixel centres draws nothing and needs no set-up.
	const Host_GXVertex* const apxV[3] = {&rxV0, &rxV1, &rxV2};
	Box xBox;
	if (TriangleBox(apxV, rxTarget, xBox))
		DrawTriangle(rxV0, rxV1, rxV2, iArea > 0, xBox, rxTarget);
}

// The two triangles (v0, v1, v2) and (v0, v2, v3) cover exactly the pixels inside the quad's four
// outer edges when the quad is strictly convex. The fill rule covers a centre on an edge as it covers
// the point a hair to its right and a hair less below it, which lies on no edge: inside one of the
// triangles exactly where it is inside the quad, also at a corner on a pixel centre.
bool Host_GXRasterQuad(const Host_GXVertex& rxV0, const Host_GXVertex& rxV1, const Host_GXVertex& rxV2, const Host_GXVertex& rxV3,
					   const Host_GXRasterTarget& rxTarget)
{
	const s64 aiArea[4] = {Area(rxV0, rxV1, rxV2), Area(rxV0, rxV2, rxV3), Area(rxV0, rxV1, rxV3), Area(rxV1, rxV2, rxV3)};
	const bool bPositive = aiArea[0] > 0;
	for (s64 iArea : aiArea)
		if (iArea == 0 || (iArea > 0) != bPositive)
			return false;
	if (rxTarget.m_bReference)
		return false;
	const Host_GXVertex* const apxV[4] = {&rxV0, &rxV1, &rxV2, &rxV3};
	Box xBox;
	if (!PixelBox<4>(apxV, rxTarget, xBox))
		return true; // neither triangle reaches a pixel centre
	Setup xSetup, xSecond;
	MakeSetup(rxV0, rxV1, rxV2, bPositive, rxTarget.m_uNeed, true, true, xSetup);
	MakeSetup(rxV0, rxV2, rxV3, bPositive, rxTarget.m_uNeed, true, true, xSecond);
	if (!SamePlanes(xSetup, xSecond, rxTarget.m_uNeed))
		return false;
	// The outer edges as the triangles have them: v0 v1, v1 v2, v2 v3 and v3 v0, or the other way
	// round (each triangle then taken v0 last-but-one, the diagonal first or last).
	const Host_GXEdge axEdges[4] = {xSetup.m_axEdges[bPositive ? 0 : 1], xSetup.m_axEdges[bPositive ? 1 : 2],
							 xSecond.m_axEdges[bPositive ? 1 : 0], xSecond.m_axEdges[bPositive ? 2 : 1]};
	QuadRows(xSetup, axEdges, rxTarget, xBox.m_iTop, xBox.m_iBottom, xBox.m_iLeft, xBox.m_iRight);
	return true;
}

void Host_GXRasterFlush(const Host_GXRasterTarget& rxTarget)
{
	FlushRows(rxTarget);
}
