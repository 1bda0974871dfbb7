#include "Host/GX/GXTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Host/GX/Host_GXLanes.h"
#include "Host/GX/Host_GXSpan.h"
#include "Host/GX/Host_GXState.h"
#include "Host/GX/Host_GXTransformStage.h"

namespace
{
Host_GXTransformRegs& Regs() { return g_xHostGX.m_xTransform; }

void LoadRows(const f32 afMtx[][4], u32 uRow, u32 uRows)
{
	for (u32 r = 0; r < uRows && uRow + r < HOST_GX_MATRIX_ROWS; ++r)
		for (u32 c = 0; c < 4; ++c)
			Regs().m_afPosMtx[uRow + r][c] = afMtx[r][c];
	Host_GXFifoWrite(5 + 16 * uRows);
}
} // namespace

void GXSetProjection(const f32 afMtx[4][4], GXProjectionType eType)
{
	Host_GXTransformRegs& rxRegs = Regs();
	rxRegs.m_uProjType = eType;
	const bool bOrtho = eType == GX_ORTHOGRAPHIC;
	rxRegs.m_afProj[0] = afMtx[0][0];
	rxRegs.m_afProj[1] = bOrtho ? afMtx[0][3] : afMtx[0][2];
	rxRegs.m_afProj[2] = afMtx[1][1];
	rxRegs.m_afProj[3] = bOrtho ? afMtx[1][3] : afMtx[1][2];
	rxRegs.m_afProj[4] = afMtx[2][2];
	rxRegs.m_afProj[5] = afMtx[2][3];
	Host_GXFifoWrite(33);
}

void GXGetProjectionv(f32 afOut[7])
{
	afOut[0] = static_cast<f32>(Regs().m_uProjType);
	for (int i = 0; i < 6; ++i)
		afOut[i + 1] = Regs().m_afProj[i];
}

void GXLoadPosMtxImm(const f32 afMtx[3][4], u32 uId) { LoadRows(afMtx, uId, 3); }

void GXLoadNrmMtxImm(const f32 afMtx[3][4], u32 uId)
{
	for (u32 r = 0; r < 3 && uId + r < HOST_GX_NORMAL_ROWS; ++r)
		for (u32 c = 0; c < 3; ++c)
			Regs().m_afNrmMtx[uId + r][c] = afMtx[r][c];
	Host_GXFifoWrite(5 + 36);
}

void GXLoadTexMtxImm(const f32 afMtx[][4], u32 uId, GXTexMtxType eType)
{
	LoadRows(afMtx, uId, eType == GX_MTX2x4 ? 2 : 3);
}

void GXSetCurrentMtx(u32 uId)
{
	Regs().m_uCurrentMtx = uId % HOST_GX_MATRIX_ROWS;
	Host_GXFifoWrite(5);
}

void GXSetViewport(f32 fLeft, f32 fTop, f32 fWidth, f32 fHeight, f32 fNearZ, f32 fFarZ)
{
	Host_GXTransformRegs& rxRegs = Regs();
	rxRegs.m_fViewportX = fLeft;
	rxRegs.m_fViewportY = fTop;
	rxRegs.m_fViewportW = fWidth;
	rxRegs.m_fViewportH = fHeight;
	rxRegs.m_fViewportNear = fNearZ;
	rxRegs.m_fViewportFar = fFarZ;
	Host_GXFifoWrite(29);
}

void GXSetViewportJitter(f32 fLeft, f32 fTop, f32 fWidth, f32 fHeight, f32 fNearZ, f32 fFarZ, u32 uField)
{
	GXSetViewport(fLeft, uField == 0 ? fTop - 0.5f : fTop, fWidth, fHeight, fNearZ, fFarZ);
}

void GXGetViewportv(f32 afOut[6])
{
	const Host_GXTransformRegs& rxRegs = Regs();
	afOut[0] = rxRegs.m_fViewportX;
	afOut[1] = rxRegs.m_fViewportY;
	afOut[2] = rxRegs.m_fViewportW;
	afOut[3] = rxRegs.m_fViewportH;
	afOut[4] = rxRegs.m_fViewportNear;
	afOut[5] = rxRegs.m_fViewportFar;
}

void GXSetZScaleOffset(f32 fScale, f32 fOffset)
{
	Regs().m_fZScale = fScale;
	Regs().m_fZOffset = fOffset;
	Host_GXFifoWrite(10);
}

void GXSetScissor(u32 uLeft, u32 uTop, u32 uWidth, u32 uHeight)
{
	Host_GXTransformRegs& rxRegs = Regs();
	rxRegs.m_iScissorLeft = static_cast<s32>(uLeft);
	rxRegs.m_iScissorTop = static_cast<s32>(uTop);
	rxRegs.m_iScissorRight = static_cast<s32>(uLeft + uWidth);
	rxRegs.m_iScissorBottom = static_cast<s32>(uTop + uHeight);
	Host_GXFifoWrite(10);
}

