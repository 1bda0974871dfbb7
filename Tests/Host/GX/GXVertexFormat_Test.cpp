// Vertex formats: every component type and fraction of positions, every colour type, direct and
// indexed attributes over big-endian arrays, and a triangle in each of the eight vertex formats.
#include <cstddef>
#include <cstring>
#include <vector>

#include "Host/GX/Host_GXPixelStage.h"
#include "Host/GX/Host_GXVertexLoader.h"
#include "Host/OS/Host_Arena.h"
#include "Host/OS/OSArena.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Tests/Host/GX/GXTestScene.h"

namespace
{
class GXVertexFormatTest : public GXTestScene
{
protected:
	// A point lights the one pixel whose centre its half-pixel square holds.
	static void UsePositionFormat(GXCompCnt eCount, GXCompType eType, u8 ucFrac)
	{
		GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_POS, eCount, eType, ucFrac);
		GXSetVtxAttrFmt(GX_VTXFMT1, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	}
};

struct PositionCase
{
	GXCompType m_eType;
	u8 m_ucFrac;
	s32 m_iRawX, m_iRawY;
	int m_iPixelX, m_iPixelY;
};

TEST_F(GXVertexFormatTest, PositionComponentTypesAndFractions)
{
	const PositionCase axCases[] = {
		{GX_S16, 4, 1608, 808, 100, 50},  {GX_S16, 1, 201, 101, 100, 50},	{GX_U16, 2, 402, 202, 100, 50},
		{GX_U16, 15, 16384, 49152, 0, 1}, {GX_S8, 1, 127, 41, 63, 20},		{GX_U8, 1, 201, 101, 100, 50},
		{GX_U8, 0, 7, 9, 6, 8},			  {GX_S16, 0, -3, 9, -1, -1},
	};
	for (const PositionCase& rxCase : axCases)
	{
		GXInit(s_aucFifo, sizeof(s_aucFifo));
		SetUp();
		UsePositionFormat(GX_POS_XY, rxCase.m_eType, rxCase.m_ucFrac);
		GXBegin(GX_POINTS, GX_VTXFMT1, 1);
		if (rxCase.m_eType == GX_S16)
			GXPosition2s16(static_cast<s16>(rxCase.m_iRawX), static_cast<s16>(rxCase.m_iRawY));
		else if (rxCase.m_eType == GX_U16)
			GXPosition2u16(static_cast<u16>(rxCase.m_iRawX), static_cast<u16>(rxCase.m_iRawY));
		else if (rxCase.m_eType == GX_S8)
			GXPosition2s8(static_cast<s8>(rxCase.m_iRawX), static_cast<s8>(rxCase.m_iRawY));
		else
			GXPosition2u8(static_cast<u8>(rxCase.m_iRawX), static_cast<u8>(rxCase.m_iRawY));
		GXColor1u32(0xFF0000FFu);
		GXEnd();
		const int iExpected = rxCase.m_iPixelX < 0 ? 0 : 1;
		EXPECT_EQ(Count(0xFFFF0000u), iExpected) << "type " << rxCase.m_eType << " frac " << int(rxCase.m_ucFrac);
		if (iExpected)
		{
			EXPECT_EQ(Peek(rxCase.m_iPixelX, rxCase.m_iPixelY), 0xFFFF0000u) << "type " << rxCase.m_eType;
		}
	}
}

TEST_F(GXVertexFormatTest, FloatPositionXYZAndXY)
{
	UsePositionFormat(GX_POS_XYZ, GX_F32, 0);
	GXBegin(GX_POINTS, GX_VTXFMT1, 1);
	GXPosition3f32(100.5f, 50.5f, 0.25f);
	GXColor1u32(0x00FF00FFu);
	GXEnd();
	EXPECT_EQ(Peek(100, 50), 0xFF00FF00u);
	EXPECT_EQ(PeekZ(100, 50), static_cast<u32>(0.25 * 0xFFFFFF + 0.5));
	UsePositionFormat(GX_POS_XY, GX_F32, 0);
	GXBegin(GX_POINTS, GX_VTXFMT1, 1);
	GXPosition2f32(10.5f, 5.5f);
	GXColor1u32(0x00FF00FFu);
	GXEnd();
	EXPECT_EQ(Peek(10, 5), 0xFF00FF00u);
	EXPECT_EQ(PeekZ(10, 5), 0u); // z = 0 maps to depth 0
}

struct ColourCase
{
	GXCompType m_eType;
	std::vector<u8> m_aucBytes;
	u32 m_uARGB; // expected, alpha included
};

u8 E4(u32 u) { return static_cast<u8>(u * 17); }
u8 E5(u32 u) { return static_cast<u8>((u << 3) | (u >> 2)); }
u8 E6(u32 u) { return static_cast<u8>((u << 2) | (u >> 4)); }
u32 ARGB_GXVertexFormat(u32 a, u32 r, u32 g, u32 b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Colour bytes go through an 8-bit index array, so that each type's element size is exercised; the
// alpha is checked with an equal alpha compare (the 24-bit frame buffer keeps no alpha).
TEST_F(GXVertexFormatTest, ColourTypesExpandToEightBits)
{
	const u32 u565 = (21u << 11) | (42u << 5) | 9u, u4444 = 0x5A3Cu, u6666 = (33u << 18) | (7u << 12) | (60u << 6) | 18u;
	const ColourCase axCases[] = {
		{GX_RGB565, {u8(u565 >> 8), u8(u565)}, ARGB_GXVertexFormat(255, E5(21), E6(42), E5(9))},
		{GX_RGB8, {12, 34, 56}, ARGB_GXVertexFormat(255, 12, 34, 56)},
		{GX_RGBX8, {12, 34, 56, 78}, ARGB_GXVertexFormat(255, 12, 34, 56)},
		{GX_RGBA4, {u8(u4444 >> 8), u8(u4444)}, ARGB_GXVertexFormat(E4(0xC), E4(5), E4(0xA), E4(3))},
		{GX_RGBA6, {u8(u6666 >> 16), u8(u6666 >> 8), u8(u6666)}, ARGB_GXVertexFormat(E6(18), E6(33), E6(7), E6(60))},
		{GX_RGBA8, {12, 34, 56, 78}, ARGB_GXVertexFormat(78, 12, 34, 56)},
	};
	for (const ColourCase& rxCase : axCases)
	{
		SetUp();
		std::vector<u8> aucArray(3 * rxCase.m_aucBytes.size(), 0xEE); // element 2 holds the colour
		std::copy(rxCase.m_aucBytes.begin(), rxCase.m_aucBytes.end(), aucArray.begin() + 2 * rxCase.m_aucBytes.size());
		GXSetVtxDesc(GX_VA_CLR0, GX_INDEX8);
		GXSetArray(GX_VA_CLR0, aucArray.data(), static_cast<u8>(rxCase.m_aucBytes.size()));
		GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, rxCase.m_eType, 0);
		GXSetAlphaCompare(GX_EQUAL, static_cast<u8>(rxCase.m_uARGB >> 24), GX_AOP_AND, GX_ALWAYS, 0);
		GXBegin(GX_POINTS, GX_VTXFMT0, 1);
		GXPosition3f32(20.5f, 30.5f, 0.0f);
		GXColor1x8(2);
		GXEnd();
		EXPECT_EQ(Peek(20, 30), rxCase.m_uARGB | 0xFF000000u) << "colour type " << rxCase.m_eType;
	}
}

// Positions from a big-endian s16 array (8.8 fixed point) by 8- and 16-bit index, colours from a
// big-endian RGBA8 array by 16-bit index.
TEST_F(GXVertexFormatTest, IndexedAttributesReadBigEndianArrays)
{
	Kelvo_BE<s16> axPositions[4][3];
	const s16 asCoords[4][2] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}};
	for (int i = 0; i < 4; ++i)
	{
		axPositions[i][0] = static_cast<s16>(asCoords[i][0] * 256);
		axPositions[i][1] = static_cast<s16>(asCoords[i][1] * 256);
		axPositions[i][2] = 0;
	}
	const u8 aucColours[2][4] = {{1, 2, 3, 255}, {200, 100, 50, 255}};
	GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
	GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
	GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_POS, GX_POS_XYZ, GX_S16, 8);
	GXSetVtxAttrFmt(GX_VTXFMT2, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	GXSetArray(GX_VA_POS, axPositions, 6);
	GXSetArray(GX_VA_CLR0, aucColours, 4);
	GXBegin(GX_QUADS, GX_VTXFMT2, 4);
	for (u8 i = 0; i < 4; ++i)
	{
		GXPosition1x8(i);
		GXColor1x16(1);
	}
	GXEnd();
	EXPECT_EQ(Count(ARGB_GXVertexFormat(255, 200, 100, 50)), 40 * 20);
	EXPECT_EQ(Count(ARGB_GXVertexFormat(255, 200, 100, 50), 10, 10, 50, 30), 40 * 20);

	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	GXBegin(GX_POINTS, GX_VTXFMT2, 1);
	GXPosition1x16(0);
	GXColor1x16(0);
	GXEnd();
	EXPECT_EQ(Peek(9, 9), ARGB_GXVertexFormat(255, 1, 2, 3)); // a point at (10, 10) covers the pixel above left
}

