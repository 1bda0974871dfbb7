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

// The transform runs over four vertices at a time, a vertex a lane, each lane computing exactly what
// the plain arithmetic of its vertex would.
namespace
{
typedef Host_GXLanes Lanes;
typedef Host_GXIntLanes IntLanes;
typedef f64 Doubles __attribute__((vector_size(16)));
typedef f64 Doubles4 __attribute__((vector_size(32)));

Lanes Splat(f32 f) { return Host_GXSplat(f); }

// The viewport mapping, found once a draw, each value in all lanes.
struct Viewport
{
	Lanes m_xHalfW, m_xHalfH, m_xCentreX, m_xCentreY;
	Doubles m_xNear, m_xRange, m_xScale, m_xOffset;
};

Viewport MakeViewport()
{
	const Host_GXTransformRegs& rxRegs = Regs();
	const f32 fHalfW = 0.5f * rxRegs.m_fViewportW, fHalfH = 0.5f * rxRegs.m_fViewportH;
	const f64 dNear = rxRegs.m_fViewportNear, dRange = static_cast<f64>(rxRegs.m_fViewportFar) - dNear;
	const f64 dScale = rxRegs.m_fZScale, dOffset = rxRegs.m_fZOffset;
	return Viewport{Splat(fHalfW),		  Splat(fHalfH),	  Splat(rxRegs.m_fViewportX + fHalfW), Splat(rxRegs.m_fViewportY + fHalfH),
					Doubles{dNear, dNear}, Doubles{dRange, dRange}, Doubles{dScale, dScale},				Doubles{dOffset, dOffset}};
}

// Snaps screen coordinates to 1/16 pixel, rounding halves up, within +-2^20 pixels (a coordinate
// that is not a number goes to the lower limit).
__attribute__((always_inline)) inline IntLanes SnapToSubpixel(Lanes xPixels)
{
	constexpr f32 fLimit = 16.0f * 1048576.0f;
	Lanes f = xPixels * 16.0f + 0.5f;
	f = f >= -fLimit ? f : Splat(-fLimit);
	f = f > fLimit ? Splat(fLimit) : f;
	const IntLanes i = __builtin_convertvector(f, IntLanes);
	return i + (__builtin_convertvector(i, Lanes) > f); // a true comparison is -1: the floor
}

// Depths in units of the 24-bit depth buffer of four clip positions' z and w, two to a pair; the four
// quotients come from one division.
__attribute__((always_inline)) inline void Depths(const Viewport& rxViewport, Lanes z, Lanes w, Doubles* adZ)
{
	const Doubles4 dWindows = 1.0 + __builtin_convertvector(z, Doubles4) / __builtin_convertvector(w, Doubles4);
	const Doubles adWindow[2] = {__builtin_shufflevector(dWindows, dWindows, 0, 1), __builtin_shufflevector(dWindows, dWindows, 2, 3)};
	for (u32 h = 0; h < 2; ++h)
	{
		const Doubles dDepth = (rxViewport.m_xNear + rxViewport.m_xRange * adWindow[h]) * rxViewport.m_xScale + rxViewport.m_xOffset;
		adZ[h] = dDepth * static_cast<f64>(HOST_GX_Z_MAX);
	}
}

// Screen positions and depths of four clip positions.
struct Screen
{
	IntLanes m_xX, m_xY;
	Doubles m_adZ[2];
};

__attribute__((always_inline)) inline Screen Project(const Viewport& rxViewport, Lanes x, Lanes y, Lanes z, Lanes w)
{
	const Lanes xInvW = 1.0f / w;
	const Lanes fX = rxViewport.m_xCentreX + (x * xInvW) * rxViewport.m_xHalfW;
	const Lanes fY = rxViewport.m_xCentreY - (y * xInvW) * rxViewport.m_xHalfH;
	Screen xScreen;
	xScreen.m_xX = SnapToSubpixel(fX);
	xScreen.m_xY = SnapToSubpixel(fY);
	Depths(rxViewport, z, w, xScreen.m_adZ);
	return xScreen;
}

// Outcodes of clip positions. A w that is not positive (or not a number) lies behind the eye:
// outside the near plane.
__attribute__((always_inline)) inline IntLanes Outcodes(Lanes x, Lanes y, Lanes z, Lanes w)
{
	const Lanes xGuard = HOST_GX_GUARD_BAND * w;
	const IntLanes xNear = (z < -w) | !(w > 0.0f);
	return (xNear & static_cast<s32>(HOST_GX_OUT_NEAR)) | ((z > 0.0f) & static_cast<s32>(HOST_GX_OUT_FAR)) |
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

// Four vectors' lanes exchanged: lane l of result r is lane r of vector l.
__attribute__((always_inline)) inline void Transpose(Lanes& a, Lanes& b, Lanes& c, Lanes& d)
{
	const Lanes t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
	const Lanes t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5), t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
	a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5), b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
	c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5), d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

