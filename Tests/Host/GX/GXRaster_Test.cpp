// The rasteriser: each primitive, the fill rule on shared edges, colour interpolation, culling,
// scissor, the reference path agreeing with the fast path (quads drawn as one shape included), and
// texture coordinates carried through.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "Host/GX/Host_GXColour.h"
#include "Host/GX/Host_GXEfb.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Host/GX/Host_GXRaster.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXRasterTest : public GXTestScene
{
};

constexpr u32 RED = 0xFF0000FFu, GREEN = 0x00FF00FFu;

TEST_F(GXRasterTest, EachPrimitiveCoversItsPixels)
{
	struct Case
	{
		GXPrimitive m_ePrimitive;
		std::vector<f32> m_afXY;
		int m_iPixels;
	};
	const Case axCases[] = {
		{GX_QUADS, {10, 10, 20, 10, 20, 14, 10, 14}, 10 * 4},
		{GX_TRIANGLES, {10, 10, 20, 10, 20, 20, 10, 10, 20, 20, 10, 20}, 100},			  // two halves of a square
		{GX_TRIANGLESTRIP, {10, 10, 20, 10, 10, 20, 20, 20, 10, 30, 20, 30}, 10 * 20},	  // two squares
		{GX_TRIANGLEFAN, {15, 15, 10, 10, 20, 10, 20, 20, 10, 20, 10, 10}, 100},		  // a square around its centre
		{GX_LINES, {10.5f, 10.5f, 30.5f, 10.5f, 40.5f, 5.5f, 40.5f, 25.5f}, 20 + 20},	  // one pixel per column or row
		{GX_LINESTRIP, {10.5f, 10.5f, 30.5f, 10.5f, 30.5f, 20.5f}, 20 + 10},
		{GX_POINTS, {1.5f, 1.5f, 5.5f, 7.5f, 100.5f, 200.5f}, 3},
	};
	for (const Case& rxCase : axCases)
	{
		SetUp();
		const u16 usCount = static_cast<u16>(rxCase.m_afXY.size() / 2);
		GXBegin(rxCase.m_ePrimitive, GX_VTXFMT0, usCount);
		for (u16 i = 0; i < usCount; ++i)
			Vertex(rxCase.m_afXY[2 * i], rxCase.m_afXY[2 * i + 1], 0.5f, RED);
		GXEnd();
		EXPECT_EQ(Count(ToARGB(RED)), rxCase.m_iPixels) << "primitive 0x" << std::hex << rxCase.m_ePrimitive;
	}
}

// Triangles of a fan around an off-grid centre, drawn with additive blending: every pixel of the
// covered square is hit exactly once, shared edges and the centre included.
TEST_F(GXRasterTest, SharedEdgesCoverEachPixelOnce)
{
	GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_CLEAR);
	GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
	Rect(0, 0, 64, 64, 0, 0x000000FFu); // black background inside the test area
	const f32 fCx = 31.3125f, fCy = 29.6875f;
	const f32 afRing[][2] = {{0, 0}, {17.25f, 0}, {64, 0}, {64, 23.5f}, {64, 64}, {40.0625f, 64}, {0, 64}, {0, 31}, {0, 0}};
	GXBegin(GX_TRIANGLEFAN, GX_VTXFMT0, 10);
	Vertex(fCx, fCy, 0, 0x101010FFu);
	for (const auto& raf : afRing)
		Vertex(raf[0], raf[1], 0, 0x101010FFu);
	GXEnd();
	EXPECT_EQ(Count(0xFF101010u, 0, 0, 64, 64), 64 * 64);
}

// A triangle with red, green and blue corners: each pixel's channels follow the screen-space
// barycentric weights of its centre, rounded to nearest.
TEST_F(GXRasterTest, ColoursInterpolateLinearlyInScreenSpace)
{
	const f32 afX[3] = {8, 72, 8}, afY[3] = {8, 8, 72};
	const u32 auColour[3] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};
	GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
	for (int i = 0; i < 3; ++i)
		Vertex(afX[i], afY[i], 0, auColour[i]);
	GXEnd();
	for (int y = 10; y < 60; y += 7)
		for (int x = 10; x + y < 70; x += 5)
		{
			const f64 dU = (x + 0.5 - 8) / 64.0, dV = (y + 0.5 - 8) / 64.0; // weights of the green and blue corners
			const u32 r = static_cast<u32>(std::floor(255 * (1 - dU - dV) + 0.5));
			const u32 g = static_cast<u32>(std::floor(255 * dU + 0.5)), b = static_cast<u32>(std::floor(255 * dV + 0.5));
			EXPECT_EQ(Peek(x, y), 0xFF000000u | (r << 16) | (g << 8) | b) << x << "," << y;
		}
}

TEST_F(GXRasterTest, CullModesSelectByScreenWinding)
{
	const f32 afClockwiseX[3] = {10, 30, 10}, afClockwiseY[3] = {10, 10, 30};
	const f32 afAntiX[3] = {40, 40, 60}, afAntiY[3] = {10, 30, 10};
	const struct
	{
		GXCullMode m_eMode;
		bool m_bClockwiseDrawn, m_bAntiDrawn;
	} axCases[] = {{GX_CULL_NONE, true, true}, {GX_CULL_BACK, true, false}, {GX_CULL_FRONT, false, true}, {GX_CULL_ALL, false, false}};
	for (const auto& rxCase : axCases)
	{
		SetUp();
		GXSetCullMode(rxCase.m_eMode);
		Triangle(afClockwiseX, afClockwiseY, 0, RED);
		Triangle(afAntiX, afAntiY, 0, GREEN);
		EXPECT_EQ(Peek(12, 12) == ToARGB(RED), rxCase.m_bClockwiseDrawn) << rxCase.m_eMode;
		EXPECT_EQ(Peek(42, 12) == ToARGB(GREEN), rxCase.m_bAntiDrawn) << rxCase.m_eMode;
	}
	GXBegin(GX_LINES, GX_VTXFMT0, 2); // lines ignore culling
	Vertex(0.5f, 100.5f, 0, RED);
	Vertex(10.5f, 100.5f, 0, RED);
	GXEnd();
	EXPECT_EQ(Count(ToARGB(RED), 0, 100, 20, 101), 10);
}

TEST_F(GXRasterTest, ScissorLimitsEveryPrimitive)
{
	GXSetScissor(20, 30, 15, 10);
	Rect(0, 0, 640, 480, 0, RED);
	EXPECT_EQ(Count(ToARGB(RED)), 15 * 10);
	EXPECT_EQ(Count(ToARGB(RED), 20, 30, 35, 40), 15 * 10);
}