void GXGetScissor(u32* puLeft, u32* puTop, u32* puWidth, u32* puHeight)
{
	const Host_GXTransformRegs& rxRegs = Regs();
	*puLeft = static_cast<u32>(rxRegs.m_iScissorLeft);
	*puTop = static_cast<u32>(rxRegs.m_iScissorTop);
	*puWidth = static_cast<u32>(rxRegs.m_iScissorRight - rxRegs.m_iScissorLeft);
	*puHeight = static_cast<u32>(rxRegs.m_iScissorBottom - rxRegs.m_iScissorTop);
}

// The transform runs over eight vertices at a time, a vertex a lane, each lane computing exactly what
// the plain arithmetic of its vertex would.
namespace
{
typedef Host_GXLanes8 Lanes;
typedef s32 IntLanes __attribute__((vector_size(32)));
typedef f32 Half __attribute__((vector_size(16)));
typedef f64 Doubles8 __attribute__((vector_size(64)));
constexpr u32 LANES = 8;

// The viewport mapping, found once a draw, each value in all lanes.
struct Viewport
{
	Lanes m_xHalfW, m_xHalfH, m_xCentreX, m_xCentreY;
	Doubles8 m_xNear, m_xRange, m_xScale, m_xOffset;
};

__attribute__((always_inline)) inline Viewport MakeViewport()
{
	const Host_GXTransformRegs& rxRegs = Regs();
	const f32 fHalfW = 0.5f * rxRegs.m_fViewportW, fHalfH = 0.5f * rxRegs.m_fViewportH;
	const f64 dNear = rxRegs.m_fViewportNear, dRange = static_cast<f64>(rxRegs.m_fViewportFar) - dNear;
	const f64 dScale = rxRegs.m_fZScale, dOffset = rxRegs.m_fZOffset;
	return Viewport{Lanes{} + fHalfW,		 Lanes{} + fHalfH,		   Lanes{} + (rxRegs.m_fViewportX + fHalfW), Lanes{} + (rxRegs.m_fViewportY + fHalfH),
					Doubles8{} + dNear, Doubles8{} + dRange, Doubles8{} + dScale,				  Doubles8{} + dOffset};
}

// Snaps screen coordinates to 1/16 pixel, rounding halves up, within +-2^20 pixels (a coordinate
// that is not a number goes to the lower limit).
__attribute__((always_inline)) inline void SnapToSubpixel(Lanes xPixels, IntLanes& rxOut)
{
	constexpr f32 fLimit = 16.0f * 1048576.0f;
	Lanes f = xPixels * 16.0f + 0.5f;
	f = f >= -fLimit ? f : Lanes{} - fLimit;
	f = f > fLimit ? Lanes{} + fLimit : f;
	const IntLanes i = __builtin_convertvector(f, IntLanes);
	rxOut = i + (__builtin_convertvector(i, Lanes) > f); // a true comparison is -1: the floor
}

// Depths in units of the 24-bit depth buffer of eight clip positions' z and w; the eight quotients
// come from one division where the host has lanes of eight doubles.
__attribute__((always_inline)) inline void Depths(const Viewport& rxViewport, Lanes z, Lanes w, Doubles8& rxZ)
{
	const Doubles8 dWindow = 1.0 + __builtin_convertvector(z, Doubles8) / __builtin_convertvector(w, Doubles8);
	const Doubles8 dDepth = (rxViewport.m_xNear + rxViewport.m_xRange * dWindow) * rxViewport.m_xScale + rxViewport.m_xOffset;
	rxZ = dDepth * static_cast<f64>(HOST_GX_Z_MAX);
}

// Screen positions and depths of eight clip positions.
struct Screen
{
	IntLanes m_xX, m_xY;
	Doubles8 m_xZ;
};

__attribute__((always_inline)) inline Screen Project(const Viewport& rxViewport, Lanes x, Lanes y, Lanes z, Lanes w)
{
	const Lanes xInvW = 1.0f / w;
	const Lanes fX = rxViewport.m_xCentreX + (x * xInvW) * rxViewport.m_xHalfW;
	const Lanes fY = rxViewport.m_xCentreY - (y * xInvW) * rxViewport.m_xHalfH;
	Screen xScreen;
	SnapToSubpixel(fX, xScreen.m_xX);
	SnapToSubpixel(fY, xScreen.m_xY);
	Depths(rxViewport, z, w, xScreen.m_xZ);
	return xScreen;
}

// Outcodes of clip positions. A w that is not positive (or not a number) lies behind the eye:
// outside the near plane.
__attribute__((always_inline)) inline void Outcodes(Lanes x, Lanes y, Lanes z, Lanes w, IntLanes& rxOut)
{
	const Lanes xGuard = HOST_GX_GUARD_BAND * w;
	const IntLanes xNear = (z < -w) | !(w > 0.0f);
	rxOut = (xNear & static_cast<s32>(HOST_GX_OUT_NEAR)) | ((z > 0.0f) & static_cast<s32>(HOST_GX_OUT_FAR)) |
		   ((x < -xGuard) & static_cast<s32>(HOST_GX_OUT_LEFT)) | ((x > xGuard) & static_cast<s32>(HOST_GX_OUT_RIGHT)) |
		   ((y < -xGuard) & static_cast<s32>(HOST_GX_OUT_BOTTOM)) | ((y > xGuard) & static_cast<s32>(HOST_GX_OUT_TOP));
}

// A vertex's position matrix row; matrices start below the last two rows.
constexpr auto s_aucMatrixRow = [] {
	std::array<u8, 256> aucRow{};
	for (u32 i = 0; i < 256; ++i)
		aucRow[i] = static_cast<u8>(i % (HOST_GX_MATRIX_ROWS - 2));
	return aucRow;
}();

__attribute__((always_inline)) inline Half LoadHalf(const void* p)
{
	Half x;
	std::memcpy(&x, p, sizeof(x));
	return x;
}

// The draw's constants: the projection and the viewport, and the rows of the position matrix last
// used, each element in all lanes.
struct Transform
{
	const f32* m_pfProj;
	bool m_bOrtho;
	Viewport m_xViewport;
	u32 m_uRow;
	Lanes m_axMatrix[3][4];
};

// Vertices px[0, n) (n at most eight) through the stage, a vertex a lane; their view positions are
// stored where VIEW. The position is read as four
// floats (the fourth is the normal's first, in the record) and the outcode and screen position written
// as four words (the fourth lies before the depth or on it, and the depth is written after them).
template <bool VIEW> __attribute__((always_inline)) inline void TransformGroup(Transform& rxTransform, Host_GXVertex* px, u32 n)
{
	const Host_GXTransformRegs& rxRegs = Regs();
	Half axIn[LANES] = {};
	u32 auRow[LANES] = {};
	bool bShared = true;
#pragma GCC unroll 8
	for (u32 l = 0; l < LANES; ++l)
	{
		if (l >= n)
			break;
		axIn[l] = LoadHalf(px[l].m_afPos);
		auRow[l] = s_aucMatrixRow[px[l].m_ucPosMtx];
		bShared &= auRow[l] == auRow[0];
	}
	Lanes axPos[4];
	for (u32 l = 0; l < 4; ++l)
		axPos[l] = __builtin_shufflevector(axIn[l], axIn[l + 4], 0, 1, 2, 3, 4, 5, 6, 7);
	Host_GXTranspose(axPos[0], axPos[1], axPos[2], axPos[3]);
	Lanes axView[4] = {};
	if (bShared)
	{
		if (auRow[0] != rxTransform.m_uRow)
		{
			rxTransform.m_uRow = auRow[0];
			for (u32 r = 0; r < 3; ++r)
				for (u32 c = 0; c < 4; ++c)
					rxTransform.m_axMatrix[r][c] = Lanes{} + rxRegs.m_afPosMtx[auRow[0] + r][c];
		}
		const Lanes(*axM)[4] = rxTransform.m_axMatrix;
#pragma GCC unroll 3
		for (u32 r = 0; r < 3; ++r)
			axView[r] = axM[r][0] * axPos[0] + axM[r][1] * axPos[1] + axM[r][2] * axPos[2] + axM[r][3];
	}
	else
		for (u32 r = 0; r < 3; ++r)
			for (u32 l = 0; l < LANES; ++l)
			{
				const f32* pfM = rxRegs.m_afPosMtx[auRow[l] + r];
				axView[r][l] = pfM[0] * axPos[0][l] + pfM[1] * axPos[1][l] + pfM[2] * axPos[2][l] + pfM[3];
			}
	const f32* pfP = rxTransform.m_pfProj;
	const Lanes ez = axView[2];
	const bool bOrtho = rxTransform.m_bOrtho;
	Lanes x = bOrtho ? pfP[0] * axView[0] + pfP[1] : pfP[0] * axView[0] + pfP[1] * ez;
	Lanes y = bOrtho ? pfP[2] * axView[1] + pfP[3] : pfP[2] * axView[1] + pfP[3] * ez;
	Lanes z = pfP[4] * ez + pfP[5];
	Lanes w = bOrtho ? Lanes{} + 1.0f : -ez;
	const Screen xScreen = Project(rxTransform.m_xViewport, x, y, z, w);
	IntLanes xOutcodes;
	Outcodes(x, y, z, w, xOutcodes);
	Lanes axWords[4] = {reinterpret_cast<Lanes>(xOutcodes), reinterpret_cast<Lanes>(xScreen.m_xX), reinterpret_cast<Lanes>(xScreen.m_xY), Lanes{}};
	Host_GXTranspose(axWords[0], axWords[1], axWords[2], axWords[3]);
	if (VIEW)
	{
		axView[3] = Lanes{};
		Host_GXTranspose(axView[0], axView[1], axView[2], axView[3]);
	}
	Host_GXTranspose(x, y, z, w);
	const Lanes axClip[4] = {x, y, z, w};
	static_assert(offsetof(Host_GXVertex, m_iX) == offsetof(Host_GXVertex, m_uOutcode) + 4 &&
				  offsetof(Host_GXVertex, m_iY) == offsetof(Host_GXVertex, m_uOutcode) + 8 &&
				  offsetof(Host_GXVertex, m_dZ) >= offsetof(Host_GXVertex, m_uOutcode) + 12 &&
				  offsetof(Host_GXVertex, m_dZ) + 8 <= sizeof(Host_GXVertex));
#pragma GCC unroll 8
	for (u32 l = 0; l < LANES; ++l)
	{
		if (l >= n)
			break;
		Host_GXVertex& rxVertex = px[l];
		const u32 v = l % 4, h = l / 4;
		const Half xClip = h ? __builtin_shufflevector(axClip[v], axClip[v], 4, 5, 6, 7) : __builtin_shufflevector(axClip[v], axClip[v], 0, 1, 2, 3);
		const Half xWords = h ? __builtin_shufflevector(axWords[v], axWords[v], 4, 5, 6, 7) : __builtin_shufflevector(axWords[v], axWords[v], 0, 1, 2, 3);
		std::memcpy(rxVertex.m_afClip, &xClip, sizeof(rxVertex.m_afClip));
		if (VIEW)
		{
			const Half xView = h ? __builtin_shufflevector(axView[v], axView[v], 4, 5, 6, 7) : __builtin_shufflevector(axView[v], axView[v], 0, 1, 2, 3);
			std::memcpy(rxVertex.m_afView, &xView, sizeof(rxVertex.m_afView));
		}
		std::memcpy(reinterpret_cast<u8*>(&rxVertex) + offsetof(Host_GXVertex, m_uOutcode), &xWords, 16);
		rxVertex.m_dZ = xScreen.m_xZ[l];
	}
}
} // namespace

