#include "Host/GX/GXTransform.h"

#include <cmath>

#include "Host/GX/Host_GXLanes.h"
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

// Each vertex's view position is its position through the columns of its position matrix, and its
// clip position the view position through the projection, lane-wise: x = p0 ex + p1 ez (orthographic
// p0 ex + p1 1), y = p2 ey + p3 ez, z = p4 ez + p5 1, the products and sums the plain arithmetic has.
void Host_GXTransformVertices(Host_GXVertex* pxVertices, u32 uCount)
{
	const Host_GXTransformRegs& rxRegs = Regs();
	const f32* pfP = rxRegs.m_afProj;
	const bool bOrtho = rxRegs.m_uProjType == GX_ORTHOGRAPHIC;
	const Host_GXLanes xScale{pfP[0], pfP[2], pfP[4], 0.0f}, xShift{pfP[1], pfP[3], pfP[5], 0.0f};
	u32 uRow = HOST_GX_MATRIX_ROWS;
	Host_GXLanes axColumns[4] = {};
	for (u32 i = 0; i < uCount; ++i)
	{
		Host_GXVertex& rxVertex = pxVertices[i];
		if (rxVertex.m_ucPosMtx % (HOST_GX_MATRIX_ROWS - 2) != uRow)
		{
			uRow = rxVertex.m_ucPosMtx % (HOST_GX_MATRIX_ROWS - 2);
			const f32(*afM)[4] = &rxRegs.m_afPosMtx[uRow];
			for (u32 c = 0; c < 4; ++c)
				axColumns[c] = Host_GXLanes{afM[0][c], afM[1][c], afM[2][c], 0.0f};
		}
		const f32* pfPos = rxVertex.m_afPos;
		const Host_GXLanes xView = axColumns[0] * pfPos[0] + axColumns[1] * pfPos[1] + axColumns[2] * pfPos[2] + axColumns[3];
		const f32 ez = xView[2];
		rxVertex.m_afView[0] = xView[0], rxVertex.m_afView[1] = xView[1], rxVertex.m_afView[2] = ez;
		const Host_GXLanes xClip = xScale * xView + xShift * (bOrtho ? Host_GXLanes{1.0f, 1.0f, 1.0f, 0.0f} : Host_GXLanes{ez, ez, 1.0f, 0.0f});
		const f32 x = xClip[0], y = xClip[1], z = xClip[2], w = bOrtho ? 1.0f : -ez;
		rxVertex.m_afClip[0] = x, rxVertex.m_afClip[1] = y, rxVertex.m_afClip[2] = z, rxVertex.m_afClip[3] = w;
		rxVertex.m_uOutcode = Host_GXOutcode(x, y, z, w);
	}
}

namespace
{
// Snaps a screen coordinate to 1/16 pixel, rounding halves up, within +-2^20 pixels (a coordinate
// that is not a number goes to the lower limit).
s32 SnapToSubpixel(f32 fPixels)
{
	constexpr f32 fLimit = 16.0f * 1048576.0f;
	f32 f = fPixels * 16.0f + 0.5f;
	if (!(f >= -fLimit))
		f = -fLimit;
	if (f > fLimit)
		f = fLimit;
	const s32 i = static_cast<s32>(f);
	return i > f ? i - 1 : i;
}
} // namespace

void Host_GXProjectVertex(Host_GXVertex& rxVertex)
{
	const Host_GXTransformRegs& rxRegs = Regs();
	const f32* pfClip = rxVertex.m_afClip;
	const f32 fInvW = 1.0f / pfClip[3];
	const f32 fHalfW = 0.5f * rxRegs.m_fViewportW, fHalfH = 0.5f * rxRegs.m_fViewportH;
	const f32 fX = (rxRegs.m_fViewportX + fHalfW) + (pfClip[0] * fInvW) * fHalfW;
	const f32 fY = (rxRegs.m_fViewportY + fHalfH) - (pfClip[1] * fInvW) * fHalfH;
	rxVertex.m_iX = SnapToSubpixel(fX);
	rxVertex.m_iY = SnapToSubpixel(fY);
	const f64 dWindow = 1.0 + static_cast<f64>(pfClip[2]) / static_cast<f64>(pfClip[3]);
	const f64 dNear = rxRegs.m_fViewportNear, dFar = rxRegs.m_fViewportFar;
	const f64 dDepth = (dNear + (dFar - dNear) * dWindow) * rxRegs.m_fZScale + rxRegs.m_fZOffset;
	rxVertex.m_dZ = dDepth * static_cast<f64>(HOST_GX_Z_MAX);
}