// Random triangles of every size and orientation, partly off screen: the reference coverage path
// (every pixel of the bounding box tested) and the fast path give the same frame, depth included.
TEST_F(GXRasterTest, ReferencePathMatchesFastPath)
{
	std::vector<f32> afData;
	u32 uSeed = 99;
	auto Next = [&uSeed](f32 fRange) {
		uSeed = uSeed * 1103515245u + 12345u;
		return static_cast<f32>((uSeed >> 8) % 65536) / 65536.0f * fRange;
	};
	for (int i = 0; i < 300; ++i)
		afData.insert(afData.end(), {Next(700) - 30, Next(540) - 30, Next(1), static_cast<f32>(uSeed | 0xFF)});
	std::vector<u32> auFrames[2];
	for (int iPass = 0; iPass < 2; ++iPass)
	{
		SetUp();
		Host_GXSetReferencePath(iPass == 1);
		for (int s = 0; s < 300; s += 3)
		{
			const int iSize = s % 4;
			GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
			for (int v = 0; v < 3; ++v)
			{
				const f32* pf = &afData[(s + v) * 4];
				const f32 fScale = iSize == 0 ? 1.0f : 0.05f * iSize;
				Vertex(afData[s * 4] + (pf[0] - afData[s * 4]) * fScale, afData[s * 4 + 1] + (pf[1] - afData[s * 4 + 1]) * fScale, pf[2],
					   static_cast<u32>(afData[(s + v) * 4 + 3]));
			}
			GXEnd();
		}
		Host_GXSetReferencePath(false);
		auFrames[iPass].assign(&g_xHostGXEfb.m_aauColour[0][0], &g_xHostGXEfb.m_aauColour[0][0] + 2 * sizeof(Host_GXEfb) / 8);
	}
	EXPECT_EQ(auFrames[0], auFrames[1]);
}

// The fast path draws a quad as one shape, a span a row, only where its two triangles would give
// every pixel the same value: a strictly convex quad whose triangles share their planes (corners on
// pixel centres too, where the fill rule decides), and never on the reference path.
TEST_F(GXRasterTest, AQuadIsOneShapeOnlyWhereItsTrianglesAgree)
{
	static std::vector<Host_GXSpan> s_axSpans;
	struct Case
	{
		const char* m_szName;
		f32 m_afXY[8];
		u8 m_aucRed[4];
		bool m_bReference;
		bool m_bOneShape;
	};
	const Case axCases[] = {
		{"a rectangle", {10, 10, 30, 10, 30, 20, 10, 20}, {9, 9, 9, 9}, false, true},
		{"the other way round", {10, 10, 10, 20, 30, 20, 30, 10}, {9, 9, 9, 9}, false, true},
		{"a planar ramp", {10, 10, 30, 10, 30, 20, 10, 20}, {0, 100, 140, 40}, false, true},
		{"a parallelogram", {10.25f, 10, 30.25f, 12, 34, 20.5f, 14, 18.5f}, {9, 9, 9, 9}, false, true},
		{"colours off their plane", {10, 10, 30, 10, 30, 20, 10, 20}, {0, 100, 0, 40}, false, false},
		{"a concave quad", {10, 10, 30, 10, 15, 15, 10, 30}, {9, 9, 9, 9}, false, false},
		{"a bow tie", {10, 10, 30, 20, 30, 10, 10, 20}, {9, 9, 9, 9}, false, false},
		{"three corners in a line", {10, 10, 20, 10, 30, 10, 20, 20}, {9, 9, 9, 9}, false, false},
		{"corners on pixel centres", {10.5f, 10.5f, 30.5f, 10.5f, 30.5f, 20.5f, 10.5f, 20.5f}, {9, 9, 9, 9}, false, true},
		{"a kite, corners on pixel centres", {20.5f, 5.5f, 30.5f, 15.5f, 20.5f, 30.5f, 10.5f, 15.5f}, {9, 9, 9, 9}, false, true},
		{"the reference path", {10, 10, 30, 10, 30, 20, 10, 20}, {9, 9, 9, 9}, true, false},
	};
	for (const Case& rxCase : axCases)
	{
		Host_GXVertex axV[4] = {};
		for (int i = 0; i < 4; ++i)
		{
			axV[i].m_iX = static_cast<s32>(rxCase.m_afXY[2 * i] * 16);
			axV[i].m_iY = static_cast<s32>(rxCase.m_afXY[2 * i + 1] * 16);
			axV[i].m_dZ = 1000;
			axV[i].m_aaucChan[0][0] = rxCase.m_aucRed[i];
		}
		s_axSpans.clear();
		const Host_GXRasterTarget xTarget = {0, 0, 640, 480, HOST_GX_NEED_COLOUR0 | HOST_GX_NEED_DEPTH, rxCase.m_bReference,
											 [](const Host_GXSpan& rxSpan) { s_axSpans.push_back(rxSpan); }, -1, 0};
		EXPECT_EQ(Host_GXRasterQuad(axV[0], axV[1], axV[2], axV[3], xTarget), rxCase.m_bOneShape) << rxCase.m_szName;
		if (!rxCase.m_bOneShape)
		{
			EXPECT_TRUE(s_axSpans.empty()) << rxCase.m_szName << ": nothing drawn, the triangles are the caller's";
			continue;
		}
		// One span a row, each the union of the two triangles' spans on that row.
		std::vector<Host_GXSpan> axTriangles;
		std::swap(axTriangles, s_axSpans);
		Host_GXRasterTriangle(axV[0], axV[1], axV[2], xTarget);
		Host_GXRasterTriangle(axV[0], axV[2], axV[3], xTarget);
		size_t uPixels = 0;
		for (const Host_GXSpan& rxSpan : axTriangles)
		{
			uPixels += static_cast<size_t>(rxSpan.m_iCount);
			EXPECT_EQ(std::count_if(axTriangles.begin(), axTriangles.end(), [&](const Host_GXSpan& rx) { return rx.m_iY == rxSpan.m_iY; }), 1)
				<< rxCase.m_szName;
			for (const Host_GXSpan& rxPart : s_axSpans)
				for (int i = 0; i < rxPart.m_iCount && rxPart.m_iY == rxSpan.m_iY; ++i)
				{
					const int j = rxPart.m_iX + i - rxSpan.m_iX;
					ASSERT_TRUE(j >= 0 && j < rxSpan.m_iCount) << rxCase.m_szName;
					EXPECT_EQ(rxPart.m_aauColour[0][i], rxSpan.m_aauColour[0][j]) << rxCase.m_szName;
					EXPECT_EQ(rxPart.m_auZ[i], rxSpan.m_auZ[j]) << rxCase.m_szName;
				}
		}
		size_t uTrianglePixels = 0;
		for (const Host_GXSpan& rxPart : s_axSpans)
			uTrianglePixels += static_cast<size_t>(rxPart.m_iCount);
		EXPECT_EQ(uPixels, uTrianglePixels) << rxCase.m_szName;
		EXPECT_GT(uPixels, 150u) << rxCase.m_szName;
	}
}