// Formats 0-7 laid out differently, each drawing a right triangle with legs of 12 pixels: the pixels
// whose centres lie strictly inside, (12 - 1) * 12 / 2 of them, take the vertex colour.
TEST_F(GXVertexFormatTest, TriangleInEachVertexFormat)
{
	const GXCompType aePosTypes[8] = {GX_F32, GX_S16, GX_U16, GX_S8, GX_U8, GX_S16, GX_F32, GX_U16};
	const u8 aucFracs[8] = {0, 3, 0, 1, 1, 0, 0, 4};
	for (u32 f = 0; f < 8; ++f)
	{
		const GXVtxFmt eFmt = static_cast<GXVtxFmt>(f);
		GXSetVtxAttrFmt(eFmt, GX_VA_POS, GX_POS_XY, aePosTypes[f], aucFracs[f]);
		GXSetVtxAttrFmt(eFmt, GX_VA_CLR0, GX_CLR_RGBA, GX_RGB8, 0);
		const f32 fX0 = 4.0f + 14.0f * f, fY0 = 4.0f, fLeg = 12.0f;
		const f32 afX[3] = {fX0, fX0 + fLeg, fX0}, afY[3] = {fY0, fY0, fY0 + fLeg};
		const f32 fScale = static_cast<f32>(1u << aucFracs[f]);
		GXBegin(GX_TRIANGLES, eFmt, 3);
		for (int v = 0; v < 3; ++v)
		{
			const f32 x = afX[v] * fScale, y = afY[v] * fScale;
			switch (aePosTypes[f])
			{
			case GX_F32: GXPosition2f32(x, y); break;
			case GX_S16: GXPosition2s16(static_cast<s16>(x), static_cast<s16>(y)); break;
			case GX_U16: GXPosition2u16(static_cast<u16>(x), static_cast<u16>(y)); break;
			case GX_S8: GXPosition2s8(static_cast<s8>(x), static_cast<s8>(y)); break;
			default: GXPosition2u8(static_cast<u8>(x), static_cast<u8>(y)); break;
			}
			GXColor3u8(static_cast<u8>(10 + f), 20, 30);
		}
		GXEnd();
		const int x0 = static_cast<int>(fX0);
		EXPECT_EQ(Count(ARGB_GXVertexFormat(255, 10 + f, 20, 30), x0, 0, x0 + 14, 20), 11 * 12 / 2) << "format " << f;
	}
}

