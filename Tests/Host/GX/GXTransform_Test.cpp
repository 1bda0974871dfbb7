// Transforms: the perspective depth convention, clipping at the near and far planes, matrix memory
// (the identity in row 60, current and per-vertex matrices) and the depth scale and offset.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Host/OS/Host_Arena.h"
#include "Host/OS/OSArena.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXTransformTest : public GXTestScene
{
protected:
	static constexpr f32 NEAR = 1.0f, FAR = 100.0f;

	// 90 degrees vertically, square pixels of the 640 x 480 viewport.
	void SetUpPerspective()
	{
		const f32 aafP[4][4] = {{0.75f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -NEAR / (FAR - NEAR), -FAR * NEAR / (FAR - NEAR)}, {0, 0, -1, 0}};
		GXSetProjection(aafP, GX_PERSPECTIVE);
	}

	// Window depth of an eye-space z as the pipeline computes it: 1 + z_clip / w, in 24 bits.
	static u32 ExpectedDepth(f32 fEyeZ)
	{
		const f32 fZc = (-NEAR / (FAR - NEAR)) * fEyeZ + (-FAR * NEAR / (FAR - NEAR));
		const f64 d = 1.0 + static_cast<f64>(fZc) / static_cast<f64>(-fEyeZ);
		return static_cast<u32>(std::floor(d * 0xFFFFFF + 0.5));
	}
};

TEST_F(GXTransformTest, PerspectiveDepthIsOnePlusZOverW)
{
	SetUpPerspective();
	for (f32 fZ : {-1.0f, -2.0f, -10.0f, -99.0f})
	{
		SetUp();
		SetUpPerspective();
		GXBegin(GX_QUADS, GX_VTXFMT0, 4);
		Vertex(-fZ * -0.1f, -fZ * -0.1f, fZ, 0xFF0000FFu);
		Vertex(-fZ * 0.1f, -fZ * -0.1f, fZ, 0xFF0000FFu);
		Vertex(-fZ * 0.1f, -fZ * 0.1f, fZ, 0xFF0000FFu);
		Vertex(-fZ * -0.1f, -fZ * 0.1f, fZ, 0xFF0000FFu);
		GXEnd();
		EXPECT_EQ(Peek(320, 240), 0xFFFF0000u) << fZ;
		EXPECT_EQ(PeekZ(320, 240), ExpectedDepth(fZ)) << fZ;
	}
	EXPECT_LE(ExpectedDepth(-NEAR), 1u); // the near plane is depth 0, up to the float projection's rounding
}

// A floor at y = -1 running from 5 in front of the eye to 5 behind it: clipped at the near plane,
// it fills the rows from the horizon projection of z = -5 down to the screen's bottom edge, where it
// meets the near plane at depth 0, and nothing above.
TEST_F(GXTransformTest, NearPlaneClipsPrimitivesCrossingTheEye)
{
	SetUpPerspective();
	GXBegin(GX_QUADS, GX_VTXFMT0, 4);
	Vertex(-2, -1, -5, 0x00FF00FFu);
	Vertex(2, -1, -5, 0x00FF00FFu);
	Vertex(2, -1, 5, 0x00FF00FFu);
	Vertex(-2, -1, 5, 0x00FF00FFu);
	GXEnd();
	// Row of z = -5: 240 + 240 / 5 = 288.
	EXPECT_EQ(Count(0xFF00FF00u, 320, 0, 321, 288), 0);
	EXPECT_EQ(Count(0xFF00FF00u, 320, 288, 321, 480), 480 - 288);
	EXPECT_LT(PeekZ(320, 479), ExpectedDepth(-1.01f));
	EXPECT_EQ(Count(0xFF00FF00u, 0, 0, 640, 288), 0);
}