// The colours a computing TEV reads come planar from the rasteriser (HOST_GX_NEED_PLANAR): each
// channel's components the same as the ARGB words of the same spans, for a ramp, a flat channel (its
// colour in the first vector step alone, as the span says), and a steep sliver.
TEST_F(GXRasterTest, PlanarColoursAreTheARGBColours)
{
	struct Drawn
	{
		std::vector<Host_GXSpan> m_axSpans;
		std::vector<std::vector<s16>> m_aasPlanar; // per span: channel, component, pixel
	};
	static Drawn s_axDrawn[2];
	static Drawn* s_pxDrawn = nullptr;
	const f32 aafXY[][6] = {{10, 10, 60, 14, 25, 50}, {10, 10, 60, 14, 25, 50}, {100.3f, 10, 100.45f, 60, 100.75f, 30}};
	const u8 aaaucColour[][3][4] = {{{0, 50, 250, 255}, {255, 0, 10, 0}, {128, 128, 0, 30}},
									{{7, 8, 9, 10}, {7, 8, 9, 10}, {7, 8, 9, 10}},
									{{0, 255, 0, 255}, {255, 0, 255, 0}, {0, 0, 255, 255}}};
	for (u32 uTri = 0; uTri < 3; ++uTri)
	{
		Host_GXVertex axV[3] = {};
		for (int i = 0; i < 3; ++i)
		{
			axV[i].m_iX = static_cast<s32>(aafXY[uTri][2 * i] * 16);
			axV[i].m_iY = static_cast<s32>(aafXY[uTri][2 * i + 1] * 16);
			axV[i].m_dZ = 1000;
			for (u32 c = 0; c < 2; ++c)
				for (u32 k = 0; k < 4; ++k)
					axV[i].m_aaucChan[c][k] = static_cast<u8>(aaaucColour[uTri][i][k] ^ (c * 0x55));
		}
		for (u32 uPlanar = 0; uPlanar < 2; ++uPlanar)
		{
			s_pxDrawn = &s_axDrawn[uPlanar];
			*s_pxDrawn = Drawn{};
			const u32 uNeed = HOST_GX_NEED_COLOUR0 | HOST_GX_NEED_COLOUR1 | (uPlanar ? HOST_GX_NEED_PLANAR : 0u);
			const Host_GXRasterTarget xTarget = {0, 0, 640, 480, uNeed, false,
												 [](const Host_GXSpan& rxSpan) {
													 s_pxDrawn->m_axSpans.push_back(rxSpan);
													 std::vector<s16> asPlanar;
													 for (u32 c = 0; c < 2; ++c)
														 for (u32 k = 0; k < 4; ++k)
															 for (s32 i = 0; i < rxSpan.m_iCount; ++i)
																 asPlanar.push_back(g_aaasHostGXRasColour[c][k][(rxSpan.m_uFlatFirstStep >> c) & 1 ? 0 : i]);
													 s_pxDrawn->m_aasPlanar.push_back(asPlanar);
												 },
												 -1, 0};
			Host_GXRasterTriangle(axV[0], axV[1], axV[2], xTarget);
		}
		const Drawn &rxARGB = s_axDrawn[0], &rxPlanar = s_axDrawn[1];
		ASSERT_EQ(rxARGB.m_axSpans.size(), rxPlanar.m_axSpans.size()) << "triangle " << uTri;
		EXPECT_GT(rxARGB.m_axSpans.size(), 5u) << "triangle " << uTri;
		for (size_t uSpan = 0; uSpan < rxARGB.m_axSpans.size(); ++uSpan)
		{
			const Host_GXSpan& rxSpan = rxARGB.m_axSpans[uSpan];
			EXPECT_FALSE(rxSpan.m_bPlanarColours);
			EXPECT_TRUE(rxPlanar.m_axSpans[uSpan].m_bPlanarColours);
			EXPECT_EQ(rxSpan.m_uFlatColours, rxPlanar.m_axSpans[uSpan].m_uFlatColours);
			EXPECT_EQ(rxSpan.m_uFlatFirstStep, 0u);
			EXPECT_EQ(rxPlanar.m_axSpans[uSpan].m_uFlatFirstStep, rxSpan.m_uFlatColours);
			std::vector<s16> asExpected;
			for (u32 c = 0; c < 2; ++c)
				for (u32 k = 0; k < 4; ++k)
					for (int i = 0; i < rxSpan.m_iCount; ++i)
						asExpected.push_back(static_cast<s16>((rxSpan.m_aauColour[c][i] >> (k == 3 ? 24 : 16 - 8 * k)) & 255));
			EXPECT_EQ(rxPlanar.m_aasPlanar[uSpan], asExpected) << "triangle " << uTri << ", span " << uSpan;
		}
	}
}

