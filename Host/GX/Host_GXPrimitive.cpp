#include "Host/GX/Host_GXPrimitive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "Host/GX/Host_GXLeftOut.h"
#include "Host/GX/Host_GXLightStage.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Host/GX/Host_GXRaster.h"
#include "Host/GX/Host_GXTexGenStage.h"
#include "Host/GX/Host_GXTransformStage.h"

namespace
{
constexpr int MAX_CLIPPED = 3 + HOST_GX_NUM_CLIP_PLANES;
constexpr s32 HALF_PIXEL = 8; // in 1/16 pixel

Host_GXRasterTarget s_xTarget;

void PrepareTarget()
{
	const Host_GXTransformRegs& rxRegs = g_xHostGX.m_xTransform;
	s_xTarget.m_iLeft = std::max(rxRegs.m_iScissorLeft, 0);
	s_xTarget.m_iTop = std::max(rxRegs.m_iScissorTop, 0);
	s_xTarget.m_iRight = std::min(rxRegs.m_iScissorRight, HOST_GX_EFB_WIDTH);
	s_xTarget.m_iBottom = std::min(rxRegs.m_iScissorBottom, HOST_GX_EFB_HEIGHT);
	s_xTarget.m_uNeed = Host_GXPixelBeginDraw();
	s_xTarget.m_bReference = Host_GXReferencePath();
	s_xTarget.m_pfnSpan = Host_GXPixelSpan;
	s_xTarget.m_iFlatChannel = Host_GXPixelFlatChannel();
	s_xTarget.m_uFlatZ = Host_GXPixelFlatDepthTest();
	s_xTarget.m_uDepthCull = Host_GXPixelDepthCull();
}

s64 ScreenArea(const Host_GXVertex& rxA, const Host_GXVertex& rxB, const Host_GXVertex& rxC)
{
	return (s64(rxB.m_iX) - rxA.m_iX) * (s64(rxC.m_iY) - rxA.m_iY) - (s64(rxB.m_iY) - rxA.m_iY) * (s64(rxC.m_iX) - rxA.m_iX);
}

bool Culled(s64 iArea)
{
	switch (g_xHostGX.m_xTransform.m_ucCullMode)
	{
	case GX_CULL_FRONT: return iArea > 0;
	case GX_CULL_BACK: return iArea < 0;
	case GX_CULL_ALL: return true;
	default: return false;
	}
}

// The cull mode as the areas it drops, found once a draw: Culled(area) is area > 0 ? m_bPositive :
// area < 0 ? m_bNegative : m_bZero.
struct Cull
{
	bool m_bPositive, m_bNegative, m_bZero;
	Cull() : m_bPositive(Culled(1)), m_bNegative(Culled(-1)), m_bZero(Culled(0)) {}
	bool operator()(s64 iArea) const { return iArea > 0 ? m_bPositive : iArea < 0 ? m_bNegative : m_bZero; }
};

Cull s_xCull; // the draw's (PrepareTarget)

void ScreenTriangle(const Host_GXVertex& rxA, const Host_GXVertex& rxB, const Host_GXVertex& rxC)
{
	const s64 iArea = ScreenArea(rxA, rxB, rxC);
	if (!s_xCull(iArea))
		Host_GXRasterTriangleOfArea(rxA, rxB, rxC, iArea, s_xTarget);
}

// Signed distance of a clip position to a clip plane: inside where it is not negative.
f32 PlaneDistance(u32 uPlane, const f32* pfClip)
{
	const f32 x = pfClip[0], y = pfClip[1], z = pfClip[2], w = pfClip[3];
	const f32 fGuard = HOST_GX_GUARD_BAND * w;
	switch (uPlane)
	{
	case 0: return z + w;
	case 1: return -z;
	case 2: return x + fGuard;
	case 3: return fGuard - x;
	case 4: return y + fGuard;
	default: return fGuard - y;
	}
}

// The point at t along a -> b, for everything after the transform: clip position, channel colours
// (rounded to nearest) and generated texture coordinates.
void Interpolate(const Host_GXVertex& rxA, const Host_GXVertex& rxB, f32 t, Host_GXVertex& rxOut)
{
	rxOut = rxA;
	for (u32 i = 0; i < 4; ++i)
		rxOut.m_afClip[i] = rxA.m_afClip[i] + (rxB.m_afClip[i] - rxA.m_afClip[i]) * t;
	for (u32 c = 0; c < HOST_GX_NUM_COLOUR_CHANNELS; ++c)
		for (u32 i = 0; i < 4; ++i)
		{
			const f32 fA = rxA.m_aaucChan[c][i], fB = rxB.m_aaucChan[c][i];
			rxOut.m_aaucChan[c][i] = static_cast<u8>(std::floor(fA + (fB - fA) * t + 0.5f));
		}
	for (u32 k = 0; k < HOST_GX_NUM_TEXCOORDS; ++k)
		for (u32 i = 0; i < 3; ++i)
			rxOut.m_aafCoord[k][i] = rxA.m_aafCoord[k][i] + (rxB.m_aafCoord[k][i] - rxA.m_aafCoord[k][i]) * t;
}

// Cuts a convex polygon by one plane (Sutherland-Hodgman); returns the new vertex count.
u32 ClipPolygon(u32 uPlane, const Host_GXVertex* pxIn, u32 uCount, Host_GXVertex* pxOut)
{
	u32 uOut = 0;
	for (u32 i = 0; i < uCount; ++i)
	{
		const Host_GXVertex& rxA = pxIn[i];
		const Host_GXVertex& rxB = pxIn[(i + 1) % uCount];
		const f32 fDa = PlaneDistance(uPlane, rxA.m_afClip), fDb = PlaneDistance(uPlane, rxB.m_afClip);
		if (fDa >= 0.0f)
			pxOut[uOut++] = rxA;
		if ((fDa >= 0.0f) != (fDb >= 0.0f))
			Interpolate(rxA, rxB, fDa / (fDa - fDb), pxOut[uOut++]);
	}
	return uOut;
}

void ClippedTriangle(const Host_GXVertex& rxA, const Host_GXVertex& rxB, const Host_GXVertex& rxC, u32 uOutcodes)
{
	Host_GXVertex axBuffers[2][MAX_CLIPPED];
	axBuffers[0][0] = rxA;
	axBuffers[0][1] = rxB;
	axBuffers[0][2] = rxC;
	u32 uCount = 3, uCurrent = 0;
	for (u32 uPlane = 0; uPlane < HOST_GX_NUM_CLIP_PLANES && uCount >= 3; ++uPlane)
	{
		if (!(uOutcodes & (1u << uPlane)))
			continue;
		uCount = ClipPolygon(uPlane, axBuffers[uCurrent], uCount, axBuffers[uCurrent ^ 1]);
		uCurrent ^= 1;
	}
	Host_GXVertex* pxPolygon = axBuffers[uCurrent];
	for (u32 i = 0; i < uCount; ++i)
	{
		if (!(pxPolygon[i].m_afClip[3] > 0.0f))
			return;
		Host_GXProjectVertex(pxPolygon[i]);
	}
	for (u32 i = 2; i < uCount; ++i)
		ScreenTriangle(pxPolygon[0], pxPolygon[i - 1], pxPolygon[i]);
}

__attribute__((always_inline)) inline void Triangle(const Host_GXVertex& rxA, const Host_GXVertex& rxB, const Host_GXVertex& rxC)
{
	const u32 uAny = rxA.m_uOutcode | rxB.m_uOutcode | rxC.m_uOutcode;
	if (uAny == 0)
		ScreenTriangle(rxA, rxB, rxC);
	else if ((rxA.m_uOutcode & rxB.m_uOutcode & rxC.m_uOutcode) == 0)
		ClippedTriangle(rxA, rxB, rxC, uAny);
}

// A quad inside the clip volume whose two triangles the cull mode keeps, drawn as one shape where the
// rasteriser can (Host_GXRasterQuad); false: the caller draws its triangles.
bool UnclippedQuad(const Host_GXVertex& rxA, const Host_GXVertex& rxB, const Host_GXVertex& rxC, const Host_GXVertex& rxD)
{
	if (rxA.m_uOutcode | rxB.m_uOutcode | rxC.m_uOutcode | rxD.m_uOutcode)
		return false;
	if (Culled(ScreenArea(rxA, rxB, rxC)) || Culled(ScreenArea(rxA, rxC, rxD)))
		return false;
	return Host_GXRasterQuad(rxA, rxB, rxC, rxD, s_xTarget);
}

// A screen rectangle drawn as two triangles, whatever the cull mode.
void Quad(const Host_GXVertex& rxA, const Host_GXVertex& rxB, const Host_GXVertex& rxC, const Host_GXVertex& rxD)
{
	Host_GXRasterTriangle(rxA, rxB, rxC, s_xTarget);
	Host_GXRasterTriangle(rxA, rxC, rxD, s_xTarget);
}

void Offset(Host_GXVertex& rxVertex, s32 iDx, s32 iDy)
{
	rxVertex.m_iX += iDx;
	rxVertex.m_iY += iDy;
}

void ScreenLine(const Host_GXVertex& rxA, const Host_GXVertex& rxB)
{
	const bool bXMajor = std::abs(s64(rxB.m_iX) - rxA.m_iX) >= std::abs(s64(rxB.m_iY) - rxA.m_iY);
	const s32 iDx = bXMajor ? 0 : HALF_PIXEL, iDy = bXMajor ? HALF_PIXEL : 0;
	Host_GXVertex axCorners[4] = {rxA, rxB, rxB, rxA};
	Offset(axCorners[0], -iDx, -iDy);
	Offset(axCorners[1], -iDx, -iDy);
	Offset(axCorners[2], iDx, iDy);
	Offset(axCorners[3], iDx, iDy);
	Quad(axCorners[0], axCorners[1], axCorners[2], axCorners[3]);
}

// Cuts a line to the clip volume (Liang-Barsky on the clip planes) and draws what is left.
void Line(const Host_GXVertex& rxA, const Host_GXVertex& rxB)
{
	if (rxA.m_uOutcode & rxB.m_uOutcode)
		return;
	if ((rxA.m_uOutcode | rxB.m_uOutcode) == 0)
		return ScreenLine(rxA, rxB);
	f32 fEnter = 0.0f, fLeave = 1.0f;
	for (u32 uPlane = 0; uPlane < HOST_GX_NUM_CLIP_PLANES; ++uPlane)
	{
		const f32 fDa = PlaneDistance(uPlane, rxA.m_afClip), fDb = PlaneDistance(uPlane, rxB.m_afClip);
		if (fDa < 0.0f && fDb < 0.0f)
			return;
		if (fDa < 0.0f)
			fEnter = std::max(fEnter, fDa / (fDa - fDb));
		else if (fDb < 0.0f)
			fLeave = std::min(fLeave, fDa / (fDa - fDb));
	}
	if (fEnter > fLeave)
		return;
	Host_GXVertex axEnds[2];
	Interpolate(rxA, rxB, fEnter, axEnds[0]);
	Interpolate(rxA, rxB, fLeave, axEnds[1]);
	if (!(axEnds[0].m_afClip[3] > 0.0f) || !(axEnds[1].m_afClip[3] > 0.0f))
		return;
	Host_GXProjectVertex(axEnds[0]);
	Host_GXProjectVertex(axEnds[1]);
	ScreenLine(axEnds[0], axEnds[1]);
}

void Point(const Host_GXVertex& rxVertex)
{
	if (rxVertex.m_uOutcode)
		return;
	Host_GXVertex axCorners[4] = {rxVertex, rxVertex, rxVertex, rxVertex};
	Offset(axCorners[0], -HALF_PIXEL, -HALF_PIXEL);
	Offset(axCorners[1], HALF_PIXEL, -HALF_PIXEL);
	Offset(axCorners[2], HALF_PIXEL, HALF_PIXEL);
	Offset(axCorners[3], -HALF_PIXEL, HALF_PIXEL);
	Quad(axCorners[0], axCorners[1], axCorners[2], axCorners[3]);
}

// Each vertex of a draw where it was loaded: 0, 1, 2 and so on.
const u16* InOrder()
{
	static const std::array<u16, HOST_GX_MAX_VERTICES> s_ausInOrder = [] {
		std::array<u16, HOST_GX_MAX_VERTICES> ausInOrder;
		for (u32 v = 0; v < HOST_GX_MAX_VERTICES; ++v)
			ausInOrder[v] = static_cast<u16>(v);
		return ausInOrder;
	}();
	return s_ausInOrder.data();
}

// The draw's vertices in order, each where the loader put its values.
struct VertexList
{
	const Host_GXVertex* m_pxVertices;
	const u16* m_pusIndices;
	const Host_GXVertex& operator[](u32 i) const { return m_pxVertices[m_pusIndices[i]]; }
};

// A draw whose vertices were loaded in order, each once.
struct InOrderList
{
	const Host_GXVertex* m_pxVertices;
	const Host_GXVertex& operator[](u32 i) const { return m_pxVertices[i]; }
};

// What a triangle of the draw takes: nothing (it is wholly outside one clip plane, or wholly inside
// them and culled or between pixel centres), the rasteriser, or clipping first (clipped triangles are
// culled and rasterised after clipping).
enum : u8
{
	TRIANGLE_NONE,
	TRIANGLE_RASTER,
	TRIANGLE_CLIP
};

u8 Classify(const Host_GXVertex& rxA, const Host_GXVertex& rxB, const Host_GXVertex& rxC, const Cull& rxCull, Host_GXRasterReach& rxReach)
{
	if (rxA.m_uOutcode & rxB.m_uOutcode & rxC.m_uOutcode)
		return TRIANGLE_NONE;
	if (rxA.m_uOutcode | rxB.m_uOutcode | rxC.m_uOutcode)
		return TRIANGLE_CLIP;
	return !rxCull(ScreenArea(rxA, rxB, rxC)) && Host_GXRasterReaches(rxA, rxB, rxC, s_xTarget, rxReach) ? TRIANGLE_RASTER : TRIANGLE_NONE;
}

// Calls fn(t, a, b, c) for the draw's triangles in order, t counting them and a, b, c their vertices
// in the draw (strips alternate their odd triangles to keep the first one's facing); false for lines
// and points.
template <typename F> bool ForEachTriangle(u32 uPrimitive, u32 uCount, F fn)
{
	u32 t = 0;
	switch (uPrimitive)
	{
	case GX_QUADS:
		for (u32 i = 0; i + 3 < uCount; i += 4)
			fn(t++, i, i + 1, i + 2), fn(t++, i, i + 2, i + 3);
		return true;
	case GX_TRIANGLES:
		for (u32 i = 0; i + 2 < uCount; i += 3)
			fn(t++, i, i + 1, i + 2);
		return true;
	case GX_TRIANGLESTRIP:
		for (u32 i = 0; i + 2 < uCount; ++i)
			(i & 1) ? fn(t++, i + 1, i, i + 2) : fn(t++, i, i + 1, i + 2);
		return true;
	case GX_TRIANGLEFAN:
		for (u32 i = 1; i + 1 < uCount; ++i)
			fn(t++, 0, i, i + 1);
		return true;
	default: return false;
	}
}

// Classifies the draw's triangles into pucClass (what the rasteriser found of those it draws into
// pxReach) and lists the loaded vertices of those that take
// more than nothing, in load order, into pusShown; returns their count. Only these need colours and
// texture coordinates (a quad the rasteriser draws whole covers only pixels of its two triangles).
// Lines and points keep all their vertices.
u32 ShownVertices(u32 uPrimitive, const VertexList& rxV, u32 uCount, u32 uVertices, u8* pucClass, Host_GXRasterReach* pxReach, u16* pusShown)
{
	static u32 s_auStamp[HOST_GX_MAX_VERTICES];
	static u32 s_uStamp;
	if (++s_uStamp == 0)
	{
		std::fill(std::begin(s_auStamp), std::end(s_auStamp), 0u);
		s_uStamp = 1;
	}
	const u32 uStamp = s_uStamp;
	const Cull xCull;
	const Host_GXVertex* pxVertices = rxV.m_pxVertices;
	const u16* pusIndices = rxV.m_pusIndices;
	const bool bTriangles = ForEachTriangle(uPrimitive, uCount, [&](u32 t, u32 a, u32 b, u32 c) __attribute__((always_inline)) {
		const u32 ia = pusIndices[a], ib = pusIndices[b], ic = pusIndices[c];
		const u8 ucClass = Classify(pxVertices[ia], pxVertices[ib], pxVertices[ic], xCull, pxReach[t]);
		pucClass[t] = ucClass;
		if (ucClass != TRIANGLE_NONE)
			s_auStamp[ia] = s_auStamp[ib] = s_auStamp[ic] = uStamp;
	});
	if (!bTriangles)
		return uVertices;
	// Every vertex is written and the count moves on past those shown: whether one is shown follows
	// no pattern a branch could learn.
	u32 uShown = 0;
	for (u32 v = 0; v < uVertices; ++v)
	{
		pusShown[uShown] = static_cast<u16>(v);
		uShown += s_auStamp[v] == uStamp;
	}
	return uShown;
}

// Draws the triangles of a draw whose triangles are classified (quads apart, which the rasteriser may
// draw whole).
bool ClassifiedTriangles(u32 uPrimitive, const VertexList& rxV, u32 uCount, const u8* pucClass, const Host_GXRasterReach* pxReach)
{
	if (uPrimitive == GX_QUADS)
		return false;
	return ForEachTriangle(uPrimitive, uCount, [&](u32 t, u32 a, u32 b, u32 c) __attribute__((always_inline)) {
		if (pucClass[t] == TRIANGLE_RASTER)
			Host_GXRasterReached(rxV[a], rxV[b], rxV[c], pxReach[t], s_xTarget);
		else if (pucClass[t] == TRIANGLE_CLIP)
			ClippedTriangle(rxV[a], rxV[b], rxV[c], rxV[a].m_uOutcode | rxV[b].m_uOutcode | rxV[c].m_uOutcode);
	});
}

template <typename List> void Assemble(u32 uPrimitive, const List& rxV, u32 uCount)
{
	switch (uPrimitive)
	{
	case GX_QUADS:
		for (u32 i = 0; i + 3 < uCount; i += 4)
		{
			if (UnclippedQuad(rxV[i], rxV[i + 1], rxV[i + 2], rxV[i + 3]))
				continue;
			Triangle(rxV[i], rxV[i + 1], rxV[i + 2]);
			Triangle(rxV[i], rxV[i + 2], rxV[i + 3]);
		}
		break;
	case GX_TRIANGLES:
		for (u32 i = 0; i + 2 < uCount; i += 3)
			Triangle(rxV[i], rxV[i + 1], rxV[i + 2]);
		break;
	case GX_TRIANGLESTRIP:
		for (u32 i = 0; i + 2 < uCount; ++i)
			(i & 1) ? Triangle(rxV[i + 1], rxV[i], rxV[i + 2]) : Triangle(rxV[i], rxV[i + 1], rxV[i + 2]);
		break;
	case GX_TRIANGLEFAN:
		for (u32 i = 1; i + 1 < uCount; ++i)
			Triangle(rxV[0], rxV[i], rxV[i + 1]);
		break;
	case GX_LINES:
		for (u32 i = 0; i + 1 < uCount; i += 2)
			Line(rxV[i], rxV[i + 1]);
		break;
	case GX_LINESTRIP:
		for (u32 i = 0; i + 1 < uCount; ++i)
			Line(rxV[i], rxV[i + 1]);
		break;
	default:
		for (u32 i = 0; i < uCount; ++i)
			Point(rxV[i]);
		break;
	}
}
} // namespace