TEST_F(GXTransformTest, FarPlaneClips)
{
	SetUpPerspective();
	GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
	Vertex(-200, -200, -150, 0xFF0000FFu); // wholly beyond the far plane
	Vertex(200, -200, -150, 0xFF0000FFu);
	Vertex(0, 200, -150, 0xFF0000FFu);
	Vertex(-1, 0, -50, 0x0000FFFFu); // from z = -50 to -150 along x
	Vertex(150, 0, -150, 0x0000FFFFu);
	Vertex(-1, 1, -50, 0x0000FFFFu);
	GXEnd();
	EXPECT_EQ(Count(0xFFFF0000u), 0);
	EXPECT_GT(Count(0xFF0000FFu), 0);
	// At the far plane x = 100 projects to 320 + 100 / 100 * 240 = 560: nothing right of it.
	EXPECT_EQ(Count(0xFF0000FFu, 561, 0, 640, 480), 0);
}

TEST_F(GXTransformTest, MatrixRowsCurrentMatrixAndPerVertexIndex)
{
	const f32 aafShift[3][4] = {{1, 0, 0, 100}, {0, 1, 0, 50}, {0, 0, 1, 0}};
	GXLoadPosMtxImm(aafShift, GX_PNMTX1);
	GXSetCurrentMtx(GX_PNMTX1);
	Rect(0, 0, 2, 2, 0, 0xFF0000FFu);
	EXPECT_EQ(Peek(101, 51), 0xFFFF0000u);
	GXSetCurrentMtx(GX_IDENTITY); // the identity the library keeps in row 60
	Rect(0, 0, 2, 2, 0, 0x00FF00FFu);
	EXPECT_EQ(Peek(1, 1), 0xFF00FF00u);

	GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
	GXBegin(GX_POINTS, GX_VTXFMT0, 2);
	GXMatrixIndex1x8(GX_PNMTX0);
	Vertex(10.5f, 10.5f, 0, 0x0000FFFFu);
	GXMatrixIndex1x8(GX_PNMTX1);
	Vertex(10.5f, 10.5f, 0, 0x0000FFFFu);
	GXEnd();
	EXPECT_EQ(Peek(10, 10), 0xFF0000FFu);
	EXPECT_EQ(Peek(110, 60), 0xFF0000FFu);
}

// The stage runs eight vertices at a time: a group sharing one matrix, a group whose vertices name
// different matrices, the vertices past the last whole group, and a vertex outside the guard band
// (which draws nothing) each land where their own matrix puts them, at the depth the vertex drawn
// alone gets.
TEST_F(GXTransformTest, EachVertexOfAGroupTakesItsOwnMatrix)
{
	const f32 aafShift1[3][4] = {{1, 0, 0, 100}, {0, 1, 0, 50}, {0, 0, 1, 0}};
	const f32 aafShift2[3][4] = {{1, 0, 0, 7}, {0, 1, 0, 200}, {0, 0, 1, 0}};
	GXLoadPosMtxImm(aafShift1, GX_PNMTX1);
	GXLoadPosMtxImm(aafShift2, GX_PNMTX2);
	GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
	struct Point
	{
		u32 uMatrix;
		f32 x, y;
		int iX, iY; // where it lands; -1: nowhere
	};
	std::vector<Point> axPoints;
	const int aiShiftX[3] = {0, 100, 7}, aiShiftY[3] = {0, 50, 200};
	auto Add = [&](u32 uMatrix, f32 x, f32 y) {
		const u32 m = uMatrix / 3;
		axPoints.push_back({uMatrix, x + 0.5f, y + 0.5f, int(x) + aiShiftX[m], int(y) + aiShiftY[m]});
	};
	for (int i = 0; i < 8; ++i)
		Add(GX_PNMTX1, 10.0f + 20 * i, 10.0f + i);
	const u32 auMixed[8] = {GX_PNMTX0, GX_PNMTX1, GX_PNMTX2, GX_PNMTX0, GX_PNMTX2, GX_PNMTX2, GX_PNMTX1, GX_PNMTX0};
	for (int i = 0; i < 8; ++i)
		Add(auMixed[i], 10.0f + 20 * i, 30.0f + 2 * i);
	Add(GX_PNMTX2, 20, 60);
	axPoints.push_back({GX_PNMTX1, 1e7f, 10.5f, -1, -1});
	Add(GX_PNMTX0, 40, 60);
	Add(GX_PNMTX1, 60, 62);
	Add(GX_PNMTX0, 80, 64);
	// Each point at its own depth, growing with its place in the table.
	auto Draw = [&axPoints](size_t uFirst, size_t uCount) {
		GXBegin(GX_POINTS, GX_VTXFMT0, static_cast<u16>(uCount));
		for (size_t i = uFirst; i < uFirst + uCount; ++i)
		{
			GXMatrixIndex1x8(static_cast<u8>(axPoints[i].uMatrix));
			Vertex(axPoints[i].x, axPoints[i].y, 0.01f * f32(i + 1) + 0.001f * axPoints[i].x, 0x0000FFFFu);
		}
		GXEnd();
	};
	GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
	Draw(0, axPoints.size());
	std::vector<u32> auDepths;
	for (const Point& rxPoint : axPoints)
	{
		if (rxPoint.iX >= 0)
		{
			EXPECT_EQ(Peek(rxPoint.iX, rxPoint.iY), 0xFF0000FFu) << rxPoint.iX << ", " << rxPoint.iY;
		}
		auDepths.push_back(rxPoint.iX >= 0 ? PeekZ(rxPoint.iX, rxPoint.iY) : 0);
	}
	EXPECT_EQ(Count(0xFF0000FFu), static_cast<int>(axPoints.size()) - 1);
	for (size_t i = 0; i < axPoints.size(); ++i)
	{
		if (axPoints[i].iX < 0)
			continue;
		Draw(i, 1);
		EXPECT_EQ(PeekZ(axPoints[i].iX, axPoints[i].iY), auDepths[i]) << "point " << i;
	}
}