// Where the draw takes them (HOST_GX_NEED_ROWS), a triangle's short rows come as one span of rows and
// its long ones alone; either way every pixel gets the depth, colours and projective coordinates the
// reference path gives it. So for every layout of the rows (no channel, one or two; one coordinate,
// two or three; with and without depth), with coordinates projective, affine (q/w 1 everywhere), one
// of each, or with q/w the same everywhere but not 1, and for boxes of up to four and eight columns
// and wider ones.
TEST_F(GXRasterTest, ShortRowsComeAsOneSpanWithTheSameValues)
{
	struct Pixel
	{
		u32 m_uZ;
		s16 m_asColour[8];
		f32 m_afCoord[6];
		bool operator==(const Pixel& rx) const
		{
			return m_uZ == rx.m_uZ && std::memcmp(m_asColour, rx.m_asColour, sizeof(m_asColour)) == 0 &&
				   std::memcmp(m_afCoord, rx.m_afCoord, sizeof(m_afCoord)) == 0;
		}
	};
	static std::map<std::pair<s32, s32>, Pixel> s_axPixels[2];
	static std::map<std::pair<s32, s32>, Pixel>* s_pxPixels = nullptr;
	static u32 s_uSpansOfRows = 0, s_uNeed = 0;
	// A sliver, a small triangle (its second channel one colour), two at the right whose colours change
	// fast (their values at column 0 lie far off, beyond 32 bits for the thinner), one with rows longer
	// than a span of rows takes, a sliver up to eight columns wide and a taller one whose rows fill
	// more than one span of rows.
	const f32 aafXY[][6] = {{10.3f, 10, 12.45f, 40, 11.75f, 25},
							{50, 50, 58, 53, 52, 60},
							{630.2f, 200, 637.6f, 203, 633, 209},
							{600.3f, 300, 600.7f, 340, 600.3f, 340},
							{100, 100, 180, 110, 120, 140},
							{300.2f, 100, 306.9f, 130, 303, 131.5f},
							{200.2f, 20, 207.5f, 300, 203, 310}};
	const u32 auNeeds[] = {HOST_GX_NEED_TEX0,
						   HOST_GX_NEED_TEX0 | (HOST_GX_NEED_TEX0 << 1),
						   HOST_GX_NEED_COLOUR0 | HOST_GX_NEED_TEX0,
						   HOST_GX_NEED_COLOUR1 | HOST_GX_NEED_TEX0 | (HOST_GX_NEED_TEX0 << 2),
						   HOST_GX_NEED_COLOUR0 | HOST_GX_NEED_COLOUR1 | HOST_GX_NEED_TEX0,
						   HOST_GX_NEED_COLOUR0,
						   HOST_GX_NEED_TEX0 | (HOST_GX_NEED_TEX0 << 1) | (HOST_GX_NEED_TEX0 << 3)};
	for (u32 uCase = 0; uCase < 2 * std::size(auNeeds); ++uCase)
		for (u32 uKind = 0; uKind < 4; ++uKind) // projective; coordinate 0 affine, the others not; all affine; q/w 1/2
			for (u32 uTri = 0; uTri < std::size(aafXY); ++uTri)
			{
				Host_GXVertex axV[3] = {};
				for (int i = 0; i < 3; ++i)
				{
					axV[i].m_iX = static_cast<s32>(aafXY[uTri][2 * i] * 16);
					axV[i].m_iY = static_cast<s32>(aafXY[uTri][2 * i + 1] * 16);
					axV[i].m_dZ = 1000 + 50000 * i;
					axV[i].m_afClip[3] = uKind == 3 ? 2.0f : uKind ? 1.0f : 1.0f + 2.5f * static_cast<f32>(i);
					for (u32 t = 0; t < 4; ++t)
					{
						const f32 fI = static_cast<f32>(i), fT = static_cast<f32>(t);
						const f32 afCoord[3] = {0.1f + 0.7f * fI + fT, 1.3f - 0.4f * fI - 0.5f * fT,
												uKind >= 2 || (uKind == 1 && t == 0) ? 1.0f : 1.0f + 0.25f * fI + 0.125f * fT};
						std::memcpy(axV[i].m_aafCoord[t], afCoord, sizeof(afCoord));
					}
					for (u32 c = 0; c < 2; ++c)
						for (u32 k = 0; k < 4; ++k)
							axV[i].m_aaucChan[c][k] = static_cast<u8>((uTri == 1 && c == 1 ? 0 : 40 * i) + 60 * k + 7 * c);
				}
				s_uNeed = auNeeds[uCase / 2] | (uCase % 2 ? 0u : HOST_GX_NEED_DEPTH);
				for (u32 uRows = 0; uRows < 2; ++uRows)
				{
					s_pxPixels = &s_axPixels[uRows];
					s_pxPixels->clear();
					const Host_GXRasterTarget xTarget = {
						0, 0, 640, 480, s_uNeed | (uRows ? HOST_GX_NEED_PLANAR | HOST_GX_NEED_ROWS : 0u), uRows == 0,
						[](const Host_GXSpan& rxSpan) {
							const Host_GXSpanRow xOne{rxSpan.m_iX, rxSpan.m_iY, 0, rxSpan.m_iCount};
							s_uSpansOfRows += rxSpan.m_iRows > 1;
							for (s32 r = 0; r < std::max(rxSpan.m_iRows, 1); ++r)
							{
								const Host_GXSpanRow& rxRow = rxSpan.m_iRows ? rxSpan.m_axRows[r] : xOne;
								for (s32 i = 0; i < rxRow.m_iCount; ++i)
								{
									const s32 j = rxRow.m_iStart + i;
									Pixel xPixel{s_uNeed & HOST_GX_NEED_DEPTH ? rxSpan.m_auZ[j] : 0u, {}, {}};
									for (u32 c = 0; c < 2; ++c)
										for (u32 k = 0; k < 4 && (s_uNeed & (HOST_GX_NEED_COLOUR0 << c)); ++k)
											xPixel.m_asColour[4 * c + k] =
												rxSpan.m_bPlanarColours ? g_aaasHostGXRasColour[c][k][(rxSpan.m_uFlatFirstStep >> c) & 1 ? 0 : j]
																		: static_cast<s16>(Host_GXChannel(rxSpan.m_aauColour[c][j], k));
									u32 n = 0;
									for (u32 t = 0; t < 4; ++t)
										for (u32 k = 0; k < 2 && (s_uNeed & (HOST_GX_NEED_TEX0 << t)); ++k, ++n)
											xPixel.m_afCoord[n] = !rxSpan.m_bCoordRows ? (k ? rxSpan.m_aafT[t][j] : rxSpan.m_aafS[t][j])
																  : rxSpan.m_iRows ? -1.0f
																				   : Host_GXSpanCoordAt(rxSpan.m_axCoordRows[t], k, rxRow.m_iX + i);
									(*s_pxPixels)[{rxRow.m_iX + i, rxRow.m_iY}] = xPixel;
								}
							}
						},
						-1, 0};
					Host_GXRasterTriangle(axV[0], axV[1], axV[2], xTarget);
					Host_GXRasterFlush(xTarget);
				}
				EXPECT_GT(s_axPixels[0].size(), 2u) << "triangle " << uTri;
				EXPECT_TRUE(s_axPixels[0] == s_axPixels[1]) << "triangle " << uTri << ", needs " << std::hex << s_uNeed << ", kind " << uKind;
			}
	EXPECT_GE(s_uSpansOfRows, 2u);
}

// A span of rows gathers the short rows of a draw's triangles until the draw ends; a colour channel is
// one colour over it only where every triangle has it so, the same colour.
TEST_F(GXRasterTest, ASpanOfRowsIsOneColourOnlyWhereEveryTriangleIs)
{
	static std::vector<u32> s_auFlat;
	const Host_GXRasterTarget xTarget = {0, 0, 640, 480, HOST_GX_NEED_COLOUR0 | HOST_GX_NEED_PLANAR | HOST_GX_NEED_ROWS, false,
										 [](const Host_GXSpan& rxSpan) { s_auFlat.push_back(rxSpan.m_iRows > 0 ? rxSpan.m_uFlatColours : 99u); },
										 -1, 0};
	const u8 aaucColour[][4] = {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 8, 9}};
	struct Case
	{
		u32 m_auTriangle[2]; // colours of the two triangles (2: not one colour)
		u32 m_uFlat;
	};
	const Case axCases[] = {{{0, 1}, 1}, {{0, 2}, 0}, {{0, 3}, 0}, {{3, 0}, 0}};
	for (const Case& rxCase : axCases)
	{
		s_auFlat.clear();
		for (u32 t = 0; t < 2; ++t)
		{
			Host_GXVertex axV[3] = {};
			const f32 afXY[6] = {10, 10 + 20.0f * t, 20, 12 + 20.0f * t, 14, 20 + 20.0f * t};
			for (int i = 0; i < 3; ++i)
			{
				axV[i].m_iX = static_cast<s32>(afXY[2 * i] * 16);
				axV[i].m_iY = static_cast<s32>(afXY[2 * i + 1] * 16);
				const u32 uColour = rxCase.m_auTriangle[t];
				for (u32 k = 0; k < 4; ++k)
					axV[i].m_aaucChan[0][k] = uColour < 3 ? aaucColour[uColour][k] : static_cast<u8>(50 * i + k);
			}
			Host_GXRasterTriangle(axV[0], axV[1], axV[2], xTarget);
		}
		EXPECT_TRUE(s_auFlat.empty()) << "the rows wait for the draw's end";
		Host_GXRasterFlush(xTarget);
		EXPECT_EQ(s_auFlat, std::vector<u32>{rxCase.m_uFlat});
	}
}