// Matrix indices, normals and texture coordinates are consumed in stream order with their own
// scales: normals 6 fraction bits at 8 bits and 14 at 16 bits, whatever fraction the format names.
TEST_F(GXVertexFormatTest, LoaderReadsNormalsTextureCoordinatesAndMatrixIndices)
{
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX1, GX_DIRECT);
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_POS, GX_POS_XYZ, GX_S16, 10);
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 0);
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_TEX0, GX_TEX_ST, GX_S16, 10);
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_TEX1, GX_TEX_S, GX_F32, 0);
	const u8 aucVertex[] = {6, 0x04, 0x00, 0xFC, 0x00, 0x08, 0x00, 64, 0xE0, 0, 0x02, 0x00, 0xFF, 0x00, 0x3F, 0xC0, 0x00, 0x00};
	ASSERT_EQ(Host_GXVertexSize(GX_VTXFMT5), sizeof(aucVertex));
	Host_GXVertex xVertex;
	EXPECT_EQ(Host_GXLoadVertices(GX_VTXFMT5, aucVertex, 1, &xVertex), 0u);
	EXPECT_EQ(xVertex.m_ucPosMtx, 6);
	EXPECT_FLOAT_EQ(xVertex.m_afPos[0], 1.0f);
	EXPECT_FLOAT_EQ(xVertex.m_afPos[1], -1.0f);
	EXPECT_FLOAT_EQ(xVertex.m_afPos[2], 2.0f);
	EXPECT_FLOAT_EQ(xVertex.m_afNrm[0], 1.0f);
	EXPECT_FLOAT_EQ(xVertex.m_afNrm[1], -0.5f);
	EXPECT_FLOAT_EQ(xVertex.m_afNrm[2], 0.0f);
	EXPECT_FLOAT_EQ(xVertex.m_aafTex[0][0], 0.5f);
	EXPECT_FLOAT_EQ(xVertex.m_aafTex[0][1], -0.25f);
	EXPECT_FLOAT_EQ(xVertex.m_aafTex[1][0], 1.5f);
	EXPECT_FLOAT_EQ(xVertex.m_aafTex[1][1], 0.0f);

	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_NRM, GX_NRM_NBT3, GX_S16, 0);
	GXSetVtxDesc(GX_VA_NRM, GX_INDEX8);
	Kelvo_BE<s16> axNormals[3][3] = {{16384, 0, 0}, {0, -8192, 0}, {0, 0, 4096}};
	GXSetArray(GX_VA_NBT, axNormals, 6);
	const u8 aucNBT3[] = {0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // normal indices 2, 1, 0
	ASSERT_EQ(Host_GXVertexSize(GX_VTXFMT5), sizeof(aucNBT3));
	Host_GXLoadVertices(GX_VTXFMT5, aucNBT3, 1, &xVertex);
	const f32 afExpected[9] = {0, 0, 0.25f, 0, -0.5f, 0, 1.0f, 0, 0};
	for (int i = 0; i < 9; ++i)
		EXPECT_FLOAT_EQ(xVertex.m_afNrm[i], afExpected[i]) << i;
}