Lanes LoadLanes(const void* p)
{
	Lanes x;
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

// Vertices px[0, N) through the stage, a vertex a lane. The position is read as four floats (the
// fourth is the normal's first, in the record) and the outcode and screen position written as four
// words (the fourth lies before the depth or on it, and the depth is written after them).
template <u32 N> __attribute__((always_inline)) inline void TransformGroup(Transform& rxTransform, Host_GXVertex* px)
{
	const Host_GXTransformRegs& rxRegs = Regs();
	Lanes axIn[4] = {};
	u32 auRow[4] = {};
	bool bShared = true;
#pragma GCC unroll 4
	for (u32 l = 0; l < N; ++l)
	{
		axIn[l] = LoadLanes(px[l].m_afPos);
		auRow[l] = s_aucMatrixRow[px[l].m_ucPosMtx];
		bShared &= auRow[l] == auRow[0];
	}
	Transpose(axIn[0], axIn[1], axIn[2], axIn[3]);
	Lanes axView[4];
	if (bShared)
	{
		if (auRow[0] != rxTransform.m_uRow)
		{
			rxTransform.m_uRow = auRow[0];
			for (u32 r = 0; r < 3; ++r)
				for (u32 c = 0; c < 4; ++c)
					rxTransform.m_axMatrix[r][c] = Splat(rxRegs.m_afPosMtx[auRow[0] + r][c]);
		}
		const Lanes(*axM)[4] = rxTransform.m_axMatrix;
#pragma GCC unroll 3
		for (u32 r = 0; r < 3; ++r)
			axView[r] = axM[r][0] * axIn[0] + axM[r][1] * axIn[1] + axM[r][2] * axIn[2] + axM[r][3];
	}
	else
		for (u32 r = 0; r < 3; ++r)
			for (u32 l = 0; l < 4; ++l)
			{
				const f32* pfM = rxRegs.m_afPosMtx[auRow[l] + r];
				axView[r][l] = pfM[0] * axIn[0][l] + pfM[1] * axIn[1][l] + pfM[2] * axIn[2][l] + pfM[3];
			}
	const f32* pfP = rxTransform.m_pfProj;
	const Lanes ez = axView[2];
	const bool bOrtho = rxTransform.m_bOrtho;
	Lanes x = bOrtho ? pfP[0] * axView[0] + pfP[1] : pfP[0] * axView[0] + pfP[1] * ez;
	Lanes y = bOrtho ? pfP[2] * axView[1] + pfP[3] : pfP[2] * axView[1] + pfP[3] * ez;
	Lanes z = pfP[4] * ez + pfP[5];
	Lanes w = bOrtho ? Splat(1.0f) : -ez;
	const Screen xScreen = Project(rxTransform.m_xViewport, x, y, z, w);
	Lanes axWords[4] = {reinterpret_cast<Lanes>(Outcodes(x, y, z, w)), reinterpret_cast<Lanes>(xScreen.m_xX),
						reinterpret_cast<Lanes>(xScreen.m_xY), Lanes{}};
	Transpose(axWords[0], axWords[1], axWords[2], axWords[3]);
	axView[3] = Lanes{};
	Transpose(axView[0], axView[1], axView[2], axView[3]);
	Transpose(x, y, z, w);
	const Lanes axClip[4] = {x, y, z, w};
	static_assert(offsetof(Host_GXVertex, m_iX) == offsetof(Host_GXVertex, m_uOutcode) + 4 &&
				  offsetof(Host_GXVertex, m_iY) == offsetof(Host_GXVertex, m_uOutcode) + 8 &&
				  offsetof(Host_GXVertex, m_dZ) >= offsetof(Host_GXVertex, m_uOutcode) + 12 &&
				  offsetof(Host_GXVertex, m_dZ) + 8 <= sizeof(Host_GXVertex));
#pragma GCC unroll 4
	for (u32 l = 0; l < N; ++l)
	{
		Host_GXVertex& rxVertex = px[l];
		std::memcpy(rxVertex.m_afClip, &axClip[l], sizeof(rxVertex.m_afClip));
		std::memcpy(rxVertex.m_afView, &axView[l], sizeof(rxVertex.m_afView));
		std::memcpy(reinterpret_cast<u8*>(&rxVertex) + offsetof(Host_GXVertex, m_uOutcode), &axWords[l], 16);
		rxVertex.m_dZ = xScreen.m_adZ[l / 2][l % 2];
	}
}
} // namespace

// Each vertex's view position is its position through the rows of its position matrix, and its clip
// position the view position through the projection: x = p0 ex + p1 ez (orthographic p0 ex + p1),
// y = p2 ey + p3 ez (p2 ey + p3), z = p4 ez + p5, w = -ez (1). Vertices inside every clip plane are
// also projected to the screen.
HOST_GX_SPAN_LOOP void Host_GXTransformVertices(Host_GXVertex* pxVertices, u32 uCount)
{
	Transform xTransform{Regs().m_afProj, Regs().m_uProjType == GX_ORTHOGRAPHIC, MakeViewport(), HOST_GX_MATRIX_ROWS, {}};
	u32 uFirst = 0;
	for (; uFirst + 4 <= uCount; uFirst += 4)
		TransformGroup<4>(xTransform, pxVertices + uFirst);
	switch (uCount - uFirst)
	{
	case 3: TransformGroup<3>(xTransform, pxVertices + uFirst); break;
	case 2: TransformGroup<2>(xTransform, pxVertices + uFirst); break;
	case 1: TransformGroup<1>(xTransform, pxVertices + uFirst); break;
	default: break;
	}
}

void Host_GXProjectVertex(Host_GXVertex& rxVertex)
{
	const f32* pfClip = rxVertex.m_afClip;
	const Screen xScreen = Project(MakeViewport(), Splat(pfClip[0]), Splat(pfClip[1]), Splat(pfClip[2]), Splat(pfClip[3]));
	rxVertex.m_iX = xScreen.m_xX[0];
	rxVertex.m_iY = xScreen.m_xY[0];
	rxVertex.m_dZ = xScreen.m_adZ[0][0];
}