void Host_GXDrawVertices(u32 uPrimitive, Host_GXVertex* pxVertices, u32 uVertices, const u16* pusIndices, u32 uCount)
{
	// A draw left out still prepares its target: its texture lookups keep the cache as a drawn one does.
	PrepareTarget();
	if (!Host_GXLeftOutDraw(s_xTarget.m_iLeft, s_xTarget.m_iTop, s_xTarget.m_iRight, s_xTarget.m_iBottom))
		return;
	s_xCull = Cull();
	const u32 uNeed = s_xTarget.m_uNeed;
	const bool bLit = Host_GXLightsVertices(uNeed);
	Host_GXTransformVertices(pxVertices, uVertices, bLit);
	const VertexList xList{pxVertices, pusIndices ? pusIndices : InOrder()};
	// Where the draw lights its vertices, finding the triangles that draw nothing first costs less
	// than lighting their vertices.
	static u8 s_aucClass[HOST_GX_MAX_VERTICES];
	static Host_GXRasterReach s_axReach[HOST_GX_MAX_VERTICES];
	static u16 s_ausShown[HOST_GX_MAX_VERTICES];
	const u32 uShown = bLit ? ShownVertices(uPrimitive, xList, uCount, uVertices, s_aucClass, s_axReach, s_ausShown) : uVertices;
	const u16* pusShown = uShown < uVertices ? s_ausShown : nullptr;
	Host_GXLightVertices(pxVertices, uShown, uNeed, pusShown);
	Host_GXTexGenVertices(pxVertices, uShown, uNeed, pusShown);
	const bool bClassified = bLit && ClassifiedTriangles(uPrimitive, xList, uCount, s_aucClass, s_axReach);
	// A draw loaded in order (strips and fans, and meshes sent whole) takes its vertices without the
	// index list.
	if (!bClassified && pusIndices)
		Assemble(uPrimitive, xList, uCount);
	else if (!bClassified)
		Assemble(uPrimitive, InOrderList{pxVertices}, uCount);
	Host_GXRasterFlush(s_xTarget);
}
