#pragma once
// A small scene fixture for the graphics tests: GX started, an orthographic projection that maps
// object x and y straight to pixels (y down) and object z in [0, 1] straight to window depth, one
// colour channel passing the vertex colour, no culling, vertex format 0 with float positions and RGBA8
// colours sent directly.
#include <gtest/gtest.h>

#include "Host/GX/GX.h"

class GXTestScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		GXInit(s_aucFifo, sizeof(s_aucFifo));
		SetPixelProjection();
		GXSetNumChans(1);
		GXSetCullMode(GX_CULL_NONE);
		GXClearVtxDesc();
		GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
		GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
		GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
		GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	}

	static void SetPixelProjection()
	{
		const f32 aafOrtho[4][4] = {{2.0f / 640.0f, 0, 0, -1}, {0, -2.0f / 480.0f, 0, 1}, {0, 0, 1, -1}, {0, 0, 0, 1}};
		GXSetProjection(aafOrtho, GX_ORTHOGRAPHIC);
	}

	// Vertex with a colour given as RGBA (red in the top byte).
	static void Vertex(f32 x, f32 y, f32 z, u32 uRGBA)
	{
		GXPosition3f32(x, y, z);
		GXColor1u32(uRGBA);
	}

	static void Triangle(const f32 afX[3], const f32 afY[3], f32 fZ, u32 uRGBA)
	{
		GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
		for (int i = 0; i < 3; ++i)
			Vertex(afX[i], afY[i], fZ, uRGBA);
		GXEnd();
	}

	// An axis-aligned rectangle [x0, x1) x [y0, y1) in one colour at one depth.
	static void Rect(f32 x0, f32 y0, f32 x1, f32 y1, f32 fZ, u32 uRGBA)
	{
		GXBegin(GX_QUADS, GX_VTXFMT0, 4);
		Vertex(x0, y0, fZ, uRGBA);
		Vertex(x1, y0, fZ, uRGBA);
		Vertex(x1, y1, fZ, uRGBA);
		Vertex(x0, y1, fZ, uRGBA);
		GXEnd();
	}

	static u32 Peek(int x, int y)
	{
		u32 u = 0;
		GXPeekARGB(static_cast<u16>(x), static_cast<u16>(y), &u);
		return u;
	}

	static u32 PeekZ(int x, int y)
	{
		u32 u = 0;
		GXPeekZ(static_cast<u16>(x), static_cast<u16>(y), &u);
		return u;
	}

	// ARGB as the frame buffer holds it, from RGBA as vertices carry it.
	static constexpr u32 ToARGB(u32 uRGBA) { return (uRGBA >> 8) | (uRGBA << 24); }

	// Pixels of the given ARGB value in the rectangle [x0, x1) x [y0, y1).
	static int Count(u32 uARGB, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480)
	{
		int iCount = 0;
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
				iCount += Peek(x, y) == uARGB;
		return iCount;
	}

	static constexpr u32 BLACK = 0xFF000000u;
	static inline u8 s_aucFifo[64 * 1024];
};