// Depth after the viewport is scaled and offset, then clamped to 0..1: offset 1 pushes everything to
// the far end, offset -0.5 moves depth 0.75 to 0.25.
TEST_F(GXTransformTest, ZScaleAndOffset)
{
	GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
	GXSetZScaleOffset(1.0f, 1.0f);
	Rect(0, 0, 2, 2, 0.3f, 0xFF0000FFu);
	EXPECT_EQ(PeekZ(0, 0), 0xFFFFFFu);
	GXSetZScaleOffset(1.0f, -0.5f);
	Rect(0, 0, 2, 2, 0.75f, 0xFF0000FFu);
	EXPECT_EQ(PeekZ(0, 0), static_cast<u32>(std::floor(0.25 * 0xFFFFFF + 0.5)));
	Rect(0, 0, 2, 2, 0.25f, 0xFF0000FFu);
	EXPECT_EQ(PeekZ(0, 0), 0u);
}

// An index whose element would lie past the end of the memory bank holding its array reads zeros
// (here the point lands at the origin's pixel) and says so, instead of reading outside the bank.
TEST_F(GXTransformTest, IndexPastTheMemoryBankReadsZero)
{
	const u8* pucEnd = nullptr;
	u8* pucArray = static_cast<u8*>(OSGetMEM2ArenaHi()) - 12;
	ASSERT_TRUE(Host_MemoryBankEnd(pucArray, &pucEnd));
	const f32 afPoint[3] = {20.5f, 20.5f, 0};
	for (int i = 0; i < 3; ++i)
		Kelvo_Endian::Store<f32>(pucArray + 4 * i, afPoint[i]);
	GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
	GXSetArray(GX_VA_POS, pucArray, 12);
	testing::internal::CaptureStderr();
	GXBegin(GX_POINTS, GX_VTXFMT0, 2);
	GXPosition1x8(0);
	GXColor1u32(0xFF0000FFu);
	GXPosition1x8(1);
	GXColor1u32(0x00FF00FFu);
	GXEnd();
	const std::string xLog = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Peek(20, 20), 0xFFFF0000u);
	EXPECT_EQ(Count(0xFF00FF00u), 0); // (0, 0) lights no pixel: its square's centre test excludes it
	EXPECT_NE(xLog.find("1 indexed reads outside their arrays"), std::string::npos) << xLog;
}
} // namespace