// Every numeric component type in each count a position (2, 3) or texture coordinate (1, 2) takes,
// direct and through 8- and 16-bit indices: each component reads as its big-endian value times
// 2^-fraction (floats bit for bit, a not-a-number's payload too), the extremes of each type included,
// and the components past the count keep their defaults.
TEST_F(GXVertexFormatTest, EveryNumericTypeAndCountReadsItsComponents)
{
	struct Type
	{
		GXCompType m_eType;
		u32 m_uBytes;
		u32 m_auRaw[3]; // the components' bits
	};
	const Type axTypes[] = {{GX_U8, 1, {255, 0, 128}},
							{GX_S8, 1, {0x80, 0x7F, 0xFF}},
							{GX_U16, 2, {65535, 1, 0x8000}},
							{GX_S16, 2, {0x8000, 0x7FFF, 0xFFFF}},
							{GX_F32, 4, {0x7FC12345u, 0x80000000u, 0x00000003u}}};
	auto Expected = [](const Type& rxType, u32 uRaw) {
		f32 f;
		switch (rxType.m_eType)
		{
		case GX_U8: f = f32(u8(uRaw)) * (1.0f / 8.0f); break;
		case GX_S8: f = f32(s8(uRaw)) * (1.0f / 8.0f); break;
		case GX_U16: f = f32(u16(uRaw)) * (1.0f / 8.0f); break;
		case GX_S16: f = f32(s16(uRaw)) * (1.0f / 8.0f); break;
		default: std::memcpy(&f, &uRaw, 4); break;
		}
		u32 uBits;
		std::memcpy(&uBits, &f, 4);
		return uBits;
	};
	const struct
	{
		GXAttr eAttr;
		GXCompCnt eCount;
		u32 uCount;
	} axAttrs[] = {{GX_VA_POS, GX_POS_XY, 2}, {GX_VA_POS, GX_POS_XYZ, 3}, {GX_VA_TEX0, GX_TEX_S, 1}, {GX_VA_TEX0, GX_TEX_ST, 2}};
	const GXAttrType aeDescs[] = {GX_DIRECT, GX_INDEX8, GX_INDEX16};
	for (const Type& rxType : axTypes)
		for (const auto& rxAttr : axAttrs)
			for (const GXAttrType eDesc : aeDescs)
			{
				std::vector<u8> aucElement;
				for (u32 i = 0; i < rxAttr.uCount; ++i)
					for (u32 b = rxType.m_uBytes; b-- > 0;)
						aucElement.push_back(static_cast<u8>(rxType.m_auRaw[i] >> (8 * b)));
				// The array holds a zero element, then the element, then one more zero element.
				std::vector<u8> aucArray(aucElement.size(), 0);
				aucArray.insert(aucArray.end(), aucElement.begin(), aucElement.end());
				aucArray.resize(3 * aucElement.size(), 0);
				GXClearVtxDesc();
				GXSetVtxDesc(GX_VA_POS, rxAttr.eAttr == GX_VA_POS ? eDesc : GX_DIRECT);
				GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_POS, rxAttr.eAttr == GX_VA_POS ? rxAttr.eCount : GX_POS_XYZ,
								rxAttr.eAttr == GX_VA_POS ? rxType.m_eType : GX_F32, 3);
				std::vector<u8> aucStream;
				if (rxAttr.eAttr == GX_VA_TEX0)
				{
					aucStream.assign(12, 0); // a float position at the origin
					GXSetVtxDesc(GX_VA_TEX0, eDesc);
					GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_TEX0, rxAttr.eCount, rxType.m_eType, 3);
				}
				if (eDesc == GX_DIRECT)
					aucStream.insert(aucStream.end(), aucElement.begin(), aucElement.end());
				else
				{
					GXSetArray(rxAttr.eAttr, aucArray.data(), static_cast<u8>(aucElement.size()));
					if (eDesc == GX_INDEX16)
						aucStream.push_back(0);
					aucStream.push_back(1);
				}
				ASSERT_EQ(Host_GXVertexSize(GX_VTXFMT6), aucStream.size());
				Host_GXVertex xVertex;
				std::memset(&xVertex, 0xAB, sizeof(xVertex));
				EXPECT_EQ(Host_GXLoadVertices(GX_VTXFMT6, aucStream.data(), 1, &xVertex), 0u);
				const f32* pfRead = rxAttr.eAttr == GX_VA_POS ? xVertex.m_afPos : xVertex.m_aafTex[0];
				const u32 uComponents = rxAttr.eAttr == GX_VA_POS ? 3 : 2;
				for (u32 i = 0; i < uComponents; ++i)
				{
					u32 uBits;
					std::memcpy(&uBits, pfRead + i, 4);
					EXPECT_EQ(uBits, i < rxAttr.uCount ? Expected(rxType, rxType.m_auRaw[i]) : 0u)
						<< "type " << rxType.m_eType << ", attribute " << rxAttr.eAttr << " count " << rxAttr.uCount << ", desc "
						<< eDesc << ", component " << i;
				}
			}
}