// Each vertex's view position is its position through the rows of its position matrix, and its clip
// position the view position through the projection: x = p0 ex + p1 ez (orthographic p0 ex + p1),
// y = p2 ey + p3 ez (p2 ey + p3), z = p4 ez + p5, w = -ez (1). Vertices inside every clip plane are
// also projected to the screen.
HOST_GX_SPAN_LOOP void Host_GXTransformVertices(Host_GXVertex* pxVertices, u32 uCount, bool bView)
{
	// The matrix's lanes are filled where a group first uses its row (no row is HOST_GX_MATRIX_ROWS),
	// not cleared first: clearing them cost more than a small draw's transform.
	Transform xTransform;
	xTransform.m_pfProj = Regs().m_afProj;
	xTransform.m_bOrtho = Regs().m_uProjType == GX_ORTHOGRAPHIC;
	xTransform.m_xViewport = MakeViewport();
	xTransform.m_uRow = HOST_GX_MATRIX_ROWS;
	u32 uFirst = 0;
	if (bView)
		for (; uFirst + LANES <= uCount; uFirst += LANES)
			TransformGroup<true>(xTransform, pxVertices + uFirst, LANES);
	else
		for (; uFirst + LANES <= uCount; uFirst += LANES)
			TransformGroup<false>(xTransform, pxVertices + uFirst, LANES);
	if (uFirst < uCount)
		TransformGroup<true>(xTransform, pxVertices + uFirst, uCount - uFirst);
}

void Host_GXProjectVertex(Host_GXVertex& rxVertex)
{
	const f32* pfClip = rxVertex.m_afClip;
	const Screen xScreen = Project(MakeViewport(), Lanes{} + pfClip[0], Lanes{} + pfClip[1], Lanes{} + pfClip[2], Lanes{} + pfClip[3]);
	rxVertex.m_iX = xScreen.m_xX[0];
	rxVertex.m_iY = xScreen.m_xY[0];
	rxVertex.m_dZ = xScreen.m_xZ[0];
}