// Random quads of every kind through GX_QUADS (rectangles on and off the pixel grid, parallelograms,
// convex, concave and crossed quads, corners on pixel centres, planar and unplanar colours and
// depths, both windings, every cull mode) added onto each other: the fast path, which draws most of
// them as one shape, and the reference path give the same frame, depth included.
TEST_F(GXRasterTest, QuadsOfEveryKindDrawTheSameBothWays)
{
	std::vector<u32> auFrames[2];
	for (int iPass = 0; iPass < 2; ++iPass)
	{
		SetUp();
		Host_GXSetReferencePath(iPass == 1);
		GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_CLEAR);
		GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
		u32 uSeed = 7;
		auto Next = [&uSeed](u32 uRange) {
			uSeed = uSeed * 1103515245u + 12345u;
			return (uSeed >> 8) % uRange;
		};
		for (int q = 0; q < 400; ++q)
		{
			GXSetCullMode(static_cast<GXCullMode>(q % 7 == 0 ? Next(4) : u32(GX_CULL_NONE)));
			const f32 fGrid = q % 3 == 0 ? 16.0f : (q % 3 == 1 ? 2.0f : 1.0f); // whole, half and sixteenth pixels
			auto At = [&](u32 uRange) { return static_cast<f32>(Next(uRange * static_cast<u32>(fGrid))) / fGrid; };
			const f32 x = At(600), y = At(440), w = 1 + At(60), h = 1 + At(40), fShear = q % 4 == 1 ? At(20) : 0.0f;
			f32 afX[4] = {x, x + w, x + w + fShear, x + fShear}, afY[4] = {y, y + fShear, y + h + fShear, y + h};
			if (q % 5 == 2) // anything: concave, crossed, degenerate
				for (int i = 0; i < 4; ++i)
				{
					afX[i] = x + At(50);
					afY[i] = y + At(40);
				}
			if (q % 2)
			{
				std::swap(afX[1], afX[3]);
				std::swap(afY[1], afY[3]);
			}
			const u32 uBase = Next(0x1000000) << 8 | 0xFF;
			const bool bPlanar = q % 6 != 5;
			const f32 fZ = static_cast<f32>(Next(1000)) / 1000.0f;
			GXBegin(GX_QUADS, GX_VTXFMT0, 4);
			for (int i = 0; i < 4; ++i)
			{
				const u32 uStep = bPlanar ? (i == 1 || i == 2 ? 0x10000000u : 0) + (i >= 2 ? 0x00100000u : 0) : Next(0x40) << 24;
				Vertex(afX[i], afY[i], bPlanar ? fZ : static_cast<f32>(Next(1000)) / 1000.0f, (uBase & 0x3F3F3FFFu) + uStep);
			}
			GXEnd();
		}
		Host_GXSetReferencePath(false);
		auFrames[iPass].assign(&g_xHostGXEfb.m_aauColour[0][0], &g_xHostGXEfb.m_aauColour[0][0] + 2 * sizeof(Host_GXEfb) / 8);
	}
	EXPECT_EQ(auFrames[0], auFrames[1]);
	EXPECT_GT(std::count_if(auFrames[0].begin(), auFrames[0].begin() + 640 * 480, [](u32 u) { return u != BLACK; }), 50000);
}

// Small triangles (pixel boxes of one to a dozen columns, so that both the vector test of a narrow
// box's pixel centres and the edge walk draw them; corners on whole, half and sixteenth pixels, so on
// pixel centres too; both windings; horizontal and vertical edges) added onto each other, then drawn
// opaque and depth-tested: the fast and the reference path give the same frame, depth included.
TEST_F(GXRasterTest, SmallTrianglesDrawTheSameBothWays)
{
	std::vector<u32> auFrames[2];
	u32 auWidths[14] = {};
	for (int iPass = 0; iPass < 2; ++iPass)
	{
		SetUp();
		Host_GXSetReferencePath(iPass == 1);
		u32 uSeed = 11;
		auto Next = [&uSeed](u32 uRange) {
			uSeed = uSeed * 1103515245u + 12345u;
			return (uSeed >> 8) % uRange;
		};
		for (int iMode = 0; iMode < 2; ++iMode)
		{
			if (iMode == 0)
				GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_CLEAR);
			else
				GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
			GXSetZMode(iMode == 1, GX_LEQUAL, GX_TRUE);
			for (int t = 0; t < 1500; ++t)
			{
				const f32 fGrid = t % 3 == 0 ? 1.0f : (t % 3 == 1 ? 2.0f : 16.0f);
				auto At = [&](u32 uRange) { return static_cast<f32>(Next(uRange * static_cast<u32>(fGrid))) / fGrid; };
				const f32 x = 20 + At(580), y = 20 + At(420), w = At(12), h = At(t % 5 == 0 ? 40 : 12);
				f32 afX[3] = {x, x + w, x + At(13)}, afY[3] = {y, y + At(3), y + h};
				if (t % 4 == 1) // a horizontal or a vertical edge
					t % 8 == 1 ? afY[1] = afY[0] : afX[2] = afX[0];
				if (t % 2)
					std::swap(afX[1], afX[2]), std::swap(afY[1], afY[2]);
				if (t % 3 == 1) // upside down
					for (f32& rfY : afY)
						rfY = 2 * y - rfY;
				const u32 uFirst = Next(3); // any corner first
				std::rotate(afX, afX + uFirst, afX + 3);
				std::rotate(afY, afY + uFirst, afY + 3);
				if (iPass == 0 && iMode == 0)
				{
					const f32 fMin = *std::min_element(afX, afX + 3), fMax = *std::max_element(afX, afX + 3);
					++auWidths[std::clamp(static_cast<int>(std::floor(fMax - 0.5f) - std::ceil(fMin - 0.5f)) + 1, 0, 13)];
				}
				GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
				for (int i = 0; i < 3; ++i)
					Vertex(afX[i], afY[i], static_cast<f32>(Next(1000)) / 1000.0f, (Next(0x1000000) << 8 & 0x3F3F3F00u) | 0xFF);
				GXEnd();
			}
		}
		Host_GXSetReferencePath(false);
		auFrames[iPass].assign(&g_xHostGXEfb.m_aauColour[0][0], &g_xHostGXEfb.m_aauColour[0][0] + 2 * sizeof(Host_GXEfb) / 8);
	}
	EXPECT_EQ(auFrames[0], auFrames[1]);
	for (int iWidth = 1; iWidth <= 12; ++iWidth)
		EXPECT_GT(auWidths[iWidth], 20u) << iWidth << " columns";
	EXPECT_GT(std::count_if(auFrames[0].begin(), auFrames[0].begin() + 640 * 480, [](u32 u) { return u != BLACK; }), 20000);
}