// A mesh draw's vertices (positions from an array) with the same stream bytes are read once; a byte
// of any attribute (here the direct matrix index and each index) tells vertices apart, and a repeated
// vertex's bad reads count again. The reference path reads every vertex.
TEST_F(GXVertexFormatTest, RepeatedVerticesOfADrawAreReadOnce)
{
	const f32 afPositions[2][3] = {{1, 2, 3}, {4, 5, 6}};
	Kelvo_BE<f32> axPositions[2][3];
	for (int i = 0; i < 6; ++i)
		axPositions[i / 3][i % 3] = afPositions[i / 3][i % 3];
	const u8 aucColours[2][4] = {{10, 20, 30, 40}, {50, 60, 70, 80}};
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_PNMTXIDX, GX_DIRECT);
	GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
	GXSetVtxDesc(GX_VA_CLR0, GX_INDEX8);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX8);
	GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
	GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
	GXSetArray(GX_VA_POS, axPositions, 12);
	GXSetArray(GX_VA_CLR0, aucColours, 4);
	GXSetArray(GX_VA_TEX0, nullptr, 8); // every texture read is a bad one
	const u8 aucStream[6][4] = {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {3, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
	ASSERT_EQ(Host_GXVertexSize(GX_VTXFMT6), 4u);
	std::vector<Host_GXVertex> axVertices(6);
	u16 ausIndices[6];
	u32 uUnique = 0;
	EXPECT_EQ(Host_GXLoadSharedVertices(GX_VTXFMT6, &aucStream[0][0], 6, axVertices.data(), ausIndices, uUnique), 6u);
	ASSERT_EQ(uUnique, 4u);
	const u16 ausExpected[6] = {0, 1, 0, 2, 3, 1};
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(ausIndices[i], ausExpected[i]) << i;
	EXPECT_EQ(axVertices[1].m_aaucColour[0][0], 50);
	EXPECT_EQ(axVertices[2].m_ucPosMtx, 3);
	EXPECT_EQ(axVertices[3].m_afPos[2], 6.0f);

	Host_GXSetReferencePath(true);
	EXPECT_EQ(Host_GXLoadSharedVertices(GX_VTXFMT6, &aucStream[0][0], 6, axVertices.data(), ausIndices, uUnique), 6u);
	Host_GXSetReferencePath(false);
	EXPECT_EQ(uUnique, 6u);
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(ausIndices[i], i);
	EXPECT_EQ(axVertices[5].m_aaucColour[0][0], 50);
}
// The mesh format read a vertex at a time (float positions through 16-bit indices, float normals
// through 8-bit ones, then 16-bit signed and 8-bit unsigned texture pairs through 16-bit ones) gives
// each vertex its elements and defaults as the column readers of the reference path do, over more
// vertices than a block: with every index inside its memory bank, with an array left out (every read
// of it a bad one) and with an array at its bank's end (the indices past it bad ones).
TEST_F(GXVertexFormatTest, MeshFormatReadAVertexAtATimeMatchesTheColumnReaders)
{
	Kelvo_BE<f32> axPositions[5][3], axNormals[4][3];
	Kelvo_BE<s16> axTex0[6][2];
	u8 aucTex1[7][2];
	for (int i = 0; i < 15; ++i)
		axPositions[i / 3][i % 3] = 0.5f * static_cast<f32>(i) - 3.0f;
	for (int i = 0; i < 12; ++i)
		axNormals[i / 3][i % 3] = -0.25f * static_cast<f32>(i);
	for (int i = 0; i < 12; ++i)
		axTex0[i / 2][i % 2] = static_cast<s16>(1000 * i - 5000);
	for (int i = 0; i < 14; ++i)
		aucTex1[i / 2][i % 2] = static_cast<u8>(19 * i + 3);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	GXSetVtxDesc(GX_VA_NRM, GX_INDEX8);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
	GXSetVtxDesc(GX_VA_TEX1, GX_INDEX16);
	GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_TEX0, GX_TEX_ST, GX_S16, 10);
	GXSetVtxAttrFmt(GX_VTXFMT6, GX_VA_TEX1, GX_TEX_ST, GX_U8, 3);
	constexpr u32 kuCount = 150;
	std::vector<u8> aucStream;
	for (u32 v = 0; v < kuCount; ++v)
		for (const u8 uc : {u8(0), u8(v % 5), u8(v % 4), u8(0), u8(v * 5 % 6), u8(0), u8(v % 7)})
			aucStream.push_back(uc);
	ASSERT_EQ(Host_GXVertexSize(GX_VTXFMT6) * kuCount, aucStream.size());

	// The first four pairs of the second texture's array placed at the end of a memory bank.
	u8* pucBankEnd = static_cast<u8*>(OSGetMEM2ArenaHi()) - 8;
	const u8* pucEnd = nullptr;
	ASSERT_TRUE(Host_MemoryBankEnd(pucBankEnd, &pucEnd));
	ASSERT_EQ(pucEnd, pucBankEnd + 8);
	std::memcpy(pucBankEnd, aucTex1, 8);
	enum Tex1Array
	{
		TEX1_HELD,
		TEX1_LEFT_OUT,
		TEX1_AT_BANK_END
	};
	const struct
	{
		bool bNormals; // whether the normals' array is set (else every read of it is a bad one)
		Tex1Array eTex1;
	} axCases[] = {{true, TEX1_HELD}, {false, TEX1_HELD}, {true, TEX1_LEFT_OUT}, {true, TEX1_AT_BANK_END}};
	for (const auto& rxCase : axCases)
	{
		GXSetArray(GX_VA_POS, axPositions, 12);
		GXSetArray(GX_VA_NRM, rxCase.bNormals ? axNormals : nullptr, 12);
		GXSetArray(GX_VA_TEX0, axTex0, 4);
		GXSetArray(GX_VA_TEX1, rxCase.eTex1 == TEX1_HELD ? &aucTex1[0][0] : rxCase.eTex1 == TEX1_AT_BANK_END ? pucBankEnd : nullptr, 2);
		auto Tex1Inside = [&](u32 v) { return rxCase.eTex1 == TEX1_HELD || (rxCase.eTex1 == TEX1_AT_BANK_END && v % 7 < 4); };
		u32 uBad = 0;
		for (u32 v = 0; v < kuCount; ++v)
			uBad += !rxCase.bNormals + !Tex1Inside(v);
		std::vector<Host_GXVertex> axOnePass(kuCount), axListed(kuCount), axColumns(kuCount);
		std::memset(axOnePass.data(), 0xAB, kuCount * sizeof(Host_GXVertex));
		std::memset(axListed.data(), 0xAB, kuCount * sizeof(Host_GXVertex));
		std::memset(axColumns.data(), 0xAB, kuCount * sizeof(Host_GXVertex));
		EXPECT_EQ(Host_GXLoadVertices(GX_VTXFMT6, aucStream.data(), kuCount, axOnePass.data()), uBad);
		// No two vertices have the same stream bytes: the shared load lists every one.
		std::vector<u16> ausIndices(kuCount);
		u32 uUnique = 0;
		EXPECT_EQ(Host_GXLoadSharedVertices(GX_VTXFMT6, aucStream.data(), kuCount, axListed.data(), ausIndices.data(), uUnique), uBad);
		ASSERT_EQ(uUnique, kuCount);
		Host_GXSetReferencePath(true);
		EXPECT_EQ(Host_GXLoadVertices(GX_VTXFMT6, aucStream.data(), kuCount, axColumns.data()), uBad);
		Host_GXSetReferencePath(false);
		for (u32 v = 0; v < kuCount; ++v)
		{
			const Host_GXVertex& rx = axOnePass[v];
			EXPECT_EQ(std::memcmp(&rx, &axColumns[v], offsetof(Host_GXVertex, m_afClip)), 0) << v;
			EXPECT_EQ(std::memcmp(&rx, &axListed[ausIndices[v]], offsetof(Host_GXVertex, m_afClip)), 0) << v;
			EXPECT_EQ(rx.m_afPos[2], axPositions[v % 5][2].Get()) << v;
			EXPECT_EQ(rx.m_afNrm[1], rxCase.bNormals ? axNormals[v % 4][1].Get() : 0.0f) << v;
			EXPECT_EQ(rx.m_aafTex[0][1], static_cast<f32>(axTex0[v * 5 % 6][1].Get()) / 1024.0f) << v;
			EXPECT_EQ(rx.m_aafTex[1][0], Tex1Inside(v) ? static_cast<f32>(aucTex1[v % 7][0]) / 8.0f : 0.0f) << v;
			EXPECT_EQ(rx.m_aaucColour[1][3], 255) << v;
			EXPECT_EQ(rx.m_aucTexMtx[1], HOST_GX_TEXMTX_GEN) << v;
		}
	}
}
// A format's loader is kept while the descriptor and the format stand: a change of the arrays alone
// reads the new arrays within their new memory banks, and a change of the format or the descriptor
// reads as they now say.
TEST_F(GXVertexFormatTest, KeptLoaderFollowsArraysFormatsAndDescriptor)
{
	Kelvo_BE<f32> axA[3][3], axB[3][3];
	Kelvo_BE<s16> axC[3][3];
	for (int i = 0; i < 9; ++i)
	{
		axA[i / 3][i % 3] = 1.0f + 0.25f * static_cast<f32>(i);
		axB[i / 3][i % 3] = -2.0f - 0.5f * static_cast<f32>(i);
		axC[i / 3][i % 3] = static_cast<s16>(300 * i - 1000);
	}
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
	Host_GXVertex xVertex;
	auto Load = [&xVertex](u8 ucFirst, u8 ucSecond) {
		const u8 aucStream[2] = {ucFirst, ucSecond};
		std::memset(&xVertex, 0xAB, sizeof(xVertex));
		return Host_GXLoadVertices(GX_VTXFMT5, aucStream, 1, &xVertex);
	};
	GXSetArray(GX_VA_POS, axA, 12);
	EXPECT_EQ(Load(0, 2), 0u);
	EXPECT_EQ(xVertex.m_afPos[1], axA[2][1].Get());
	GXSetArray(GX_VA_POS, axB, 12);
	EXPECT_EQ(Load(0, 2), 0u);
	EXPECT_EQ(xVertex.m_afPos[1], axB[2][1].Get());
	// One position at the end of a memory bank: index 2 lies past it.
	u8* pucBankEnd = static_cast<u8*>(OSGetMEM2ArenaHi()) - 12;
	std::memcpy(pucBankEnd, axA[0], 12);
	GXSetArray(GX_VA_POS, pucBankEnd, 12);
	EXPECT_EQ(Load(0, 2), 1u);
	EXPECT_EQ(xVertex.m_afPos[1], 0.0f);
	EXPECT_EQ(Load(0, 0), 0u);
	EXPECT_EQ(xVertex.m_afPos[1], axA[0][1].Get());
	GXSetArray(GX_VA_POS, axA, 12);
	EXPECT_EQ(Load(0, 2), 0u);
	EXPECT_EQ(xVertex.m_afPos[1], axA[2][1].Get());
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_POS, GX_POS_XYZ, GX_S16, 8);
	GXSetArray(GX_VA_POS, axC, 6);
	EXPECT_EQ(Load(0, 2), 0u);
	EXPECT_EQ(xVertex.m_afPos[1], static_cast<f32>(axC[2][1].Get()) / 256.0f);
	GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
	EXPECT_EQ(Host_GXVertexSize(GX_VTXFMT5), 1u);
	EXPECT_EQ(Load(1, 0), 0u);
	EXPECT_EQ(xVertex.m_afPos[1], static_cast<f32>(axC[1][1].Get()) / 256.0f);
}
} // namespace