// Slivers up to sixteen columns wide (the narrow boxes' vector tests, four, eight and sixteen columns
// at a time, and the edge walk past them) and of every height up to 34 rows,
// from a sixteenth of a pixel to several pixels thick, leaning either way, both windings, corners on
// sixteenths and on pixel centres, some cut by the target's top or bottom: the fast path gives exactly
// the reference path's spans, row by row and in the same order, and the slivers' boxes hold many rows
// that cover no pixel centre.
TEST_F(GXRasterTest, SliversGiveTheReferenceSpans)
{
	struct Row
	{
		s32 m_iY, m_iX, m_iCount;
		bool operator==(const Row&) const = default;
	};
	static std::vector<Row> s_axRows;
	u32 uSeed = 5;
	auto Next = [&uSeed](u32 uRange) {
		uSeed = uSeed * 1103515245u + 12345u;
		return static_cast<s32>((uSeed >> 8) % uRange);
	};
	size_t uRowsWithout = 0, uRowsWith = 0;
	for (int t = 0; t < 4000; ++t)
	{
		// In sixteenths of a pixel: a top corner, a bottom corner 0 to 34 rows below it and up to four
		// (every other pair of slivers sixteen) columns aside, and a third corner a little off the line
		// between them.
		const s32 iAside = (t / 2) % 2 ? 16 : 4;
		const s32 iHeight = 16 * (t % 35) + Next(16), iLean = Next(32 * iAside + 1) - 16 * iAside, iThick = 1 + Next(t % 3 == 0 ? 8 : 48);
		const s32 iX = 16 * (100 + Next(400)) + (t % 4 == 0 ? 8 : Next(16)), iY = 16 * (t % 7 == 0 ? Next(20) : 20 + Next(400)) + (t % 4 == 0 ? 8 : 0);
		s32 aiX[3] = {iX, iX + iLean, iX + iLean / 2 + iThick}, aiY[3] = {iY, iY + iHeight, iY + iHeight / 2 + Next(17) - 8};
		if (t % 2)
			std::swap(aiX[1], aiX[2]), std::swap(aiY[1], aiY[2]);
		Host_GXVertex axV[3] = {};
		for (int i = 0; i < 3; ++i)
		{
			axV[i].m_iX = aiX[i];
			axV[i].m_iY = aiY[i];
			axV[i].m_dZ = 1000;
		}
		std::vector<Row> aaxRows[2];
		for (int iPass = 0; iPass < 2; ++iPass)
		{
			s_axRows.clear();
			const Host_GXRasterTarget xTarget = {0, t % 11 == 0 ? 30 : 0, 640, t % 13 == 0 ? 200 : 480, HOST_GX_NEED_COLOUR0 | HOST_GX_NEED_DEPTH,
												 iPass == 1, [](const Host_GXSpan& rxSpan) { s_axRows.push_back({rxSpan.m_iY, rxSpan.m_iX, rxSpan.m_iCount}); },
												 -1, 0};
			Host_GXRasterTriangle(axV[0], axV[1], axV[2], xTarget);
			aaxRows[iPass] = s_axRows;
		}
		ASSERT_EQ(aaxRows[0], aaxRows[1]) << "sliver " << t;
		if (aaxRows[1].empty())
			continue;
		// The box's rows within the target: pixel centres y + 1/2 from the top corner to the bottom one.
		const s32 iMinY = std::min({aiY[0], aiY[1], aiY[2]}), iMaxY = std::max({aiY[0], aiY[1], aiY[2]});
		const s32 iBoxRows = std::min((iMaxY - 8) >> 4, t % 13 == 0 ? 199 : 479) - std::max(-(-(iMinY - 8) >> 4), t % 11 == 0 ? 30 : 0) + 1;
		uRowsWith += aaxRows[1].size();
		uRowsWithout += static_cast<size_t>(std::max<s32>(iBoxRows - static_cast<s32>(aaxRows[1].size()), 0));
	}
	EXPECT_GT(uRowsWith, 10000u);
	EXPECT_GT(uRowsWithout, 10000u);
}

// Shapes cut by each side of the target, a full-buffer one and a scissored one, with horizontal
// edges on pixel-centre rows (a bottom one covers no centre of its row) and sides that cross the
// row beyond the target: every row a draw sends lies within the target and covers a pixel, and the
// shapes cover exactly the pixels the reference path's triangles cover, spans alone or in rows.
TEST_F(GXRasterTest, RowsStayWithinTheTargetAtItsEdges)
{
	struct Pixel
	{
		s32 m_iY, m_iX;
		auto operator<=>(const Pixel&) const = default;
	};
	static std::vector<Pixel> s_axPixels;
	static Host_GXRasterTarget s_xTarget;
	static u32 s_uOutside = 0;
	static const auto Row = [](s32 y, s32 x, s32 iCount) {
		s_uOutside += iCount <= 0 || y < s_xTarget.m_iTop || y >= s_xTarget.m_iBottom || x < s_xTarget.m_iLeft || x + iCount > s_xTarget.m_iRight;
		for (s32 i = 0; i < iCount && i < HOST_GX_SPAN_MAX; ++i)
			s_axPixels.push_back({y, x + i});
	};
	s_xTarget.m_pfnSpan = [](const Host_GXSpan& rxSpan) {
		if (!rxSpan.m_iRows)
			return Row(rxSpan.m_iY, rxSpan.m_iX, rxSpan.m_iCount);
		for (s32 r = 0; r < rxSpan.m_iRows; ++r)
			Row(rxSpan.m_axRows[r].m_iY, rxSpan.m_axRows[r].m_iX, rxSpan.m_axRows[r].m_iCount);
	};
	s_xTarget.m_iFlatChannel = -1;
	s_uOutside = 0;
	u32 uSeed = 23;
	auto Next = [&uSeed](u32 uRange) {
		uSeed = uSeed * 1103515245u + 12345u;
		return static_cast<s32>((uSeed >> 8) % uRange);
	};
	const s32 aaiTargets[2][4] = {{0, 0, HOST_GX_EFB_WIDTH, HOST_GX_EFB_HEIGHT}, {40, 30, 600, 400}};
	u32 uShapes = 0, uPixels = 0;
	for (int t = 0; t < 6000; ++t)
	{
		const s32* aiTarget = aaiTargets[t % 2];
		const bool bQuad = t % 3 == 0;
		// A box up to 60 pixels a side about a point on one of the target's sides, its top and bottom
		// rows on pixel centres or off them: a quad with a horizontal edge on each (any lengths and
		// places), a triangle with one of those edges and a corner on the other row or between.
		const int iSide = (t / 2) % 4;
		const s32 iCx = iSide == 0 ? aiTarget[0] : iSide == 2 ? aiTarget[2] : aiTarget[0] + Next(u32(aiTarget[2] - aiTarget[0]));
		const s32 iCy = iSide == 1 ? aiTarget[1] : iSide == 3 ? aiTarget[3] : aiTarget[1] + Next(u32(aiTarget[3] - aiTarget[1]));
		const s32 iX0 = 16 * (iCx - 30 + Next(20)), iX1 = iX0 + 16 * (12 + Next(48)) + Next(16), iWidth = iX1 - iX0;
		const s32 iY0 = 16 * (iCy - 30 + Next(20)) + (Next(4) ? 8 : Next(16)), iY1 = iY0 + 16 * (2 + Next(50)) + (Next(4) ? 0 : Next(16));
		s32 aiX[4], aiY[4] = {iY0, iY0, iY1, iY1};
		aiX[0] = iX0 + Next(u32(iWidth / 2)), aiX[1] = aiX[0] + 16 + Next(u32(iX1 - aiX[0] - 16));
		aiX[3] = iX0 + Next(u32(iWidth - 32)), aiX[2] = aiX[3] + 16 + Next(u32(iX1 - aiX[3] - 16));
		const int iKind = Next(4) % 3; // a triangle: 0 half the time
		if (!bQuad && iKind == 1) // the horizontal edge at the bottom, the corner above it
		{
			aiX[0] = aiX[3], aiY[0] = iY1;
			aiX[1] = aiX[2], aiY[1] = iY1;
			aiX[2] = iX0 + Next(u32(iWidth)), aiY[2] = iY0;
		}
		else if (!bQuad && iKind == 2)
			aiY[2] = iY0 + Next(u32(iY1 - iY0));
		Host_GXVertex axV[4] = {};
		const int iRotate = Next(4), iCorners = bQuad ? 4 : 3;
		const bool bMirror = Next(2);
		for (int i = 0; i < iCorners; ++i)
		{
			const int k = bMirror ? (iCorners - 1 - (i + iRotate) % iCorners) : (i + iRotate) % iCorners;
			axV[i].m_iX = aiX[k];
			axV[i].m_iY = aiY[k];
			axV[i].m_dZ = 1000;
			axV[i].m_afClip[3] = 1;
		}
		std::vector<Pixel> aaxPixels[2];
		for (int iPass = 0; iPass < 2; ++iPass)
		{
			s_axPixels.clear();
			s_xTarget.m_iLeft = aiTarget[0], s_xTarget.m_iTop = aiTarget[1], s_xTarget.m_iRight = aiTarget[2], s_xTarget.m_iBottom = aiTarget[3];
			s_xTarget.m_uNeed = HOST_GX_NEED_DEPTH | ((t / 8) % 2 ? HOST_GX_NEED_ROWS : 0);
			s_xTarget.m_bReference = iPass == 1;
			if (!bQuad || iPass == 1 || !Host_GXRasterQuad(axV[0], axV[1], axV[2], axV[3], s_xTarget))
			{
				Host_GXRasterTriangle(axV[0], axV[1], axV[2], s_xTarget);
				if (bQuad)
					Host_GXRasterTriangle(axV[0], axV[2], axV[3], s_xTarget);
			}
			Host_GXRasterFlush(s_xTarget);
			std::sort(s_axPixels.begin(), s_axPixels.end());
			aaxPixels[iPass] = s_axPixels;
		}
		ASSERT_EQ(s_uOutside, 0u) << "shape " << t;
		ASSERT_EQ(aaxPixels[0], aaxPixels[1]) << "shape " << t;
		uShapes += !aaxPixels[1].empty();
		uPixels += static_cast<u32>(aaxPixels[1].size());
	}
	EXPECT_GT(uShapes, 2000u);
	EXPECT_GT(uPixels, 250000u);
}

// A triangle reaches the pixels whose centres lie in its bounding box within the target: corners on
// whole, half and sixteenth pixels, off every side of the target, and boxes of no pixel centre at all.
TEST(GXRasterBox, ATriangleReachesThePixelCentresOfItsBoxWithinTheTarget)
{
	u32 uSeed = 17;
	auto Next = [&uSeed](u32 uRange) {
		uSeed = uSeed * 1103515245u + 12345u;
		return static_cast<s32>((uSeed >> 8) % uRange);
	};
	const Host_GXRasterTarget xTarget = {40, 30, 600, 400, 0, false, [](const Host_GXSpan&) {}, -1, 0};
	u32 auSeen[2] = {};
	for (int t = 0; t < 20000; ++t)
	{
		Host_GXVertex axV[3] = {};
		const s32 iX = 16 * Next(680) - 320, iY = 16 * Next(500) - 320, iSize = t % 2 ? 40 : 2000;
		for (Host_GXVertex& rxV : axV)
		{
			rxV.m_iX = iX + (t % 3 == 0 ? 8 * Next(iSize / 8 + 1) : Next(iSize));
			rxV.m_iY = iY + (t % 5 == 0 ? 8 * Next(iSize / 8 + 1) : Next(iSize));
		}
		if (t % 7 == 0) // no area: a corner twice
			axV[2] = axV[0];
		const s64 iArea = (s64(axV[1].m_iX) - axV[0].m_iX) * (s64(axV[2].m_iY) - axV[0].m_iY) -
						  (s64(axV[1].m_iY) - axV[0].m_iY) * (s64(axV[2].m_iX) - axV[0].m_iX);
		// Pixel centres x + 1/2 from the least corner to the greatest, in sixteenths: 16 x + 8.
		const s32 aiMin[2] = {std::min({axV[0].m_iX, axV[1].m_iX, axV[2].m_iX}), std::min({axV[0].m_iY, axV[1].m_iY, axV[2].m_iY})};
		const s32 aiMax[2] = {std::max({axV[0].m_iX, axV[1].m_iX, axV[2].m_iX}), std::max({axV[0].m_iY, axV[1].m_iY, axV[2].m_iY})};
		s32 aiFirst[2], aiLast[2];
		for (u32 k = 0; k < 2; ++k)
		{
			aiFirst[k] = static_cast<s32>(std::ceil((aiMin[k] - 8) / 16.0));
			aiLast[k] = static_cast<s32>(std::floor((aiMax[k] - 8) / 16.0));
		}
		aiFirst[0] = std::max(aiFirst[0], xTarget.m_iLeft), aiLast[0] = std::min(aiLast[0], xTarget.m_iRight - 1);
		aiFirst[1] = std::max(aiFirst[1], xTarget.m_iTop), aiLast[1] = std::min(aiLast[1], xTarget.m_iBottom - 1);
		const bool bReaches = iArea != 0 && aiFirst[0] <= aiLast[0] && aiFirst[1] <= aiLast[1];
		Host_GXRasterReach xReach{};
		ASSERT_EQ(Host_GXRasterReaches(axV[0], axV[1], axV[2], xTarget, xReach), bReaches) << "triangle " << t;
		++auSeen[bReaches];
		if (!bReaches)
			continue;
		EXPECT_EQ(xReach.m_sLeft, aiFirst[0]) << "triangle " << t;
		EXPECT_EQ(xReach.m_sRight, aiLast[0]) << "triangle " << t;
		EXPECT_EQ(xReach.m_sTop, aiFirst[1]) << "triangle " << t;
		EXPECT_EQ(xReach.m_sBottom, aiLast[1]) << "triangle " << t;
		EXPECT_EQ(xReach.m_bPositive, iArea > 0) << "triangle " << t;
	}
	EXPECT_GT(auSeen[0], 3000u);
	EXPECT_GT(auSeen[1], 3000u);
}

// Depths along a span, split for 32-bit arithmetic where the row allows, against the plain rounding
// of each pixel's 64-bit value: rows of every slope and offset, near both ends of the depth range and
// past them, and rows too steep for the split.
TEST(GXSpanDepths, TheSplitRowRoundsEachPixelAsThePlainFormDoes)
{
	u64 uSeed = 5;
	auto Next = [&uSeed]() {
		uSeed = uSeed * 6364136223846793005ull + 1442695040888963407ull;
		return static_cast<s64>(uSeed >> 20); // 44 bits
	};
	int iNarrow = 0;
	for (int r = 0; r < 4000; ++r)
	{
		const s64 iScale = s64(1) << (r % 4 == 0 ? 44 : (r % 4 == 1 ? 30 : (r % 4 == 2 ? 24 : 12)));
		const s64 iZ = Next() % (iScale * 2) - iScale / 2 + (r % 3 == 0 ? s64(HOST_GX_Z_MAX) << 16 : 0);
		const s64 iDz = Next() % (iScale / 8 + 1) - iScale / 16;
		const Host_GXDepthRow xRow = Host_GXDepthRowOf(iZ, iDz);
		iNarrow += xRow.m_bNarrow;
		for (s32 i = 0; i < HOST_GX_SPAN_MAX; i += 1 + i / 8)
		{
			const u32 uPlain = Host_GXSpanDepth(iZ + i * iDz);
			ASSERT_EQ(xRow.m_bNarrow ? Host_GXDepthAt<true>(xRow, i) : Host_GXDepthAt<false>(xRow, i), uPlain) << iZ << " + " << i << " x " << iDz;
			ASSERT_EQ(Host_GXDepthAt<false>(xRow, i), uPlain) << iZ << " + " << i << " x " << iDz;
		}
	}
	EXPECT_GT(iNarrow, 1000);
	EXPECT_LT(iNarrow, 4000);
}

// Rounding to 16 fraction bits four values at once gives each value the plain rounding wherever it
// says it does, and says so for every value within its range: values of every magnitude and sign,
// halves of the last fraction bit (which round up), and values either side of the range's ends.
TEST(GXSpanFixed, TheLaneRoundingIsThePlainOneWithinItsRange)
{
	std::vector<f64> adValues = {0.0, -0.0, 0.5 / 65536, -0.5 / 65536, 1.5 / 65536, -1.5 / 65536, 255.0, -255.0, 0x1p35, -0x1p35,
								 0x1p35 - 0x1p-17, -0x1p35 + 0x1p-17, 0x1p36, -0x1p36, 0x1p40, -0x1p46};
	u64 uSeed = 9;
	for (int i = 0; i < 400; ++i)
	{
		uSeed = uSeed * 6364136223846793005ull + 1442695040888963407ull;
		const f64 dMantissa = static_cast<f64>(uSeed >> 11) / 0x1p53;
		adValues.push_back((i & 1 ? -1.0 : 1.0) * std::ldexp(dMantissa, i % 70 - 20));
	}
	u32 uExact = 0;
	for (size_t i = 0; i + 4 <= adValues.size(); i += 4)
	{
		const Host_GXF64Lanes x = {adValues[i], adValues[i + 1], adValues[i + 2], adValues[i + 3]};
		Host_GXS64Lanes xFixed, xExact;
		Host_GXToFixedLanes(x, xFixed, xExact);
		for (u32 k = 0; k < 4; ++k)
		{
			const f64 d = adValues[i + k];
			EXPECT_EQ(xExact[k] != 0, std::fabs(d * 65536.0 + 0.5) < 0x1p51) << d;
			if (xExact[k])
			{
				EXPECT_EQ(xFixed[k], Host_GXToFixed(d)) << d;
			}
			uExact += xExact[k] != 0;
		}
	}
	EXPECT_GT(uExact, 300u);
	EXPECT_LT(uExact, adValues.size() - 50);
}

// Texture coordinates ride through the rasteriser perspective-correctly: at each pixel s / w and q / w
// are linear in screen space. Each coordinate keeps its own values beside the others, the depth and a
// colour channel (the last coordinate too).
TEST_F(GXRasterTest, TextureCoordinatesArePerspectiveCorrect)
{
	static std::vector<Host_GXSpan> s_axSpans;
	const std::vector<u32> aauCoords[] = {{3}, {0, 7}, {1, 2, 5}};
	for (const std::vector<u32>& rauCoords : aauCoords)
	{
		s_axSpans.clear();
		Host_GXVertex axV[3] = {};
		const s32 aiX[3] = {0, 64, 0}, aiY[3] = {0, 0, 64};
		const f32 afW[3] = {1, 4, 2}, afS[3] = {0, 1, 0}, afT[3] = {0, 0, 1};
		u32 uNeed = rauCoords.size() > 1 ? HOST_GX_NEED_DEPTH | HOST_GX_NEED_COLOUR0 : 0u;
		for (int i = 0; i < 3; ++i)
		{
			axV[i].m_iX = aiX[i] * 16;
			axV[i].m_iY = aiY[i] * 16;
			axV[i].m_dZ = 1000 + 60000 * i;
			axV[i].m_afClip[3] = afW[i];
			for (u32 k = 0; k < 4; ++k)
				axV[i].m_aaucChan[0][k] = static_cast<u8>(50 * i + 30 * k);
			for (u32 t : rauCoords) // odd coordinates have s and t the other way round
			{
				axV[i].m_aafCoord[t][0] = t & 1 ? afT[i] : afS[i];
				axV[i].m_aafCoord[t][1] = t & 1 ? afS[i] : afT[i];
				axV[i].m_aafCoord[t][2] = 1.0f;
				uNeed |= HOST_GX_NEED_TEX0 << t;
			}
		}
		const Host_GXRasterTarget xTarget = {0, 0, 640, 480, uNeed, false, [](const Host_GXSpan& rxSpan) { s_axSpans.push_back(rxSpan); }, -1, 0};
		Host_GXRasterTriangle(axV[0], axV[1], axV[2], xTarget);
		ASSERT_FALSE(s_axSpans.empty());
		for (const Host_GXSpan& rxSpan : s_axSpans)
			for (int i = 0; i < rxSpan.m_iCount; i += 9)
			{
				const f64 dU = (rxSpan.m_iX + i + 0.5) / 64.0, dV = (rxSpan.m_iY + 0.5) / 64.0, dW0 = 1 - dU - dV;
				const f64 dQ = dW0 / afW[0] + dU / afW[1] + dV / afW[2];
				for (u32 t : rauCoords)
				{
					EXPECT_NEAR(Host_GXSpanCoordAt(rxSpan.m_axCoordRows[t], t & 1, rxSpan.m_iX + i), (dU / afW[1]) / dQ, 1e-5) << t;
					EXPECT_NEAR(Host_GXSpanCoordAt(rxSpan.m_axCoordRows[t], 1 - (t & 1), rxSpan.m_iX + i), (dV / afW[2]) / dQ, 1e-5) << t;
				}
				if (uNeed & HOST_GX_NEED_DEPTH)
				{
					EXPECT_NEAR(rxSpan.m_auZ[i], 1000 + 60000 * dU + 120000 * dV, 1.0);
					EXPECT_NEAR(Host_GXChannel(rxSpan.m_aauColour[0][i], 1), 30 + 50 * dU + 100 * dV, 1.0);
				}
			}
	}
}
} // namespace
